// The size an image is shown at: open sizes before loading, the resolution, the intrinsic size, content sizes,
// scale-to-fit with allowed scales, object-fit and uniform scaling. Width and height are physical: in vertical
// writing the width goes with the block-progression dimension.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "fotree/FObject.h"
#include "graphic/QmGraphicLoader.h"
#include "graphic/QmGraphicRaster.h"
#include "graphics/GraphicArea.h"
#include "graphics/ImageLoad.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"
#include "traits/QmBackground.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using GyrGraphic::QmGraphicImage;

namespace {

bool isKeyword(const ZuValue& value, ZuName keyword)
{
    return value.isName() && value.getNameValue() == keyword;
}

bool isLength(const ZuValue& value)
{
    return value.isLength();
}

// NaN stands for a length that is auto or a limit that is not set. Comparisons with NaN are false,
// so limits are tested here before they are compared or assigned.
bool defined(float value)
{
    return !std::isnan(value);
}

} // namespace

// --- The area's own dimensions, physical.

ZuLength ImageLoad::ownHorizontal() const
{
    return m_area->isVerticalWritingMode() ? m_area->getBPDimRange().value : m_area->getIPDimRange().value;
}

ZuLength ImageLoad::ownVertical() const
{
    return m_area->isVerticalWritingMode() ? m_area->getIPDimRange().value : m_area->getBPDimRange().value;
}

// Const because it changes the area and not this object. prepareSizes calls it for a graphic area
// whose content size is a length, and the area then reports that length as its own dimension.
void ImageLoad::setOwnHorizontal(ZuLength length) const
{
    m_area->isVerticalWritingMode() ? m_area->setBPDim(length) : m_area->setIPDim(length);
}

void ImageLoad::setOwnVertical(ZuLength length) const
{
    m_area->isVerticalWritingMode() ? m_area->setIPDim(length) : m_area->setBPDim(length);
}

// For a CSS graphic the range comes from the computed width and not from the area, because
// prepareSizes may already have overwritten the area's dimension with the content length.
// Backgrounds and areas without CSS use the area's range.
QmLengthRange ImageLoad::widthRange() const
{
    if (m_graphic && m_setup && m_setup->isCSS() && !m_backgroundMode)
        return QmLengthRange(m_setup->getComputedProperty(fp::width, nullptr, m_setup, 0));
    return m_area->isVerticalWritingMode() ? m_area->getBPDimRange() : m_area->getIPDimRange();
}

QmLengthRange ImageLoad::heightRange() const
{
    if (m_graphic && m_setup && m_setup->isCSS() && !m_backgroundMode)
        return QmLengthRange(m_setup->getComputedProperty(fp::height, nullptr, m_setup, 0));
    return m_area->isVerticalWritingMode() ? m_area->getIPDimRange() : m_area->getBPDimRange();
}

// --- Before loading.

