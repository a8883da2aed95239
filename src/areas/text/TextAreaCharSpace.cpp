// The gap where two text runs meet on a line: letter and word spacing of the object, the automatic space between
// ideographs and Western letters or digits, the spaces a language declares around punctuation, hanging
// punctuation at a line start, and the trimming of the blank half of full-width brackets. Each pairing writes the
// previous run's end space and the next run's start space; a later pairing of the same two runs first takes back
// what an earlier one left, so pairing again changes nothing.
#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "common/ZuCodePoint.h"
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"
#include "font/QmFont.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "text/QmText.h"

#include <cmath>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::QmLang;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuUnitType;

namespace {

constexpr UChar32 s_none = -1;

// Autospace classes and the trimming bits, as FObject answers them.
namespace Autospace {
constexpr std::uint16_t Numeric = 2, Alpha = 4, Parenthesis = 8, Punctuation = 16;
}
namespace Trim {
constexpr std::uint16_t Start = 2, StartExceptFirst = 4, End = 8, EndIfNeeded = 16, EndExceptFullStop = 32,
                        Adjacent = 64, All = 128;
}
namespace Hanging {
constexpr std::uint16_t First = 2, Start = 8;
}
namespace Intrusion {
constexpr std::uint16_t Start = 2, End = 4;
}

bool isBreakCharacter(UChar32 c)
{
    return c == 0x0A || c == 0x0C || c == 0x2028 || c == 0x2029;
}

bool isReal(UChar32 c)
{
    return c != s_none && !isBreakCharacter(c);
}

constexpr int s_punctuationCategories =
    U_GC_PD_MASK | U_GC_PS_MASK | U_GC_PE_MASK | U_GC_PC_MASK | U_GC_PO_MASK | U_GC_PI_MASK | U_GC_PF_MASK;
constexpr int s_symbolCategories = U_GC_SM_MASK | U_GC_SC_MASK | U_GC_SK_MASK | U_GC_SO_MASK;

bool isPunctuation(UChar32 c)
{
    return (U_GET_GC_MASK(c) & s_punctuationCategories) != 0 || c == 0xFF5E;
}

// The character's category is looked up once for both classes.
bool isPunctuationOrSymbol(UChar32 c)
{
    return (U_GET_GC_MASK(c) & (s_punctuationCategories | s_symbolCategories)) != 0 || c == 0xFF5E;
}

bool isMiddleDot(UChar32 c)
{
    return c == 0x30FB || c == 0xFF1A || c == 0xFF1B;
}

bool isFullStop(UChar32 c)
{
    return c == 0x3002 || c == 0xFF0E;
}

bool isAsciiDigit(UChar32 c)
{
    return c >= u'0' && c <= u'9';
}

// Beyond ASCII and outside the half-width katakana.
bool isWideForTrimming(UChar32 c)
{
    return c > 0x7F && !(c >= 0xFF61 && c <= 0xFF9F);
}

bool isJapaneseScript(ZuScript script)
{
    const int code = script.getCode();
    return code == USCRIPT_HIRAGANA || code == USCRIPT_KATAKANA || code == USCRIPT_KATAKANA_OR_HIRAGANA ||
           code == USCRIPT_JAPANESE;
}

ZuLength emOf(const TextArea& text)
{
    const GyrFont::QmFont* font = text.getFont(false);
    return (font ? font->getEmRatio() : 1.0f) * text.getFontSize();
}

UChar32 lastCharacter(const UnicodeString& s)
{
    if (s.isEmpty())
        return s_none;
    const UChar32 last = ZuCommonNS::codePointAt(s, s.length() - 1);
    // An ideographic variation selector belongs to the character before it.
    if (last >= 0xE0100 && last <= 0xE01EF && s.length() >= 3)
        return ZuCommonNS::codePointAt(s, s.length() - 3);
    return last;
}

UChar32 firstCharacter(const TextArea& text)
{
    const UnicodeString& s = text.getTextRef();
    return s.isEmpty() ? s_none : ZuCommonNS::codePointAt(s, 0);
}

// A spacing value against an em: em, percent, ex and cap relative to it, a compound evaluated on it; other lengths
// as they are.
ZuLength resolveAgainstEm(const ZuValue& value, ZuLength em, const TextArea* fontOf)
{
    const GyrFont::QmFont* font = fontOf ? fontOf->getFont(false) : nullptr;
    if (value.isCompound())
        return value.sumItem(em).getLengthValue();
    if (!value.isNumber())
        return ZuLength(NAN);
    const double v = value.getRealValue();
    switch (value.getUnit()) {
    case ZuUnitType::em:
        return ZuLength(float(v * em));
    case ZuUnitType::percent:
        return ZuLength(float(v / 100.0 * em));
    case ZuUnitType::ex: {
        const float x = font ? font->getXHeight() : 0.0f;
        return ZuLength(float(v * em * (x > 0.0f ? x : 0.5f)));
    }
    case ZuUnitType::cap: {
        float cap = font ? font->getCapHeight() : 0.0f;
        if (!(cap > 0.0f) && font && font->getUnitsPerEm() > 0)
            cap = float(font->getAscent() - font->getAscentCorrection()) / float(font->getUnitsPerEm());
        return ZuLength(float(v * em * cap));
    }
    default:
        return value.isLength() ? value.getLengthValue() : ZuLength(float(v));
    }
}

// A spacing property of the object, or the option in ems when the property gives no length.
ZuLength spacingWidth(const FObject* fo, FPName property, float optionInEms, ZuLength em, const TextArea* fontOf)
{
    const ZuValue value = fo ? fo->getComputedProperty(property) : ZuValue();
    if (value.isNumber() || value.isLength() || (value.isCompound() && !value.isEmpty())) {
        const ZuLength resolved = resolveAgainstEm(value, em, fontOf);
        if (!std::isnan(float(resolved)))
            return resolved;
    }
    return ZuLength(float(em * optionInEms));
}

const FormatterSettings::Members* optionsOf(const TextArea& text)
{
    const QmSettings* settings = text.getSettings();
    const FormatterSettings* group = settings ? settings->getFormatterSettings() : nullptr;
    return group ? &group->members() : nullptr;
}

// Whether a space is one an earlier pairing left: autospace, trimming, punctuation space or hanging.
bool isPairingSpace(const QmSpace& space)
{
    return space.kind >= QmSpace::SSAutospace && space.kind <= QmSpace::SSCharSpace;
}

QmSpace zeroSpace(QmSpace::SSType kind)
{
    QmSpace space;
    space.range = QmLengthRange(0.0f, 0.0f, 0.0f, 0.0f);
    space.init(kind);
    return space;
}

// The innermost memo of letter and word spacing on this thread.
thread_local TextArea::SpacingMemo* s_spacingMemo [[gnu::tls_model("initial-exec")]] = nullptr;

} // namespace

