// The text part of a run: how far the gaps of its text may grow and shrink, and the one routine that measures a
// range of its glyphs with that shrink and stretch.
#include "areas/text/TextFont.h"

#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/Formatter.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <unicode/uscript.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

// Clips the range at both ends without shifting it: start -2 with length 5 still ends at index 3,
// so units 0 to 2 are counted. Stepping by UTF-16 unit is enough because all three characters
// sought are single units.
std::pair<int, int> TextFont::countJustifiedSpaces(const UnicodeString& text, int start, int length,
                                                   bool withNoBreakSpace)
{
    int spaces = 0;
    int zeroWidthSpaces = 0;
    // A length of -1 does not mean "to the end" here; it counts nothing, so callers resolve it
    // first, as getTextFontWidthRange does.
    if (length <= 0)
        return {0, 0};
    const int end = std::min(text.length(), start + length);
    for (int i = std::max(start, 0); i < end; ++i) {
        const char16_t c = text.charAt(i);
        if (c == u' ' || (c == u'\u00A0' && withNoBreakSpace))
            ++spaces;
        else if (c == u'\u200B')
            ++zeroWidthSpaces;
    }
    return {spaces, zeroWidthSpaces};
}

bool TextFont::isCJKDistribute() const
{
    return m_textJustify != name::inter_word && getScript().isCJKJustify();
}

bool TextFont::isJustifyInterCharacter() const
{
    return m_textJustify == name::inter_character || m_textJustify == name::distribute;
}

ZuLength TextFont::getJustifySpace() const
{
    // At font size 20 a gap may grow by 2.
    return isJustifyInterCharacter() || isCJKDistribute() ? ZuLength(s_justifySpaceRatio * getFontSize())
                                                          : ZuLength(0.0f);
}

ZuLength TextFont::getJustifyMinimumSpace() const
{
    return isCJKDistribute() ? ZuLength(s_minimumSpaceRatio * getFontSize()) : ZuLength(0.0f);
}

ZuLength TextFont::getJustifyMinimumSpacePunct() const
{
    return isCJKDistribute() ? ZuLength(s_minimumSpacePunctRatio * getFontSize()) : ZuLength(0.0f);
}

ZuLength TextFont::getJustifyMinimumSpaceWord() const
{
    return isCJKDistribute() ? ZuLength(s_minimumSpaceWordRatio * getFontSize()) : ZuLength(0.0f);
}

namespace {

// The text library sets a combining mark without a base on a dotted circle whatever it is told; the bit only says
// that the options do not ask for the mark to be kept as it is.
constexpr int s_invalidCombiningMarksOff = 0x200;

// Kana scripts, which the kana trim lets shrink.
bool isKanaScript(ZuCommonNS::ZuScript script)
{
    const int code = script.getCode();
    return code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA || code == USCRIPT_KATAKANA_OR_HIRAGANA;
}

} // namespace

// Expects a resolved length, since -1 would read as too short for a pair. Sideways glyphs are
// tested first, so such a run never gets the pair kerning flag.
int TextFont::widthFlags(const TextArea* area, int length) const
{
    if (area->hasTextFlag(TextFlag::GlyphOrientation) && !area->hasTextFlag(TextFlag::VerticalUprightAngle))
        return GyrFont::TextWidthSideways;
    if (length > 1 && area->hasFlag2(AreaFlag2::TextPairKerning) &&
        GyrFont::QmStringWithGlyphInfo::isScriptForKerningModePair(getScript()))
        return GyrFont::TextWidthPairKerning;
    return 0;
}

// The order matters: substitution yields the glyphs, kerning is then written into their glyph
// info, and vertical advances are set last, only for a kerned run in a vertical font.
void TextFont::substituteGlyphs(const TextArea* area, GyrFont::QmStringWithGlyphInfo& glyphs, int flags) const
{
    int substitution = flags | GyrText::QmText::Shape;
    if (const QmSettings* settings = area->getSettings()) {
        const FormatterSettings::Members& options = settings->getFormatterSettings()->members();
        if (options.smallCapsEmulationAlways)
            substitution |= GyrText::QmText::EmulatedSmallCaps;
        // The bit is inverted against the option: it is set when the option is off.
        if (!options.invalidCombiningMark)
            substitution |= s_invalidCombiningMarksOff;
        if (options.reportInvalidCombining)
            substitution |= GyrText::QmText::ReportInvalidCombiningMarks;
    }
    ZuCommonNS::ZuError error;
    // Substitution changes only the glyph string handed to it, never this run's font, size or script.
    const_cast<TextFont*>(this)->glyphSubstitution(&glyphs, substitution, error, area->getFontVariants(),
                                                   area->getFontFeatureSettings(),
                                                   ZuCommonNS::QmLang(area->getRunLang()));
    // An error is only reported; whether the work goes on depends on the glyph check that follows.
    if (error.getCode() != 0)
        if (Formatter* formatter = area->getFormatter())
            formatter->issueError(error, nullptr);
    if (!glyphs.hasGlyphs()) {
        glyphs.clearGlyphPositions();
        return;
    }
    if ((flags & GyrFont::TextWidthPairKerning) == 0 || !getFont())
        return;
    const GyrFont::QmFont* font = getFont();
    // A leading "@" in a font name is the Windows convention for the vertical variant of a font.
    const bool vertical = font->getName().charAt(0) == u'@';
    glyphs.setPairKerningIntoGlyphInfo(font, vertical);
    if (vertical)
        glyphs.setVerticalAdvances([font](std::uint16_t glyph) { return font->getGlyphHeightRaw(glyph); });
}