void ImageLoad::prepareSizes()
{
    GraphicImageLoader& r = m_result;
    // Without a live area the stored dimensions are final: no property is read, and the content
    // values and open flags stay as they were.
    if (!m_live) {
        r.m_width = ownHorizontal();
        r.m_height = ownVertical();
        return;
    }
    // A poster image matches neither branch, so its content values and the uniform flag keep what
    // they held before.
    if (m_backgroundMode) {
        m_contentWidth = m_background->getContentWidth(m_layer);
        m_contentHeight = m_background->getContentHeight(m_layer);
        m_uniform = m_background->getScaling(m_layer) == name::uniform;
    } else if (!m_posterMode && m_setup) {
        m_contentWidth = m_setup->getComputedProperty(fp::content_width, nullptr, m_setup, 0);
        m_contentHeight = m_setup->getComputedProperty(fp::content_height, nullptr, m_setup, 0);
        m_uniform = isKeyword(m_setup->getComputedProperty(fp::scaling, nullptr, m_setup, 0), name::uniform);
    }
    // A CSS replaced element sizes by width and height; a percentage of them fits the image to the box.
    if (m_setup && m_setup->isCSS() && m_graphic && !m_backgroundMode) {
        // Set only when an auto content width was replaced by a width that is a length. If the
        // height is then a length too, both sides are given and uniform scaling is switched off:
        // 200pt by 100pt stretches a square image, while 200pt by auto leaves the scaling property
        // in force.
        bool widthFixed = false;
        if (isKeyword(m_contentWidth, name::auto_)) {
            m_contentWidth = m_setup->getComputedProperty(fp::width, nullptr, m_setup, 0);
            widthFixed = isLength(m_contentWidth);
            // Must be turned into scale-to-fit before `prepare` runs. Left as a percentage, it
            // would later be taken of the image's intrinsic size instead of reading the area's own
            // dimension.
            if (m_contentWidth.isPercent())
                m_contentWidth = ZuValue(name::scale_to_fit);
        }
        if (isKeyword(m_contentHeight, name::auto_)) {
            m_contentHeight = m_setup->getComputedProperty(fp::height, nullptr, m_setup, 0);
            if (isLength(m_contentHeight) && widthFixed)
                m_uniform = false;
            if (m_contentHeight.isPercent())
                m_contentHeight = ZuValue(name::scale_to_fit);
        }
    }
    // Sets a side's starting size and whether it is open, meaning later steps may still choose it.
    // A length is closed at once. A scale-to keyword takes the area's dimension and stays open
    // only if that is NaN. Anything else is NaN until the image is measured; a percentage is
    // nevertheless closed, since it is a definite multiple of the intrinsic size.
    auto prepare = [&](const ZuValue& content, float& size, bool& open, bool horizontal) {
        if (isLength(content)) {
            size = content.getLengthValue();
            if (m_graphic)
                horizontal ? setOwnHorizontal(size) : setOwnVertical(size);
            open = false;
        } else if (isScaleTo(content)) {
            size = horizontal ? ownHorizontal() : ownVertical();
            open = std::isnan(size);
        } else {
            size = ZuLength::autoLength();
            open = !content.isPercent();
        }
    };
    prepare(m_contentWidth, r.m_width, m_openWidth, true);
    prepare(m_contentHeight, r.m_height, m_openHeight, false);
}

// Reads at most two tokens and keeps one number for both axes. `from-image` may stand before or
// after the number, which then serves as the fallback: `from-image 300dpi` and `300dpi from-image`
// give the same result. A value that is no number reads as 0.
bool GraphicImageLoader::getImageResolution(const Area* area, const ZuRCObject* image, const UnicodeString& text,
                                            float& x, float& y)
{
    ZuTokenizer tokens(text.isBogus() ? UnicodeString() : text);
    ZuValue first = tokens.nextTokenValue(false);
    ZuValue second = tokens.nextTokenValue(false);
    bool fromImage = false;
    if (isKeyword(first, name::normal)) {
        const QmSettings* settings = area ? area->getSettings() : nullptr;
        const float pixel = settings ? settings->getCssPixelSize() : 0.75f;
        // With a CSS pixel of 0.75pt this gives 72 / 0.75 = 96. A pixel size of zero gives 0
        // rather than a division by zero.
        const double dpi = pixel != 0.0f ? 72.0 / pixel : 0.0;
        first = second = ZuValue(dpi);
    } else if (isKeyword(first, name::from_image)) {
        first = second;
        fromImage = true;
    } else {
        fromImage = isKeyword(second, name::from_image);
        second = first;
    }
    // Resolutions read in dots per inch; a plain number is taken as one.
    auto dotsPerInch = [](const ZuValue& value) {
        if (!value.isNumber())
            return 0.0f;
        const ZuUnitType unit = value.getUnit();
        const bool resolution = unit == ZuUnitType::dpi || unit == ZuUnitType::dpcm || unit == ZuUnitType::dppx;
        return float(resolution ? value.getRealValue(ZuUnitType::dpi) : value.getRealValue());
    };
    float rx = dotsPerInch(first);
    float ry = dotsPerInch(second);
    // Each axis is replaced separately, and only by a positive recorded value. A raster recorded
    // as 300 by 0 with a fallback of 96 ends at 300 by 96; an image that is no raster keeps the
    // fallback on both axes.
    if (fromImage)
        if (const auto* raster = zu_cast<GyrGraphic::QmGraphicRaster>(image)) {
            if (raster->getResolutionX() >= 0)
                rx = raster->getResolutionX() > 0 ? raster->getResolutionX() : rx;
            if (raster->getResolutionY() >= 0)
                ry = raster->getResolutionY() > 0 ? raster->getResolutionY() : ry;
        }
    // The comparison also turns a NaN or negative value into 0.
    x = rx > 0 ? rx : 0.0f;
    y = ry > 0 ? ry : 0.0f;
    return fromImage;
}

