// Text to values.
//
// parse() reads one value from a text: a single token gives a typed value (a number with its unit, a keyword, a
// colour, a quoted string, a URI); any other text gives a raw string of the text, trimmed. A colour function
// ("rgb(1,2,3)", "device-cmyk(0,0,0,1)") counts as one token where colours are read, so that every colour's text
// form reads back. The mode says which typed values are made:
//   0  numbers and colours (the default; mode 1 is the same)
//   2  numbers but not colours ("#fff" stays text)
//   3  neither: names and strings only ("01" stays text)
#pragma once

#include "common/ZuTokenizer.h"
#include "common/ZuValue.h"

namespace ZuCommonNS {

class ZuParser
{
public:
    enum Mode : int
    {
        numbersAndColors = 0,
        numbersAndColorsToo = 1,
        numbersOnly = 2,
        textOnly = 3
    };

    ZuParser() = delete;

    static ZuValue parse(const UnicodeString& text, int mode = numbersAndColors, int type = ZuTokenizer::xsl);

    // One colour: a colour token, a colour keyword, or rgb(), rgba(), hsl(), hsla(), cmyk(), device-cmyk(),
    // device-gray(), gray(). A colour value, or the null value when the text is no colour. `strict` rejects text
    // after the colour.
    static ZuValue parseColor(const UnicodeString& text, bool strict = true);
    // The colour that starts at the tokenizer, which is left after it; null (and the tokenizer unmoved) when none.
    static ZuValue parseColor(ZuTokenizer& tokenizer);

    // The parameters of a URI fragment ("#page=3&zoom=50" or "#page=3-5"), as a compound of named items:
    // numbers as numbers, other values as strings. "page" gives the items `page` and `last-page`. With
    // `wholeUri`, the text is a URI whose fragment is read; otherwise it is the fragment itself.
    static ZuValue parseUriFragmentParameters(const UnicodeString& text, bool wholeUri);
    // The PDF open parameters of a URI fragment: the `page` item (0 when absent) and the `last-page` item (0 when
    // the fragment names one page).
    static ZuValue parsePDFOpenParameters(const UnicodeString& text, bool wholeUri);
    // An internal destination, "#id", "id" or "url(#id)", as a compound with the `destination-id` item (a name).
    // In mode 1 a text with a file part before the '#' names no internal destination (the empty name); in mode 0
    // the fragment after a file part counts.
    static ZuValue parseInternalDestination(const UnicodeString& text, int mode);
};

} // namespace ZuCommonNS
