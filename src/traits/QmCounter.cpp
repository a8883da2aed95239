// Counter and number formatting: list style types, counter styles and the numerals of digit runs in a text.
#include "traits/QmCounter.h"

#include "common/ZuCounterStyle.h"
#include "common/ZuLang.h"
#include "common/ZuNames.h"
#include "common/ZuNumberFormat.h"
#include "common/ZuStringUtil.h"
#include "css/XcssDocument.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <unordered_map>

namespace GyrEngine {

using ZuCommonNS::ZuValue;
using ZuCommonNS::ZuUtil::CounterStyle;
namespace name = ZuCommonNS::name;
namespace ZuUtil = ZuCommonNS::ZuUtil;

namespace {

// How formatCounter writes a list style type.
enum class Writing : std::uint8_t
{
    Decimal,
    None,
    Radix,       // binary, octal and hexadecimal digits
    Kansuji,     // Japanese numerals
    Token,       // a number-format token
    Glyph,       // the user's list glyph
    Unknown,     // a known list style type that formats as an unknown name (`normal`)
    NoListStyle, // not a list style type; only its marker suffix is known
};

// Its fields stand in the order its rows are written, not the order that packs them tightest.
struct ListStyle // NOLINT(clang-analyzer-optin.performance.Padding)
{
    ZuName name;
    Writing writing;
    // Token: the format token. Radix: the digits, which give the radix. Kansuji: the digit letters.
    const char16_t* text = nullptr;
    // Kansuji: the grouping letters.
    const char16_t* groupingLetters = nullptr;
    bool dotSuffix = false;
};

constexpr bool dot = true;

// Every list style type, and the few other styles that list markers follow with a dot.
const ListStyle s_listStyles[] = {
    {name::decimal, Writing::Decimal, nullptr, nullptr, dot},
    {name::none, Writing::None},
    {name::normal, Writing::Unknown},
    {name::binary, Writing::Radix, u"01", nullptr, dot},
    {name::octal, Writing::Radix, u"01234567", nullptr, dot},
    {name::lower_hexadecimal, Writing::Radix, u"0123456789abcdef", nullptr, dot},
    {name::upper_hexadecimal, Writing::Radix, u"0123456789ABCDEF", nullptr, dot},
    {name::cjk_ideographic, Writing::Kansuji, nullptr, nullptr, dot},
    {name::japanese_informal, Writing::Kansuji, nullptr, nullptr, dot},
    {name::japanese_formal, Writing::Kansuji, u"〇壱弐参", u"拾", dot},
    {name::japanese_formal_obsolete, Writing::Kansuji, u"〇壹貳參肆伍陸柒捌玖", u"拾佰阡萬", dot},
    {name::box, Writing::Glyph},
    {name::check, Writing::Glyph},
    {name::circle, Writing::Glyph},
    {name::diamond, Writing::Glyph},
    {name::disc, Writing::Glyph},
    {name::hyphen, Writing::Glyph},
    {name::square, Writing::Glyph},
    {name::decimal_leading_zero, Writing::Token, u"01", nullptr, dot},
    {name::lower_alpha, Writing::Token, u"a", nullptr, dot},
    {name::lower_latin, Writing::Token, u"a", nullptr, dot},
    {name::upper_alpha, Writing::Token, u"A", nullptr, dot},
    {name::upper_latin, Writing::Token, u"A", nullptr, dot},
    {name::lower_roman, Writing::Token, u"i", nullptr, dot},
    {name::upper_roman, Writing::Token, u"I", nullptr, dot},
    {name::asterisks, Writing::Token, u"**"},
    {name::footnotes, Writing::Token, u"*⁑†‡"},
    {name::arabic_indic, Writing::Token, u"\u0661", nullptr, dot},
    {name::armenian, Writing::Token, u"\u0531", nullptr, dot},
    {name::upper_armenian, Writing::Token, u"\u0531", nullptr, dot},
    {name::lower_armenian, Writing::Token, u"\u0561", nullptr, dot},
    {name::bengali, Writing::Token, u"\u09E7", nullptr, dot},
    {name::cambodian, Writing::Token, u"\u17E1", nullptr, dot},
    {name::khmer, Writing::Token, u"\u17E1", nullptr, dot},
    {name::circled_decimal, Writing::Token, u"\u2460"},
    {name::circled_lower_latin, Writing::Token, u"\u24D0"},
    {name::circled_upper_latin, Writing::Token, u"\u24B6"},
    {name::cjk_decimal, Writing::Token, u"\u4E00", nullptr, dot},
    {name::cjk_earthly_branch, Writing::Token, u"\u5B50", nullptr, dot},
    {name::cjk_heavenly_stem, Writing::Token, u"\u7532", nullptr, dot},
    {name::devanagari, Writing::Token, u"\u0967", nullptr, dot},
    {name::dotted_decimal, Writing::Token, u"\u2488"},
    {name::double_circled_decimal, Writing::Token, u"\u24F5"},
    {name::ethiopic_numeric, Writing::Token, u"\u1369", nullptr, dot},
    {name::filled_circled_decimal, Writing::Token, u"\u24EB"},
    {name::fullwidth_decimal, Writing::Token, u"\uFF11", nullptr, dot},
    {name::fullwidth_lower_alpha, Writing::Token, u"\uFF41", nullptr, dot},
    {name::fullwidth_lower_latin, Writing::Token, u"\uFF41", nullptr, dot},
    {name::fullwidth_upper_alpha, Writing::Token, u"\uFF21", nullptr, dot},
    {name::fullwidth_upper_latin, Writing::Token, u"\uFF21", nullptr, dot},
    {name::fullwidth_lower_roman, Writing::Token, u"\uFF49", nullptr, dot},
    {name::fullwidth_upper_roman, Writing::Token, u"\uFF29", nullptr, dot},
    {name::georgian, Writing::Token, u"\u10D0", nullptr, dot},
    {name::gujarati, Writing::Token, u"\u0AE7", nullptr, dot},
    {name::gurmukhi, Writing::Token, u"\u0A67", nullptr, dot},
    {name::halfwidth_katakana, Writing::Token, u"\uFF71", nullptr, dot},
    {name::halfwidth_katakana_iroha, Writing::Token, u"\uFF72", nullptr, dot},
    {name::hangul, Writing::Token, u"\uAC00", nullptr, dot},
    {name::hangul_consonant, Writing::Token, u"\u3131", nullptr, dot},
    {name::hebrew, Writing::Token, u"\u05D0", nullptr, dot},
    {name::hiragana, Writing::Token, u"\u3042", nullptr, dot},
    {name::hiragana_iroha, Writing::Token, u"\u3044", nullptr, dot},
    {name::kannada, Writing::Token, u"\u0CE7", nullptr, dot},
    {name::katakana, Writing::Token, u"\u30A2", nullptr, dot},
    {name::katakana_iroha, Writing::Token, u"\u30A4", nullptr, dot},
    {name::lao, Writing::Token, u"\u0ED1", nullptr, dot},
    {name::lower_greek, Writing::Token, u"\u03B1", nullptr, dot},
    {name::upper_greek, Writing::Token, u"\u0391", nullptr, dot},
    {name::lower_norwegian, Writing::Token, u"\u00E5"},
    {name::upper_norwegian, Writing::Token, u"\u00C5"},
    {name::malayalam, Writing::Token, u"\u0D67", nullptr, dot},
    {name::mongolian, Writing::Token, u"\u1811", nullptr, dot},
    {name::myanmar, Writing::Token, u"\u1041", nullptr, dot},
    {name::oriya, Writing::Token, u"\u0B67", nullptr, dot},
    {name::parenthesised_decimal, Writing::Token, u"\u2474"},
    {name::parenthesized_decimal, Writing::Token, u"\u2474"},
    {name::parenthesised_lower_latin, Writing::Token, u"\u249C"},
    {name::parenthesized_lower_latin, Writing::Token, u"\u249C"},
    {name::persian, Writing::Token, u"\u06F1", nullptr, dot},
    {name::urdu, Writing::Token, u"\u06F1", nullptr, dot},
    {name::superscript_decimal, Writing::Token, u"\u00B9", nullptr, dot},
    {name::tamil, Writing::Token, u"\u0BE7", nullptr, dot},
    {name::telugu, Writing::Token, u"\u0C67", nullptr, dot},
    {name::thai, Writing::Token, u"\u0E51", nullptr, dot},
    {name::tibetan, Writing::Token, u"\u0F21", nullptr, dot},
    {name::simp_chinese_formal, Writing::NoListStyle, nullptr, nullptr, dot},
    {name::simp_chinese_informal, Writing::NoListStyle, nullptr, nullptr, dot},
    {name::trad_chinese_formal, Writing::NoListStyle, nullptr, nullptr, dot},
    {name::trad_chinese_informal, Writing::NoListStyle, nullptr, nullptr, dot},
    {name::syriac, Writing::NoListStyle, nullptr, nullptr, dot},
};

// Null for a name with no row, which every caller has to test before reading a field. Another
// result points into s_listStyles, so nobody frees it.
const ListStyle* findListStyle(ZuName style)
{
    // The index is built on the first call and is not deleted, so no destructor can take it away
    // at exit before a late lookup.
    static const auto* const s_byName = [] {
        auto* byName = new std::unordered_map<std::uint32_t, const ListStyle*>();
        for (const ListStyle& entry : s_listStyles)
            byName->emplace(entry.name, &entry);
        return byName;
    }();
    const auto found = s_byName->find(style);
    return found == s_byName->end() ? nullptr : found->second;
}

// Digits from the table, whose length is the radix; no padding. Values below 1 give "0".
UnicodeString radixDigits(long long value, const char16_t* digits)
{
    // The loop below would give an empty text for 0, and a negative value would become a huge one
    // in the unsigned conversion, so both leave here.
    if (value < 1)
        return u"0";
    const UnicodeString table(digits);
    // The table needs at least two digits: an empty one would divide by zero, and with a single
    // digit the division by 1 would not end the loop.
    const auto radix = static_cast<unsigned long long>(table.length());
    auto rest = static_cast<unsigned long long>(value);
    UnicodeString text;
    // The lowest digit comes first, hence the reverse at the end: 10 with the table 01 appends 0,
    // 1, 0, 1 and returns 1010.
    while (rest != 0) {
        text.append(table.charAt(static_cast<std::int32_t>(rest % radix)));
        rest /= radix;
    }
    return text.reverse();
}

UnicodeString formatByToken(long long value, const UnicodeString& token)
{
    return ZuUtil::formatNumber(value, token, UnicodeString(), 0, ZuCommonNS::ZuLang(), name::auto_);
}

// The user's glyph for a list glyph keyword, else the default glyph; from the first settings of the object's
// chain that hold formatter options.
UnicodeString listGlyph(ZuName style, const FObject* fo)
{
    const QmSettings* settings = fo ? fo->getSettings() : nullptr;
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    return options ? options->getListStyleType(style, false) : UnicodeString();
}

// Pads with U+0000, which keeps the converter's own letter, up to `count` code points.
UnicodeString padded(UnicodeString text, std::int32_t count)
{
    // Counts code points, not UTF-16 units, so a letter written as a surrogate pair fills one
    // place. A text of 2 letters padded to 10 gets 8 times U+0000; one that is already long enough
    // is returned whole, not cut.
    for (std::int32_t have = text.countChar32(); have < count; ++have)
        text.append(char16_t(0));
    return text;
}

// The kansuji properties of the object, as the converter takes them.
struct KansujiSettings
{
    ZuName style;
    ZuValue letters;
    UnicodeString groupingLetters;
    UnicodeString extra;

