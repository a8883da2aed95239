// How an area finds its page, its columns and its run, the numbers it prints, and the tests page breaking makes.
#include "AreaFixtures.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/EllipsingTextArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuColor.h"
#include "engine/FContext.h"
#include "pagination/BalancingRoomForTheCut.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// A column that answers the number, count and span it is given.
class GivenColumn : public ColumnReferenceArea
{
public:
    // The base gets no formatting object. The three overrides answer from the members, so a test
    // can place a column anywhere in a count without any layout.
    GivenColumn(AreaTree* tree, int number, int count, int span)
        : ColumnReferenceArea(tree, nullptr), m_number(number), m_count(count), m_span(span)
    {
    }
    int getColumnNumber() const override { return m_number; }
    int getColumnCount() const override { return m_count; }
    int getColumnSpan() const override { return m_span; }

private:
    int m_number, m_count, m_span;
};

// Number and count are independent: a number above the count is allowed and stands for a column
// further on, such as 4 of 3. A span of 0 is the plain column.
Area* addColumn(AreaFixture& f, Area* parent, int number, int count, int span = 0)
{
    // The local pointer keeps the column alive until the parent has taken it. The raw pointer
    // handed back is good only as long as the parent holds the column.
    ZuPtr<Area> column(new GivenColumn(f.tree.get(), number, count, span));
    parent->appendChild(column.get());
    return column.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds the column
}

TEST(AreaLookups, APageIsFoundUpTheTreeOrThroughThePageAttribute)
{
    AreaFixture f;
    PageViewportArea* page = f.page(7);
    // The flow between page and block shows that the search climbs more than one level.
    Area* block = f.add(name::Block, f.add(name::FlowRef, page));
    EXPECT_EQ(block->getContainingPage(), page);
    EXPECT_EQ(block->getPageNumber(), 7);

    // Nothing is above this block, so there is no page to climb to and its number is 0 until the
    // attribute names one.
    Area* kept = f.add(name::Block, nullptr);
    EXPECT_EQ(kept->getContainingPage(), nullptr);
    EXPECT_EQ(kept->getPageNumber(), 0);
    const ZuPtr<Area> pageHeld(page); // the value holds a reference of its own, which the analyzer cannot count
    kept->setAttributeNS({}, name::page, ZuValue(pageHeld));
    EXPECT_EQ(kept->getContainingPage(), page);
    EXPECT_EQ(kept->getPageNumber(), 7);
    EXPECT_EQ(kept->getAbsPageNumber(), 7);
}

TEST(AreaLookups, AnAreaWithoutAnAreaParentAnswersTheNeutralValues)
{
    AreaFixture f;
    Area* loose = f.add(name::Block, nullptr);
    EXPECT_EQ(loose->getBidiLevel(), 0);
    EXPECT_EQ(loose->getFOPageMaster(), nullptr);
    EXPECT_TRUE(loose->getFormat().isEmpty());
    EXPECT_EQ(loose->getColumnNumber(), 0);
    // Without a parent there is no column to climb to, so the attribute gives the number, and 0
    // stands for none.
    loose->setAttributeNS({}, name::column, ZuValue(std::int32_t(2)));
    EXPECT_EQ(loose->getColumnNumber(), 2);
    // Inside a parent the attribute does not count.
    Area* inside = f.add(name::Block, f.root.get());
    inside->setAttributeNS({}, name::column, ZuValue(std::int32_t(2)));
    EXPECT_EQ(inside->getColumnNumber(), 0);
}

