// Text set right to left is shaped right to left, whatever its script: a bracket in a right-to-left run takes the
// mirrored glyph, as the reader of that run expects.
#include "BidiFixture.h"
#include "areas/text/TextArea.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"

#include <gtest/gtest.h>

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

} // namespace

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