    explicit KansujiSettings(const FObject& fo)
        : style(fo.getComputedProperty(fp::kansuji_style).getNameValue()),
          letters(fo.getComputedProperty(fp::kansuji_letters))
    {
        const ZuValue grouping = fo.getComputedProperty(fp::kansuji_grouping_letters);
        if (!grouping.isEmpty())
            groupingLetters = grouping.getStringValue();
        const ZuValue extraValue = fo.getComputedProperty(fp::kansuji_extra);
        if (!extraValue.isEmpty())
            extra = extraValue.getStringValue();
    }
    // The letters as a name: `kanji`, `latin` or the digit letters themselves.
    ZuName lettersName() const
    {
        if (letters.isName())
            return letters.getNameValue();
        return letters.isEmpty() ? ZuName(name::kanji) : ZuName(letters.getStringValue());
    }
    UnicodeString lettersText() const { return letters.isEmpty() ? UnicodeString() : letters.getStringValue(); }
};

// Digits of other scripts, fullwidth ones included, fail the test, so convertNumber keeps them as
// plain text.
bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The counter style a name finds for the object: a CSS element asks its document's @counter-style rules.
const CounterStyle* findCounterStyle(ZuName style, const FObject* fo, Formatter* formatter)
{
    // The document's answer is final, a null one included: the formatter is not asked after it. An
    // object that is not CSS, or whose tree does not cast to XcssDocument, goes on to the line
    // below.
    if (fo && fo->isCSS())
        if (auto* document = ZuCommonNS::zu_cast<XcssDocument>(fo->getFOTree()))
            return document->applyCssCounterStyleRule(style);
    return formatter ? formatter->getCounterStyle(style) : ZuUtil::getPredefinedCounterStyle(style, nullptr);
}

} // namespace

// Callback that convertNumber hands to CounterStyle::formatNumber for finding a style by name. The
// untyped pointer must be a Formatter, since the cast does not check it; null, the case of a
// conversion without a formatter, finds no style.
const CounterStyle* Formatter::fallbackStyleGetter(ZuName name, void* formatter)
{
    return formatter ? static_cast<const Formatter*>(formatter)->getCounterStyle(name) : nullptr;
}

UnicodeString QmCounter::formatCounter(long long value, ZuName listStyleType, const FObject* fo, bool noFallback)
{
    const ListStyle* style = findListStyle(listStyleType);
    // A name without a row shares the route of Unknown, so style is not null in the cases that
    // read its fields.
    switch (style ? style->writing : Writing::Unknown) {
    case Writing::Decimal:
        return ZuUtil::toString(value);
    case Writing::None:
        return {};
    case Writing::Radix:
        return radixDigits(value, style->text);
    case Writing::Kansuji: {
        // The two japanese_formal rows bring their own digit and grouping letters; the other
        // Kansuji rows pass the name kanji and no grouping letters.
        const bool ownLetters = style->text != nullptr;
        return ZuUtil::convertKansuji(value, name::readable, ownLetters ? ZuName(style->text) : ZuName(name::kanji),
                                      ownLetters ? UnicodeString(style->groupingLetters) : UnicodeString(),
                                      UnicodeString());
    }
    case Writing::Token:
        return formatByToken(value, style->text);
    case Writing::Glyph:
        // A glyph needs both the object and permission to fall back. convertNumber passes
        // noFallback, so it gets no glyph here; its glyphs come from setupTempCounterStyle.
        return fo && !noFallback ? listGlyph(listStyleType, fo) : UnicodeString();
    case Writing::Unknown:
    case Writing::NoListStyle:
        break;
    }
    // With noFallback the empty text lets convertNumber go on to try the style as a format token;
    // otherwise an unknown name turns 5 into its decimal digits.
    return noFallback ? UnicodeString() : ZuUtil::toString(value);
}

// Each value goes through convertNumber, not formatCounter, so counter styles found by the
// formatter or the CSS document apply. The style none empties the pieces but keeps the separators:
// three values leave two of them. No values give the empty text.
UnicodeString QmCounter::formatCounters(const std::vector<int>& values, const UnicodeString& separator, ZuName style,
                                        const FObject* fo)
{
    UnicodeString text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            text.append(separator);
        text.append(convertNumber(ZuUtil::toString(values[i]), ZuValue(style), fo, true));
    }
    return text;
}

