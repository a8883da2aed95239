// Where an inline area's alignment point lies against its parent's baseline: alignment-baseline and
// alignment-adjust of the area, against the dominant baseline that the nearest ancestor sets.
#include "areas/AreaBaselines.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The reference length of a percentage alignment-adjust: the line height of CSS areas and of plain inline areas,
// the height of a viewport, the font size of a text.
ZuLength alignmentAdjustBase(const Area& area)
{
    const auto lineHeight = [&area] {
        const QmSpace space(area.getTrait(fp::line_height), QmSpace::SSLineHeight);
        return space.suppressed ? ZuLength(0.0f) : space.range.value;
    };
    // The order of the tests decides: a CSS viewport or CSS text takes the line height, not its
    // own height or font size.
    if (area.isCSS())
        return lineHeight();
    if (area.isViewportArea())
        return area.getBPDimRange().value;
    if (area.isTextArea())
        return area.getFontSize();
    return lineHeight();
}

// The dominant baseline of the nearest ancestor that sets one, the ancestor the offsets are measured from, and the
// baseline offsets of the inline ancestors passed on the way.
struct DominantBaseline
{
    ZuName baseline;
    const Area* reference = nullptr;
    ZuLength accumulated = 0.0f;

    // Climbs until some ancestor names a baseline. The reference can be found earlier than the
    // baseline, since a shifted inline becomes the reference while the search for the baseline
    // goes on above it. If none was taken, the parent serves, which is null for an area without
    // one.
    explicit DominantBaseline(const Area& area)
    {
        const Area* parent = area.getParentArea();
        for (const Area* a = parent; a && baseline.isEmpty(); a = a->getParentArea())
            visit(*a);
        if (!reference)
            reference = parent;
    }

private:
    void take(const Area& a)
    {
        // The nearest candidate wins; ancestors further up do not replace it.
        if (!reference)
            reference = &a;
    }
    void accumulate(const Area& a)
    {
        // Once the sum is auto it stays so. The callers add to it only while there is no
        // reference, so it covers just the ancestors between the area and its reference.
        if (!accumulated.isAuto())
            accumulated = accumulated + a.getBaselineOffset();
    }
    void visit(const Area& a)
    {
        const ZuName value = a.getTrait(fp::dominant_baseline).getNameValue();
        switch (value) {
        case name::auto_:
            // A block settles the baseline by its script and ends the climb. An inline with auto
            // names no baseline: it becomes the reference if it is shifted or adjusted itself,
            // else its offset is added to the sum.
            if (a.isBlock()) {
                baseline = a.getScript().getCode() != ZuScript::Undetermined ? a.getScriptBaselineIdentifier()
                                                                             : baselineOfUndeterminedScript(a);
                take(a);
            } else if (!reference) {
                const auto* inlineArea = zu_cast<const InlineArea>(&a);
                const ZuLength shift = inlineArea ? inlineArea->getBaselineShift() : ZuLength(0.0f);
                if (shift != 0.0f || shift.isAuto() || a.getTrait(fp::alignment_adjust).getNameValue() != name::auto_)
                    reference = &a;
                else
                    accumulate(a);
            }
            break;
        case name::use_script:
            baseline = a.getScriptBaselineIdentifier();
            take(a);
            break;
        case name::no_change:
            if (!reference)
                accumulate(a);
            break;
        case name::reset_size:
            // The reference is fixed here, but the baseline is still sought further up.
            take(a);
            break;
        default:
            baseline = value;
            take(a);
            break;
        }
    }
};

} // namespace