TextArea::SpacingMemo::SpacingMemo() : m_outer(s_spacingMemo)
{
    s_spacingMemo = this;
}

TextArea::SpacingMemo::~SpacingMemo()
{
    s_spacingMemo = m_outer;
}

// One pairing: the previous run P, the next run T (either may be absent), and what both sides read.
class TextArea::CharSpacePairing
{
public:
    CharSpacePairing(TextArea* next, TextArea* previous, bool lineEnd)
        : m_next(next), m_previous(previous), m_lineEnd(lineEnd)
    {
        const TextArea* run = next ? next : previous;
        m_fo = run ? run->getFObject() : nullptr;
        m_foP = previous ? previous->getFObject() : nullptr;
        // A placeholder of a list marker stands for nothing to space against.
        const bool markerPlaceholder =
            previous && previous->hasTextFlag(TextFlag::Dummy) && m_foP && m_foP->isA(MarkerPseudoElement::s_typeID);
        if (previous) {
            const UnicodeString& text = previous->getTextRef();
            m_firstOfPrevious = text.isEmpty() ? s_none : ZuCommonNS::codePointAt(text, 0);
            if (!markerPlaceholder)
                m_c1 = lastCharacter(text);
        }
        if (next)
            m_c2 = firstCharacter(*next);
    }