bool QmCounter::isCounterListStyleType(ZuName style)
{
    const ListStyle* entry = findListStyle(style);
    return entry && entry->writing != Writing::NoListStyle;
}

UnicodeString QmCounter::getListMarkerSuffix(ZuName style)
{
    const ListStyle* entry = findListStyle(style);
    // Covers the NoListStyle rows too: syriac gets its dot here although isCounterListStyleType
    // denies it. A name without a row gets none.
    return entry && entry->dotSuffix ? UnicodeString(u".") : UnicodeString();
}

// One pass from left to right. Text between runs is copied as it is; a run short enough for a
// number is tried in the counter style, then as a list style type, then as a format token, and the
// first text that is not empty wins.
UnicodeString QmCounter::convertNumber(const UnicodeString& text, const ZuValue& style, const FObject* fo, bool bare)
{
    if (style.isEmpty())
        return text;
    Formatter* formatter = fo ? fo->getFormatter() : nullptr;
    TempCounterStyle adapted;
    const CounterStyle* counterStyle = nullptr;
    bool kansujiRuns = false; // runs too long for a number are written from their digits
    if (style.isName()) {
        const ZuName styleName = style.getNameValue();
        if (styleName == name::none)
            return {};
        const CounterStyle* found = findCounterStyle(styleName, fo, formatter);
        // A null fo rules this out, which is what lets the loop dereference fo for a long run.
        // With a kansuji style that is not predefined, long runs stay as digits.
        kansujiRuns = fo && styleName == name::kansuji && found && found->isPredefined();
        // An unknown keyword counts as decimal from here on, so a keyword reaches the list style
        // types in the loop only if its counter style writes nothing.
        if (!found)
            found = ZuUtil::getPredefinedCounterStyle(name::decimal, nullptr);
        counterStyle = adapted.setupTempCounterStyle(styleName, found, fo);
    }
    const UnicodeString styleText = style.isName() ? style.getNameValue().toString() : style.getStringValue();
    const ZuName styleAsName = style.isName() ? style.getNameValue() : ZuName::find(styleText);

    // The largest signed 64-bit value, 9223372036854775807, has 19 digits, so 18 digits fit
    // whatever they are. Leading zeros count: eighteen zeros and a 5 make a long run.
    constexpr std::int32_t longRun = 19; // digits that may no longer fit a signed 64-bit number
    const std::int32_t length = text.length();
    UnicodeString result;
    std::int32_t pending = 0;
    bool minus = false;
    std::int32_t i = 0;
    while (i < length) {
        if (!isAsciiDigit(text.charAt(i))) {
            // Set anew at each character passed here, so just the one directly before a run
            // counts: the run in "- 5" is positive.
            minus = text.charAt(i) == u'-';
            ++i;
            continue;
        }
        result.append(text, pending, i - pending); // with the "-" just before the run
        // A long run's value is not used as a number; it wraps, as 64 bits do, rather than overflow.
        std::int32_t j = i;
        unsigned long long accumulated = 0;
        for (; j < length && isAsciiDigit(text.charAt(j)); ++j)
            accumulated = accumulated * 10 + static_cast<unsigned>(text.charAt(j) - u'0');
        long long value = static_cast<long long>(accumulated);
        const bool isLong = j - i >= longRun;
        // True for the texts 12 and -12, false for "12." and "a12". A run that is the whole text
        // has no later run, so the flag set below needs no reset.
        const bool wholeText = (i == 0 || (i == 1 && text.charAt(0) == u'-')) && j == length;
        if (!wholeText)
            bare = true; // for this run and every later one
        const UnicodeString digits(text, i, j - i);

        // A run of 19 digits or more goes out unchanged, after any minus already copied, since its
        // value may have wrapped.
        if (isLong && !kansujiRuns) {
            result.append(digits);
        } else {
            UnicodeString piece;
            if (counterStyle) {
                if (isLong) {
                    const KansujiSettings kansuji(*fo);
                    piece =
                        counterStyle->finishString(ZuUtil::convertKansuji(digits, kansuji.style, kansuji.lettersName(),
                                                                          kansuji.groupingLetters, kansuji.extra),
                                                   minus, bare);
                } else {
                    // At most 18 digits reach this point, so the negation cannot overflow.
                    if (minus)
                        value = -value;
                    piece = counterStyle->formatNumber(value, &Formatter::fallbackStyleGetter, formatter, bare);
                }
                // For "a-5" result ends in "a-" here, and the cut leaves "a" before the piece
                // brings its own sign. The minus is the last character because the text before the
                // run was just appended.
                if (!piece.isEmpty() && minus)
                    result.truncate(result.length() - 1); // the style writes its own sign
            }
            // Also the route of a style given as text, which has no counter style: "-5" in the
            // style "A" keeps the copied minus, matches no list style type and gets "E" from the
            // token.
            if (piece.isEmpty()) {
                piece = formatCounter(value, styleAsName, fo, true);
                if (piece.isEmpty())
                    piece = formatByToken(value, styleText);
            }
            result.append(piece);
        }
        pending = j;
        minus = false;
        // In "1-2" the hyphen after 1 is stepped over without setting minus, and pending has it
        // copied as text, so 2 stays positive. The character at j is not a digit, or the text has
        // ended, so no run is missed.
        i = j + 1; // the character after a run is text, never the sign of the next run
    }
    result.append(text, pending, length - pending);
    return result;
}

