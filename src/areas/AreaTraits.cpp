// Traits: the one way an area stores a trait (setTrait) and the one way it reads one (getTrait).
//
// A trait is an attribute of the area's element, named by the property's local name (xml:id keeps its own name).
// Storing mirrors a few traits into the flag words and fields, so that layout tests them without a lookup. Reading
// answers the stored attribute, else what the area knows of itself (pieces, positions, directions, dimensions),
// else the computed property of the formatting object that applies to this kind of area (getFOTrait).
#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/BlockArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuColor.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSpace.h"

#include <optional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using ZuCommonNS::ZuColor;

// The writing-mode codes and what getTrait answers for each: the keyword, then the three directions.
struct WritingModeRow
{
    // What getTrait answers for writing_mode; the other three fields answer internal traits in
    // internalTrait.
    ZuName keyword;
    ZuName blockProgression;
    ZuName inlineProgression;
    // Not simply the reverse of blockProgression: the lr_bt and rl_bt rows hold bottom_to_top in
    // both fields, while the other six rows hold opposite directions. It therefore has its own
    // column instead of being derived.
    ZuName shift;
};

// Returns a reference into a static table, so the row outlives the call and nothing is copied.
const WritingModeRow& writingModeRow(ZuWritingMode mode)
{
    int code = static_cast<int>(mode);
    // The row order is the numbering of writingModeNumber: tb_rl gives 2 there and is row 2 here.
    // Reordering one without the other makes a stored writing mode read back as a different
    // keyword.
    static const WritingModeRow rows[8] = {
        {name::lr_tb, name::top_to_bottom, name::left_to_right, name::bottom_to_top},
        {name::rl_tb, name::top_to_bottom, name::right_to_left, name::bottom_to_top},
        {name::tb_rl, name::right_to_left, name::top_to_bottom, name::left_to_right},
        {name::bt_rl, name::right_to_left, name::bottom_to_top, name::left_to_right},
        {name::lr_bt, name::bottom_to_top, name::left_to_right, name::bottom_to_top},
        {name::rl_bt, name::bottom_to_top, name::right_to_left, name::bottom_to_top},
        {name::tb_lr, name::left_to_right, name::top_to_bottom, name::right_to_left},
        {name::bt_lr, name::left_to_right, name::bottom_to_top, name::right_to_left},
    };
    // The mask keeps the index within the eight rows whatever the enum holds; a code of 9, for
    // example, reads row 1.
    return rows[code & 7];
}

// The code a writing-mode keyword sets; the short forms rl and tb stand for rl-tb and tb-rl, anything unknown for
// lr-tb.
int writingModeNumber(ZuName keyword)
{
    switch (keyword) {
    case name::rl_tb:
    case name::rl:
        return 1;
    case name::tb_rl:
    case name::tb:
        return 2;
    case name::bt_rl:
        return 3;
    case name::lr_bt:
        return 4;
    case name::rl_bt:
        return 5;
    case name::tb_lr:
        return 6;
    case name::bt_lr:
        return 7;
    default:
        return 0;
    }
}

// The cast relies on ZuWritingMode using the numbers of writingModeNumber; writingModeRow casts
// back the same way.
ZuWritingMode writingModeCode(ZuName keyword)
{
    return static_cast<ZuWritingMode>(writingModeNumber(keyword));
}

// A keyword value's name, or the name made from any other value's text.
ZuName keywordOf(const ZuValue& value)
{
    // Lets the switches and comparisons in setTrait treat a value given as text like one given as
    // a keyword.
    return value.isName() ? value.getNameValue() : ZuName(value.toString());
}

bool isTrueValue(const ZuValue& value)
{
    // Looks at the name value only; unlike keywordOf, it does not build a name from text.
    return isTrueKeyword(value.getNameValue());
}

ZuValue booleanValue(bool on)
{
    return ZuValue(on ? name::true_ : name::false_);
}

