// The justification allowance of a text run, and the character classes that spacing between runs shares: how far
// justification may widen or narrow the gap on each side of the run, by what character stands there.
#include "areas/text/TextArea.h"
#include "common/ZuChar.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "fotree/FObject.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace GyrEngine {

namespace {

constexpr int s_punctuationCategories =
    U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK | U_GC_PI_MASK | U_GC_PF_MASK;

bool isPunctuation(UChar32 c)
{
    return (U_GET_GC_MASK(c) & s_punctuationCategories) != 0 || c == 0xFF5E;
}

int lineBreakClass(UChar32 c)
{
    return u_getIntPropertyValue(c, UCHAR_LINE_BREAK);
}

bool isOpening(UChar32 c)
{
    return (isPunctuation(c) && lineBreakClass(c) == U_LB_OPEN_PUNCTUATION) || c == 0x2018 || c == 0x201C;
}

bool isClosing(UChar32 c)
{
    const int lb = lineBreakClass(c);
    return (isPunctuation(c) && (lb == U_LB_CLOSE_PUNCTUATION || lb == U_LB_CLOSE_PARENTHESIS)) || c == 0x2019 ||
           c == 0x201D;
}

bool isMiddleDot(UChar32 c)
{
    return c == 0x30FB || c == 0xFF1A || c == 0xFF1B;
}

bool isFullStop(UChar32 c)
{
    return c == 0x3002 || c == 0xFF0E;
}

bool isKana(UChar32 c)
{
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_KATAKANA_OR_HIRAGANA;
}

// U+32FF (the square era name Reiwa) is not yet wide in every ICU; it is as wide as the era names before it.
bool isWide(UChar32 c)
{
    const int width = u_getIntPropertyValue(c == 0x32FF ? 0x337B : c, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

} // namespace

bool TextArea::isOpenParenEx(int ch, const UnicodeString& extra) const
{
    return isOpening(ch) || extra.indexOf(UChar32(ch)) >= 0;
}

bool TextArea::isCloseParenEx(int ch, const UnicodeString& extra) const
{
    return isClosing(ch) || extra.indexOf(UChar32(ch)) >= 0;
}

bool TextArea::isJAutospJaChar(int ch) const
{
    if (!isWide(ch) || ch == 0xFF5E || isPunctuation(ch) || u_isUWhiteSpace(ch))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(ch, &status) != USCRIPT_HANGUL;
}

bool TextArea::isSquareCharArea() const
{
    const UnicodeString text = getText();
    if (text.isEmpty() || text.countChar32() != 1)
        return false;
    const GyrFont::QmFont* font = m_textFont.getFont();
    const ZuLength em = (font ? font->getEmRatio() : 1.0f) * getFontSize();
    return ZuLength::nearlyEqual(getIPDimRange().value, em);
}

void TextArea::setJustifySpace(QmSide side)
{
    const GyrFont::QmFont* font = m_textFont.getFont();
    const float fontEm = font ? font->getEmRatio() : 1.0f;
    const ZuLength justifySpace = m_textFont.getJustifySpace();
    const bool start = side == QmSide(QmSide_start);
    if (start && ZuLength::nearlyZero(getTextWidth()))
        return;
    QmSpace& space = start ? m_spaceStart : m_spaceEnd;
    if (fontEm * justifySpace == 0.0f || space.kind == QmSpace::SSCharSpace)
        return;
    const FObject* fo = getFObject();
    const int trim = fo ? fo->getTextJustifyTrim() : JustifyTrim::Ideograph | JustifyTrim::InterWord;

    space.precedence = QmSpace::s_nearForcePrecedence;
    space.range.maximum = space.range.optimum + 0.5f * fontEm * justifySpace;

    const UnicodeString text = getText();
    if (text.isEmpty())
        return;
    const UChar32 c = start ? text.char32At(0) : text.char32At(text.length() - 1);
    const ZuLength optimum = space.range.optimum;

    const GyrFont::QmStringWithGlyphInfo* glyphs = m_textFont.getTextWithGlyphInfo();
    if (c == 0x20 || (c == 0xA0 && glyphs && glyphs->isNoBreakSpaceJustify())) {
        if (trim & JustifyTrim::InterWord) {
            const QmSettings* settings = getSettings();
            const int mode = settings ? settings->getFormatterSettings()->members().textJustifyMode : 5;
            const ZuLength shrink =
                mode < 5 ? m_textFont.getJustifyMinimumSpace() : m_textFont.getJustifyMinimumSpaceWord();
            space.range.minimum = optimum + 0.5f * fontEm * shrink;
        }
        return;
    }

    const bool punctuation = isOpening(c) || isClosing(c) || isMiddleDot(c);
    const bool excluded = ((trim & JustifyTrim::ExceptFullStop) && isFullStop(c)) ||
                          ((trim & JustifyTrim::ExceptMiddleDot) && isMiddleDot(c));
    if ((trim & JustifyTrim::Punctuation) && punctuation && !excluded) {
        if (!isSquareCharArea())
            return;
        const ZuLength shrink = fontEm * m_textFont.getJustifyMinimumSpacePunct();
        if (isClosing(c)) {
            if (!start)
                space.range.minimum = optimum + shrink;
        } else if (isOpening(c)) {
            if (start)
                space.range.minimum = optimum + shrink;
        } else {
            space.range.minimum = optimum + 0.5f * shrink;
        }
        return;
    }

    if ((trim & JustifyTrim::Kana) && isKana(c))
        space.range.minimum = optimum + 0.5f * fontEm * m_textFont.getJustifyMinimumSpaceKana();
    else if (trim & JustifyTrim::Ideograph)
        space.range.minimum = optimum + 0.5f * fontEm * m_textFont.getJustifyMinimumSpace();
}

} // namespace GyrEngine
