#include "BorderPainter.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>

namespace GyrHost {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;
using Point = std::array<double, 2>;

namespace {

// Below this width the lines of a multi-line style would be too thin to tell apart: the band is filled.
constexpr double s_narrowestLines = 3.0;

Point between(const Point& from, const Point& to, double t)
{
    return {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t};
}

void outlineBand(cairo_t* cr, const BorderSide& edge)
{
    cairo_move_to(cr, edge.corners[0][0], edge.corners[0][1]);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, edge.corners[i][0], edge.corners[i][1]);
    cairo_close_path(cr);
}

void fillBand(cairo_t* cr, const BorderSide& edge)
{
    outlineBand(cr, edge);
    cairo_fill(cr);
}

// The stretch of the band from `from` to `to`, as shares of its width from the outer edge.
BorderSide slice(const BorderSide& edge, double from, double to)
{
    const auto& c = edge.corners;
    BorderSide part = edge;
    part.corners = {between(c[0], c[3], from), between(c[1], c[2], from), between(c[1], c[2], to),
                    between(c[0], c[3], to)};
    part.width = edge.width * (to - from);
    return part;
}

// Round dots a width apart, or dashes three widths long with gaps as long, stroked the border's width wide.
void setDots(cairo_t* cr, ZuName style, double width)
{
    if (style == name::dotted) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const double pattern[] = {0.0, 2 * width};
        cairo_set_dash(cr, pattern, 2, 0);
    } else {
        const double dash = 3 * width;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, &dash, 1, 0);
    }
    cairo_set_line_width(cr, width);
}

void strokeStyled(cairo_t* cr, const BorderSide& edge, ZuName style)
{
    const BorderSide middle = slice(edge, 0.5, 0.5);
    setDots(cr, style, edge.width);
    cairo_move_to(cr, middle.corners[0][0], middle.corners[0][1]);
    cairo_line_to(cr, middle.corners[1][0], middle.corners[1][1]);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A length in points: a length as it stands, a number times `unit`; NaN for anything else.
double resolve(const ZuValue& value, double unit)
{
    if (value.isLength())
        return double(float(value.getLengthValue()));
    if (value.isNumber())
        return value.getRealValue() * unit;
    return NAN;
}

// The lines and gaps of a multi-line style from the outer edge inward, as shares of the band; empty for the styles
// of one band.
std::vector<double> bandShares(ZuName style, const BorderLines& lines, double width)
{
    std::vector<double> shares;
    const std::vector<ZuValue>* given = nullptr;
    switch (style) {
    case name::double_:
        shares = {1, 1, 1};
        given = &lines.threeBands();
        break;
    case name::thick_thin:
        shares = {2, 1, 1};
        given = &lines.threeBands();
        break;
    case name::thin_thick:
        shares = {1, 1, 2};
        given = &lines.threeBands();
        break;
    case name::triple:
        shares = {1, 1, 1, 1, 1};
        given = &lines.fiveBands();
        break;
    case name::thin_thick_thin:
        shares = {1, 1, 2, 1, 1};
        given = &lines.fiveBands();
        break;
    default:
        return {};
    }
    if (given->size() == shares.size()) {
        std::vector<double> thicknesses;
        for (const ZuValue& value : *given)
            thicknesses.push_back(resolve(value, width));
        double total = 0.0;
        for (double thickness : thicknesses)
            total += thickness;
        if (total > 0.0 && std::isfinite(total))
            shares = thicknesses;
    }
    double total = 0.0;
    for (double share : shares)
        total += share;
    for (double& share : shares)
        share /= total;
    return shares;
}

// The lines of a multi-line style: every other band, starting with the outer one.
void fillLines(cairo_t* cr, const BorderSide& edge, std::span<const double> shares)
{
    double from = 0.0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const double to = from + shares[i];
        if (i % 2 == 0 && to > from)
            fillBand(cr, slice(edge, from, to));
        from = to;
    }
}

