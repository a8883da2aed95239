// Floater: absolute floats. The float's content is laid out into an AbsoluteFloatArea of the float's reference area
// (a region, column or flow), registered there and placed at an edge by its sides; a zero-size anchor stays in the
// flow where the object stood. After a float with extent the flow is laid out again from the reflow reference area
// so that its text runs around the float; meeting the float again in that layout, the float keeps its area, or is
// sent on to the next column or page when it no longer stands beside its anchor.
#include "areas/AreaAncestors.h"
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/FOPageSequence.h"
#include "pagination/Floater.h"
#include "pagination/floats/CellFootFloats.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "properties/FPNames.h"
#include "tables/TableRowArea.h"
#include "traits/QmLengthRange.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using floatwalk::BoxEdges;
using floatwalk::detach;
using floatwalk::lengthOf;
using floatwalk::s_blockEdges;
using floatwalk::s_inlineEdges;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;

namespace {

// The float area this object made earlier among the children of `reference` (the walk stops at the first node
// that is no area).
AbsoluteFloatArea* floatAreaOf(Area* reference, const FObject* fo)
{
    for (ZuCommonNS::ZuNode* node = reference ? reference->getFirstChild() : nullptr; node;
         node = node->getNextSibling()) {
        auto* child = zu_cast<Area>(node);
        if (!child)
            break;
        if (auto* area = zu_cast<AbsoluteFloatArea>(child); area && area->getFObject() == fo)
            return area;
    }
    return nullptr;
}

// The flow that a page or column float anchored in `flow` pushes about: the flow of a block viewport or of a table
// cell that stands in another flow of the float's reference area (a block container, a paragraph that turns its
// direction, a table) lays out only what the viewport or the cell holds, and the content before it on the page would
// stay under the float; the walk goes up to the outermost such flow. It stops at a flow in anything else: a float, a
// positioned box.
FlowReferenceArea* outermostFlowAround(FlowReferenceArea* flow, const Area* reference, bool throughCells)
{
    while (flow && flow != reference) {
        FlowReferenceArea* outer = nullptr;
        if (flow->getAreaName() == name::TableCell) {
            if (!throughCells)
                break;
            // The rows, bodies and the table's own areas between the cell and the flow that holds the table.
            for (Area* a = flow->getParentArea(); a; a = a->getParentArea()) {
                if (a->isFlowReferenceArea()) {
                    outer = zu_cast<FlowReferenceArea>(a);
                    break;
                }
                if (a == reference)
                    break;
            }
        } else {
            const Area* viewport = flow->getParentArea();
            if (!viewport || viewport->getAreaName() != name::BlockViewport)
                break;
            outer = zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea());
        }
        if (!outer || zu_cast<FloatReferenceArea>(outer) || !outer->isDescendantOrSelfOf(reference))
            break;
        flow = outer;
    }
    return flow;
}

// The flow that holds a box of columns in the float's reference area, where content of that flow stands before the
// box: a top page float anchored in the box pushes that content down too, and laid out again from the box's own
// columns it would stay under the float. Null where the box leads its reference area (its columns are the page's) or
// stands outside it.
FlowReferenceArea* flowAroundColumnsAfterContent(const MultiColumnReferenceArea* columns, const Area* reference)
{
    if (!columns || !reference || !columns->isDescendantOf(reference))
        return nullptr;
    const Area* viewport = columns->getParentArea();
    if (!viewport || viewport->getAreaName() != name::BlockViewport || viewport->isLeadingIn(reference))
        return nullptr;
    auto* outer = zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea());
    if (!outer || zu_cast<FloatReferenceArea>(outer) || !outer->isDescendantOrSelfOf(reference))
        return nullptr;
    return outer;
}

// The float of this object registered in `reference` itself; null when there is none.
FloatReferenceArea* registeredIn(const AbsoluteReferenceArea& reference, const FObject* fo)
{
    for (const auto& registered : reference.getFloats())
        if (registered->getFObject() == fo)
            return registered.get();
    return nullptr;
}

// The float of this object registered on `page`, in any of its reference areas. Floats and lines are not walked: a
// float sent on to a page is registered in the page's own reference areas, not in one within a float or a line.
FloatReferenceArea* registeredOnPage(Area* page, const FObject* fo)
{
    std::vector<Area*> pending{page};
    while (!pending.empty()) {
        Area* area = pending.back();
        pending.pop_back();
        if (auto* reference = zu_cast<AbsoluteReferenceArea>(area))
            if (FloatReferenceArea* found = registeredIn(*reference, fo))
                return found;
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (!child->isFloat() && !child->isLineArea())
                pending.push_back(child);
    }
    return nullptr;
}

// The float of this object registered in `reference` or in one of its later pieces, or, sent on from there, on a
// later page (a page's region is no piece of the one before); null when there is none.
FloatReferenceArea* registeredFloatOf(AbsoluteReferenceArea* reference, const FObject* fo)
{
    for (auto* piece = reference; piece; piece = zu_cast<AbsoluteReferenceArea>(piece->getNextContinued()))
        if (FloatReferenceArea* found = registeredIn(*piece, fo))
            return found;
    Area* page = reference->getContainingPage();
    for (Area* later = page ? page->getNextSiblingArea() : nullptr; later; later = later->getNextSiblingArea())
        if (FloatReferenceArea* found = registeredOnPage(later, fo))
            return found;
    return nullptr;
}

// Whether the area still hangs in the area tree: removed areas, and areas inside a removed piece, do not.
bool standsInAreaTree(const Area* area)
{
    const Area* top = area;
    while (top && top->getParentArea())
        top = top->getParentArea();
    return top && top == area->getAreaRoot();
}

// The sides whose float shrinks to its content up to the room; a float at any other side takes the full room.
bool shrinksToContent(ZuCommonNS::ZuName x)
{
    return x == name::start || x == name::end || x == name::inside || x == name::outside || x == name::alternate ||
           x == name::column_outside;
}

