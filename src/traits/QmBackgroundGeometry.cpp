// Background geometry: for each layer, the origin rectangle against which its image is sized and placed, the clip
// rectangle, the drawn size of the image and the offset of its first tile.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "font/QmFont.h"
#include "graphics/GraphicImageLoader.h"
#include "properties/FPNames.h"
#include "traits/QmBackgroundLayers.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

void shift(ZuRectT<ZuLength>& rect, ZuLength dx, ZuLength dy)
{
    // An auto edge is left alone, so that an edge not yet known stays recognisable as such after
    // the move.
    for (ZuLength* edge : {&rect.left, &rect.right})
        if (!edge->isAuto())
            *edge = *edge + dx;
    for (ZuLength* edge : {&rect.top, &rect.bottom})
        if (!edge->isAuto())
            *edge = *edge + dy;
}

bool contains(const ZuRectT<ZuLength>& outer, const ZuRectT<ZuLength>& inner)
{
    // Shared edges count as inside, so a cell exactly as wide as its column is still found in it.
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

bool isTermList(const ZuValue& value)
{
    // An empty list does not count, so a background size made of one resolves to auto.
    return value.isList() && value.getArrayCount() > 0;
}

} // namespace

// Works in three steps: choose the area whose box counts (this one, a table part or the root's
// box), take the box that the layer's origin names, and move it into the frame of this area. The
// offsets ox and oy carry the move for table parts, sx and sy the one for page regions.
ZuRectT<ZuLength> QmBackground::getOriginRect(int layer) const
{
    const Area* self = m_area;
    if (!self)
        return {};
    ZuRectT<ZuLength> content = self->getContentRect();
    const Area* origin = self;
    ZuLength ox = 0.0f, oy = 0.0f;

    // A table cell or row shows the background of its column, row group or row through that part's rectangle.
    const ZuName areaName = self->getAreaName();
    if (areaName == name::TableCell || areaName == name::TableRow) {
        const Area* row = areaName == name::TableCell ? self->getParentArea() : self;
        ZuLength px = 0.0f, py = 0.0f;
        if (areaName == name::TableCell && row) {
            // A cell is placed within its row, but columns and row groups are siblings of the row.
            // Adding the row's position brings the cell's content into the frame of those
            // siblings, where the containment test below can compare them. For a row itself px and
            // py stay 0.
            px = row->getPosition(QmSide_left);
            py = row->getPosition(QmSide_top);
            shift(content, px, py);
        }
        ZuName target;
        switch (self->getBackgroundSetupName()) {
        case name::table_body:
        case name::table_header:
        case name::table_footer:
        case name::table_row_group:
            target = name::TableRowGroup;
            break;
        case name::table_column:
        case name::table_column_group:
            target = name::TableColumn;
            break;
        case name::table_row:
            if (row) {
                origin = row;
                // Undoes the row's position, so that the result is in the cell's frame: with the
                // row at 50, a box whose left edge is at 20 comes out at -30, and the cell shows
                // the image from 30 onwards.
                ox = -float(px);
                oy = -float(py);
            }
            break;
        default:
            break;
        }
        if (!target.isEmpty() && row) {
            // Searches backwards from the row, so the nearest preceding part that encloses the
            // content wins; parts after the row are not seen. When none encloses it, `origin`
            // stays this area and no offset is applied.
            for (const Area* part = row->getPreviousSiblingArea(); part; part = part->getPreviousSiblingArea()) {
                if (part->getAreaName() == target && contains(part->getBorderRect(), content)) {
                    origin = part;
                    ox = -float(px);
                    oy = -float(py);
                    break;
                }
            }
        }
    }

    // A page region of a CSS document shows the background of the root element's area.
    ZuLength sx = 0.0f, sy = 0.0f;
    bool rootOfRegion = false;
    if (origin->isCSS() && origin->getAreaName() == name::PageRegionViewport) {
        rootOfRegion = true;
        const ZuRectT<ZuLength> region = origin->getContentRect();
        sx = region.left;
        sy = region.top;
        if (const Area* reference = origin->getFirstChildArea()) {
            origin = reference;
            // Only direct children of the region's first child are looked at. Without a root box
            // among them, that first child itself serves as origin.
            for (const Area* box = reference->getFirstChildArea(); box; box = box->getNextSiblingArea()) {
                if (box->getDisplayRole() == name::root) {
                    origin = box;
                    break;
                }
            }
        }
    }

    ZuRectT<ZuLength> rect;
    // Any origin other than the border or content box, including none at all, means the padding
    // box.
    switch (getOrigin(layer)) {
    case name::border_box:
        rect = origin->getBorderRect();
        break;
    case name::content_box:
        rect = origin->getContentRect();
        break;
    default:
        rect = origin->getPaddingRect();
        break;
    }
    // A root box without height would leave no room for an image, so it gets the height of one
    // line.
    if (rootOfRegion && origin->isCSS() && float(rect.getHeight()) == 0.0f)
        rect.bottom = rect.top + origin->getTrait(fp::line_height).getLengthValue();
    shift(rect, sx, sy);
    shift(rect, ox, oy);
    return rect;
}