    void run()
    {
        if (!m_next && !m_previous)
            return;
        const TextArea* reader = m_next ? m_next : m_previous;
        const auto [letter, word] = textSpacing(reader);
        if (m_previous)
            spaceOwnSide(*m_previous, QmSide_end, m_firstOfPrevious, letter, word);
        if (m_next)
            spaceOwnSide(*m_next, QmSide_start, m_c2, letter, word);
        // Both characters are read only from the texts on either side.
        if (m_previous && m_next && m_c1 != s_none && m_c2 != s_none && mayGetSpaceBetween()) {
            const bool uprightP = m_previous->checkGlyphOrientationAndUpright(m_c1);
            const bool uprightT = m_next->checkGlyphOrientationAndUpright(m_c2);
            if (!(uprightP && uprightT) && !autospace()) {
                if (!uprightP && !uprightT)
                    languagePunctuationSpaces();
            }
        }
        const bool atLineStart = m_c1 == s_none || isBreakCharacter(m_c1);
        if (m_next && atLineStart)
            hangAtLineStart();
        if (m_previous) {
            const QmSpace& start = m_previous->m_spaceStart;
            if (start.kind == QmSpace::SSCharSpace && start.range.value != 0.0f && !start.suppressed) {
                m_previous->m_spaceEnd = zeroSpace(QmSpace::SSCharSpace);
                if (m_next)
                    m_next->m_spaceStart = zeroSpace(QmSpace::SSCharSpace);
            }
        }
        trimPunctuation(atLineStart);
    }

private:
    // Whether autospace or the language's punctuation spaces may stand between the two characters: two ASCII
    // characters never meet an ideograph, and the language sets spaces only next to punctuation and symbols. Most
    // pairs are two letters, which need not ask the glyph orientation of either run.
    bool mayGetSpaceBetween() const
    {
        return m_c1 >= 0x80 || m_c2 >= 0x80 || isPunctuationOrSymbol(m_c1) || isPunctuationOrSymbol(m_c2);
    }

    // The object's letter and word spacing where the runs stand: a run being made reads what its producer read for
    // the same object in the same place, a line laid out again what its memo read.
    std::pair<QmSpace, QmSpace> textSpacing(const TextArea* reader) const
    {
        if (!m_fo)
            return {QmSpace(), QmSpace()};
        if (const std::pair<QmSpace, QmSpace>* held = SharedReads::textSpacingOf(m_fo))
            return *held;
        SpacingMemo* memo = s_spacingMemo;
        if (!memo)
            return m_fo->getTextSpacing(reader);
        for (const auto& [fo, spacing] : memo->m_read)
            if (fo == m_fo)
                return spacing;
        memo->m_read.emplace_back(m_fo, m_fo->getTextSpacing(reader));
        return memo->m_read.back().second;
    }