TEST(AreaLookups, ProgressionDirectionsAreSwappedByVerticalModesAndQuarterTurns)
{
    AreaFixture f;
    struct Case
    {
        ZuWritingMode parent;
        ZuWritingMode child;
        int orientation;
        bool swapped;
    };
    // Two things swap the directions, and together they cancel out: one of parent and child being
    // vertical, and a turn of 90 or 270 degrees. A vertical child turned by 90 in a horizontal
    // parent therefore ends up unswapped. Right-to-left writing is still horizontal and 180
    // degrees is a half turn, so the last case swaps nothing.
    for (Case c : {Case{ZuWritingMode::lr_tb, ZuWritingMode::tb_rl, 0, true},
                   Case{ZuWritingMode::lr_tb, ZuWritingMode::tb_rl, 90, false},
                   Case{ZuWritingMode::lr_tb, ZuWritingMode::lr_tb, 270, true},
                   Case{ZuWritingMode::lr_tb, ZuWritingMode::rl_tb, 180, false}}) {
        Area* parent = f.add(name::RegionViewport, f.root.get());
        parent->setWritingMode(c.parent);
        Area* child = f.add(name::RegionViewport, parent);
        child->setWritingMode(c.child);
        child->setTrait(fp::reference_orientation, ZuValue(std::int32_t(c.orientation)));
        EXPECT_EQ(child->isBpIpSwapped(), c.swapped) << c.orientation;
    }
}

TEST(AreaLookups, WithoutABackgroundUpToTheRootTheBackgroundIsWhite)
{
    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    // The block's own colour stays none; white appears only in the resultant colour, which looks
    // further up the tree.
    EXPECT_TRUE(block->getBackgroundColor().isNone());
    EXPECT_EQ(block->getResultantBackgroundColor(), ZuCommonNS::ZuColor::fromRGB(255, 255, 255));
}

TEST(AreaLookups, OnlyTheFirstPieceIsALinkDestination)
{
    AreaFixture f;
    Area* first = f.add(name::Block, f.root.get());
    Area* second = f.add(name::Block, f.root.get());
    first->setNextContinued(second);
    second->setPreviousContinued(first);
    // Both pieces carry the flag for ids, so the difference in the answers can come only from the
    // second having a piece before it.
    for (Area* piece : {first, second})
        piece->setFlag(AreaFlag::HasIds);
    EXPECT_TRUE(first->isLinkDestination());
    EXPECT_FALSE(second->isLinkDestination());
    // The explicit flag wins over the rule of the first piece, so a later piece can be made a
    // destination.
    second->setFlag(AreaFlag::LinkDestination);
    EXPECT_TRUE(second->isLinkDestination());
}

TEST(AreaLookups, TheLastColumnCountsSpans)
{
    AreaFixture f;
    struct Case
    {
        int number;
        int span;
        bool last;
    };
    // A column is last when its number plus the further columns it spans reaches the count of 3:
    // column 2 with span 2 covers 2 and 3. With the span 0x7FFFFFFF, number plus span no longer
    // fits an int, yet the answer must still be true. Numbers run on past the count, so 6 is the
    // third column of the second set and also last.
    for (Case c : {Case{3, 0, true}, Case{2, 2, true}, Case{1, 0x7FFFFFFF, true}, Case{1, 0, false}, Case{6, 0, true},
                   Case{2, 0, false}}) {
        // The question goes to a block inside the column, so the answer has to be found through
        // its parent.
        Area* block = f.add(name::Block, addColumn(f, f.root.get(), c.number, 3, c.span));
        EXPECT_EQ(block->isLastColumn(), c.last) << c.number << " " << c.span;
        EXPECT_EQ(block->getColumnNumber(), c.number);
    }
}