// Takes the box that the layer's clip names and cuts it down to the area's own clip. The boxes are
// this area's even where getOriginRect answers with a column's or the root's: a cell places the
// image by the column but paints only its own part of it.
ZuRectT<ZuLength> QmBackground::getClipRect(int layer) const
{
    const Area* self = m_area;
    if (!self)
        return {};
    ZuRectT<ZuLength> rect;
    const ZuName clip = getClip(layer);
    if (clip == name::border_box) {
        rect = self->getBorderRect();
        // A collapsed cell border is shared with the neighbour: the cell paints to its middle.
        if (self->getAreaName() == name::TableCell && !self->isBorderSeparate()) {
            // A box from 0 to 100 with collapsed borders of 4 on the left and 2 on the right
            // becomes 2 to 99.
            rect.left = rect.left + self->getBorderWidth(QmSide_left, false) / 2.0f;
            rect.top = rect.top + self->getBorderWidth(QmSide_top, false) / 2.0f;
            rect.right = rect.right - self->getBorderWidth(QmSide_right, false) / 2.0f;
            rect.bottom = rect.bottom - self->getBorderWidth(QmSide_bottom, false) / 2.0f;
        }
    } else if (clip == name::content_box) {
        rect = self->getContentRect();
        const ZuLength padding = self->getPadding(QmSide_after);
        if (getAttachment(layer) == name::local && float(padding) != 0.0f) {
            // The padding after the content is added on the physical side where the writing mode
            // puts it: with lines stacked downwards the bottom edge moves down, with lines stacked
            // leftwards the left edge moves left.
            switch (QmSide(QmSide_after).toAbsolute(self->getWritingMode()).getIndex()) {
            case QmSide_top:
                rect.top = rect.top - padding;
                break;
            case QmSide_left:
                rect.left = rect.left - padding;
                break;
            case QmSide_right:
                rect.right = rect.right + padding;
                break;
            default:
                rect.bottom = rect.bottom + padding;
                break;
            }
        }
    } else if (clip == name::padding_box || !self->isCSS()) {
        // Without a usable clip value the two kinds of document differ: XSL-FO areas paint to the
        // padding box, CSS areas to the border box.
        rect = self->getPaddingRect();
    } else {
        rect = self->getBorderRect();
    }
    ZuRectT<ZuLength> own = self->getClipRect();
    // A clip of negative extent counts as no clip. A clip of zero extent does count, and ends in
    // the empty rectangle below.
    if (own.getWidth() >= 0.0f && own.getHeight() >= 0.0f) {
        const ZuRectT<ZuLength> content = self->getContentRect();
        // The clip is given relative to the content box: with the content at 10, a clip from 20 to
        // 60 covers 30 to 70 in the frame of `rect`.
        shift(own, content.left, content.top);
        rect = ZuRectT<ZuLength>(std::max(float(rect.left), float(own.left)), std::max(float(rect.top), float(own.top)),
                                 std::min(float(rect.right), float(own.right)),
                                 std::min(float(rect.bottom), float(own.bottom)));
        // Two boxes that do not meet give a right edge left of the left one. Such a result is
        // replaced by zeros, so that callers never receive an inverted rectangle.
        if (!(rect.getWidth() > 0.0f) || !(rect.getHeight() > 0.0f))
            rect = ZuRectT<ZuLength>(0, 0, 0, 0);
    }
    return rect;
}

