// The text forms of values.
#include "common/ZuNameTable.h"
#include "common/ZuValue.h"
#include "ZuNumberText.h"
#include "ZuValueBody.h"

namespace ZuCommonNS {

namespace {

using Kind = ZuValue::Kind;

enum class Style { plain, value, css };

UnicodeString numberText(const ZuValue& v)
{
    UnicodeString out = v.getKind() == Kind::integer ? detail::formatInteger(ZuValueAccess::integer(v))
                                                     : detail::formatReal(ZuValueAccess::real(v));
    out.append(getUnitSpelling(v.getUnit()));
    return out;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Quotes a text with the given quote character, escaping that character and backslashes.
UnicodeString quote(const UnicodeString& text, char16_t q)
{
    UnicodeString out;
    out.append(q);
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        if (c == q || c == u'\\')
            out.append(u'\\');
        out.append(c);
    }
    out.append(q);
    return out;
}

// Picks the quote that needs no escape when it can.
UnicodeString quoteBest(const UnicodeString& text, char16_t preferred)
{
    const char16_t other = preferred == u'"' ? u'\'' : u'"';
    if (text.indexOf(preferred) >= 0 && text.indexOf(other) < 0)
        return quote(text, other);
    return quote(text, preferred);
}

bool isGenericFamily(const UnicodeString& item)
{
    static const char16_t* const generic[] = {u"serif",     u"sans-serif", u"monospace", u"cursive",
                                              u"fantasy",   u"system-ui",  u"math",      u"emoji",
                                              u"fangsong",  u"ui-serif",   u"ui-sans-serif", u"ui-monospace"};
    for (const char16_t* g : generic)
        if (item.caseCompare(g, 0) == 0)
            return true;
    return false;
}

// A text that reads back as one name token needs no quotes.
bool needsQuotes(const UnicodeString& text)
{
    if (text.isEmpty())
        return true;
    for (std::int32_t i = 0; i < text.length(); ++i) {
        const char16_t c = text.charAt(i);
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && (digit || c == u'-' || c == u'.')) || (i == 0 && c == u'-' && text.length() > 1)))
            return true;
    }
    return false;
}

UnicodeString trimmed(const UnicodeString& text)
{
    std::int32_t start = 0, end = text.length();
    while (start < end && isBlank(text.charAt(start)))
        ++start;
    while (end > start && isBlank(text.charAt(end - 1)))
        --end;
    return text.tempSubStringBetween(start, end);
}

UnicodeString text(const ZuValue& v, Style style);

UnicodeString stringText(const ZuValue& v, Style style)
{
    const UnicodeString& t = *ZuValueAccess::text(v);
    if (t.isBogus())
        return UnicodeString();
    if (style == Style::plain)
        return t;
    const char16_t q = style == Style::css ? u'"' : u'\'';
    switch (v.getUnit()) {
    case ZuUnitType::quotedString:
        return quoteBest(t, q);
    case ZuUnitType::uri: {
        UnicodeString out(u"url(");
        out.append(quoteBest(t, q)).append(u')');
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
    if (const ZuValue* unnamed = map->find(ZuName()))
        return text(*unnamed, style);
    UnicodeString out;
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
        return v.getRCObject()->getTypeName();
    }
    return UnicodeString();
}

} // namespace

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

UnicodeString ZuValue::toQuotedString(int quoteMode) const
{
    const char16_t q = (quoteMode & quoteApostrophe) ? u'\'' : u'"';
    const bool always = quoteMode & quoteAlways;
    const UnicodeString source = toString();
    auto quoteItem = [&](const UnicodeString& item) {
        if (item.length() >= 2 && (item.charAt(0) == u'"' || item.charAt(0) == u'\'') &&
            item.charAt(item.length() - 1) == item.charAt(0))
            return item; // already quoted
        if (always || needsQuotes(item))
            return quoteBest(item, q);
        return item;
    };
    if (!(quoteMode & quoteEachItem))
        return quoteItem(source);

    UnicodeString out;
    std::int32_t start = 0;
    char16_t open = 0;
    for (std::int32_t i = 0; i <= source.length(); ++i) {
        const char16_t c = i < source.length() ? source.charAt(i) : u',';
        if (open) {
            if (c == u'\\')
                ++i;
            else if (c == open)
                open = 0;
            if (i < source.length())
                continue;
        } else if (c == u'"' || c == u'\'') {
            open = c;
            continue;
        }
        if (c != u',' && i < source.length())
            continue;
        const UnicodeString item = trimmed(source.tempSubStringBetween(start, i));
        start = i + 1;
        if (item.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(u',');
        out.append(isGenericFamily(item) ? item : quoteItem(item));
    }
    return out;
}

UnicodeString ZuValue::toUrlString(int quoteMode) const
{
    const UnicodeString t = getStringValue();
    UnicodeString out(u"url(");
    if (quoteMode & quoteAlways)
        out.append(quoteBest(t, (quoteMode & quoteApostrophe) ? u'\'' : u'"'));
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