bool isCurrentColorValue(const ZuValue& value)
{
    if (!value.isColor())
        return false;
    // Two different colour words both mean the current colour, so both must be tested. setTrait
    // and getFOTrait rely on this to replace them with a real colour.
    std::uint32_t word = value.getColorValue().getColorWord();
    return word == ZuColor::s_currentColorWord || word == ZuColor::s_currentColorWord2;
}

// The property group of the border, padding and background longhands, of the spaces, and of breaks and keeps.
bool isBorderPaddingBackground(FPName property)
{
    // The shorthands belong to the same group but answer false here, so the box rules below do not
    // apply to them.
    return property.getGroup() == name::common_border_padding_and_background && !property.getDef().isShorthand();
}

bool isSpaceProperty(FPName property)
{
    switch (property.getLocalName()) {
    case name::space_before:
    case name::space_after:
    case name::space_start:
    case name::space_end:
        return true;
    default:
        return false;
    }
}

// For PageRef and PageViewport areas referenceAreaTrait reads these from the page master and not
// from the generating object.
bool isPageMasterProperty(ZuName local)
{
    switch (local) {
    case name::page_width:
    case name::page_height:
    case name::master_name:
    case name::reference_orientation:
    case name::writing_mode:
    case name::bleed_top:
    case name::bleed_right:
    case name::bleed_bottom:
    case name::bleed_left:
    case name::crop_offset_top:
    case name::crop_offset_right:
    case name::crop_offset_bottom:
    case name::crop_offset_left:
    case name::printer_marks:
    case name::printer_marks_line_color:
    case name::printer_marks_line_length:
    case name::printer_marks_line_width:
    case name::printer_marks_zero_margin:
    case name::printer_marks_spine_width:
    case name::page_visibility:
        return true;
    default:
        return false;
    }
}

// For the areas of isRegionRuleArea these come from the object that set the region up. Two names,
// reference_orientation and writing_mode, are also in the page master list; the two lists do not
// compete, because the page kinds are answered before the region rule and are not among its areas.
bool isRegionProperty(ZuName local)
{
    switch (local) {
    case name::extent:
    case name::overflow:
    case name::reference_orientation:
    case name::writing_mode:
    case name::region_name:
    case name::clip:
    case name::column_count:
    case name::column_gap:
    case name::display_align:
    case name::column_rule_color:
    case name::column_rule_style:
    case name::column_rule_width:
    case name::column_rule_align:
    case name::column_rule_display:
    case name::column_rule_length:
        return true;
    default:
        return false;
    }
}

// The areas the region rule serves: the region and page-region reference areas and what stands between them and
// the flow, and the region viewports.
bool isRegionRuleArea(ZuName areaName)
{
    switch (areaName) {
    case name::SpanRef:
    case name::NormalFlowRef:
    case name::ColumnRef:
    case name::MainRef:
    case name::RegionRef:
    case name::MarginRegionRef:
    case name::PageRegionRef:
    case name::RegionViewport:
    case name::MarginRegionViewport:
    case name::PageRegionViewport:
        return true;
    default:
        return false;
    }
}

bool isRegionViewportKind(ZuName areaName)
{
    // A subset of isRegionRuleArea: these kinds keep border, padding, background and space traits,
    // which the region rule denies to most of the others.
    return areaName == name::RegionViewport || areaName == name::MarginRegionViewport ||
           areaName == name::PageRegionViewport;
}

// The reference-orientation field of an absolute area: the nearest quarter turn, in 0 to 270.
int quarterTurn(int degrees)
{
    // In doubles, so that no angle a file gives can overflow; only the quarter's place in the turn counts.
    const double quarters = std::floor((double(degrees) + 45.0) / 90.0);
    // The inner fmod can be negative, so 4 is added and the second fmod folds a full turn back to
    // 0. For -90 the quarters are -1, then 3, giving 270; for 315 they are 4, then 0, giving 0. A
    // half goes up: 45 gives 90, 44 gives 0.
    return static_cast<int>(std::fmod(std::fmod(quarters, 4.0) + 4.0, 4.0)) * 90;
}

