/*
 * Writes integers as text under a named numbering system, with sign, padding, prefix, suffix and
 * fallback styles. The setters fill a CounterStyle and report each edit through changed().
 * formatNumber enters format, which asks represent for the bare symbols of the value. If represent
 * has none, because the value is out of range or the symbols do not suffice, format hands the
 * value to another style; otherwise it pads the symbols and finishString puts sign and affixes
 * around them.
 */
#include "common/ZuCounterStyle.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "number/Numerals.h"

#include <string>

namespace ZuCommonNS::ZuUtil {

namespace {

// No representation grows past this many symbols: a symbolic or additive style asked for a huge value, or a pad of a
// million, falls back or stops there instead of filling memory.
constexpr std::uint64_t MaxSymbols = 1000;
// How many fallbacks are followed before decimal is taken; styles may name each other in a circle.
constexpr int MaxFallbackDepth = 8;

// Negating the smallest int64 directly would overflow. Adding 1 before the negation and again
// after it, unsigned, gives 2^63 for that value.
std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
}

// Counts code points, so a symbol outside the BMP is one unit of padding and not two.
int32_t lengthOf(const UnicodeString& text)
{
    return text.countChar32();
}

// An image stands in the text as a single U+FFFC, which also makes it count as one character in
// lengthOf. The constant is static because a reference to it is returned.
const UnicodeString& textOf(const CounterStyle::Symbol& symbol)
{
    static const UnicodeString objectReplacement(char16_t(0xFFFC));
    return symbol.image ? objectReplacement : symbol.text;
}

// Orders by the spelling of the names and not by their ZuName values.
int compareNames(ZuName a, ZuName b)
{
    if (a == b)
        return 0;
    return ZuNameTable::getSharedNameString(a).compare(ZuNameTable::getSharedNameString(b)) < 0 ? -1 : 1;
}

template <class T> int compareValues(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The default also catches systems that are not longhand at all, so isLonghand must be checked
// first.
numerals::LonghandRules longhandRules(ZuName system)
{
    switch (system) {
    case name::chinese_formal:
        return numerals::LonghandRules::ChineseFormal;
    case name::japanese:
        return numerals::LonghandRules::JapaneseInformal;
    case name::japanese_formal:
        return numerals::LonghandRules::JapaneseFormal;
    case name::korean:
        return numerals::LonghandRules::KoreanInformal;
    case name::korean_formal:
        return numerals::LonghandRules::KoreanFormal;
    default:
        return numerals::LonghandRules::ChineseInformal;
    }
}

bool isLonghand(ZuName system)
{
    return system == name::chinese || system == name::chinese_formal || system == name::japanese ||
           system == name::japanese_formal || system == name::korean || system == name::korean_formal;
}

} // namespace

// An empty system name means symbolic, and decimal is the fallback until setFallback changes it.
CounterStyle::CounterStyle(ZuName system)
    : m_system(system.isEmpty() ? name::symbolic : system), m_fallback(name::decimal)
{
}

void CounterStyle::setSystem(ZuName system)
{
    m_system = system;
    changed();
}

void CounterStyle::setFirst(std::int64_t first)
{
    m_first = first;
    changed();
}

void CounterStyle::clrSymbols()
{
    m_symbols.reset();
    changed();
}

void CounterStyle::addSymbol(const Symbol& symbol)
{
    if (!m_symbols)
        m_symbols.emplace();
    m_symbols->push_back(symbol);
    changed();
}

// Adds one symbol per code point, each with the same image: "abc" adds three. A combining mark
// becomes a symbol of its own, and empty text adds nothing.
void CounterStyle::addSymbols(const Symbol& symbols)
{
    const UnicodeString& text = symbols.text;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        addSymbol(Symbol(UnicodeString(text.char32At(i)), symbols.image));
}

// The order of the calls matters: represent tries the weights in the order they were added, so
// they should go from the largest to the smallest.
void CounterStyle::addAdditiveSymbol(const IntSymbol& symbol)
{
    if (!m_additive)
        m_additive.emplace();
    m_additive->push_back(symbol);
    changed();
}

void CounterStyle::setNegative(const Symbol& prefix, const Symbol& suffix)
{
    m_negativePrefix = prefix;
    m_negativeSuffix = suffix;
    changed();
}

// Also replaces an earlier suffix with an empty Symbol.
void CounterStyle::setNegative(const Symbol& prefix)
{
    setNegative(prefix, Symbol());
}

void CounterStyle::setPrefix(const Symbol& prefix)
{
    m_prefix = prefix;
    changed();
}

void CounterStyle::setSuffix(const Symbol& suffix)
{
    m_suffix = suffix;
    changed();
}

// Both bounds are included. The first range added replaces the system's own range in inRange, and
// later ones widen it.
void CounterStyle::addRange(std::int64_t lower, std::int64_t upper)
{
    m_ranges.emplace_back(lower, upper);
    changed();
}

void CounterStyle::setPad(const IntSymbol& pad)
{
    m_pad = pad;
    changed();
}

void CounterStyle::setFallback(ZuName fallback)
{
    m_fallback = fallback;
    changed();
}

// For the other systems format writes no sign, so a negative value in a cyclic style shows its
// symbol alone.
bool CounterStyle::usesNegative() const
{
    switch (m_system) {
    case name::symbolic:
    case name::alphabetic:
    case name::numeric:
    case name::additive:
    case name::kansuji:
        return true;
    default:
        return isLonghand(m_system);
    }
}

bool CounterStyle::inRange(std::int64_t value) const
{
    if (!m_ranges.empty()) {
        for (const auto& [lower, upper] : m_ranges)
            if (value >= lower && value <= upper)
                return true;
        return false;
    }
    // The system's own range.
    switch (m_system) {
    case name::alphabetic:
    case name::symbolic:
    case name::ethiopic:
        return value >= 1;
    case name::additive:
        return value >= 0;
    default:
        if (isLonghand(m_system))
            return magnitude(value) <= numerals::LonghandLimit;
        return true;
    }
}

// Gives the symbols without sign, padding or affixes, or nullopt when the style cannot write the
// value. Most checks on v look like repeats of inRange but are needed, since ranges set by
// addRange can admit values such as 0 that the system has no form for.
std::optional<UnicodeString> CounterStyle::represent(std::int64_t value) const
{
    if (!inRange(value))
        return std::nullopt;
    // Lets an unset symbol list be treated like an empty one, without copying the list when it is
    // set.
    const std::vector<Symbol> none;
    const std::vector<Symbol>& symbols = m_symbols ? *m_symbols : none;
    const std::uint64_t n = symbols.size();
    const std::uint64_t v = magnitude(value);
    switch (m_system) {
    // With three symbols, 1 gives index 0, 0 gives index 2 and -1 gives index 1, so the cycle also
    // runs backwards.
    case name::cyclic: {
        if (n == 0)
            return std::nullopt;
        // ((value - 1) mod n), taken without overflow for every value.
        std::int64_t index = std::int64_t((value % std::int64_t(n) + std::int64_t(n) - 1) % std::int64_t(n));
        if (index < 0)
            index += std::int64_t(n);
        return textOf(symbols[std::size_t(index)]);
    }
    case name::fixed: {
        if (value < m_first || n == 0 || std::uint64_t(value - m_first) >= n)
            return std::nullopt;
        return textOf(symbols[std::size_t(value - m_first)]);
    }
    case name::symbolic: {
        if (v < 1 || n == 0)
            return std::nullopt;
        // The symbols repeat once more on each pass through the list: with three symbols, 5 gives
        // 4 / 3 + 1 = 2 copies of the symbol at index 4 % 3 = 1.
        std::uint64_t repetitions = (v - 1) / n + 1;
        if (repetitions > MaxSymbols)
            return std::nullopt;
        UnicodeString out;
        for (std::uint64_t i = 0; i < repetitions; ++i)
            out.append(textOf(symbols[std::size_t((v - 1) % n)]));
        return out;
    }
    case name::alphabetic: {
        if (v < 1 || n < 2)
            return std::nullopt;
        std::vector<std::size_t> digits;
        // There is no zero digit, hence the 1 taken off at each step. With 26 letters, 28 gives
        // index 1, then rest 27 / 26 = 1 gives index 0; read backwards that is "AB".
        for (std::uint64_t rest = v; rest > 0; rest = (rest - 1) / n)
            digits.push_back(std::size_t((rest - 1) % n));
        UnicodeString out;
        for (std::size_t i = digits.size(); i-- > 0;)
            out.append(textOf(symbols[digits[i]]));
        return out;
    }
    case name::numeric: {
        if (n < 2)
            return std::nullopt;
        std::vector<std::size_t> digits;
        std::uint64_t rest = v;
        // The body runs at least once so that 0 still yields a digit.
        do {
            digits.push_back(std::size_t(rest % n));
            rest /= n;
        } while (rest > 0);
        UnicodeString out;
        for (std::size_t i = digits.size(); i-- > 0;)
            out.append(textOf(symbols[digits[i]]));
        return out;
    }
    case name::additive: {
        if (!m_additive || m_additive->empty())
            return std::nullopt;
        // Zero needs a symbol of weight 0, as the loop below would write nothing for it.
        if (v == 0) {
            for (const IntSymbol& s : *m_additive)
                if (s.weight == 0)
                    return textOf(s.symbol);
            return std::nullopt;
        }
        UnicodeString out;
        std::uint64_t rest = v, used = 0;
        // Takes as many of each weight as fit. With weights 10, 5, 4 and 1, 14 takes one 10, skips
        // 5 and takes one 4. A remainder that no weight covers makes the style fail.
        for (const IntSymbol& s : *m_additive) {
            if (s.weight <= 0 || rest == 0)
                continue;
            std::uint64_t repetitions = rest / std::uint64_t(s.weight);
            if (repetitions == 0)
                continue;
            used += repetitions;
            if (used > MaxSymbols)
                return std::nullopt;
            for (std::uint64_t i = 0; i < repetitions; ++i)
                out.append(textOf(s.symbol));
            rest -= repetitions * std::uint64_t(s.weight);
        }
        if (rest != 0)
            return std::nullopt;
        return out;
    }
    case name::kansuji: {
        // Ten digit letters, then none (simple), the twelve myriad units (grouping) or all fifteen units (readable).
        numerals::KansujiLetters letters;
        numerals::KansujiForm form = numerals::KansujiForm::Simple;
        UnicodeString digitText, unitText;
        // A symbol without text becomes U+0000 so that the letters after it keep their positions.
        // Only the first code point of a symbol is used.
        for (std::size_t i = 0; i < symbols.size(); ++i)
            (i < 10 ? digitText : unitText)
                .append(symbols[i].text.isEmpty() ? UChar32(0) : textOf(symbols[i]).char32At(0));
        letters.setDigits(digitText);
        if (n >= 25) {
            form = numerals::KansujiForm::Readable;
            letters.setUnits(unitText);
        } else if (n >= 22) {
            form = numerals::KansujiForm::Grouping;
            // The myriad units only: 十百千 keep their defaults.
            letters.setUnits(UnicodeString(u"\0\0\0", 3) + unitText);
        }
        return numerals::writeKansuji(std::to_string(v), form, letters);
    }
    case name::ethiopic:
        if (v < 1)
            return std::nullopt;
        return numerals::writeEthiopic(v);
    default:
        break;
    }
    if (isLonghand(m_system)) {
        // The first sixteen symbols are passed on and further ones are ignored.
        if (v > numerals::LonghandLimit || n < 16)
            return std::nullopt;
        UnicodeString texts[16];
        for (std::size_t i = 0; i < 16; ++i)
            texts[i] = textOf(symbols[i]);
        return numerals::writeLonghand(v, longhandRules(m_system), texts);
    }
    return std::nullopt;
}

// The order outwards from the digits is sign, then affixes. bare drops the prefix and suffix but
// keeps the sign.
UnicodeString CounterStyle::finishString(const UnicodeString& text, bool negative, bool bare) const
{
    UnicodeString out;
    if (!bare)
        out.append(textOf(m_prefix));
    if (negative)
        out.append(textOf(m_negativePrefix));
    out.append(text);
    if (negative)
        out.append(textOf(m_negativeSuffix));
    if (!bare)
        out.append(textOf(m_suffix));
    return out;
}

UnicodeString CounterStyle::formatNumber(std::int64_t value, FallbackGetter getter, void* context, bool bare) const
{
    return format(value, getter, context, bare, 0);
}

UnicodeString CounterStyle::format(std::int64_t value, FallbackGetter getter, void* context, bool bare, int depth) const
{
    std::optional<UnicodeString> representation = represent(value);
    if (!representation) {
        const CounterStyle* fallback = nullptr;
        if (depth < MaxFallbackDepth) {
            ZuName fallbackName = m_fallback.isEmpty() ? name::decimal : m_fallback;
            // The caller's styles are asked first, so they can override predefined ones of the
            // same name.
            if (getter)
                fallback = getter(fallbackName, context);
            if (!fallback)
                fallback = getPredefinedCounterStyle(fallbackName);
        }
        // Past the depth limit, or a style that falls back to itself: decimal, which writes every value.
        if (!fallback || fallback == this)
            fallback = getPredefinedCounterStyle(name::decimal);
        // Here the predefined decimal style itself could not write the value. Plain digits end the
        // chain, which would otherwise call itself forever.
        if (fallback == this)
            return finishString(UnicodeString::fromUTF8(std::to_string(magnitude(value))), value < 0, bare);
        // The original signed value is passed on, and the other style applies its own sign, pad
        // and affixes.
        return fallback->format(value, getter, context, bare, depth + 1);
    }
    const bool negative = value < 0 && usesNegative();
    // The sign counts towards the width, and the pad goes between sign and digits: width 3, pad
    // "0" and sign "-" turn -5 into "-05".
    std::int64_t padding = m_pad.weight - lengthOf(*representation);
    if (negative)
        padding -= lengthOf(textOf(m_negativePrefix)) + lengthOf(textOf(m_negativeSuffix));
    if (padding > 0) {
        UnicodeString padded;
        for (std::int64_t i = 0; i < padding && i < std::int64_t(MaxSymbols); ++i)
            padded.append(textOf(m_pad.symbol));
        representation = padded + *representation;
    }
    return finishString(*representation, negative, bare);
}

// Gives a total order over the fields, the first difference deciding. A new field that affects the
// output must be added here, or styles differing only in it would compare equal.
int CounterStyle::compare(const CounterStyle& a, const CounterStyle& b)
{
    if (int c = compareNames(a.m_system, b.m_system))
        return c;
    if (int c = compareValues(a.m_first, b.m_first))
        return c;
    // An unset list sorts before a set one, even though represent treats unset and empty alike.
    if (int c = compareValues(a.m_symbols, b.m_symbols))
        return c;
    if (int c = compareValues(a.m_additive, b.m_additive))
        return c;
    if (int c = compareValues(a.m_negativePrefix, b.m_negativePrefix))
        return c;
    if (int c = compareValues(a.m_negativeSuffix, b.m_negativeSuffix))
        return c;
    if (int c = compareValues(a.m_prefix, b.m_prefix))
        return c;
    if (int c = compareValues(a.m_suffix, b.m_suffix))
        return c;
    if (int c = compareValues(a.m_ranges, b.m_ranges))
        return c;
    if (int c = compareValues(a.m_pad, b.m_pad))
        return c;
    if (int c = compareNames(a.m_fallback, b.m_fallback))
        return c;
    return compareValues(a.m_predefined, b.m_predefined);
}

} // namespace ZuCommonNS::ZuUtil