    // Letter and word spacing of one side, after taking back what an earlier pairing left there.
    void spaceOwnSide(TextArea& run, QmSideEnum side, UChar32 first, const QmSpace& letter, const QmSpace& word)
    {
        QmSpace& space = run.inlineSpace(side);
        if (isPairingSpace(space)) {
            space = zeroSpace(QmSpace::SSNormal);
            run.setJustifySpace(QmSide(side));
        }
        if (letter.kind == QmSpace::SSLetterSpacing) {
            const FObject* fo = run.getFObject();
            const ZuName placement = fo ? fo->getComputedProperty(fp::letter_spacing_side).getNameValue() : ZuName();
            const ZuName doubled = side == QmSide_end ? ZuName(name::end) : ZuName(name::start);
            const ZuName none = side == QmSide_end ? ZuName(name::start) : ZuName(name::end);
            if (placement == doubled) {
                QmSpace twice = letter;
                for (ZuLength* component :
                     {&twice.range.value, &twice.range.minimum, &twice.range.optimum, &twice.range.maximum})
                    if (!std::isnan(float(*component)))
                        *component = *component * 2.0f;
                twice.kind = QmSpace::SSLetterSpacing;
                space = twice;
            } else if (placement != none) {
                space = letter;
            }
        }
        if (word.kind == QmSpace::SSWordSpacing && (first == 0x20 || first == 0xA0)) {
            space = word;
            if (!word.maximumWasAuto) {
                QmLengthRange ipd = run.getIPDimRange();
                ipd.maximum = ipd.optimum;
                run.setIPDimRange(ipd);
            }
        }
    }

