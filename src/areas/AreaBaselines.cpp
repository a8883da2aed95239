// Baselines and text extent: where each named baseline lies in an area, the dominant baseline, the text altitude
// and depth and the half-leading of line-height.
#include "areas/AreaBaselines.h"

#include "areas/Area.h"
#include "areas/AreaFontMetrics.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "common/ZuScript.h"
#include "engine/ProgressItem.h"
#include "font/QmFont.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

// Only the writing mode and the text-orientation trait decide here; a vertical area whose
// orientation is none of the listed keywords gets the alphabetic baseline, as horizontal text
// does.
ZuName baselineOfUndeterminedScript(const Area& area)
{
    if (!area.isVerticalWritingMode())
        return name::alphabetic;
    switch (area.getTrait(fp::text_orientation).getNameValue()) {
    case name::none:
    case name::mixed:
    case name::mixed_right:
    case name::upright:
    case name::upright_right:
    case name::use_glyph_orientation:
        return name::central;
    default:
        return name::alphabetic;
    }
}

// Altitude and depth come back as lengths already scaled to the area's font size. Without a usable
// font the size is split 0.8 to 0.2, so a size of 10 gives an altitude of 8 and a depth of 2. The
// units-per-em test also guards the division below.
AreaFontExtent fontExtentOf(const Area* area)
{
    const float size = area->getFontSize();
    const GyrFont::QmFont* font = area->getFont(false);
    if (!font || font->getUnitsPerEm() <= 0)
        return {0.8f * size, 0.2f * size, 0.25f};
    // Converts font units to lengths: at size 12 with 1000 units per em, a corrected ascent of 800
    // becomes 9.6. The corrections are in font units too, so they are subtracted before scaling.
    const float scale = size / float(font->getUnitsPerEm());
    const float xHeight = font->getXHeight();
    return {float(font->getAscent() - font->getAscentCorrection()) * scale,
            float(font->getDescent() - font->getDescentCorrection()) * scale, xHeight > 0.0f ? xHeight / 2.0f : 0.25f};
}

ZuLength Area::getGem() const
{
    return getFontSize();
}

// Offsets run downwards from the top of a box one font size high, and borders, padding and the
// area's own extent play no part. At size 10, hanging lies at 2, central at 5 and ideographic at
// 10.
ZuLength Area::getFontBaselineIdentifierOffset(ZuName baseline) const
{
    const float size = getFontSize();
    switch (baseline) {
    case name::central:
    case name::mathematical:
        return 0.5f * size;
    case name::hanging:
        return 0.2f * size;
    case name::ideographic:
    case name::text_after_edge:
        return size;
    case name::middle: {
        const AreaFontExtent extent = fontExtentOf(this);
        // Half the x-height above the alphabetic baseline, hence the subtraction. With the
        // fallback metrics at size 10 this is 8 - 2.5 = 5.5.
        return extent.altitude - extent.halfXHeight * size;
    }
    case name::text_before_edge:
        return 0.0f;
    case name::top:
    case name::text_top:
        // In vertical writing the line edges are not block edges, so the plain baseline is used.
        // That name has no case of its own and ends in the default branch, so the recursion is one
        // step deep.
        return isVerticalWritingMode() ? getFontBaselineIdentifierOffset(name::baseline) : ZuLength(0.0f);
    case name::bottom:
    case name::text_bottom:
        return isVerticalWritingMode() ? getFontBaselineIdentifierOffset(name::baseline) : ZuLength(size);
    default:
        return fontExtentOf(this).altitude;
    }
}

