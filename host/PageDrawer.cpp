#include "PageDrawer.h"

#include "BorderPainter.h"
#include "FormFieldDrawer.h"
#include "PaintColor.h"
#include "PdfDocument.h"
#include "PrinterMarks.h"
#include "ShadowDrawer.h"
#include "TableBorderDrawer.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/AreaOpacity.h"
#include "areas/text/LeaderArea.h"
#include "areas/text/QmLeader.h"
#include "areas/text/TextArea.h"
#include "common/ZuColor.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmStringWithGlyphInfo.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "traits/CellBorderReads.h"
#include "traits/QmBackground.h"
#include "traits/QmBorder.h"
#include "traits/QmSide.h"
#include "traits/QmTextDecoration.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace GyrHost {

using GyrEngine::Area;
using GyrEngine::QmSide;
using GyrEngine::QmTextDecoration;
using GyrEngine::TextArea;
using GyrEngine::ZuAreaRect;
using icu::UnicodeString;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuTransMatrix;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

// Appends the UTF-8 form of `units` code units of `text` from `start`, as ICU writes that substring (a surrogate
// without its partner in the range becomes U+FFFD), and answers the number of bytes appended. Text clusters are
// written one at a time, and a substring of its own for each cost more than the rest of drawing the cluster.
std::size_t appendUtf8(std::string& out, const UnicodeString& text, int start, int units)
{
    const char16_t* chars = text.getBuffer();
    units = std::min(units, text.length() - start);
    if (!chars || start < 0 || units <= 0)
        return 0;
    chars += start;
    // Most clusters are one ASCII character.
    if (units == 1 && chars[0] < 0x80) {
        out.push_back(char(chars[0]));
        return 1;
    }
    const std::size_t before = out.size();
    for (int i = 0; i < units;) {
        UChar32 c;
        U16_NEXT(chars, i, units, c);
        if (U_IS_SURROGATE(c))
            c = 0xFFFD;
        char bytes[U8_MAX_LENGTH];
        int length = 0;
        U8_APPEND_UNSAFE(bytes, length, c);
        out.append(bytes, std::size_t(length));
    }
    return out.size() - before;
}

// Areas still being laid out answer NaN for what is unknown; a NaN reaching cairo would spoil the whole file.
bool isDrawable(const ZuAreaRect& rect)
{
    return std::isfinite(float(rect.left)) && std::isfinite(float(rect.top)) && std::isfinite(float(rect.right)) &&
           std::isfinite(float(rect.bottom)) && rect.right > rect.left && rect.bottom > rect.top;
}

// A rectangle that may be empty: finite and not turned inside out.
bool isFiniteRect(const ZuAreaRect& rect)
{
    return std::isfinite(float(rect.left)) && std::isfinite(float(rect.top)) && std::isfinite(float(rect.right)) &&
           std::isfinite(float(rect.bottom)) && rect.right >= rect.left && rect.bottom >= rect.top;
}

// What an area shows of its content: the rectangle its clip keeps, else, for a viewport whose overflow hides what
// does not fit, its padding box; nothing for an area that shows all of it.
std::optional<ZuAreaRect> visibleRegion(const Area& area, const ZuAreaRect& content)
{
    if (!isDrawable(content))
        return std::nullopt;
    const ZuAreaRect clip = area.getClipRect();
    if (clip.right >= clip.left && clip.bottom >= clip.top)
        return ZuAreaRect(content.left + clip.left, content.top + clip.top, content.left + clip.right,
                          content.top + clip.bottom);
    if (!area.isViewportArea())
        return std::nullopt;
    switch (area.getOverflow(false)) {
    case name::hidden:
    case name::scroll:
    case name::error_if_overflow:
        return area.getPaddingRect();
    default:
        return std::nullopt;
    }
}

// Sets the source colour; false for no colour, which paints nothing.
bool setColor(cairo_t* cr, const ZuColor& color)
{
    std::array<double, 4> rgba;
    if (!rgbaOf(color, rgba))
        return false;
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

bool operator==(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

void applyMatrix(cairo_t* cr, const ZuTransMatrix& matrix)
{
    const double determinant = matrix.determinant();
    if (matrix == ZuTransMatrix() || !std::isfinite(determinant) || determinant == 0.0 || !std::isfinite(matrix.e) ||
        !std::isfinite(matrix.f))
        return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    cairo_transform(cr, &m);
}

// The frame of a reference area's children in its own reference frame: the corner of its content rectangle, the
// axes turned by its reference orientation.
ZuTransMatrix childFrame(const Area& reference, const ZuAreaRect& content)
{
    switch (((reference.getReferenceOrientation() / 90) % 4 + 4) % 4) {
    case 1:
        return ZuTransMatrix(0, -1, 1, 0, content.left, content.bottom);
    case 2:
        return ZuTransMatrix(-1, 0, 0, -1, content.right, content.bottom);
    case 3:
        return ZuTransMatrix(0, 1, -1, 0, content.right, content.top);
    default:
        return ZuTransMatrix::translation(content.left, content.top);
    }
}

const cairo_user_data_key_t s_faceKey{};
// The FreeType face of a document's font and the font whose bytes it reads.
const cairo_user_data_key_t s_documentFontKey{};

// Where the font puts its score lines, in points below the baseline (negative above it), and how thick they are.
struct ScoreMetrics
{
    double underlinePosition;
    double underlineThickness;
    double throughPosition;
    double throughThickness;
    double descent;
    double capHeight;
};

// The face's own metrics where it has them (the underline of its post table, the strikeout of its OS/2 table);
// otherwise a twentieth of the size for thickness, the underline a tenth of the size below the baseline and the
// line-through halfway up the x-height. The overline stands as far above the capitals as the underline lies below
// the baseline.
ScoreMetrics scoreMetrics(cairo_font_face_t* face, const ZuFontService_NS::FS_FontInfo& info, double size)
{
    const double scale = size / info.getUnitsPerEm();
    ScoreMetrics metrics{0.1 * size,
                         0.05 * size,
                         -0.5 * info.getXHeight() * scale,
                         0.05 * size,
                         info.getDescent() * scale,
                         info.getCapHeight() * scale};
    auto* ftFace = static_cast<FT_Face>(cairo_font_face_get_user_data(face, &s_faceKey));
    if (!ftFace || ftFace->units_per_EM == 0)
        return metrics;
    const double unit = size / ftFace->units_per_EM;
    if (ftFace->underline_thickness > 0) {
        metrics.underlinePosition = -ftFace->underline_position * unit;
        metrics.underlineThickness = ftFace->underline_thickness * unit;
    }
    metrics.throughThickness = metrics.underlineThickness;
    if (auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
        metrics.throughPosition = -os2->yStrikeoutPosition * unit;
        metrics.throughThickness = os2->yStrikeoutSize * unit;
    }
    return metrics;
}

// A length that the document gave, in points; NaN for none, for `auto` and for anything that is no length.
double givenLength(const ZuValue& value, double fontSize)
{
    if (!value.isLength())
        return NAN;
    if (value.getUnit() == ZuCommonNS::ZuUnitType::em)
        return value.getRealValue() * fontSize;
    return float(value.getLengthValue());
}

// A wavy score: a wave the thickness wide, swinging the thickness (at least half a point) to either side of the
// score, four swings to a wave length. Its phase is counted from the frame's origin, so that the waves of two runs
// side by side join.
constexpr double s_maxWaveSwings = 1e6;

void drawWave(cairo_t* cr, double left, double right, double y, double thickness)
{
    const double swing = std::max(thickness, 0.5);
    const double half = 2.0 * swing;
    // A cubic curve whose two control points stand 4/3 of the swing off the score peaks at the swing.
    const double control = swing * 4.0 / 3.0;
    cairo_save(cr);
    cairo_rectangle(cr, left, y - swing - thickness, right - left, 2.0 * (swing + thickness));
    cairo_clip(cr);
    // Only the waves that the page shows are drawn, and each by its own count: a score far off the page, or longer
    // than a step of the wave can tell apart from its start, makes none.
    double clipLeft = 0.0, clipTop = 0.0, clipRight = 0.0, clipBottom = 0.0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    left = std::max(left, clipLeft);
    right = std::min(right, clipRight);
    const double x = std::floor(left / (2.0 * half)) * 2.0 * half;
    const double swings = std::ceil((right - x) / half);
    if (!(swings > 0.0) || !(swings <= s_maxWaveSwings) || !(x + half > x)) {
        cairo_restore(cr);
        return;
    }
    cairo_move_to(cr, x, y);
    double side = -1.0;
    for (int k = 0; k < int(swings); ++k, side = -side) {
        const double from = x + k * half;
        cairo_curve_to(cr, from + half / 3.0, y + side * control, from + 2.0 * half / 3.0, y + side * control,
                       from + half, y);
    }
    cairo_set_line_width(cr, thickness);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// One score line across a run, from `left` to `right`, its middle `y` below the baseline's frame origin.
void drawScore(cairo_t* cr, double left, double right, double y, double thickness, ZuName style)
{
    if (!(thickness > 0.0) || !std::isfinite(thickness) || !std::isfinite(y) || !(right > left))
        return;
    if (style == name::wavy) {
        drawWave(cr, left, right, y, thickness);
        return;
    }
    if (style == name::groove || style == name::ridge) {
        // A rule lit from above: a groove's upper half lies in shadow, a ridge's lower half.
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
        if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &a) == CAIRO_STATUS_SUCCESS) {
            for (const bool upper : {true, false}) {
                const bool dark = upper == (style == name::groove);
                if (dark)
                    cairo_set_source_rgba(cr, r / 2, g / 2, b / 2, a);
                else
                    cairo_set_source_rgba(cr, (1 + r) / 2, (1 + g) / 2, (1 + b) / 2, a);
                cairo_rectangle(cr, left, upper ? y - thickness / 2 : y, right - left, thickness / 2);
                cairo_fill(cr);
            }
            cairo_set_source_rgba(cr, r, g, b, a);
            return;
        }
    }
    if (style == name::double_) {
        // Two lines of the thickness with one thickness between them, centred on the score.
        for (double shift : {-thickness, thickness}) {
            cairo_rectangle(cr, left, y + shift - thickness / 2, right - left, thickness);
            cairo_fill(cr);
        }
        return;
    }
    if (style == name::dotted || style == name::dashed) {
        if (style == name::dotted) {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            const double pattern[] = {0.0, 2 * thickness};
            cairo_set_dash(cr, pattern, 2, 0);
        } else {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            const double dash = 3 * thickness;
            cairo_set_dash(cr, &dash, 1, 0);
        }
        cairo_set_line_width(cr, thickness);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, right, y);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        return;
    }
    cairo_rectangle(cr, left, y - thickness / 2, right - left, thickness);
    cairo_fill(cr);
}