namespace {

// The SVG corrections of a CSS background: an SVG without a fixed size is sized from its viewBox and the origin
// rectangle.
void correctSvgSize(const GraphicImageLoader::ImageSize& image, bool widthGiven, bool heightGiven, ZuLength ow,
                    ZuLength oh, ZuLength& w, ZuLength& h)
{
    const float vbW = image.viewBox.getWidth();
    const float vbH = image.viewBox.getHeight();
    const bool vb = image.hasViewBox;
    const bool wp = image.percentWidth, hp = image.percentHeight;
    const bool mw = image.missingWidth, mh = image.missingHeight;
    const ZuLength iw = image.width, ih = image.height;
    // On entry w and h hold the intrinsic size here, and keep it when neither dimension of the
    // image is a percentage.
    if (!widthGiven && !heightGiven) {
        if (wp && hp) {
            if (vb) {
                // The smaller factor fits the whole viewBox into the origin box: 200 by 100 in 300
                // by 300 gives min(1.5, 3), so 300 by 150.
                const float s = std::min(ow / vbW, oh / vbH);
                w = vbW * s;
                h = vbH * s;
            } else {
                w = ow;
                h = oh;
            }
        } else if (wp) {
            w = vb ? ZuLength(ih * vbW / vbH) : ow;
            h = ih;
        } else if (hp) {
            w = iw;
            h = vb ? ZuLength(iw * vbH / vbW) : oh;
        }
        return;
    }
    // One dimension given: the other follows from the viewBox, the origin box or the intrinsic size.
    auto other = [&](bool missingOther, bool missingGiven, bool percentOther, bool percentGiven, ZuLength given,
                     float vbGiven, float vbOther, ZuLength intrinsicOther, ZuLength originOther,
                     ZuLength current) -> ZuLength {
        // For a given height of 40 and a viewBox of 200 by 100, the width is 40 * 200 / 100 = 80.
        // Without a viewBox the quotient means nothing, and each return below uses it only when
        // `vb` is set.
        const ZuLength fromViewBox = given * vbOther / vbGiven;
        if (missingOther)
            return vb ? fromViewBox : intrinsicOther;
        if (missingGiven) {
            if (percentOther)
                return vb ? fromViewBox : originOther;
            return vb ? current : intrinsicOther;
        }
        if (vb)
            return percentOther || percentGiven ? fromViewBox : current;
        if (percentOther)
            return originOther;
        // A percentage in the other dimension has returned already, so the two flags are equal
        // only when neither is a percentage. Then the caller's proportional value stands; with a
        // percentage in the given dimension the intrinsic size is used.
        return image.percentWidth == image.percentHeight ? current : intrinsicOther;
    };
    // The arguments swap roles between the two calls, so one set of rules serves both directions.
    // With both dimensions given neither call runs and the size stays as asked.
    if (heightGiven && !widthGiven)
        w = other(mw, mh, wp, hp, h, vbH, vbW, iw, ow, w);
    else if (widthGiven && !heightGiven)
        h = other(mh, mw, hp, wp, w, vbW, vbH, ih, oh, h);
}

} // namespace

