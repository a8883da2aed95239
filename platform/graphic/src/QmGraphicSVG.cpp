/*
 * Works out the size of an SVG image from its width, height and viewBox. A stored content size
 * wins; otherwise both getters go through measure(), which tries the dimension itself, then the
 * viewBox, then a default size in pixels. NaN is the signal throughout for "not known", and it is
 * what moves the search on to the next source.
 */
#include "graphic/QmGraphicSVG.h"

#include <cmath>

namespace GyrGraphic {

using namespace ZuCommonNS;

namespace {

constexpr float s_defaultWidthPx = 300.0f;
constexpr float s_defaultHeightPx = 150.0f;

} // namespace

// A viewBox counts only if both sides are positive, so measure() can divide by either side without
// a zero check.
QmGraphicSVG::QmGraphicSVG(QmGraphicKind kind, Bytes bytes, Dimension width, Dimension height, bool hasViewBox,
                           const ZuRectT<float>& viewBox)
    : QmGraphicImage(kind, std::move(bytes), u"image/svg+xml"), m_width(width), m_height(height),
      m_hasViewBox(hasViewBox && viewBox.getWidth() > 0 && viewBox.getHeight() > 0), m_viewBox(viewBox)
{
}

float QmGraphicSVG::resolve(const Dimension& dimension, float resolution, float fontSize, float exSize,
                            float reference) const
{
    switch (dimension.unit) {
    case ZuUnitType::percent:
        // A percentage without a known reference stays NaN, so measure() falls back to the viewBox
        // or the default.
        return std::isnan(reference) ? NAN : reference * dimension.value / 100.0f;
    case ZuUnitType::em:
        return dimension.value * fontSize;
    case ZuUnitType::ex:
        return dimension.value * exSize;
    case ZuUnitType::px:
    case ZuUnitType::number:
        return dimension.value * pointsPerPixel(resolution);
    default:
        // An absolute length; NaN for any other unit.
        return dimension.value * float(pointsPerUnit(dimension.unit));
    }
}

float QmGraphicSVG::measure(bool horizontal, float resolution, float fontSize, float exSize, float reference) const
{
    const Dimension& own = horizontal ? m_width : m_height;
    const Dimension& other = horizontal ? m_height : m_width;
    if (own.given) {
        const float value = resolve(own, resolution, fontSize, exSize, reference);
        if (!std::isnan(value))
            return value;
    }
    const float boxOwn = horizontal ? m_viewBox.getWidth() : m_viewBox.getHeight();
    const float boxOther = horizontal ? m_viewBox.getHeight() : m_viewBox.getWidth();
    // A percentage is skipped because the reference passed in belongs to the axis being measured,
    // not to the other one. With a 200 by 100 viewBox, no width and a height of 50 points, the
    // width is 50 * 200 / 100 = 100 points.
    if (m_hasViewBox) {
        // The other dimension, when it is known, sets the scale; else the viewBox counts in px.
        if (other.given && other.unit != ZuUnitType::percent) {
            const float value = resolve(other, resolution, fontSize, exSize, NAN);
            if (!std::isnan(value))
                return value * boxOwn / boxOther;
        }
        return boxOwn * pointsPerPixel(resolution);
    }
    return (horizontal ? s_defaultWidthPx : s_defaultHeightPx) * pointsPerPixel(resolution);
}

ZuLength QmGraphicSVG::getWidth(float resolution, ZuLength fontSize, ZuLength exSize, ZuLength referenceWidth) const
{
    if (!std::isnan(float(m_contentWidth)))
        return m_contentWidth;
    return measure(true, resolution, fontSize, exSize, referenceWidth);
}

ZuLength QmGraphicSVG::getHeight(float resolution, ZuLength fontSize, ZuLength exSize, ZuLength referenceHeight) const
{
    if (!std::isnan(float(m_contentHeight)))
        return m_contentHeight;
    return measure(false, resolution, fontSize, exSize, referenceHeight);
}

} // namespace GyrGraphic
