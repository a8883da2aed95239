// The code point at an index of a text, read in place.
#pragma once

#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace ZuCommonNS {

// What UnicodeString::char32At answers: the code point at `index`, the whole pair where the unit is one half of a
// surrogate pair, 0xFFFF beyond the text. A unit that is no surrogate (nearly every one) is its code point and is
// read inline; layout reads the characters of every word several times, and the library's call was a measurable part.
inline UChar32 codePointAt(const icu::UnicodeString& text, int32_t index)
{
    const char16_t unit = text.charAt(index);
    return U16_IS_SURROGATE(unit) ? text.char32At(index) : UChar32(unit);
}

} // namespace ZuCommonNS