// `waves` waves side by side along the band, each in its own stretch of it, clipped to the band's mitred ends.
void strokeWaves(cairo_t* cr, const BorderSide& edge, int waves, const GyrEngine::QmBorder::BorderWaveForm& form)
{
    const double width = edge.width / waves;
    const double length = resolve(form.first, width);
    double height = resolve(form.second, length);
    double thickness = resolve(form.third, width);
    if (!(length > 0.0) || !std::isfinite(length) || !(thickness > 0.0) || !std::isfinite(height + thickness)) {
        fillBand(cr, edge);
        return;
    }
    if (height + thickness > width) {
        const double scale = width / (height + thickness);
        height *= scale;
        thickness *= scale;
    }
    cairo_save(cr);
    outlineBand(cr, edge);
    cairo_clip(cr);
    cairo_set_line_width(cr, thickness);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    constexpr int s_stepsPerWave = 24;
    constexpr double s_maxWavePoints = 1e6;
    for (int k = 0; k < waves; ++k) {
        const BorderSide middle = slice(edge, (k + 0.5) / waves, (k + 0.5) / waves);
        const Point& start = middle.corners[0];
        const Point& end = middle.corners[1];
        const double dx = end[0] - start[0], dy = end[1] - start[1];
        const double run = std::hypot(dx, dy);
        if (!(run > 0.0))
            continue;
        // Along the side from its start, the wave swinging to either side of the middle line. A whole number of
        // half waves fits the side, so that the wave crosses the middle at both corners and meets the wave of the
        // next side there; it begins before the start and ends past the end, so that the clip cuts it at the
        // mitres.
        const double halfWaves = std::max(1.0, std::round(2 * run / length));
        const double fitted = 2 * run / halfWaves;
        const double ux = dx / run, uy = dy / run;
        const double reach = thickness + width;
        const double step = fitted / s_stepsPerWave;
        // Each point by its own count, so that a side too long for its steps to tell apart ends; one whose wave
        // would take more points than any page shows is drawn as its middle line.
        const double steps = std::floor((run + 2 * reach + step) / step);
        if (!(steps <= s_maxWavePoints)) {
            cairo_move_to(cr, start[0], start[1]);
            cairo_line_to(cr, end[0], end[1]);
            cairo_stroke(cr);
            continue;
        }
        bool first = true;
        for (int point = 0; point <= int(steps); ++point) {
            const double s = -reach + point * step;
            const double swing = height / 2 * std::sin(2 * std::numbers::pi * s / fitted);
            const double x = start[0] + ux * s - uy * swing;
            const double y = start[1] + uy * s + ux * swing;
            if (first)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The ring between two edges of a rounded border, from `from` to `to` of the way in.
void fillRing(cairo_t* cr, const RoundedBorder& border, double from, double to)
{
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    border.edgeAt(from).addPath(cr);
    border.edgeAt(to).addPath(cr);
    cairo_fill(cr);
}

// The sunken and raised styles, lit from the top left. A side that faces the light (the top and the left) is dark
// where the band sinks and light where it rises; a side turned away from it is the other way round. Inset sinks the
// whole band and outset raises it; groove sinks its outer half and raises the inner one, ridge raises the outer half.
struct LitHalves
{
    bool outerDark;
    bool innerDark;
};

std::optional<LitHalves> litHalves(ZuName style, bool facesLight)
{
    switch (style) {
    case name::inset:
        return LitHalves{facesLight, facesLight};
    case name::outset:
        return LitHalves{!facesLight, !facesLight};
    case name::groove:
        return LitHalves{facesLight, !facesLight};
    case name::ridge:
        return LitHalves{!facesLight, facesLight};
    default:
        return std::nullopt;
    }
}

// The two shades of the border's colour (the current source): halfway to black and halfway to white, so that every
// colour, black and white too, shows its light and its shadow.
struct Shades
{
    std::array<double, 4> dark;
    std::array<double, 4> light;

    static std::optional<Shades> ofSource(cairo_t* cr)
    {
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
        if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS)
            return std::nullopt;
        return Shades{{r / 2, g / 2, b / 2, a}, {(1 + r) / 2, (1 + g) / 2, (1 + b) / 2, a}};
    }
    void set(cairo_t* cr, bool darkShade) const
    {
        const std::array<double, 4>& c = darkShade ? dark : light;
        cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
    }
};

// Paints a lit style's two halves, `fillPart(from, to)` filling the part of the band between those shares of its
// width; false for the other styles and for a source that is no plain colour.
template <class FillPart> bool paintLit(cairo_t* cr, ZuName style, bool facesLight, FillPart fillPart)
{
    const std::optional<LitHalves> halves = litHalves(style, facesLight);
    const std::optional<Shades> shades = halves ? Shades::ofSource(cr) : std::nullopt;
    if (!shades)
        return false;
    cairo_save(cr);
    if (halves->outerDark == halves->innerDark) {
        shades->set(cr, halves->outerDark);
        fillPart(0.0, 1.0);
    } else {
        shades->set(cr, halves->outerDark);
        fillPart(0.0, 0.5);
        shades->set(cr, halves->innerDark);
        fillPart(0.5, 1.0);
    }
    cairo_restore(cr);
    return true;
}

// The line that splits a corner between its two sides: from the corner of the outer edge towards the corner of
// the inner edge, as far as the corner's curves and the sides' bands reach. `inX` and `inY` are the directions
// into the box (1 or -1), `across` and `down` the widths of the sides that meet there.
Point cornerSplit(double x, double y, const RoundedBox::Radius& radius, double inX, double inY, double across,
                  double down)
{
    const double reachX = std::max(radius[0], across), reachY = std::max(radius[1], down);
    double scale = std::numeric_limits<double>::infinity();
    if (across > 0.0)
        scale = reachX / across;
    if (down > 0.0)
        scale = std::min(scale, reachY / down);
    if (!std::isfinite(scale))
        return {x, y};
    return {x + inX * across * scale, y + inY * down * scale};
}

// The part of the box that falls to a side: its two outer corners and the lines that split them.
void clipToSide(cairo_t* cr, const RoundedBorder& border, RoundedBorder::Side side)
{
    using Box = RoundedBox;
    const Box& box = border.outer;
    const auto& w = border.widths;
    const Point corners[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    const Point splits[4] = {
        cornerSplit(box.left, box.top, box.radii[Box::TopLeft], 1, 1, w[RoundedBorder::Left], w[RoundedBorder::Top]),
        cornerSplit(box.right, box.top, box.radii[Box::TopRight], -1, 1, w[RoundedBorder::Right],
                    w[RoundedBorder::Top]),
        cornerSplit(box.right, box.bottom, box.radii[Box::BottomRight], -1, -1, w[RoundedBorder::Right],
                    w[RoundedBorder::Bottom]),
        cornerSplit(box.left, box.bottom, box.radii[Box::BottomLeft], 1, -1, w[RoundedBorder::Left],
                    w[RoundedBorder::Bottom]),
    };
    // A side runs from the corner of its own number to the next one, clockwise.
    const std::size_t start = std::size_t(side), end = (start + 1) % 4;
    cairo_move_to(cr, corners[start][0], corners[start][1]);
    cairo_line_to(cr, splits[start][0], splits[start][1]);
    cairo_line_to(cr, splits[end][0], splits[end][1]);
    cairo_line_to(cr, corners[end][0], corners[end][1]);
    cairo_close_path(cr);
    cairo_clip(cr);
}

} // namespace

RoundedBox RoundedBorder::edgeAt(double share) const
{
    return outer.inset(widths[Left] * share, widths[Top] * share, widths[Right] * share, widths[Bottom] * share);
}

bool RoundedBorder::roundsSide(Side side) const
{
    // The corners at the ends of each side, clockwise from the top.
    static constexpr RoundedBox::Corner s_ends[4][2] = {{RoundedBox::TopLeft, RoundedBox::TopRight},
                                                        {RoundedBox::TopRight, RoundedBox::BottomRight},
                                                        {RoundedBox::BottomRight, RoundedBox::BottomLeft},
                                                        {RoundedBox::BottomLeft, RoundedBox::TopLeft}};
    return !outer.isSquare(s_ends[side][0]) || !outer.isSquare(s_ends[side][1]);
}

void paintRoundedBorderSide(cairo_t* cr, const RoundedBorder& border, RoundedBorder::Side side, ZuName style,
                            const BorderLines& lines)
{
    const double width = border.widths[std::size_t(side)];
    const auto fillPart = [&](double from, double to) { fillRing(cr, border, from, to); };
    cairo_save(cr);
    clipToSide(cr, border, side);
    if (style == name::dotted || style == name::dashed) {
        setDots(cr, style, width);
        border.edgeAt(0.5).addPath(cr);
        cairo_stroke(cr);
    } else if (paintLit(cr, style, side == RoundedBorder::Top || side == RoundedBorder::Left, fillPart)) {
        // Painted in its two shades.
    } else if (const std::vector<double> shares = bandShares(style, lines, width);
               !shares.empty() && width >= s_narrowestLines) {
        double from = 0.0;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double to = from + shares[i];
            if (i % 2 == 0 && to > from)
                fillRing(cr, border, from, to);
            from = to;
        }
    } else {
        fillRing(cr, border, 0.0, 1.0);
    }
    cairo_restore(cr);
}

void clipToBorderParts(cairo_t* cr, const RoundedBox& outer, RoundedBorder::Side side, double width,
                       const std::vector<ZuCommonNS::ZuLength>& parts)
{
    const bool horizontal = side == RoundedBorder::Top || side == RoundedBorder::Bottom;
    double along = horizontal ? outer.left : outer.top;
    const double across = side == RoundedBorder::Top     ? outer.top
                          : side == RoundedBorder::Left  ? outer.left
                          : side == RoundedBorder::Right ? outer.right - width
                                                         : outer.bottom - width;
    // Drawn and undrawn stretches take turns; a side with no drawn stretch paints nothing.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double length = float(parts[i]);
        if (!std::isfinite(length))
            break;
        if (i % 2 == 0 && length > 0.0) {
            if (horizontal)
                cairo_rectangle(cr, along, across, length, width);
            else
                cairo_rectangle(cr, across, along, width, length);
        }
        along += length;
    }
    cairo_clip(cr);
}

