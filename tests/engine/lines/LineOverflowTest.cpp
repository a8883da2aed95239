// Overflow handling of one line: a line that may not wrap and passes its width is filled with copies of the
// replacement text, or condensed by the flow's method until it fits.
#include "TotalFitFixture.h"
#include "areas/text/TextArea.h"
#include "font/QmFont.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// Every character of the monospaced font is as wide as every other.
constexpr float s_char = 1229.0f / 2048.0f * 10.0f;

// A container 100pt wide holding one line that may not wrap.
std::string container(const std::string& attributes, const std::string& text)
{
    return R"(<fo:block-container width="100pt" )" + attributes +
           R"(><fo:block font-family="Liberation Mono" wrap-option="no-wrap">)" + text +
           "</fo:block></fo:block-container>";
}

const std::string s_long = "aaaaaaaaaa bbbbbbbbbb"; // 21 characters, about 126pt

TEST(LineOverflow, ReplacementCopiesFillTheLineAndTheOneThatDoesNotFitGoes)
{
    // 100pt takes 16 characters: five copies of three, or sixteen of a single punctuation character, which is a
    // replacement text as much as a longer one.
    for (const auto& [replacement, expected] :
         {std::pair{"###", "###############"}, std::pair{"#", "################"}}) {
        TotalFitDocument doc(
            container(std::string(R"(overflow="replace" kzn:overflow-replacement=")") + replacement + "\"", s_long));
        EXPECT_TRUE(doc.errors.empty()) << replacement;
        ASSERT_EQ(doc.lines.size(), 1u) << replacement;
        EXPECT_EQ(doc.lines[0].text, expected) << replacement;
        EXPECT_LE(doc.lines[0].area->getContentAmount().value, 100.0f) << replacement;
    }
}

TEST(LineOverflow, ReplacementsThatCannotFillTheLineStillEnd)
{
    struct Case
    {
        const char* replacement;
        const char* expected;
    };
    for (const Case& c : {Case{"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX"}, // wider than the line: stays once
                          Case{"\u200B", nullptr},                              // adds no width
                          Case{"", ""}}) {                                      // empty: the line is emptied
        TotalFitDocument doc(
            container(std::string(R"(overflow="replace" kzn:overflow-replacement=")") + c.replacement + "\"", s_long));
        ASSERT_LE(doc.lines.size(), 1u) << c.replacement;
        if (c.expected && !doc.lines.empty()) {
            EXPECT_EQ(doc.lines[0].text, c.expected) << c.replacement;
        }
    }
}

TEST(LineOverflow, ZeroWidthSpacesLeaveTheFinishedLineAlsoWhereItsContentWasReplaced)
{
    // Under zwsp-mode 6, the default, a finished line keeps no zero-width space: neither one of the text it was
    // given nor one of the replacement that took the text's place.
    struct Case
    {
        std::string block;
        const char* expected;
    };
    for (const Case& c : {Case{R"(<fo:block font-family="Liberation Mono">aa)"
                               "\u200B"
                               R"(bb cc</fo:block>)",
                               "aabb cc"},
                          Case{container(R"(overflow="replace" kzn:overflow-replacement="#)"
                                         "\u200B"
                                         R"(#")",
                                         s_long),
                               "################"}}) {
        TotalFitDocument doc(c.block);
        ASSERT_EQ(doc.lines.size(), 1u) << c.expected;
        EXPECT_EQ(doc.lines[0].text, c.expected);
    }
}

TEST(LineOverflow, CondensingByFontSizeOrStretchMakesTheLineFit)
{
    for (const char* method : {"font-size", "font-stretch"}) {
        TotalFitDocument doc(
            container(std::string(R"(overflow="condense" kzn:condense-method=")") + method + "\"", s_long));
        ASSERT_EQ(doc.lines.size(), 1u) << method;
        EXPECT_LE(doc.lines[0].area->getContentAmount().value, 100.0f + 0.01f) << method;
        const auto* text = ZuCommonNS::zu_cast<TextArea>(doc.lines[0].area->getFirstChildArea());
        ASSERT_NE(text, nullptr) << method;
        if (std::string(method) == "font-size")
            EXPECT_NEAR(text->getFontSize(), 10.0f * 100.0f / (21 * s_char), 0.05f);
        else
            EXPECT_LT(text->getFont(false)->getStretchFactor(), 0.9f);
    }
}

TEST(LineOverflow, AFontSizeLimitStopsCondensing)
{
    TotalFitDocument doc(
        container(R"(overflow="condense" kzn:condense-method="font-size" kzn:font-size-condense-limit="9pt")", s_long));
    ASSERT_EQ(doc.lines.size(), 1u);
    const auto* text = ZuCommonNS::zu_cast<TextArea>(doc.lines[0].area->getFirstChildArea());
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->getFontSize(), 9.0f, 0.01f);
    EXPECT_GT(doc.lines[0].area->getContentAmount().value, 100.0f);
}

TEST(LineOverflow, CondensingWordSpacesTakesTheOverflowFromTheSpaces)
{
    // Four words of four letters and three spaces, 19 characters: about 14pt too wide. The spaces go negative.
    TotalFitDocument doc(container(R"(overflow="condense" kzn:condense-method="word-spacing")", "aaaa bbbb cccc dddd"
                                                                                                "e"));
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_NEAR(doc.lines[0].area->getContentAmount().value, 100.0f, 0.05f);
}

TEST(LineOverflow, AnImageCountsAsWidthThatCannotBeCondensed)
{
    TotalFitDocument doc(container(
        R"(overflow="condense" kzn:condense-method="line-height")",
        R"x(<fo:external-graphic src="url('data:image/svg+xml;utf8,&lt;svg xmlns=&quot;http://www.w3.org/2000/svg&quot; )x"
        R"x(width=&quot;30pt&quot; height=&quot;10pt&quot;/&gt;')"/>)x" +
            s_long));
    ASSERT_EQ(doc.lines.size(), 1u);
    ZuLength fixed = 0.0f;
    const ZuLength text = doc.lines[0].area->getLineContentTextWidth(&fixed, nullptr, nullptr);
    EXPECT_NEAR(float(fixed), 30.0f, 0.01f);
    EXPECT_NEAR(float(text), 21 * s_char, 0.05f);
}

} // namespace
} // namespace GyrEngine
