// Where areas stand: relative offsets, derived dimension ranges, page parity, CSS transforms and the line grid.
#include "../containers/ContainerFixture.h"
#include "AreaFixtures.h"
#include "AreaGeometryFixture.h"
#include "FOFixtures.h"
#include "common/ZuTransMatrix.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

ZuValue pt(float points)
{
    return ZuValue(ZuLength(points));
}

// A block under parent, positioned relatively and moved down by top points.
Area* addMovedDown(AreaFixture& f, Area* parent, float top)
{
    Area* block = f.add(name::Block, parent);
    block->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
    block->setTrait(fp::top, pt(top));
    return block;
}

TEST(AreaPositioning, TheSideThatWinsGivesTheRelativeOffset)
{
    struct Case
    {
        ZuWritingMode mode;
        ZuValue left;
        float x;
    };
    const Case cases[] = {
        {ZuWritingMode::lr_tb, pt(10), 10},
        {ZuWritingMode::rl_tb, pt(10), -20},
        {ZuWritingMode::lr_tb, ZuValue(ZuName(name::auto_)), -20},
    };
    for (const Case& c : cases) {
        AreaFixture f;
        Area* page = f.page(1);
        Area* block = f.add(name::Block, page);
        block->setWritingMode(c.mode);
        block->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
        block->setTrait(fp::left, c.left);
        block->setTrait(fp::right, pt(20));
        EXPECT_FLOAT_EQ(block->getRelativePosition(QmSide_left), c.x);
        EXPECT_FLOAT_EQ(block->getRelativePosition(QmSide_right), 0.0f);
        EXPECT_FLOAT_EQ(block->getRelativePosition(QmSide_bottom), 0.0f);
    }
}

TEST(AreaPositioning, OffsetsAccumulateThroughNormalAncestors)
{
    AreaFixture f;
    Area* page = f.page(1);
    Area* outer = addMovedDown(f, page, 5);
    Area* inner = f.add(name::Block, outer);
    EXPECT_FLOAT_EQ(inner->getRelativePosition(QmSide_top), 5.0f);
    EXPECT_TRUE(inner->hasFlag2(AreaFlag2::RelativePositionComputed));
}

// A text node is no object to position: its text takes the offsets of the objects around it, once, and only a
// text area that carries the trait itself, or the text of an fo:character, which is an object, takes offsets of
// its own.
TEST(AreaPositioning, TheTextOfATextNodeMovesWithTheObjectsAroundIt)
{
    testing::ParsedFO parsed = testing::parseFO(testing::pageDocument(
        R"(<fo:block relative-position="relative" left="3pt">a <fo:inline relative-position="relative" left="10pt")"
        R"( top="2pt">b</fo:inline> <fo:character character="c" relative-position="relative" left="5pt" top="1pt"/>)"
        R"(</fo:block>)"));
    const std::vector<PageViewportArea*> pages = testing::formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::pair<float, float>> offsets;
    for (const Area* text : testing::areasNamed(pages.front(), name::Text)) {
        UnicodeString content = text->getText();
        if (!content.trim().isEmpty())
            offsets.emplace_back(text->getRelativePosition(QmSide_left), text->getRelativePosition(QmSide_top));
    }
    EXPECT_EQ(offsets, (std::vector<std::pair<float, float>>{{3.0f, 0.0f}, {13.0f, 2.0f}, {8.0f, 1.0f}}));

    AreaFixture f;
    Area* block = f.add(name::Block, f.page(1));
    FObject* textNode = ZuCommonNS::zu_cast<FObject>(testing::firstInFlow(parsed)->getFirstChild());
    ASSERT_TRUE(textNode && textNode->isText());
    Area* text = f.add(name::Text, block, textNode);
    text->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
    text->setTrait(fp::left, pt(4));
    EXPECT_FLOAT_EQ(text->getRelativePosition(QmSide_left), 4.0f);
}