    // The space between ideographs and Western letters, digits or brackets; true when one was added.
    bool autospace()
    {
        // Ideographs are wide: two ASCII characters never meet one.
        if (m_c1 < 0x80 && m_c2 < 0x80)
            return false;
        const bool jP = m_previous->isJAutospJaChar(m_c1);
        const bool jT = m_next->isJAutospJaChar(m_c2);
        if (jP == jT)
            return false;
        const UChar32 x = jT ? m_c1 : m_c2;
        UErrorCode status = U_ZERO_ERROR;
        UScriptCode code = uscript_getScript(x, &status);
        // Digits and Western brackets and punctuation belong to no script of their own: they are spaced as the
        // Western text they are written with.
        if (code == USCRIPT_COMMON)
            code = USCRIPT_LATIN;
        if (ZuCommonNS::ZuChar::isZenkaku(x) || !GyrText::QmText::isJAutoSpaceScript(ZuScript(code)))
            return false;
        std::uint16_t kind = 0;
        const std::int8_t category = u_charType(x);
        switch (category) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
            kind = Autospace::Alpha;
            break;
        case U_DECIMAL_DIGIT_NUMBER:
            kind = Autospace::Numeric;
            break;
        case U_START_PUNCTUATION:
        case U_END_PUNCTUATION:
        case U_OTHER_PUNCTUATION:
        case U_INITIAL_PUNCTUATION:
        case U_FINAL_PUNCTUATION:
            switch (u_getIntPropertyValue(x, UCHAR_LINE_BREAK)) {
            case U_LB_CLOSE_PUNCTUATION:
            case U_LB_CLOSE_PARENTHESIS:
                kind = jT ? Autospace::Parenthesis : 0;
                break;
            case U_LB_OPEN_PUNCTUATION:
                kind = jP ? Autospace::Parenthesis : 0;
                break;
            case U_LB_EXCLAMATION:
            case U_LB_POSTFIX_NUMERIC:
            case U_LB_PREFIX_NUMERIC:
            case U_LB_BREAK_SYMBOLS:
                kind = Autospace::Punctuation;
                break;
            case U_LB_INFIX_NUMERIC:
                kind = jT ? Autospace::Punctuation : 0;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        if (!kind || !m_fo || !(m_fo->getTextAutoSpace() & kind))
            return false;
        TextArea& japanese = jT ? *m_next : *m_previous;
        const FormatterSettings::Members* options = optionsOf(japanese);
        const ZuLength width =
            spacingWidth(m_fo, fp::text_autospace_width, options ? float(options->textAutospaceWidth) : 0.25f,
                         emOf(japanese), m_next);
        QmSpace& side = jT ? m_next->m_spaceStart : m_previous->m_spaceEnd;
        side.addTextSpace(ZuValue(width), QmSpace::SSAutospace);
        return true;
    }

    // The spaces that the document or the settings declare around punctuation for the language.
    void languagePunctuationSpaces()
    {
        // Spaces stand only next to punctuation and symbols: other pairs need not look the language up.
        if (!isPunctuationOrSymbol(m_c1) && !isPunctuationOrSymbol(m_c2))
            return;
        const QmLang lang(m_next->getLang());
        const AreaRoot* root = m_next->getAreaRoot();
        if (!root || !root->hasEUSpaceInfo(lang))
            return;
        auto add = [](QmSpace& side, float length) {
            if (!std::isnan(length) && length != 0.0f)
                side.addTextSpace(ZuValue(ZuLength(length)), QmSpace::SSPunctuationSpace);
        };
        if (isPunctuationOrSymbol(m_c2) && m_c2 <= 0xFFFF) {
            const auto c2 = static_cast<char16_t>(m_c2);
            float s = NAN;
            if (isAsciiDigit(m_c1))
                s = root->getSpaceBetweenDigitAndPunctuation(lang, c2, m_previous);
            if (std::isnan(s))
                s = root->getSpaceStartPunctuation(lang, c2, m_previous);
            add(m_previous->m_spaceEnd, s);
        }
        if (isPunctuationOrSymbol(m_c1) && m_c1 <= 0xFFFF) {
            const auto c1 = static_cast<char16_t>(m_c1);
            float s = NAN;
            if (isAsciiDigit(m_c2))
                s = root->getSpaceBetweenPunctuationAndDigit(lang, c1, m_next);
            if (std::isnan(s))
                s = root->getSpaceEndPunctuation(lang, c1, m_next);
            add(m_next->m_spaceStart, s);
        }
    }

    // Punctuation that may hang into the start margin of its line takes back its own width there.
    void hangAtLineStart()
    {
        // Only the first and start forms hang at a line start; without them the language need not be asked.
        if (!m_fo || !(m_fo->getHangingPunctuation() & (Hanging::First | Hanging::Start)))
            return;
        const QmLang lang(m_next->getLang());
        if (!m_c2 || m_c2 == s_none || !lang.isHangingStartChar(m_c2, m_next->getScript()))
            return;
        LineArea* line = m_next->getContainingLineArea();
        if (!line)
            return;
        std::uint16_t hanging = m_fo->getHangingPunctuation();
        if ((hanging & Hanging::First) && line->isFirstLine())
            hanging |= Hanging::Start;
        if (!(hanging & Hanging::Start))
            return;
        const int units = U16_LENGTH(m_c2);
        const QmLengthRange width = m_next->calcTextWidthRange(m_next->getTextWithGlyphInfo(), 0, units);
        QmSpace hang;
        hang.range = QmLengthRange(-width.value, -width.value, -width.value, -width.value);
        hang.init(QmSpace::SSCharSpace);
        m_next->m_spaceStart = hang;
    }

    void trimPunctuation(bool atLineStart)
    {
        const TextArea* run = m_next ? m_next : m_previous;
        if (!run)
            return;
        if (run->hasTextFlag(TextFlag::GlyphOrientation) && !run->hasTextFlag(TextFlag::VerticalUprightAngle) &&
            !(run->hasTextFlag(TextFlag::Sideways) && run->hasTextFlag(TextFlag::VerticalQuarterAngle)))
            return;
        const std::uint16_t pt = m_fo ? m_fo->getPunctuationTrim() : 0;
        const std::uint16_t ptP = m_foP ? m_foP->getPunctuationTrim() : 0;
        // Without a trimming rule on either side nothing below trims.
        if (!pt && !ptP)
            return;
        const bool realC1 = isReal(m_c1), realC2 = isReal(m_c2);
        if (!(pt & Trim::All) && !(ptP & Trim::All)) {
            if (realC1 && !isJapaneseScript(m_previous->getScript()) && realC2 &&
                !isJapaneseScript(m_next->getScript()))
                return;
            const bool zP = !realC1 || m_previous->getScript().isZenkakuScript(m_c1);
            if (realC2) {
                const bool zT = m_next->getScript().isZenkakuScript(m_c2);
                if (!zP && !zT)
                    return;
            }
        }
        // The characters that `all` trims, read only for a pair that may trim.
        UnicodeString allChars;
        if (m_fo)
            m_fo->getPunctuationTrim(&allChars);
        const UnicodeString openExtra = textProperty(m_fo, fp::additional_opening_characters);
        const UnicodeString closeExtra = textProperty(m_fo, fp::additional_closing_characters);
        bool pClose = realC1 && m_previous->isCloseParenEx(m_c1, closeExtra) && m_previous->isSquareCharArea();
        bool tOpen = realC2 && m_next->isOpenParenEx(m_c2, openExtra) && m_next->isSquareCharArea();
        if (pt & Trim::All) {
            if (realC1 && isMiddleDot(m_c1) && m_previous->isSquareCharArea())
                pClose = true;
            if (realC2 && isMiddleDot(m_c2) && m_next->isSquareCharArea())
                tOpen = true;
        }
        std::uint16_t t = pt;
        if (m_lineEnd && (pt & Trim::EndIfNeeded))
            t |= Trim::End;
        if (!(pt || ptP) || !(tOpen || pClose))
            return;
        const UnicodeString ignoreT = textProperty(m_fo, fp::ignorable_characters) + UnicodeString(u'\u3000');
        const UnicodeString ignoreP =
            m_foP ? textProperty(m_foP, fp::ignorable_characters) + UnicodeString(u'\u3000') : ignoreT;
        int intrude = 0;
        if (m_foP && m_next && m_foP != m_fo) {
            if ((t & Trim::Adjacent) && (m_fo->getIntrudeIntoPunctuation() & Intrusion::Start))
                intrude |= Intrusion::Start;
            if ((ptP & Trim::Adjacent) && (m_foP->getIntrudeIntoPunctuation() & Intrusion::End))
                intrude |= Intrusion::End;
        }
        if (m_next && ((tOpen && m_next->getTextRef().length() == 1) || (intrude & Intrusion::End)))
            trimStart(t, allChars, openExtra, closeExtra, ignoreP, intrude, atLineStart, realC1);
        if (m_previous && ((pClose && m_previous->getTextRef().length() == 1) || (intrude & Intrusion::Start)))
            trimEnd(t, allChars, openExtra, closeExtra, ignoreT, intrude, realC2);
    }

    void trimStart(std::uint16_t t, const UnicodeString& allChars, const UnicodeString& openExtra,
                   const UnicodeString& closeExtra, const UnicodeString& ignoreP, int intrude, bool atLineStart,
                   bool realC1)
    {
        const ZuLength em = emOf(*m_next);
        const FormatterSettings::Members* options = optionsOf(*m_next);
        const float spacingOption = options ? float(options->punctuationSpacing) : 0.5f;
        ZuLength a = spacingWidth(m_fo, fp::punctuation_spacing, spacingOption, em, m_next);
        if (std::isnan(float(a)))
            a = em * spacingOption;
        float trim = 0.0f;
        if (t & Trim::All) {
            if (isMiddleDot(m_c2))
                trim = -em * 0.25f;
            else if (FObject::isPunctuationTrimAllChar(m_c2, allChars))
                trim = -em * 0.5f;
        } else {
            if (atLineStart) {
                if (t & Trim::Start) {
                    trim = -em * 0.5f;
                } else if (t & Trim::StartExceptFirst) {
                    LineArea* line = m_next->getContainingLineArea();
                    const auto* previousPiece = line ? zu_cast<LineArea>(line->getPreviousContinued()) : nullptr;
                    if (previousPiece)
                        trim = previousPiece->endsWithHardBreak() ? 0.0f : -em * 0.5f;
                }
            }
            if (realC1 && (t & Trim::Adjacent)) {
                if (m_previous->isOpenParenEx(m_c1, openExtra) || isMiddleDot(m_c1) || ignoreP.indexOf(m_c1) >= 0)
                    trim = -em * 0.5f;
                else if (isWideForTrimming(m_c1)) {
                    if (m_previous->isCloseParenEx(m_c1, closeExtra))
                        trim = (a - em) * 0.5f;
                    else if (!isPunctuation(m_c1))
                        trim = a - em * 0.5f;
                }
            }
            if ((intrude & Intrusion::End) && !std::isnan(trim))
                trim -= a;
        }
        m_next->m_spaceStart.setTrimmingSpace(ZuLength(trim), QmSpace::SSPunctuationTrim);
    }

    void trimEnd(std::uint16_t t, UnicodeString allChars, const UnicodeString& openExtra,
                 const UnicodeString& closeExtra, const UnicodeString& ignoreT, int intrude, bool realC2)
    {
        const ZuLength em = emOf(*m_previous);
        const FormatterSettings::Members* options = optionsOf(*m_previous);
        const float spacingOption = options ? float(options->punctuationSpacing) : 0.5f;
        ZuLength a = spacingWidth(m_foP ? m_foP : m_fo, fp::punctuation_spacing, spacingOption, em, m_next);
        if (std::isnan(float(a)))
            a = em * spacingOption;
        std::uint16_t tp = t;
        if (m_foP) {
            tp = m_foP->getPunctuationTrim(&allChars);
            if (m_lineEnd && (tp & Trim::EndIfNeeded))
                tp |= Trim::End;
        }
        float trim = 0.0f;
        if (tp & Trim::All) {
            if (isMiddleDot(m_c1))
                trim = -em * 0.25f;
            else if (FObject::isPunctuationTrimAllChar(m_c1, allChars))
                trim = -em * 0.5f;
        } else {
            if (tp & Trim::EndExceptFullStop) {
                if (isFullStop(m_c1))
                    tp &= ~Trim::End;
                else
                    tp |= Trim::End;
            }
            trim = (tp & Trim::End) && (!m_next || isBreakCharacter(m_c2)) ? -em * 0.5f : 0.0f;
            if (realC2 && m_next && (tp & Trim::Adjacent)) {
                if (m_next->isCloseParenEx(m_c2, closeExtra) || isMiddleDot(m_c2) || ignoreT.indexOf(m_c2) >= 0)
                    trim = -em * 0.5f;
                else if (isWideForTrimming(m_c2)) {
                    if (m_next->isOpenParenEx(m_c2, openExtra))
                        trim = (a - em) * 0.5f;
                    else if (!isPunctuation(m_c2))
                        trim = a - em * 0.5f;
                }
            }
            if ((intrude & Intrusion::Start) && !std::isnan(trim))
                trim -= a;
        }
        m_previous->m_spaceEnd.setTrimmingSpace(ZuLength(trim), QmSpace::SSPunctuationTrim);
    }

    static UnicodeString textProperty(const FObject* fo, FPName property)
    {
        if (!fo)
            return {};
        const ZuValue value = fo->getComputedProperty(property);
        return value.isString() ? value.getStringValue() : UnicodeString();
    }

    TextArea* m_next;
    TextArea* m_previous;
    bool m_lineEnd;
    const FObject* m_fo = nullptr;
    const FObject* m_foP = nullptr;
    UChar32 m_c1 = s_none;
    UChar32 m_c2 = s_none;
    UChar32 m_firstOfPrevious = s_none;
};

void TextArea::setCharSpace(TextArea* previous, bool lineEnd)
{
    CharSpacePairing(this, previous, lineEnd).run();
}

void TextArea::setCharSpaceAtLineEnd(TextArea* last)
{
    if (last)
        CharSpacePairing(nullptr, last, true).run();
}

} // namespace GyrEngine
