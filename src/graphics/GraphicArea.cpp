// The graphic area: its image, its place in its viewport (alignment, overflow, crop), and its copies.
#include "graphics/GraphicArea.h"

#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "css/CssAreaQueries.h"
#include "fotree/FObject.h"
#include "graphic/QmGraphicLoader.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;
using GyrGraphic::QmGraphicImage;

namespace {

// Keywords such as auto arrive as names and so count as no length, and the NaN test also rejects a
// value that yields no usable number. applyCrop relies on this before it divides by or scales with
// a width or height.
bool isLengthValue(const ZuValue& value)
{
    return !value.isEmpty() && !value.isName() && !std::isnan(float(value.getLengthValue()));
}

// Sets the dimension that runs along the page's width (inline in horizontal writing, block in vertical).
void setAlongWidth(Area* area, ZuLength length)
{
    if (area->isVerticalWritingMode())
        area->setBPDim(length);
    else
        area->setIPDim(length);
}

// The counterpart of setAlongWidth: the block dimension in horizontal writing, the inline
// dimension in vertical. Callers can then reason in page width and height without testing the
// writing mode.
void setAlongHeight(Area* area, ZuLength length)
{
    if (area->isVerticalWritingMode())
        area->setIPDim(length);
    else
        area->setBPDim(length);
}

} // namespace

GraphicArea::GraphicArea(ZuDocument* document, FObject* generatedBy) : AbsoluteReferenceArea(document, generatedBy) {}

GraphicArea::~GraphicArea() = default;

ZuName GraphicArea::getAreaName() const
{
    return name::Graphic;
}

ZuValue GraphicArea::getGraphicImage(ZuName) const
{
    return m_image ? ZuValue(m_image) : ZuValue();
}

ZuValue GraphicArea::getPosterImage() const
{
    return m_posterImage ? ZuValue(m_posterImage) : ZuValue();
}

void GraphicArea::setPosterImage(const ZuValue& image)
{
    setPoster(zu_cast<QmGraphicImage>(image.getRCObject()));
}

void GraphicArea::setPoster(QmGraphicImage* image)
{
    if (image != m_posterImage.get())
        m_posterImage = image;
}

void GraphicArea::initGraphicImage()
{
    // A CSS element shows its `content`, a ::marker its list-style-image; everything else its `src`.
    const FObject* fo = getFObject();
    ZuName source = name::src;
    if (fo && fo->isCSS())
        source = isMarkerPseudoElement(fo) ? name::list_style_image : name::content;
    // Layer -1 stands for no background layer: the load is for the area's own image.
    GraphicImageLoader loader;
    ZuPtr<ZuRCObject> image = loader.loadGraphicImage(this, source, -1);
    if (image.get() != m_image.get())
        m_image = zu_cast<QmGraphicImage>(image.get());
}

bool GraphicArea::hasNonBrokenGraphicImage() const
{
    if (!m_image)
        return true;
    GyrGraphic::QmGraphicLoader* loader = GraphicImageLoader::rootLoader(this);
    // The placeholder belongs to the loader, so without a loader there is nothing to compare with
    // and the image counts as unbroken.
    return !loader || m_image.get() != loader->getBrokenImage();
}

void GraphicArea::begin()
{
    // The order matters. Loading the image gives this area its size, alignInViewport compares that
    // size with the viewport's, and applyCrop comes last because it replaces the sizes and offsets
    // of both areas.
    AbsoluteReferenceArea::begin();
    initGraphicImage();
    if (Area* viewport = getParentArea()) {
        alignInViewport(viewport);
        applyCrop(viewport);
    }
    continueEmbeddedPdf();
}

void GraphicArea::alignInViewport(Area* viewport)
{
    const ZuLength tolerance = ZuLength::tolerance();
    // Where the viewport is larger than the image by d, the image is placed by the alignment; where it is smaller,
    // the image overflows by -d.
    auto fit = [&](bool inlineDirection, ZuName alignment) -> ZuLength {
        // The stored range is what was specified, before resolution. NaN there means the viewport
        // has no size of its own, so it takes the image's size and nothing is left to align or
        // overflow.
        const QmLengthRange stored =
            inlineDirection ? viewport->getStoredIPDimRange() : viewport->getStoredBPDimRange();
        const ZuLength own = inlineDirection ? getIPDimRange().value : getBPDimRange().value;
        auto setViewport = [&](ZuLength length) {
            inlineDirection ? viewport->setIPDim(length) : viewport->setBPDim(length);
        };
        auto resolved = [&] { return inlineDirection ? viewport->getIPDimRange() : viewport->getBPDimRange(); };
        if (std::isnan(stored.value)) {
            setViewport(own);
            return 0.0f;
        }
        QmLengthRange range = resolved();
        ZuLength d = range.value - own;
        // A viewport that is too small may first grow. Without a maximum it takes the image's
        // size; with one it grows as far as that and d is measured again. Example: value 100,
        // maximum 150, image 180 gives d = -80 at first, then -30 once the viewport is 150, so the
        // overflow is 30.
        if (d < 0.0f) {
            if (std::isnan(range.maximum)) {
                setViewport(own);
                return 0.0f;
            }
            if (range.maximum > range.value) {
                setViewport(range.maximum);
                d = resolved().value - own;
            }
        }
        // The space goes to the side opposite the alignment: with d = 40, end puts 40 at the start
        // side, center puts 20 on both, and anything else, an empty name included, puts 40 at the
        // end side. A negative d works the same way, so a centered image overflows equally on both
        // sides.
        if (d != 0.0f) {
            const QmSide start(inlineDirection ? QmSide_start : QmSide_before);
            const QmSide end(inlineDirection ? QmSide_end : QmSide_after);
            if (alignment == name::end || alignment == name::after) {
                setPosition(start, d);
            } else if (alignment == name::center) {
                setPosition(end, d * 0.5f);
                setPosition(start, d * 0.5f);
            } else {
                setPosition(end, d);
            }
        }
        // Overflow within the tolerance is returned as zero, so rounding differences are not
        // reported.
        return d < -tolerance ? ZuLength(-d) : ZuLength(0.0f);
    };
    const FObject* fo = getFObject();
    const ZuLength inlineOverflow = fit(true, getResolvedTextAlign());
    const ZuName displayAlign = fo ? fo->getComputedProperty(fp::display_align).getNameValue() : ZuName();
    const ZuLength blockOverflow = fit(false, displayAlign);
    // The overflow is hidden only when it is also reported as an error; otherwise the viewport's
    // overflow trait stays as it was.
    if ((inlineOverflow > 0.0f || blockOverflow > 0.0f) && fo && isErrorIfOverflow()) {
        fo->issueAreaOverflow(fo, inlineOverflow, blockOverflow, this, getTrait(fp::src).toString());
        viewport->setTrait(fp::overflow, ZuValue(name::hidden));
    }
}