// The page a caller names stands in for the walk up to it: the offsets count once that page is closed.
TEST(AreaPositioning, TheOriginTakesTheOffsetsOnceItsPageIsClosed)
{
    struct Case
    {
        bool pageUnfinished;
        float top;
    };
    for (const Case& c : {Case{false, 25}, Case{true, 20}}) {
        SCOPED_TRACE(::testing::Message() << "unfinished page " << c.pageUnfinished);
        AreaFixture f;
        Area* page = f.page(1);
        Area* block = addMovedDown(f, page, 5);
        block->setPosition(QmSide_before, 20);
        page->setFlag(AreaFlag::Unfinished, c.pageUnfinished);
        EXPECT_FLOAT_EQ(block->getAllocationOrigin().second, c.top);
        EXPECT_FLOAT_EQ(block->getAllocationOrigin(page).second, c.top);
    }
}

TEST(AreaPositioning, ACopyKeepsTheOffsetsSettledBeforeIt)
{
    AreaFixture f;
    Area* page = f.page(1);
    Area* moved = addMovedDown(f, page, 5);
    Area* still = f.add(name::Block, page);
    EXPECT_FLOAT_EQ(moved->getRelativePosition(QmSide_top), 5.0f);
    EXPECT_FLOAT_EQ(still->getRelativePosition(QmSide_top), 0.0f);

    // A copy is settled as its original was and is not settled again: it answers from the offsets it took along.
    moved->setTrait(fp::top, pt(9));
    ZuPtr<Area> copy = moved->clone(true);
    EXPECT_TRUE(copy->hasFlag2(AreaFlag2::RelativePositionComputed));
    EXPECT_FLOAT_EQ(copy->getRelativePosition(QmSide_top), 5.0f);
    EXPECT_FLOAT_EQ(still->clone(true)->getRelativePosition(QmSide_top), 0.0f);
}

TEST(AreaPositioning, InsideAndOutsideByPageParity)
{
    AreaFixture f;
    Area* odd = f.add(name::Block, f.page(3));
    Area* even = f.add(name::Block, f.page(4));
    EXPECT_EQ(odd->whichSide(name::inside), name::start);
    EXPECT_EQ(even->whichSide(name::inside), name::end);
    EXPECT_EQ(odd->whichSide(name::outside_column), name::end_column);
    EXPECT_EQ(odd->whichSide(name::left), name::left);
    odd->setWritingMode(ZuWritingMode::rl_tb);
    EXPECT_EQ(odd->getResolvedFloatPosition(name::left), name::end);
}

TEST_F(AreaGeometryTest, ABlockDerivesItsRangesFromItsReferenceArea)
{
    auto reference = probe(0, 0, 400, 600);
    reference->reference = true;
    auto block = ZuCommonNS::makeZu<ProbeArea>(document.get());
    reference->appendChild(block.get());
    block->positions[QmSide_left] = 20;
    block->positions[QmSide_right] = 30;
    block->positions[QmSide_top] = 100;
    const QmLengthRange inlineRange = block->getIPDimRange();
    EXPECT_FLOAT_EQ(inlineRange.minimum, 350);
    EXPECT_FLOAT_EQ(inlineRange.maximum, 350);
    EXPECT_FLOAT_EQ(block->getBPDimRange().value, 500);

    QmLengthRange limit = QmLengthRange::allAuto();
    limit.maximum = 300;
    block->setIPDimRange(limit);
    EXPECT_FLOAT_EQ(block->getIPDimRange().value, 300);
    EXPECT_FLOAT_EQ(block->getIPDimRange().minimum, 300);
}

