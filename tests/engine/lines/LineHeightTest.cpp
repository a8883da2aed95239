// The block-progression extent of a line: its content's reach above and below the baseline, with half-leading,
// by line-stacking-strategy.
#include "../containers/ContainerFixture.h"
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "lines/RecalcInlineAreaBpDims.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// A line of a 10pt block with line-height 12pt whose font reaches 8pt above and 2pt below the baseline, holding
// one inline area 10pt tall with its baseline 2pt above its after edge.
struct MeasuredLine
{
    ParsedFO parsed;
    ZuPtr<LineArea> line;
    ZuPtr<InlineArea> box;

    explicit MeasuredLine(const char* strategy)
        : parsed(
              parseFO(std::string("<fo:root") + foNamespaces + ">" +
                      inFlow(std::string(R"(<fo:block font-size="10pt" line-height="12pt" line-stacking-strategy=")") +
                             strategy + R"("><fo:inline>x</fo:inline></fo:block>)") +
                      "</fo:root>"))
    {
        AreaTree* tree = parsed.formatter->getAreaTree();
        line = ZuCommonNS::makeZu<LineArea>(tree, firstInFlow(parsed));
        line->setTrait(fp::text_altitude, ZuValue(ZuLength(8.0f)));
        line->setTrait(fp::text_depth, ZuValue(ZuLength(2.0f)));
        line->setBPDimRange(QmLengthRange::fixed(99.0f));
        line->setBaselineAfter(9.0f);
        box = ZuCommonNS::makeZu<InlineArea>(tree, findFO(parsed, ZuCommonNS::name::inline_));
        line->appendChild(box);
        box->setBPDimRange(QmLengthRange::fixed(10.0f));
        box->setBaselineAfter(2.0f);
    }
};

TEST(LineHeight, HalfLeadingGoesAboveAndBelowUnderLineHeightStacking)
{
    MeasuredLine m("line-height");
    RecalcInlineAreaBpDims extents(false);
    EXPECT_TRUE(extents.recalc(m.line.get()));
    EXPECT_FLOAT_EQ(extents.above, 8.0f);
    EXPECT_FLOAT_EQ(extents.below, 2.0f);
    EXPECT_FLOAT_EQ(extents.leadedAbove, 9.0f);
    EXPECT_FLOAT_EQ(extents.leadedBelow, 3.0f);
    EXPECT_FLOAT_EQ(m.line->getBPDimRange().value, 12.0f);
    EXPECT_FLOAT_EQ(m.line->getBaselineAfter(), 3.0f);
}

TEST(LineHeight, MaxHeightTakesThePlainExtentsAndFontHeightKeepsWhatBeginSet)
{
    MeasuredLine maxHeight("max-height");
    RecalcInlineAreaBpDims(false).recalc(maxHeight.line.get());
    EXPECT_FLOAT_EQ(maxHeight.line->getBPDimRange().value, 10.0f);
    EXPECT_FLOAT_EQ(maxHeight.line->getBaselineAfter(), 2.0f);

    MeasuredLine fontHeight("font-height");
    RecalcInlineAreaBpDims(false).recalc(fontHeight.line.get());
    EXPECT_FLOAT_EQ(fontHeight.line->getBPDimRange().value, 99.0f);
    EXPECT_FLOAT_EQ(fontHeight.line->getBaselineAfter(), 9.0f);
}

TEST(LineHeight, ARaisedAreaReachesFurtherAboveAndLessFarBelow)
{
    MeasuredLine m("max-height");
    m.box->setBPDimRange(QmLengthRange::fixed(12.0f)); // 10pt above its baseline
    m.box->setBaselineOffset(3.0f);
    RecalcInlineAreaBpDims extents(false);
    extents.recalc(m.line.get());
    EXPECT_FLOAT_EQ(extents.above, 13.0f);
    // Raised by 3pt it reaches 1pt above the baseline at its bottom; the line's strut (its own font, 2pt below
    // the baseline) still holds the line's depth.
    EXPECT_FLOAT_EQ(extents.below, 2.0f);
    EXPECT_FLOAT_EQ(m.line->getBPDimRange().value, 15.0f);
    EXPECT_FLOAT_EQ(m.box->getBaselineOffset(), 3.0f);
}

TEST(LineHeight, AnAreaAlignedToTheBeforeEdgeWaitsForTheFirstPass)
{
    MeasuredLine m("max-height");
    m.box->setBPDimRange(QmLengthRange::fixed(30.0f));
    m.box->setTrait(fp::alignment_baseline, ZuValue(ZuName(ZuCommonNS::name::before_edge)));
    RecalcInlineAreaBpDims extents(false);
    extents.recalc(m.line.get());
    // Left out, the tall area does not make the line taller; the line's own font does.
    EXPECT_TRUE(extents.beforeEdgeSeen);
    EXPECT_FALSE(extents.afterEdgeSeen);
    EXPECT_FLOAT_EQ(m.line->getBPDimRange().value, 10.0f);
    // The next pass measures it against the extents of the first.
    extents.deferBeforeEdge = false;
    extents.recalc(m.line.get());
    EXPECT_GE(m.line->getBPDimRange().value, 30.0f);
}