namespace {

// The baseline of an inline container: that of its first line (the last one in CSS), or half its extent when its
// content runs across it; the container's own baseline when it holds no line.
ZuLength containerBaseline(const Area* viewport, const Area* flow, ZuLength extent, ZuLength ownBaseline)
{
    if (flow->isBpIpSwapped())
        return 0.5f * extent;
    using ItemType = ProgressItem::ItemType;
    const Area* line = nullptr;
    if (!viewport->isCSS()) {
        if (const Area* first = flow->getFirstChildNormalArea()) {
            BlockProgressItem item(first, ItemType::Open);
            while (!item.isNone() && item.getType() != ItemType::Line)
                item.nextItem();
            line = item.isNone() ? nullptr : item.getArea();
        }
    } else if (const Area* last = flow->getLastChildNormalArea()) {
        // A CSS inline block takes the baseline of its last line.
        BlockProgressItem item(last, ItemType::Close);
        // Starting from the closing item of the last child, the walk goes backwards and stops at
        // the first line it meets, or runs out of items when there is none.
        while (!item.isNone() && item.getType() != ItemType::Line)
            item.previousItem();
        line = item.isNone() ? nullptr : item.getArea();
    }
    if (!line)
        return ownBaseline;
    // The script of the line found, not that of the viewport, selects which of the line's
    // baselines represents the container.
    const ZuScript script = line->getScript();
    ZuName baseline = name::baseline;
    if (script.isCJK())
        baseline = line->isVerticalWritingMode() ? name::central : name::ideographic;
    else if (script.isHangingBaseline())
        baseline = name::hanging;
    // An auto position means the line has no usable place yet; auto is handed on so that the
    // caller does not take a partial sum for a baseline.
    const ZuLength position = line->getPosition(QmSide_before);
    if (position.isAuto())
        return position;
    // Adds up the line's place, the baseline within the line and the viewport's own before offset:
    // 20 + 8 + 3 puts the baseline at 31.
    return position + line->getBaselineIdentifierOffset(baseline) + viewport->getAllocContentOffset(QmSide_before);
}

} // namespace

// Offsets are measured from the before edge of the allocation extent, growing towards the after
// edge. Unlike the font-only variant, this one depends on the area's block dimension.
ZuLength Area::getBaselineIdentifierOffset(ZuName baseline) const
{
    const ZuLength extent =
        getAllocContentOffset(QmSide_after) + getAllocContentOffset(QmSide_before) + getBPDimRange().value;
    // getBaselineAfter counts from the after edge, so it is turned round here: an extent of 24
    // with 6 after the baseline gives 18.
    const ZuLength own = extent - getBaselineAfter();
    const bool inlineViewport = getAreaName() == name::InlineViewport;
    const bool large = usesLargeAllocationRect();
    const float size = getFontSize();
    switch (baseline) {
    case name::before_edge:
        return 0.0f;
    case name::after_edge:
        return extent;
    case name::central:
        return 0.5f * extent;
    case name::alphabetic:
        // An inline viewport places these script baselines at fixed fractions of its extent
        // instead of using font metrics: at an extent of 50, alphabetic is 30, ideographic 35 and
        // hanging 10.
        return inlineViewport ? ZuLength(0.6f * extent) : own;
    case name::ideographic:
        return inlineViewport ? ZuLength(0.7f * extent) : getBaselineIdentifierOffset(name::text_after_edge);
    case name::hanging:
        return inlineViewport ? ZuLength(0.2f * extent)
                              : ZuLength(0.2f * size + getBaselineIdentifierOffset(name::text_before_edge));
    case name::mathematical:
        return inlineViewport ? ZuLength(0.5f * extent)
                              : ZuLength(0.5f * size + getBaselineIdentifierOffset(name::text_before_edge));
    case name::middle:
        return large ? ZuLength(0.5f * extent) : ZuLength(own - fontExtentOf(this).halfXHeight * size);
    case name::text_before_edge:
        // With a large allocation rectangle the text edges are the content edges; otherwise they
        // are reached from the area's own baseline by the text altitude and depth.
        return large ? getAllocContentOffset(QmSide_before) : ZuLength(own - getTextAltitude());
    case name::text_after_edge:
        return large ? ZuLength(extent - getAllocContentOffset(QmSide_after)) : ZuLength(own + getTextDepth());
    case name::top:
        return isVerticalWritingMode() ? getBaselineIdentifierOffset(name::baseline) : ZuLength(0.0f);
    case name::text_top:
        return isVerticalWritingMode() ? getBaselineIdentifierOffset(name::baseline)
                                       : getBaselineIdentifierOffset(name::text_before_edge);
    case name::bottom:
        return isVerticalWritingMode() ? getBaselineIdentifierOffset(name::baseline) : extent;
    case name::text_bottom:
        return isVerticalWritingMode() ? getBaselineIdentifierOffset(name::baseline)
                                       : getBaselineIdentifierOffset(name::text_after_edge);
    default:
        break;
    }
    // `baseline` and every other identifier.
    if (inlineViewport) {
        const Area* flow = getFirstChildArea();
        // A CSS viewport looks into its flow only while overflow is visible; with any other value
        // it keeps its own baseline.
        if (flow && zu_cast<FlowReferenceArea>(flow) && (!isCSS() || getOverflow(false) == name::visible))
            return containerBaseline(this, flow, extent, own);
    }
    return own;
}

