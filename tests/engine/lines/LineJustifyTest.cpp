// Justification of formatted lines: justified lines fill their width, others keep their natural width, and a line
// wider than its width is placed by the line-overflow alignment.
#include "TotalFitFixture.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// Every character of the monospaced font is as wide as every other (a little over 6pt at 10pt), so the natural
// widths are easy to tell.
constexpr float s_char = 1229.0f / 2048.0f * 10.0f;

std::string block(const std::string& attributes, const std::string& text)
{
    return R"(<fo:block font-family="Liberation Mono" )" + attributes + ">" + text + "</fo:block>";
}

const char* const s_words = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn";

TEST(LineJustify, JustifiedLinesFillTheirWidthButTheLast)
{
    TotalFitDocument doc(block(R"(text-align="justify")", s_words), 200);
    ASSERT_GE(doc.lines.size(), 3u);
    for (std::size_t i = 0; i + 1 < doc.lines.size(); ++i) {
        const FormattedLine& line = doc.lines[i];
        EXPECT_NEAR(line.content, line.width, 0.01) << line.text;
        // The slack went into the spaces between the words, not past the last one.
        const Area* last = line.area->getLastChildArea();
        const auto* text = ZuCommonNS::zu_cast<const InlineArea>(last);
        ASSERT_NE(text, nullptr);
        EXPECT_NEAR(text->getPositionRange().value + text->getIPDimRange().value, line.width, 0.01) << line.text;
    }
    const FormattedLine& last = doc.lines.back();
    EXPECT_LT(last.content, last.width - s_char);
    EXPECT_FLOAT_EQ(last.area->getContentAlignOffset(), 0.0f);
}

TEST(LineJustify, WhatLetterSpacesStoppedAtTheirMaximumLeftGoesToTheWordSpaces)
{
    // Letter spaces may grow by 0.2pt only, far less than a line's slack: they stop there, and only a second spread
    // over what may still grow, the spaces between the words, fills the line.
    TotalFitDocument doc(block(R"(text-align="justify" letter-spacing.maximum="0.2pt")", s_words), 200);
    ASSERT_GE(doc.lines.size(), 3u);
    for (std::size_t i = 0; i + 1 < doc.lines.size(); ++i) {
        const FormattedLine& line = doc.lines[i];
        EXPECT_NEAR(line.content, line.width, 0.01) << line.text;
        const InlineArea* previous = nullptr;
        for (const Area* child = line.area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const auto* text = ZuCommonNS::zu_cast<const TextArea>(child);
            ASSERT_NE(text, nullptr);
            const bool space = text->getTextRef() == UnicodeString(u" ");
            if (space) {
                EXPECT_GT(text->getIPDimRange().value, s_char + 1.0f) << line.text;
            } else if (previous && previous->getText() != UnicodeString(u" ")) {
                const float gap = text->getPositionRange().value -
                                  (previous->getPositionRange().value + previous->getIPDimRange().value);
                EXPECT_NEAR(gap, 0.2f, 0.01) << line.text;
            }
            previous = text;
        }
    }
}

// The edges of an inline area stretch as the word spaces beside them do: the text inside it may take over their
// stretch at its boundaries, so the inline reaches past its text at both ends once the line is justified.
TEST(LineJustify, TheEdgesOfAnInlineStretchLikeTheWordSpacesBesideThem)
{
    TotalFitDocument doc(block(R"(text-align="justify" word-spacing.maximum="10pt")",
                               "aaaa bbbb <fo:inline>cccc</fo:inline> dddd eeee ffff gggg hhhh iiii jjjj kkkk"),
                         200);
    ASSERT_GE(doc.lines.size(), 2u);
    const InlineArea* box = nullptr;
    for (const Area* child = doc.lines[0].area->getFirstChildArea(); child && !box; child = child->getNextSiblingArea())
        if (!child->isTextArea())
            box = ZuCommonNS::zu_cast<const InlineArea>(child);
    ASSERT_NE(box, nullptr);
    const auto* text = ZuCommonNS::zu_cast<const InlineArea>(box->getFirstChildArea());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->isTextArea());
    // Positions are the line's.
    const float before = float(text->getPositionRange().value) - float(box->getPositionRange().value);
    const float after = float(box->getIPDimRange().value) - before - float(text->getIPDimRange().value);
    EXPECT_GT(before, 0.05f);
    EXPECT_NEAR(after, before, 0.01f);
}

TEST(LineJustify, OtherAlignmentsKeepTheNaturalWidth)
{
    for (const char* align : {"start", "center", "end"}) {
        TotalFitDocument doc(block(std::string("text-align=\"") + align + "\"", s_words), 200);
        ASSERT_GE(doc.lines.size(), 2u) << align;
        for (const FormattedLine& line : doc.lines) {
            // Whole characters, spaces as wide as letters: the content is a multiple of the character width.
            const float characters = line.content / s_char;
            EXPECT_NEAR(characters, std::round(characters), 1e-3) << align << ": " << line.text;
            const float slack = line.width - line.content;
            const float expected = std::string(align) == "start" ? 0.0f
                                   : std::string(align) == "end" ? slack
                                                                 : slack / 2;
            EXPECT_NEAR(line.area->getContentAlignOffset(), expected, 0.01) << align << ": " << line.text;
        }
    }
}

TEST(LineJustify, ALineWiderThanItsWidthIsPlacedByTheLineOverflowAlignment)
{
    // 40 characters that may not wrap: about 240pt on a line 200pt wide.
    const std::string text = "aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb";
    TotalFitDocument centred(block(R"(text-align="center" wrap-option="no-wrap")", text), 200);
    ASSERT_EQ(centred.lines.size(), 1u);
    EXPECT_NEAR(centred.lines[0].content, 40 * s_char, 0.01);
    // Centred, it overflows at both sides alike.
    EXPECT_NEAR(centred.lines[0].area->getContentAlignOffset(), (200 - 40 * s_char) / 2, 0.01);

    TotalFitDocument started(
        block(R"(text-align="center" wrap-option="no-wrap" kzn:line-overflow-align="start")", text), 200);
    ASSERT_EQ(started.lines.size(), 1u);
    EXPECT_NEAR(started.lines[0].area->getContentAlignOffset(), 0.0f, 0.01);

    TotalFitDocument ended(block(R"(text-align="start" wrap-option="no-wrap" kzn:line-overflow-align="end")", text),
                           200);
    ASSERT_EQ(ended.lines.size(), 1u);
    EXPECT_NEAR(ended.lines[0].area->getContentAlignOffset(), 200 - 40 * s_char, 0.01);
}

TEST(LineJustify, AJustifiedLineThatMayNotWrapIsNotShrunk)
{
    // Spaces may shrink under text-justify-trim inter-word; no-wrap forbids it, so the line keeps its width.
    const std::string text = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddd";
    TotalFitDocument doc(
        block(R"(text-align="justify" wrap-option="no-wrap" kzn:text-justify-trim="inter-word")", text), 200);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_NEAR(doc.lines[0].content, 37 * s_char, 0.01);
}

} // namespace
} // namespace GyrEngine
