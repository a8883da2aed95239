// QmCounter: counter values as text.
//
// It serves list-item markers, the counter functions of formatting objects and CSS elements, and the numeral
// transformation that rewrites every run of digits in a text. Two vocabularies meet here: the list style types
// (`lower-roman`, `katakana`, `disc`, ...), each written by a number-format token, by Japanese numerals, by a small
// radix table or by the user's list glyph; and counter styles, found by name among the styles the formatter has
// registered or the predefined ones, which a predefined kansuji or cyclic style adapts for one conversion to the
// object's kansuji properties or to the user's glyph. Nothing is reported and nothing is cached: an unknown style
// falls back to decimal digits.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

#include <memory>
#include <vector>

namespace ZuCommonNS::ZuUtil {
class CounterStyle;
}

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuName;

class FObject;

class QmCounter
{
public:
    using CounterStyle = ZuCommonNS::ZuUtil::CounterStyle;

    // Holds the adapted copy of a counter style for the length of one conversion.
    class TempCounterStyle
    {
    public:
        TempCounterStyle();
        TempCounterStyle(const TempCounterStyle&) = delete;
        TempCounterStyle& operator=(const TempCounterStyle&) = delete;
        ~TempCounterStyle();

        // The style to format `name` with: `style` itself, or, for a predefined kansuji style, a copy whose
        // symbols are the object's kansuji letters and grouping letters, and for a predefined cyclic style whose
        // name is a list glyph, a copy that shows the user's glyph. The copy belongs to this holder.
        const CounterStyle* setupTempCounterStyle(ZuName name, const CounterStyle* style, const FObject* fo);

    private:
        std::unique_ptr<CounterStyle> m_style;
    };

    // The value in a list style type. `fo` (may be null) is needed only for the list glyphs, which without it, or
    // with `noFallback`, give the empty text, as unknown names do with `noFallback` (decimal digits without).
    static UnicodeString formatCounter(long long value, ZuName listStyleType, const FObject* fo, bool noFallback);
    // A counters() value: each value converted in the style, the separator between them.
    static UnicodeString formatCounters(const std::vector<int>& values, const UnicodeString& separator, ZuName style,
                                        const FObject* fo);
    // Every run of ASCII digits of the text rewritten in the style (a keyword naming a counter style, or a text
    // used as a list style type and then as a format token); the rest of the text is kept. A "-" right before a
    // run, unless it follows another run directly, makes the value negative. An empty style keeps the text, `none`
    // drops it. `bare` leaves out the style's prefix and suffix; it is set for every run that is not the whole
    // text. `fo` may be null only with an empty style.
    static UnicodeString convertNumber(const UnicodeString& text, const ZuCommonNS::ZuValue& style, const FObject* fo,
                                       bool bare);
    // Whether formatCounter knows the name as a list style type (`normal` and `none` included).
    static bool isCounterListStyleType(ZuName style);
    // What follows a list marker of the style: "." or nothing.
    static UnicodeString getListMarkerSuffix(ZuName style);
};

} // namespace GyrEngine
