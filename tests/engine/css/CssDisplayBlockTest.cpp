// Block containers: a block area, or a viewport with a flow when the box clips, floats with a size or sets
// columns; at the end an auto viewport takes its content's height and content past a fixed height is reported.
#include "CssDisplayFixture.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "css/DisplayModels.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

const std::string kText = "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor.";

TEST(CssBlockModels, ABoxThatClipsGetsAViewportWithAFlowAndOthersABlock)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } #clip { overflow: hidden } span { display: inline }",
                                     R"(<p id="plain">one <span id="s">two</span></p><p id="clip">three</p>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"plain")), ElementsAre("Block", "Line"));
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"s")), ElementsAre("Inline"));
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"clip")), ElementsAre("BlockViewport", "FlowRef", "Line"));
    std::vector<std::string> lines;
    for (Area* line : areasNamed(pages[0], name::Line))
        lines.push_back(lineText(line));
    EXPECT_THAT(lines, ElementsAre("one two", "three"));
}

// A box turned a quarter turns its content once: the paragraphs and the table inside it stand upright in its turned
// flow, in blocks of their own, and the table is no wider than the box's turned width (each took the box's turn as
// its own and turned once more: the table ran past the page). A box inside that gives a turn of its own turns again.
TEST(CssBlockModels, TheBoxesInsideATurnedBoxStandUprightInIt)
{
    ParsedFO parsed = parseCssInFlow(
        "box, p { display: block } t { display: table } r { display: table-row } c { display: table-cell } "
        "box { -zu-reference-orientation: 90 } #own { -zu-reference-orientation: 90 }",
        R"(<box id="box"><p id="p1">one two</p><t id="t"><r><c>three</c><c>four</c></r></t><p id="own">five</p>)"
        "</box>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"p1")), ElementsAre("Block", "Line"));
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"own")), ElementsAre("BlockViewport", "FlowRef", "Line"));
    std::vector<const FObject*> turnedBy;
    for (const Area* area : turnedAreas(pages[0]))
        turnedBy.push_back(area->getFObject());
    EXPECT_THAT(turnedBy, ElementsAre(cssById(parsed, u"box"), cssById(parsed, u"own")));
    const Area* flow = firstAreaNamed(pages[0], name::FlowRef);
    const Area* table = firstAreaNamed(flow, name::TableViewport);
    ASSERT_TRUE(table);
    EXPECT_LE(table->getIPDimRange().value, flow->getIPDimRange().value + 0.01f);
}

TEST(CssBlockModels, AnAutoViewportIsAsHighAsItsContent)
{
    ParsedFO parsed = parseCssInFlow("p { display: block; overflow: hidden; font-size: 10pt }",
                                     "<p id=\"p\">" + kText + " " + kText + "</p>", 200);
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    Area* viewport = firstAreaNamed(pages[0], name::BlockViewport);
    auto* flow = zu_cast<FlowReferenceArea>(firstAreaNamed(pages[0], name::FlowRef));
    ASSERT_TRUE(viewport && flow);
    EXPECT_GT(areasNamed(flow, name::Line).size(), 2u);
    EXPECT_GT(viewport->getBPDimRange().value, 20.0f);
    EXPECT_NEAR(viewport->getBPDimRange().value, flow->getContentAmount().value, 0.01);
}

TEST(CssBlockModels, ColumnsMakeAColumnSetAndBalancedColumnsEndEquallyHigh)
{
    ParsedFO parsed = parseCssInFlow("div { display: block; columns: 3; column-gap: 12pt; font-size: 10pt }",
                                     "<div id=\"d\">" + kText + " " + kText + " " + kText + "</div>", 300);
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    Area* set = firstAreaNamed(pages[0], name::MultiColumnRef);
    ASSERT_TRUE(set);
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"d")).front(), "BlockViewport");
    std::vector<Area*> columns = areasNamed(set, name::ColumnRef);
    ASSERT_EQ(columns.size(), 3u);
    for (Area* column : columns) {
        EXPECT_NEAR(column->getBPDimRange().value, columns[0]->getBPDimRange().value, 0.01);
        Area* flow = firstAreaNamed(column, name::FlowRef);
        ASSERT_TRUE(flow);
        EXPECT_NEAR(flow->getIPDimRange().value, (300.0f - 24.0f) / 3.0f, 0.01);
        EXPECT_GE(areasNamed(flow, name::Line).size(), 4u);
    }
    EXPECT_LT(columns[0]->getBPDimRange().value, 400.0f);
    EXPECT_NEAR(columns[1]->getPosition(QmSide(QmSide_start)), 92.0f + 12.0f, 0.01);
}