void GraphicArea::applyCrop(Area* viewport)
{
    const FObject* fo = getFObject();
    if (!fo || !m_image)
        return;
    const ZuValue crop = fo->getComputedProperty(fp::crop);
    if (crop.isEmpty() || crop.isName())
        return;
    const ZuLength iw = m_image->getWidthIn(ZuUnitType::pt, 0);
    const ZuLength ih = m_image->getHeightIn(ZuUnitType::pt, 0);
    // The crop rectangle is worked out in points on the image's natural size, before any scaling,
    // so the offsets and sizes below must be scaled along with the image.
    const ZuAreaRect rect = calcClipCropRect(crop, ZuAreaRect{0.0f, 0.0f, iw, ih}, getWritingMode());
    const float cw = rect.right - rect.left;
    const float ch = rect.bottom - rect.top;
    // A crop that keeps nothing of the image (or nothing measurable) would scale by a division by zero: it is
    // taken as no crop.
    if (!(cw > ZuLength::tolerance()) || !(ch > ZuLength::tolerance()) || !std::isfinite(cw) || !std::isfinite(ch))
        return;
    float left = rect.left, top = rect.top;
    float viewportWidth = cw, viewportHeight = ch;
    const ZuValue widthValue = fo->getComputedProperty(fp::width);
    const ZuValue heightValue = fo->getComputedProperty(fp::height);
    const bool hasWidth = isLengthValue(widthValue), hasHeight = isLengthValue(heightValue);
    const float w = hasWidth ? float(widthValue.getLengthValue()) : 0.0f;
    const float h = hasHeight ? float(heightValue.getLengthValue()) : 0.0f;
    // A given width or height applies to the cropped part, not to the whole image. Example: image
    // 200 by 100, crop at left 50, top 10, sized 100 by 50, width 300. Then sx = 3, the image
    // becomes 600 by 300, the viewport 300 by 150, and the offsets 150 and 30.
    if (hasWidth && !hasHeight) {
        const float sx = w / cw;
        setAlongWidth(this, iw * sx);
        setAlongHeight(this, ih * sx);
        viewportWidth = w, viewportHeight = ch * w / cw;
        left *= sx, top *= sx;
    } else if (hasHeight && !hasWidth) {
        const float sy = h / ch;
        setAlongHeight(this, ih * sy);
        setAlongWidth(this, iw * sy);
        viewportHeight = h, viewportWidth = cw * h / ch;
        top *= sy, left *= sy;
    } else if (hasWidth && hasHeight) {
        // With both given, each axis has its own factor and the proportions may change. In the
        // example above, a height of 100 gives sy = 2: image 600 by 200, viewport 300 by 100,
        // offsets 150 and 20.
        const float sx = w / cw, sy = h / ch;
        setAlongWidth(this, iw * sx);
        setAlongHeight(this, ih * sy);
        left *= sx, top *= sy;
        viewportWidth = w, viewportHeight = h;
    }
    setAlongWidth(viewport, viewportWidth);
    setAlongHeight(viewport, viewportHeight);
    // Negative offsets pull the image left and up until the corner of the kept region meets the
    // corner of the viewport.
    setPosition(QmSide(QmSide_left), -left);
    setPosition(QmSide(QmSide_top), -top);
    setTrait(fp::crop, ZuValue(name::true_));
}

void GraphicArea::finish()
{
    AbsoluteReferenceArea::finish();
    setColorAttribute();
}

ZuPtr<Area> GraphicArea::clone(bool deep) const
{
    // The base class does not know the two image pointers, so they are carried over here; the copy
    // then refers to the same images without loading them again.
    ZuPtr<Area> copy = AbsoluteReferenceArea::clone(deep);
    if (auto* graphic = zu_cast<GraphicArea>(copy.get())) {
        graphic->m_image = m_image;
        graphic->m_posterImage = m_posterImage;
    }
    return copy;
}

void GraphicArea::finishAttributes()
{
    AbsoluteReferenceArea::finishAttributes();
    // Read back from a file: the image comes from the data the file carries (saving writes it with the other
    // traits of a graphic area).
    if (hasFlag(AreaFlag::Loaded) && !m_image)
        initGraphicImage();
}

} // namespace GyrEngine