// The runs of one object answer alike, but a run that holds an alignment or a line-height of its own is measured
// by it, wherever it stands among its object's runs.
TEST(LineHeight, ARunOfTextHoldingTraitsOfItsOwnIsMeasuredByThem)
{
    struct Case
    {
        const char* name;
        FPName trait;
        ZuValue value;
    };
    const Case cases[] = {
        {"alignment", fp::alignment_baseline, ZuValue(ZuName(ZuCommonNS::name::before_edge))},
        {"line-height", fp::line_height, ZuValue(ZuLength(40.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredLine m("line-height");
        FObject* text = findFO(m.parsed, ZuCommonNS::name::inline_)->getFirstChildFO();
        ASSERT_NE(text, nullptr);
        AreaTree* tree = m.parsed.formatter->getAreaTree();
        std::vector<ZuPtr<TextArea>> runs;
        for (int i = 0; i < 2; ++i) {
            runs.push_back(ZuCommonNS::makeZu<TextArea>(tree, text));
            m.box->appendChild(runs.back());
            runs.back()->setBPDimRange(QmLengthRange::fixed(10.0f));
            runs.back()->setBaselineAfter(2.0f);
        }
        RecalcInlineAreaBpDims extents(false);
        extents.recalc(m.line.get());
        EXPECT_FALSE(extents.beforeEdgeSeen);
        const float plainHeight = m.line->getBPDimRange().value;

        runs[1]->setTrait(c.trait, c.value);
        RecalcInlineAreaBpDims again(false);
        again.recalc(m.line.get());
        if (c.trait == fp::alignment_baseline) {
            EXPECT_TRUE(again.beforeEdgeSeen);
        } else {
            // 30pt more leading than its object's 12pt, half of it above and half below.
            EXPECT_FLOAT_EQ(m.line->getBPDimRange().value, plainHeight + 28.0f);
        }
    }
}

// A run of text leads from the size its ascent and descent were taken at. Measured by the area around it, it leads
// as that area does: a run that font-size-adjust sets smaller stands in lines as high as the paragraph's own. The
// text of an fo:wrapper, which makes no area, is measured by its own font and leads from its own size, as the same
// text in an fo:inline does.
TEST(LineHeight, ARunOfTextLeadsFromTheSizeItIsMeasuredAt)
{
    const auto lineHeight = [](const std::string& content) {
        ParsedFO parsed = parseFO(
            pageDocument(R"(<fo:block font-size="10pt" line-height="12pt" line-stacking-strategy="line-height">)" +
                         content + "</fo:block>"));
        const std::vector<PageViewportArea*> pages = formatPages(parsed);
        const Area* line = pages.empty() ? nullptr : firstAreaNamed(pages[0], ZuCommonNS::name::Line);
        return line ? float(line->getBPDimRange().value) : -1.0f;
    };
    struct Case
    {
        const char* name;
        std::string content;
        std::string sameAs;
    };
    const Case cases[] = {
        {"adjusted", R"(aaa <fo:inline font-size-adjust="0.3">bbb</fo:inline>)", "aaa bbb"},
        {"wrapper", R"(aaa <fo:wrapper font-size="20pt">bbb</fo:wrapper>)",
         R"(aaa <fo:inline font-size="20pt">bbb</fo:inline>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float expected = lineHeight(c.sameAs);
        ASSERT_GT(expected, 0.0f);
        EXPECT_NEAR(lineHeight(c.content), expected, 0.01f);
    }
}

// A percentage alignment-adjust on a run of text is taken of its font size (10pt), not of its line-height (12pt),
// which an inline area's is taken of.
TEST(LineHeight, APercentageAlignmentAdjustOnTextIsTakenOfItsFontSize)
{
    MeasuredLine m("line-height");
    FObject* text = findFO(m.parsed, ZuCommonNS::name::inline_)->getFirstChildFO();
    ASSERT_NE(text, nullptr);
    ZuPtr<TextArea> run = ZuCommonNS::makeZu<TextArea>(m.parsed.formatter->getAreaTree(), text);
    m.box->appendChild(run);
    run->setBPDimRange(QmLengthRange::fixed(10.0f));
    run->setBaselineAfter(2.0f);
    run->setFontSize(10.0f, 1.0f);
    const auto adjusted = [](InlineArea& area, double percent) {
        area.setTrait(fp::alignment_adjust, ZuValue(percent, ZuCommonNS::ZuUnitType::percent));
        return float(area.getAlignmentBaselineOffset());
    };
    EXPECT_NEAR(adjusted(*run, 50.0) - adjusted(*run, 0.0), 5.0f, 0.01f);
    EXPECT_NEAR(adjusted(*m.box, 50.0) - adjusted(*m.box, 0.0), 6.0f, 0.01f);
}

} // namespace
} // namespace GyrEngine
