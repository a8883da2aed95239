// Percentage references: what 100% of a property stands for on this object, asked on behalf of an area.
#include "areas/Area.h"
#include "areas/BlockArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/ListItemArea.h"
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

// What a property's percentages are of; an inline or block size is the first known from the working area
// upward.
enum class Basis
{
    None,
    ParentFontSize,    // font-size: the parent's font size
    FontSize,          // sizes and offsets that scale with the font: the own font size
    ParentLineHeight,  // baseline-shift: the parent's line height
    InheritedVolume,   // volume: the inherited value
    ReferenceInline,   // start- and end-indent: the inline size of the reference area around (a CSS box's own)
    CssBoxInline,      // space-before and -after: the inline size of a CSS box, nothing in XSL
    LeaderInline,      // leader lengths: the first inline size known of any area upward
    InlineAxis,        // inline-progression-dimension and its kind: the inline axis, turned with the object
    BlockAxis,         // block-progression-dimension and its kind: the block axis, turned with the object
    Width,             // width, min-, max-width, left and right
    Height,            // height, min-, max-height, top and bottom
    BoxInline,         // margins, paddings, inline spaces and indents: the inline size
    ColumnWidth,       // the inline size of the table's area being laid out
    ColumnGap,         // the inline size of the region's own body
    RegionExtent,      // the page's size across the region
    FootnoteMaxHeight, // the block size of the region's own body, in XSL
};

Basis basisOf(ZuName key)
{
    switch (key) {
    case name::font_size:
        return Basis::ParentFontSize;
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
        return Basis::FontSize;
    case name::baseline_shift:
        return Basis::ParentLineHeight;
    case name::volume:
        return Basis::InheritedVolume;
    case name::start_indent:
    case name::end_indent:
        return Basis::ReferenceInline;
    case name::space_before:
    case name::space_after:
        return Basis::CssBoxInline;
    case name::leader_length:
    case name::leader_pattern_width:
        return Basis::LeaderInline;
    case name::inline_progression_dimension:
    // The extension lengths measured along the inline progression.
    case name::float_centering_x:
    case name::float_float_margin_x:
    case name::float_margin_x:
    case name::float_min_wrap_x:
    case name::avoid_widow_words:
    case name::flush_zone:
    case name::hyphenation_zone:
        return Basis::InlineAxis;
    case name::block_progression_dimension:
    case name::float_centering_y:
    case name::float_float_margin_y:
    case name::float_margin_y:
    case name::float_min_wrap_y:
        return Basis::BlockAxis;
    case name::width:
    case name::min_width:
    case name::max_width:
    case name::left:
    case name::right:
        return Basis::Width;
    case name::height:
    case name::min_height:
    case name::max_height:
    case name::top:
    case name::bottom:
        return Basis::Height;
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
        return Basis::BoxInline;
    case name::column_width:
        return Basis::ColumnWidth;
    case name::column_gap:
        return Basis::ColumnGap;
    case name::extent:
        return Basis::RegionExtent;
    case name::footnote_max_height:
        return Basis::FootnoteMaxHeight;
    default:
        return Basis::None;
    }
}

// A CSS box measures against the box around the areas it generated itself.
const Area* boxAroundOwnAreas(const FObject& fo, const Area* start)
{
    const Area* working = start;
    while (working && working->isNormalArea() && working->isBlock() && working->getFObject() == &fo)
        working = zu_cast<Area>(working->getParentNode());
    return working;
}

// A relative offset of a CSS box along an axis whose size is not fixed computes to auto.
bool isAutoRelativeOffset(ZuName key, const Area* start, const Area* working)
{
    const ZuValue position = start->getTrait(fp::relative_position);
    if (!working || !start->isNormalArea() || !position.isName() || position.getNameValue() != name::relative)
        return false;
    const bool vertical = working->isVerticalWritingMode();
    const bool fixed = working->isBPDimFixed();
    if ((key == name::top || key == name::bottom) && !vertical && !fixed)
        return true;
    return (key == name::left || key == name::right) && vertical && !fixed;
}

