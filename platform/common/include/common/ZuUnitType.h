// The units of numeric and typed values.
//
// The codes are fixed: stored values, option files and callers rely on them (2 percent, 7 millimetre, 9 point,
// 20 a delimiter character, 21 a quoted string, 22 a URI). `none` is no unit at all: reading a value "in unit none"
// leaves its number as it is, and raw text (a string as written, not yet parsed) has no unit, hence `rawString`.
#pragma once

#include <cstdint>

namespace ZuCommonNS {

enum class ZuUnitType : std::uint8_t
{
    none = 0,
    rawString = 0, // plain text as written: a string without unit
    number = 1,    // a plain number
    percent = 2,
    em = 3,
    ex = 4,
    px = 5,
    cm = 6,
    mm = 7,
    in = 8,
    pt = 9,
    pc = 10,
    dd = 11, // Didot point
    q = 12,  // quarter millimetre
    cc = 13, // cicero, 12 Didot points
    deg = 14,
    rad = 15,
    grad = 16,
    turn = 17,
    s = 18,
    ms = 19,
    delimiter = 20,    // an integer holding one punctuation character: ',' '/' '('
    quotedString = 21, // a string that was quoted in the source; its blanks are kept
    uri = 22,          // a url() value or a URI string
    // 23 is not used
    keyword = 24, // a name value
    color = 25,   // an integer ARGB word, or a compound holding a full colour
    hz = 26,
    khz = 27,
    dpi = 28,
    dpcm = 29,
    dppx = 30,
    rem = 31,
    ch = 32,
    ic = 33,
    fw = 34, // the advance of U+3000
    lh = 35,
    rlh = 36,
    cap = 37,
    ilem = 38, // an em of the initial letters
    vw = 39,
    vh = 40,
    vmin = 41,
    vmax = 42,
    pgvw = 43, // the page-level variants of the viewport units
    pgvh = 44,
    pgvmin = 45,
    pgvmax = 46,
    gr = 47,  // grid unit: columns and gaps of the reference area
    fr = 48,  // flexible fraction
    rel = 49, // a relative proportion, left for the caller to resolve
    count
};

// The kind of quantity a unit measures.
enum class ZuUnitKind : std::uint8_t
{
    none,
    number,
    percent,
    absoluteLength, // converts to points without context
    relativeLength, // needs a font, a viewport, a grid or a line
    angle,
    time,
    frequency,
    resolution,
    flex,
    text, // string units
    other // keyword, colour, delimiter
};

ZuUnitKind getUnitKind(ZuUnitType unit) noexcept;
// The spelling of a unit as written after a number ("mm", "%", "pgvw"); empty for units without one.
const char16_t* getUnitSpelling(ZuUnitType unit) noexcept;
// The unit of a spelling, compared without case; none when unknown.
ZuUnitType findUnit(const char16_t* text, std::int32_t length) noexcept;
// Points per unit of an absolute length; NaN for other units.
double pointsPerUnit(ZuUnitType unit) noexcept;
// The factor to the normal unit of the unit's kind (points, degrees, seconds, hertz, dppx); NaN for units that need
// context or are no quantity, 1 for plain numbers and percent.
double normalUnitFactor(ZuUnitType unit) noexcept;
// The normal unit of the unit's kind: pt for absolute lengths, deg, s, hz, dppx; the unit itself for the others.
ZuUnitType getNormalUnit(ZuUnitType unit) noexcept;

} // namespace ZuCommonNS