// --- After loading.

void ImageLoad::measure()
{
    // An image that cannot be measured borrows the size of the area's poster image, provided the
    // poster can be measured and is not the placeholder. Otherwise the image itself is still
    // asked. m_image must be set by now.
    const QmGraphicImage* measured = m_image.get();
    if (!measured->canMeasure())
        if (const auto* poster = zu_cast<QmGraphicImage>(m_area->getPosterImage().getRCObject());
            poster && poster->canMeasure() && !m_loader->isPlaceholder(poster))
            measured = poster;
    // Unlike getImageResolution, this needs both recorded resolutions to be positive; a raster
    // with just one of them keeps the pair passed in. Vector images ignore recorded resolutions.
    float rx = m_resolutionX, ry = m_resolutionY;
    if (m_fromImage && !measured->isVector())
        if (const auto* raster = zu_cast<GyrGraphic::QmGraphicRaster>(measured);
            raster && raster->getResolutionX() > 0 && raster->getResolutionY() > 0)
            rx = raster->getResolutionX(), ry = raster->getResolutionY();
    const GyrGraphic::GYRParameters& p = m_parameters;
    float width = measured->getWidth(rx, p.fontSize, p.exSize, p.referenceWidth);
    float height = measured->getHeight(ry, p.fontSize, p.exSize, p.referenceHeight);
    const float tolerance = ZuLength::tolerance();
    // Sizes within the tolerance, and NaN, become exactly 0, which marks an unusable intrinsic
    // size. The scaling steps below test for it before they divide by it.
    m_result.m_intrinsicWidth = width > tolerance ? width : 0.0f;
    m_result.m_intrinsicHeight = height > tolerance ? height : 0.0f;
}

// Fills the sides that prepareSizes left as NaN, so it needs the result of measure and must run
// before scaleToFit, where a NaN size would give a NaN scale. Sides that already have a size are
// left alone by the first step.
void ImageLoad::takeOpenSizesFromImage()
{
    GraphicImageLoader& r = m_result;
    auto fromImage = [](float& size, float intrinsic, const ZuValue& content) {
        if (!std::isnan(size))
            return;
        size = intrinsic;
        // The percentage acts as a factor on the intrinsic size: 50% of a 200pt wide image gives
        // 100pt.
        if (content.isPercent())
            size *= float(content.getRealValue(ZuUnitType::number));
        else if (content.isList() && !content.isEmpty())
            size = content.sumItem(ZuLength(intrinsic)).getLengthValue();
    };
    fromImage(r.m_width, r.m_intrinsicWidth, m_contentWidth);
    fromImage(r.m_height, r.m_intrinsicHeight, m_contentHeight);
    // An open size takes the limits of its range when the range has no optimum.
    auto limit = [](float& size, bool& open, const QmLengthRange& range) {
        // The minimum is tested first, so it wins over a smaller maximum. A limit that applies
        // also closes the side, which makes the other one follow it in scaleUniformly. For a 50 by
        // 40 image with a minimum width of 80, the width becomes 80 at scale 1.6 and, under
        // uniform scaling, an open height becomes 40 * 1.6 = 64.
        if (!open || defined(range.optimum))
            return;
        if (defined(range.minimum) && range.minimum > size)
            size = range.minimum, open = false;
        else if (defined(range.maximum) && range.maximum < size)
            size = range.maximum, open = false;
    };
    limit(r.m_width, m_openWidth, widthRange());
    limit(r.m_height, m_openHeight, heightRange());
}