QmLengthRange TextFont::getTextFontWidthRange(const TextArea* area, GyrFont::QmStringWithGlyphInfo* glyphs, int start,
                                              int length, bool emPitch, int* stopPos) const
{
    // Reset before any early return, so the caller never reads a stale stop position.
    if (stopPos)
        *stopPos = -1;
    if (!glyphs)
        return {};
    const UnicodeString& text =
        area->hasTextFlag(TextFlag::SubstitutedText) ? glyphs->getReplacedText() : glyphs->getText();
    // With 10 units and start 4, a length of -1 or 9 becomes 6; a start at the end leaves 0 and
    // returns the empty range below.
    if (length < 0 || start + length > text.length())
        length = text.length() - start;
    if (length < 1)
        return {};
    // A lone line feed marks the line end and returns before shaping, so it adds no width.
    if (length == 1 && text.charAt(start) == u'\n') {
        glyphs->setLineEnd();
        return {};
    }

    const int flags = widthFlags(area, length);
    // The whole glyph string is shaped, not just the range asked for, which lets later calls
    // measure other ranges of it.
    if (!glyphs->isSubstitutionDone())
        substituteGlyphs(area, *glyphs, flags);

    const GyrFont::QmFont* font = getFont();
    ZuLength width = 0.0f;
    if (emPitch) {
        // Counts code points, so a surrogate pair takes one em: three characters at size 10 and em
        // ratio 1 give 30.
        width = (font ? font->getEmRatio() : 1.0f) * float(glyphs->countChar32(start, length)) * getFontSize();
    } else if (font) {
        width = font->getTextWidth2(getFontSize(), glyphs, start, length, stopPos, flags);
        // The zero range here does not mean empty text; a caller that passes stopPos has to check
        // it before using the width.
        if (stopPos && *stopPos >= 0)
            return {};
    }

    const FObject* fo = area->getFObject();
    // Without a formatting object, both ideographic gaps and word spaces may shrink.
    const int trim = fo ? fo->getTextJustifyTrim() : JustifyTrim::Ideograph | JustifyTrim::InterWord;
    ZuLength minimum = width;
    ZuLength maximum = width;
    if (isCJKDistribute()) {
        const int characters = glyphs->countChar32(start, length);
        if (characters >= 2 &&
            !ZuCommonNS::ZuChar::isInseparableCharEx(text, start, ZuCommonNS::ZuChar::InseparableRule::Unicode)) {
            // Five characters have four gaps: at size 10 this is 40, so a width of 50 may grow to
            // 54 and shrink to 48.
            const float gaps = float(characters - 1) * getFontSize();
            maximum = width + s_justifySpaceRatio * gaps;
            // The first character alone decides whether the whole range counts as kana.
            const bool kana = isKanaScript(ZuCommonNS::ZuScript::ofChar(text.char32At(start)));
            if ((trim & JustifyTrim::Ideograph) || ((trim & JustifyTrim::Kana) && kana))
                minimum = width + s_minimumSpaceRatio * gaps;
        }
    } else if (!isJustifyInterCharacter()) {
        // Inter-character runs outside CJK distribution skip both branches and keep minimum and
        // maximum equal to the width.
        const auto [spaces, zeroWidthSpaces] =
            countJustifiedSpaces(text, start, length, glyphs->isNoBreakSpaceJustify());
        // Zero-width spaces can grow but have nothing to give up: two spaces and one zero-width
        // space at size 10 add up to 7.5, yet shrink by at most 2.
        maximum = width + float(spaces + zeroWidthSpaces) * getFontSize() * s_maximumSpaceWordRatio;
        if (trim & JustifyTrim::InterWord)
            minimum = width + s_minimumSpaceWordRatio * float(spaces) * getFontSize();
    }
    // An auto width has no meaningful shrink or stretch, so the sums above are discarded.
    if (width.isAuto())
        minimum = maximum = width;
    return {width, minimum, width, maximum};
}

} // namespace GyrEngine
