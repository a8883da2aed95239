// Text runs for the text-area tests: a text area of an area tree, set in an installed font at a size.
#pragma once

#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {

// One font manager for the tests of a binary: fonts live as long as their manager.
inline GyrFont::QmFontManager& testFonts()
{
    static ZuPtr<GyrFont::QmFontManager> fonts = ZuCommonNS::makeZu<GyrFont::QmFontManager>();
    return *fonts;
}

// An installed family, or the test fails.
inline GyrFont::QmFont* installedFont(const UnicodeString& family)
{
    GyrFont::QmFont* font =
        testFonts().createFont(family, 400, 0, 0, ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"normal")), true);
    EXPECT_NE(font, nullptr) << "font not installed";
    return font;
}

// A text area that no formatting object generated, in an area tree of its own.
struct TextRun
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    ZuPtr<TextArea> area;

    TextRun(const UnicodeString& text, ZuLength size, UScriptCode script = USCRIPT_LATIN,
            const UnicodeString& family = u"DejaVu Sans", FObject* fo = nullptr)
        : area(ZuCommonNS::makeZu<TextArea>(tree.get(), fo))
    {
        area->setTextFont(text, installedFont(family), size, 0.0f, ZuCommonNS::ZuScript(script));
    }

    TextArea* operator->() const { return area.get(); }
    GyrFont::QmStringWithGlyphInfo* glyphs() const { return area->getTextWithGlyphInfo(); }
    // The width range of units [start, start + length) as the run sets them.
    QmLengthRange width(int start = 0, int length = -1, bool emPitch = false) const
    {
        return area->textFont().getTextFontWidthRange(area.get(), glyphs(), start, length, emPitch, nullptr);
    }
    // The natural width of a text alone in the run's font and size.
    float naturalWidth(const UnicodeString& text) const
    {
        return area->getFont(false)->getTextWidth1(area->getFontSize(), text);
    }
};

} // namespace GyrEngine::testing