// The score lines of a text run from `left` to `right` on the baseline at `baseline`, in the current frame.
void drawDecoration(cairo_t* cr, const QmTextDecoration& decoration, const ScoreMetrics& metrics, double size,
                    const std::array<double, 4>& textColor, double left, double right, double baseline)
{
    // A score without a colour of its own takes the colour of the text.
    auto scoreColor = [&](const ZuColor& color) {
        std::array<double, 4> rgba;
        if (color.isInvalid())
            rgba = textColor;
        else if (!rgbaOf(color, rgba))
            return false;
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
        return true;
    };
    auto thickness = [&](const ZuValue& given, double fromFont) {
        const double length = givenLength(given, size);
        return std::isnan(length) ? fromFont : length;
    };
    cairo_save(cr);
    if (decoration.getUnderlineScore() && scoreColor(decoration.getUnderlineScoreColor())) {
        const double width = thickness(decoration.getUnderlineScoreWidth(), metrics.underlineThickness);
        // `under` puts the line below the descenders; a length, that far below the baseline.
        const ZuValue position = decoration.getUnderlineScorePosition();
        double below = givenLength(position, size);
        if (std::isnan(below))
            below = position.getNameValue() == name::under ? metrics.descent + width : metrics.underlinePosition;
        drawScore(cr, left, right, baseline + below, width, decoration.getUnderlineScoreStyle());
    }
    if (decoration.getOverlineScore() && scoreColor(decoration.getOverlineScoreColor())) {
        const double width = thickness(decoration.getOverlineScoreWidth(), metrics.underlineThickness);
        drawScore(cr, left, right, baseline - metrics.capHeight - std::max(metrics.underlinePosition, width), width,
                  decoration.getOverlineScoreStyle());
    }
    if (decoration.getThroughScore() && scoreColor(decoration.getThroughScoreColor())) {
        const double width = thickness(decoration.getThroughScoreWidth(), metrics.throughThickness);
        drawScore(cr, left, right, baseline + metrics.throughPosition, width, decoration.getThroughScoreStyle());
    }
    cairo_restore(cr);
}

FT_Library freeType()
{
    // Font faces can outlive the drawer in cairo's caches, and they need their library to be freed; it lives as
    // long as the process.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

} // namespace

PageDrawer::PageDrawer() = default;

PageDrawer::~PageDrawer()
{
    for (auto& [key, face] : m_faces)
        if (face)
            cairo_font_face_destroy(face);
    for (auto& [font, face] : m_documentFaces)
        if (face)
            cairo_font_face_destroy(face);
}

void PageDrawer::drawPage(PdfDocument& pdf, const Area& page)
{
    // The cells of the pages drawn before may have been freed, and their places taken by this page's.
    if (m_cellBorders)
        m_cellBorders->clear();
    m_levelParent = nullptr;
    m_lineFrame = {};
    m_page = page.getAreaName() == name::PageViewport ? &page : nullptr;
    ZuAreaRect box = page.getBorderRect();
    double width = box.getWidth(), height = box.getHeight();
    if (!isDrawable(box)) {
        box = ZuAreaRect(0, 0, 0, 0);
        width = page.getWidth();
        height = page.getHeight();
    }
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0)
        width = 595.0, height = 842.0; // a page that knows no size still counts as one
    if (m_pageTitle.empty())
        page.getPageTitle().toUTF8String(m_pageTitle);
    // A crop offset or a bleed puts the trimmed page on a larger sheet, with the printer marks around it.
    const Sheet sheet = Sheet::of(page);
    cairo_t* cr = pdf.beginPage(sheet.widthAround(width), sheet.heightAround(height));
    drawPrinterMarks(cr, page, sheet, width, height);
    // What lies beyond the bleed (a spread region reaching over the fold) stays off the sheet.
    const Sheet bleed = Sheet::bleedOf(page);
    cairo_rectangle(cr, sheet.left - bleed.left, sheet.top - bleed.top, bleed.widthAround(width),
                    bleed.heightAround(height));
    cairo_clip(cr);
    cairo_translate(cr, sheet.left - float(box.left), sheet.top - float(box.top));
    drawArea(cr, page);
    showWaitingText(cr);
    pdf.endPage();
    m_page = nullptr;
}