ZuSizeT<ZuLength> QmBackground::getBackgroundSize(int layer, ZuLength givenWidth, ZuLength givenHeight) const
{
    const Area* self = m_area;
    const Image* img = getGraphicImage(layer);
    if (!self || !img)
        return {0.0f, 0.0f};
    const ZuValue size = m_layers && !m_layers->sizes.empty() ? Layers::entry(m_layers->sizes, layer) : ZuValue();
    const ZuRectT<ZuLength> origin = getOriginRect(layer);
    const ZuLength ow = origin.getWidth();
    const ZuLength oh = origin.getHeight();

    // A first measurement only finds out whether the image is a raster. Just then is a resolution
    // looked up; other images go into the real measurement with 0 for both resolutions.
    const GraphicImageLoader::ImageSize probe = GraphicImageLoader::getImageSize(img, 0, 0, 0, 0, 0, 0);
    float rx = 0, ry = 0;
    if (probe.raster)
        GraphicImageLoader::getImageResolution(self, img, getResolution(layer).toString(), rx, ry);
    const ZuLength fontSize = self->getFontSize();
    const GyrFont::QmFont* font = self->getFont(false);
    float xHeight = font ? font->getXHeight() : 0.0f;
    // The x-height is a share of the font size, so without a usable font half of it is assumed:
    // 6pt for text of 12pt.
    if (!(xHeight > 0.0f))
        xHeight = 0.5f;
    const GraphicImageLoader::ImageSize image =
        GraphicImageLoader::getImageSize(img, rx, ry, fontSize, xHeight * fontSize,
                                         self->getReferenceWidth(false, false), self->getReferenceHeight(false, false));
    const ZuLength iw = image.width;
    const ZuLength ih = image.height;

    const ZuValue keyword = ZuParser::parse(size.toString());
    if (keyword.isName() && (keyword.getNameValue() == name::contain || keyword.getNameValue() == name::cover)) {
        ZuRectT<ZuLength> box = origin;
        if (getAttachment(layer) == name::fixed)
            if (const Area* fixed = self->getFixedReferenceArea())
                box = fixed->getContentRect();
        // For a box of 300 by 200 and an image of 100 by 100 the factors are 3 and 2: contain
        // takes 2 and draws 200 by 200, cover takes 3 and draws 300 by 300, of which the clip
        // hides the excess.
        const float sx = box.getWidth() / iw;
        const float sy = box.getHeight() / ih;
        float s = sx;
        if (keyword.getNameValue() == name::contain ? sy < sx : sy > sx)
            s = sy;
        return {iw.isAuto() ? iw : ZuLength(s * iw), ih.isAuto() ? ih : ZuLength(s * ih)};
    }

    ZuValue widthValue, heightValue;
    // A single value fixes the width alone. The height value stays null, resolves to auto and
    // later follows from the proportions.
    if (size.isLength() || size.isPercent() || isTermList(size)) {
        widthValue = size;
    } else {
        ZuTokenizer words(size.toString());
        widthValue = ZuParser::parse(words.nextSeparatedValue(u' '));
        heightValue = ZuParser::parse(words.nextSeparatedValue(u' '));
    }
    // Percentages refer to the origin box, so 25% of a width of 400 is 100. What is neither an
    // absolute length, a percentage nor a term list, such as the keyword auto, becomes auto.
    auto resolve = [](const ZuValue& value, ZuLength extent) {
        if (value.isAbsoluteLength())
            return value.getLengthValue();
        if (value.isPercent() || isTermList(value))
            return value.sumItem(extent).getLengthValue();
        return ZuLength::autoLength();
    };
    ZuLength w = resolve(widthValue, ow);
    ZuLength h = resolve(heightValue, oh);
    if (!w.isAuto() && !givenWidth.isAuto())
        w = givenWidth;
    if (!h.isAuto() && !givenHeight.isAuto())
        h = givenHeight;
    // A viewBox without area draws nothing. Leaving here also keeps the divisions in
    // correctSvgSize from meeting a zero.
    if (image.svg && image.hasViewBox && (!(image.viewBox.getWidth() > 0) || !(image.viewBox.getHeight() > 0)))
        return {0.0f, 0.0f};
    // Recorded before the gaps are filled, because correctSvgSize must still know which dimensions
    // were asked for and which were derived.
    const bool widthGiven = !w.isAuto();
    const bool heightGiven = !h.isAuto();
    if (!widthGiven && !heightGiven) {
        w = iw;
        h = ih;
    } else if (!widthGiven) {
        // Keeps the proportions: an image of 100 by 50 at a height of 20 is 100 * 20 / 50 = 40
        // wide.
        w = iw * h / ih;
    } else if (!heightGiven) {
        h = ih * w / iw;
    }
    if (self->isCSS() && image.svg)
        correctSvgSize(image, widthGiven, heightGiven, ow, oh, w, h);
    return {w, h};
}

namespace {

// On an XSL-FO area whose background size is auto, the content width or height that the image loader settled
// for the layer is the drawn extent; NaN when it does not apply.
ZuLength settledExtent(const Area* area, const ZuValue& content)
{
    // A content size that is no absolute length, such as a percentage, settles nothing, and the
    // callers compute the size instead.
    if (!area || area->isCSS() || !content.isAbsoluteLength())
        return ZuLength::autoLength();
    const ZuValue size = area->getTrait(fp::background_size);
    return size.isEmpty() || size.getNameValue() == name::auto_ ? content.getLengthValue() : ZuLength::autoLength();
}

} // namespace