// Keeps the context's reserved re-layout as it was across a trial that may reserve one on a copy.
class ReservationGuard
{
public:
    explicit ReservationGuard(FContext& context) : m_context(context), m_reserved(context.getReservedReflow()) {}
    ~ReservationGuard()
    {
        if (m_context.getReservedReflow() == m_reserved.get())
            return;
        m_context.clearReservedReflow();
        if (m_reserved)
            m_context.reserveReflow(m_reserved.get(), false);
    }

private:
    FContext& m_context;
    ZuPtr<Area> m_reserved;
};

// The copy of a flow split on trial, and the piece the split made of it: both are taken out of the tree when this
// goes, by a return or by a throw.
class TrialPieces
{
public:
    explicit TrialPieces(Area* copy) : m_copy(copy) {}
    ~TrialPieces()
    {
        detach(m_piece.get());
        detach(m_copy.get());
    }
    TrialPieces(const TrialPieces&) = delete;
    TrialPieces& operator=(const TrialPieces&) = delete;

    FlowReferenceArea* take(FlowReferenceArea* piece)
    {
        m_piece = piece;
        return piece;
    }

private:
    ZuPtr<Area> m_copy;
    ZuPtr<Area> m_piece;
};

// Whether a footnote of `page` is cited in `block`.
bool citesFootnoteOn(Area* page, const Area* block)
{
    bool cites = false;
    notes::forEachFootnoteOf(page, [&](const Area* note) {
        if (const Area* citation = notes::citationOf(note); citation && citation->isDescendantOf(block))
            cites = true;
    });
    return cites;
}

// A block taken out of the tree while the break before it is made leaves the footnotes it cites on the page it
// stood on, where no relocation met their citations. Once the block stands on a later page they follow it there,
// as the footnotes of any citation that a break takes on do.
void takeCitedFootnotesAlong(FContext& context, Area* formerFlow, const Area* block)
{
    auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence);
    Area* formerPage = formerFlow ? formerFlow->getContainingPage() : nullptr;
    Area* flow = selfOrAncestorNamed(block, name::NormalFlowRef);
    if (!sequence || !formerPage || !flow || flow->getContainingPage() == formerPage ||
        !citesFootnoteOn(formerPage, block))
        return;
    sequence->relocateOutOfLineAreas(formerFlow);
    sequence->carryWaitingFootnotesOnto(formerFlow, flow);
}

// Whether a break before the block holding `anchor` (the anchor itself or its line) takes that block to the next
// page: not when the block is the first thing of its page's flow, where the break would leave the flow empty, nor in
// a set of columns, where the break before a block the column has begun leaves the rest of the column standing
// below its foot.
bool breakBeforeTakesAnchorOn(const Area* anchor)
{
    const Area* block = anchor && !anchor->isBlock() ? anchor->getContainingLineArea() : anchor;
    const Area* flow = block ? selfOrAncestorNamed(block, name::NormalFlowRef) : nullptr;
    return flow && flow->getColumnCount() <= 1 && !block->isLeadingIn(flow);
}

// Whether the block holding `anchor` (the anchor itself or its line) is the first content of its page: a break
// before it would leave the page empty and meet the float on the next page just as it stands here. A block at the
// top of a later column follows the columns before it.
bool leadsItsPage(Area* anchor)
{
    auto* block = zu_cast<BlockArea>(anchor);
    if (!block && anchor)
        block = zu_cast<BlockArea>(anchor->getContainingLineArea());
    if (!block)
        return false;
    for (const Area* area = block->getParentArea(); area; area = area->getParentArea())
        if (area->getAreaName() == name::ColumnRef && area->getColumnNumber() > 1)
            return false;
    return block->isFirstOnPage();
}

// The first child of `area` that stands in its flow: floats, footnotes, anchors and absolute boxes left out.
Area* firstInFlowChild(const Area& area)
{
    for (Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const ZuName kind = child->getAreaName();
        if (!child->isFloat() && kind != name::AbsoluteViewport && kind != name::FixedViewport &&
            kind != name::FootnoteRef && kind != name::BlockAnchor)
            return child;
    }
    return nullptr;
}

// The first block or block container that `area` is or begins with: down through the first content of lists,
// tables and boxes. The cells of a row stand side by side, and the first of them that holds a block stands for the
// row.
Area* firstBlockOf(Area* area)
{
    for (; area && !area->isLineArea(); area = firstInFlowChild(*area)) {
        if (zu_cast<TableRowArea>(area)) {
            for (Area* cell = area->getFirstChildArea(); cell; cell = cell->getNextSiblingArea())
                if (Area* block = firstBlockOf(firstInFlowChild(*cell)))
                    return block;
            return nullptr;
        }
        const FObject* fo = zu_cast<BlockArea>(area) ? area->getFObject() : nullptr;
        if (fo && (fo->getFOName() == name::block || fo->getFOName() == name::block_container))
            return area;
    }
    return nullptr;
}

// Whether only header and footer rows of its table stand before `row` in its piece (while a table is laid out its
// footer rows stand right after the header): a break before the row leaves them where they stand, and the next
// piece repeats them before the row again.
bool followsOnlyHeaderOrFooterRows(const Area& row)
{
    bool group = false;
    for (const Area* before = row.getPreviousSiblingArea(); before; before = before->getPreviousSiblingArea()) {
        const auto* other = zu_cast<TableRowArea>(before);
        if (other && other->isTableBody())
            return false;
        group = group || other;
    }
    return group;
}

// Whether a block, list, table, row or cell around `block` that is kept together within the page or column leads its
// page: a break before `block` cannot fall inside it and goes before it, where it would leave the page empty. It
// leads its page where the first block it begins with does; a cell kept together keeps its row together, and the
// row is weighed, or its table where only the table's header or footer stands before the row. Asked for XSL-FO floats:
// a CSS box kept together is weighed by its own page making.
bool keptBlockLeadsItsPage(const BlockArea& block)
{
    for (Area* area = block.getParentArea();
         area && (!area->isFlowReferenceArea() || area->getAreaName() == name::TableCell);
         area = area->getParentArea()) {
        if (KeepTraitMemo::read(area, fp::keep_together).atBlockBreak() != KeepStrength::Always)
            continue;
        Area* kept = area->getAreaName() == name::TableCell ? area->getParentArea() : area;
        if (const auto* row = zu_cast<TableRowArea>(kept);
            row && row->isTableBody() && followsOnlyHeaderOrFooterRows(*row))
            kept = row->getParentArea();
        if (leadsItsPage(firstBlockOf(kept)))
            return true;
    }
    return false;
}