// What the generating object of a loaded area or of an area without one stands in for.
ZuValue fontDefault(const Area& area, ZuName local, bool withStretch)
{
    // May be null, so the two cases that need settings test it and answer an empty value without
    // them.
    QmSettings* settings = area.getSettings();
    switch (local) {
    case name::font_family:
        return settings ? ZuValue(settings->getDefaultFontFamily()) : ZuValue();
    case name::font_size:
        return settings ? settings->getFormatterSettings()->members().defaultFontSize : ZuValue();
    case name::font_style:
        return ZuValue(name::normal);
    case name::font_stretch:
        // Only the loaded-area path in getTrait asks for the stretch; getFOTrait, for an area
        // without a generating object, passes false and gets an empty value.
        return withStretch ? ZuValue(name::normal) : ZuValue();
    case name::font_weight:
        return ZuValue(std::int32_t(400));
    default:
        return {};
    }
}

} // namespace

// --- Storing.

void Area::setTrait(FPName property, const ZuValue& value)
{
    BorderPaddingMemo::forget(this);
    // The current colour is resolved once, at storing, so the attribute holds a concrete colour
    // and does not follow later changes. It is read from the generating object's side through
    // getFOTrait, which does not consult a color attribute on this area. The mirroring below must
    // use stored, not value.
    ZuValue stored = isCurrentColorValue(value) ? getFOTrait(fp::color) : value;
    // The attribute is written for every property before any mirroring; the returns further down
    // skip only the flags and fields.
    setAttributeNS({}, property.toName(), stored);

    ZuName local = property.getLocalName();
    // Splits formatting properties from the internal traits handled by the second switch. getTrait
    // makes the same split with the opposite test, so the two must stay in step.
    if (property.isResolved() && !property.has(FPNameHelper::FPF_INTERNAL)) {
        if (property.toName() == fp::xml_id.toName())
            return;
        switch (local) {
        case name::visibility:
            // Anything other than visible hides the area, and storing visible clears the flag
            // again.
            setFlag(AreaFlag::Hidden, keywordOf(stored) != name::visible);
            return;
        case name::writing_mode:
            setWritingMode(writingModeCode(keywordOf(stored)));
            return;
        case name::reference_orientation:
            // Only absolute areas have the field. It takes the rounded angle while the attribute
            // keeps the given one: storing 100 leaves 100 in the attribute and 90 in the field.
            if (auto* absolute = isAbsolute() ? ZuCommonNS::zu_cast<AbsoluteReferenceArea>(this) : nullptr)
                absolute->setReferenceOrientation(quarterTurn(stored.getIntegerValue()));
            return;
        case name::script:
            if (auto* text = ZuCommonNS::zu_cast<TextArea>(this))
                text->textFont().setScript(ZuScript(keywordOf(stored).toString()));
            return;
        case name::border_top_left_radius:
        case name::border_top_right_radius:
        case name::border_bottom_left_radius:
        case name::border_bottom_right_radius:
        case name::box_shadow:
        case name::diagonal_border_style:
        case name::reverse_diagonal_border_style:
            // Border is set along with SpecialBorder, so a test for Border alone also notices an
            // area that has only a radius or a shadow.
            setFlag(AreaFlag::Border | AreaFlag::SpecialBorder);
            return;
        case name::annotation_type:
            setFlag(AreaFlag::Annotation);
            return;
        case name::outline_level:
            setFlag(AreaFlag::OutlineItem);
            return;
        default:
            break;
        }
        // One shorthand name covers all its longhands. The flags are set without looking at the
        // value, so they say that such a trait was stored, not that anything visible will be
        // drawn.
        if (property.getGroup() == name::common_border_padding_and_background) {
            switch (property.getShorthandName()) {
            case name::border:
                setFlag(AreaFlag::Border);
                break;
            case name::padding:
                setFlag(AreaFlag::Padding);
                break;
            case name::background:
                setFlag(AreaFlag::Background);
                break;
            default:
                break;
            }
        }
        // Ends here even when no case matched, so a formatting property cannot fall into the
        // internal switch through an equal local name.
        return;
    }

    switch (local) {
    case name::blink:
    case name::underline_score:
    case name::overline_score:
    case name::through_score:
        // Set by any of the four whatever the value, unlike the link flags below, which are
        // cleared again when the stored value is not true.
        setFlag(AreaFlag::TextDecoration);
        break;
    case name::is_link:
        setFlag(AreaFlag::Link, isTrueValue(stored));
        break;
    case name::is_link_destination:
        setFlag(AreaFlag::LinkDestination, isTrueValue(stored));
        break;
    case name::page_number:
        if (auto* page = ZuCommonNS::zu_cast<PageViewportArea>(this))
            page->setPageNumber(stored.getIntegerValue());
        break;
    case name::absolute_page_number:
        if (auto* page = ZuCommonNS::zu_cast<PageViewportArea>(this))
            page->setAbsPageNumber(stored.getIntegerValue());
        break;
    case name::baseline_after:
        // Other kinds of area keep just the attribute, with no baseline field updated.
        if (isInline() || isLineArea())
            setBaselineAfter(stored.getLengthValue());
        break;
    case name::baseline_offset:
        if (isInline())
            setBaselineOffset(stored.getLengthValue());
        break;
    case name::suppressed:
        setFlag2(AreaFlag2::Skipped, isTrueValue(stored));
        break;
    default:
        break;
    }
}