void PageDrawer::drawArea(cairo_t* cr, const Area& area)
{
    // An ellipsis line shows only as the markers of the lines it stands beside.
    if (area.getAreaName() == name::EllipsingText || isCutAway(area))
        return;
    // A translucent area is painted whole into a group of its own, which then shows through at its opacity: where
    // its content overlaps, the lower parts do not show through the upper ones.
    const float opacity = GyrEngine::getOpacity(area);
    const ZuTransMatrix transform = area.getTransform();
    // Text areas are most of a page. One that is opaque, untransformed and without a border leaves cairo's state as
    // it found it: whatever drawing it sets, it sets inside a save of its own, and it clips nothing. It needs no
    // save here.
    const bool keepsState = area.isTextArea() && !area.isViewportArea() && !area.isReferenceArea() && opacity >= 1.0f &&
                            transform == ZuTransMatrix() && area.getBorder() == nullptr;
    if (!keepsState)
        cairo_save(cr);
    applyMatrix(cr, transform);
    if (opacity < 1.0f)
        beginGroup(cr);
    markDestinations(cr, area);
    const bool link = beginLink(cr, area);
    // Outer shadows lie below the background, inset ones above it; both below the border.
    // Only an area with rounded corners or shadows needs its border box here.
    const RoundedBox borderBox = RoundedBox::mayBeRounded(area) ? RoundedBox::borderBoxOf(area) : RoundedBox{};
    // Shadows are painted without showing the text before them; a band waiting shows at least.
    if (area.getBorder() && area.hasFlag(GyrEngine::AreaFlag::SpecialBorder))
        showWaitingBand(cr);
    drawBoxShadows(cr, area, borderBox, false);
    if (area.canHaveBackground())
        drawBackground(cr, area, borderBox);
    drawBoxShadows(cr, area, borderBox, true);
    // A border is drawn wherever the area has one, also on the areas that take none from properties but carry
    // one as traits: column rules and revision bars.
    if (hasCollapsedBorders(area))
        drawCollapsedBorders(cr, area, borderBox);
    else if (area.getBorder())
        drawBorders(cr, area, borderBox);
    if (area.getBorder() && area.hasFlag(GyrEngine::AreaFlag::SpecialBorder))
        drawDiagonalBorders(cr, area);
    if (area.isCSS() && area.canHaveBorder())
        drawOutline(cr, area, borderBox);
    if (area.isTextArea()) {
        drawLineMarkBackground(cr, static_cast<const TextArea&>(area));
        drawText(cr, static_cast<const TextArea&>(area));
    }
    if (const GyrEngine::QmLeader* leader = area.getLeader(); leader && leader->getPattern() == name::rule)
        drawRule(cr, area, leader->getRuleStyle());
    if (const auto* graphic = zu_cast<GyrEngine::GraphicArea>(&area)) {
        showWaitingText(cr);
        m_images.draw(cr, *graphic);
    }
    if (area.getAreaName() == name::FormField) {
        showWaitingText(cr);
        drawFormField(cr, area);
    }

    // Only a viewport clips and only a reference area frames its children: the content rectangle, which the others
    // (every text area among them) would find for nothing, is found for these alone.
    std::optional<ZuAreaRect> visible;
    if (area.isViewportArea() || area.isReferenceArea()) {
        const ZuAreaRect content = area.getContentRect();
        visible = visibleRegion(area, content);
        if (visible) {
            showWaitingText(cr);
            cairo_rectangle(cr, visible->left, visible->top, visible->getWidth(), visible->getHeight());
            cairo_clip(cr);
        }
        // An empty reference area still frames its children (the container of an empty ruby base holds its
        // annotation).
        if (area.isReferenceArea() && isFiniteRect(content))
            applyMatrix(cr, childFrame(area, content));
    }
    // The lines of a block or flow that ends with an ellipsis line are marked where they pass the clip; a
    // reference area inside has a clip of its own.
    const Area* outerEllipsis = m_ellipsisLine;
    if (const Area* last = area.getLastChildArea(); last && last->getAreaName() == name::EllipsingText)
        m_ellipsisLine = last;
    else if (area.isReferenceArea())
        m_ellipsisLine = nullptr;
    // Side floats stand first among the children of their flow, yet lie over the blocks that flow round them: they
    // are drawn after the flow's other children, so that those blocks' backgrounds do not cover them.
    bool sideFloats = false;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::RelativeFloat)
            sideFloats = true;
        else if (m_ellipsisLine && !m_cut.active && child->getAreaName() == name::Line)
            drawLine(cr, *child);
        else
            drawArea(cr, *child);
    }
    for (const Area* child = sideFloats ? area.getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea())
        if (child->getAreaName() == name::RelativeFloat)
            drawArea(cr, *child);
    m_ellipsisLine = outerEllipsis;
    // Text drawn inside the clip is shown before the clip is lifted.
    if (visible)
        showWaitingText(cr);
    if (link)
        endLink(cr);
    if (opacity < 1.0f)
        endGroup(cr, opacity);
    if (!keepsState)
        cairo_restore(cr);
}

void PageDrawer::drawLine(cairo_t* cr, const Area& line)
{
    double clipLeft = 0.0, clipTop = 0.0, clipRight = 0.0, clipBottom = 0.0;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    double left = 0.0, right = 0.0;
    if (line.isVerticalWritingMode() || !lineContentExtent(line, left, right)) {
        drawArea(cr, line);
        return;
    }
    const LineEllipsis markers = LineEllipsis::of(*m_ellipsisLine, ZuCommonNS::isRightToLeft(line.getWritingMode()));
    constexpr double slack = 0.01;
    const bool cutsRight = markers.right && right > clipRight + slack;
    const bool cutsLeft = markers.left && left < clipLeft - slack;
    if (!cutsRight && !cutsLeft) {
        drawArea(cr, line);
        return;
    }
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    m_cut = LineCut{.active = true,
                    .keepLeft = cutsLeft ? clipLeft + markers.leftWidth : -unbounded,
                    .keepRight = cutsRight ? clipRight - markers.rightWidth : unbounded,
                    .keptLeft = unbounded,
                    .keptRight = -unbounded};
    drawArea(cr, line);
    const LineCut cut = m_cut;
    m_cut = LineCut{};
    // Each marker stands right beside the glyphs kept; with none kept, where the line's content starts.
    const bool keptAny = cut.keptRight >= cut.keptLeft;
    m_cut.baseline = cut.baseline;
    m_cut.hasBaseline = cut.hasBaseline;
    if (cutsRight)
        drawMarker(cr, *markers.right, keptAny ? cut.keptRight : std::max(left, clipLeft));
    if (cutsLeft)
        drawMarker(cr, *markers.left, (keptAny ? cut.keptLeft : std::min(right, clipRight)) - markers.leftWidth);
    m_cut = LineCut{};
}

void PageDrawer::drawMarker(cairo_t* cr, const Area& marker, double left)
{
    const ZuAreaRect box = marker.getAllocationRect();
    const Area* text = marker.getFirstChildArea();
    while (text && !text->isTextArea())
        text = text->getNextSiblingArea();
    if (!text || !std::isfinite(float(box.left)))
        return;
    // On the baseline of the text it follows.
    const ZuAreaRect textBox = text->getAllocationRect();
    const double markerBaseline = double(textBox.top) + double(text->getBaselineBefore());
    const double dy = m_cut.hasBaseline && std::isfinite(markerBaseline) ? m_cut.baseline - markerBaseline : 0.0;
    cairo_save(cr);
    cairo_translate(cr, left - double(box.left), dy);
    drawArea(cr, marker);
    cairo_restore(cr);
}

bool PageDrawer::isCutAway(const Area& area) const
{
    if (!m_cut.active)
        return false;
    const ZuName kind = area.getAreaName();
    if (kind != name::GraphicViewport && kind != name::InlineViewport && kind != name::Leader)
        return false;
    const ZuAreaRect box = area.getAllocationRect();
    return std::isfinite(float(box.left)) && std::isfinite(float(box.right)) &&
           !m_cut.keeps(double(box.left), double(box.right));
}

void PageDrawer::markDestinations(cairo_t* cr, const Area& area)
{
    if (area.getIDCount() == 0)
        return;
    const ZuAreaRect box = area.getBorderRect();
    double x = std::isfinite(float(box.left)) ? float(box.left) : 0.0;
    double y = std::isfinite(float(box.top)) ? float(box.top) : 0.0;
    cairo_user_to_device(cr, &x, &y);
    for (ZuName id : area.getIDs()) {
        std::string name;
        id.toString().toUTF8String(name);
        if (name.empty() || !m_destinations.insert(name).second)
            continue;
        markTag(cr, CAIRO_TAG_DEST, PdfDocument::destination(name, x, y));
    }
}

