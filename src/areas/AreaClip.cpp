// Clip rectangles of viewports (and the crop of images, which takes the same values), the overflow keyword with
// its resolution by the error-if-overflow setting, and the test whether an area's height depends on its container.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The offset an edge item gives: a percentage of the extent across it, or its length; none for `auto` and for
// what is neither a number nor a length.
bool edgeOffset(const ZuValue& item, float extent, float& offset)
{
    if (!item.isNumber() || item.isDelimiter())
        return false;
    if (item.isPercent()) {
        offset = float(item.getRealValue()) * extent / 100.0f;
        return true;
    }
    const ZuLength length = item.getLengthValue();
    offset = item.isPlainNumber() ? float(item.getRealValue()) : float(length);
    return true;
}

} // namespace

ZuAreaRect Area::calcClipCropRect(const ZuValue& value, const ZuAreaRect& rect, ZuWritingMode wm)
{
    float x1 = rect.left, y1 = rect.top, x2 = rect.right, y2 = rect.bottom;
    const float width = rect.right - rect.left;
    const float height = rect.bottom - rect.top;
    if (value.isCompound()) {
        float offset = 0.0f;
        if (value.hasNamedItem(name::rect)) {
            // rect(): every edge measured from the left or top edge.
            const ZuValue& edges = value.getNamedItem(name::rect);
            if (edgeOffset(edges.getNamedItem(name::left), width, offset))
                x1 = rect.left + offset;
            if (edgeOffset(edges.getNamedItem(name::right), width, offset))
                x2 = rect.left + offset;
            if (edgeOffset(edges.getNamedItem(name::top), height, offset))
                y1 = rect.top + offset;
            if (edgeOffset(edges.getNamedItem(name::bottom), height, offset))
                y2 = rect.top + offset;
        } else if (value.hasNamedItem(name::inset)) {
            // inset(): every edge measured inward from its own side.
            const ZuValue& edges = value.getNamedItem(name::inset);
            if (edgeOffset(edges.getNamedItem(name::left), width, offset))
                x1 = rect.left + offset;
            if (edgeOffset(edges.getNamedItem(name::right), width, offset))
                x2 = rect.right - offset;
            if (edgeOffset(edges.getNamedItem(name::top), height, offset))
                y1 = rect.top + offset;
            if (edgeOffset(edges.getNamedItem(name::bottom), height, offset))
                y2 = rect.bottom - offset;
        }
    }
    // Inverted edges collapse to an empty extent.
    if (x1 > x2)
        x2 = x1;
    if (y1 > y2)
        y2 = y1;
    if (wm != ZuWritingMode::lr_tb && wm != ZuWritingMode::lr_bt) {
        const float mirroredLeft = rect.right - (x2 - rect.left);
        const float mirroredRight = rect.right - (x1 - rect.left);
        x1 = mirroredLeft;
        x2 = mirroredRight;
    }
    return ZuAreaRect(x1, y1, x2, y2);
}

namespace {

const ZuAreaRect s_noClip(0, 0, -1, -1);

} // namespace

ZuAreaRect Area::getClipRect() const
{
    if (!isViewportArea())
        return s_noClip;
    if (hasFlag(AreaFlag::Loaded)) {
        // An area read back from a file answers the rectangle it was saved with.
        const ZuValue stored = getAttributeValueNS(ZuName(), name::clip);
        if (!stored.isCompound())
            return s_noClip;
        return ZuAreaRect(
            stored.getNamedItem(name::left).getLengthValue(), stored.getNamedItem(name::top).getLengthValue(),
            stored.getNamedItem(name::right).getLengthValue(), stored.getNamedItem(name::bottom).getLengthValue());
    }
    const FObject* fo = getFObject();
    if (!fo)
        return s_noClip;
    const ZuValue clip = fo->getComputedProperty(fp::clip, nullptr);
    if (clip.isEmpty() || clip.getNameValue() == name::auto_)
        return s_noClip;
    const ZuLength inlineExtent = getIPDimRange().value;
    const ZuLength blockExtent = getBPDimRange().value;
    const float width = isVerticalWritingMode() ? blockExtent : inlineExtent;
    const float height = isVerticalWritingMode() ? inlineExtent : blockExtent;
    // The border rectangle in the frame of the content rectangle.
    const ZuAreaRect border(-float(getBorderPlusPadding(QmSide_left)), -float(getBorderPlusPadding(QmSide_top)),
                            width + getBorderPlusPadding(QmSide_right), height + getBorderPlusPadding(QmSide_bottom));
    ZuAreaRect clipped = calcClipCropRect(clip, border, getWritingMode());
    if (clipped.getWidth() < 0.0f)
        clipped.right = clipped.left;
    if (clipped.getHeight() < 0.0f)
        clipped.bottom = clipped.top;
    return clipped;
}

namespace {

// Unset and `auto` overflow is an error when the settings ask for it, as `visible` is in CSS documents.
ZuName resolveOverflow(ZuName overflow, const QmSettings* settings, bool css)
{
    if (!settings || !settings->isErrorIfOverflow())
        return overflow;
    if (overflow.isEmpty() || overflow == name::auto_ || (css && overflow == name::visible))
        return name::error_if_overflow;
    return overflow;
}

} // namespace

ZuName FObject::getOverflow(bool resolve) const
{
    const ZuName overflow = getComputedProperty(fp::overflow, nullptr).getNameValue();
    return resolve ? resolveOverflow(overflow, getSettings(), isCSS()) : overflow;
}

ZuName Area::getOverflow(bool resolve) const
{
    const ZuName overflow = getTrait(fp::overflow).getNameValue();
    return resolve ? resolveOverflow(overflow, getSettings(), isCSS()) : overflow;
}

namespace {

// A value that depends on the size of the container: a percentage, or an object standing for an expression.
bool dependsOnContainer(const ZuValue& value)
{
    return value.isPercent() || (value.isObject() && value.getRCObject());
}

} // namespace

bool Area::isPercentageHeight() const
{
    const FObject* fo = getFObject();
    if (!fo)
        return false;
    const bool swapped = isBpIpSwapped();
    const ZuValue dimension =
        fo->getExplicitProperty(swapped ? fp::inline_progression_dimension : fp::block_progression_dimension);
    if (dependsOnContainer(dimension))
        return true;
    if (dimension.isCompound())
        for (ZuName component : {ZuName(), ZuName(name::minimum), ZuName(name::optimum), ZuName(name::maximum)})
            if (dependsOnContainer(dimension.getNamedItem(component)))
                return true;
    const FPName heights[] = {fp::height, fp::max_height, fp::min_height};
    const FPName widths[] = {fp::width, fp::max_width, fp::min_width};
    for (const FPName& property : swapped ? widths : heights)
        if (dependsOnContainer(fo->getExplicitProperty(property)))
            return true;
    return false;
}

} // namespace GyrEngine
