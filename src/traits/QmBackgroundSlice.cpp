// Backgrounds over the pieces of a split area (box-decoration-break: slice), and gradient images made again at the
// size of their origin rectangle.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "traits/QmBackgroundLayers.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isUsableImage(const Area* area, const QmBackground::Image* image)
{
    return image && !GraphicImageLoader::isBrokenImage(area, image);
}

// Where the previous piece's image left off, as an offset from this piece's origin edge.
ZuLength continuedOffset(const QmBackground& previous, int layer, bool vertical)
{
    // Measures how far the image's start lies from the edge where the previous piece was cut. With
    // an origin at 0, a position of 0 and a clip ending at 100, the result is -100: this piece
    // starts its image 100 before its own edge and so shows what comes next.
    const ZuRectT<ZuLength> origin = previous.getOriginRect(layer);
    const ZuRectT<ZuLength> clip = previous.getClipRect(layer);
    const ZuLength position = previous.getPosition(vertical, layer);
    return vertical ? origin.top + position - clip.bottom : origin.left + position - clip.right;
}

// Writes the positions as a comma-separated list, the form that parseMultiplePosition() splits
// again.
UnicodeString joined(const std::vector<QmBackground::Position>& positions)
{
    UnicodeString text;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (i > 0)
            text += u',';
        text += positions[i].toString();
    }
    return text;
}

} // namespace

// Pieces of a chain depend on one another here: the offset of a piece comes from the position of
// the one before it, so earlier pieces must be sliced first. Inline areas are cut along the
// horizontal axis, others along the vertical one.
void QmBackground::sliceGraphicImage()
{
    Area* area = m_area;
    if (!area || !m_layers)
        return;
    const bool isInline = area->isInline();
    if (isInline) {
        // The first slicing of an inline piece makes its gradients again whatever their size.
        remakeGradientImage(-1, m_forceGradientRemake);
        // Cleared after one pass, so later calls remake a gradient only when its size no longer
        // fits. This happens before the tests below, so inline gradients are refreshed even when
        // the area isn't sliced.
        m_forceGradientRemake = false;
    }
    if (area->getTrait(fp::box_decoration_break).getNameValue() != name::slice)
        return;
    const ZuWritingMode mode = area->getWritingMode();
    if (mode != ZuWritingMode::lr_tb && mode != ZuWritingMode::rl_tb)
        return;

    // The first piece has no predecessor and keeps its own positions.
    const Area* previousPiece = area->getPreviousContinued();
    const QmBackground* previous = previousPiece ? previousPiece->getBackground() : nullptr;
    Layers& lists = *m_layers;
    std::vector<Position>& positions = isInline ? lists.positionX : lists.positionY;
    std::vector<Position> newPositions;
    bool positionsChanged = false;
    bool sizesChanged = false;
    bool resliced = false;
    const int count = int(lists.imageUris.size());
    for (int layer = 0; layer < count; ++layer) {
        // Each layer adds its current position before any of the skips below. The new list thus
        // has one entry per layer even when only one of them changes, and can replace the old list
        // whole.
        newPositions.push_back(Layers::entry(positions, layer));
        if (!isUsableImage(area, getGraphicImage(layer)))
            continue;
        const bool gradient = GraphicImageLoader::isGradientSvg(getImageValue(layer).toString());
        if (!gradient) {
            // An image not repeated across the cut goes on where the previous piece left it.
            if (previous && (isInline ? getRepeatX(layer) : getRepeatY(layer)) == name::no_repeat) {
                Position& position = newPositions.back();
                // The keyword has to change along with the offset, since the offset is measured
                // from the left or top edge. Keeping `right` would apply it from the wrong side.
                position.m_keyword = isInline ? name::left : name::top;
                position.m_offset = ZuValue(continuedOffset(*previous, layer, !isInline));
                positionsChanged = true;
            }
            continue;
        }
        // A gradient over an inline chain spans the width of all its pieces, once the chain is complete.
        const Area* last = area->getLastContinued();
        // Until the last piece is finished the total width isn't known, so the layer keeps its
        // size and position for now.
        if (!isInline || !last || !last->isFinished())
            continue;
        // Earlier pieces may have been sliced while the chain was still growing, and then skipped
        // their gradients. The last piece runs them again, in order from the first, so each finds
        // its predecessor up to date. The flag limits this to once per call however many gradient
        // layers there are, and the loop stops before this area, which would otherwise call itself
        // without end.
        if (!resliced && !area->hasFlag(AreaFlag::HasNext)) {
            for (Area* piece = area->getFirstContinued(); piece && piece != area; piece = piece->getNextContinued())
                if (QmBackground* background = piece->getBackground())
                    background->sliceGraphicImage();
            resliced = true;
        }
        // The gradient is sized to the sum of the pieces. Origin widths of 100, 80 and 40 give 220
        // for all three, and the offsets then slide that one wide image: 0 for the first, -100 for
        // the second and, with clips as wide as the origins, -180 for the third.
        ZuLength total = 0.0f;
        for (const Area* piece = area->getFirstContinued(); piece; piece = piece->getNextContinued())
            if (const QmBackground* background = piece->getBackground())
                total = total + background->getOriginRect(layer).getWidth();
        const ZuRectT<ZuLength> origin = getOriginRect(layer);
        // The list may be shorter than the layer index, so it is grown to the full count before
        // the entry is written.
        if (lists.sizes.size() <= std::size_t(layer))
            lists.sizes.resize(std::size_t(count));
        // Width and height are joined by a blank into one text, which parseMultipleValues() keeps
        // together as a single layer's item.
        UnicodeString size = ZuValue(total).toString();
        size += u' ';
        size += ZuValue(origin.getHeight()).toString();
        lists.sizes[std::size_t(layer)] = ZuValue(size);
        sizesChanged = true;
        if (previous) {
            Position& position = newPositions.back();
            position.m_keyword = name::left;
            position.m_offset = ZuValue(continuedOffset(*previous, layer, false));
            positionsChanged = true;
        }
    }
    // List and trait are changed together, and only when some layer moved. An area that needed no
    // slicing gets no new trait.
    if (positionsChanged) {
        positions = newPositions;
        area->setTrait(isInline ? fp::background_position_horizontal : fp::background_position_vertical,
                       ZuValue(joined(positions)));
    }
    if (sizesChanged)
        area->setTrait(fp::background_size, makeMultipleValues(lists.sizes));
}