bool PageDrawer::beginLink(cairo_t* cr, const Area& area)
{
    // A link inside a link (a block that takes its link over) is already covered.
    if (m_inLink || !area.isLink())
        return false;
    const ZuAreaRect box = area.getBorderRect();
    if (!isDrawable(box))
        return false;
    std::string attributes;
    std::string target;
    if (ZuName internal = area.getInternalDestination(); internal != ZuName()) {
        internal.toString().toUTF8String(target);
        attributes = PdfDocument::internalLink(target);
    } else if (UnicodeString external = area.getExternalDestination(); !external.isEmpty()) {
        external.toUTF8String(target);
        attributes = PdfDocument::externalLink(target);
    } else {
        return false;
    }
    // The link covers the area's border box, in the page's points.
    double x1 = float(box.left), y1 = float(box.top), x2 = float(box.right), y2 = float(box.bottom);
    cairo_user_to_device(cr, &x1, &y1);
    cairo_user_to_device(cr, &x2, &y2);
    char rect[128];
    std::snprintf(rect, sizeof rect, " rect=[%d %d %d %d]", int(std::floor(std::min(x1, x2))),
                  int(std::floor(std::min(y1, y2))), int(std::ceil(std::fabs(x2 - x1))),
                  int(std::ceil(std::fabs(y2 - y1))));
    attributes += rect;
    m_inLink = true;
    // Inside a translucent group the link is marked later, whole: its rectangle says where it is.
    if (m_groups > 0) {
        markTag(cr, CAIRO_TAG_LINK, attributes);
        return true;
    }
    showWaitingText(cr);
    cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
    return true;
}

void PageDrawer::endLink(cairo_t* cr)
{
    m_inLink = false;
    if (m_groups > 0)
        return;
    showWaitingText(cr);
    cairo_tag_end(cr, CAIRO_TAG_LINK);
}

void PageDrawer::markTag(cairo_t* cr, const char* tag, const std::string& attributes)
{
    if (m_groups > 0) {
        m_tagsInGroups.emplace_back(tag, attributes);
        return;
    }
    cairo_tag_begin(cr, tag, attributes.c_str());
    cairo_tag_end(cr, tag);
}

void PageDrawer::beginGroup(cairo_t* cr)
{
    showWaitingText(cr);
    cairo_push_group(cr);
    ++m_groups;
}

void PageDrawer::endGroup(cairo_t* cr, double opacity)
{
    showWaitingText(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
    if (--m_groups > 0)
        return;
    for (const auto& [tag, attributes] : m_tagsInGroups) {
        cairo_tag_begin(cr, tag, attributes.c_str());
        cairo_tag_end(cr, tag);
    }
    m_tagsInGroups.clear();
}

void PageDrawer::drawBackground(cairo_t* cr, const Area& area, const RoundedBox& borderBox)
{
    // Most areas that may have a background have none, neither a colour nor an image; their boxes are not looked for.
    const GyrEngine::QmBackground* background = area.getBackground();
    if (!background)
        return;
    // The colour fills the clip box of the bottom layer.
    std::array<double, 4> rgba;
    if (rgbaOf(area.getBackgroundColor(), rgba)) {
        const int layers = background->getLayersCount();
        const ZuAreaRect box = layers > 0 ? background->getClipRect(layers - 1) : area.getPaddingRect();
        if (isDrawable(box)) {
            showWaitingText(cr);
            cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
            if (borderBox.isRounded())
                borderBox.insetTo(float(box.left), float(box.top), float(box.right), float(box.bottom)).addPath(cr);
            else
                cairo_rectangle(cr, box.left, box.top, box.getWidth(), box.getHeight());
            cairo_fill(cr);
        }
    }
    if (background->hasBackgroundImage()) {
        showWaitingText(cr);
        m_images.drawBackground(cr, area, borderBox.isRounded() ? &borderBox : nullptr);
    }
}

// A rule leader fills its content rectangle, the rule's thickness high, in the leader's colour.
void PageDrawer::drawRule(cairo_t* cr, const Area& area, ZuName style)
{
    const ZuAreaRect box = area.getContentRect();
    if (!isDrawable(box) || style == name::none || !setColor(cr, area.getColor()))
        return;
    showWaitingText(cr);
    cairo_save(cr);
    // A rule's thickness is its whole height: a double rule's two lines and the space between them take a third
    // each, where a double score of text takes its thickness for each line.
    const double height = box.getHeight();
    const double thickness = style == name::double_ ? height / 3 : height;
    drawScore(cr, box.left, box.right, (box.top + box.bottom) / 2, thickness, style);
    cairo_restore(cr);
}

void PageDrawer::drawBorders(cairo_t* cr, const Area& area, const RoundedBox& borderBox)
{
    const GyrEngine::QmBorder* border = area.getBorder();
    const ZuAreaRect outer = area.getBorderRect();
    const ZuAreaRect inner = area.getPaddingRect();
    // The padding box may be empty: an empty block's (an HTML rule's) borders still show.
    if (!border || !isDrawable(outer) || !isFiniteRect(inner))
        return;
    const double l = outer.left, t = outer.top, r = outer.right, b = outer.bottom;
    const double il = inner.left, it = inner.top, ir = inner.right, ib = inner.bottom;
    const BorderSide sides[] = {
        {GyrEngine::QmSide_top, {{{l, t}, {r, t}, {ir, it}, {il, it}}}, it - t, true},
        {GyrEngine::QmSide_right, {{{r, t}, {r, b}, {ir, ib}, {ir, it}}}, r - ir, false},
        {GyrEngine::QmSide_bottom, {{{r, b}, {l, b}, {il, ib}, {ir, ib}}}, b - ib, true},
        {GyrEngine::QmSide_left, {{{l, b}, {l, t}, {il, it}, {il, ib}}}, il - l, false},
    };
    const BorderLines lines = BorderLines::of(area);
    const RoundedBorder ring{borderBox.isRounded() ? borderBox : RoundedBox{l, t, r, b, {}},
                             {it - t, r - ir, b - ib, il - l}};
    std::vector<ZuCommonNS::ZuLength> parts;
    for (std::size_t i = 0; i < std::size(sides); ++i) {
        const BorderSide& edge = sides[i];
        const auto side = RoundedBorder::Side(i);
        if (!(edge.width > 0.0))
            continue;
        const ZuName style = border->getBorderStyle(edge.side);
        if (style == name::none || style == name::hidden || !setColor(cr, border->getBorderColor(edge.side)))
            continue;
        showWaitingText(cr);
        const bool inParts = border->getBorderParts(edge.side, parts);
        if (inParts) {
            cairo_save(cr);
            clipToBorderParts(cr, ring.outer, side, edge.width, parts);
        }
        if (ring.roundsSide(side))
            paintRoundedBorderSide(cr, ring, side, style, lines);
        else
            paintBorderSide(cr, edge, style, lines);
        if (inParts)
            cairo_restore(cr);
    }
}

void PageDrawer::drawOutline(cairo_t* cr, const Area& area, const RoundedBox& borderBox)
{
    const ZuName style = area.getTrait(GyrEngine::fp::outline_style).getNameValue();
    if (style.isEmpty() || style == name::none || style == name::hidden)
        return;
    // The inner boxes of an element (the block inside its viewport) leave the outline to the outermost.
    if (const Area* parent = area.getParentArea();
        parent && parent->getFObject() == area.getFObject() && parent->canHaveBorder())
        return;
    const ZuValue widthValue = area.getTrait(GyrEngine::fp::outline_width);
    const double width = widthValue.isLength() ? double(float(widthValue.getLengthValue())) : 0.0;
    const ZuAreaRect box = area.getBorderRect();
    if (!(width > 0.0) || !std::isfinite(width) || !isDrawable(box))
        return;
    // An outline without a colour of its own (currentcolor) takes the area's.
    const ZuColor given = area.getTrait(GyrEngine::fp::outline_color).getColorValue();
    if (!setColor(cr, given.isInvalid() ? area.getColor() : given))
        return;
    const RoundedBox inner =
        borderBox.isRounded() ? borderBox : RoundedBox{box.left, box.top, box.right, box.bottom, {}};
    const RoundedBorder ring{inner.outset(width, true), {width, width, width, width}};
    // `auto` leaves the look to the host: a solid line.
    const ZuName painted = style == name::auto_ ? ZuName(name::solid) : style;
    const BorderLines lines;
    showWaitingText(cr);
    for (const auto side : {RoundedBorder::Top, RoundedBorder::Right, RoundedBorder::Bottom, RoundedBorder::Left})
        paintRoundedBorderSide(cr, ring, side, painted, lines);
}

void PageDrawer::paintCollapsedBand(cairo_t* cr, const BorderBand& band, const BorderLines& lines, bool mayWait)
{
    std::array<double, 4> rgba;
    if (band.style == name::none || band.style == name::hidden || !rgbaOf(band.color, rgba))
        return;
    // A solid band that is a rectangle of the page along its own direction, in cairo's fixed units, may wait.
    std::array<std::array<double, 2>, 4> page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        double x = band.corners[i][0], y = band.corners[i][1];
        cairo_user_to_device(cr, &x, &y);
        page[i] = {std::nearbyint(x * 256.0) / 256.0, std::nearbyint(y * 256.0) / 256.0};
    }
    // The corners run outer start, outer end, inner end, inner start: along the band from the first to the second.
    const std::size_t along = band.horizontal ? 1 : 0, across = band.horizontal ? 0 : 1;
    const bool rectangle = page[0][along] == page[1][along] && page[2][along] == page[3][along] &&
                           page[0][across] == page[3][across] && page[1][across] == page[2][across] &&
                           page[0][across] != page[1][across] && page[0][along] != page[3][along];
    if (mayWait && band.style == name::solid && rectangle) {
        const BandRect rect{std::min(page[0][0], page[2][0]), std::min(page[0][1], page[2][1]),
                            std::max(page[0][0], page[2][0]), std::max(page[0][1], page[2][1])};
        // Only an opaque vertical band waits: where it runs on across a row's rule, the two overlap.
        if (std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.top) &&
            std::isfinite(rect.bottom) && (band.horizontal || rgba[3] >= 1.0)) {
            waitBand(cr, rect, rgba, band.horizontal);
            return;
        }
    }
    // Painted now, before the bands waiting, which only a paint of the same colour may pass.
    if (m_bands.waiting() && !(m_bands.color == rgba))
        showWaitingBand(cr);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    paintBorderSide(cr, BorderSide{GyrEngine::QmSide(), band.corners, band.width, band.horizontal}, band.style, lines);
}