// A heading with column-span: all closes the balanced columns above it and spans the box; the columns go on
// below it, and the box ends below its last row.
TEST(CssBlockModels, ASpanningHeadingSplitsTheColumnsAndTheBoxEndsBelowTheLastRow)
{
    ParsedFO parsed = parseCssInFlow(
        "div { display: block; column-count: 2; column-gap: 20pt } p, h2 { display: block; margin: 0; "
        "font: 10pt/20pt 'Liberation Mono' } h2 { column-span: all }",
        "<div id=\"d\"><p>a1</p><p>a2</p><p>a3</p><p>a4</p><h2>Across</h2><p>b1</p><p>b2</p></div>", 160);
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    Area* set = firstAreaNamed(pages[0], name::MultiColumnRef);
    ASSERT_TRUE(set);
    std::vector<std::string> rows;
    std::vector<Area*> columns;
    for (Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea()) {
        std::string text = column->getAreaName() == name::SpanRef ? "span:" : "column:";
        for (Area* line : areasNamed(column, name::Line))
            text += " " + lineText(line);
        rows.push_back(text);
        columns.push_back(column);
    }
    ASSERT_THAT(rows, ElementsAre("column: a1 a2", "column: a3 a4", "span: Across", "column: b1", "column: b2"));
    const auto before = [](const Area* area) { return float(area->getPosition(QmSide(QmSide_before))); };
    const auto extent = [](const Area* area) { return area->getBPDimRange().value; };
    EXPECT_NEAR(extent(columns[1]), extent(columns[0]), 0.01);
    EXPECT_NEAR(before(columns[2]), extent(columns[0]), 0.01);
    EXPECT_NEAR(extent(columns[2]), extent(columns[0]) / 2, 0.01); // one line against two
    EXPECT_NEAR(before(columns[3]), before(columns[2]) + extent(columns[2]), 0.01);
    EXPECT_NEAR(extent(columns[3]), extent(columns[2]), 0.01);
    EXPECT_NEAR(extent(set), before(columns[3]) + extent(columns[3]), 0.01);
}

TEST(CssBlockModels, ContentPastAFixedHeightIsReportedWithItsExcess)
{
    // Three blocks of one centimetre in boxes of two centimetres, and of a hair less than three.
    const std::string css = "p { display: block; overflow: error-if-overflow } i { display: block; height: 1cm }"
                            "#over { height: 2cm } #fits { height: 2.99999cm } #clip { height: 2cm; overflow: hidden }";
    struct Case
    {
        const char* id;
        int reports;
        float excess;
    };
    for (const Case& row : {Case{"over", 1, 28.3465f}, Case{"fits", 0, 0.0f}, Case{"clip", 0, 0.0f}}) {
        SCOPED_TRACE(row.id);
        ParsedFO parsed = parseCssInFlow(css, std::string("<p id=\"") + row.id + "\"><i>a</i><i>b</i><i>c</i></p>");
        std::vector<ZuError> errors;
        formatPages(parsed, &errors);
        int reports = 0;
        for (const ZuError& error : errors)
            if (error.getCode() == unsigned(QmEngineErrorCode::AreaOverflow)) {
                ++reports;
                const std::string message = utf8(error.getMessage());
                const std::size_t at = message.find("block ");
                ASSERT_NE(at, std::string::npos) << message;
                EXPECT_NEAR(std::stof(message.substr(at + 6)), row.excess, 0.01) << message;
            }
        EXPECT_EQ(reports, row.reports);
    }
}