TEST(AreaNumbers, PageNumbersAreAdjustedFormattedAndPrefixed)
{
    AreaFixture f;
    PageViewportArea* page = f.page(7);
    // The affixes are traits of the page, while the numbers are asked from a block inside it.
    page->setTrait(fp::page_number_prefix, ZuValue(u"p. "));
    page->setTrait(fp::page_number_suffix, ZuValue(u"!"));
    Area* block = f.add(name::Block, page);
    struct Case
    {
        Area::PageNumberType type;
        int value;
        int base;
        const char* text;
    };
    // On page 7 a positive value names the page that counts as 1: 7 - 3 + 1 = 5. A negative value
    // is added on: 7 + 2 = 9. A base counts back from itself: 10 - 7 = 3, and with value 2 that
    // becomes 3 - 2 + 1 = 2. Value 9 would give -1, which comes out as 0. The estimate is 500
    // above the page number, a given number is the value itself, and a pending number is 0.
    for (Case c :
         {Case{Area::PAGE_NUMBER, 0, 0, "7"}, Case{Area::PAGE_NUMBER, -2, 0, "9"}, Case{Area::PAGE_NUMBER, 3, 0, "5"},
          Case{Area::PAGE_NUMBER, 0, 10, "3"}, Case{Area::PAGE_NUMBER, 2, 10, "2"}, Case{Area::PAGE_NUMBER, 9, 0, "0"},
          Case{Area::PENDING_PAGE_ESTIMATE, 0, 0, "507"}, Case{Area::GIVEN_NUMBER, 12, 0, "12"},
          Case{Area::PENDING_PAGE_NUMBER, 0, 0, "0"}}) {
        UnicodeString prefix, suffix;
        int number = -1;
        EXPECT_EQ(utf8(block->getFormattedPageNumber(&prefix, &suffix, &number, c.type, c.value, c.base)), c.text)
            << c.type << " " << c.value << " " << c.base;
        // The affixes come back beside the number and not inside its text, and they do so for each
        // type in the table, even where the number is 0.
        EXPECT_EQ(utf8(prefix), "p. ");
        EXPECT_EQ(utf8(suffix), "!");
    }
    EXPECT_EQ(block->getUnformattedPageNumber(Area::PENDING_PAGE_ESTIMATE), 507);
}

TEST(AreaNumbers, PageAffixesTellUnsetFromEmpty)
{
    AreaFixture f;
    PageViewportArea* page = f.page(2);
    Area* block = f.add(name::Block, page);
    // A bogus string means that no trait is set. Callers must keep it apart from an empty string,
    // which is an affix set to nothing.
    EXPECT_TRUE(block->getPageNumberPrefix().isBogus());
    page->setTrait(fp::page_number_prefix, ZuValue(u""));
    // A name is taken as its text here: none becomes the four letters and does not switch the
    // suffix off.
    page->setTrait(fp::page_number_suffix, ZuValue(name::none));
    EXPECT_FALSE(block->getPageNumberPrefix().isBogus());
    EXPECT_TRUE(block->getPageNumberPrefix().isEmpty());
    EXPECT_EQ(utf8(block->getPageNumberSuffix()), "none");
    EXPECT_TRUE(f.add(name::Block, nullptr)->getPageNumberSuffix().isBogus());
}

TEST(AreaNumbers, OutsideAPageThereIsNoNumberAndNoAffixes)
{
    AreaFixture f;
    Area* loose = f.add(name::Block, nullptr);
    // The three outputs start with values of their own to show what the call touches without a
    // page: both affixes are emptied, but the number keeps its 42. A caller that needs a number
    // must therefore preset it.
    UnicodeString prefix(u"x"), suffix(u"y");
    int number = 42;
    EXPECT_TRUE(loose->getFormattedPageNumber(&prefix, &suffix, &number, Area::PAGE_NUMBER, 0, 0).isEmpty());
    EXPECT_TRUE(prefix.isEmpty());
    EXPECT_TRUE(suffix.isEmpty());
    EXPECT_EQ(number, 42);
    EXPECT_EQ(loose->getUnformattedPageNumber(Area::PENDING_PAGE_NUMBER), 0);
    EXPECT_EQ(loose->getUnformattedPageNumber(Area::PAGE_NUMBER), 0);
}