// Two baselines are worked out: `ab`, the line in the reference area to align to, and `point`, the
// place in this area that is put on it. The result is positive when the area is to be raised, as
// beforeFrom reads it.
ZuLength InlineArea::getAlignmentBaselineOffset() const
{
    const bool inlineViewport = getAreaName() == name::InlineViewport;
    const bool viewport = isViewportArea();
    const bool text = isTextArea();

    const ZuName alignmentBaseline = getTrait(fp::alignment_baseline).getNameValue();
    const bool baselineAuto = alignmentBaseline == name::auto_;
    ZuName ab = alignmentBaseline;
    if (baselineAuto)
        ab = text ? getScriptBaselineIdentifier() : name::baseline;

    ZuName point;
    ZuLength adjust = 0.0f;
    const ZuValue alignmentAdjust = getTrait(fp::alignment_adjust);
    if (alignmentAdjust.isPercent() || alignmentAdjust.isList()) {
        const ZuLength base = alignmentAdjustBase(*this);
        point = ab;
        adjust = alignmentAdjust.isPercent()
                     ? ZuLength(float(alignmentAdjust.getRealValue(ZuCommonNS::ZuUnitType::number)) * base)
                     : alignmentAdjust.sumItem(base).getLengthValue();
        // A viewport without an explicit alignment baseline keeps an auto point, which is resolved
        // below, once the dominant baseline is known.
        if (baselineAuto && viewport)
            point = name::auto_;
    } else if (alignmentAdjust.isLength()) {
        point = ab;
        adjust = alignmentAdjust.getLengthValue();
        if (baselineAuto && viewport)
            point = name::auto_;
    } else if (alignmentAdjust.getNameValue() == name::auto_ || alignmentAdjust.isEmpty()) {
        point = text ? getScriptBaselineIdentifier() : viewport ? ZuName(name::auto_) : ab;
    } else {
        point = alignmentAdjust.getNameValue();
    }

    const DominantBaseline dominant(*this);
    // The keyword `baseline` stands for the dominant baseline, if one was found. A viewport's
    // point is left alone, as it has its own baseline to be placed by.
    if (!dominant.baseline.isEmpty()) {
        if (ab == name::baseline)
            ab = dominant.baseline;
        if (point == name::baseline && !viewport)
            point = dominant.baseline;
    }
    if (point == name::auto_) {
        // An auto point follows `ab` only when the area names a specific alignment baseline.
        // Otherwise it is the area's own baseline, or its centre where the dominant baseline is
        // central.
        if (alignmentBaseline == name::baseline || baselineAuto)
            point = ab == name::central ? ZuName(name::central) : ZuName(name::baseline);
        else
            point = ab;
    }

    // Stays 0 when aligning to the plain baseline or without a reference area, as the distance is
    // measured from the reference's baseline.
    ZuLength reference = 0.0f;
    if (ab != name::baseline && dominant.reference)
        reference = dominant.reference->getBaselineIdentifierOffset(ab) - dominant.reference->getBaselineBefore();

    ZuLength own = 0.0f;
    // The plain baseline lies at distance 0 from itself and needs no lookup, except in an inline
    // viewport, where it is looked up all the same.
    if (point != name::baseline || inlineViewport) {
        own = getBaselineIdentifierOffset(point) - getBaselineBefore();
        if (isCSS() && !own.isAuto()) {
            if (!usesLargeAllocationRect()) {
                const ZuName strategy = getTrait(fp::line_stacking_strategy).getNameValue();
                if (strategy == name::line_height || strategy == name::grid_height) {
                    // Under these strategies the edges include the half-leading: with 2 of it, an
                    // after edge at 3 moves to 5 and a before edge at -9 to -11.
                    const QmSpace halfLeading = getHalfLeading();
                    const ZuLength leading = halfLeading.suppressed ? ZuLength(0.0f) : halfLeading.range.value;
                    if (point == name::after_edge)
                        own = own + leading;
                    else if (point == name::before_edge)
                        own = own - leading;
                }
            } else if (point == name::text_before_edge) {
                // With the large allocation rectangle, the text edges are moved outward by the
                // border, padding and margin on that side.
                own = own - getAllocContentOffset(QmSide(QmSide_before));
            } else if (point == name::text_after_edge) {
                own = own + getAllocContentOffset(QmSide(QmSide_after));
            }
        }
    }
    // With own 10 - 8 = 2, reference 3 - 8 = -5, no adjustment and 1 accumulated, the offset is 0
    // + 7 - 1 = 6. The accumulated part is taken off because getBaselineOffsetTotal adds the
    // offsets of those same ancestors again.
    return adjust + (own - reference) - dominant.accumulated;
}

// The counterpart of getBaselineAfter: together they make up the allocation height. A height of 10
// with 2 after the baseline and no allocation offsets gives 8.
ZuLength Area::getBaselineBefore() const
{
    return getAllocContentOffset(QmSide(QmSide_after)) + getAllocContentOffset(QmSide(QmSide_before)) +
           getBPDimRange().value - getBaselineAfter();
}

} // namespace GyrEngine