// Derives each axis's scale from its size independently; making the two agree is left to
// scaleUniformly. An axis without a usable intrinsic size keeps its scale and size.
void ImageLoad::scaleToFit()
{
    GraphicImageLoader& r = m_result;
    const float tolerance = ZuLength::tolerance();
    auto fit = [&](float& size, float& scale, float intrinsic, const ZuValue& content, FPName allowedProperty) {
        if (!(intrinsic > tolerance))
            return;
        scale = size / intrinsic;
        if (!isScaleTo(content))
            return;
        const ZuValue allowed =
            m_setup ? m_setup->getComputedProperty(allowedProperty, nullptr, m_setup, 0) : ZuValue(name::any);
        const ZuName keyword = content.getNameValue();
        float constrained = scale;
        // Scaling down caps the scale at 1: a 200pt image in a 300pt box has scale 1.5, which
        // becomes 1, so the size returns to 200pt. In a 100pt box the scale of 0.5 goes through
        // the allowed scales instead. Scaling up mirrors this.
        if (keyword == name::scale_down_to_fit)
            constrained = scale >= 1.0f ? 1.0f : getAllowedScale(scale, allowed);
        else if (keyword == name::scale_up_to_fit)
            constrained = scale <= 1.0f ? 1.0f : getAllowedScale(scale, allowed);
        else
            constrained = getAllowedScale(scale, allowed);
        // The size is recomputed only if the scale changed, because dividing and multiplying back
        // could alter it by rounding.
        if (constrained != scale) {
            scale = constrained;
            size = intrinsic * constrained;
        }
    };
    fit(r.m_width, r.m_horizontalScale, r.m_intrinsicWidth, m_contentWidth, fp::allowed_width_scale);
    fit(r.m_height, r.m_verticalScale, r.m_intrinsicHeight, m_contentHeight, fp::allowed_height_scale);
}

// For contain, cover and scale-down this only sets the scales and marks which side is open;
// scaleUniformly must run afterwards to produce the final size.
void ImageLoad::applyObjectFit()
{
    GraphicImageLoader& r = m_result;
    const float tolerance = ZuLength::tolerance();
    if (!m_live || m_backgroundMode || m_posterMode || !m_setup)
        return;
    // Both stored dimensions must be definite, since otherwise there is no box to fit the image
    // into.
    if (std::isnan(m_area->getStoredIPDimRange().value) || std::isnan(m_area->getStoredBPDimRange().value))
        return;
    if (!(r.m_intrinsicWidth > tolerance) || !(r.m_intrinsicHeight > tolerance))
        return;
    const ZuValue fit = m_setup->getComputedProperty(fp::object_fit, nullptr, m_setup, 0);
    if (!fit.isName())
        return;
    const ZuName keyword = fit.getNameValue();
    const float sx = r.m_width / r.m_intrinsicWidth, sy = r.m_height / r.m_intrinsicHeight;
    auto intrinsicSize = [&] {
        r.m_width = r.m_intrinsicWidth, r.m_height = r.m_intrinsicHeight;
        r.m_horizontalScale = r.m_verticalScale = 1.0f;
        m_uniform = false;
    };
    // Opens the side that has to give way. A 100 by 100 image in a 200 by 150 box has scales 2 and
    // 1.5. For contain the width is open, follows 1.5 and gives 150 by 150; for cover the height
    // is open, follows 2 and gives 200 by 200, unless a maximum caps it.
    auto keepWithin = [&](bool largerWins) {
        r.m_horizontalScale = sx, r.m_verticalScale = sy;
        m_uniform = true;
        m_openHeight = largerWins ? sx > sy : sy > sx;
        m_openWidth = !m_openHeight;
    };
    // Auto means fill for CSS only; elsewhere it matches no branch and the sizes from the earlier
    // steps stand.
    if (keyword == name::fill || (keyword == name::auto_ && m_setup->isCSS())) {
        m_uniform = false;
        r.m_horizontalScale = sx, r.m_verticalScale = sy;
    } else if (keyword == name::contain) {
        keepWithin(false);
    } else if (keyword == name::cover) {
        keepWithin(true);
    } else if (keyword == name::none) {
        intrinsicSize();
    } else if (keyword == name::scale_down) {
        // The order matters, because intrinsicSize must undo the uniform flag set here. A 100 by
        // 100 image stays as it is in a 200 by 150 box, but becomes 50 by 50 in a 50 by 80 box.
        keepWithin(false);
        if (std::min(sx, sy) >= 1.0f)
            intrinsicSize();
    }
}