// Whether `anchor` stands in a column of an open set of columns further down than the room of that column and of
// the columns after it on the page: the set is cut into its columns only as its box ends, and until then a float
// placed on this page would stand pages above its anchor.
bool anchorLiesPastTheColumnsOfItsPage(Area* anchor)
{
    auto* flow = anchor ? zu_cast<FlowReferenceArea>(anchor->getContainingReferenceArea()) : nullptr;
    auto* column = flow ? zu_cast<ColumnReferenceArea>(flow->getParentArea()) : nullptr;
    if (!column || column->getAreaName() != name::ColumnRef || column->isFinished() || column->getNextContinued())
        return false;
    float room = flow->getAmountLimit(nullptr);
    if (std::isnan(room))
        return false;
    room *= float(std::max(1, column->getColumnCount() - column->getColumnNumber() + 1));
    float depth = anchor->getPosition(QmSide_before);
    if (Area* line = anchor->isInline() ? anchor->getContainingLineArea() : nullptr)
        depth = float(line->getPosition(QmSide_before)) + float(line->getBPDimRange().value);
    return depth > room + float(ZuLength::tolerance());
}

} // namespace

// Starting an absolute float: a zero-size anchor where the object stands, then the float area registered in its
// reference area, unless a float met again keeps the area it has. The fields are what those steps share.
class Floater::AbsoluteStart
{
public:
    AbsoluteStart(Floater& floater, FContext& context)
        : m_floater(floater), m_fo(*floater.m_fo), m_reference(*floater.m_referenceArea), m_context(context),
          m_css(m_fo.isCSS()), m_note(floater.isNote())
    {
    }

    bool run();

private:
    bool placeAnchor();
    bool keepsAreaInReflow();
    void laysOutAgainAtItsNewSize(FloatReferenceArea& kept);
    bool keepsAreaItHas();
    bool takesEarlierNoteArea();
    AbsoluteFloatArea* makeArea();
    void placeArea(AbsoluteFloatArea& area, bool contentBox) const;
    void sizeAndBegin(AbsoluteFloatArea& area, bool contentBox);

    Floater& m_floater;
    FObject& m_fo;
    AbsoluteReferenceArea& m_reference;
    FContext& m_context;
    const bool m_css;
    const bool m_note;
    ZuPtr<Area> m_anchor;

    // What a float laid out again carries over from the area it replaces.
    bool m_remade = false;
    ZuLength m_carriedWidth = 0.0f;
    ZuLength m_carriedHeight = 0.0f;
};

bool Floater::AbsoluteStart::run()
{
    Area* current = m_context.m_currentArea.get();
    const bool inFlow = m_css ? selfOrAncestor<PageRegionReferenceArea>(current) != nullptr
                              : selfOrAncestor<NormalFlowReferenceArea>(current) != nullptr;
    if (!inFlow)
        return false;
    // A float inside a float is laid out in line.
    if (!m_note && selfOrAncestorNamed(current, name::AbsoluteFloat))
        return false;
    if (!placeAnchor())
        return false;
    // Percentages resolve against the reference area the float is placed in.
    m_floater.resolvePercentagesIn(m_context, &m_reference);
    if (m_context.m_inReflow && keepsAreaInReflow())
        return true;
    if (m_context.m_footnoteMode || m_context.m_sidenoteMode) {
        if (takesEarlierNoteArea())
            return true;
    } else if (keepsAreaItHas()) {
        return true;
    }
    m_fo.m_floatDiscarded = false;

    AbsoluteFloatArea* area = makeArea();
    if (!area)
        return false;
    const bool contentBox = m_fo.getComputedProperty(fp::box_sizing).getNameValue() != name::border_box;
    placeArea(*area, contentBox);
    sizeAndBegin(*area, contentBox);
    return false;
}

// The anchor: a zero-size mark where the object stands.
bool Floater::AbsoluteStart::placeAnchor()
{
    LineArea* line = m_context.m_currentLineArea.get();
    m_anchor = m_floater.generateAnchor(line != nullptr, m_context.m_currentArea.get());
    if (!m_anchor)
        return false;
    if (line && !m_context.m_footnoteMode && !m_context.m_sidenoteMode)
        line->setFlag3(AreaFlag3::LineFloatIntruded);
    m_anchor->setIPDim(0.0f);
    m_anchor->setBPDim(0.0f);
    m_context.beginArea(m_anchor.get());
    m_context.finishArea();
    m_context.checkLineOverAndWrapNoPage();
    return true;
}

// Met again while the flow is laid out again around it: the float keeps its area while that is registered, or
// makes a new one that carries the old one's content size and keeps its anchor while that stands.
bool Floater::AbsoluteStart::keepsAreaInReflow()
{
    const bool requested = m_fo.hasFlag(FOFlag::FloatReflowRequested);
    m_fo.clearFlag(FOFlag::FloatReflowRequested);
    AbsoluteFloatArea* old = floatAreaOf(&m_reference, &m_fo);
    if (!old)
        return false;
    ZuPtr<Area> holdOld = old;
    const int stateBefore = old->getFloatMove();
    if (requested && stateBefore == FloatReferenceArea::InPlace)
        m_floater.checkFit(old, m_anchor.get());
    if (m_reference.alreadyRegistFloatReferenceArea(old)) {
        old->setAnchorArea(m_anchor.get());
        if (stateBefore == FloatReferenceArea::ToNext && m_floater.getFloatMove() == name::keep) {
            m_floater.m_floatArea = old;
            m_floater.breakBefore();
        }
        if (m_floater.getFloatYValue() == name::auto_)
            m_reference.notifyAddFloatReferenceArea(nullptr);
        if (m_context.m_footnoteMode)
            m_context.m_currentFootnoteArea = old;
        else if (m_context.m_sidenoteMode)
            m_context.m_currentSidenoteArea = old;
        laysOutAgainAtItsNewSize(*old);
        return true;
    }
    // The old area is replaced; the anchor it had stays when it is still laid out.
    Area* oldAnchor = old->getAnchorArea();
    if (oldAnchor && oldAnchor != m_anchor.get() && oldAnchor->getContainingReferenceArea()) {
        detach(m_anchor.get());
        m_anchor = oldAnchor;
    }
    m_carriedWidth = old->getPrevContentWidth();
    m_carriedHeight = old->getPrevContentHeight();
    m_context.removeArea(old);
    // Removing the area marked the object as having no float, so that a new one is made; a save may hold the old
    // area a while longer, and its end must not mark the object again once the new one lives.
    old->setReplaced();
    m_remade = true;
    return false;
}

