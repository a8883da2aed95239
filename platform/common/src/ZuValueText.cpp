// The text forms of values.
#include "ZuNumberText.h"
#include "ZuTextScan.h"
#include "ZuValueBody.h"
#include "common/ZuNameTable.h"
#include "common/ZuStringUtil.h"
#include "common/ZuValue.h"

namespace ZuCommonNS {

namespace {

using Kind = ZuValue::Kind;
using detail::trimmed;

// How much markup a text form carries: plain gives bare contents, value and css write string
// literals and url(), and css also passes its own choices to quoting and colours.
enum class Style
{
    plain,
    value,
    css
};

// The digits with the unit spelling directly behind them, as in 12pt.
UnicodeString numberText(const ZuValue& v)
{
    UnicodeString out = v.getKind() == Kind::integer ? detail::formatInteger(ZuValueAccess::integer(v))
                                                     : detail::formatReal(ZuValueAccess::real(v));
    out.append(getUnitSpelling(v.getUnit()));
    return out;
}

// A string literal that the tokenizer of the style reads back.
UnicodeString quoteLiteral(const UnicodeString& text, bool css)
{
    using namespace ZuUtil;
    return quoteString(text, quoteAlways | quoteEscape | quotePreferOther | (css ? quoteDouble | quoteControls : 0));
}

// Compares whole names without regard to case, so Serif matches. Generic names are keywords in
// CSS: put in quotes, they would name an ordinary font family instead.
bool isGenericFamily(const UnicodeString& item)
{
    static const char16_t* const generic[] = {u"serif",    u"sans-serif", u"monospace",     u"cursive",
                                              u"fantasy",  u"system-ui",  u"math",          u"emoji",
                                              u"fangsong", u"ui-serif",   u"ui-sans-serif", u"ui-monospace"};
    for (const char16_t* g : generic)
        if (item.caseCompare(g, 0) == 0)
            return true;
    return false;
}

// Declared ahead because compounds and lists hold values, whose text is made by the same function.
UnicodeString text(const ZuValue& v, Style style);

UnicodeString stringText(const ZuValue& v, Style style)
{
    const UnicodeString& t = *ZuValueAccess::text(v);
    if (t.isBogus())
        return UnicodeString();
    if (style == Style::plain)
        return t;
    const bool css = style == Style::css;
    switch (v.getUnit()) {
    case ZuUnitType::quotedString:
        return quoteLiteral(t, css);
    case ZuUnitType::uri: {
        UnicodeString out(u"url(");
        out.append(quoteLiteral(t, css)).append(u')');
        return out;
    }
    default:
        return t;
    }
}

UnicodeString compoundText(const ZuValue& v, Style style)
{
    if (v.isColor())
        return v.getColorValue().toString(true, style == Style::css, false);
    const ZuNamedValueMap* map = v.getNamedValueMap();
    // An entry under the empty name stands for the whole compound, and the named entries are then
    // left out.
    if (const ZuValue* unnamed = map->find(ZuName()))
        return text(*unnamed, style);
    UnicodeString out;
    // Names are not written, just the values with spaces between them. The separator depends on
    // the text so far, so entries with empty text at the start leave no leading space.
    for (const auto& [name, item] : *map) {
        if (!out.isEmpty())
            out.append(u' ');
        out.append(text(item, style));
    }
    return out;
}

UnicodeString text(const ZuValue& v, Style style)
{
    switch (v.getKind()) {
    case Kind::null:
        return UnicodeString();
    case Kind::integer:
        // Colours and delimiters share the integer kind with numbers, so they are sorted out
        // before the value is written as a number.
        if (v.isColor())
            return v.getColorValue().toString(true, style == Style::css, false);
        if (v.isDelimiter())
            return UnicodeString(UChar32(v.getCharacterValue()));
        return numberText(v);
    case Kind::real:
        return numberText(v);
    case Kind::name:
        return ZuNameTable::getSharedNameString(v.getNameValue());
    case Kind::string:
        return stringText(v, style);
    case Kind::list: {
        UnicodeString out;
        const int n = v.getArrayCount();
        for (int i = 0; i < n; ++i) {
            const ZuValue& item = v.getNthItem(i);
            // A delimiter hugs the item before it: "a, b", "1/2".
            if (i > 0 && !item.isDelimiter())
                out.append(u' ');
            out.append(text(item, style));
        }
        return out;
    }
    case Kind::compound:
        return compoundText(v, style);
    case Kind::object:
        // An object has no text of its own here; the name of its type stands in for it.
        return v.getRCObject()->getTypeName();
    }
    return UnicodeString();
}

} // namespace

// Drops quotes and url(), so it suits reading contents, not writing a value that has to be parsed
// again.
UnicodeString ZuValue::toString() const
{
    return text(*this, Style::plain);
}

UnicodeString ZuValue::toValueText() const
{
    return text(*this, Style::value);
}

UnicodeString ZuValue::toCssText() const
{
    return text(*this, Style::css);
}

// Quotes the names of a comma-separated list, such as font families. The plain text is cut at
// commas outside quotes; an item in quotes or a generic family is kept, and the rest go through
// quoteString with the given mode. From Arial, "Times, New", serif only Arial is passed to
// quoteString. Items are rejoined with a bare comma.
UnicodeString ZuValue::toQuotedString(int quoteMode) const
{
    const UnicodeString source = toString();
    UnicodeString out;
    std::int32_t start = 0;
    char16_t open = 0;
    for (std::int32_t i = 0; i <= source.length(); ++i) {
        const bool atEnd = i == source.length();
        // The end counts as one more comma, so the last item is written by the same code as the
        // others.
        const char16_t c = atEnd ? u',' : source.charAt(i);
        if (!atEnd && open) {
            // Skips the escaped character, so an escaped quote does not close the literal.
            if (c == u'\\')
                ++i;
            else if (c == open)
                open = 0;
            continue;
        }
        if (!atEnd && (c == u'"' || c == u'\'')) {
            open = c;
            continue;
        }
        if (c != u',')
            continue;
        const UnicodeString item = trimmed(source.tempSubStringBetween(start, i));
        start = i + 1;
        // Doubled, leading or trailing commas leave empty items, which are dropped.
        if (item.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(u',');
        // The length test keeps a lone quote character from passing as both its opening and its
        // closing quote.
        const bool quoted = item.length() >= 2 && (item.charAt(0) == u'"' || item.charAt(0) == u'\'') &&
                            item.charAt(item.length() - 1) == item.charAt(0);
        out.append(quoted || isGenericFamily(item) ? item : ZuUtil::quoteString(item, quoteMode));
    }
    return out;
}

UnicodeString ZuValue::toUrlString(int quoteMode) const
{
    const UnicodeString t = getStringValue();
    UnicodeString out(u"url(");
    // When quoting is asked for, escaping and the preference for the other quote are added to the
    // caller's mode.
    if (quoteMode & ZuUtil::quoteAlways)
        out.append(ZuUtil::quoteString(t, quoteMode | ZuUtil::quoteEscape | ZuUtil::quotePreferOther));
    else
        out.append(t);
    out.append(u')');
    return out;
}

UnicodeString ZuValue::getUnitString() const
{
    return UnicodeString(getUnitSpelling(m_unit));
}

} // namespace ZuCommonNS