// Brings both axes to one scale when uniform scaling is asked for. It works on the scales left by
// scaleToFit or applyObjectFit, and the open flags decide which side follows the other.
void ImageLoad::scaleUniformly()
{
    GraphicImageLoader& r = m_result;
    const float tolerance = ZuLength::tolerance();
    const float iw = r.m_intrinsicWidth, ih = r.m_intrinsicHeight;
    if (!(iw > tolerance) || !(ih > tolerance) || !m_uniform || r.m_horizontalScale == r.m_verticalScale)
        return;
    float& sx = r.m_horizontalScale;
    float& sy = r.m_verticalScale;
    const QmLengthRange widths = widthRange(), heights = heightRange();
    // With both sides open the smaller scale wins, unless that takes a scale-to-fit side below its
    // minimum. The picture then grows to that minimum, and the other side is capped at its
    // maximum. For a 100 by 100 image with a minimum height of 150 and a maximum width of 120, the
    // scale rises to 1.5, the width is cut to 120, and the last step below brings the height to
    // 120 as well, under its minimum.
    if (m_openWidth && m_openHeight) {
        if (sy > sx) {
            sy = sx;
            r.m_height = ih * sy;
            if (defined(heights.minimum) && r.m_height < heights.minimum &&
                isKeyword(m_contentHeight, name::scale_to_fit)) {
                r.m_height = heights.minimum;
                sx = sy = heights.minimum / ih;
                r.m_width = iw * sx;
                if (defined(widths.maximum) && r.m_width > widths.maximum)
                    r.m_width = widths.maximum, sx = widths.maximum / iw;
            }
        } else {
            // Here sx is strictly larger, as equal scales returned above.
            sx = sy;
            r.m_width = iw * sx;
            if (defined(widths.minimum) && r.m_width < widths.minimum &&
                isKeyword(m_contentWidth, name::scale_to_fit)) {
                r.m_width = widths.minimum;
                sx = sy = widths.minimum / iw;
                r.m_height = ih * sy;
                if (defined(heights.maximum) && r.m_height > heights.maximum)
                    r.m_height = heights.maximum, sy = heights.maximum / ih;
            }
        }
    } else if (m_openHeight) {
        // The height follows the width. The maximum counts only when the range has no optimum: a
        // 100 by 200 image at width 150 would be 300 high, a maximum of 240 cuts the scale to 1.2,
        // and the last step then reduces the width to 120.
        sy = sx;
        r.m_height = ih * sy;
        if (!defined(heights.optimum) && defined(heights.maximum) && r.m_height > heights.maximum)
            r.m_height = heights.maximum, sy = heights.maximum / ih;
    } else if (m_openWidth) {
        sx = sy;
        r.m_width = iw * sx;
        if (!defined(widths.optimum) && defined(widths.maximum) && r.m_width > widths.maximum)
            r.m_width = widths.maximum, sx = widths.maximum / iw;
    }
    // Never distorted: when limits conflict, the smaller picture wins.
    if (sx > sy) {
        // Also the only step that acts when neither side is open: a 100 by 100 image with both
        // sides fixed at 200 by 150 ends at 150 by 150.
        sx = sy;
        r.m_width = iw * sx;
    } else if (sy > sx) {
        sy = sx;
        r.m_height = ih * sy;
    }
}

} // namespace GyrEngine