// A float carried on beside its anchor into a reference area of another width or height still holds the lines of
// the area it was laid out in: kept as it stands here, its height is the old one, and the flow below it runs at that
// old offset (a before float of the page carried from a wide page to a narrow one stood over the text of the span
// below it). The flow is laid out again from where the float lays it out, and that re-layout lays the float out
// first at this area's size, so that what stands below it follows its new height. Only where it does: it lays out
// again the floats of its flow, of the flow's column and column set, and of the page's region.
void Floater::AbsoluteStart::laysOutAgainAtItsNewSize(FloatReferenceArea& kept)
{
    if (m_css || m_note || !kept.isPlaced() || !kept.needReflow())
        return;
    FlowReferenceArea* flow = Floater(&kept).getReflowReferenceArea();
    if (!flow)
        return;
    const Area* column = flow->getParentArea();
    const Area* reference = &m_reference;
    const bool laidOutFirst = reference == flow || (column && reference == column) ||
                              (column && reference == column->getParentArea()) ||
                              reference == properAncestor<RegionReferenceArea>(flow);
    if (!laidOutFirst)
        return;
    flow->setReflowSplit(false);
    m_context.reserveReflow(flow, false);
}

// A float that has its area is not made a second time, except in a repeated table header or footer.
bool Floater::AbsoluteStart::keepsAreaItHas()
{
    const ZuName reference = m_floater.getFloatReference();
    const bool repeated = !m_context.m_duplicateId.isEmpty() && (reference == name::auto_ || reference == name::normal);
    if (!m_fo.m_floatMade || m_fo.m_floatDiscarded || repeated)
        return false;
    // The float keeps its area and its anchor, unless that anchor has gone with the layout undone: then the anchor
    // just made is the float's, or the float would chase a gone anchor from page to page.
    FloatReferenceArea* made = registeredFloatOf(&m_reference, &m_fo);
    if (made && !standsInAreaTree(made->getAnchorArea()))
        m_floater.tieToAnchor(made, m_anchor.get());
    else
        detach(m_anchor.get());
    return true;
}

// One note area a page. The one made before for this kind of note serves again while it holds notes: a re-layout
// that took back the notes of the current note area (the piece of it carried on to the next page, say) leaves the
// notes of this page's earlier one standing, cited before the re-layout's start, and nothing would make those again.
// An empty one goes.
bool Floater::AbsoluteStart::takesEarlierNoteArea()
{
    for (ZuCommonNS::ZuNode* node = m_reference.getFirstChild(); node; node = node->getNextSibling()) {
        auto* child = zu_cast<Area>(node);
        if (!child)
            break;
        auto* area = zu_cast<AbsoluteFloatArea>(child);
        if (!area || !area->getFObject() || area->getFObject()->getLocalName() != m_fo.getLocalName())
            continue;
        if (!area->hasChildNodes()) {
            m_reference.deleteFloatReferenceArea(area);
            return false;
        }
        detach(m_anchor.get());
        (m_context.m_footnoteMode ? m_context.m_currentFootnoteArea : m_context.m_currentSidenoteArea) = area;
        return true;
    }
    return false;
}

// The float area, laid out with the context saved in the object, registered in the reference area.
AbsoluteFloatArea* Floater::AbsoluteStart::makeArea()
{
    m_fo.setFormatContextSave(new FContextSave(&m_context, true));
    m_context.m_currentArea = &m_reference;
    ZuPtr<Area> made = m_fo.generateArea(name::AbsoluteFloat, nullptr);
    auto* area = zu_cast<AbsoluteFloatArea>(made.get());
    if (!area)
        return nullptr;
    m_floater.m_floatArea = area;
    area->setPrevContentSize(m_carriedWidth, m_carriedHeight);
    area->insertFloat(&m_reference);
    area->setMoveTargetPage(m_floater.getFloatMoveTargetPage());
    return area;
}

// An XSL float or a note stands inside its own spaces (and paddings and borders, unless sized by its border box).
void Floater::AbsoluteStart::placeArea(AbsoluteFloatArea& area, bool contentBox) const
{
    float start = 0.0f;
    float end = 0.0f;
    if (!m_css || m_note) {
        start = m_fo.getComputedProperty(fp::space_start).getLengthValue();
        end = m_fo.getComputedProperty(fp::space_end).getLengthValue();
        if (contentBox) {
            if (!std::isnan(start))
                start += lengthOf(&m_fo, fp::padding_start) + lengthOf(&m_fo, fp::border_start_width);
            if (!std::isnan(end))
                end += lengthOf(&m_fo, fp::padding_end) + lengthOf(&m_fo, fp::border_end_width);
        }
    }
    area.setPosition(QmSide_start, start);
    area.setPosition(QmSide_end, end);
    area.setPosition(QmSide_before, 0.0f);
    area.setPosition(QmSide_after, ZuLength::autoLength());
}