TEST(AreaNumbers, ColumnNumbersCountWithinThePage)
{
    AreaFixture f;
    PageViewportArea* page = f.page(1);
    page->setTrait(fp::column_number_format, ZuValue(u"a"));
    // Column 4 where a page has 3 is the first column of the next page, so the number is 1, and
    // the format turns it into the letter a. Null is accepted for the affixes that are not wanted.
    Area* block = f.add(name::Block, addColumn(f, page, 4, 3));
    int number = 0;
    EXPECT_EQ(utf8(block->getFormattedPageNumber(nullptr, nullptr, &number, Area::COLUMN_NUMBER, 0, 0)), "a");
    EXPECT_EQ(number, 1);
    // This block is on the page but in no column, and 0 says so.
    Area* outside = f.add(name::Block, page);
    EXPECT_EQ(outside->getUnformattedPageNumber(Area::COLUMN_NUMBER), 0);
}

TEST(AreaLifecycle, BreakingHappensOnlyBelowANormalFlowAndNothingUnbreakableBetween)
{
    AreaFixture f;
    PageViewportArea* page = f.page(1);
    Area* flow = f.add(name::NormalFlowRef, page);
    Area* block = f.add(name::Block, flow);
    Area* inner = f.add(name::Block, block);
    // A region has no normal flow above its content, which alone makes this block unbreakable,
    // with no flag set.
    Area* staticBlock = f.add(name::Block, f.add(name::RegionRef, page));
    EXPECT_FALSE(block->isUnbreakable());
    EXPECT_FALSE(inner->isUnbreakable());
    EXPECT_TRUE(staticBlock->isUnbreakable());
    // The flag works downwards only: the inner block now answers true, while the flow above the
    // flagged block stays breakable.
    block->setFlag(AreaFlag::Unbreakable);
    EXPECT_TRUE(inner->isUnbreakable());
    EXPECT_FALSE(flow->isUnbreakable());
}

TEST(AreaLifecycle, PendingContentIsFoundOnTheSamePage)
{
    AreaFixture f;
    // The list of pending areas belongs to the context, so the formatter needs one before the list
    // can have any effect on the areas.
    ZuPtr<FContext> fc(new FContext());
    f.formatter->setContext(fc.get());
    PageViewportArea* page = f.page(3);
    Area* block = f.add(name::Block, page);
    Area* pending = f.add(name::Text, block);
    Area* other = f.add(name::Block, page);
    EXPECT_FALSE(page->hasPendingContent());
    // One entry changes the answer for the area itself and for the block and page above it. The
    // sibling block and the other page stay without pending content.
    fc->m_pendingAreas.push_back(ZuPtr<Area>(pending));
    EXPECT_TRUE(page->hasPendingContent());
    EXPECT_TRUE(block->hasPendingContent());
    EXPECT_TRUE(pending->hasPendingContent());
    EXPECT_FALSE(other->hasPendingContent());
    EXPECT_FALSE(f.page(4)->hasPendingContent());
}

} // namespace

TEST(AreaLookups, WidthAndHeightAreTheInlineAndBlockDimensionsSwappedInVerticalWriting)
{
    AreaFixture f;
    Area* block = f.add(name::Block, nullptr);
    block->setIPDim(120.0f);
    block->setBPDim(30.0f);
    EXPECT_FLOAT_EQ(block->getWidth(), 120.0f);
    EXPECT_FLOAT_EQ(block->getHeight(), 30.0f);
    block->setWidth(100.0f);
    EXPECT_FLOAT_EQ(float(block->getIPDimRange().value), 100.0f);

    // Turning the flag on moves no stored extent. The same block extent of 30 is now read as the
    // width and the inline extent of 100 as the height, and the setters follow the same swap.
    block->setFlag(AreaFlag::WritingModeVertical);
    EXPECT_FLOAT_EQ(block->getWidth(), 30.0f);
    EXPECT_FLOAT_EQ(block->getHeight(), 100.0f);
    block->setHeight(80.0f);
    block->setWidth(40.0f);
    EXPECT_FLOAT_EQ(float(block->getIPDimRange().value), 80.0f);
    EXPECT_FLOAT_EQ(float(block->getBPDimRange().value), 40.0f);
}

