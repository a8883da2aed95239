/*
 * Paints a form field as layers between one cairo save and its restore, so the caller's context
 * comes back unchanged. The padding rectangle serves first as clip and as frame; the mark or arrow
 * comes next and the text last, on top. The field type, read once as a name, picks the parts, and
 * the helpers that choose the text answer an empty string when there is none to show.
 */
#include "FormFieldDrawer.h"

#include "areas/Area.h"
#include "common/ZuColor.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace GyrHost {

using GyrEngine::Area;
using GyrEngine::isTrueKeyword;
using GyrEngine::ZuAreaRect;
using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace fp = GyrEngine::fp;
namespace name = ZuCommonNS::name;

namespace {

// Maps an empty value to an empty string, so that callers need only test for empty text.
UnicodeString textOf(const ZuValue& value)
{
    return value.isEmpty() ? UnicodeString() : value.toString();
}

// The text shown in a list or combo box: the selected option's text (an option line is "text" or
// "value TAB text").
UnicodeString selectedOption(const Area& field)
{
    const UnicodeString options = textOf(field.getTrait(fp::form_field_option));
    // The index counts from 1, and anything lower is raised to 1. With the options "a TAB Apple"
    // and "b TAB Banana" and an index of 2, the first line ends at 7, the second starts at 8, its
    // tab is at 1 within the line, and "Banana" is returned.
    const int wanted = std::max(1, int(field.getTrait(fp::field_selected_index).getIntegerValue()));
    int line = 1;
    int start = 0;
    while (start < options.length()) {
        int end = options.indexOf(u'\n', start);
        if (end < 0)
            end = options.length();
        if (line == wanted) {
            UnicodeString entry(options, start, end - start);
            const int tab = entry.indexOf(u'\t');
            return tab < 0 ? entry : UnicodeString(entry, tab + 1);
        }
        ++line;
        start = end + 1;
    }
    // Reached when there are no options or the index lies past the last line. A trailing newline
    // opens no further line, as `start` then equals the length.
    return {};
}

// Types not named here, check boxes and radio buttons among them, give no text, so only their mark
// is drawn.
UnicodeString shownText(const Area& field, ZuName type)
{
    if (type == name::button)
        return textOf(field.getTrait(fp::field_button_caption));
    if (type == name::listbox || type == name::combobox)
        return selectedOption(field);
    if (type == name::text)
        return textOf(field.getTrait(fp::field_value));
    return {};
}

void setSource(cairo_t* cr, const ZuCommonNS::ZuColor& color)
{
    if (color.isNone() || color.isInvalid())
        cairo_set_source_rgb(cr, 0, 0, 0);
    else
        cairo_set_source_rgb(cr, color.getRed() / 255.0, color.getGreen() / 255.0, color.getBlue() / 255.0);
}

} // namespace

void drawFormField(cairo_t* cr, const Area& field)
{
    const ZuName type = field.getTrait(fp::field_type).getNameValue();
    const ZuAreaRect box = field.getPaddingRect();
    const double width = float(box.right) - float(box.left);
    const double height = float(box.bottom) - float(box.top);
    // Leaves before cairo_save(), so that the early return needs no matching restore.
    if (type == name::hidden || !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        return;
    const double left = float(box.left), top = float(box.top);
    cairo_save(cr);
    cairo_rectangle(cr, left, top, width, height);
    // Keeps the rectangle as the current path for the frame below. The clip cuts off the outer
    // half of that stroke: of the 0.5 wide line, 0.25 shows.
    cairo_clip_preserve(cr);
    if (!field.getBorder()) {
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke_preserve(cr);
    }
    // The preserving calls leave the rectangle in the path; without this, the first stroke or fill
    // below would take in the whole box as well.
    cairo_new_path(cr);
    setSource(cr, field.getColor());

    const double size = std::max(1.0, double(float(field.getFontSize())));
    const double middleX = left + width / 2, middleY = top + height / 2;
    const double mark = std::min(width, height) * 0.3;
    if (type == name::checkbox && isTrueKeyword(field.getTrait(fp::field_checked).getNameValue())) {
        cairo_set_line_width(cr, std::max(0.5, mark * 0.3));
        cairo_move_to(cr, middleX - mark, middleY);
        cairo_line_to(cr, middleX - mark * 0.3, middleY + mark * 0.7);
        cairo_line_to(cr, middleX + mark, middleY - mark * 0.8);
        cairo_stroke(cr);
    } else if (type == name::radio && isTrueKeyword(field.getTrait(fp::field_radio_flag).getNameValue())) {
        cairo_arc(cr, middleX, middleY, mark, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    double textRight = left + width;
    if (type == name::combobox) {
        // The drop-down arrow, in a square at the end of the box.
        const double side = std::min(height, width / 2);
        // `textRight` becomes the left edge of the arrow's square. A box 40 by 10 at 0 gives a
        // side of 10 and an edge at 30, with the arrow between 32.5 and 37.5; the cap on the side
        // leaves at least half of a narrow box.
        textRight -= side;
        cairo_move_to(cr, textRight + side * 0.25, top + height / 2 - side * 0.15);
        cairo_line_to(cr, textRight + side * 0.75, top + height / 2 - side * 0.15);
        cairo_line_to(cr, textRight + side * 0.5, top + height / 2 + side * 0.2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }

    std::string utf8;
    shownText(field, type).toUTF8String(utf8);
    if (!utf8.empty()) {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_font_extents_t font;
        cairo_font_extents(cr, &font);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, utf8.c_str(), &extents);
        const double pad = std::min(2.0, width / 10);
        double x = left + pad;
        // Centres the caption by its advance: 30 in a box of 50 starts 10 in. A caption of 60
        // would start at -5, so it starts at the padding instead and the clip cuts its end.
        if (type == name::button)
            x = left + std::max(pad, (textRight - left - extents.x_advance) / 2);
        // Centres the font's ascent and descent, not the ink of this text, so the baseline does
        // not depend on the letters. With height 20, ascent 9 and descent 3 it lies 13 below the
        // top.
        const double y = top + (height + font.ascent - font.descent) / 2;
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, utf8.c_str());
    }
    cairo_restore(cr);
}

} // namespace GyrHost