ZuName Area::getScriptBaselineIdentifier() const
{
    ZuScript script = getScript();
    // Undetermined text takes the script of its first content.
    for (const Area* area = getFirstChildArea(); script.isUndetermined() && area; area = area->getFirstChildArea())
        script = area->getScript();
    if (script.isCJK())
        return isVerticalWritingMode() ? name::central : name::ideographic;
    return script.isHangingBaseline() ? name::hanging : name::alphabetic;
}

ZuName Area::getDominantBaseline() const
{
    // The first ancestor-or-self with a deciding keyword wins, and auto or use-script is then
    // resolved with that ancestor's script and writing mode, not those of the area asked.
    for (const Area* area = this; area; area = area->getParentArea()) {
        const ZuName keyword = area->getTrait(fp::dominant_baseline).getNameValue();
        switch (keyword) {
        case name::auto_: {
            if (!area->getScript().isUndetermined())
                return area->getScriptBaselineIdentifier();
            return baselineOfUndeterminedScript(*area);
        }
        case name::use_script:
            return area->getScriptBaselineIdentifier();
        // These keywords decide nothing themselves, so the search moves on to the parent, as it
        // does for an empty trait.
        case name::no_change:
        case name::reset_size:
            break;
        default:
            if (!keyword.isEmpty())
                return keyword;
            break;
        }
    }
    return ZuName();
}

namespace {

// A text altitude or depth given as a length; NaN otherwise.
ZuLength givenLength(const ZuValue& value)
{
    return value.isLength() && value.isNumber() ? value.getLengthValue() : ZuLength::autoLength();
}

} // namespace

namespace {

// The text altitude or depth: the length given, else the font's, stored together with its twin (unless that was
// given) so that later calls need no font.
ZuLength textExtent(const Area* area, bool depth)
{
    const FPName own = depth ? fp::text_depth : fp::text_altitude;
    const FPName twin = depth ? fp::text_altitude : fp::text_depth;
    const ZuLength given = givenLength(area->getTrait(own));
    if (!given.isAuto())
        return given;
    // A given twin must survive, so it is checked before anything is stored.
    const bool twinGiven = !givenLength(area->getTrait(twin)).isAuto();
    const AreaFontExtent extent = fontExtentOf(area);
    const ZuLength mine = depth ? extent.depth : extent.altitude;
    Area* self = const_cast<Area*>(area);
    // Writes a trait from a const query; from then on the stored length counts as given and is
    // returned without consulting the font.
    self->setTrait(own, ZuValue(mine));
    if (!twinGiven)
        self->setTrait(twin, ZuValue(depth ? extent.altitude : extent.depth));
    return mine;
}

} // namespace

ZuLength Area::getTextAltitude() const
{
    return textExtent(this, false);
}

ZuLength Area::getTextDepth() const
{
    return textExtent(this, true);
}

// Half of what line-height leaves beyond the text: 14 over a text extent of 12 gives 1, while 10
// gives -1, so the result can be negative.
QmSpace Area::getHalfLeading() const
{
    const float text = getTextDepth() + getTextAltitude();
    QmSpace leading(getTrait(fp::line_height), QmSpace::SSLineHeight);
    for (ZuLength* component :
         {&leading.range.value, &leading.range.minimum, &leading.range.optimum, &leading.range.maximum})
        if (!component->isAuto())
            *component = (float(*component) - text) * 0.5f;
    // The initial optimum still holds the full line-height from construction and has to follow the
    // converted optimum.
    leading.initialOptimum = leading.range.optimum;
    return leading;
}

} // namespace GyrEngine