// Whether a reference area that the object sets up is turned a quarter or three quarters.
bool isTurnedAcross(const FObject& fo)
{
    if (!fo.isReferenceAreaSetup())
        return false;
    const ZuValue orientation = fo.getComputedProperty(fp::reference_orientation, nullptr, &fo, 0);
    const int turn = orientation.isNumber() ? normalizeReferenceOrientation(orientation.getRealValue()) : 0;
    return turn == 90 || turn == 270;
}

ZuValue parentLineHeight(const FObject& fo)
{
    ZuValue lineHeight = fo.fromParent(fp::line_height, fo.getParentFO());
    if (lineHeight.isCompound()) {
        const ZuValue& optimum = lineHeight.getNamedItem(name::optimum);
        lineHeight = optimum.isNull() ? lineHeight.getNamedItem(ZuName()) : optimum;
    }
    return lineHeight.isLength() ? ZuValue(lineHeight).normalizeUnit() : ZuValue();
}

// A reference taken from where the layout stands holds only while it stands in the object's own place: a value
// read after the layout has gone on (a page drawn, or written to an area-tree file, while a later one is made) must
// not measure against the later place, as the length it resolves to is kept for every later read. Read elsewhere,
// such a percentage has no reference and is resolved at the next read in its place.

// Whether the layout stands at `fo` or inside it.
bool standsIn(const FObject& fo, const FContext& context)
{
    for (const FObject* at = context.m_currentFO; at; at = at->getParentFO())
        if (at == &fo)
            return true;
    return false;
}

// The area the layout stands in, when it is an area of the table that `column` belongs to.
const Area* ownTableArea(const FObject& column, const FContext& context)
{
    const Area* current = context.m_currentArea.get();
    return current && current->getFObject() == column.getParentFO() ? current : nullptr;
}

// The body region of the page being made, when it is the page of `region`: the region itself, or the body that
// holds it (a footnote region).
const Area* ownPageBody(const FObject& region, const FContext& context)
{
    const FObject* current = context.m_currentRegion;
    if (!current || (current != &region && current != region.getParentFO()))
        return nullptr;
    return context.getCurrentRegionBodyArea();
}

// What body-start() took over from the floats beside the list items around `working` and put into its start indent,
// when `working` is a block that keeps it there: its inline size is narrowed by that push wherever it stands, beside
// the floats or below them. A table or block container inside measures against the block's inline size without it,
// as it leaves the push out of its own indent and takes it back only while the floats stand beside it.
float listBodyFoldOf(const Area* working)
{
    const auto* block = zu_cast<BlockArea>(const_cast<Area*>(working));
    if (!block || block->isCSS() || block->isLineArea() || block->isReferenceArea() || block->isInline() ||
        ListItemArea::leavesFoldOutOfIndent(*block) || block->getIPDimRange().value.isAuto())
        return 0.0f;
    const float indent = float(block->getStartIndent());
    if (std::isnan(indent))
        return 0.0f;
    return ListItemArea::bodyStartFoldAround(block, indent, ListItemArea::Within::Document);
}

// A reference inline size with that push given back.
ZuValue widenedByListBodyFold(ZuValue reference, const Area* working)
{
    const float fold = listBodyFoldOf(working);
    if (fold <= 0.0f || !reference.isLength())
        return reference;
    return ZuValue(ZuLength(float(reference.getLengthValue()) + fold));
}

} // namespace

// A percentage the evaluator turns into a length here is measured against the area the context stands in, as one
// resolved on a read is: what holds it depends on that context, and is neither kept nor given to another object
// whose chain holds the same (a table refined on a wide page handed its width to the next table written alike).
ZuValue FObject::percentageReference(FPName name) const
{
    ZuValue reference = getPercentageReference(name, nullptr);
    if (!reference.isNull())
        dependsOnContext();
    return reference;
}

