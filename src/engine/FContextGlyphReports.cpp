// Missing, fallback and emulated glyph reports.
#include "common/ZuMessage.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "engine/MissingGlyphReport.h"
#include "fotree/FObject.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace GyrEngine {

namespace {

using Kind = GyrFont::QmFontManager::ReportGlyphType;
using Code = QmEngineErrorCode;

struct GlyphReport
{
    // The message, as the message formatter reads it: {0} the font, {1} the code point, {2} the character.
    const char16_t* pattern;
    // The code of each report level, 1 to 4 (4 stands for every level above).
    std::array<Code, 4> codes;
};

// The rows are indexed by the report kind itself, so their order must follow the values of Kind; a
// new kind needs its row at the matching place.
constexpr GlyphReport s_reports[] = {
    {u"Missing glyph {1} ({2}) in ''{0}''.",
     {Code::MissingGlyphNotice, Code::MissingGlyphWarning, Code::MissingGlyphError, Code::MissingGlyphFatal}},
    {u"Fallbacked glyph {1} ({2}) to ''{0}''.",
     {Code::FallbackGlyphNotice, Code::FallbackGlyphWarning, Code::FallbackGlyphError, Code::FallbackGlyphFatal}},
    {u"Emulated small-caps ''{0}''.",
     {Code::EmulatedSmallCapsNotice, Code::EmulatedSmallCapsWarning, Code::EmulatedSmallCapsError,
      Code::EmulatedSmallCapsFatal}},
    {u"Emulated italic ''{0}''.",
     {Code::EmulatedItalicNotice, Code::EmulatedItalicWarning, Code::EmulatedItalicError, Code::EmulatedItalicFatal}},
};

int reportLevel(const GyrFont::QmFontManager& fonts, Kind kind)
{
    switch (kind) {
    case Kind::MissingGlyph:
        return fonts.getMissingGlyphLevel();
    case Kind::FallbackGlyph:
        return fonts.getFallbackGlyphLevel();
    case Kind::EmulatedSmallCaps:
        return fonts.getEmulatedSmallCapsLevel();
    case Kind::EmulatedItalic:
        return fonts.getEmulatedItalicLevel();
    }
    // A kind that matches no case gets level 0, which the caller treats as reporting switched off.
    return 0;
}

// Whether this finding is new to the font manager, which remembers what it was told.
bool isFirstReport(GyrFont::QmFontManager& fonts, const GyrFont::QmFont* font, UChar32 ch, Kind kind)
{
    // Emulation is remembered per font and kind; the character plays no part.
    if (kind == Kind::EmulatedSmallCaps || kind == Kind::EmulatedItalic)
        return fonts.setEmulatedGlyph(font, kind);
    // The finding is recorded before the every-time setting is asked, so it is remembered even
    // when repeats are let through. The call does not pass the kind, so missing and fallback
    // glyphs share it.
    return fonts.setMissingGlyph(font, ch) || fonts.isReportEveryTime();
}

UnicodeString codePointText(UChar32 ch)
{
    // Even eight hex digits need only 11 bytes with the prefix and the terminator. Short values
    // are padded to four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return UnicodeString(text, -1, US_INV);
}

} // namespace

// Lists one piece for each code, 16 in table order. Each placeholder is filled with its own text,
// so the result still shows {0}, {1} and {2} where a real report has values.
std::vector<ErrorMessagePiece> glyphReportMessages()
{
    std::vector<ErrorMessagePiece> pieces;
    for (const GlyphReport& report : s_reports)
        for (Code code : report.codes)
            pieces.push_back({toCode(code),
                              {},
                              ZuCommonNS::ZuMessage(UnicodeString(report.pattern)).format(u"{0}", u"{1}", u"{2}")});
    return pieces;
}

void reportMissingGlyph(FObject* fo, GyrFont::QmFont* font, UChar32 ch, Kind kind)
{
    // The range test also guards the table lookup below.
    if (!fo || !font || kind < Kind::MissingGlyph || kind > Kind::EmulatedItalic)
        return;
    GyrFont::QmFontManager* fonts = font->getFontManager();
    Formatter* formatter = fo->getFormatter();
    if (!fonts || !formatter)
        return;
    int level = reportLevel(*fonts, kind);
    // The level is tested first, so a finding of a switched-off kind is not recorded as already
    // reported.
    if (level < 1 || !isFirstReport(*fonts, font, ch, kind))
        return;
    const GlyphReport& report = s_reports[kind];
    // The emulation patterns use only the font name and ignore the other two arguments.
    UnicodeString text = ZuCommonNS::ZuMessage(UnicodeString(report.pattern))
                             .format(font->getName(), codePointText(ch), UnicodeString(ch));
    // Level 1 picks index 0, and level 7 is cut to 4 and picks index 3; the test above has ruled
    // out anything below 1.
    Code code = report.codes[static_cast<std::size_t>(std::min(level, 4) - 1)];
    formatter->issueError(ZuError(toCode(code), text, UnicodeString(), fo->getSourceLineNumber(),
                                  fo->getSourceColumnNumber(), UnicodeString()),
                          nullptr, false);
}

} // namespace GyrEngine