// The dimensions: an auto one takes the room of the reference area (as a maximum for a float that shrinks to its
// content); a CSS float's given one grows by its margins (and paddings and borders).
void Floater::AbsoluteStart::sizeAndBegin(AbsoluteFloatArea& area, bool contentBox)
{
    const FObject* fo = &m_fo;
    QmLengthRange ipd(m_fo.getComputedProperty(fp::inline_progression_dimension));
    QmLengthRange bpd(m_fo.getComputedProperty(fp::block_progression_dimension));
    const bool crossed =
        ZuCommonNS::isVertical(m_fo.getWritingMode()) != ZuCommonNS::isVertical(m_reference.getWritingMode());
    const bool shrinks = shrinksToContent(m_floater.getFloatXValue(false));
    const auto room = [&](const BoxEdges& edges) {
        float length = m_reference.getIPDimRange().value;
        if (!area.hasChildBlock() && !std::isnan(length)) {
            length -= edges.spaces(fo);
            if (contentBox)
                length -= edges.frame(fo);
        }
        return length;
    };
    const auto autoRange = [&](QmLengthRange& range, const BoxEdges& edges) {
        const float length = room(edges);
        if (shrinks)
            range.maximum = length;
        else
            range = QmLengthRange::fixed(length);
    };
    const auto grow = [&](QmLengthRange& range, const BoxEdges& edges) {
        float extra = edges.spaces(fo);
        if (contentBox)
            extra += edges.frame(fo);
        range += QmLengthRange(extra, extra, extra, extra);
    };
    const bool cssBox = m_css && !m_note;
    if (std::isnan(float(ipd.value))) {
        if (!crossed)
            autoRange(ipd, s_inlineEdges);
    } else if (cssBox) {
        grow(ipd, s_inlineEdges);
    }
    if (std::isnan(float(bpd.value))) {
        if (crossed)
            autoRange(bpd, s_blockEdges);
    } else if (cssBox) {
        grow(bpd, s_blockEdges);
    }
    m_floater.beginFloatArea(m_context, &area, ipd, bpd, crossed);
    m_floater.tieToAnchor(&area, m_anchor.get());
    area.setRemade(m_remade);
}

bool Floater::startAbsoluteFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    return context && m_referenceArea && AbsoluteStart(*this, *context).run();
}

void Floater::endAbsoluteFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return;
    const ZuPtr<FloatReferenceArea> hold = closeFloatArea(*context, name::AbsoluteFloat);
    auto* area = zu_cast<AbsoluteFloatArea>(hold.get());
    if (!area)
        return;
    if (Area* now = context->m_currentArea.get(); now != m_referenceArea)
        m_referenceArea = zu_cast<AbsoluteReferenceArea>(now);

    // An auto dimension (none stored: the answer would be derived from the reference area) takes the content's.
    if (std::isnan(float(area->getStoredIPDimRange().value)) && area->isFitInnerContents())
        area->setIPDimRange(QmLengthRange::fixed(area->getFitIPDim()));
    if (std::isnan(float(area->getStoredBPDimRange().value)))
        area->setBPDimRange(area->getContentAmount());

    restoreSavedContext(*context);
    if (!m_referenceArea)
        return;
    m_referenceArea->addFloatReferenceArea(area);

    // A float made again in a layout that another float asked for asks for none itself.
    if (area->isRemade()) {
        area->setRemade(false);
        return;
    }
    if (context->m_footnoteMode || context->m_sidenoteMode)
        return;
    const ZuName move = getFloatMove();
    if (m_fo->hasFlag(FOFlag::BreakingBeforeAnchor) || (move == name::keep && !area->isPlaced())) {
        // A float kept with its anchor that must go on takes the anchor's block along.
        if (move == name::keep) {
            m_referenceArea->forceNextFloatReferenceArea(area);
            breakBefore();
        }
        return;
    }
    if (area->getFloatMove() != FloatReferenceArea::InPlace && getFloatYValue() != name::auto_)
        return;
    if (move == name::next) {
        // A float kept with its anchor that relocation sent on (the result next) takes the anchor's block along
        // as it goes on again: laid out again without the float, that block would stay on this page.
        const bool kept = getFloatMoveOrg() == name::keep;
        m_fo->removeResultProperty(fp::float_move);
        m_referenceArea->forceNextFloatReferenceArea(area);
        if (kept && breakBeforeTakesAnchorOn(area->getAnchorArea()))
            breakBefore();
        return;
    }
    // Its anchor pages further down an open set of columns, the float waits, sent on, until the set's cut reaches the
    // anchor's column: placed here, it would ask for this page to be laid out again, and each page after it.
    if (m_fo->isCSS() && anchorLiesPastTheColumnsOfItsPage(area->getAnchorArea())) {
        m_referenceArea->forceNextFloatReferenceArea(area);
        return;
    }
    const float extent = float(getFloatFloatMarginY(name::after)) + float(getFloatFloatMarginY(name::before)) +
                         float(getFloatMarginY(name::after)) + float(getFloatMarginY(name::before)) +
                         float(area->getBPDimRange().value);
    if (!(extent > float(ZuLength::tolerance())))
        return;
    // A float at the foot of a table cell that grows with its content takes no room from the cell's lines, which its
    // flow shape leaves out: laying the cell out again beside it changes nothing. Asked for, where a re-layout from
    // around the table made the float again, that laid the row out again, cut it as before, and asked once more,
    // until the re-layouts were given up.
    if (floats::standsAtTheFootOfAGrowingCell(*m_referenceArea, *area))
        return;
    if (FlowReferenceArea* flow = getReflowReferenceArea()) {
        m_fo->setFlag(FOFlag::FloatReflowRequested);
        flow->setReflowSplit(false);
        context->prepareReflow(flow, false);
    }
}

// A float taller than any room its reference area gives, with nothing before its anchor in the anchor's flow: the
// float leaves its anchor no room on any page, and on the next one the anchor stands as far down as here (below the
// top margin of its block, say). Sent on, a float in a paragraph over all the columns went on with the paragraph,
// page after page, and each page kept nothing. It stays, overflowing, and is reported.
bool Floater::standsWhereItsAnchorLeads(const FloatReferenceArea& old, const Area& anchor,
                                        const FlowReferenceArea& flow) const
{
    return m_referenceArea && anchor.isLeadingIn(&flow) && floats::isTallerThanTheRoom(*m_referenceArea, old);
}