GyrEngine::QmBorder::BorderWaveForm BorderLines::defaultWaveForm()
{
    return {ZuValue(6.0), ZuValue(0.125), ZuValue(0.5)};
}

BorderLines BorderLines::of(const GyrEngine::Area& area)
{
    BorderLines lines;
    lines.m_area = &area;
    return lines;
}

const BorderLines::Lines& BorderLines::read() const
{
    if (m_lines)
        return *m_lines;
    Lines& lines = m_lines.emplace();
    const GyrEngine::QmBorder* border = m_area ? m_area->getBorder() : nullptr;
    if (!border)
        return lines;
    if (const ZuValue thicknesses = m_area->getTrait(GyrEngine::fp::border_thicknesses); !thicknesses.isEmpty()) {
        auto read = [&](std::vector<ZuValue>& list, int count) {
            list.resize(std::size_t(count));
            if (!border->getBorderThicknesses(thicknesses, list.data(), count))
                list.clear();
        };
        read(lines.threeBands, 3);
        read(lines.fiveBands, 5);
    }
    if (const ZuValue wave = m_area->getTrait(GyrEngine::fp::border_wave_form); !wave.isEmpty())
        if (!border->getBorderWaveForm(wave, &lines.wave))
            lines.wave = defaultWaveForm();
    return lines;
}

void paintBorderSide(cairo_t* cr, const BorderSide& edge, ZuName style, const BorderLines& lines)
{
    switch (style) {
    case name::dashed:
    case name::dotted:
        strokeStyled(cr, edge, style);
        return;
    case name::wave:
    case name::wavy:
        strokeWaves(cr, edge, 1, lines.wave());
        return;
    case name::double_wave:
    case name::double_wavy:
        strokeWaves(cr, edge, 2, lines.wave());
        return;
    default:
        break;
    }
    // A band without a side of the box (a diagonal line, a collapsed cell border) faces no light: it is filled.
    const bool facesLight = edge.side.getName() == name::top || edge.side.getName() == name::left;
    if (!edge.side.isEmpty() &&
        paintLit(cr, style, facesLight, [&](double from, double to) { fillBand(cr, slice(edge, from, to)); }))
        return;
    const std::vector<double> shares = bandShares(style, lines, edge.width);
    if (shares.empty() || edge.width < s_narrowestLines)
        fillBand(cr, edge);
    else
        fillLines(cr, edge, shares);
}

} // namespace GyrHost
