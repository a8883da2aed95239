// One hyphenation point of a text, as the hyphenator reports it.
#pragma once

#include <unicode/unistr.h>

namespace GyrHyphen {

// The point lies after `position`, the offset of the last UTF-16 unit before it. Most points only add a hyphen;
// some languages also respell the word there (old German "Schiffahrt" becomes "Schiff-" and "fahrt"), which the
// three texts describe: `removed` are the characters just before the point that disappear at a break, `preBreak` is
// written after what remains and before the hyphen, and `postBreak` starts the next line. When the word is not
// broken at the point it is written as it stands.
struct HyphenatePosition
{
    int position = 0;
    icu::UnicodeString removed;
    icu::UnicodeString preBreak;
    icu::UnicodeString postBreak;

    // The offset of the first unit after the point.
    int point() const { return position + 1; }
    bool isPlain() const { return removed.isEmpty() && preBreak.isEmpty() && postBreak.isEmpty(); }
};

} // namespace GyrHyphen