namespace {

// A table cell of auto height being laid out grows with its content: an anchor that a float of the cell's own takes
// past the room left makes the cell run past the foot, and the cut of its row takes the anchor on, and the float
// with it, to the cell's next piece. Sent on from here, the float left the cell as short as its lines, no cut came,
// and with no next piece the float was set again at the cell's head, over the lines laid out again beside it.
bool growsWithItsContent(const FlowReferenceArea& flow)
{
    return flow.getAreaName() == name::TableCell && std::isnan(float(flow.getContentRect().getHeight()));
}

} // namespace

// Whether the float met again still stands beside its anchor: when the anchor has left its column or page, the
// float is sent on after it.
void Floater::checkFit(FloatReferenceArea* old, Area* anchor)
{
    FContext* context = m_fo->getFContext();
    const ZuName move = getFloatMove();
    const bool autoMove = move == name::auto_move;
    if (autoMove)
        old->setFloatMove(FloatReferenceArea::Relocated);
    const ZuName reference = getFloatReference();
    const float eps = ZuLength::tolerance();
    // An anchor that overshoots by `excess` may stay, for an auto-move float, while twice that lies within the
    // offset the anchor had when the float was placed.
    const auto tolerated = [&](float excess) { return autoMove && 2.0f * excess <= float(old->getAnchorPosition()); };

    FlowReferenceArea* examined = nullptr;
    bool force = false;
    if (reference == name::column || reference == name::normal || reference == name::auto_) {
        examined = zu_cast<FlowReferenceArea>(old->getAnchorFlowReferenceArea(anchor));
        if (examined && !(examined == m_referenceArea && growsWithItsContent(*examined))) {
            const float limit = examined->getAmountLimit(nullptr);
            const float position = old->getAnchorPosition(anchor, QmSide_before);
            if (!ZuLength::nearlyZero(position)) {
                float end = position;
                if (anchor->isInline() && !std::isnan(position))
                    if (Area* anchorLine = anchor->getContainingLineArea())
                        end += float(anchorLine->getBPDimRange().value);
                if (end > limit && !tolerated(end - limit) && !standsWhereItsAnchorLeads(*old, *anchor, *examined)) {
                    auto* viewport = zu_cast<BlockViewportArea>(selfOrAncestorNamed(examined, name::BlockViewport));
                    const bool condensed = viewport && viewport->getFObject() == examined->getFObject() &&
                                           viewport->getOverflow(false) == name::condense;
                    force = !condensed;
                }
            }
        }
    } else {
        examined = Floater(old).getReflowReferenceArea();
        auto* column = selfOrAncestor<ColumnReferenceArea>(anchor->getParentArea());
        bool splitTest = false;
        const auto afterTest = [&] {
            const float position = old->getAnchorPosition(anchor, QmSide_after);
            if (position < 0.0f)
                force = !tolerated(-position);
            else
                splitTest = true;
        };
        if (column) {
            if (float(column->getAmountLimit(nullptr)) <= eps)
                force = true;
            else if (column->getAreaName() == name::SpanRef || column->getColumnCount() == column->getColumnNumber())
                afterTest();
            else
                splitTest = true;
        } else {
            afterTest();
        }
        if (splitTest && examined) {
            const bool contained = selfOrAncestor<BlockViewportArea>(examined) ||
                                   selfOrAncestorNamed(examined, name::FixedViewport) ||
                                   selfOrAncestorNamed(examined, name::AbsoluteViewport);
            if (!(reference == name::multicol && contained) && context && examined->getParentArea())
                force = trialSplitOverflows(*context, examined, old, anchor, autoMove);
        }
    }
    // A page float sent on after its anchor remembers it: the re-layout reserved below, or one of the page before,
    // may take the page it went on to back, and the float, made again beside its anchor, would be placed over the
    // same lines and send itself on once more, re-layout after re-layout. A CSS float whose reference area is the
    // page region is a page float whatever its reference says, as for its re-layout (getReflowReferenceArea).
    const bool pageLike = (reference != name::column && reference != name::normal && reference != name::auto_) ||
                          (m_fo->isCSS() && zu_cast<PageRegionReferenceArea>(m_referenceArea));
    if (force && pageLike && (autoMove || move == name::auto_next))
        m_fo->setResultProperty(fp::float_move, ZuValue(ZuName(name::next)));
    if (force)
        m_referenceArea->forceNextFloatReferenceArea(old);

    if (!examined)
        return;
    examined->setReflowSplit(true);
    if (old->isPlaced())
        return;
    // The side floats above the anchor stand where they are while the flow is laid out again.
    bool passed = false;
    for (Area* child = examined->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != name::RelativeFloat)
            continue;
        for (Area* side = child; auto* sideFloat = zu_cast<FloatReferenceArea>(side);
             side = side->getNextSiblingArea()) {
            if (!sideFloat->isRelativeFloat())
                break;
            Area* sideAnchor = sideFloat->getAnchorArea();
            if (sideAnchor && sideAnchor->isDescendantOf(examined))
                break;
            sideFloat->setFloatMove(FloatReferenceArea::InPlace);
            passed = true;
        }
        break;
    }
    if (passed)
        examined->adjustSideFloatPos(true);
    if (context)
        context->reserveReflow(examined, false);
}