void Area::setColorTrait(const ZuColor& color)
{
    // Goes through setTrait, so a current colour passed here is resolved as well.
    setTrait(fp::color, ZuValue(color));
}

// --- Reading.

namespace {

// The internal traits, which are the area's own state rather than properties; the rest are its object's.
ZuValue internalTrait(const Area& area, FPName property)
{
    // First and last come from the chain flags, not the pointers: an unbroken area is both, a
    // middle piece neither. A piece that goes on from a freed one keeps HasPrevious without a
    // pointer, so it still does not count as first.
    switch (property.getLocalName()) {
    case name::is_first:
        return booleanValue(!area.hasFlag(AreaFlag::HasPrevious));
    case name::is_last:
        return booleanValue(!area.hasFlag(AreaFlag::HasNext));
    case name::is_link:
        return booleanValue(area.isLink());
    case name::is_link_destination:
        return booleanValue(area.isLinkDestination());
    case name::is_reference_area:
        return booleanValue(area.isReferenceArea());
    case name::is_viewport_area:
        return booleanValue(area.isViewportArea());
    case name::area_class:
        return ZuValue(area.getAreaClass());
    case name::top_position:
        return ZuValue(area.getPosition(QmSide_top));
    case name::bottom_position:
        return ZuValue(area.getPosition(QmSide_bottom));
    case name::left_position:
        return ZuValue(area.getPosition(QmSide_left));
    case name::right_position:
        return ZuValue(area.getPosition(QmSide_right));
    case name::block_progression_direction:
        return ZuValue(writingModeRow(area.getWritingMode()).blockProgression);
    case name::inline_progression_direction:
        return ZuValue(writingModeRow(area.getWritingMode()).inlineProgression);
    case name::shift_direction:
        return ZuValue(writingModeRow(area.getWritingMode()).shift);
    case name::glyph_orientation:
        return ZuValue(std::int32_t(area.getGlyphOrientation()));
    case name::page_number:
        return ZuValue(std::int32_t(area.getPageNumber()));
    case name::absolute_page_number:
        return ZuValue(std::int32_t(area.getAbsPageNumber()));
    default:
        return area.getFOTrait(property);
    }
}

// A CSS box's clear: left and right become start and end by the inline direction of the containing reference
// area.
ZuValue cssClear(const Area& area, FPName property)
{
    ZuValue clear = area.getFOTrait(property);
    const ZuName side = clear.getNameValue();
    // Values that name no side, such as none or both, pass through unchanged.
    if (side != name::left && side != name::right)
        return clear;
    const Area* reference = area.getContainingReferenceArea();
    // Without a containing reference area the direction is taken as left to right.
    const bool leftToRight = !reference || !ZuCommonNS::isRightToLeft(reference->getWritingMode());
    // Left is start exactly when the direction is left to right. In a right-to-left reference
    // area, left gives true == false, hence end, and right gives false == false, hence start.
    const bool isStart = (side == name::left) == leftToRight;
    return ZuValue(isStart ? name::start : name::end);
}

// The structure tag of the areas that take it from elsewhere than their own object; nothing where the object's
// trait applies.
std::optional<ZuValue> pdfTagOfKind(const Area& area, FObject& fo, FPName property)
{
    // There are three outcomes: an empty optional hands over to the general rule, an optional
    // holding an empty value means no tag and ends the search, and anything else is the tag.
    switch (area.getAreaName()) {
    case name::FootnoteRef:
    case name::BeforeFloatRef:
        return ZuValue();
    case name::Footnote:
    case name::InlineAnchor: {
        // The object's own tag wins, then the tag of a footnote parent. Failing both, the area
        // gets no tag rather than the general rule's answer.
        if (fo.hasComputedProperty(property))
            return fo.getComputedProperty(property);
        FObject* parent = fo.getParentFO();
        if (parent && parent->getFOName() == name::footnote)
            return parent->getComputedProperty(property);
        return ZuValue();
    }
    case name::NormalFlowRef:
        if (FObject* flow = area.getFOFlow())
            return flow->getComputedProperty(property);
        return std::nullopt;
    case name::TableRow:
        // A row area generated by some other object than a table row gets no tag, so that object's
        // tag is not repeated on the row.
        return fo.getFOName() == name::table_row ? fo.getComputedProperty(property) : ZuValue();
    default:
        return std::nullopt;
    }
}

} // namespace

