// A container with overflow="condense" whose content is taller than it is formatted again smaller, or has the gaps
// between its lines squeezed at once, until the content fits.
#include "../lines/TotalFitFixture.h"
#include "areas/FlowReferenceArea.h"
#include "areas/text/TextArea.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// A container 150pt wide and `height` high holding one paragraph of `lineHeight` lines.
std::string container(const std::string& method, int height, const std::string& lineHeight, const std::string& text)
{
    return R"(<fo:block-container width="150pt" height=")" + std::to_string(height) +
           R"(pt" overflow="condense" kzn:condense-method=")" + method + R"("><fo:block line-height=")" + lineHeight +
           R"(">)" + text + "</fo:block></fo:block-container>";
}

const std::string s_fourLines = "Four lines of text in a container that holds only three of them, so the gaps give.";

const FlowReferenceArea* flowOf(const FormattedLine& line)
{
    return ZuCommonNS::zu_cast<FlowReferenceArea>(line.area->getContainingReferenceArea());
}

float gapBefore(const FormattedLine& line)
{
    return line.area->getSpace(QmSide(QmSide_before)).getLengthRange().value;
}

float gapAfter(const FormattedLine& line)
{
    return line.area->getSpace(QmSide(QmSide_after)).getLengthRange().value;
}

TEST(OverflowCondense, AutoCondensingShrinksTheFontUntilTheBlockFits)
{
    TotalFitDocument doc(container("auto", 30, "1.2", s_fourLines));
    ASSERT_FALSE(doc.lines.empty());
    const auto* text = ZuCommonNS::zu_cast<TextArea>(doc.lines[0].area->getFirstChildArea());
    ASSERT_NE(text, nullptr);
    EXPECT_LT(text->getFontSize(), 10.0f);
    EXPECT_LE(flowOf(doc.lines[0])->getContentAmount().value, 30.0f + 0.01f);
}

TEST(OverflowCondense, AFontSizeLimitStopsTheStepsAndNamesTheOverflowToFallBackOn)
{
    // Four lines in a box that holds two: the steps stop at 9pt, and the container then hides what still overflows.
    TotalFitDocument doc(std::string(R"(<fo:block-container width="150pt" height="20pt" overflow="condense" )") +
                         R"(kzn:condense-method="font-size" kzn:font-size-condense-limit="9pt hidden"><fo:block>)" +
                         s_fourLines + "</fo:block></fo:block-container>");
    ASSERT_FALSE(doc.lines.empty());
    const auto* text = ZuCommonNS::zu_cast<TextArea>(doc.lines[0].area->getFirstChildArea());
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(float(text->getFontSize()), 9.0f);
    EXPECT_TRUE(doc.errors.empty());
    EXPECT_EQ(flowOf(doc.lines[0])->getFObject()->getComputedProperty(fp::overflow).getNameValue(),
              ZuCommonNS::name::hidden);
}

TEST(OverflowCondense, ABadLimitIsReportedOnceByItsPrefixedName)
{
    struct Case
    {
        const char* property;
        const char* limit;
        int reports;
    };
    // The third limit takes only none; the font-size limit a length and a fallback overflow value.
    for (const Case c : {Case{"third-condense-limit", "none", 0}, Case{"third-condense-limit", "hidden", 1},
                         Case{"third-condense-limit", "scroll", 1}, Case{"font-size-condense-limit", "1pt bogus", 1}}) {
        TotalFitDocument doc(std::string(R"(<fo:block-container width="150pt" height="20pt" overflow="condense" )") +
                             "kzn:" + c.property + R"(=")" + c.limit + R"("><fo:block>)" + s_fourLines +
                             "</fo:block></fo:block-container>");
        const UnicodeString name = UnicodeString(u"kzn:") + UnicodeString::fromUTF8(c.property);
        int reports = 0;
        for (const ZuError& error : doc.errors)
            if (error.getCode() == toCode(QmEngineErrorCode::InvalidPropertyValue)) {
                ++reports;
                EXPECT_NE(error.getMessage().indexOf(name), -1) << c.property << " " << c.limit;
            }
        EXPECT_EQ(reports, c.reports) << c.limit;
        // Condensing went on by font size all the same.
        ASSERT_FALSE(doc.lines.empty()) << c.limit;
        const auto* text = ZuCommonNS::zu_cast<TextArea>(doc.lines[0].area->getFirstChildArea());
        ASSERT_NE(text, nullptr);
        EXPECT_LT(text->getFontSize(), 10.0f) << c.limit;
    }
}

TEST(OverflowCondense, LineHeightSqueezesTheGapsBetweenLines)
{
    // Four lines of 16pt in 40pt: the half-leadings cannot take 24pt, so every inner gap goes negative by the same
    // length, the gaps at the two ends become 0 and the flow ends at its limit.
    TotalFitDocument doc(container("line-height", 40, "16pt", s_fourLines));
    ASSERT_EQ(doc.lines.size(), 4u);
    EXPECT_FLOAT_EQ(gapBefore(doc.lines[0]), 0.0f);
    EXPECT_FLOAT_EQ(gapAfter(doc.lines[3]), 0.0f);
    const float inner = gapAfter(doc.lines[0]);
    EXPECT_LT(inner, 0.0f);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(gapBefore(doc.lines[i]), inner) << i;
    EXPECT_NEAR(doc.lines[3].area->getPositionRange().value + doc.lines[3].area->getBPDimRange().value, 40.0f, 0.01f);
    EXPECT_FLOAT_EQ(flowOf(doc.lines[0])->getContentAmount().value, 40.0f);
}

TEST(OverflowCondense, LineHeightScalesGapsThatCanTakeTheOverflow)
{
    // Four lines of 16pt in 60pt: 4pt too tall, less than the half-leadings, which keep their share.
    TotalFitDocument doc(container("line-height", 60, "16pt", s_fourLines));
    ASSERT_EQ(doc.lines.size(), 4u);
    const float before = gapBefore(doc.lines[0]);
    EXPECT_GT(before, 0.0f);
    for (const FormattedLine& line : doc.lines) {
        EXPECT_FLOAT_EQ(gapBefore(line), before);
        EXPECT_FLOAT_EQ(gapAfter(line), before);
    }
    EXPECT_NEAR(flowOf(doc.lines[0])->getContentAmount().value, 60.0f, 0.01f);
}

} // namespace
} // namespace GyrEngine
