// BorderPainter: paints one side of a border in its style.
//
// A side is the band between the border box and the padding box, mitred at the corners. Dots and dashes are
// stroked along the band's middle; the multi-line styles (double, triple, thick-thin, thin-thick, thin-thick-thin)
// are bands of lines and gaps across it, as thick as the area's `border-thicknesses` says (each a share of the
// border's width or a length; the lines and gaps are then scaled together to fill the band); the wave styles
// (wave, wavy and their double forms) are one wave, or two side by side, along it, shaped by `border-wave-form`:
// the wave length (times the border's width, or a length), its height from crest to trough (a share of the wave
// length, or a length) and the thickness of its line (times the border's width, or a length). A wave that would
// pass its band is scaled down across it, and its length is fitted so that a whole number of half waves fills the
// side. Every other style fills the band.
//
// A border whose corners are rounded is a ring between the rounded border box and the padding edge, which follows
// the same curves. Each side paints the part of the ring between the lines that split its two corners, drawn from
// the corner of the border box towards the corner of the padding box: the same mitre as of square corners, carried
// on through the curve. Its multi-line styles are rings inside that ring, its dots and dashes follow the middle of
// the ring round the curves.
//
// A side drawn in parts (`border-clip`) paints only its drawn stretches, measured along the side from its top or
// left end.
#pragma once

#include "RoundedBox.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"
#include "traits/QmBorder.h"
#include "traits/QmSide.h"

#include <array>
#include <cairo.h>
#include <optional>
#include <vector>

namespace GyrEngine {
class Area;
} // namespace GyrEngine

namespace GyrHost {

// One side of a border: its four corners (outer start, outer end, inner end, inner start) and its width.
struct BorderSide
{
    GyrEngine::QmSide side;
    std::array<std::array<double, 2>, 4> corners;
    double width;
    bool horizontal;
};

// What an area says of the lines of its multi-line and wave borders, read once for all its sides, and only when a
// side in such a style asks: most borders are of one band, and a table has thousands of them.
class BorderLines
{
public:
    // No lines of an area's own: the default thicknesses and wave.
    BorderLines() = default;
    static BorderLines of(const GyrEngine::Area& area);

    // The thicknesses of the lines and gaps for the styles of three bands and of five; empty when none are given.
    const std::vector<ZuCommonNS::ZuValue>& threeBands() const { return read().threeBands; }
    const std::vector<ZuCommonNS::ZuValue>& fiveBands() const { return read().fiveBands; }
    const GyrEngine::QmBorder::BorderWaveForm& wave() const { return read().wave; }

    static GyrEngine::QmBorder::BorderWaveForm defaultWaveForm();

private:
    // Its constructor gives the wave its default: a default member initializer that calls a member of the
    // enclosing class leaves the struct not default-constructible to clang while that class is incomplete, where
    // std::optional asks.
    struct Lines
    {
        Lines() : wave(defaultWaveForm()) {}

        std::vector<ZuCommonNS::ZuValue> threeBands;
        std::vector<ZuCommonNS::ZuValue> fiveBands;
        GyrEngine::QmBorder::BorderWaveForm wave;
    };
    const Lines& read() const;

    const GyrEngine::Area* m_area = nullptr;
    mutable std::optional<Lines> m_lines;
};

// Paints the side in `style` with the current source colour.
void paintBorderSide(cairo_t* cr, const BorderSide& edge, ZuCommonNS::ZuName style, const BorderLines& lines);

// The ring of a border with rounded corners: its outer edge and the distances in to its inner edge.
struct RoundedBorder
{
    // The sides, in the order of the widths.
    enum Side
    {
        Top,
        Right,
        Bottom,
        Left,
    };
    RoundedBox outer;
    std::array<double, 4> widths{};

    // The edge `share` of the way in from the outer edge (0) to the inner one (1).
    RoundedBox edgeAt(double share) const;
    // Whether a corner at either end of the side is rounded.
    bool roundsSide(Side side) const;
};

// Paints one side of a rounded border in `style` with the current source colour.
void paintRoundedBorderSide(cairo_t* cr, const RoundedBorder& border, RoundedBorder::Side side,
                            ZuCommonNS::ZuName style, const BorderLines& lines);

// Limits what is painted next to the drawn stretches of a side drawn in parts: `parts` are the lengths of drawn and
// undrawn stretches in turn, from the side's top or left end. The side lies along the edge of `outer` and is
// `width` deep.
void clipToBorderParts(cairo_t* cr, const RoundedBox& outer, RoundedBorder::Side side, double width,
                       const std::vector<ZuCommonNS::ZuLength>& parts);

} // namespace GyrHost
