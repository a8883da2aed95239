// Text set right to left is shaped right to left, whatever its script: a bracket in a right-to-left run takes the
// mirrored glyph, as the reader of that run expects.
#include "BidiFixture.h"
#include "areas/text/TextArea.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;

namespace {

// The glyph that the first text area holding `text` shows for its first character.
std::uint32_t firstGlyphOf(const FormattedFlow& doc, const UnicodeString& text, const GyrFont::QmFont** font)
{
    std::vector<const Area*> texts;
    collectTexts(doc.pages.at(0), texts);
    for (const Area* area : texts) {
        const auto* run = static_cast<const TextArea*>(area);
        const GyrFont::QmStringWithGlyphInfo* glyphs = run->getTextWithGlyphInfo();
        if (!glyphs || glyphs->getText() != text || glyphs->getClusterGlyphs(0).empty())
            continue;
        *font = run->getFont(false);
        return glyphs->getClusterGlyphs(0).front().glyphID;
    }
    ADD_FAILURE() << "no text area holds " << utf8(text);
    return 0;
}

// The brackets of the first page in logical order, each followed by its level ("(0)0"). Every bracket must show
// the glyph of the character its level asks for: its mirror at an odd level, itself at an even one.
std::string bracketLevelsOf(const FormattedFlow& doc)
{
    std::vector<const Area*> texts;
    collectTexts(doc.pages.at(0), texts);
    std::string out;
    for (const Area* area : texts) {
        const auto* run = static_cast<const TextArea*>(area);
        const GyrFont::QmStringWithGlyphInfo* glyphs = run->getTextWithGlyphInfo();
        const GyrFont::QmFont* font = run->getFont(false);
        if (!glyphs || !font)
            continue;
        const UnicodeString& text = glyphs->getText();
        for (int i = 0; i < text.length(); ++i) {
            const UChar32 c = text.char32At(i);
            if (u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE) == U_BPT_NONE)
                continue;
            const int level = run->getBidiLevel();
            out += char(c);
            out += std::to_string(level);
            const UChar32 shown = (level & 1) != 0 ? u_charMirror(c) : c;
            const std::span<const GyrFont::ShapedGlyph> cluster = glyphs->getClusterGlyphs(i);
            if (cluster.empty()) {
                ADD_FAILURE() << "bracket " << i << " of " << utf8(text) << " has no glyph";
                continue;
            }
            EXPECT_EQ(cluster.front().glyphID, font->getGlyphIDCacheInfo(shown).glyphID)
                << char(c) << " at level " << level << " in " << utf8(text);
        }
    }
    return out;
}

// The glyph of each character of the first text area holding `text`, in logical order, and that area's level.
std::vector<std::uint32_t> glyphsByCharacterOf(const FormattedFlow& doc, const UnicodeString& text, int* level)
{
    std::vector<const Area*> texts;
    collectTexts(doc.pages.at(0), texts);
    std::vector<std::uint32_t> glyphs;
    for (const Area* area : texts) {
        const auto* run = static_cast<const TextArea*>(area);
        const GyrFont::QmStringWithGlyphInfo* shaped = run->getTextWithGlyphInfo();
        if (!shaped || shaped->getText() != text)
            continue;
        *level = run->getBidiLevel();
        for (int i = 0; i < text.length(); ++i) {
            const std::span<const GyrFont::ShapedGlyph> cluster = shaped->getClusterGlyphs(i);
            glyphs.push_back(cluster.empty() ? 0 : cluster.front().glyphID);
        }
        return glyphs;
    }
    ADD_FAILURE() << "no text area holds " << utf8(text);
    return glyphs;
}

} // namespace