// A derived inline range that comes out negative stays so while the context measures content in its dummy mode,
// but only for an area that such a run may be laying out: one of a finished page answers a renderer (which may read
// it in another thread meanwhile) as it answers outside the run.
TEST(AreaPositioning, AFinishedPageIgnoresTheMeasurementRunsOfLayout)
{
    AreaFixture f;
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    ZuPtr<FContext> context = ZuCommonNS::makeZu<FContext>();
    parsed.formatter->setContext(context.get());
    PageViewportArea* page = f.page(1);
    Area* region = f.add(name::FlowRef, page);
    region->setIPDimRange(QmLengthRange::fixed(100));
    region->setBPDimRange(QmLengthRange::fixed(100));
    Area* inner = f.add(name::FlowRef, region, firstInFlow(parsed));
    inner->setPosition(QmSide_start, 80);
    inner->setPosition(QmSide_end, 80);

    struct Case
    {
        bool pageUnfinished, dummyMode;
        float width;
    };
    for (const Case& c : {Case{false, false, 0}, Case{false, true, 0}, Case{true, false, 0}, Case{true, true, -60}}) {
        SCOPED_TRACE(::testing::Message() << "unfinished page " << c.pageUnfinished << ", dummy mode " << c.dummyMode);
        page->setFlag(AreaFlag::Unfinished, c.pageUnfinished);
        context->m_dummyMode = c.dummyMode;
        EXPECT_FLOAT_EQ(inner->getIPDimRange().value, c.width);
    }
    context->m_dummyMode = false;
    parsed.formatter->setContext(nullptr);
}

// Blocks of their own formatting objects: only the outermost area of an object is transformed.
struct TransformFixture : AreaFixture
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    Area* firstPage = page(1);

    Area* block()
    {
        Area* area = add(ZuCommonNS::name::Block, firstPage, firstInFlow(parsed));
        area->setIPDim(100.0f);
        area->setBPDim(50.0f);
        return area;
    }
};

struct TransformCase
{
    const char16_t* transform;
    ZuTransMatrix expected;
};

TEST(AreaTransforms, FunctionListsAboutTheCentre)
{
    const float px = 0.75f;
    const TransformCase cases[] = {
        {u"rotate(90deg)", {0, 1, -1, 0, 75, -25}},
        {u"rotate(90)", {0, 1, -1, 0, 75, -25}},
        {u"translate(10px)", {1, 0, 0, 1, 10 * px, 0}},
        {u"translate(50%, 10%)", {1, 0, 0, 1, 50, 5}},
        {u"scale(2)", {2, 0, 0, 2, -50, -25}},
        {u"scale(2, 2)", {2, 0, 0, 2, -50, -25}},
        {u"translateX(5pt)", {1, 0, 0, 1, 5, 0}},
        {u"matrix(1, 0, 0, 1, 3pt, 4pt)", {1, 0, 0, 1, 3, 4}},
        // Errors leave the area untransformed.
        {u"scale(2 3)", {}},
        {u"translatex(5pt)", {}},
        {u"rotate(45deg) foo(1)", {}},
        {u"rotate(0deg)", {}},
        {u"none", {}},
    };
    for (const TransformCase& c : cases) {
        TransformFixture f;
        Area* block = f.block();
        block->setTrait(fp::transform, ZuValue(c.transform));
        const ZuTransMatrix m = block->getTransform();
        const ZuTransMatrix& e = c.expected;
        for (auto [got, want] : {std::pair{m.a, e.a}, {m.b, e.b}, {m.c, e.c}, {m.d, e.d}, {m.e, e.e}, {m.f, e.f}})
            EXPECT_NEAR(got, want, 1e-4);
    }
}

TEST(AreaTransforms, OrderOriginAndOuterAreasOnly)
{
    TransformFixture f;
    auto transformOf = [&](const char16_t* transform, const char16_t* origin) {
        Area* block = f.block();
        block->setTrait(fp::transform, ZuValue(transform));
        if (origin)
            block->setTrait(fp::transform_origin, ZuValue(origin));
        return block->getTransform();
    };
    EXPECT_NE(transformOf(u"translate(10pt) rotate(45deg)", nullptr),
              transformOf(u"rotate(45deg) translate(10pt)", nullptr));
    EXPECT_EQ(transformOf(u"skew(30deg)", nullptr), transformOf(u"skewX(30deg)", nullptr));
    // About the top left corner a rotation moves nothing there.
    const ZuTransMatrix corner = transformOf(u"rotate(90deg)", u"left top");
    EXPECT_NEAR(corner.e, 0, 1e-4);
    EXPECT_NEAR(corner.f, 0, 1e-4);
    // `bottom` alone: the origin is (w/2, h).
    const ZuTransMatrix bottom = transformOf(u"scale(2)", u"bottom");
    EXPECT_NEAR(bottom.e, -50, 1e-4);
    EXPECT_NEAR(bottom.f, -50, 1e-4);

    // An inner area of the same object is not transformed again.
    Area* outer = f.block();
    Area* inner = f.add(name::Block, outer, outer->getFObject());
    inner->setTrait(fp::transform, ZuValue(u"rotate(10deg)"));
    EXPECT_TRUE(inner->getTransform().isIdentity());
    outer->setTrait(fp::transform, ZuValue(u"rotate(10deg)"));
    EXPECT_FALSE(outer->getTransform().isIdentity());
}