// The order of the steps decides the answer: a stored attribute wins even over state the area
// could compute, and the generating object is asked last.
ZuValue Area::getTrait(FPName property) const
{
    const ZuValue& stored = getAttributeValueNS({}, property.toName());
    if (!stored.isNull())
        return stored;

    ZuName local = property.getLocalName();
    // Must come before the rules below, since those derive answers from layout state and the
    // generating object; a loaded area never reaches them.
    if (hasFlag(AreaFlag::Loaded)) {
        // A loaded area has only its attributes; a few font traits fall back to the settings.
        if (local == name::object_position)
            return ZuValue(name::auto_);
        return fontDefault(*this, local, true);
    }
    if (!property.isResolved() || property.has(FPNameHelper::FPF_INTERNAL))
        return internalTrait(*this, property);

    bool vertical = hasFlag(AreaFlag::WritingModeVertical);
    switch (local) {
    case name::space_before:
        return getSpace(QmSide_before).toQmValue();
    case name::space_after:
        return getSpace(QmSide_after).toQmValue();
    case name::space_start:
        return getSpace(QmSide_start).toQmValue();
    case name::space_end:
        return getSpace(QmSide_end).toQmValue();
    case name::start_indent:
    case name::end_indent:
        // The indent of a CSS line directly inside a reference area is zero; otherwise the line
        // would answer the indent computed for its generating object.
        if (isLineArea() && isCSS()) {
            Area* parent = getParentArea();
            if (parent && parent->isReferenceArea())
                return ZuValue(ZuLength(0.0f));
        }
        break;
    case name::clear:
        if (isCSS())
            return cssClear(*this, property);
        break;
    case name::direction:
        return ZuValue(ZuCommonNS::isRightToLeft(getWritingMode()) ? name::rtl : name::ltr);
    case name::block_progression_dimension:
        return getBPDimRange().toQmValue();
    case name::inline_progression_dimension:
        return getIPDimRange().toQmValue();
    case name::height:
        // In vertical writing the inline dimension runs down the page, so height and width swap
        // their sources. Only the value of the range is answered, whereas the two progression
        // dimensions answer the whole range.
        return ZuValue((vertical ? getIPDimRange() : getBPDimRange()).value);
    case name::width:
        return ZuValue((vertical ? getBPDimRange() : getIPDimRange()).value);
    case name::outline_level:
        // Text, lines and continued pieces answer level 0, so an object broken over three pages
        // gives its outline level on the first piece only.
        if (isTextArea() || isLineArea() || hasFlag(AreaFlag::HasPrevious))
            return ZuValue(std::int32_t(0));
        break;
    case name::reference_orientation:
        return ZuValue(std::int32_t(getReferenceOrientation()));
    case name::visibility:
        return ZuValue(getVisibility());
    case name::writing_mode:
        return ZuValue(writingModeRow(getWritingMode()).keyword);
    case name::pdf_tag:
        // With no generating object, or an empty optional from pdfTagOfKind, control leaves the
        // switch for the general rule.
        if (FObject* fo = getGeneratedByNode())
            if (std::optional<ZuValue> tag = pdfTagOfKind(*this, *fo, property))
                return *tag;
        break;
    case name::line_snap: {
        // No grid inside an inline viewport of fixed height. The object's value is read first: it is none in
        // nearly every flow, which is the answer either way, and the walk up the ancestors is the dearer read.
        ZuValue none{ZuName(name::none)};
        ZuValue snap = getFOTrait(property);
        if (snap != none && !isGridAvailable())
            return none;
        return snap;
    }
    default:
        break;
    }
    return getFOTrait(property);
}