namespace {

// A length of the page that covers more than a pixel at any resolution it is likely shown at (36 dpi and finer).
constexpr double s_wholePixel = 2.0;

} // namespace

bool PageDrawer::WaitingBands::crosses(const BandRect& above, const BandRect& below) const
{
    // The rules along the gap, painted or waiting, each cell's stretch meeting the next one's, taken together from
    // the one where the band starts.
    const auto along = [&](const BandRect& rule) { return rule.top == above.bottom && rule.bottom == below.top; };
    const auto reaches = [&](double from, const auto& wanted) {
        if (horizontalWaits && along(horizontal) && wanted(horizontal))
            return horizontal.right;
        for (const BandRect& rule : crossed)
            if (along(rule) && wanted(rule))
                return rule.right;
        return from;
    };
    double right =
        reaches(below.left, [&](const BandRect& rule) { return rule.left <= below.left && below.left < rule.right; });
    if (right == below.left)
        return false;
    for (;;) {
        const double next =
            reaches(right, [&](const BandRect& rule) { return rule.left == right && rule.right > right; });
        if (next == right)
            break;
        right = next;
    }
    // A renderer that sets each rectangle on whole pixels sets a band narrower than a pixel on the whole pixel where
    // its left edge falls, which may lie past the end of the rules: the rules then leave that pixel of the gap open.
    return below.right <= right && right - below.left >= s_wholePixel;
}

void PageDrawer::waitBand(cairo_t* cr, const BandRect& rect, const std::array<double, 4>& color, bool horizontal)
{
    if (m_bands.waiting() && !(m_bands.color == color))
        showWaitingBand(cr);
    m_bands.color = color;
    if (horizontal) {
        BandRect& rule = m_bands.horizontal;
        if (m_bands.horizontalWaits && rule.top == rect.top && rule.bottom == rect.bottom && rule.right == rect.left) {
            rule.right = rect.right;
            return;
        }
        // A rule that does not run on is painted, and the vertical bands waiting may cross it.
        if (m_bands.horizontalWaits)
            paintWaitingRule(cr);
        rule = rect;
        m_bands.horizontalWaits = true;
        return;
    }
    // A vertical band was painted at once, setting the texts on either side of it apart. It waits only while the
    // rule of its row waits, which is painted wherever the bands waiting are, as it was before: so bands are painted
    // between two texts only where one was before.
    if (!m_bands.horizontalWaits) {
        fillBandRect(cr, rect, color);
        return;
    }
    m_bands.passedText = true;
    m_bands.lastDeferred = rect;
    const auto line = std::find_if(m_bands.vertical.begin(), m_bands.vertical.end(), [&](const BandRect& waiting) {
        return waiting.left == rect.left && waiting.right == rect.right;
    });
    if (line == m_bands.vertical.end()) {
        // A page of many tables side by side could keep a line waiting for each of their columns, and every band
        // would look through them all: past a few dozen the oldest is painted.
        constexpr std::size_t mostLines = 64;
        if (m_bands.vertical.size() == mostLines) {
            fillBandRect(cr, m_bands.vertical.front(), color);
            m_bands.vertical.erase(m_bands.vertical.begin());
        }
        m_bands.vertical.push_back(rect);
        return;
    }
    // Each piece covers pixels of its own on such a renderer only where it is at least a pixel high; the line joined
    // covers the same then.
    if (rect.bottom - rect.top >= s_wholePixel && (line->bottom == rect.top || m_bands.crosses(*line, rect))) {
        line->bottom = rect.bottom;
        return;
    }
    fillBandRect(cr, *line, color);
    *line = rect;
}

void PageDrawer::fillBandRect(cairo_t* cr, const BandRect& rect, const std::array<double, 4>& color)
{
    m_bands.passedText = false;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, color[0], color[1], color[2], color[3]);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

void PageDrawer::paintBandBetweenTexts(cairo_t* cr)
{
    // The line of the vertical band that waited last: the rule along the row goes on waiting as it would have, and
    // so do the lines of the bands before, the table's first edge among them.
    auto line = std::find_if(m_bands.vertical.begin(), m_bands.vertical.end(), [&](const BandRect& waiting) {
        return waiting.left == m_bands.lastDeferred.left && waiting.right == m_bands.lastDeferred.right;
    });
    if (line == m_bands.vertical.end())
        line = m_bands.vertical.empty() ? line : m_bands.vertical.end() - 1;
    if (line == m_bands.vertical.end())
        return;
    fillBandRect(cr, *line, m_bands.color);
    m_bands.vertical.erase(line);
}

void PageDrawer::paintWaitingRule(cairo_t* cr)
{
    // Only the last few painted are kept: a vertical band crosses the rule of the row where it ends, painted a
    // few rules before.
    constexpr std::size_t kept = 16;
    fillBandRect(cr, m_bands.horizontal, m_bands.color);
    if (m_bands.crossed.size() == kept)
        m_bands.crossed.erase(m_bands.crossed.begin());
    m_bands.crossed.push_back(m_bands.horizontal);
    m_bands.horizontalWaits = false;
}

void PageDrawer::showWaitingBand(cairo_t* cr)
{
    if (m_bands.horizontalWaits)
        fillBandRect(cr, m_bands.horizontal, m_bands.color);
    for (const BandRect& line : m_bands.vertical)
        fillBandRect(cr, line, m_bands.color);
    m_bands.horizontalWaits = false;
    m_bands.vertical.clear();
    m_bands.crossed.clear();
}

