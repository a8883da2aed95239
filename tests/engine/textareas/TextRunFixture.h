// Text runs for the text-area tests: a text area of an area tree, set in an installed font at a size.
#pragma once

#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/TextFO.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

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

// A run of the text object of `<fo:block>objectText</fo:block>`, holding `runText` (the object's text after white
// space treatment), on an inline parent so that a split has somewhere to put its piece.
struct ObjectRun
{
    ParsedFO parsed;
    ZuPtr<AreaTree> tree;
    ZuPtr<InlineArea> parent;
    ZuPtr<TextArea> area;

    ObjectRun(const std::string& blockAttributes, const std::string& objectText, const UnicodeString& runText)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block" + blockAttributes + ">" + objectText + "</fo:block>") + "</fo:root>"))
    {
        tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
        FObject* block = firstInFlow(parsed);
        auto* text = block ? zu_cast<TextFO>(block->getFirstChildFO()) : nullptr;
        EXPECT_NE(text, nullptr);
        parent = ZuCommonNS::makeZu<InlineArea>(tree.get(), block);
        area = ZuCommonNS::makeZu<TextArea>(tree.get(), text);
        parent->appendChild(area.get());
        area->setTextFont(runText, installedFont(u"DejaVu Sans"), 10.0f, 0.0f, ZuCommonNS::ZuScript(USCRIPT_LATIN));
        area->setTextWidthRange();
    }
    TextArea* operator->() const { return area.get(); }
    FormatterSettings::Members& options() { return parsed.formatter->getSettings()->getFormatterSettings()->members(); }
    ZuPtr<TextArea> split(const UnicodeString& kept, const UnicodeString& remaining, BreakPosKind kind)
    {
        return area->splitTextArea2(kept, remaining, kind);
    }
};

} // namespace GyrEngine::testing