ZuValue FObject::getPercentageReference(FPName property, const Area* area) const
{
    const FContext* context = getFContext();
    const Area* start = area ? area : (context ? context->m_currentArea.get() : nullptr);
    const ZuName key = property;
    const Area* working = start;
    if (isCSS() && start) {
        working = boxAroundOwnAreas(*this, start);
        if (isAutoRelativeOffset(key, start, working))
            return ZuValue(ZuName(name::auto_));
    }

    const bool rotated = isTurnedAcross(*this);
    const bool verticalSelf = ZuCommonNS::isVertical(getWritingMode());
    auto crossedFor = [&](const Area* a) {
        return isReferenceAreaSetup() && ((verticalSelf == a->isVerticalWritingMode()) == rotated);
    };

    switch (basisOf(key)) {
    case Basis::None:
        return ZuValue();
    case Basis::ParentFontSize:
        return fromParent(property, getParentFO());
    case Basis::FontSize:
        return ZuValue(ZuLength(getFontSize()));
    case Basis::ParentLineHeight:
        return parentLineHeight(*this);
    case Basis::InheritedVolume:
        return inheritedPropertyValue(property, nullptr, nullptr, 0);
    case Basis::ReferenceInline: {
        const Area* reference =
            isCSS() ? working : (context && standsIn(*this, *context) ? context->getCurrentReferenceArea() : nullptr);
        return reference ? lengthOrNull(reference->getReferenceIPDim(false, false)) : ZuValue();
    }
    case Basis::CssBoxInline:
        if (!isCSS())
            return ZuValue();
        return working ? lengthOrNull(working->getReferenceIPDim(false, false)) : ZuValue();
    case Basis::LeaderInline:
        return working ? lengthOrNull(working->getReferenceIPDim(false, true)) : ZuValue();
    case Basis::InlineAxis:
        if (!working)
            return ZuValue();
        if (crossedFor(working))
            return lengthOrNull(working->getReferenceIPDim(true, false));
        return widenedByListBodyFold(lengthOrNull(working->getReferenceIPDim(false, false)), working);
    case Basis::BlockAxis:
        return working ? lengthOrNull(working->getReferenceBPDim(crossedFor(working), false)) : ZuValue();
    case Basis::Width:
        if (!working)
            return ZuValue();
        if (isCSS() && working->isGraphic() && key != name::left && key != name::right)
            return ZuValue();
        if (isCSS() && isTableCaption())
            return ZuValue();
        if (rotated || working->isVerticalWritingMode())
            return lengthOrNull(working->getReferenceWidth(rotated, false));
        return widenedByListBodyFold(lengthOrNull(working->getReferenceWidth(false, false)), working);
    case Basis::Height:
        if (!working)
            return ZuValue();
        if (isCSS() && working->isGraphic() && key != name::top && key != name::bottom)
            return ZuValue();
        return lengthOrNull(working->getReferenceHeight(rotated, false));
    case Basis::BoxInline:
        return working ? lengthOrNull(working->getReferenceIPDim(false, false)) : ZuValue();
    case Basis::ColumnWidth: {
        const Area* table = context ? ownTableArea(*this, *context) : nullptr;
        return table ? lengthOrNull(table->getIPDimValue()) : ZuValue();
    }
    case Basis::ColumnGap: {
        const Area* body = context ? ownPageBody(*this, *context) : nullptr;
        return body ? lengthOrNull(body->getIPDimValue()) : ZuValue();
    }
    case Basis::RegionExtent: {
        const Area* page = context ? context->m_currentPage.get() : nullptr;
        if (!page)
            return ZuValue();
        const ZuName foName = getFOName();
        const bool blockAxis = foName == name::region_before || foName == name::region_after;
        return lengthOrNull(blockAxis ? page->getBPDimValue() : page->getIPDimValue());
    }
    case Basis::FootnoteMaxHeight: {
        const Area* body = !isCSS() && context ? ownPageBody(*this, *context) : nullptr;
        return body ? lengthOrNull(body->getBPDimValue()) : ZuValue();
    }
    }
    return ZuValue();
}

} // namespace GyrEngine
