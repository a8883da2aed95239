// PrinterMarks: the sheet a page is printed on, and the crop and registration marks drawn around its trim box.
//
// A page that asks for a crop offset or a bleed is drawn on a sheet larger than the trimmed page: on each side the
// sheet reaches past the trim edge by the larger of the two (`getPaperOffset`). Content is cut at the bleed box,
// the trim box grown by the bleed. The marks stand outside the trim box: crop marks at its corners (or at the bleed
// box's, for `crop-bleed`), registration crosses at the middle of its sides, and the spine's edges on a cover.
#pragma once

#include <cairo.h>

namespace GyrEngine {
class Area;
}

namespace GyrHost {

// The sheet around the trimmed page: how far it reaches past each trim edge, in points.
struct Sheet
{
    double top = 0.0, right = 0.0, bottom = 0.0, left = 0.0;

    static Sheet of(const GyrEngine::Area& page);
    // The page's bleed alone: how far its content may reach past the trim edges.
    static Sheet bleedOf(const GyrEngine::Area& page);
    double widthAround(double trimWidth) const { return left + trimWidth + right; }
    double heightAround(double trimHeight) const { return top + trimHeight + bottom; }
};

// Draws the page's printer marks around its trim box, which stands at (sheet.left, sheet.top) in the sheet's
// frame; nothing when the page asks for none.
void drawPrinterMarks(cairo_t* cr, const GyrEngine::Area& page, const Sheet& sheet, double trimWidth,
                      double trimHeight);

} // namespace GyrHost