// Never looks at stored attributes, which is why setTrait and getVisibility can use it to learn
// what the object says. Special rules for lines and reference areas come first, then the computed
// property.
ZuValue Area::getFOTrait(FPName property) const
{
    FObject* fo = getGeneratedByNode();
    ZuName local = property.getLocalName();
    if (!fo)
        return fontDefault(*this, local, false);

    // Lines are tested first, so a line area never reaches referenceAreaTrait.
    if (isLineArea()) {
        if (local == name::space_before)
            return getSpace(QmSide_before).toQmValue();
        if (local == name::space_after)
            return getSpace(QmSide_after).toQmValue();
        // Without this the general rule would give each line the border, breaks and keeps of the
        // object that generated it, as if every line were a whole box.
        if (local == name::break_before || local == name::break_after || local == name::keep_with_next ||
            local == name::keep_with_previous || isBorderPaddingBackground(property))
            return {};
    } else if (isReferenceArea()) {
        // An optional holding an empty value is a final answer, meaning no such trait; only an
        // empty optional goes on to the general rule.
        if (std::optional<ZuValue> value = referenceAreaTrait(property))
            return *value;
    }

    // The general rule: the generating object's computed property, for this area.
    FObject* source = fo;
    // In CSS an explicit title on the object wins over the bookmark label, and an empty label
    // falls back to the computed property.
    if (local == name::outline_title && fo->isCSS() && !fo->hasExplicitProperty(property)) {
        ZuValue label = cssBookmarkLabel();
        if (!label.isNull())
            return label;
    }
    // Only the background longhands may come from another object; border and padding stay with the
    // generating one.
    if (isBorderPaddingBackground(property) && property.getShorthandName() == name::background) {
        if (FObject* background = getBackgroundSetupBy())
            source = background;
    }
    // Ordinary values leave right after this read without taking the lock.
    ZuValue value = source->getComputedPropertyAfterRefinement(property, this);
    if (!isCurrentColorValue(value))
        return value;
    // The value and the colour it stands for are read under one hold of the lock.
    ZuCommonNS::ZuScopedLock lock(&source->getRefinementLock());
    // Read again because the first read was made outside the lock. If the value is no longer the
    // current colour by now, it is answered itself.
    value = source->getComputedProperty(property, this);
    return isCurrentColorValue(value) ? source->getComputedProperty(fp::color, this) : value;
}