void PageDrawer::drawDiagonalBorders(cairo_t* cr, const Area& area)
{
    const GyrEngine::QmBorder* border = area.getBorder();
    const ZuAreaRect box = area.getBorderRect();
    if (!isDrawable(box))
        return;
    const BorderLines lines = BorderLines::of(area);
    using Direction = GyrEngine::QmBorder::DiagonalDirection;
    for (const Direction direction : {Direction::TopLeftToBottomRight, Direction::TopRightToBottomLeft}) {
        const ZuName style = border->getDiagonalBorderStyle(direction);
        const double width = float(border->getDiagonalBorderWidth(direction));
        if (style.isEmpty() || style == name::none || style == name::hidden || !(width > 0.0) || !std::isfinite(width))
            continue;
        // A line without a colour of its own takes the area's, as its borders do.
        const ZuColor given = border->getDiagonalBorderColor(direction);
        if (!setColor(cr, given.isInvalid() ? area.getColor() : given))
            continue;
        const bool down = direction == Direction::TopLeftToBottomRight;
        const std::array<double, 2> from{down ? double(box.left) : double(box.right), box.top};
        const std::array<double, 2> to{down ? double(box.right) : double(box.left), box.bottom};
        // The band of the line, its width across it, clipped to the box it crosses.
        const double length = std::hypot(to[0] - from[0], to[1] - from[1]);
        const double acrossX = -(to[1] - from[1]) / length * width / 2,
                     acrossY = (to[0] - from[0]) / length * width / 2;
        const BorderSide band{GyrEngine::QmSide(),
                              {{{from[0] + acrossX, from[1] + acrossY},
                                {to[0] + acrossX, to[1] + acrossY},
                                {to[0] - acrossX, to[1] - acrossY},
                                {from[0] - acrossX, from[1] - acrossY}}},
                              width,
                              false};
        showWaitingText(cr);
        cairo_save(cr);
        cairo_rectangle(cr, box.left, box.top, box.getWidth(), box.getHeight());
        cairo_clip(cr);
        paintBorderSide(cr, band, style, lines);
        cairo_restore(cr);
    }
}

