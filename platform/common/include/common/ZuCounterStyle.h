// A counter style: how a number becomes the text of a list marker, a counter or a page number.
//
// It follows the model of CSS counter styles: a system (cyclic, fixed, symbolic, alphabetic, numeric, additive),
// symbols or additive symbols, a negative sign, a prefix and suffix, ranges, padding and a fallback style. Besides
// those, the library has systems of its own for the numerals that no symbol list can express: `kansuji` (Japanese
// numerals in the simple, grouping or readable form), the Chinese, Japanese and Korean longhand numerals and the
// Ethiopic numerals. getPredefinedCounterStyle gives every predefined style of CSS Counter Styles, and `kansuji`.
//
// Styles are plain values: copies are independent, and styles are ordered by all that they hold, so equal styles can
// share one registration. Changing a predefined style's copy makes it the document's own (isPredefined is false).
#pragma once

#include "common/ZuName.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ZuCommonNS::ZuUtil {

class CounterStyle
{
public:
    // A symbol: a text, or with `image` the URI of a picture (formatted as U+FFFC, the object replacement character).
    struct Symbol
    {
        UnicodeString text;
        bool image = false;

        Symbol() = default;
        Symbol(const UnicodeString& t, bool isImage = false) : text(t), image(isImage) {}
        Symbol(const char16_t* t) : text(t) {}
        friend bool operator==(const Symbol& a, const Symbol& b) { return a.image == b.image && a.text == b.text; }
        friend bool operator<(const Symbol& a, const Symbol& b)
        {
            return a.image != b.image ? a.image < b.image : a.text < b.text;
        }
    };
    // A weight with its symbol: an additive symbol, or the pad length with the pad symbol.
    struct IntSymbol
    {
        std::int64_t weight = 0;
        Symbol symbol;
        friend bool operator==(const IntSymbol& a, const IntSymbol& b)
        {
            return a.weight == b.weight && a.symbol == b.symbol;
        }
        friend bool operator<(const IntSymbol& a, const IntSymbol& b)
        {
            return a.weight != b.weight ? a.weight < b.weight : a.symbol < b.symbol;
        }
    };
    // Finds the style a fallback names; `context` is the caller's. May answer null.
    using FallbackGetter = const CounterStyle* (*)(ZuName name, void* context);

    // A style of the system, with the defaults: negative "-", no prefix, suffix ". ", the system's own range, no pad,
    // fallback `decimal`.
    explicit CounterStyle(ZuName system = ZuName());

    ZuName getSystem() const { return m_system; }
    void setSystem(ZuName system);
    // The value of the first symbol of a fixed system.
    std::int64_t getFirst() const { return m_first; }
    void setFirst(std::int64_t first);

    // Null until the first symbol is added.
    const std::vector<Symbol>* getSymbols() const { return m_symbols ? &*m_symbols : nullptr; }
    void clrSymbols();
    void addSymbol(const Symbol& symbol);
    // Each character of the symbol's text as a symbol of its own.
    void addSymbols(const Symbol& symbols);
    const std::vector<IntSymbol>* getAdditiveSymbols() const { return m_additive ? &*m_additive : nullptr; }
    void addAdditiveSymbol(const IntSymbol& symbol);

    void setNegative(const Symbol& prefix, const Symbol& suffix);
    void setNegative(const Symbol& prefix);
    const Symbol& getNegativePrefix() const { return m_negativePrefix; }
    const Symbol& getNegativeSuffix() const { return m_negativeSuffix; }
    void setPrefix(const Symbol& prefix);
    void setSuffix(const Symbol& suffix);
    const Symbol& getPrefix() const { return m_prefix; }
    const Symbol& getSuffix() const { return m_suffix; }
    // Ranges, both ends included; none means the system's own range.
    void addRange(std::int64_t lower, std::int64_t upper);
    const std::vector<std::pair<std::int64_t, std::int64_t>>& getRanges() const { return m_ranges; }
    void setPad(const IntSymbol& pad);
    void setPad(std::int64_t length, const Symbol& symbol) { setPad(IntSymbol{length, symbol}); }
    const IntSymbol& getPad() const { return m_pad; }
    void setFallback(ZuName fallback);
    ZuName getFallback() const { return m_fallback; }

    // One of the library's predefined styles, not changed since.
    bool isPredefined() const { return m_predefined; }
    void setPredefined(bool predefined) { m_predefined = predefined; }

    // The text of a value: its representation, padded, with the negative sign, and, unless `bare`, the prefix and
    // suffix. A value out of range or that the system cannot write is written by the fallback style, found through
    // `getter` (or among the predefined styles when it is null or answers null).
    UnicodeString formatNumber(std::int64_t value, FallbackGetter getter, void* context, bool bare) const;
    // A representation made elsewhere, finished as formatNumber finishes its own.
    UnicodeString finishString(const UnicodeString& text, bool negative, bool bare) const;
    // Whether the system writes negative values with the negative sign (rather than its own way or not at all).
    bool usesNegative() const;
    // The representation of a value alone, without pad, sign, prefix or suffix; none when the value is out of range
    // or cannot be written.
    std::optional<UnicodeString> represent(std::int64_t value) const;

    friend bool operator==(const CounterStyle& a, const CounterStyle& b) { return compare(a, b) == 0; }
    friend bool operator!=(const CounterStyle& a, const CounterStyle& b) { return compare(a, b) != 0; }
    friend bool operator<(const CounterStyle& a, const CounterStyle& b) { return compare(a, b) < 0; }

private:
    static int compare(const CounterStyle& a, const CounterStyle& b);
    bool inRange(std::int64_t value) const;
    UnicodeString format(std::int64_t value, FallbackGetter getter, void* context, bool bare, int depth) const;
    void changed() { m_predefined = false; }

    ZuName m_system;
    std::int64_t m_first = 1;
    std::optional<std::vector<Symbol>> m_symbols;
    std::optional<std::vector<IntSymbol>> m_additive;
    Symbol m_negativePrefix{u"-"};
    Symbol m_negativeSuffix;
    Symbol m_prefix;
    Symbol m_suffix{u". "};
    std::vector<std::pair<std::int64_t, std::int64_t>> m_ranges;
    IntSymbol m_pad;
    ZuName m_fallback;
    bool m_predefined = false;
};

// The predefined style of a name (an alias such as `lower-latin` or `cjk-ideographic` included); null for any other
// name. With `canonicalName`, the name the style is defined under (`lower-alpha`, `trad-chinese-informal`).
const CounterStyle* getPredefinedCounterStyle(ZuName name, ZuName* canonicalName = nullptr);

} // namespace ZuCommonNS::ZuUtil
