// Offsets, dimension ranges and orientation of reference areas, and page numbers of pages.
#include "FOFixtures.h"
#include "StackingFixture.h"
#include "areas/AbsoluteViewportArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "engine/FContext.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

// The angle is divided by 90, rounded and brought into one turn: 45 gives 0.5, rounds to 1 and
// becomes 90; -45 rounds to -1, which is 270; 405 gives 4.5, rounds to 5 turns and leaves 90.
TEST(ReferenceOrientation, QuarterTurnsRoundHalvesAwayFromZeroIntoOneTurn)
{
    const std::pair<int, int> cases[] = {{0, 0},      {44, 0},    {45, 90}, {-45, 270}, {135, 180},
                                         {-135, 180}, {-90, 270}, {315, 0}, {405, 90},  {-360, 0}};
    for (auto [degrees, expected] : cases)
        EXPECT_EQ(normalizeReferenceOrientation(degrees), expected) << degrees;
    // The ends of the integers, and what is no finite number, still give a quarter turn.
    EXPECT_EQ(normalizeReferenceOrientation(std::numeric_limits<int>::max()), 90);
    // The smallest int is nearest to -23860929 quarter turns, one short of a multiple of four,
    // hence 270. It has no positive counterpart in int, so its sign cannot simply be flipped
    // there.
    EXPECT_EQ(normalizeReferenceOrientation(std::numeric_limits<int>::min()), 270);
    // Converting NaN or an infinity to an integer is undefined in C++, so these values need an
    // answer of their own, which is 0.
    EXPECT_EQ(normalizeReferenceOrientation(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(normalizeReferenceOrientation(-std::numeric_limits<double>::infinity()), 0);
}

// Each test gets a new area without a parent. Its count of announcements starts at 0, and no
// offset can be derived from a surrounding area until a test puts one there.
struct ReferenceAreaTest : StackingTest
{
    ZuPtr<CountingReferenceArea> area = ZuCommonNS::makeZu<CountingReferenceArea>(document.get());
};

TEST_F(ReferenceAreaTest, AnOffsetWithinTheToleranceReadsAsZero)
{
    const QmSide before(QmSide_before);
    EXPECT_FLOAT_EQ(area->getPosition(before), 0.0f); // offsets start at 0, not auto
    // The two lengths, about 0.0014pt and 0.0057pt, lie on either side of the tolerance: the first
    // reads as exactly 0, the second comes back unchanged.
    area->setPosition(before, ZuLength(0.0005, ZuCommonNS::ZuUnitType::mm));
    EXPECT_EQ(area->getPosition(before), 0.0f);
    area->setPosition(before, ZuLength(0.002, ZuCommonNS::ZuUnitType::mm));
    EXPECT_FLOAT_EQ(area->getPosition(before), ZuLength(0.002, ZuCommonNS::ZuUnitType::mm));
}

TEST_F(ReferenceAreaTest, AnAutoOffsetWithoutAReferenceParentIsAuto)
{
    area->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
    // Auto is stored as NaN, which compares unequal to everything, so it can only be tested with
    // isnan.
    EXPECT_TRUE(std::isnan(area->getPosition(QmSide(QmSide_after))));
    EXPECT_TRUE(std::isnan(area->getPosition(QmSide(QmSide_bottom)))); // the same slot in lr-tb
}

TEST_F(ReferenceAreaTest, SettingAnOffsetAnnouncesOnlyARealChange)
{
    const QmSide start(QmSide_start);
    // Offsets begin at 0, so this sets what is already there and nothing is announced.
    area->setPosition(start, 0.0f);
    EXPECT_EQ(area->announced, 0);
    area->setPosition(start, 12.0f);
    EXPECT_EQ(area->announced, 1);
    // An auto offset never equals anything, itself included.
    area->setPosition(start, ZuLength::autoLength());
    // The count goes to 2 with the change from 12 to auto and to 3 with auto over auto. Code that
    // sets auto repeatedly therefore announces a change each time.
    area->setPosition(start, ZuLength::autoLength());
    EXPECT_EQ(area->announced, 3);
}

TEST_F(ReferenceAreaTest, SettingARangeAnnouncesOnlyAChangeBeyondSinglePrecision)
{
    // Ranges begin all auto, and unlike offsets they treat two auto components as equal, so
    // nothing is announced.
    area->setBPDimRange(QmLengthRange::allAuto());
    EXPECT_EQ(area->announced, 0); // auto over auto
    // Only the minimum goes from auto to 0; one differing component is enough for an announcement.
    area->setBPDimRange(QmLengthRange(ZuLength::autoLength(), 0.0f, ZuLength::autoLength(), ZuLength::autoLength()));
    EXPECT_EQ(area->announced, 1);
    area->setIPDimRange(QmLengthRange::fixed(100.0f));
    // Floats near 100 lie about 0.0000076 apart, so the added 1e-8 is lost and the same width is
    // set again. The count of 2 comes from the height above and the first width.
    area->setIPDimRange(QmLengthRange::fixed(100.0f + 1e-8f));
    EXPECT_EQ(area->announced, 2);
}

TEST_F(ReferenceAreaTest, TheAmountLimitOutsideAViewportIsTheDimensionWithTheToleranceOnTop)
{
    // A dimension of 0 gives a limit of exactly 0, without the tolerance that a flow keeps as its
    // lowest limit.
    area->setBPDimRange(QmLengthRange::fixed(0.0f));
    EXPECT_EQ(area->getAmountLimit(nullptr), 0.0f);
    area->setBPDimRange(QmLengthRange::fixed(100.0f));
    EXPECT_FLOAT_EQ(area->getAmountLimit(nullptr), 100.0f + ZuLength::tolerance());
}

TEST_F(ReferenceAreaTest, APositionedBoxPlacedFromItsAfterEdgeStandsWhatItsReferenceAreaLeaves)
{
    area->setBPDimRange(QmLengthRange::fixed(100.0f));
    auto box = ZuCommonNS::makeZu<AbsoluteViewportArea>(document.get(), nullptr);
    area->appendChild(box.get());
    box->setBPDimRange(QmLengthRange::fixed(30.0f));
    // With both edges auto there is nothing to measure from, so the position stays auto although
    // both heights are known.
    box->setPosition(QmSide(QmSide_before), ZuLength::autoLength());
    box->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
    // The side is passed by reference and rewritten by the call, so it has to be set again before
    // each lookup.
    QmSide side(QmSide_before);
    EXPECT_TRUE(std::isnan(box->getAbsolutePosition(side, nullptr)));

    box->setPosition(QmSide(QmSide_after), 20.0f);
    side = QmSide(QmSide_top);
    // The top edge is auto and is derived from the opposite one: 100 for the area, less 20 below
    // the box and 30 for the box itself, leaves 50.
    EXPECT_FLOAT_EQ(box->getAbsolutePosition(side, nullptr), 50.0f);
    EXPECT_EQ(side, QmSide(QmSide_before)); // the side looked up, relative

    side = QmSide(QmSide_after);
    EXPECT_FLOAT_EQ(box->getAbsolutePosition(side, nullptr), 20.0f);
    EXPECT_EQ(side, QmSide(QmSide_bottom)); // found directly: made absolute
}

TEST_F(ReferenceAreaTest, AnAutoOffsetIsWhatTheParentLeavesBeyondTheOppositeOne)
{
    area->setBPDimRange(QmLengthRange::fixed(100.0f));
    auto inner = ZuCommonNS::makeZu<CountingReferenceArea>(document.get());
    area->appendChild(inner.get());
    inner->setBPDimRange(QmLengthRange::fixed(30.0f));
    inner->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
    inner->setPosition(QmSide(QmSide_before), 10.0f);
    // The parent's 100 less the 10 before and the area's own 30 leaves 60 after it.
    EXPECT_FLOAT_EQ(inner->getPosition(QmSide(QmSide_after)), 60.0f);

    auto block = ZuCommonNS::makeZu<BlockArea>(document.get(), nullptr);
    // Appending moves the area out of its old parent. Its own height and its offset of 10 are
    // unchanged, so only the kind of parent turns the result from 60 to auto.
    block->appendChild(inner.get()); // a parent that is no reference area gives nothing to derive from
    EXPECT_TRUE(std::isnan(inner->getPosition(QmSide(QmSide_after))));
}

TEST_F(StackingTest, AbsoluteChildrenOfAFlowStandInAscendingZIndex)
{
    std::vector<Area*> boxes;
    // The boxes go in with the order reversed, and auto has to rank between -1 and 2.
    for (const ZuValue& z :
         {ZuValue(std::int32_t(2)), ZuValue(ZuName(ZuCommonNS::name::auto_)), ZuValue(std::int32_t(-1))}) {
        auto box = ZuCommonNS::makeZu<AbsoluteViewportArea>(document.get(), nullptr);
        box->setTrait(fp::z_index, z);
        flow->appendChild(box.get());
        boxes.push_back(box.get());
    }
    // The sort rearranges the child list itself, so the new order shows in the sibling links: -1,
    // auto, 2.
    flow->sortZOrder();
    EXPECT_EQ(flow->getFirstChildArea(), boxes[2]);
    EXPECT_EQ(boxes[2]->getNextSiblingArea(), boxes[1]);
    EXPECT_EQ(boxes[1]->getNextSiblingArea(), boxes[0]);
}

TEST_F(StackingTest, ReferenceAreasAreAbsoluteBlocksWhoseViewportsCarryTheirBoxTraits)
{
    namespace name = ZuCommonNS::name;
    // One row for each kind of area: which box traits it may carry, and whether the grid its lines
    // snap to starts at it. Among these kinds only the region's reference area and the page are
    // grid roots.
    struct Case
    {
        ZuName areaName;
        bool margin, border, padding, background;
        bool gridRoot;
    };
    const Case cases[] = {
        {name::FlowRef, false, false, false, false, false},
        {name::RegionRef, false, false, false, false, true},
        {name::NormalFlowRef, false, false, false, false, false},
        {name::ColumnRef, false, false, false, false, false},
        {name::MultiColumnRef, false, false, false, false, false},
        {name::AbsoluteViewport, false, true, true, true, false},
        {name::RegionViewport, true, true, true, true, false},
        {name::PageViewport, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        std::string kind;
        SCOPED_TRACE(c.areaName.toString().toUTF8String(kind));
        // Made by name through the document, so a row also fails if its name no longer creates an
        // area. The assertion below stops before a null result is used.
        ZuPtr<Area> area = document->createArea(c.areaName, nullptr);
        ASSERT_TRUE(area);
        EXPECT_TRUE(area->isReferenceArea());
        EXPECT_TRUE(area->isBlock());
        EXPECT_TRUE(area->isAbsolute());
        EXPECT_EQ(area->canHaveMargin(), c.margin);
        EXPECT_EQ(area->canHaveBorder(), c.border);
        EXPECT_EQ(area->canHavePadding(), c.padding);
        EXPECT_EQ(area->canHaveBackground(), c.background);
        EXPECT_EQ(area->isLineGridRoot(), c.gridRoot);
    }
    // A table cell is the one flow that carries them itself.
    auto cell = ZuCommonNS::makeZu<TableCellArea>(document.get(), nullptr);
    // Margin stays excluded for the cell too; border, padding and background are what set it apart
    // from the plain flow in the first row.
    EXPECT_FALSE(cell->canHaveMargin());
    EXPECT_TRUE(cell->canHaveBorder() && cell->canHavePadding() && cell->canHaveBackground());
}

// A block container that lets its content show beyond it, and content aligned as it comes.
void showOverflow(Area& container, FlowReferenceArea& flow)
{
    // Both settings are needed to keep a block container's flow from being a root. The cases below
    // start from here and change one thing more, so that this one thing decides the result.
    container.setTrait(fp::overflow, ZuValue(ZuCommonNS::name::visible));
    flow.setTrait(fp::display_align, ZuValue(ZuCommonNS::name::auto_));
}

TEST_F(StackingTest, AFlowStartsABlockFormattingRootWhereItsParentSetsItApart)
{
    namespace name = ZuCommonNS::name;
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        const char* what;
        ZuName parent;
        // A plain function pointer is enough because the lambdas in the rows capture nothing.
        void (*change)(Area& parent, FlowReferenceArea& flow);
        bool root;
    };
    const auto none = [](Area&, FlowReferenceArea&) {};
    // Columns and absolute or fixed boxes make their flow a root without further settings. A block
    // container does so as long as it clips, which is how it starts out here; a plain block does
    // not.
    const Case cases[] = {
        {"a column's flow", name::ColumnRef, none, true},
        {"an absolute box's flow", name::AbsoluteViewport, none, true},
        {"a fixed box's flow", name::FixedViewport, none, true},
        {"in a block", name::Block, none, false},
        {"a container that clips", name::BlockViewport, none, true},
        {"a container that shows its overflow", name::BlockViewport, showOverflow, false},
        {"aligned content", name::BlockViewport,
         [](Area& parent, FlowReferenceArea& flow) {
             showOverflow(parent, flow);
             // The container still shows its overflow, so center alignment alone has to make the
             // root.
             flow.setTrait(fp::display_align, ZuValue(name::center));
         },
         true},
        {"turned content", name::BlockViewport,
         [](Area& parent, FlowReferenceArea& flow) {
             showOverflow(parent, flow);
             // Overflow and alignment are the same as in the case that is no root; only the
             // quarter turn differs.
             flow.setReferenceOrientation(90);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZuPtr<Area> parent = document->createArea(c.parent, nullptr);
        auto inner = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        parent->appendChild(inner.get());
        // The change comes after the flow is in place, so the answer has to follow the current
        // traits of parent and flow, not those at the time of insertion.
        c.change(*parent, *inner);
        EXPECT_EQ(inner->isFlowRootReferenceArea(), c.root);
    }
    EXPECT_FALSE(flow->isFlowRootReferenceArea()) << "no parent";
}

TEST_F(StackingTest, OnlyAPlainColumnFlowKnowsTheContainerOfItsColumns)
{
    namespace name = ZuCommonNS::name;
    ZuPtr<Area> viewport = document->createArea(name::BlockViewport, nullptr);
    ZuPtr<Area> columns = document->createArea(name::MultiColumnRef, nullptr);
    ZuPtr<Area> column = document->createArea(name::ColumnRef, nullptr);
    // Builds the chain that the lookup climbs: flow, column, set of columns, block viewport.
    viewport->appendChild(columns.get());
    columns->appendChild(column.get());
    column->appendChild(flow.get());
    EXPECT_EQ(flow->getMultiColumnBlockViewportArea(), viewport.get());
    auto normal = ZuCommonNS::makeZu<NormalFlowReferenceArea>(document.get(), nullptr);
    // Both flows stand in the same column at this point, so the null result comes from the kind of
    // flow and not from its place.
    column->appendChild(normal.get());
    EXPECT_EQ(normal->getMultiColumnBlockViewportArea(), nullptr);
    ZuPtr<Area> block = document->createArea(name::Block, nullptr);
    // This takes the columns out of the viewport. The flow keeps its column, but the step above
    // the columns now meets a plain block, and the lookup gives null instead of going on.
    block->appendChild(columns.get()); // columns that no block viewport holds
    EXPECT_EQ(flow->getMultiColumnBlockViewportArea(), nullptr);
}

TEST(PageNumbers, CountedFromAnOffsetOrBackFromATotal)
{
    struct Case
    {
        int n, offset, total, expected;
    };
    // With a total, the number is first taken from it: 10 - 3 = 7. A positive offset then becomes
    // page 1: 7 - 5 + 1 = 3. A negative one is taken away as it stands: 4 + 2 = 6.
    const Case cases[] = {
        {4, 0, 0, 4},  // as it is
        {4, -2, 0, 6}, // a negative offset is added
        {7, 5, 0, 3},  // counted from the offset
        {3, 0, 10, 7}, // back from the total
        {3, 5, 10, 3}, // back from the total, then from the offset
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageViewportArea::adjustPageNumber(c.n, c.offset, c.total), c.expected)
            << c.n << " " << c.offset << " " << c.total;
}

TEST_F(StackingTest, AnUnnumberedPageFollowsThePageBeforeIt)
{
    auto first = ZuCommonNS::makeZu<PageViewportArea>(document.get(), nullptr);
    auto second = ZuCommonNS::makeZu<PageViewportArea>(document.get(), nullptr);
    auto third = ZuCommonNS::makeZu<PageViewportArea>(document.get(), nullptr);
    for (Area* page : {first.get(), second.get(), third.get()})
        flow->appendChild(page);
    // With no page before it and no number of its own, a page is number 1.
    EXPECT_EQ(first->getPageNumber(), 1);
    second->setPageNumber(4);
    EXPECT_EQ(third->getPageNumber(), 5);
    // The absolute number counts the page's place among its siblings, so the 4 given to the second
    // page does not affect it.
    EXPECT_EQ(third->getAbsPageNumber(), 3);
    // The call answers 0 although 3 was read just before. From here on the number set takes the
    // place of the counted one.
    EXPECT_EQ(third->setAbsPageNumber(9), 0);
    EXPECT_EQ(third->getAbsPageNumber(), 9);
}

TEST_F(StackingTest, TheFirstPageOfAnotherSequenceIsMarkedWithABitOfItsOwn)
{
    auto parsed = parseFO(std::string("<fo:root") + foNamespaces +
                          "><fo:layout-master-set/><fo:page-sequence><fo:flow/></fo:page-sequence>"
                          "<fo:page-sequence kzn:page-range='true'><fo:flow/></fo:page-sequence></fo:root>");
    // The root's first child is the layout master set, so its next sibling is the first page
    // sequence. The markup has no white space between elements, and only the second sequence has a
    // page range.
    FObject* first = parsed.root()->getFirstChildFO()->getNextSiblingFO();
    FObject* second = first->getNextSiblingFO();
    ZuPtr<PageViewportArea> pages[] = {ZuCommonNS::makeZu<PageViewportArea>(document.get(), first),
                                       ZuCommonNS::makeZu<PageViewportArea>(document.get(), first),
                                       ZuCommonNS::makeZu<PageViewportArea>(document.get(), second)};
    for (auto& page : pages) {
        // The page must be in the tree before it begins, because begin compares it with the page
        // before it to find out whether the sequence has changed.
        flow->appendChild(page.get());
        page->begin();
    }
    EXPECT_FALSE(pages[1]->hasFlag2(AreaFlag2::PageSequenceChanged));
    EXPECT_TRUE(pages[2]->hasFlag2(AreaFlag2::PageSequenceChanged));
    EXPECT_FALSE(pages[2]->hasFlag2(AreaFlag2::RelativePositionComputed)); // the bit that once stood for it
    // The new sequence lists its page range and the old one does not.
    EXPECT_TRUE(pages[2]->hasFlag2(AreaFlag2::PageRangeListed));
    // Listed tells the state of this page's own sequence, changed tells that it differs from the
    // page before. A further page of the same sequence would have no change to mark.
    EXPECT_TRUE(pages[2]->hasFlag2(AreaFlag2::PageRangeChanged));
    // The very first page has no predecessor to differ from, so it is not marked as a change of
    // sequence.
    EXPECT_FALSE(pages[0]->hasFlag2(AreaFlag2::PageSequenceChanged));
}

TEST_F(StackingTest, APageTakesTheBackgroundOfItsMasterAndNothingElse)
{
    auto parsed = parseFO(std::string("<fo:root") + foNamespaces +
                          "><fo:layout-master-set><fo:simple-page-master master-name='a' background-color='#FFFF00'>"
                          "<fo:region-body/></fo:simple-page-master><fo:simple-page-master master-name='b' "
                          "background-color='transparent'><fo:region-body/></fo:simple-page-master>"
                          "</fo:layout-master-set><fo:page-sequence master-reference='a'><fo:flow/>"
                          "</fo:page-sequence></fo:root>");
    // The first child of the root is the master set, and its first child is master a; master b
    // follows as the sibling.
    FObject* yellow = parsed.root()->getFirstChildFO()->getFirstChildFO();
    FObject* clear = yellow->getNextSiblingFO();
    auto page = ZuCommonNS::makeZu<PageViewportArea>(document.get(), nullptr);
    page->remakePage(yellow);
    // The colour #FFFF00 fills the lower three bytes, under a top byte of FF.
    EXPECT_EQ(page->getTrait(fp::background_color).getColorValue(), ZuColor(0xFFFFFF00u));
    // The text colour of the page's content is no business of its background.
    EXPECT_TRUE(page->getAttributeValueNS({}, fp::color.toName()).isNull());
    page->remakePage(clear); // a transparent master keeps the colour the page has
    EXPECT_EQ(page->getTrait(fp::background_color).getColorValue(), ZuColor(0xFFFFFF00u));
}

TEST_F(StackingTest, ARegionViewportNamesItsRegionItsFlowAndTheConditionsItsMasterWasChosenBy)
{
    namespace name = ZuCommonNS::name;
    auto parsed = parseFO(std::string("<fo:root") + foNamespaces +
                          "><fo:layout-master-set><fo:simple-page-master master-name='a'><fo:region-body/>"
                          "</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference='a'>"
                          "<fo:flow flow-name='xsl-region-body'/></fo:page-sequence></fo:root>");
    // The conditions are kept in the formatter's context, so one has to exist before the loop
    // writes to it.
    parsed.formatter->setContext(new FContext());
    FObject* body = findFO(parsed, name::region_body);
    // This local hides the fixture's flow area for the rest of the test: here flow is the
    // formatting object.
    FObject* flow = findFO(parsed, name::flow);
    const std::vector<ZuName> none, chosen = {name::first, name::odd};
    for (const std::vector<ZuName>* conditions : {&none, &chosen}) {
        // The conditions have to be in place before the viewport is made and given its region,
        // since it lists those that hold at that time.
        parsed.formatter->getContext()->m_currentConditions = *conditions;
        auto viewport = ZuCommonNS::makeZu<RegionViewportArea>(document.get(), body);
        viewport->setFORegion(body);
        viewport->setFOFlow(flow);
        EXPECT_EQ(viewport->getFORegion(), body);
        EXPECT_EQ(viewport->getTrait(fp::region).getNameValue(), name::region_body);
        EXPECT_EQ(viewport->getTrait(fp::flow).getNameValue(), name::flow);
        // Without conditions the attribute is absent rather than an empty string; with them, the
        // names are joined by a blank in the order of the list.
        const ZuValue listed = viewport->getAttributeValueNS({}, fp::page_master_conditions.toName());
        if (conditions->empty())
            EXPECT_TRUE(listed.isNull());
        else
            EXPECT_EQ(listed.toString(), UnicodeString(u"first odd"));
        viewport->setFORegion(nullptr); // only clears the field
        EXPECT_EQ(viewport->getFORegion(), nullptr);
    }
}

TEST_F(StackingTest, ABlockContainerTakesItsContentsExtentUnlessItsOwnWasGivenExactly)
{
    struct Case
    {
        const char* dimension;
        float expected;
    };
    // Only the first row gives an exact extent, and its 50 wins over the content's 80. Limits of
    // 10 and 100 do not fix the extent, so the content's 80, which lies between them, is taken.
    const Case cases[] = {
        {"block-progression-dimension='50pt'", 50.0f},
        {"block-progression-dimension.minimum='10pt' block-progression-dimension.maximum='100pt'", 80.0f},
        {"", 80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dimension);
        auto parsed = parseFO(std::string("<fo:root") + foNamespaces +
                              "><fo:layout-master-set/><fo:page-sequence><fo:flow><fo:block-container "
                              "absolute-position='absolute' " +
                              c.dimension + "/></fo:flow></fo:page-sequence></fo:root>");
        FObject* container = findFO(parsed, ZuCommonNS::name::block_container);
        auto viewport = ZuCommonNS::makeZu<AbsoluteViewportArea>(document.get(), container);
        flow->appendChild(viewport.get());
        // Begin reads the given dimensions and finish takes the missing ones from the content, so
        // the content has to be added and measured between the two.
        viewport->begin();
        auto content = ZuCommonNS::makeZu<FlowReferenceArea>(document.get(), nullptr);
        viewport->appendChild(content.get());
        content->setBPDimRange(QmLengthRange::fixed(80.0f));
        content->setIPDimRange(QmLengthRange::fixed(120.0f));
        viewport->finish();
        EXPECT_FLOAT_EQ(viewport->getBPDimRange().value, c.expected);
        // The whole range closes on the result: with limits given, the maximum ends at 80 and no
        // longer at 100.
        EXPECT_FLOAT_EQ(viewport->getBPDimRange().maximum, c.expected);
        EXPECT_FLOAT_EQ(viewport->getIPDimRange().value, 120.0f); // no width given: the content's
        // The same flow serves all rows, so the viewport has to go before the next one is added.
        flow->removeChild(viewport.get());
    }
}

TEST_F(StackingTest, AContinuedPieceReadsItsDepthAgainButKeepsItsWidth)
{
    auto parsed = parseFO(std::string("<fo:root") + foNamespaces +
                          "><fo:layout-master-set/><fo:page-sequence><fo:flow><fo:block-container "
                          "absolute-position='absolute' block-progression-dimension='50pt' "
                          "inline-progression-dimension='100pt'/></fo:flow></fo:page-sequence></fo:root>");
    FObject* container = findFO(parsed, ZuCommonNS::name::block_container);
    for (bool continued : {false, true}) {
        auto piece = ZuCommonNS::makeZu<AbsoluteViewportArea>(document.get(), container);
        auto before = ZuCommonNS::makeZu<AbsoluteViewportArea>(document.get(), container);
        flow->appendChild(piece.get());
        // A width that differs from the 100 in the markup shows which of the two is in force after
        // begin.
        piece->setIPDimRange(QmLengthRange::fixed(70.0f));
        if (continued) {
            // The pieces are linked both ways, and this must be done before begin, which decides
            // by the link whether the width is read again.
            before->setNextContinued(piece.get());
            piece->setPreviousContinued(before.get());
        }
        piece->begin();
        EXPECT_FLOAT_EQ(piece->getBPDimRange().value, 50.0f) << continued;
        // The first piece has its 70 overwritten by the given 100; a continued one keeps the 70 it
        // already had. The depth of 50 is read in both cases and marked as fixed.
        EXPECT_FLOAT_EQ(piece->getIPDimRange().value, continued ? 70.0f : 100.0f) << continued;
        EXPECT_TRUE(piece->hasFlag(AreaFlag::FixedBPDim));
    }
}

TEST_F(StackingTest, ADeepCopyRegistersTheAbsoluteFloatsAmongItsChildrenInChildOrder)
{
    namespace name = ZuCommonNS::name;
    ZuPtr<Area> holder = document->createArea(name::Block, nullptr);
    // Gives the source a parent, without which the check at the end that the copy has none would
    // show nothing.
    holder->appendChild(flow.get());
    // A relative float stands between the two absolute ones, so registration has to go by the kind
    // of float and not by position.
    for (ZuName kind : {name::AbsoluteFloat, name::RelativeFloat, name::AbsoluteFloat, name::Block})
        flow->appendChild(document->createArea(kind, nullptr).get());
    ZuPtr<Area> copy = flow->clone(true);
    auto* piece = ZuCommonNS::zu_cast<FlowReferenceArea>(copy.get());
    ASSERT_NE(piece, nullptr);
    // An assertion rather than an expectation, because the next lines index both entries.
    ASSERT_EQ(piece->getFloats().size(), 2u) << "the relative float is not registered";
    EXPECT_EQ(piece->getFloats()[0].get(), piece->getFirstChildArea());
    // The second entry is the third child, since the relative float between them is skipped. The
    // registry points to the copy's own children, not to those of the source.
    EXPECT_EQ(piece->getFloats()[1].get(), piece->getFirstChildArea()->getNextSiblingArea()->getNextSiblingArea());
    // Only the sum is checked: both floats must be sorted into the before or the after list, but
    // the test leaves open which.
    EXPECT_EQ(piece->getBeforeFloats().size() + piece->getAfterFloats().size(), 2u);
    EXPECT_TRUE(piece->getFootnoteFloats().empty());
    EXPECT_EQ(piece->getParentNode(), nullptr) << "the copy stood under the source's parent only meanwhile";
    EXPECT_FALSE(flow->clone(false)->hasChildNodes()) << "a shallow copy has no children and no registry";
}

} // namespace
} // namespace GyrEngine::testing
