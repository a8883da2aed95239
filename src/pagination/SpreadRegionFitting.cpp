// The geometry of spread regions: normalising each against the whole spread, and narrowing the region bodies of the
// derived masters where a spread region covers them.
//
// Spread coordinates run from the left edge of the left page and from the top of the pages. A region is placed by
// its offsets when it is positioned absolutely, else by its margins; either way its position ends folded into its
// margins, so that each copy is re-expressed against its page by changing one margin.
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/SpreadPageMasterImpl.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuLength;

namespace {

bool given(float length)
{
    return !std::isnan(length);
}

bool isPositioned(const FObject* region)
{
    const ZuName position = region->getComputedProperty(fp::absolute_position).getNameValue();
    return position == name::absolute || position == name::fixed;
}

// Sets a length as the specified value, and as the computed one too when asked.
void write(FObject* object, FPName property, float length, bool computedToo = false)
{
    const ZuValue value(ZuLength{length});
    object->setExplicitProperty(property, value);
    if (computedToo)
        object->setComputedProperty(property, value);
}

// The three lengths of one axis of a region: the two edges (offsets or margins) and the extent between them.
struct Axis
{
    FPName startProperty, endProperty;
    float start, end, extent;
};

// Fills in what is undetermined on one axis against the spread's length, following the one rule of the
// positioned regions and of the regions placed by their margins, which differ only in when a given end is also
// written as the computed value.
void fitAxis(FObject* region, Axis& axis, float spread, bool positioned)
{
    const bool s = given(axis.start), e = given(axis.end), x = given(axis.extent);
    if (!s && !e) {
        axis.start = 0.0f;
        write(region, axis.startProperty, axis.start);
        axis.end = x ? spread - axis.extent : 0.0f;
        write(region, axis.endProperty, axis.end);
    } else if (!s) {
        axis.start = x ? spread - axis.extent - axis.end : 0.0f;
        write(region, axis.startProperty, axis.start);
    } else if (!e) {
        if (x) {
            axis.end = spread - axis.extent - axis.start;
            // A margin placed against a given width is the region's own: later fitting reads it back computed.
            write(region, axis.endProperty, axis.end, !positioned && axis.startProperty == fp::margin_left);
        } else {
            axis.end = 0.0f;
            write(region, axis.endProperty, axis.end);
        }
    } else if (x) {
        // Over-constrained: the end gives way. A positioned region keeps its specified end.
        axis.end = spread - axis.extent - axis.start;
        if (positioned)
            region->setComputedProperty(axis.endProperty, ZuValue(ZuLength{axis.end}));
        else
            write(region, axis.endProperty, axis.end, true);
    }
}

} // namespace

ZuLength toLength(FObject* object, FPName property, const ZuLength& base)
{
    const ZuValue value = object->getComputedProperty(property);
    if (value.isPercent() || (value.isList() && !value.isEmpty())) {
        if (value.getRealValue() == 0.0)
            return ZuLength{0.0f};
        const ZuValue resolved = value.sumItem(base);
        object->setExplicitProperty(property, resolved);
        object->setComputedProperty(property, resolved);
        return resolved.getLengthValue();
    }
    return value.getLengthValue();
}

void adjustSpreadRegions(FObject* spread, FObject* leftMaster, FObject* rightMaster)
{
    const ZuLength width{leftMaster->getPageWidth() + rightMaster->getPageWidth()};
    const ZuLength height{leftMaster->getPageHeight()};
    for (FObject* fo = spread->getFirstChildFO(); isSpreadRegion(fo); fo = fo->getNextSiblingFO())
        adjustSpreadRegion(fo, width, height);
}