// The rules of getFOTrait for reference areas that are no line areas; nothing when the general rule applies.
std::optional<ZuValue> Area::referenceAreaTrait(FPName property) const
{
    // Must not be null: getFOTrait has already dealt with areas that have no generating object,
    // and the cases below use it untested.
    FObject* fo = getGeneratedByNode();
    ZuName local = property.getLocalName();
    ZuName kind = getAreaName();
    bool borderPaddingBackground = isBorderPaddingBackground(property);
    bool space = isSpaceProperty(property);

    if (kind == name::PageRef || kind == name::PageViewport) {
        if (isPageMasterProperty(local) || space) {
            // Spaces belong to the PageRef, which reads them from the page master; the
            // PageViewport has none.
            if (space && kind == name::PageViewport)
                return ZuValue();
            FObject* master = getFOPageMaster();
            return master ? master->getComputedProperty(property) : ZuValue();
        }
    }

    // The child of a viewport leaves its box traits to the viewport, so they do not count twice. A
    // child whose stored position is relative is exempt and follows the later rules.
    if (isChildOfViewportArea() && getAttributeValueNS({}, name::position).getNameValue() != name::relative) {
        bool applies = true;
        if (kind == name::Table) {
            Area* viewport = getParentArea();
            // With separate borders the viewport carries the table's border; with collapsed
            // borders the table keeps it. The TableViewport case below is the other half of this
            // rule, and the two must change together.
            applies = viewport && viewport->isBorderSeparate();
        }
        if (applies) {
            // The flags mirrored by setTrait can lift this for border, padding and background; the
            // space properties are refused regardless.
            if (borderPaddingBackground && !hasFlag(AreaFlag::Border | AreaFlag::Padding | AreaFlag::Background))
                return ZuValue();
            if (space)
                return ZuValue();
        }
    }

    switch (kind) {
    case name::PageViewport:
        if (local == name::output_volume_break) {
            auto* sequence = ZuCommonNS::zu_cast<FOPageSequence>(fo->getFOPageSequence());
            // Only the page with the sequence's initial number can have the break: if that is 5,
            // page 6 answers an empty value and page 5 goes on to the general rule.
            if (!sequence || getPageNumber() != sequence->m_initialPageNumber)
                return ZuValue();
        }
        if (borderPaddingBackground) {
            FObject* master = getFOPageMaster();
            // The page master supplies these only when it specifies a background; otherwise the
            // general rule asks the generating object.
            if (master && master->hasFlag(FOFlag::BackgroundSpecified))
                return master->getComputedProperty(property, this);
        }
        return std::nullopt;
    case name::RegionRef:
    case name::RegionViewport:
        if (local == name::line_grid || local == name::line_snap) {
            // The grid belongs to the flow. Without a flow the search goes on to the region rule
            // below, which is why this case breaks instead of returning.
            if (FObject* flow = getFOFlow())
                return flow->getComputedProperty(property);
        }
        break;
    case name::TableRow:
        if (local == name::pdf_tag) {
            FObject* parent = fo->getParentFO();
            ZuName group = parent ? parent->getFOName() : ZuName();
            // A row directly inside a body, header or footer answers that parent's tag; any other
            // row takes the general rule.
            if (parent && (group == name::table_body || group == name::table_header || group == name::table_footer))
                return parent->getComputedProperty(property);
        }
        return std::nullopt;
    case name::TableViewport:
        // Collapsed borders leave border and padding to the table itself; the background of the
        // viewport still follows the general rule.
        if (!isBorderSeparate() && borderPaddingBackground) {
            ZuName shorthand = property.getShorthandName();
            if (shorthand == name::border || shorthand == name::padding)
                return ZuValue();
        }
        return std::nullopt;
    case name::TableCell:
        if (local == name::visibility)
            return tableCellVisibility();
        return std::nullopt;
    default:
        break;
    }

    if (isRegionRuleArea(kind)) {
        // Region viewports, by name or by type, and the CSS main reference area have boxes of
        // their own. The rest answer empty for box and space traits, or the region's border would
        // show again on each area nested in it.
        bool ownBoxTraits =
            isRegionViewportKind(kind) || isA(RegionViewportArea::s_typeID) || (kind == name::MainRef && isCSS());
        if (!ownBoxTraits && (borderPaddingBackground || space))
            return ZuValue();
        bool fromSetup = isRegionProperty(local) || property.getGroup().isEmpty() || borderPaddingBackground || space;
        // Areas generated by a block container skip the setup object and take their traits from
        // the container through the general rule.
        if (fromSetup && fo->getFOName() != name::block_container) {
            FObject* setup = nullptr;
            // The background may be set up by a different object than the region's other traits.
            // If the chosen object is null, nothing else is tried here and the general rule
            // applies.
            if (borderPaddingBackground && property.getShorthandName() == name::background)
                setup = getBackgroundSetupBy();
            else
                setup = isCSS() ? getSetupBy() : getFORegion();
            if (setup)
                return setup->getComputedProperty(property);
        }
        if (local == name::visibility && kind == name::ColumnRef) {
            Area* parent = getParentArea();
            // A column numbered past its parent's page is hidden: parent 3 and column 4 give
            // hidden, equal numbers leave the general rule to decide.
            if (parent && parent->getPageNumber() < getPageNumber())
                return ZuValue(name::hidden);
        }
    }
    return std::nullopt;
}