// Defined here, not in the header, because unique_ptr needs the complete CounterStyle to delete it
// and the header has a mere forward declaration.
QmCounter::TempCounterStyle::TempCounterStyle() = default;
QmCounter::TempCounterStyle::~TempCounterStyle() = default;

// The result is either the argument or the copy held by m_style. A copy dies with this holder or
// with the next call that makes one, so convertNumber keeps the holder until its loop has ended.
const CounterStyle* QmCounter::TempCounterStyle::setupTempCounterStyle(ZuName name, const CounterStyle* style,
                                                                       const FObject* fo)
{
    if (!style || !style->isPredefined() || !fo)
        return style;
    if (style->getSystem() == name::kansuji) {
        const KansujiSettings kansuji(*fo);
        // Places matter: symbols holds ten digit places and then the grouping places, with U+0000
        // where no letter was given. If no more letters are given than there are places, the
        // grouping style adds the last 12 of these 15, making 22, readable adds all 15, making 25,
        // and another style stays at 10.
        const UnicodeString grouping = padded(kansuji.groupingLetters, 15);
        UnicodeString letters;
        const ZuName lettersName = kansuji.letters.getNameValue();
        if (lettersName == name::latin)
            letters = u"０１２３４５６７８９";
        else if (lettersName != name::kanji)
            letters = kansuji.lettersText();
        UnicodeString symbols = padded(letters, 10);
        // moveIndex32 turns three letters into a UTF-16 offset, which stays right for surrogate
        // pairs; INT32_MAX is cut to the rest of the text.
        if (kansuji.style == name::grouping)
            symbols.append(grouping, grouping.moveIndex32(0, 3), INT32_MAX);
        else if (kansuji.style == name::readable)
            symbols.append(grouping);
        // The style passed in is const and may serve other conversions, so the letters go into a
        // copy. The copied symbols are cleared first, or the new ones would join them.
        m_style = std::make_unique<CounterStyle>(*style);
        m_style->clrSymbols();
        m_style->addSymbols(CounterStyle::Symbol(symbols));
        return m_style.get();
    }
    if (style->getSystem() == name::cyclic) {
        const UnicodeString glyph = listGlyph(name, fo);
        if (glyph.isEmpty())
            return style;
        m_style = std::make_unique<CounterStyle>(*style);
        m_style->clrSymbols();
        m_style->addSymbol(CounterStyle::Symbol(glyph));
        return m_style.get();
    }
    return style;
}

} // namespace GyrEngine
