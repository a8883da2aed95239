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
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"
#include "traits/QmBorder.h"
#include "traits/QmSide.h"

#include <array>
#include <cairo.h>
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

// What an area says of the lines of its multi-line and wave borders, read once for all its sides.
struct BorderLines
{
    // The thicknesses of the lines and gaps for the styles of three bands and of five; empty when none are given.
    std::vector<ZuCommonNS::ZuValue> threeBands;
    std::vector<ZuCommonNS::ZuValue> fiveBands;
    GyrEngine::QmBorder::BorderWaveForm wave = defaultWaveForm();

    static GyrEngine::QmBorder::BorderWaveForm defaultWaveForm();
    static BorderLines of(const GyrEngine::Area& area);
};

// Paints the side in `style` with the current source colour.
void paintBorderSide(cairo_t* cr, const BorderSide& edge, ZuCommonNS::ZuName style, const BorderLines& lines);

} // namespace GyrHost
