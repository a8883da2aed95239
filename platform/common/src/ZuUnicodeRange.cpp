// Unicode ranges in the CSS unicode-range notation.
#include "common/ZuUnicodeRange.h"

#include <algorithm>
#include <optional>

namespace ZuCommonNS {

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// One item without its blanks: "U+41", "U+41-5A" or "U+4??".
std::optional<std::pair<UChar32, UChar32>> parseItem(const UnicodeString& item)
{
    if (item.length() < 3 || (item[0] != u'U' && item[0] != u'u') || item[1] != u'+')
        return std::nullopt;
    std::int32_t dash = item.indexOf(u'-');
    auto number = [&](std::int32_t start, std::int32_t end,
                      bool wildcards) -> std::optional<std::pair<UChar32, UChar32>> {
        std::int32_t digits = end - start;
        if (digits < 1 || digits > 6)
            return std::nullopt;
        UChar32 low = 0, high = 0;
        bool wild = false;
        for (std::int32_t i = start; i < end; ++i) {
            char16_t c = item[i];
            if (c == u'?' && wildcards) {
                wild = true;
                low = low * 16, high = high * 16 + 15;
                continue;
            }
            int digit = hexDigit(c);
            if (digit < 0 || wild)
                return std::nullopt;
            low = low * 16 + digit, high = high * 16 + digit;
        }
        return std::make_pair(low, high);
    };
    if (dash < 0)
        return number(2, item.length(), true);
    auto first = number(2, dash, false);
    auto last = number(dash + 1, item.length(), false);
    if (!first || !last)
        return std::nullopt;
    return std::make_pair(first->first, last->first);
}

UnicodeString hex(UChar32 c)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    UnicodeString text;
    do {
        text.insert(0, digits[c % 16]);
        c /= 16;
    } while (c > 0);
    return text;
}

} // namespace

bool ZuUnicodeRange::parseUnicodeRange(const ZuValue& value)
{
    UnicodeString text = value.getStringValue();
    ZuUnicodeRange parsed;
    std::int32_t start = 0;
    while (start <= text.length()) {
        std::int32_t comma = text.indexOf(u',', start);
        if (comma < 0)
            comma = text.length();
        UnicodeString item(text, start, comma - start);
        auto range = parseItem(item.trim());
        if (!range || range->first > range->second || range->second > 0x10FFFF)
            return false;
        parsed.add(range->first, range->second);
        start = comma + 1;
    }
    if (parsed.isEmpty())
        return false;
    *this = std::move(parsed);
    return true;
}

bool ZuUnicodeRange::contains(UChar32 c) const
{
    auto after = std::upper_bound(m_ranges.begin(), m_ranges.end(), c,
                                  [](UChar32 v, const std::pair<UChar32, UChar32>& r) { return v < r.first; });
    return after != m_ranges.begin() && std::prev(after)->second >= c;
}

void ZuUnicodeRange::add(UChar32 first, UChar32 last)
{
    std::vector<std::pair<UChar32, UChar32>> merged;
    bool placed = false;
    for (const auto& range : m_ranges) {
        if (range.second + 1 < first) {
            merged.push_back(range);
        } else if (last + 1 < range.first) {
            if (!placed)
                merged.emplace_back(first, last), placed = true;
            merged.push_back(range);
        } else {
            first = std::min(first, range.first);
            last = std::max(last, range.second);
        }
    }
    if (!placed)
        merged.emplace_back(first, last);
    m_ranges = std::move(merged);
}

UnicodeString ZuUnicodeRange::toString() const
{
    UnicodeString text;
    for (const auto& [first, last] : m_ranges) {
        if (!text.isEmpty())
            text += u", ";
        text += u"U+" + hex(first);
        if (last != first)
            text += u"-" + hex(last);
    }
    return text;
}

} // namespace ZuCommonNS
