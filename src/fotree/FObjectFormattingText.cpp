// Formatting objects: the rewriting of a text before layout. Unicode normalisation, number conversion, the case,
// width and kana transforms of text-transform, replacement pairs and the Japanese quotation-mark convention.
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "common/ZuScript.h"
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "fotree/FObjectFormattingValues.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmCounter.h"

#include <memory>
#include <optional>
#include <span>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuChar;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuTokenizer;
using namespace formatting;

namespace {

// The square era name Reiwa, which has no composition of its own; its properties are looked up as those of the
// square era name Heisei.
constexpr UChar32 s_reiwa = 0x32FF;
constexpr UChar32 s_heisei = 0x337B;

// The flags of text-transform, one word of each group at most.
struct TransformKeyword
{
    ZuName keyword;
    int flag;
};
constexpr int s_caseGroup = 0x0F;
constexpr int s_widthGroup = 0x30;
constexpr int s_kanaGroup = 0x40;
constexpr int s_uppercase = 0x01;
constexpr int s_lowercase = 0x02;
constexpr int s_capitalize = 0x04;
constexpr int s_capitalizeLowercase = 0x08;
constexpr int s_fullwidth = 0x10;
constexpr int s_fullwidthIfVertical = 0x20;
constexpr int s_fullsizeKana = 0x40;

// Reading order; the first spelling of each flag is the one written back.
constexpr TransformKeyword s_transformKeywords[] = {
    {name::uppercase, s_uppercase},
    {name::lowercase, s_lowercase},
    {name::capitalize, s_capitalize},
    {name::capitalize_lowercase, s_capitalizeLowercase},
    {name::fullwidth, s_fullwidth},
    {name::full_width, s_fullwidth},
    {name::fullwidth_if_vertical, s_fullwidthIfVertical},
    {name::full_width_if_vertical, s_fullwidthIfVertical},
    {name::fullsize_kana, s_fullsizeKana},
    {name::full_size_kana, s_fullsizeKana},
};

int groupOf(int flag)
{
    if (flag & s_caseGroup)
        return s_caseGroup;
    if (flag & s_widthGroup)
        return s_widthGroup;
    return s_kanaGroup;
}

// The normalizer of a form named by the normalisation property or the option; null for none.
const icu::Normalizer2* normalizerOf(ZuName form, bool& compatibility)
{
    UErrorCode status = U_ZERO_ERROR;
    compatibility = form == name::nfkc || form == name::nfkd;
    const icu::Normalizer2* normalizer = nullptr;
    if (form == name::nfc)
        normalizer = icu::Normalizer2::getNFCInstance(status);
    else if (form == name::nfd)
        normalizer = icu::Normalizer2::getNFDInstance(status);
    else if (form == name::nfkc)
        normalizer = icu::Normalizer2::getNFKCInstance(status);
    else if (form == name::nfkd)
        normalizer = icu::Normalizer2::getNFKDInstance(status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

// The option's ICU mode as the keyword of the normalisation property.
ZuName formOfOption(std::int32_t mode)
{
    switch (mode) {
    case 2:
        return name::nfd;
    case 3:
        return name::nfkd;
    case 5:
        return name::nfkc;
    case 1:
        return name::none;
    default:
        return name::nfc;
    }
}

bool hasFullCompositionExclusion(UChar32 c)
{
    return u_hasBinaryProperty(c == s_reiwa ? s_heisei : c, UCHAR_FULL_COMPOSITION_EXCLUSION);
}

// Appends the normalisation of a run, or the run itself when that fails.
void appendNormalized(const icu::Normalizer2& normalizer, const UnicodeString& run, UnicodeString& out)
{
    if (run.isEmpty())
        return;
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString normalized = normalizer.normalize(run, status);
    out += U_SUCCESS(status) ? normalized : run;
}

bool isVerticalWritingMode(ZuName mode)
{
    return mode == name::tb_rl || mode == name::tb || mode == name::tb_lr || mode == name::bt_rl || mode == name::bt_lr;
}

// The Greek capitals that the rules of a word change, and what they become.
struct LetterChange
{
    char16_t from;
    char16_t to;
};
constexpr LetterChange s_withoutTonos[] = {
    {0x0386, 0x0391}, // Ά Α
    {0x0388, 0x0395}, // Έ Ε
    {0x0389, 0x0397}, // Ή Η
    {0x038A, 0x0399}, // Ί Ι
    {0x038C, 0x039F}, // Ό Ο
    {0x038E, 0x03A5}, // Ύ Υ
    {0x038F, 0x03A9}, // Ώ Ω
};
constexpr LetterChange s_withDialytika[] = {
    {0x0399, 0x03AA}, // Ι Ϊ
    {0x03A5, 0x03AB}, // Υ Ϋ
    {0x03D2, 0x03D4}, // ϒ ϔ
};

// The letter `c` becomes; 0 when the table does not change it.
char16_t changed(std::span<const LetterChange> table, char16_t c)
{
    for (const LetterChange& change : table)
        if (change.from == c)
            return change.to;
    return 0;
}

UChar32 withoutTonos(UChar32 c)
{
    return changed(s_withoutTonos, static_cast<char16_t>(c));
}

UChar32 withDialytika(UChar32 c)
{
    return changed(s_withDialytika, static_cast<char16_t>(c));
}

constexpr char16_t s_combiningAcute = 0x0301;
constexpr char16_t s_combiningDiaeresis = 0x0308;

// The code units that the Greek rules delete, marked in place so that positions stay put, and taken out at the end.
// An object replacement character the author wrote stays: it stands for content.
class DeletedUnits
{
public:
    explicit DeletedUnits(std::int32_t length) : m_deleted(static_cast<std::size_t>(length), false) {}
    void erase(std::int32_t at) { m_deleted[static_cast<std::size_t>(at)] = true; }
    // Deletes the code unit at `at` when it is `mark`; answers the position after it either way.
    std::int32_t eraseMark(const UnicodeString& text, std::int32_t at, char16_t mark)
    {
        if (at < text.length() && text.charAt(at) == mark) {
            erase(at);
            return at + 1;
        }
        return at;
    }
    void applyTo(UnicodeString& text) const
    {
        UnicodeString kept;
        for (std::int32_t i = 0; i < text.length(); ++i)
            if (!m_deleted[static_cast<std::size_t>(i)])
                kept += text.charAt(i);
        text = kept;
    }

private:
    std::vector<bool> m_deleted;
};

// Greek upper case drops the tonos inside words; a vowel that loses it before Ι or Υ marks the diphthong broken
// with a dialytika instead.
void applyGreekWordRules(UnicodeString& text, std::int32_t start, std::int32_t last, DeletedUnits& deleted)
{
    if (start == last) {
        // A one-letter word keeps the accent of ή, the disjunctive eta; the other letters lose theirs.
        const UChar32 c = text.charAt(start);
        if (c != 0x0389)
            if (UChar32 plain = withoutTonos(c))
                text.setCharAt(start, static_cast<char16_t>(plain));
        return;
    }
    for (std::int32_t i = start; i <= last; ++i) {
        const char16_t c = text.charAt(i);
        switch (c) {
        case 0x0386:
        case 0x0388:
        case 0x038C:
        case 0x038E: {
            const auto plain = static_cast<char16_t>(withoutTonos(c));
            text.setCharAt(i, plain);
            if (i + 1 >= text.length())
                break;
            const char16_t next = text.charAt(i + 1);
            if (next == plain || (next != 0x0399 && next != 0x03A5))
                break;
            text.setCharAt(i + 1, static_cast<char16_t>(withDialytika(next)));
            deleted.eraseMark(text, deleted.eraseMark(text, i + 2, s_combiningDiaeresis), s_combiningAcute);
            break;
        }
        case 0x0389:
        case 0x038A:
        case 0x038F:
            text.setCharAt(i, static_cast<char16_t>(withoutTonos(c)));
            break;
        case 0x0399:
        case 0x03A5:
        case 0x03D2:
            if (i + 1 < text.length() && text.charAt(i + 1) == s_combiningDiaeresis) {
                text.setCharAt(i, static_cast<char16_t>(withDialytika(c)));
                deleted.erase(i + 1);
                deleted.eraseMark(text, i + 2, s_combiningAcute);
            }
            break;
        case 0x03AA:
        case 0x03AB:
        case 0x03D4:
            deleted.eraseMark(text, i + 1, s_combiningAcute);
            break;
        case 0x03D3:
            text.setCharAt(i, 0x03D2);
            break;
        default:
            break;
        }
    }
}

bool isGreekLanguage(const ZuLang& lang)
{
    const UnicodeString code = lang.getISO3Language();
    return code == u"ell" || code == u"grc";
}

} // namespace

void FObject::normalizeText(UnicodeString& text) const
{
    ZuName form = name::auto_;
    const ZuValue property = getComputedProperty(fp::text_normalization);
    if (property.isName())
        form = property.getNameValue();
    if (form != name::none && form != name::nfc && form != name::nfd && form != name::nfkc && form != name::nfkd) {
        const FormatterSettings::Members* options = formatterOptions(*this);
        form = formOfOption(options ? options->textNormalization : 4);
    }
    if (form == name::none)
        return;

    bool compatibility = false;
    const icu::Normalizer2* normalizer = normalizerOf(form, compatibility);
    if (compatibility)
        text.findAndReplace(UnicodeString(s_reiwa), UnicodeString(u"\u4EE4\u548C"));
    if (!normalizer)
        return;
    UErrorCode status = U_ZERO_ERROR;
    if (normalizer->quickCheck(text, status) == UNORM_YES || U_FAILURE(status))
        return;

    const ZuValue exclusion = getComputedProperty(fp::composition_exclusion);
    if (exclusion.getNameValue() != name::full_composition_exclusion) {
        UnicodeString normalized;
        appendNormalized(*normalizer, text, normalized);
        text = normalized;
        return;
    }
    // Characters excluded from composition stay as they are; the runs between them are normalised one by one.
    UnicodeString rebuilt;
    std::int32_t runStart = 0;
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = text.char32At(i);
        if (!hasFullCompositionExclusion(c))
            continue;
        appendNormalized(*normalizer, UnicodeString(text, runStart, i - runStart), rebuilt);
        rebuilt.append(c);
        runStart = text.moveIndex32(i, 1);
    }
    appendNormalized(*normalizer, UnicodeString(text, runStart), rebuilt);
    text = rebuilt;
}

int FObject::getTextTransform() const
{
    ZuTokenizer tokens(valueText(getComputedProperty(fp::text_transform)));
    int flags = 0;
    for (;;) {
        const ZuValue token = tokens.nextTokenValue();
        if (!token.isName())
            break;
        const ZuName keyword = token.getNameValue();
        for (const TransformKeyword& entry : s_transformKeywords) {
            if (entry.keyword == keyword) {
                flags = (flags & ~groupOf(entry.flag)) | entry.flag;
                break;
            }
        }
    }
    return flags;
}

UnicodeString FObject::serializeTextTransform(int flags)
{
    UnicodeString list;
    int written = 0;
    for (const TransformKeyword& entry : s_transformKeywords) {
        if (!(flags & entry.flag) || (written & entry.flag))
            continue;
        written |= entry.flag;
        if (!list.isEmpty())
            list += u' ';
        list += entry.keyword.toString();
    }
    return list.isEmpty() ? name::none.toString() : list;
}

UnicodeString FObject::transformUpperText(UnicodeString& text, const ZuLang& lang) const
{
    // ß would become SS; the capital sharp s keeps the word's length and spelling.
    text.findAndReplace(UnicodeString(u'\u00DF'), UnicodeString(u'\u1E9E'));
    text.toUpper(lang);
    text.findAndReplace(UnicodeString(u"\u0397\u0301"), UnicodeString(u'\u0389'));
    if (!isText() || !isGreekLanguage(lang))
        return text;

    // The word segments of the language's script; within each, the word ends at its last Greek letter.
    const ZuCommonNS::ZuScript script = lang.toScript();
    QmSettings* settings = getSettings();
    std::unique_ptr<icu::BreakIterator> own;
    icu::BreakIterator* words = settings ? settings->getBreakIterator(script) : nullptr;
    if (!words) {
        UErrorCode status = U_ZERO_ERROR;
        own.reset(icu::BreakIterator::createWordInstance(lang, status));
        words = U_SUCCESS(status) ? own.get() : nullptr;
    }
    if (!words)
        return text;
    words->setText(text);
    DeletedUnits deleted(text.length());
    const UScriptCode wordScript = script.toICU();
    for (std::int32_t start = words->first(), end = words->next(); end != icu::BreakIterator::DONE;
         start = end, end = words->next()) {
        std::int32_t last = start;
        for (std::int32_t k = end - 1; k >= start; --k) {
            UErrorCode status = U_ZERO_ERROR;
            if (uscript_getScript(text.charAt(k), &status) == wordScript) {
                last = k;
                break;
            }
        }
        applyGreekWordRules(text, start, last, deleted);
    }
    deleted.applyTo(text);
    return text;
}

UnicodeString FObject::transformLowerText(UnicodeString& text, const ZuLang& lang) const
{
    text.toLower(lang);
    return text;
}

bool FObject::transformText(UnicodeString& text) const
{
    if (text.isEmpty() || ZuChar::isEmptyOrWhitespace(text))
        return false;
    // The language decides only case changes and the quotation marks of Japanese text; most texts need neither.
    std::optional<ZuLang> knownLang;
    const auto lang = [this, &knownLang]() -> const ZuLang& {
        if (!knownLang)
            knownLang.emplace(getComputedProperty(fp::language).toString(),
                              getComputedProperty(fp::country).toString());
        return *knownLang;
    };
    const UnicodeString entry = text;
    const auto isVertical = [this] {
        return isVerticalWritingMode(inheritedPropertyValue(fp::writing_mode).getNameValue());
    };

    // Numbers.
    const ZuValue numbers = getComputedProperty(fp::number_transform);
    const ZuName numberKind = numbers.getNameValue();
    if (numberKind == name::kansuji || (numberKind == name::kansuji_if_vertical && isVertical())) {
        const ZuValue letters = getComputedProperty(fp::kansuji_letters);
        text =
            ZuCommonNS::ZuUtil::convertKansuji(text, getComputedProperty(fp::kansuji_style).getNameValue(),
                                               letters.isName() ? letters.getNameValue() : ZuName(valueText(letters)),
                                               valueText(getComputedProperty(fp::kansuji_grouping_letters)),
                                               valueText(getComputedProperty(fp::kansuji_extra)));
    } else if (!numbers.isNull() && numberKind != name::none && numberKind != name::kansuji_if_vertical) {
        text = QmCounter::convertNumber(text, numbers, this, true);
    }

    // Case.
    int flags = getTextTransform();
    if (flags & s_uppercase)
        transformUpperText(text, lang());
    else if (flags & s_lowercase)
        transformLowerText(text, lang());
    else if (flags & (s_capitalize | s_capitalizeLowercase))
        capitalizeText(text, lang(), (flags & s_capitalize) != 0);

    // Width and kana size.
    if ((flags & s_fullwidthIfVertical) && isVertical())
        flags |= s_fullwidth;
    if (flags & s_fullwidth)
        ZuChar::toZenkaku(text);
    if (flags & s_fullsizeKana)
        ZuChar::toFullsizeKana(text);

    // Replacement pairs, in the order given.
    const ZuValue replacement = getComputedProperty(fp::text_replacement);
    if (!replacement.isNull() && replacement.getNameValue() != name::none) {
        ZuTokenizer tokens(valueText(replacement));
        for (;;) {
            const ZuValue from = tokens.nextTokenValue();
            const ZuValue to = tokens.nextTokenValue();
            if (from.isNull() || to.isNull())
                break;
            const UnicodeString fromText = valueText(from);
            const UnicodeString toText = valueText(to);
            if (fromText.isEmpty() || toText.isEmpty())
                break;
            text.findAndReplace(fromText, toText);
        }
    }

    // Japanese double-prime quotation marks: the vertical forms in vertical writing, the usual ones elsewhere.
    const FormatterSettings::Members* options = formatterOptions(*this);
    if (options && options->convertDoublePrimeQuotationMark && lang().getISO3Language() == u"jpn") {
        if (isVertical()) {
            text.findAndReplace(UnicodeString(u'\u201C'), UnicodeString(u'\u301D'));
            text.findAndReplace(UnicodeString(u'\u201D'), UnicodeString(u'\u301F'));
        } else {
            text.findAndReplace(UnicodeString(u'\u301D'), UnicodeString(u'\u201C'));
            text.findAndReplace(UnicodeString(u'\u301F'), UnicodeString(u'\u201D'));
        }
    }
    return text != entry;
}

// Title case for capitalize (the rest of each word as written) and capitalize-lowercase (the rest lower-cased). A
// text that continues a word already in the line (an inline boundary inside a word) does not capitalise its middle.
void FObject::capitalizeText(UnicodeString& text, const ZuLang& lang, bool keepRest) const
{
    const std::uint32_t options = keepRest ? U_TITLECASE_NO_LOWERCASE : 0;
    const UChar32 before = isText() ? lastCharacterInLine() : U_SENTINEL;
    const bool continuesWord = before != U_SENTINEL && before != 0x09 && before != 0x0A && before != 0x0D &&
                               before != 0x20 && !(isCSS() && before == 0x0C);
    if (!continuesWord) {
        text.toTitle(nullptr, lang, options);
        return;
    }
    UnicodeString joined(before);
    const std::int32_t prefix = joined.length();
    joined += text;
    joined.toTitle(nullptr, lang, options);
    text = UnicodeString(joined, prefix);
}

} // namespace GyrEngine
