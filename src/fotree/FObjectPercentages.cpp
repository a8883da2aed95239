// Percentage references: what 100% of a property stands for on this object, asked on behalf of an area.
#include "areas/Area.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// A reference length, or the null value for an unknown one: a NaN is never answered.
ZuValue lengthOrNull(float length)
{
    return std::isnan(length) ? ZuValue() : ZuValue(ZuLength(length));
}

} // namespace

ZuValue FObject::getPercentageReference(FPName property, const Area* area) const
{
    const FContext* context = getFContext();
    const Area* start = area ? area : (context ? context->m_currentArea.get() : nullptr);
    const Area* working = start;
    const ZuName key = property;

    if (isCSS() && start) {
        // A CSS box measures against the box around the areas it generated itself.
        working = start;
        while (working && working->isNormalArea() && working->isBlock() && working->getFObject() == this)
            working = zu_cast<Area>(working->getParentNode());
        ZuValue position = start->getTrait(fp::relative_position);
        if (working && start->isNormalArea() && position.isName() && position.getNameValue() == name::relative) {
            // A relative offset along an axis whose size is not fixed computes to auto.
            const bool vertical = working->isVerticalWritingMode();
            const bool fixed = working->isBPDimFixed();
            if ((key == name::top || key == name::bottom) && !vertical && !fixed)
                return ZuValue(ZuName(name::auto_));
            if ((key == name::left || key == name::right) && vertical && !fixed)
                return ZuValue(ZuName(name::auto_));
        }
    }

    bool rotated = false;
    bool verticalSelf = false;
    if (isReferenceAreaSetup()) {
        const ZuValue orientation = getComputedProperty(fp::reference_orientation, nullptr, this, 0);
        const int turn = orientation.isNumber() ? normalizeReferenceOrientation(orientation.getRealValue()) : 0;
        rotated = turn == 90 || turn == 270;
    }
    verticalSelf = ZuCommonNS::isVertical(getWritingMode());
    auto crossedFor = [&](const Area* a) {
        return isReferenceAreaSetup() && ((verticalSelf == a->isVerticalWritingMode()) == rotated);
    };

    switch (key) {
    case name::font_size: {
        const FObject* parent = getParentFO();
        return fromParent(property, parent);
    }
    case name::line_height:
    case name::text_altitude:
    case name::text_depth:
    // The extension sizes and offsets that scale with the font.
    case name::annotation_font_size:
    case name::line_continued_mark_font_size:
    case name::line_number_font_size:
    case name::text_emphasis_font_size:
    case name::ruby_font_size:
    case name::ruby_align_space:
    case name::ruby_overhang_amount:
    case name::ruby_minimum_font_size:
    case name::text_emphasis_offset:
    case name::ruby_offset:
        return ZuValue(ZuLength(getFontSize()));
    case name::baseline_shift: {
        const FObject* parent = getParentFO();
        ZuValue lineHeight = fromParent(fp::line_height, parent);
        if (lineHeight.isCompound()) {
            const ZuValue& optimum = lineHeight.getNamedItem(name::optimum);
            lineHeight = optimum.isNull() ? lineHeight.getNamedItem(ZuName()) : optimum;
        }
        return lineHeight.isLength() ? ZuValue(lineHeight).normalizeUnit() : ZuValue();
    }
    case name::volume:
        return inheritedPropertyValue(property, nullptr, nullptr, 0);
    case name::start_indent:
    case name::end_indent: {
        const Area* reference = isCSS() ? working : (context ? context->getCurrentReferenceArea() : nullptr);
        return reference ? lengthOrNull(reference->getReferenceIPDim(false, false)) : ZuValue();
    }
    case name::space_before:
    case name::space_after:
        if (!isCSS())
            return ZuValue();
        return working ? lengthOrNull(working->getReferenceIPDim(false, false)) : ZuValue();
    case name::leader_length:
    case name::leader_pattern_width:
        return working ? lengthOrNull(working->getReferenceIPDim(false, true)) : ZuValue();
    case name::inline_progression_dimension:
    // The extension lengths measured along the inline progression.
    case name::float_centering_x:
    case name::float_float_margin_x:
    case name::float_margin_x:
    case name::float_min_wrap_x:
    case name::avoid_widow_words:
    case name::flush_zone:
    case name::hyphenation_zone:
        return working ? lengthOrNull(working->getReferenceIPDim(crossedFor(working), false)) : ZuValue();
    case name::block_progression_dimension:
    case name::float_centering_y:
    case name::float_float_margin_y:
    case name::float_margin_y:
    case name::float_min_wrap_y:
        return working ? lengthOrNull(working->getReferenceBPDim(crossedFor(working), false)) : ZuValue();
    case name::width:
    case name::min_width:
    case name::max_width:
    case name::left:
    case name::right:
        if (!working)
            return ZuValue();
        if (isCSS() && working->isGraphic() && key != name::left && key != name::right)
            return ZuValue();
        if (isCSS() && isTableCaption())
            return ZuValue();
        return lengthOrNull(working->getReferenceWidth(rotated, false));
    case name::height:
    case name::min_height:
    case name::max_height:
    case name::top:
    case name::bottom:
        if (!working)
            return ZuValue();
        if (isCSS() && working->isGraphic() && key != name::top && key != name::bottom)
            return ZuValue();
        return lengthOrNull(working->getReferenceHeight(rotated, false));
    case name::margin_top:
    case name::margin_bottom:
    case name::margin_left:
    case name::margin_right:
    case name::padding_before:
    case name::padding_after:
    case name::padding_start:
    case name::padding_end:
    case name::padding_top:
    case name::padding_bottom:
    case name::padding_left:
    case name::padding_right:
    case name::space_start:
    case name::space_end:
    case name::text_indent:
    case name::last_line_end_indent:
    case name::provisional_distance_between_starts:
    case name::provisional_label_separation:
    case name::text_indent_if_first_on_page:
    case name::initial_letters_end_indent:
    case name::initial_letters_width:
        return working ? lengthOrNull(working->getReferenceIPDim(false, false)) : ZuValue();
    case name::column_width:
        return context && context->m_currentArea ? lengthOrNull(context->m_currentArea->getIPDimValue()) : ZuValue();
    case name::column_gap: {
        const Area* body = context ? context->getCurrentRegionBodyArea() : nullptr;
        return body ? lengthOrNull(body->getIPDimValue()) : ZuValue();
    }
    case name::extent: {
        const Area* page = context ? context->m_currentPage.get() : nullptr;
        if (!page)
            return ZuValue();
        const ZuName foName = getFOName();
        const bool blockAxis = foName == name::region_before || foName == name::region_after;
        return lengthOrNull(blockAxis ? page->getBPDimValue() : page->getIPDimValue());
    }
    case name::footnote_max_height: {
        const Area* body = !isCSS() && context ? context->getCurrentRegionBodyArea() : nullptr;
        return body ? lengthOrNull(body->getBPDimValue()) : ZuValue();
    }
    default:
        return ZuValue();
    }
}

} // namespace GyrEngine