// Splits a copy of `flow` as a page break would: whether its content reaches past the flow, so that the float's
// anchor goes on to the next column or page.
bool Floater::trialSplitOverflows(FContext& context, FlowReferenceArea* flow, FloatReferenceArea* old, Area* anchor,
                                  bool autoMove) const
{
    const ReservationGuard keepReservation(context);
    ZuPtr<Area> copy = flow->clone(true);
    auto* copyFlow = zu_cast<FlowReferenceArea>(copy.get());
    if (!copyFlow)
        return false;
    // The copy and the piece its split makes leave the tree however the split ends: a copy left in it stood on the
    // page beside the flow it was made from, its words shown twice.
    TrialPieces trial(copyFlow);
    const ZuCommonNS::ZuScopedValue splitting(context.m_splittingTrialCopy, true);
    flow->getParentArea()->insertBefore(copyFlow, flow->getNextSibling());
    FlowReferenceArea* piece = trial.take(copyFlow->splitFlowReferenceArea(nullptr, {}, KeepStrength::Always));
    if (!piece)
        return false;
    // Only an anchor within the flow was copied with it: the last clone of any other is a copy made by some earlier
    // measure (a trial cut of a side float, say), most often freed since.
    Area* anchorCopy = anchor->isDescendantOf(flow) ? anchor->getLastClone() : nullptr;
    const bool copied = anchorCopy && (anchorCopy->isDescendantOf(copyFlow) || anchorCopy->isDescendantOf(piece));
    return !(autoMove && copied &&
             2.0f * float(old->getAnchorPosition(anchorCopy, QmSide_before)) <= float(old->getAnchorPosition()));
}

void Floater::breakBefore()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context || !m_floatArea)
        return;
    context->setBreakFloat();
    Area* anchor = m_floatArea->getAnchorArea();
    auto* block = zu_cast<BlockArea>(anchor);
    if (!block && anchor)
        block = zu_cast<BlockArea>(anchor->getContainingLineArea());
    FObject* blockFO = block ? block->getFObject() : nullptr;
    if (!blockFO)
        return;
    // The keep gives way: the float follows its anchor from now on.
    const auto followAnchor = [this] {
        m_fo->setExplicitProperty(fp::float_move, ZuValue(ZuName(name::auto_next)));
        m_fo->setComputedProperty(fp::float_move, ZuValue(ZuName(name::auto_next)));
    };
    // At the top of its page the block has nowhere better to go, nor has the block kept together around it that the
    // break would go before, and beside a float that leaves it no room on a page of this extent it would stand past
    // the next page's foot, under the float: the keep gives way, and the float follows its anchor from now on, as
    // when the block could not move.
    if (leadsItsPage(anchor) || (!m_fo->isCSS() && keptBlockLeadsItsPage(*block)) || leavesNoRoomForItsAnchor(*block)) {
        followAnchor();
        return;
    }
    const ZuName reference = getFloatReference();
    const bool pageWide = reference == name::page || reference == name::multicol;
    // A column float that broke before its anchor's block and meets its anchor again in a later column, no higher
    // there, gains nothing by breaking once more: what the break moved (a row that may not break, say) stands the
    // same way at the head of each column, and block and float would go on column after column. The keep gives way.
    if (!pageWide) {
        const auto* column = selfOrAncestor<ColumnReferenceArea>(anchor->getParentArea());
        const int page = anchor->getPageNumber();
        const int columnNumber = column ? column->getColumnNumber() : 0;
        const float depth = m_floatArea->getAnchorPosition(anchor, QmSide_before);
        FObject::BrokenBeforeAnchor& last = m_fo->m_brokenBeforeAnchor;
        const bool later = page > last.page || (page == last.page && columnNumber > last.column);
        if (later && !std::isnan(depth) && depth >= last.depth - float(ZuLength::tolerance())) {
            followAnchor();
            return;
        }
        last = {page, columnNumber, depth};
    }
    ZuPtr<Area> holdBlock = block;
    ZuPtr<Area> holdAnchor = anchor;
    Area* formerReference = m_floatArea->getContainingReferenceArea();
    const ZuPtr<Area> formerFlow = selfOrAncestorNamed(block, name::NormalFlowRef);

    // The anchor's block breaks before itself: at once, by the mark the break search reads.
    const ZuValue keptBreak = blockFO->getComputedProperty(fp::break_before);
    if (pageWide) {
        blockFO->setComputedProperty(fp::break_before, ZuValue(ZuName(name::page)));
    } else {
        m_floatArea->setFloatMove(FloatReferenceArea::BreakBefore);
        blockFO->setComputedProperty(fp::break_before, ZuValue(ZuName(name::column)));
    }
    blockFO->setFlag(FOFlag::FloatBreakBefore);
    // The object's break-before and marks come back also when page making throws.
    struct Restore
    {
        FObject* fo;
        ZuValue value;
        FContext* context;
        ~Restore()
        {
            context->m_floatBreakMoved = nullptr;
            fo->clearFlag(FOFlag::BreakingBeforeAnchor);
            fo->clearFlag(FOFlag::FloatBreakBefore);
            fo->setComputedProperty(fp::break_before, value);
        }
    };

    {
        const Restore restore{blockFO, keptBreak, context};
        if (block->isLineArea()) {
            context->m_currentLineArea = nullptr;
            context->m_currentArea = block->getParentArea();
        }
        auto* flow = zu_cast<FlowReferenceArea>(block->getContainingReferenceArea());
        if (flow && flow == context->m_currentArea.get()) {
            block->setFlag(AreaFlag::Unfinished);
            context->m_currentArea = block;
        } else {
            detach(block);
        }
        if (flow) {
            BlockProgressItem item(flow, ProgressItem::ItemType::Open);
            if (!item.isNone() && item.getArea()) {
                if (!block->getParentArea())
                    item.recalcContentAmount();
                blockFO->setFlag(FOFlag::BreakingBeforeAnchor);
                flow->setReflowSplit(true);
                context->checkColumnOverAndPaginate(false, blockFO);
            }
        }
    }

    FlowReferenceArea* flow = nullptr;
    if (!block->getParentArea()) {
        if (Area* current = context->m_currentArea.get())
            current->appendChild(block);
        if (auto* blockLine = zu_cast<LineArea>(block)) {
            context->m_currentArea = block;
            context->m_currentLineArea = blockLine;
        }
        flow = zu_cast<FlowReferenceArea>(block->getContainingReferenceArea());
        if (flow) {
            flow->addOpenItem(block);
            flow->addContentItem(block);
            if (block->isFinished())
                flow->addCloseItem(block, false);
        }
        takeCitedFootnotesAlong(*context, formerFlow.get(), block);
    } else {
        block->clearFlag(AreaFlag::Unfinished);
        context->m_currentArea = block->getParentArea();
    }

    if (m_floatArea->getContainingReferenceArea() == formerReference) {
        // Nothing moved: the float follows its anchor for good.
        followAnchor();
    } else if (pageWide) {
        m_floatArea->setAnchorArea(anchor);
        if (flow) {
            const auto* flowColumns = properAncestor<MultiColumnReferenceArea>(flow);
            const bool sameColumns = !flowColumns || flowColumns == properAncestor<MultiColumnReferenceArea>(anchor);
            if (flow->hasPrecedingPendingFloat(m_floatArea, false) ||
                (sameColumns && float(anchor->getPosition(QmSide_before)) > 0.0f))
                context->reserveReflow(flow, false);
        }
    } else if (auto* now = zu_cast<AbsoluteReferenceArea>(m_floatArea->getContainingReferenceArea())) {
        now->afterRelocateFloatReferenceArea(true);
    }
}