void PageDrawer::drawCollapsedBorders(cairo_t* cr, const Area& cell, const RoundedBox& borderBox)
{
    const BorderLines lines = BorderLines::of(cell);
    if (!m_cellBorders)
        m_cellBorders = std::make_unique<GyrEngine::CellBorderReads>();
    const std::vector<BorderBand> bands = collapsedBorderBands(cell, *m_cellBorders);
    if (bands.empty())
        return;
    // The cell's bands follow the text before them. That text may pass the bands waiting from the cells before if
    // all are of one colour; otherwise they show first.
    const GlyphPaint& text = m_waiting.paint;
    if (!m_waiting.glyphs.empty() &&
        !(m_bands.waiting() && text.color == m_bands.color && !(text.strokeWidth > 0.0) && !text.shadowsOf))
        showWaitingBand(cr);
    showText(cr);
    // A cell in a rounded corner of its table paints its straight bands outside the corner, and the corner as the
    // ring of a rounded border in the styles of the two table edges that meet there.
    std::vector<std::array<double, 4>> corners;
    RoundedBorder ring{borderBox, {}};
    if (borderBox.isRounded()) {
        const ZuAreaRect inner = cell.getPaddingRect();
        ring.widths = {float(inner.top) - borderBox.top, borderBox.right - float(inner.right),
                       borderBox.bottom - float(inner.bottom), float(inner.left) - borderBox.left};
        for (const auto corner :
             {RoundedBox::TopLeft, RoundedBox::TopRight, RoundedBox::BottomLeft, RoundedBox::BottomRight}) {
            const bool left = corner == RoundedBox::TopLeft || corner == RoundedBox::BottomLeft;
            const bool top = corner == RoundedBox::TopLeft || corner == RoundedBox::TopRight;
            if (borderBox.isSquare(corner) || !isFiniteRect(inner))
                continue;
            corners.push_back(borderBox.cornerRegion(corner,
                                                     ring.widths[left ? RoundedBorder::Left : RoundedBorder::Right],
                                                     ring.widths[top ? RoundedBorder::Top : RoundedBorder::Bottom]));
        }
    }
    // The bands are clipped to the box, less its rounded corners. Box and corners reach a little past the box's
    // edges, the same way, so that the clip has no edge along them for the bands to show at.
    constexpr double beyond = 1.0;
    const auto addBeyond = [&](double left, double top, double right, double bottom) {
        left = left == borderBox.left ? left - beyond : left;
        top = top == borderBox.top ? top - beyond : top;
        right = right == borderBox.right ? right + beyond : right;
        bottom = bottom == borderBox.bottom ? bottom + beyond : bottom;
        cairo_move_to(cr, left, top);
        cairo_line_to(cr, right, top);
        cairo_line_to(cr, right, bottom);
        cairo_line_to(cr, left, bottom);
        cairo_close_path(cr);
    };
    // No band waits past the clip of rounded corners, nor is one painted inside it.
    if (!corners.empty())
        showWaitingBand(cr);
    cairo_save(cr);
    if (!corners.empty()) {
        addBeyond(borderBox.left, borderBox.top, borderBox.right, borderBox.bottom);
        for (const auto& [left, top, right, bottom] : corners)
            addBeyond(left, top, right, bottom);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    for (const BorderBand& band : bands)
        paintCollapsedBand(cr, band, lines, corners.empty());
    cairo_restore(cr);
    const GyrEngine::QmBorder* border = cell.getBorder();
    static constexpr std::pair<GyrEngine::QmSideEnum, RoundedBorder::Side> s_sides[] = {
        {GyrEngine::QmSide_top, RoundedBorder::Top},
        {GyrEngine::QmSide_right, RoundedBorder::Right},
        {GyrEngine::QmSide_bottom, RoundedBorder::Bottom},
        {GyrEngine::QmSide_left, RoundedBorder::Left}};
    for (const auto& [left, top, right, bottom] : corners) {
        cairo_save(cr);
        addBeyond(left, top, right, bottom);
        cairo_clip(cr);
        for (const auto& [side, ringSide] : s_sides) {
            const ZuName style = border->getBorderStyle(side);
            if (!(ring.widths[ringSide] > 0.0) || style == name::none || style == name::hidden ||
                !setColor(cr, border->getBorderColor(side)))
                continue;
            paintRoundedBorderSide(cr, ring, ringSide, style, lines);
        }
        cairo_restore(cr);
    }
}

namespace {

// For the text of a leader that repeats it, the number of copies it holds; 0 when the text is not such a run.
int leaderCopies(const TextArea& text, int length)
{
    const auto* leader = zu_cast<GyrEngine::LeaderArea>(text.getParentArea());
    if (!leader || leader->getRepeatCount() < 2 || length % leader->getRepeatCount() != 0)
        return 0;
    return leader->getRepeatCount();
}

// For the text of a leader that holds `copies` copies of it: the characters of one copy and the space after each
// copy but the last. Zero length when the text is not such a run or its copies need no spreading.
std::pair<int, double> leaderCopySpacing(const TextArea& text, int length, int copies, double natural)
{
    if (copies == 0)
        return {0, 0.0};
    const double extra = double(text.getIPDimRange().value) - natural;
    if (!(extra > 0.0) || !std::isfinite(extra))
        return {0, 0.0};
    return {length / copies, extra / double(copies - 1)};
}

} // namespace

void PageDrawer::drawLineMarkBackground(cairo_t* cr, const TextArea& mark)
{
    // Text areas take their backgrounds from the inline areas around them; a mark has none and carries its own.
    if (mark.getFObject())
        return;
    const ZuValue background = mark.getTrait(GyrEngine::fp::background_color);
    if (!background.isColor())
        return;
    const ZuAreaRect box = mark.getAllocationRect();
    std::array<double, 4> rgba;
    if (isDrawable(box) && rgbaOf(background.getColorValue(), rgba)) {
        showWaitingText(cr);
        // The colour is set inside a save: a text area leaves cairo's state as it found it.
        cairo_save(cr);
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
        cairo_rectangle(cr, box.left, box.top, box.getWidth(), box.getHeight());
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

namespace {

// How a run's glyphs are painted: filled in its colour, outlined where it has a stroke; false when neither shows.
bool paintOfText(const TextArea& text, GlyphPaint& paint)
{
    // Text without a colour of its own still shows its outline, when it has one.
    const bool filled = rgbaOf(text.getColor(), paint.color);
    // A finished run with an outline says so in its attributes; only such a run is asked for its stroke, which
    // every run inherits.
    ZuColor strokeColor;
    if (text.hasAttributeNS(ZuName(), name::text_stroke_width)) {
        const double strokeWidth = text.getTextStroke(strokeColor);
        if (strokeWidth > 0.0 && std::isfinite(strokeWidth) && rgbaOf(strokeColor, paint.strokeColor))
            paint.strokeWidth = strokeWidth;
    }
    return filled || paint.strokeWidth != 0.0;
}

} // namespace

bool PageDrawer::WaitingText::joins(cairo_font_face_t* runFace, double runSize, double runStretch,
                                    const GlyphPaint& runPaint, const cairo_matrix_t& frame) const
{
    return face == runFace && size == runSize && stretch == runStretch && paint == runPaint && matrix == frame;
}

void PageDrawer::WaitingText::setStyle(cairo_font_face_t* runFace, double runSize, double runStretch,
                                       const GlyphPaint& runPaint, const cairo_matrix_t& frame)
{
    face = runFace;
    size = runSize;
    stretch = runStretch;
    paint = runPaint;
    matrix = frame;
}

void PageDrawer::WaitingText::dropFront(const Mark& end)
{
    glyphs.erase(glyphs.begin(), glyphs.begin() + std::ptrdiff_t(end.glyphs));
    clusters.erase(clusters.begin(), clusters.begin() + std::ptrdiff_t(end.clusters));
    utf8.erase(0, end.utf8);
}

void PageDrawer::WaitingText::truncate(const Mark& start)
{
    glyphs.resize(start.glyphs);
    clusters.resize(start.clusters);
    utf8.resize(start.utf8);
}

bool PageDrawer::readsFromEnd(const TextArea& text)
{
    const Area* parent = text.getParentArea();
    if (!parent)
        return (text.getBidiLevel() & 1) != 0;
    if (parent != m_levelParent) {
        m_parentLevel = parent->getBidiLevel();
        m_levelParent = parent;
    }
    return (m_parentLevel & 1) != 0;
}

void PageDrawer::drawText(cairo_t* cr, const TextArea& text)
{
    const GyrFont::QmStringWithGlyphInfo* run = text.getTextWithGlyphInfo();
    const ZuFontService_NS::FS_FontInfo* face = run ? run->getShapedFace() : nullptr;
    if (!face || !run->hasGlyphs() || face->getUnitsPerEm() <= 0)
        return;
    const double size = text.getFontSize();
    // Horizontal text reads only the left and top of its allocation rectangle.
    const auto [left, top] = text.getAllocationOriginOnLine(m_page, m_lineFrame);
    const double baseline = top + text.getBaselineBefore();
    if (!(size > 0.0) || !std::isfinite(size) || !std::isfinite(float(left)) || !std::isfinite(baseline))
        return;
    cairo_font_face_t* fontFace = this->fontFace(*face);
    GlyphPaint paint;
    if (!fontFace || !paintOfText(text, paint))
        return;
    // The decoration traits say whether the text may have shadows.
    if (text.getTextDecoration()) {
        paint.shadowsOf = &text;
        cairo_get_matrix(cr, &m_textFrame);
    }
    if (ZuCommonNS::isVertical(text.getWritingMode())) {
        drawVerticalText(cr, text, fontFace, paint);
        return;
    }

    // A condensed or expanded font is the face scaled across: its advances and its outlines.
    const GyrFont::QmFont* font = text.getFont(false);
    const double stretch = font && font->getStretchFactor() > 0.0f ? double(font->getStretchFactor()) : 1.0;
    // The run is laid out where it would join the waiting text, in buffers that serve from page to page: a page
    // draws thousands of runs, and most join the run before them.
    const WaitingText::Mark start = m_waiting.mark();
    HorizontalRunExtent shown;
    layOutClusters(text, *run, size / face->getUnitsPerEm(), stretch, left, baseline, shown);
    if (m_waiting.glyphs.size() == start.glyphs) {
        m_waiting.truncate(start);
        return;
    }
    if (m_cut.active && !m_cut.hasBaseline) {
        m_cut.baseline = baseline;
        m_cut.hasBaseline = true;
    }
    joinLaidOutText(cr, fontFace, size, stretch, paint, start);
    if (const QmTextDecoration* decoration = text.getTextDecoration()) {
        double scoreLeft = left, scoreRight = left + shown.natural;
        if (m_cut.active) {
            scoreLeft = shown.shownLeft;
            scoreRight = shown.shownRight;
        }
        // The text shows first, so that the scores lie on it in the order of painting.
        showWaitingText(cr);
        drawDecoration(cr, *decoration, scoreMetrics(fontFace, *face, size), size, paint.color, scoreLeft, scoreRight,
                       baseline);
    }
}

// Each cluster of the run becomes one text cluster of the PDF: its characters and the glyphs drawn for them.
// The clusters are kept in reading order. A run at an odd bidi level reads from right to left, so its first
// cluster ends at the right edge of the run and each one after it stands to the left of the one before; the
// glyphs inside a cluster are always in drawing order.
void PageDrawer::layOutClusters(const TextArea& text, const GyrFont::QmStringWithGlyphInfo& run, double scale,
                                double stretch, double left, double baseline, HorizontalRunExtent& shown)
{
    const double across = scale * stretch;
    const bool fromEnd = readsFromEnd(text);
    const UnicodeString& characters = run.getText();
    const auto records = run.getGlyphPositions();
    const int length = run.length();
    // Read once: the loop below writes through members, which the compiler must otherwise take to change it.
    const bool cutting = m_cut.active;
    std::vector<cairo_glyph_t>& glyphs = m_waiting.glyphs;
    std::vector<cairo_text_cluster_t>& clusters = m_waiting.clusters;
    std::string& utf8 = m_waiting.utf8;
    auto advanceOf = [across](std::span<const GyrFont::ShapedGlyph> cluster) {
        double advance = 0.0;
        for (const GyrFont::ShapedGlyph& glyph : cluster)
            advance += glyph.xAdvance * across;
        return advance;
    };
    // The copies of a leader's pattern stand one pattern width apart: the text area is as wide as the copies and
    // the gaps between them, so what its width adds to the glyphs' own advances is shared out after each copy.
    const int copies = leaderCopies(text, length);
    // The advances of the whole run are needed before its clusters are placed only to spread a leader's copies
    // or to start from the run's right end; otherwise they are summed as the clusters are placed, in the same
    // order, unit by unit.
    const bool naturalFirst = fromEnd || copies > 0;
    if (naturalFirst)
        for (int offset = 0; offset < length; ++offset)
            shown.natural += advanceOf(run.getClusterGlyphs(offset));
    const auto [copyLength, copyGap] = leaderCopySpacing(text, length, copies, shown.natural);
    const auto gapAfter = [&, copyLength = copyLength, copyGap = copyGap](int end) {
        return copyLength > 0 && end % copyLength == 0 && end < length ? copyGap : 0.0;
    };
    double x = left;
    if (fromEnd) {
        // The gaps stand between whole copies of the leader pattern only.
        const int wholeCopies = copyLength > 0 ? length / copyLength : 0;
        x += shown.natural + (copyLength > 0 ? copyGap * (wholeCopies - 1) : 0.0);
    }
    double natural = shown.natural;
    for (int offset = 0; offset < length;) {
        const auto index = static_cast<std::size_t>(offset);
        const int units =
            index < records.size() && records[index].startsCluster() ? std::max<int>(1, records[index].count) : 1;
        const std::span<const GyrFont::ShapedGlyph> clusterGlyphs = run.getClusterGlyphs(offset);
        const double advance = advanceOf(clusterGlyphs);
        if (!naturalFirst) {
            natural += advance;
            // The units after a cluster's first hold no glyphs of their own, as a rule.
            for (int unit = offset + 1; unit < offset + units && unit < length; ++unit)
                natural += advanceOf(run.getClusterGlyphs(unit));
        }
        if (fromEnd)
            x -= advance;
        double pen = x;
        int glyphCount = 0;
        // A line cut for its ellipsis drops the clusters that would run under the marker.
        const bool kept = !cutting || m_cut.keeps(x, x + advance);
        if (kept && cutting) {
            m_cut.kept(x, x + advance);
            shown.shownLeft = std::min(shown.shownLeft, x);
            shown.shownRight = std::max(shown.shownRight, x + advance);
        }
        for (const GyrFont::ShapedGlyph& glyph : clusterGlyphs) {
            if (kept && glyph.glyphID != GyrFont::s_noGlyph) {
                glyphs.push_back({glyph.glyphID, pen + glyph.xOffset * across, baseline - glyph.yOffset * scale});
                ++glyphCount;
            }
            pen += glyph.xAdvance * across;
        }
        if (!fromEnd)
            x += advance + gapAfter(offset + units);
        else
            x -= gapAfter(offset + units);
        const std::size_t characterBytes = kept ? appendUtf8(utf8, characters, offset, units) : 0;
        if (characterBytes > 0 || glyphCount > 0)
            clusters.push_back({static_cast<int>(characterBytes), glyphCount});
        offset += units;
    }
    shown.natural = natural;
}

void PageDrawer::joinLaidOutText(cairo_t* cr, cairo_font_face_t* face, double size, double stretch,
                                 const GlyphPaint& paint, const WaitingText::Mark& start)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Shadows lie under the run, over what was painted before it; the text before the run shows first.
    if (paint.shadowsOf || (start.glyphs > 0 && !m_waiting.joins(face, size, stretch, paint, matrix))) {
        showWaitingBand(cr);
        showText(cr, start);
    }
    m_waiting.setStyle(face, size, stretch, paint, matrix);
    if (paint.shadowsOf) {
        cairo_save(cr);
        cairo_set_font_face(cr, face);
        cairo_matrix_t fontMatrix;
        cairo_matrix_init_scale(&fontMatrix, size * stretch, size);
        cairo_set_font_matrix(cr, &fontMatrix);
        drawTextShadows(cr, *paint.shadowsOf, m_textFrame, m_waiting.glyphs, paint.color);
        cairo_restore(cr);
    }
}

void PageDrawer::addText(cairo_t* cr, cairo_font_face_t* face, double size, double stretch, const GlyphPaint& paint,
                         const std::vector<cairo_glyph_t>& glyphs, const std::vector<cairo_text_cluster_t>& clusters,
                         const std::string& utf8)
{
    if (paint.shadowsOf) {
        // Under the run, over what was painted before it.
        showWaitingText(cr);
        cairo_save(cr);
        cairo_set_font_face(cr, face);
        cairo_matrix_t fontMatrix;
        cairo_matrix_init_scale(&fontMatrix, size * stretch, size);
        cairo_set_font_matrix(cr, &fontMatrix);
        drawTextShadows(cr, *paint.shadowsOf, m_textFrame, glyphs, paint.color);
        cairo_restore(cr);
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (!m_waiting.glyphs.empty() && !m_waiting.joins(face, size, stretch, paint, matrix))
        showWaitingText(cr);
    m_waiting.setStyle(face, size, stretch, paint, matrix);
    m_waiting.glyphs.insert(m_waiting.glyphs.end(), glyphs.begin(), glyphs.end());
    m_waiting.clusters.insert(m_waiting.clusters.end(), clusters.begin(), clusters.end());
    m_waiting.utf8 += utf8;
}

void PageDrawer::showWaitingText(cairo_t* cr)
{
    // No text waits from before the band: a cell shows the text before it paints its bands.
    showWaitingBand(cr);
    showText(cr);
}

void PageDrawer::showText(cairo_t* cr)
{
    showText(cr, m_waiting.mark());
}

void PageDrawer::showText(cairo_t* cr, const WaitingText::Mark& end)
{
    if (end.glyphs == 0)
        return;
    if (m_bands.passedText)
        paintBandBetweenTexts(cr);
    cairo_save(cr);
    cairo_set_matrix(cr, &m_waiting.matrix);
    cairo_set_font_face(cr, m_waiting.face);
    cairo_matrix_t fontMatrix;
    cairo_matrix_init_scale(&fontMatrix, m_waiting.size * m_waiting.stretch, m_waiting.size);
    cairo_set_font_matrix(cr, &fontMatrix);
    const GlyphPaint& paint = m_waiting.paint;
    const int glyphCount = static_cast<int>(end.glyphs);
    if (paint.color[3] > 0.0) {
        cairo_set_source_rgba(cr, paint.color[0], paint.color[1], paint.color[2], paint.color[3]);
        cairo_show_text_glyphs(cr, m_waiting.utf8.data(), static_cast<int>(end.utf8), m_waiting.glyphs.data(),
                               glyphCount, m_waiting.clusters.data(), static_cast<int>(end.clusters),
                               cairo_text_cluster_flags_t(0));
    }
    // The outline is stroked over the filled glyphs, half of its width outside them and half inside.
    if (paint.strokeWidth > 0.0) {
        cairo_glyph_path(cr, m_waiting.glyphs.data(), glyphCount);
        cairo_set_source_rgba(cr, paint.strokeColor[0], paint.strokeColor[1], paint.strokeColor[2],
                              paint.strokeColor[3]);
        cairo_set_line_width(cr, paint.strokeWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    m_waiting.dropFront(end);
}

cairo_font_face_t* PageDrawer::fontFace(const ZuFontService_NS::FS_FontInfo& face)
{
    // Runs come in long stretches of one face; the face is held, so that no other can take its address.
    if (&face != m_lastFace.get()) {
        std::string path;
        face.getFilePath().toUTF8String(path);
        m_lastFontFace = path.empty() ? documentFontFace(face) : fontFace(path, face.getFaceIndex());
        m_lastFace = &face;
    }
    return m_lastFontFace;
}

cairo_font_face_t* PageDrawer::documentFontFace(const ZuFontService_NS::FS_FontInfo& face)
{
    auto [entry, isNew] = m_documentFaces.try_emplace(&face, nullptr);
    if (!isNew)
        return entry->second;
    const std::string_view data = face.getFontData();
    FT_Library library = freeType();
    FT_Face ftFace = nullptr;
    if (!library || data.empty() ||
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()), FT_Long(data.size()),
                           face.getFaceIndex(), &ftFace) != 0)
        return nullptr;
    // FreeType reads the bytes that the font's face holds, so the font stays until the FreeType face is done, with
    // the last reference to the cairo face (which cairo's caches may keep past the drawer).
    struct Owned
    {
        FT_Face ftFace;
        ZuCommonNS::ZuPtr<const ZuFontService_NS::FS_FontInfo> font;
    };
    auto* owned = new Owned{ftFace, &face};
    cairo_font_face_t* made = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_set_user_data(made, &s_documentFontKey, owned, [](void* data) {
            auto* done = static_cast<Owned*>(data);
            FT_Done_Face(done->ftFace);
            delete done;
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        FT_Done_Face(ftFace);
        delete owned;
        return nullptr;
    }
    // The face's own metrics are read through the key every face has; the owner above frees it.
    cairo_font_face_set_user_data(made, &s_faceKey, ftFace, nullptr);
    entry->second = made;
    return made;
}

cairo_font_face_t* PageDrawer::fontFace(const std::string& path, int faceIndex)
{
    auto [entry, isNew] = m_faces.try_emplace({path, faceIndex}, nullptr);
    if (!isNew)
        return entry->second;
    FT_Library library = freeType();
    FT_Face ftFace = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), faceIndex, &ftFace) != 0)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    // The FreeType face goes with the last reference to the cairo face.
    if (cairo_font_face_set_user_data(face, &s_faceKey, ftFace, [](void* data) {
            FT_Done_Face(static_cast<FT_Face>(data));
        }) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ftFace);
        return nullptr;
    }
    entry->second = face;
    return face;
}

} // namespace GyrHost