// The first area below `area` made for `fo` that `accept` takes, in document order.
template <typename Accept> const Area* firstAreaOf(const Area* area, const FObject* fo, Accept accept)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getFObject() == fo && accept(child))
            return child;
        if (const Area* inner = firstAreaOf(child, fo, accept))
            return inner;
    }
    return nullptr;
}

// A box that takes the width of its content (a float, an inline block, a box written across its parent) fits its
// flow after laying out its blocks at the width around it: blocks whose width follows the flow follow it there, so
// that their backgrounds end at the box's edge (they kept the width they had been laid out at, a float's blocks
// painting across the page and a vertical box's down to the page's foot).
TEST(CssBlockModels, BlocksInABoxThatFitsItsContentEndAtItsEdge)
{
    for (const char* box : {"float: left", "display: inline-block", "writing-mode: vertical-rl"}) {
        SCOPED_TRACE(box);
        ParsedFO parsed = parseCssInFlow(std::string("p { display: block; background-color: #ccc } s { display: "
                                                     "inline } #box { ") +
                                             box + " }",
                                         R"(<p>before</p><s>a <s id="box"><p id="one">one two</p><p>four</p></s>)"
                                         R"( z</s><p>after</p>)");
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_EQ(pages.size(), 1u);
        const FObject* boxFO = cssById(parsed, u"box");
        const FObject* inner = cssById(parsed, u"one");
        const Area* flow = firstAreaOf(pages[0], boxFO, [](const Area* a) { return a->isFlowReferenceArea(); });
        const Area* block = firstAreaOf(pages[0], inner, [](const Area* a) { return a->getAreaName() == name::Block; });
        ASSERT_TRUE(flow && block);
        EXPECT_LT(flow->getIPDimRange().value, 100.0f);
        EXPECT_NEAR(block->getIPDimRange().value, flow->getIPDimRange().value, 0.01f);
        const Edges outer = pageEdges(flow);
        const Edges painted = pageEdges(block);
        EXPECT_GE(painted.left, outer.left - 0.01f);
        EXPECT_LE(painted.right, outer.right + 0.01f);
        EXPECT_GE(painted.top, outer.top - 0.01f);
        EXPECT_LE(painted.bottom, outer.bottom + 0.01f);
    }
}

TEST(CssBlockModels, ABlockTakesTheIndentOfItsReferenceBoxOnlyInsideABlockAreaOfThatBox)
{
    // Four boxes alike, each holding a block alike, the blocks refined in turn as formatting would reach them:
    // outside any area of their box, inside a block area of it (twice), and outside again. What the refinement of one
    // block gives the next holds only where the box's indent reaches the next as it reached the one.
    ParsedFO parsed = parseCssInFlow("box { display: block; overflow: hidden; margin-left: 10pt; padding-left: 6pt }"
                                     "p { display: block; margin-left: 4pt }",
                                     "<box><p/></box><box><p/></box><box><p/></box><box><p/></box>");
    auto* context = new FContext();
    parsed.formatter->setContext(context);
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
    std::vector<XcssElement*> blocks;
    for (ZuNode* node = parsed.tree()->getDocumentElement(); node; node = nextInDocument(node))
        if (auto* element = zu_cast<XcssElement>(node)) {
            element->applyCssRules(false, true);
            if (element->getLocalName() == ZuName(u"p"))
                blocks.push_back(element);
            else
                element->refine();
        }
    ASSERT_EQ(blocks.size(), 4u);

    const FPName startIndent(name::start_indent, true);
    std::vector<float> indents;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool inBoxArea = i == 1 || i == 2;
        ZuPtr<BlockArea> boxArea =
            inBoxArea ? ZuCommonNS::makeZu<BlockArea>(tree.get(), blocks[i]->getParentFO()) : nullptr;
        context->m_currentArea = boxArea.get();
        blocks[i]->refine();
        indents.push_back(float(ZuLength(blocks[i]->getComputedProperty(startIndent, nullptr))));
        context->m_currentArea = nullptr;
    }
    // The box's indent (its margin and padding) comes on top of the block's margin only inside the box's area.
    EXPECT_THAT(indents, ElementsAre(4.0f, 20.0f, 20.0f, 4.0f));
}

} // namespace
} // namespace GyrEngine::testing
