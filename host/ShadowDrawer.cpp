#include "ShadowDrawer.h"

#include "PaintColor.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "properties/FPNames.h"
#include "traits/QmBorder.h"
#include "traits/QmTextDecoration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace GyrHost {

using GyrEngine::Area;
using GyrEngine::QmBorder;
namespace name = ZuCommonNS::name;

namespace {

// How far apart the outlines of a fade stand, at most, and how many a fade has at most: a step of about a pixel at
// the resolutions pages are viewed at, and no more outlines than a wide blur needs to look smooth.
constexpr double s_fadeStep = 0.75;
constexpr int s_mostFadeOutlines = 24;

// One outline of a fade: how far it is grown beyond the shadow's own outline (negative: shrunk), and the opacity
// it adds over what the outlines outside it painted.
struct FadeOutline
{
    double growth;
    double alpha;
};

// The outlines that paint a shadow of opacity `alpha` whose edge is blurred by `blur`, from the outermost in; one
// outline of the shadow's own size for a sharp edge.
std::vector<FadeOutline> fadeOf(double blur, double alpha, int mostOutlines = s_mostFadeOutlines)
{
    if (!(blur > 0.0) || !std::isfinite(blur))
        return {{0.0, alpha}};
    const int outlines = std::clamp(int(std::ceil(2.0 * blur / s_fadeStep)), 2, mostOutlines);
    const double deviation = blur / 2.0;
    std::vector<FadeOutline> fade;
    double painted = 0.0;
    for (int i = 0; i < outlines; ++i) {
        const double growth = blur * (1.0 - (2.0 * i + 1.0) / outlines);
        // Between this outline and the next the shadow is as dark as the blurred edge is halfway between them;
        // inside the last one it is whole.
        const double halfway = blur * (1.0 - (2.0 * i + 2.0) / outlines);
        const double coverage = i + 1 == outlines ? 1.0 : 0.5 * std::erfc(halfway / (deviation * std::numbers::sqrt2));
        const double wanted = alpha * coverage;
        fade.push_back({growth, 1.0 - (1.0 - wanted) / (1.0 - painted)});
        painted = wanted;
    }
    return fade;
}

// The number of layers of a shadow list: one more than the commas between them.
int layerCount(const ZuCommonNS::ZuValue& list)
{
    if (list.isEmpty() || list.getNameValue() == name::none)
        return 0;
    ZuCommonNS::ZuTokenizer tokens(list.toString());
    int layers = 1;
    for (ZuCommonNS::ZuValue token = tokens.nextTokenValueFunc(false); !token.isEmpty();
         token = tokens.nextTokenValueFunc(false))
        if (token.isDelimiter(u','))
            ++layers;
    return layers;
}

// A rectangle round both boxes with room for a fade of `reach`.
void addBounds(cairo_t* cr, const RoundedBox& a, const RoundedBox& b, double reach)
{
    const double left = std::min(a.left, b.left) - reach, top = std::min(a.top, b.top) - reach;
    const double right = std::max(a.right, b.right) + reach, bottom = std::max(a.bottom, b.bottom) + reach;
    cairo_rectangle(cr, left, top, right - left, bottom - top);
}

void drawOuterShadow(cairo_t* cr, const RoundedBox& borderBox, const QmBorder::BoxShadow& shadow,
                     const std::array<double, 4>& rgba)
{
    const RoundedBox shape =
        borderBox.outset(float(shadow.spread), true).shifted(float(shadow.offsetX), float(shadow.offsetY));
    if (shape.isEmpty())
        return;
    const double blur = float(shadow.blur);
    cairo_save(cr);
    // Outside the border box only: what the box covers, the shadow does not darken, even where the box is clear.
    addBounds(cr, shape, borderBox, blur + 1.0);
    borderBox.addPath(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (const FadeOutline& outline : fadeOf(blur, rgba[3])) {
        const RoundedBox level = shape.outset(outline.growth, false);
        if (level.isEmpty())
            continue;
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], outline.alpha);
        level.addPath(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawInsetShadow(cairo_t* cr, const RoundedBox& paddingBox, const QmBorder::BoxShadow& shadow,
                     const std::array<double, 4>& rgba)
{
    // The shadow is what lies outside the hole that the padding box, moved and shrunk, leaves in it.
    const RoundedBox hole =
        paddingBox.outset(-float(shadow.spread), true).shifted(float(shadow.offsetX), float(shadow.offsetY));
    const double blur = float(shadow.blur);
    cairo_save(cr);
    paddingBox.addPath(cr);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const FadeOutline& outline : fadeOf(blur, rgba[3])) {
        addBounds(cr, paddingBox, paddingBox, 1.0);
        // The shadow's outline grows as the hole shrinks; once the hole is gone the shadow fills the box.
        if (const RoundedBox level = hole.outset(-outline.growth, false); !level.isEmpty())
            level.addPath(cr);
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], outline.alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

bool isDrawable(const QmBorder::BoxShadow& shadow)
{
    for (float length : {float(shadow.offsetX), float(shadow.offsetY), float(shadow.blur), float(shadow.spread)})
        if (!std::isfinite(length))
            return false;
    return shadow.valid;
}

// A fade of text needs fewer outlines than a box's to look smooth at the size of glyphs.
constexpr int s_mostTextFadeOutlines = 8;

void drawTextShadow(cairo_t* cr, const cairo_matrix_t& textFrame, const std::vector<cairo_glyph_t>& glyphs,
                    const GyrEngine::QmTextDecoration::TextShadow& shadow, const std::array<double, 4>& rgba)
{
    // The offsets, from the text's frame into that of the glyphs.
    double dx = float(shadow.offsetX), dy = float(shadow.offsetY);
    cairo_matrix_transform_distance(&textFrame, &dx, &dy);
    cairo_device_to_user_distance(cr, &dx, &dy);
    cairo_save(cr);
    cairo_translate(cr, dx, dy);
    const int count = static_cast<int>(glyphs.size());
    const double blur = float(shadow.blur);
    const std::vector<FadeOutline> fade = fadeOf(blur, rgba[3], s_mostTextFadeOutlines);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (const FadeOutline& outline : fade) {
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], outline.alpha);
        if (outline.growth > 0.0) {
            // Beyond the glyphs only, so that no part of them is painted twice in one outline.
            cairo_save(cr);
            double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
            cairo_clip_extents(cr, &left, &top, &right, &bottom);
            cairo_rectangle(cr, left, top, right - left, bottom - top);
            cairo_glyph_path(cr, glyphs.data(), count);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_glyph_path(cr, glyphs.data(), count);
            cairo_set_line_width(cr, 2.0 * outline.growth);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_glyph_path(cr, glyphs.data(), count);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace

void drawBoxShadows(cairo_t* cr, const Area& area, const RoundedBox& borderBox, bool inset)
{
    const QmBorder* border = area.getBorder();
    if (!border || !area.hasFlag(GyrEngine::AreaFlag::SpecialBorder) || borderBox.isEmpty())
        return;
    const int layers = layerCount(area.getTrait(GyrEngine::fp::box_shadow));
    if (layers == 0)
        return;
    RoundedBox paddingBox;
    if (inset) {
        const GyrEngine::ZuAreaRect padding = area.getPaddingRect();
        paddingBox =
            borderBox.insetTo(float(padding.left), float(padding.top), float(padding.right), float(padding.bottom));
        if (paddingBox.isEmpty() || !std::isfinite(paddingBox.width()) || !std::isfinite(paddingBox.height()))
            return;
    }
    // The last layer first, so that the first one lies on top.
    for (int layer = layers - 1; layer >= 0; --layer) {
        const QmBorder::BoxShadow shadow = border->getBoxShadow(layer);
        std::array<double, 4> rgba;
        if (shadow.inset != inset || !isDrawable(shadow) || !rgbaOf(shadow.color, rgba))
            continue;
        if (inset)
            drawInsetShadow(cr, paddingBox, shadow, rgba);
        else
            drawOuterShadow(cr, borderBox, shadow, rgba);
    }
}

void drawTextShadows(cairo_t* cr, const Area& text, const cairo_matrix_t& textFrame,
                     const std::vector<cairo_glyph_t>& glyphs, const std::array<double, 4>& textColor)
{
    const GyrEngine::QmTextDecoration* decoration = text.getTextDecoration();
    if (!decoration)
        return;
    const int layers = layerCount(text.getTrait(GyrEngine::fp::text_shadow));
    // The last layer first, so that the first one lies on top.
    for (int layer = layers - 1; layer >= 0; --layer) {
        const GyrEngine::QmTextDecoration::TextShadow shadow = decoration->getTextShadow(layer, ZuCommonNS::ZuColor());
        std::array<double, 4> rgba = textColor;
        if (!shadow.valid || !std::isfinite(float(shadow.offsetX)) || !std::isfinite(float(shadow.offsetY)) ||
            !std::isfinite(float(shadow.blur)) || (!shadow.color.isInvalid() && !rgbaOf(shadow.color, rgba)) ||
            !(rgba[3] > 0.0))
            continue;
        drawTextShadow(cr, textFrame, glyphs, shadow, rgba);
    }
}

} // namespace GyrHost