ZuName Area::getVisibility() const
{
    // The object is asked once and the answer kept in Hidden, so later calls only test flags. A
    // later change in the object's visibility is not picked up.
    if (!hasFlag2(AreaFlag2::VisibilityResolved)) {
        auto* self = const_cast<Area*>(this);
        if (getGeneratedByNode()) {
            ZuName kind = getAreaName();
            // Just these two kinds take visibility from getFOTrait here; all others answer the
            // flag as setTrait left it.
            if (kind == name::ColumnRef || kind == name::TableCell)
                self->setFlag(AreaFlag::Hidden, ZuName(getFOTrait(fp::visibility)) != name::visible);
        }
        self->setFlag2(AreaFlag2::VisibilityResolved);
    }
    return hasFlag(AreaFlag::Hidden) ? name::hidden : name::visible;
}

bool Area::isCSS() const
{
    // The generating object decides; only an area without one asks the root, and without a root
    // the answer is false.
    if (FObject* fo = getGeneratedByNode())
        return fo->isCSS();
    AreaRoot* root = getAreaRoot();
    return root && isTrueKeyword(ZuName(root->getTrait(fp::is_css_document)));
}

void setGeneratedByTrait(Area* area, FObject* fo, ZuName traitName)
{
    if (!area || !fo || fo->getFOName() == name::text)
        return;
    // The value is the object's name, an at sign and its id: a CSS element with local name p and
    // id 12 gives p@12.
    UnicodeString text = area->isCSS() ? fo->getLocalName().toString() : fo->getFOName().toString();
    text.append(u'@').append(UnicodeString::fromUTF8(std::to_string(fo->getFoId())));
    // Written straight to the attribute, not through setTrait, so no flag or field is touched.
    area->setAttributeNS({}, traitName, ZuValue(text));
}

} // namespace GyrEngine