// A negative layer stands for all of them. Without force, an image already as large as the origin
// rectangle, within the tolerance on both axes, is left alone. Each failure on the way returns
// before anything is stored, so the old image stays in use.
void QmBackground::remakeGradientImage(int layer, bool force)
{
    if (layer < 0) {
        for (int each = 0; each < getLayersCount(); ++each)
            remakeGradientImage(each, force);
        return;
    }
    Area* area = m_area;
    const Image* image = getGraphicImage(layer);
    if (!area || !isUsableImage(area, image))
        return;
    const ZuRectT<ZuLength> origin = getOriginRect(layer);
    if (!force) {
        // The image of this layer, not of the first one, is what must match this layer's origin rectangle.
        const float tolerance = ZuLength::tolerance();
        const float dw = getImageWidth(layer, ZuLength::autoLength()) - origin.getWidth();
        const float dh = getImageHeight(layer, ZuLength::autoLength()) - origin.getHeight();
        if (std::fabs(dw) <= tolerance && std::fabs(dh) <= tolerance)
            return;
    }
    const UnicodeString svg = GraphicImageLoader::makeGradientSvg(area, getImageValue(layer).toString());
    // No gradient test is made earlier, so a layer whose value yields no SVG text ends here
    // untouched.
    if (svg.isEmpty())
        return;
    UnicodeString uri;
    ZuPtr<Image> remade = GraphicImageLoader::loadSvgLike(area, svg, image, uri);
    if (!isUsableImage(area, remade.get()))
        return;
    // Indexing is valid because getGraphicImage() returned an image for this layer, which proves
    // that the storage and the entry exist.
    m_layers->images[std::size_t(layer)] = remade;
    // The content size must follow the new image, in the list and in the trait. The setters use
    // at(), so both content lists need an entry for this layer.
    setContentWidth(layer, origin.getWidth());
    setContentHeight(layer, origin.getHeight());
    area->setAttributeNS(ZuName(), name::src, ZuValue(uri));
}

} // namespace GyrEngine