TEST(AreaTransforms, ATransformedBlockCountsAsPositioned)
{
    TransformFixture f;
    Area* block = f.block();
    block->setTrait(fp::transform, ZuValue(u"rotate(0deg)"));
    EXPECT_FALSE(block->isAbsoluteOrFixedPositionedOrTransform());
    block->setTrait(fp::transform, ZuValue(u"rotate(1deg)"));
    EXPECT_TRUE(block->isAbsoluteOrFixedPositionedOrTransform());
}

TEST_F(AreaGeometryTest, PositionsSnapToTheFirstGridLineAtOrAfterThem)
{
    auto root = ZuCommonNS::makeZu<GridRootProbe>(document.get());
    root->reference = true;
    root->setTrait(fp::line_grid_mode, ZuValue(ZuName(name::new_)));
    root->setTrait(fp::line_height, pt(12));
    auto line = ZuCommonNS::makeZu<ProbeArea>(document.get());
    root->appendChild(line.get());
    EXPECT_EQ(line->getLineGridRoot(), root.get());
    EXPECT_FLOAT_EQ(root->getGd(), 12);
    struct Case
    {
        float at;
        float snapped;
    };
    // Before the origin too: the first grid line at or after the position, not the one after it.
    for (Case c :
         {Case{12, 12}, Case{12.002f, 12}, Case{13, 24}, Case{0, 0}, Case{-6, 0}, Case{-18, -12}, Case{-12.002f, -12}})
        EXPECT_FLOAT_EQ(line->getGridPosition(c.at), c.snapped) << c.at;

    // No pitch, no snapping.
    root->setTrait(fp::line_height, pt(-3));
    EXPECT_FLOAT_EQ(line->getGridPosition(13), 13);
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

TEST(AreaEdges, ListBodiesLeadAndLabelsTrailBesideEachOther)
{
    AreaFixture f;
    Area* page = f.page(1);
    Area* item = f.add(ZuCommonNS::name::ListItem, page);
    Area* label = f.add(ZuCommonNS::name::ListItemLabel, item);
    Area* body = f.add(ZuCommonNS::name::ListItemBody, item);
    Area* labelLine = f.add(ZuCommonNS::name::Line, label);
    Area* firstLine = f.add(ZuCommonNS::name::Line, body);
    Area* secondLine = f.add(ZuCommonNS::name::Line, body);
    ASSERT_TRUE(label->isNormalArea());
    EXPECT_TRUE(firstLine->isLeadingIn(item));
    EXPECT_FALSE(secondLine->isLeadingIn(item));
    EXPECT_TRUE(labelLine->isTrailingIn(item));
    EXPECT_TRUE(secondLine->isTrailingIn(item));
    EXPECT_FALSE(firstLine->isTrailingIn(item));
    EXPECT_TRUE(firstLine->isLeadingInListItem(item));
    // One normal area before it at any level is enough.
    Area* before = f.add(ZuCommonNS::name::Block, page);
    page->insertBefore(before, item);
    EXPECT_TRUE(firstLine->isLeadingIn(item));
    EXPECT_FALSE(firstLine->isLeadingIn(page));
}

} // namespace
} // namespace GyrEngine::testing
