// A set of Unicode code points written as CSS unicode-range values: "U+0025-00FF, U+4??, U+20AC".
#pragma once

#include "common/ZuValue.h"

#include <utility>
#include <vector>

namespace ZuCommonNS {

class ZuUnicodeRange
{
public:
    // Reads a comma-separated list of U+ ranges (a single code point, "first-last", or a prefix with "?"
    // wildcards) from the value's text. False, with the range unchanged, when an item does not parse or a range
    // runs backwards or past U+10FFFF.
    bool parseUnicodeRange(const ZuValue& value);

    bool isEmpty() const { return m_ranges.empty(); }
    bool contains(UChar32 c) const;
    // Adds the code points first to last, merging with the ranges it touches.
    void add(UChar32 first, UChar32 last);
    // Ranges in ascending order, none touching another.
    const std::vector<std::pair<UChar32, UChar32>>& getRanges() const { return m_ranges; }
    // "U+41-5A, U+20AC": what parseUnicodeRange reads back to the same set.
    UnicodeString toString() const;

    friend bool operator==(const ZuUnicodeRange&, const ZuUnicodeRange&) = default;

private:
    std::vector<std::pair<UChar32, UChar32>> m_ranges;
};

} // namespace ZuCommonNS