ZuLength QmBackground::getImageWidth(int layer, ZuLength givenHeight) const
{
    const ZuLength settled = settledExtent(m_area, getContentWidth(layer));
    // A settled width wins over `givenHeight`, which matters only when the size has to be
    // computed.
    return settled.isAuto() ? getBackgroundSize(layer, ZuLength::autoLength(), givenHeight).width : settled;
}

ZuLength QmBackground::getImageHeight(int layer, ZuLength givenWidth) const
{
    const ZuLength settled = settledExtent(m_area, getContentHeight(layer));
    return settled.isAuto() ? getBackgroundSize(layer, givenWidth, ZuLength::autoLength()).height : settled;
}

// Adds a fixed `offset` to a `share` of the free space, the origin box less the image. In a box of
// 200 with an image of 80 the free space is 120: 25% gives 30, center 60 and right 120.
ZuLength QmBackground::getPosition(bool vertical, int layer) const
{
    if (!m_layers)
        return 0.0f;
    const std::vector<Position>& list = vertical ? m_layers->positionY : m_layers->positionX;
    if (list.empty())
        return 0.0f;
    const Position& position = Layers::entry(list, layer);
    ZuLength offset = 0.0f;
    ZuValue share(0.0, ZuUnitType::percent);
    const ZuValue& given = position.m_offset;
    switch (position.m_keyword) {
    case name::center:
        share = ZuValue(50.0, ZuUnitType::percent);
        break;
    case name::right:
    case name::bottom:
        // Measured from the far edge.
        share = ZuValue(100.0, ZuUnitType::percent);
        if (given.isPercent()) {
            // With the same free space of 120, "right 20%" becomes 80%, or 96, and "right 10pt"
            // becomes 120 - 10 = 110.
            share = ZuValue(100.0 - given.getRealValue(), ZuUnitType::percent);
        } else if (given.isPlainNumber()) {
            offset = -float(given.getRealValue());
        } else if (isTermList(given)) {
            // Counts the terms back from the far edge: 10pt plus 5% becomes 100% - 10pt - 5%. The
            // copy is inverted, not the layer's stored position, which later calls read again.
            ZuValue terms = given.clone();
            terms.invertItem();
            share.makeArray();
            for (int i = 0; i < terms.getArrayCount(); ++i)
                share.addItem(terms.getNthItem(i));
        } else if (!given.isNull()) {
            offset = -float(given.getLengthValue());
        }
        break;
    default:
        // Serves left, top and a position without a keyword, which are all measured from the near
        // edge.
        if (given.isPercent())
            share = given;
        else if (given.isPlainNumber())
            offset = float(given.getRealValue());
        else if (isTermList(given))
            share = given;
        else if (!given.isNull())
            offset = given.getLengthValue();
        break;
    }
    if (!share.isPercent() && !isTermList(share))
        return offset;
    ZuRectT<ZuLength> box = getOriginRect(layer);
    if (getAttachment(layer) == name::fixed && m_area)
        if (const Area* fixed = m_area->getFixedReferenceArea())
            box = fixed->getContentRect();
    ZuLength available = vertical ? box.getHeight() : box.getWidth();
    const ZuLength image =
        vertical ? getImageHeight(layer, ZuLength::autoLength()) : getImageWidth(layer, ZuLength::autoLength());
    // Content turned a quarter inside a viewport takes its share across.
    if (m_area && m_area->isViewportArea())
        if (const Area* first = m_area->getFirstChildArea())
            if (((first->getReferenceOrientation() / 90) & 1) != 0)
                available = vertical ? box.getWidth() : box.getHeight();
    // The free space may be negative: an image of 160 in a box of 100 leaves -60, so right gives
    // -60 and the far edges still meet, while center gives -30 and lets it stick out equally on
    // both sides.
    if (!available.isAuto())
        available = available - image;
    if (!offset.isAuto())
        offset = offset + share.sumItem(available).getLengthValue();
    return offset;
}

} // namespace GyrEngine