bool Floater::leavesNoRoomForItsAnchor(const Area& block) const
{
    const auto* reference = zu_cast<AbsoluteReferenceArea>(m_floatArea->getContainingReferenceArea());
    if (!reference)
        return false;
    const auto extent = [](float length) { return std::isnan(length) ? 0.0f : length; };
    const auto space = [&](QmSide side) {
        const QmSpace taken = block.getSpace(side);
        return taken.suppressed ? 0.0f : extent(taken.range.value);
    };
    const ZuName facing = getFloatYValue() == name::after ? name::before : name::after;
    const float beside = space(QmSide_before) + extent(block.getBPDimRange().value) + space(QmSide_after) +
                         extent(getFloatFloatMarginY(facing));
    return floats::isTallerThanTheRoom(*reference, *m_floatArea, beside);
}

FlowReferenceArea* Floater::getReflowReferenceArea() const
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return nullptr;
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(context->m_currentArea.get()));
    ZuName reference = getFloatReference();
    if (m_fo->isCSS() && zu_cast<PageRegionReferenceArea>(m_referenceArea))
        reference = name::page;
    const bool pageWide =
        (reference == name::page || reference == name::multicol) && !(m_floatArea && m_floatArea->isRelativeFloat());
    Area* anchor = m_floatArea ? m_floatArea->getAnchorArea() : nullptr;
    // Only a float at the head of the page or column stands over text laid out before its anchor: an after float
    // cited in a table cell stands below what comes before the table.
    const bool beforeFloat = getFloatY() != name::after;
    if (!pageWide) {
        if (anchor && anchor->getContainingReferenceArea())
            flow = zu_cast<FlowReferenceArea>(anchor->getContainingReferenceArea());
        // A column float anchored in a box of its own flow pushes down the text before the box too.
        if (m_floatArea && !m_floatArea->isRelativeFloat())
            flow = outermostFlowAround(flow, m_referenceArea, beforeFloat);
        return flow;
    }

    auto* columns = zu_cast<MultiColumnReferenceArea>(m_referenceArea);
    if (!columns) {
        columns = properAncestor<MultiColumnReferenceArea>(flow);
        // A box of columns that follows content is left for the flow that holds it; where that flow is a column of
        // another box of columns, that box is asked the same, up to the set that leads the float's reference area.
        while (getFloatY() != name::after) {
            auto* around = flowAroundColumnsAfterContent(columns, m_referenceArea);
            if (!around)
                break;
            FlowReferenceArea* outer = outermostFlowAround(around, m_referenceArea, beforeFloat);
            auto* outerColumns = zu_cast<ColumnReferenceArea>(outer->getParentArea())
                                     ? properAncestor<MultiColumnReferenceArea>(outer)
                                     : nullptr;
            if (!outerColumns || !outerColumns->isDescendantOf(m_referenceArea))
                return outer;
            columns = outerColumns;
        }
    }
    if (!columns)
        return outermostFlowAround(flow, m_referenceArea, beforeFloat);
    const auto flowWithContent = [](ColumnReferenceArea* column) -> FlowReferenceArea* {
        FlowReferenceArea* columnFlow = column->getFlowReferenceArea();
        return columnFlow && columnFlow->getFirstChildNormalArea() ? columnFlow : nullptr;
    };
    ColumnReferenceArea* column = columns->getFirstColumn();
    FlowReferenceArea* found = nullptr;
    for (; column; column = MultiColumnReferenceArea::getNextColumn(column))
        if ((found = flowWithContent(column)))
            break;
    if (!found)
        return flow;
    if (getFloatY() != name::after || !m_floatArea)
        return found;

    // An after float lays out again from the first column it stands over (or that holds its anchor).
    const ZuAreaRect floatRect = m_floatArea->getBorderRect();
    const Area* floatParent = m_floatArea->getParentArea();
    FlowReferenceArea* last = found;
    for (; column; column = MultiColumnReferenceArea::getNextColumn(column)) {
        FlowReferenceArea* columnFlow = flowWithContent(column);
        if (!columnFlow)
            continue;
        last = columnFlow;
        ZuAreaRect rect = column->getBorderRect();
        for (const Area* a = column->getContainingReferenceArea(); a && a != floatParent;
             a = a->getContainingReferenceArea()) {
            const ZuAreaRect origin = a->getContentRect();
            rect.left = rect.left + origin.left;
            rect.right = rect.right + origin.left;
            rect.top = rect.top + origin.top;
            rect.bottom = rect.bottom + origin.top;
        }
        if (anchor && anchor->isDescendantOf(columnFlow))
            return columnFlow;
        const float width =
            std::min(float(rect.right), float(floatRect.right)) - std::max(float(rect.left), float(floatRect.left));
        const float height =
            std::min(float(rect.bottom), float(floatRect.bottom)) - std::max(float(rect.top), float(floatRect.top));
        if (width > 0.0f && height > 0.0f)
            return columnFlow;
    }
    return last;
}

} // namespace GyrEngine
