// The area kinds that differ from their base only in their name, their class, what they may carry and a few
// answers of their own.
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/BeforeFloatArea.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/kinds/BlockAnchorArea.h"
#include "areas/kinds/ColumnruleArea.h"
#include "areas/kinds/EmphasisArea.h"
#include "areas/kinds/FloatViewportArea.h"
#include "areas/kinds/FormArea.h"
#include "areas/kinds/GlyphArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/ListBlockArea.h"
#include "areas/kinds/ListItemBodyArea.h"
#include "areas/kinds/ListItemLabelArea.h"
#include "areas/kinds/MarginRegionReferenceArea.h"
#include "areas/kinds/MarginRegionViewportArea.h"
#include "areas/kinds/NopArea.h"
#include "areas/kinds/PageReferenceArea.h"
#include "areas/kinds/PageRegionViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/RevisionbarArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "areas/kinds/TableCaptionArea.h"
#include "areas/kinds/TableColumnArea.h"
#include "areas/kinds/TableColumnGroupArea.h"
#include "areas/kinds/TableFooterGroupArea.h"
#include "areas/kinds/TableHeaderGroupArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The type id of table areas, whose border model their columns and row groups follow.
constexpr ZuCommonNS::ZuTypeID s_tableAreaTypeID = 0x04C3B434;

// A table's column and row-group backgrounds follow the border model of the table they stand in.
bool tableBorderSeparate(const Area* area)
{
    // Looks one level up only. Without a parent, or under a parent that is not a table area, the
    // answer is false.
    Area* parent = area->getParentArea();
    return parent && parent->isA(s_tableAreaTypeID) && parent->isBorderSeparate();
}

} // namespace