// A column cut at a balancing target is measured by the room it has on its page for that cut alone. The room is put
// back as the cut ends, and as the throw of a re-layout from within the cut leaves it, to what a cut of the same
// column further out gave it: the cut made again without the target, and every later pass, read their own limit.
TEST(ColumnBalancingRoom, TheRoomOfABalancedCutIsPutBackHoweverTheCutIsLeft)
{
    // An empty type known only to this test, so the handlers below cannot catch an exception of
    // another kind by accident.
    struct ReLayout
    {
    };
    AreaFixture f;
    ZuPtr<ColumnReferenceArea> column(new GivenColumn(f.tree.get(), 1, 2, 0));
    // Not-a-number means that no room is set. It compares unequal even to itself, so the checks
    // use isnan and not an equality.
    ASSERT_TRUE(std::isnan(column->balancingRoom()));
    {
        // The guard sets the room as it is made and puts the old one back as it is destroyed, so
        // the inner braces mark exactly how long the cut lasts.
        const BalancingRoomForTheCut cut(*column, 200.0f);
        EXPECT_FLOAT_EQ(column->balancingRoom(), 200.0f);
    }
    EXPECT_TRUE(std::isnan(column->balancingRoom())) << "after the cut ends";
    try {
        const BalancingRoomForTheCut cut(*column, 200.0f);
        // Unwinding destroys the guard before the handler runs, which is why the room can be
        // checked right after the handler.
        throw ReLayout();
    } catch (const ReLayout&) {
    }
    EXPECT_TRUE(std::isnan(column->balancingRoom())) << "after a re-layout thrown from the cut";
    {
        // Each guard must put back what it found and not simply clear the room: after the inner
        // one the column has 300 again, and only after the outer one is it unset.
        const BalancingRoomForTheCut outer(*column, 300.0f);
        try {
            const BalancingRoomForTheCut inner(*column, 120.0f);
            EXPECT_FLOAT_EQ(column->balancingRoom(), 120.0f);
            throw ReLayout();
        } catch (const ReLayout&) {
        }
        EXPECT_FLOAT_EQ(column->balancingRoom(), 300.0f) << "the room of the cut further out";
    }
    EXPECT_TRUE(std::isnan(column->balancingRoom()));
}

// The kinds that whole classes of areas are, subclasses included: the line of ellipsis markers is a line but no
// normal content, and an emphasis mark's text a text.
TEST(AreaKinds, EachKindIsAnsweredForItsClassAndItsSubclasses)
{
    AreaFixture f;
    ZuCommonNS::ZuDocument* tree = f.tree.get();
    struct Case
    {
        ZuPtr<Area> area;
        bool normal, line, inlineArea, text;
    };
    // The flags read normal, line, inline, text. A text is also inline, so the last two rows set
    // both. The column reference area answers no to all four questions and guards against a
    // default of true.
    const Case cases[] = {
        {ZuCommonNS::makeZu<BlockArea>(tree, nullptr), true, false, false, false},
        {ZuCommonNS::makeZu<LineArea>(tree, nullptr), true, true, false, false},
        {ZuCommonNS::makeZu<EllipsingTextArea>(tree, nullptr), false, true, false, false},
        {ZuCommonNS::makeZu<InlineArea>(tree, nullptr), true, false, true, false},
        {ZuCommonNS::makeZu<TextArea>(tree, nullptr), true, false, true, true},
        {ZuCommonNS::makeZu<EmphasisArea>(tree, nullptr), true, false, true, true},
        {ZuCommonNS::makeZu<ColumnReferenceArea>(tree, nullptr), false, false, false, false},
    };
    for (const Case& c : cases) {
        // toUTF8String appends to the string it is given, so each case starts with a fresh one.
        // The trace then names the area type in any failure of the four checks.
        std::string name;
        SCOPED_TRACE(c.area->getTypeName().toUTF8String(name));
        EXPECT_EQ(c.area->isNormalArea(), c.normal);
        EXPECT_EQ(c.area->isLineArea(), c.line);
        EXPECT_EQ(c.area->isInline(), c.inlineArea);
        EXPECT_EQ(c.area->isTextArea(), c.text);
    }
}