void adjustSpreadRegion(FObject* region, ZuLength spreadWidth, ZuLength spreadHeight)
{
    const bool positioned = isPositioned(region);
    const float W = spreadWidth, H = spreadHeight;
    const float mt = toLength(region, fp::margin_top, spreadHeight);
    const float mb = toLength(region, fp::margin_bottom, spreadHeight);
    const float ml = toLength(region, fp::margin_left, spreadWidth);
    const float mr = toLength(region, fp::margin_right, spreadWidth);
    const float top = toLength(region, fp::top, spreadHeight);
    const float bottom = toLength(region, fp::bottom, spreadHeight);
    const float left = toLength(region, fp::left, spreadWidth);
    const float right = toLength(region, fp::right, spreadWidth);
    const float width = toLength(region, fp::width, spreadWidth);
    const float height = toLength(region, fp::height, spreadHeight);

    if (!positioned) {
        Axis horizontal{fp::margin_left, fp::margin_right, ml, mr, width};
        fitAxis(region, horizontal, W, false);
        Axis vertical{fp::margin_top, fp::margin_bottom, mt, mb, height};
        fitAxis(region, vertical, H, false);
        return;
    }
    Axis horizontal{fp::left, fp::right, left, right, width};
    fitAxis(region, horizontal, W, true);
    Axis vertical{fp::top, fp::bottom, top, bottom, height};
    fitAxis(region, vertical, H, true);
    // The offsets fold into the margins. An auto margin adds nothing: left undefined, it would leave each copy
    // without a position on its page, since page making places a region by its margins alone.
    auto fold = [&](FPName margin, float length, float offset, bool computedToo) {
        const float value = (given(length) ? length : 0.0f) + offset;
        if (given(value))
            write(region, margin, value, computedToo);
    };
    fold(fp::margin_left, ml, horizontal.start, true);
    fold(fp::margin_top, mt, vertical.start, false);
    fold(fp::margin_right, mr, horizontal.end, false);
    fold(fp::margin_bottom, mb, vertical.end, false);
}

void adjustRegionBody(FObject* body, FObject* spreadRegion, const ZuLength& leftPageWidth,
                      const ZuLength& rightPageWidth, const ZuLength& pageHeight, bool isRight)
{
    const float lw = leftPageWidth, rw = rightPageWidth, H = pageHeight;
    const float ox = isRight ? lw : 0.0f;
    const float pw = isRight ? rw : lw;
    auto length = [&](FPName property) { return float(spreadRegion->getComputedProperty(property).getLengthValue()); };

    float sL, sT, sR, sB;
    if (spreadRegion->getComputedProperty(fp::absolute_position).getNameValue() == name::auto_) {
        sL = length(fp::margin_left);
        sT = length(fp::margin_top);
        sR = lw + rw - length(fp::margin_right);
        sB = H - length(fp::margin_bottom);
    } else {
        sL = length(fp::left);
        sT = length(fp::top);
        sR = lw + rw - length(fp::right);
        sB = H - length(fp::bottom);
    }
    const float bL = ox + float(toLength(body, fp::margin_left, ZuLength{pw}));
    const float bT = toLength(body, fp::margin_top, pageHeight);
    const float bR = ox + pw - float(toLength(body, fp::margin_right, ZuLength{pw}));
    const float bB = H - float(toLength(body, fp::margin_bottom, pageHeight));

    for (float edge : {sL, sT, sR, sB, bL, bT, bR, bB})
        if (!given(edge))
            return;
    // Edges that only touch count as overlapping.
    if (sR < bL || sB < bT || bR < sL || bB < sT)
        return;
    if (bT < sT) {
        write(body, fp::margin_bottom, H - sT);
    } else if (sB < bB) {
        write(body, fp::margin_top, sB);
    } else if (bL >= sL && sR >= bR) {
        // The spread region covers the whole body: the page has no body of its own.
        if (ZuCommonNS::ZuNode* master = body->getParentNode())
            master->removeChild(body);
    } else if (sL > bL && bR > sL) {
        write(body, fp::margin_right, ox + pw - sL);
    } else if (sR > bL) {
        write(body, fp::margin_left, sR - ox);
    }
}

} // namespace GyrEngine