// For kinds that need no work at construction: fields take the initialisers in their class. A kind
// that must do more, such as BarReferenceArea, writes its constructor out.
#define GYR_AREA_CONSTRUCTOR(Class, Base)                                                                              \
    Class::Class(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : Base(document, generatedBy) {}
// The second argument is placed behind name::, so it must be an identifier declared in
// ZuCommonNS::name, not a string.
#define GYR_AREA_NAME(Class, areaName)                                                                                 \
    ZuName Class::getAreaName() const                                                                                  \
    {                                                                                                                  \
        return name::areaName;                                                                                         \
    }

GYR_AREA_CONSTRUCTOR(BlockAnchorArea, BlockArea)
GYR_AREA_NAME(BlockAnchorArea, BlockAnchor)
ZuName BlockAnchorArea::getAreaClass() const
{
    // Inline anchors report this same class, so only the area name tells the two kinds of anchor
    // apart.
    return name::xsl_anchor;
}

GYR_AREA_CONSTRUCTOR(InlineAnchorArea, InlineArea)
GYR_AREA_NAME(InlineAnchorArea, InlineAnchor)
ZuName InlineAnchorArea::getAreaClass() const
{
    return name::xsl_anchor;
}

bool InlineAnchorArea::isFootnoteCitation() const
{
    // All four canHave answers of the anchor rest on this test, so under CSS it takes no margin,
    // border, padding or background, whatever object generated it.
    if (isCSS())
        return false;
    // The parent of the generating object decides, not the object itself: an inline directly
    // inside a footnote gives true, while a missing object or parent gives false.
    FObject* fo = getGeneratedByNode();
    FObject* parent = fo ? fo->getParentFO() : nullptr;
    return parent && parent->getFOName() == name::footnote;
}

GYR_AREA_CONSTRUCTOR(FormArea, BlockArea)
GYR_AREA_NAME(FormArea, Form)

GYR_AREA_CONSTRUCTOR(ListBlockArea, BlockArea)
GYR_AREA_NAME(ListBlockArea, ListBlock)

GYR_AREA_CONSTRUCTOR(ListItemLabelArea, ListItemSubArea)
GYR_AREA_NAME(ListItemLabelArea, ListItemLabel)

void ListItemLabelArea::begin()
{
    // The base class begins the area first, so nothing it does to the flags there can undo the one
    // set next.
    ListItemSubArea::begin();
    setFlag(AreaFlag::Unbreakable);
}

GYR_AREA_CONSTRUCTOR(ListItemBodyArea, ListItemSubArea)
GYR_AREA_NAME(ListItemBodyArea, ListItemBody)

GYR_AREA_CONSTRUCTOR(BidiOverrideArea, InlineArea)
GYR_AREA_NAME(BidiOverrideArea, BidiOverride)

ZuPtr<Area> BidiOverrideArea::clone(bool deep) const
{
    // Direction and level are written outright on the copy, whatever the base clone put there: an
    // rtl area at level 1 yields an rtl copy at level 1.
    ZuPtr<Area> copy = InlineArea::clone(deep);
    if (auto* bidi = ZuCommonNS::zu_cast<BidiOverrideArea>(copy.get())) {
        bidi->m_direction = m_direction;
        bidi->m_bidiLevel = m_bidiLevel;
    }
    return copy;
}

GYR_AREA_CONSTRUCTOR(GlyphArea, Area)
GYR_AREA_NAME(GlyphArea, Glyph)

GYR_AREA_CONSTRUCTOR(NopArea, Area)
GYR_AREA_NAME(NopArea, Nop)

GYR_AREA_CONSTRUCTOR(PageReferenceArea, AbsoluteReferenceArea)
GYR_AREA_NAME(PageReferenceArea, PageRef)

GYR_AREA_CONSTRUCTOR(SpanReferenceArea, ColumnReferenceArea)
GYR_AREA_NAME(SpanReferenceArea, SpanRef)

GYR_AREA_CONSTRUCTOR(TableColumnGroupArea, AbsoluteReferenceArea)
GYR_AREA_NAME(TableColumnGroupArea, TableColumnGroup)

GYR_AREA_CONSTRUCTOR(TableColumnArea, AbsoluteReferenceArea)
GYR_AREA_NAME(TableColumnArea, TableColumn)
bool TableColumnArea::isBorderSeparate() const
{
    return tableBorderSeparate(this);
}

GYR_AREA_CONSTRUCTOR(TableRowGroupArea, AbsoluteReferenceArea)
GYR_AREA_NAME(TableRowGroupArea, TableRowGroup)
bool TableRowGroupArea::isBorderSeparate() const
{
    return tableBorderSeparate(this);
}

GYR_AREA_CONSTRUCTOR(TableHeaderGroupArea, TableRowGroupArea)
GYR_AREA_NAME(TableHeaderGroupArea, TableHeaderGroup)

Area* TableHeaderGroupArea::getTableArea() const
{
    // Does not test that the parent is a table but hands the question up to it; a group that is
    // not attached to a parent gets null.
    Area* parent = getParentArea();
    return parent ? parent->getTableArea() : nullptr;
}

GYR_AREA_CONSTRUCTOR(TableFooterGroupArea, TableRowGroupArea)
GYR_AREA_NAME(TableFooterGroupArea, TableFooterGroup)

Area* TableFooterGroupArea::getTableArea() const
{
    Area* parent = getParentArea();
    return parent ? parent->getTableArea() : nullptr;
}

GYR_AREA_CONSTRUCTOR(TableCaptionArea, FlowReferenceArea)
GYR_AREA_NAME(TableCaptionArea, TableCaption)

GYR_AREA_CONSTRUCTOR(FootnoteArea, BlockArea)
GYR_AREA_NAME(FootnoteArea, Footnote)
ZuName FootnoteArea::getAreaClass() const
{
    // SideNoteArea overrides the name but not the class, so side notes report this class too.
    return name::xsl_footnote;
}

bool FootnoteArea::isFootnoteBody() const
{
    // Goes by the generating object, whereas isSeparator() goes by the missing anchor. The two are
    // independent: changing the anchor does not change whether the area may carry a border,
    // padding or background.
    FObject* fo = getGeneratedByNode();
    return fo && fo->getFOName() == name::footnote_body;
}

bool FootnoteArea::isSpecialNonReferenceNormalArea() const
{
    // Reads the same flag as isSuppressed(), so the answer changes as soon as the footnote is
    // hidden or shown again.
    return hasFlag2(AreaFlag2::FootnoteSuppressed);
}

Area* FootnoteArea::getAnchorArea() const
{
    // m_anchorArea stays on the piece it was given, and the chain is followed on each call: for a
    // citation split into A, B and C with A stored, the result is C. Both the flag and the pointer
    // must say that a piece follows. A separator has no anchor and gets null.
    Area* anchor = m_anchorArea.get();
    while (anchor && anchor->hasFlag(AreaFlag::HasNext) && anchor->getNextContinued())
        anchor = anchor->getNextContinued();
    return anchor;
}

bool FootnoteArea::isCitedOnAPage() const
{
    // The last piece of a split citation is the one whose page counts. A separator is never cited,
    // since its anchor is null.
    const Area* anchor = getAnchorArea();
    return anchor && anchor->getContainingPage();
}

ZuPtr<Area> FootnoteArea::clone(bool deep) const
{
    // The copy refers to the same anchor as the original. Without it a piece of a cited footnote
    // would count as a separator, because isSeparator() tests only for a missing anchor. The
    // inline start offset and the flag word are not set here.
    ZuPtr<Area> copy = BlockArea::clone(deep);
    if (auto* note = ZuCommonNS::zu_cast<FootnoteArea>(copy.get()))
        note->m_anchorArea = m_anchorArea;
    return copy;
}

GYR_AREA_CONSTRUCTOR(SideNoteArea, FootnoteArea)
GYR_AREA_NAME(SideNoteArea, SideNote)

ZuPtr<Area> SideNoteArea::clone(bool deep) const
{
    // The footnote's clone has already passed on the anchor; only the side and the alignment are
    // left to add.
    ZuPtr<Area> copy = FootnoteArea::clone(deep);
    if (auto* note = ZuCommonNS::zu_cast<SideNoteArea>(copy.get())) {
        note->m_side = m_side;
        note->m_align = m_align;
    }
    return copy;
}

SideNoteArea* SideNoteArea::firstIn(const Area* area)
{
    // Searches depth first in sibling order. `area` itself is not tested, only what lies below it,
    // and a null `area` gives null.
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        // A child is tested before its own children, so an outer note wins over one nested in it.
        // With a box holding note A followed by note B, the descent into the box returns A before
        // B is reached.
        if (auto* note = ZuCommonNS::zu_cast<SideNoteArea>(child))
            return note;
        if (SideNoteArea* inner = firstIn(child))
            return inner;
    }
    return nullptr;
}

