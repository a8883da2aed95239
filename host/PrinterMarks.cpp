#include "PrinterMarks.h"

#include "areas/Area.h"
#include "common/ZuColor.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <vector>

namespace GyrHost {

using GyrEngine::Area;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

double finiteOrZero(float length)
{
    return std::isfinite(length) ? std::max(0.0, double(length)) : 0.0;
}

// The keywords of a value: a keyword, a list of them, or the text they were written as.
std::vector<ZuName> keywordsOf(const ZuValue& value)
{
    std::vector<ZuName> keywords;
    if (value.isString()) {
        const icu::UnicodeString text = value.getStringValue();
        for (int32_t at = 0; at < text.length();) {
            int32_t end = text.indexOf(u' ', at);
            if (end < 0)
                end = text.length();
            if (end > at)
                keywords.emplace_back(icu::UnicodeString(text, at, end - at));
            at = end + 1;
        }
        return keywords;
    }
    for (int i = 0; i < value.getArrayCount(); ++i)
        keywords.push_back(value.getNthItem(i).getNameValue());
    return keywords;
}

// The marks a page asks for, from its keyword or list of keywords.
struct MarkKinds
{
    bool cropAtTrim = false;
    bool cropAtBleed = false;
    ZuName cross;

    explicit MarkKinds(const ZuValue& marks)
    {
        for (const ZuName mark : keywordsOf(marks)) {
            switch (mark) {
            case name::crop:
            case name::crop_trim:
                cropAtTrim = true;
                break;
            case name::crop_bleed:
                cropAtBleed = true;
                break;
            case name::cross:
            case name::cross_circle:
            case name::cross_filled_circle:
            case name::cross_double_circle:
            case name::cross_filled_double_circle:
            case name::cross_registration:
                cross = mark;
                break;
            default:
                break;
            }
        }
    }
    bool any() const { return cropAtTrim || cropAtBleed || !cross.isEmpty(); }
};

void line(cairo_t* cr, double x1, double y1, double x2, double y2)
{
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
}

// The four corner marks of a box: each corner gets a horizontal and a vertical line pointing away from it, `gap`
// clear of the corner.
void cornerMarks(cairo_t* cr, double left, double top, double right, double bottom, double gap, double length)
{
    for (const double y : {top, bottom}) {
        line(cr, left - gap - length, y, left - gap, y);
        line(cr, right + gap, y, right + gap + length, y);
    }
    for (const double x : {left, right}) {
        line(cr, x, top - gap - length, x, top - gap);
        line(cr, x, bottom + gap, x, bottom + gap + length);
    }
}

// A registration mark centred at (x, y), `size` across.
void registrationMark(cairo_t* cr, ZuName kind, double x, double y, double size)
{
    const double r = size / 2.0;
    const bool circle = kind != name::cross;
    const bool filled = kind == name::cross_filled_circle || kind == name::cross_filled_double_circle;
    const bool doubled = kind == name::cross_double_circle || kind == name::cross_filled_double_circle;
    if (circle) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r * 0.5, 0.0, 2.0 * M_PI);
        if (filled)
            cairo_fill(cr);
        else
            cairo_stroke(cr);
        if (doubled) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, r * 0.75, 0.0, 2.0 * M_PI);
            cairo_stroke(cr);
        }
    }
    line(cr, x - r, y, x + r, y);
    line(cr, x, y - r, x, y + r);
    if (filled) {
        // The cross stays visible across the filled disc.
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        line(cr, x - r * 0.5, y, x + r * 0.5, y);
        line(cr, x, y - r * 0.5, x, y + r * 0.5);
        cairo_restore(cr);
    }
}

} // namespace

Sheet Sheet::of(const Area& page)
{
    return Sheet{finiteOrZero(page.getPaperOffset(name::top)), finiteOrZero(page.getPaperOffset(name::right)),
                 finiteOrZero(page.getPaperOffset(name::bottom)), finiteOrZero(page.getPaperOffset(name::left))};
}

Sheet Sheet::bleedOf(const Area& page)
{
    return Sheet{finiteOrZero(page.getBleed(name::top)), finiteOrZero(page.getBleed(name::right)),
                 finiteOrZero(page.getBleed(name::bottom)), finiteOrZero(page.getBleed(name::left))};
}

void drawPrinterMarks(cairo_t* cr, const Area& page, const Sheet& sheet, double trimWidth, double trimHeight)
{
    // The spine's edges are drawn with the marks, never alone: a page that asks for no marks shows none.
    const MarkKinds marks(page.getPrinterMarks());
    if (!marks.any())
        return;
    const double spine = finiteOrZero(page.getPrinterMarksSpineWidth());
    const ZuCommonNS::ZuColor color = page.getPrinterMarksLineColor();
    const double width = finiteOrZero(page.getPrinterMarksLineWidth());
    const double length = finiteOrZero(page.getPrinterMarksLineLength());
    const double zero = finiteOrZero(page.getPrinterMarksZeroMargin());
    if (width <= 0.0 || length <= 0.0)
        return;

    cairo_save(cr);
    cairo_set_source_rgb(cr, color.getRed() / 255.0, color.getGreen() / 255.0, color.getBlue() / 255.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double left = sheet.left, top = sheet.top;
    const double right = left + trimWidth, bottom = top + trimHeight;
    // Marks keep clear of the bleed, so that a trimmed sheet shows none of them.
    const Sheet bleed = Sheet::bleedOf(page);
    const double gap = std::max({zero, bleed.top, bleed.right, bleed.bottom, bleed.left});
    if (marks.cropAtTrim)
        cornerMarks(cr, left, top, right, bottom, gap, length);
    if (marks.cropAtBleed)
        cornerMarks(cr, left - bleed.left, top - bleed.top, right + bleed.right, bottom + bleed.bottom, zero, length);
    if (!marks.cross.isEmpty()) {
        const double away = gap + length / 2.0;
        const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
        registrationMark(cr, marks.cross, cx, top - away, length);
        registrationMark(cr, marks.cross, cx, bottom + away, length);
        registrationMark(cr, marks.cross, left - away, cy, length);
        registrationMark(cr, marks.cross, right + away, cy, length);
    }
    if (spine > 0.0) {
        // The spine of a cover: its two edges marked above and below the trim box.
        const double cx = (left + right) / 2.0;
        for (const double x : {cx - spine / 2.0, cx + spine / 2.0}) {
            line(cr, x, top - gap - length, x, top - gap);
            line(cr, x, bottom + gap, x, bottom + gap + length);
        }
    }
    cairo_restore(cr);
}

} // namespace GyrHost