// Shaping comes before reordering: Arabic under a left-to-right override keeps the forms its letters join with in
// logical order, each drawn in its own place from the left. Shaped left to right, the word was taken for text
// already in visual order and joined backwards, its first letter in its final form and its last in its initial.
TEST(BidiShaping, ArabicUnderALeftToRightOverrideKeepsTheFormsItJoinsWith)
{
    const UnicodeString word = u"\u0645\u0631\u062D\u0628\u0627"; // marhaba
    int rightToLeftLevel = -1;
    int leftToRightLevel = -1;
    const FormattedFlow plain("<fo:block>" + utf8(word) + " x</fo:block>");
    const FormattedFlow overridden(R"(<fo:block><fo:bidi-override unicode-bidi="bidi-override" direction="ltr">)" +
                                   utf8(word) + " x</fo:bidi-override></fo:block>");
    const std::vector<std::uint32_t> joined = glyphsByCharacterOf(plain, word, &rightToLeftLevel);
    EXPECT_EQ(rightToLeftLevel, 1);
    EXPECT_EQ(glyphsByCharacterOf(overridden, word, &leftToRightLevel), joined);
    EXPECT_EQ(leftToRightLevel, 0);
}

TEST(BidiShaping, ABracketUnderARightToLeftOverrideTakesTheMirroredGlyph)
{
    struct Case
    {
        const char* direction;
        UChar32 shown; // the character whose glyph "(" must take
    };
    for (const Case& c : {Case{"rtl", U')'}, Case{"ltr", U'('}}) {
        SCOPED_TRACE(c.direction);
        FormattedFlow doc(std::string(R"(<fo:block>x <fo:bidi-override unicode-bidi="bidi-override" direction=")") +
                          c.direction + R"(">(</fo:bidi-override> y</fo:block>)");
        const GyrFont::QmFont* font = nullptr;
        const std::uint32_t glyph = firstGlyphOf(doc, u"(", &font);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(glyph, font->getGlyphIDCacheInfo(c.shown).glyphID);
    }
}

// Mended: a neutral takes its script from the text around it, and a left-to-right run of Hebrew script was shaped
// with the direction guessed from that script, so brackets at the paragraph's level 0 between Hebrew words were
// drawn mirrored, ")with brackets(". The brackets' levels follow the pairing rule of the bidi algorithm, and each
// is shaped in the direction of its own level.
TEST(BidiShaping, BracketsTakeTheirLevelsAndAreMirroredOnlyAtOddOnes)
{
    struct Case
    {
        const char* name;
        bool rightToLeft; // the paragraph's direction
        const char* content;
        const char* brackets; // each bracket in logical order and its level
    };
    const Case cases[] = {
        {"left-to-right text between Hebrew words", false, "שלום (with brackets) עולם", "(0)0"},
        {"the same in a right-to-left paragraph", true, "שלום (with brackets) עולם", "(1)1"},
        {"Hebrew text in a left-to-right paragraph", false, "שלום (עם סוגריים) עולם", "(1)1"},
        {"Latin text around Hebrew", false, "one (שלום) two", "(0)0"},
        {"numbers after a Hebrew word", false, "שלום (123) end", "(1)1"},
        {"mixed text after a Latin word", false, "one (שלום two) three", "(0)0"},
        {"an unpaired bracket between Hebrew words", false, "שלום (עולם", "(1"},
        {"an unpaired bracket between a Latin and a Hebrew word", false, "one (שלום", "(0"},
        {"nested pairs of Hebrew", false, "אב (גד [הו] זח) abc", "(1[1]1)1"},
        {"Hebrew under a left-to-right override", false,
         R"(<fo:bidi-override unicode-bidi="bidi-override" direction="ltr">שלום (עולם)</fo:bidi-override>)", "(0)0"},
        {"Latin under a right-to-left override", false,
         R"(x <fo:bidi-override unicode-bidi="bidi-override" direction="rtl">(one)</fo:bidi-override> y)", "(1)1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string block = std::string(R"(<fo:block font-family="DejaVu Sans">)") + c.content + "</fo:block>";
        FormattedFlow doc(
            c.rightToLeft ? R"(<fo:block-container writing-mode="rl-tb">)" + block + "</fo:block-container>" : block);
        EXPECT_EQ(bracketLevelsOf(doc), c.brackets);
    }
}