GYR_AREA_CONSTRUCTOR(BeforeFloatArea, BlockArea)
GYR_AREA_NAME(BeforeFloatArea, BeforeFloat)
ZuName BeforeFloatArea::getAreaClass() const
{
    return name::xsl_before_float;
}

BarReferenceArea::BarReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
    // Column rules and revision bars both derive from this class, so they carry the border flag
    // from construction on.
    setFlag(AreaFlag::Border);
}

GYR_AREA_CONSTRUCTOR(RevisionbarArea, BarReferenceArea)
GYR_AREA_NAME(RevisionbarArea, Revisionbar)

GYR_AREA_CONSTRUCTOR(ColumnruleArea, BarReferenceArea)
GYR_AREA_NAME(ColumnruleArea, Columnrule)

GYR_AREA_CONSTRUCTOR(FloatViewportArea, AbsoluteViewportArea)
GYR_AREA_NAME(FloatViewportArea, FloatViewport)

GYR_AREA_CONSTRUCTOR(PageRegionViewportArea, RegionViewportArea)
GYR_AREA_NAME(PageRegionViewportArea, PageRegionViewport)

GYR_AREA_CONSTRUCTOR(MarginRegionViewportArea, RegionViewportArea)
GYR_AREA_NAME(MarginRegionViewportArea, MarginRegionViewport)

GYR_AREA_CONSTRUCTOR(MarginRegionReferenceArea, RegionReferenceArea)
GYR_AREA_NAME(MarginRegionReferenceArea, MarginRegionRef)

GYR_AREA_CONSTRUCTOR(EmphasisArea, TextArea)
GYR_AREA_NAME(EmphasisArea, Emphasis)

GYR_AREA_CONSTRUCTOR(RelativeFloatArea, FloatReferenceArea)
GYR_AREA_NAME(RelativeFloatArea, RelativeFloat)
ZuName RelativeFloatArea::getAreaClass() const
{
    return name::relative_float;
}

ZuLength RelativeFloatArea::getIntrusionAdjustment(QmSide side) const
{
    // Every side other than start gets the end value, so the result is meaningful only for start
    // and end.
    ZuLength adjustment = side == QmSide(QmSide_start) ? m_intrusionAdjustment.start : m_intrusionAdjustment.end;
    // An adjustment that is not set is NaN. It is turned into 0, no push, so that it cannot spread
    // through a caller's sums.
    return std::isnan(adjustment) ? ZuLength(0.0f) : adjustment;
}

ZuLength RelativeFloatArea::getAmountLimit(Area* area) const
{
    // Takes the float's own before position off the room its reference area reports: with 500
    // there and the float at 120, 380 is left. Without a reference area the room counts as 0, so
    // the same float would get -120.
    Area* reference = getContainingReferenceArea();
    ZuLength room = reference ? reference->getAmountLimit(area) : ZuLength(0.0f);
    return room - getPosition(QmSide_before);
}

bool RelativeFloatArea::runsPastItsRoom() const
{
    // Measures against the room for no particular area: with 380 left, a piece 400 tall runs past
    // it and one 300 tall does not.
    return !ZuLength::fitsWithin(getBPDimValue(), getAmountLimit(nullptr));
}

QmLengthRange RelativeFloatArea::getBPDimRange() const
{
    // Until the float is finished its content height is not final, so the range comes from
    // AbsoluteReferenceArea, named directly and thus bypassing the immediate base class.
    if (!isFinished())
        return AbsoluteReferenceArea::getBPDimRange();
    // NaN stands for auto. A given extent wins over the content and is returned with its own
    // minimum and maximum.
    if (!std::isnan(m_bpDim.value))
        return m_bpDim;
    // With an auto extent the content decides, held to the minimum and maximum of m_bpDim: content
    // of 80 under a minimum of 100 gives 100.
    QmLengthRange content = getContentAmount();
    return content.limitMinMaxValue(m_bpDim);
}

ZuPtr<Area> RelativeFloatArea::clone(bool deep) const
{
    // The copy keeps the pushes of the side floats. The cut room and the room left whole are not
    // passed on here; each records what one piece had at the foot of its flow.
    ZuPtr<Area> copy = FloatReferenceArea::clone(deep);
    if (auto* relative = ZuCommonNS::zu_cast<RelativeFloatArea>(copy.get()))
        relative->m_intrusionAdjustment = m_intrusionAdjustment;
    return copy;
}

GYR_AREA_CONSTRUCTOR(AbsoluteFloatArea, FloatReferenceArea)
GYR_AREA_NAME(AbsoluteFloatArea, AbsoluteFloat)
ZuName AbsoluteFloatArea::getAreaClass() const
{
    return name::absolute_float;
}

bool AbsoluteFloatArea::takesBoxTraits() const
{
    // In XSL-FO every such float takes them; under CSS only one whose generating object is a note.
    return !isCSS() || Floater::isNote(getGeneratedByNode());
}

bool AbsoluteFloatArea::isFitInnerContents() const
{
    // Float-x is looked up anew on each call through a temporary Floater, and every value except
    // none makes the float fit its contents.
    return Floater(this).getFloatX() != name::none;
}

#undef GYR_AREA_CONSTRUCTOR
#undef GYR_AREA_NAME

} // namespace GyrEngine
