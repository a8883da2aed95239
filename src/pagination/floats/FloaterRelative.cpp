// Floater: relative (side) floats. The float area stands in the flow of its anchor, before the flow's first normal
// area, at the start or end side (or centred); side-float adjustment then settles its block position beside the
// content that follows the anchor.
#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSpace.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using floatwalk::BoxEdges;
using floatwalk::detach;
using floatwalk::firstNormalChild;
using floatwalk::s_blockEdges;
using floatwalk::s_inlineEdges;
using ZuCommonNS::zu_cast;

namespace {

bool takesRelativeFloat(ZuCommonNS::ZuName x)
{
    return x == name::inside || x == name::center || x == name::end || x == name::alternate || x == name::start ||
           x == name::column_outside || x == name::outside;
}

// Whether a table cell's side (a side of the page) faces another cell of its row rather than the table's edge. The
// table numbers its columns in its own writing mode.
bool facesAnotherCell(const TableCellArea& cell, QmSide onPage)
{
    const Area* table = cell.getTableArea();
    if (!table)
        return false;
    const QmSide inTable = onPage.toRelative(table->getWritingMode());
    return inTable.isRelative() && !cell.isTableEdge(inTable);
}

// The first relative float area of `fo` among the flow's children (only first pieces when `firstPieces`).
RelativeFloatArea* relativeFloatOf(Area* flow, const FObject* fo, bool firstPieces)
{
    for (Area* child = flow ? flow->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* area = zu_cast<RelativeFloatArea>(child))
            if (area->getFObject() == fo && !(firstPieces && area->hasFlag(AreaFlag::HasPrevious)))
                return area;
    return nullptr;
}

// A first and only piece of a float of `fo` among the areas of `area` whose anchor has left the tree: one carried
// on into another column of the page while its anchor stayed, which a re-layout of the anchor's flow took back.
RelativeFloatArea* strayFloatOf(Area* area, const FObject* fo)
{
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (auto* floatArea = zu_cast<RelativeFloatArea>(child); floatArea && floatArea->getFObject() == fo) {
            const Area* anchor = floatArea->getAnchorArea();
            if (!floatArea->hasFlag(AreaFlag::HasPrevious) && !floatArea->hasFlag(AreaFlag::HasNext) &&
                !(anchor && anchor->getContainingReferenceArea()))
                return floatArea;
            continue;
        }
        if (RelativeFloatArea* found = strayFloatOf(child, fo))
            return found;
    }
    return nullptr;
}

// A margin-box dimension: the given range grown by the spaces and (unless border-box sizing) the padding and
// borders of both sides.
QmLengthRange marginBox(const FObject* fo, FPName dimension, const BoxEdges& edges, bool borderBox)
{
    QmLengthRange range(fo->getComputedProperty(dimension));
    float grow = edges.spaces(fo);
    if (!borderBox)
        grow += edges.frame(fo);
    range += QmLengthRange(grow, grow, grow, grow);
    range.normalize();
    return range;
}

// The block that holds an anchor: its parent, or for an inline anchor the parent of its line, when that is an
// area and no reference area.
Area* anchorBlock(Area* anchor)
{
    Area* a = anchor;
    if (a && a->isInline())
        a = a->getContainingLineArea();
    Area* parent = a ? a->getParentArea() : nullptr;
    return parent && !parent->isReferenceArea() ? parent : nullptr;
}

bool displacesAsBlock(const Area* block)
{
    return block->getTrait(fp::intrusion_displace).getNameValue() == name::block;
}

} // namespace

// Starting a relative float: a zero-size anchor where the object stands, the float area in the anchor's flow, what
// a float met again in a re-layout carries over from its old area, and the area's place and margin-box size. The
// fields are what those steps share.
class Floater::RelativeStart
{
public:
    RelativeStart(Floater& floater, FContext& context)
        : m_floater(floater), m_fo(*floater.m_fo), m_context(context), m_css(m_fo.isCSS()), m_note(floater.isNote())
    {
    }

    bool run();

private:
    bool placeAnchor();
    void resolvePercentages();
    bool keepsAreaItHas();
    bool reanchorAreaLeftBehind();
    bool dropsAreaLeftInPlace();
    void takeOverOldArea();
    void dropRemadeNoteArea();
    RelativeFloatArea* makeArea();
    void placeArea(RelativeFloatArea& area);
    void sizeAndBegin(RelativeFloatArea& area);
    Area* aheadOfLaterAnchors(Area* before) const;
    bool keepsAnchorOrder() const;

    Floater& m_floater;
    FObject& m_fo;
    FContext& m_context;
    const bool m_css;
    const bool m_note;
    ZuName m_x;
    ZuName m_reference;
    AbsoluteReferenceArea* m_referred = nullptr;
    ZuPtr<Area> m_anchor;
    FlowReferenceArea* m_flow = nullptr;
    Area* m_insertion = nullptr;

    // What a float laid out again carries over from its old area.
    int m_carriedState = FloatReferenceArea::InPlace;
    float m_carriedBefore = 0.0f;
    ZuLength m_carriedWidth = 0.0f;
    ZuLength m_carriedHeight = 0.0f;
};

bool Floater::RelativeStart::run()
{
    // Asked for by the float's room (see FOPageSequence::relocateOutOfLineAreas), the re-layout is the float's
    // reflow; the mark goes when the float starts again, in that layout or another.
    const bool reflowAsked = m_fo.hasFlag(FOFlag::FloatReflowRequested) && !m_css && !m_note;
    if (reflowAsked)
        m_fo.clearFlag(FOFlag::FloatReflowRequested);
    m_x = m_floater.getFloatX();
    if (!takesRelativeFloat(m_x))
        return false;
    if (m_context.m_currentLineArea && m_context.m_currentLineArea->endsWithHardBreak())
        m_context.finishLineArea();
    if (!placeAnchor())
        return false;
    resolvePercentages();

    // The float lives in the flow of its anchor.
    m_flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(m_context.m_currentArea.get()));
    if (!m_flow)
        return false;
    m_floater.m_referenceArea = m_flow;
    m_insertion = firstNormalChild(m_flow);
    if (keepsAreaItHas())
        return true;
    m_fo.m_floatDiscarded = false;

    RelativeFloatArea* area = makeArea();
    if (!area)
        return false;
    if (reflowAsked && m_context.m_inReflow)
        area->setMadeForItsReflow();
    placeArea(*area);
    sizeAndBegin(*area);
    return false;
}

// The anchor: a zero-size mark where the object stands, at the front of its line unless the float is centred or
// skipped.
bool Floater::RelativeStart::placeAnchor()
{
    const ZuName wrap = m_floater.getFloatWrap();
    LineArea* line = m_context.m_currentLineArea.get();
    Area* current = m_context.m_currentArea.get();
    m_anchor = m_floater.generateAnchor(line != nullptr, current);
    if (!m_anchor)
        return false;
    const bool moveToFront = line && m_x != name::center && wrap != name::skip;
    if (line) {
        Area* parent = m_anchor->getParentArea();
        Area* first = parent ? parent->getFirstChildArea() : nullptr;
        if (moveToFront && current != line && first && first != m_anchor.get())
            parent->insertBefore(m_anchor.get(), first);
        line->setFlag3(AreaFlag3::LineFloatIntruded);
    }
    m_anchor->setIPDim(0.0f);
    m_anchor->setBPDim(0.0f);
    if (m_x == name::start)
        m_context.adjustFlostInitialLetters(m_anchor.get());
    m_context.beginArea(m_anchor.get());
    m_context.finishArea();
    if (line)
        InlineProgressItem(m_anchor.get(), ProgressItem::ItemType::Close).recalcContentAmount();
    m_context.checkLineOverAndWrapNoPage();
    if (m_anchor->isInline())
        if (auto* anchorLine = zu_cast<LineArea>(m_anchor->getParentArea()))
            if (moveToFront && anchorLine->getFirstChildArea() != m_anchor.get()) {
                anchorLine->insertBefore(m_anchor.get(), anchorLine->getFirstChildArea());
                // At the line's start, with what followed it placed again after it: the anchor's offsets on the
                // inline axis say where it stands in the line's content, and only the content amount gives them.
                if (auto* inlineAnchor = zu_cast<InlineArea>(m_anchor.get()))
                    inlineAnchor->setPositionRange(QmLengthRange());
                InlineProgressItem(m_anchor.get(), ProgressItem::ItemType::Open).recalcContentAmount();
            }
    return true;
}

// Percentages resolve against the reference area the float refers to.
void Floater::RelativeStart::resolvePercentages()
{
    m_reference = m_floater.getFloatReference();
    m_referred = m_floater.m_referenceArea;
    if (m_reference == name::auto_ || m_referred == m_context.m_currentArea.get())
        m_floater.resolvePercentageReference();
    else
        m_floater.resolvePercentagesIn(m_context, m_referred);
}

// Whether the float keeps an area it has, so that nothing is to be made: outside a re-layout, one left behind in the
// flow's previous piece; in a re-layout, any it made before that it does not take over here, except one gone on into
// another column away from any anchor, which is made again. A float laid out again otherwise takes over what its old
// area carries.
bool Floater::RelativeStart::keepsAreaItHas()
{
    if (!m_context.m_inReflow) {
        if (m_floater.getFloatMove() == name::next) {
            m_carriedState = FloatReferenceArea::ToNext;
            return false;
        }
        return !m_note && m_fo.m_floatMade && !m_fo.m_floatDiscarded && reanchorAreaLeftBehind();
    }
    if (m_note) {
        dropRemadeNoteArea();
        return false;
    }
    takeOverOldArea();
    if (!m_fo.m_floatMade || m_fo.m_floatDiscarded || dropsAreaLeftInPlace())
        return false;
    // The area the float has stands elsewhere: a piece of it here or in the piece before takes the anchor met
    // again; one gone on into another column, away from any anchor, was its only area and is made again here, even
    // where its removal marked nothing discarded (as a copy's removal does not).
    if (reanchorAreaLeftBehind())
        return true;
    if (RelativeFloatArea* stray = strayFloatOf(m_flow->getContainingPage(), &m_fo)) {
        m_context.removeArea(stray);
        return false;
    }
    detach(m_anchor.get());
    return true;
}

// Only a float moved up away from its anchor stays behind in the flow's previous piece when the anchor goes on. One
// found there in place, away from its anchor, stands beside nothing: it goes, to be made again beside the anchor
// laid out again here. The pieces it was cut into at the break go with it, this flow's first among them: the float
// made again holds all its content, and a rest left standing showed its words a second time.
bool Floater::RelativeStart::dropsAreaLeftInPlace()
{
    Area* previousPiece = m_flow->getPreviousContinued();
    RelativeFloatArea* left = relativeFloatOf(previousPiece, &m_fo, true);
    if (!left || relativeFloatOf(m_flow, &m_fo, true) || left->getStoredFloatMove() != FloatReferenceArea::InPlace)
        return false;
    const Area* anchor = left->getAnchorArea();
    if (anchor && anchor->isDescendantOf(previousPiece))
        return false;
    std::vector<ZuPtr<Area>> pieces;
    for (Area* piece = left; piece; piece = piece->getNextContinued())
        pieces.emplace_back(piece);
    for (const ZuPtr<Area>& piece : pieces)
        m_context.removeArea(piece.get());
    return true;
}

// The float may have stayed behind in the piece of the flow before, while its anchor went on: it takes the new
// anchor. A piece carried on from a float cut at an earlier break is not the float: it continues where the float
// left off, at the top of its piece, and takes no anchor of its own; the float's first piece, here or in the piece
// before, takes the anchor. Where only such a piece stands near, the float keeps its areas and the anchor goes.
bool Floater::RelativeStart::reanchorAreaLeftBehind()
{
    Area* previousPiece = m_flow->getPreviousContinued();
    RelativeFloatArea* existing = relativeFloatOf(m_flow, &m_fo, true);
    if (!existing)
        existing = relativeFloatOf(previousPiece, &m_fo, true);
    if (!existing) {
        if (!relativeFloatOf(m_flow, &m_fo, false) && !relativeFloatOf(previousPiece, &m_fo, false))
            return false;
        detach(m_anchor.get());
        return true;
    }
    Area* oldAnchor = existing->getAnchorArea();
    if (oldAnchor && oldAnchor != m_anchor.get() && oldAnchor->getParentNode())
        detach(oldAnchor);
    existing->setAnchorArea(m_anchor.get());
    return true;
}

// The old area of a float laid out again goes; the new one takes its place, its placed state and position, its
// content size and the old anchor while that stands.
void Floater::RelativeStart::takeOverOldArea()
{
    RelativeFloatArea* old = relativeFloatOf(m_flow, &m_fo, true);
    if (!old)
        return;
    ZuPtr<Area> holdOld = old;
    const float before = old->getPosition(QmSide_before);
    m_insertion = old->getNextSiblingArea();
    switch (old->getStoredFloatMove()) {
    case FloatReferenceArea::Relocated:
    case FloatReferenceArea::Fixed:
        m_carriedState = old->getStoredFloatMove();
        m_carriedBefore = before;
        break;
    case FloatReferenceArea::Relayout:
        m_carriedState = FloatReferenceArea::ToNext;
        m_carriedBefore = before;
        break;
    default:
        break;
    }
    Area* oldAnchor = old->getAnchorArea();
    if (oldAnchor && oldAnchor->getContainingReferenceArea() && oldAnchor != m_anchor.get()) {
        if (m_insertion == m_anchor.get())
            m_insertion = nullptr;
        detach(m_anchor.get());
        m_anchor = oldAnchor;
    }
    m_carriedWidth = old->getPrevContentWidth();
    m_carriedHeight = old->getPrevContentHeight();
    m_context.removeArea(old);
    if (m_insertion && m_insertion->getParentArea() != m_flow)
        m_insertion = nullptr;
}

// A note laid out again replaces the area it remade, in its place.
void Floater::RelativeStart::dropRemadeNoteArea()
{
    for (Area* child = m_flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* remade = zu_cast<RelativeFloatArea>(child))
            if (remade->getFObject() == &m_fo && remade->isRemade()) {
                m_insertion = remade->getNextSiblingArea();
                m_context.removeArea(remade);
                return;
            }
}

// The float area, laid out with the context saved in the object, in the flow where the old one stood.
RelativeFloatArea* Floater::RelativeStart::makeArea()
{
    m_fo.setFormatContextSave(new FContextSave(&m_context, true));
    if (m_reference != name::auto_ && m_referred)
        m_context.m_currentArea = m_referred;
    ZuPtr<Area> made = m_fo.generateArea(name::RelativeFloat, nullptr);
    auto* area = zu_cast<RelativeFloatArea>(made.get());
    if (!area)
        return nullptr;
    m_floater.m_floatArea = area;
    area->setPrevContentSize(m_carriedWidth, m_carriedHeight);
    if (m_insertion && m_insertion->getParentArea() != m_flow)
        m_insertion = nullptr;
    m_flow->insertBefore(area, aheadOfLaterAnchors(m_insertion));
    return area;
}

// The flow keeps its side floats in the order of their anchors: the search for room beside them ends at the first
// float anchored after the area it places, and the floats are placed one below another in that order. The floats a
// float made in a re-layout finds may still include floats of anchors further on, left standing until their objects
// are met again (the float of a later side note whose call the re-layout takes back waits so for its note): it goes
// in before them. After them, the lines below its anchor met the later float first and were laid out at the full
// width, over the new float, which was also placed below the later one, away from its anchor. Answers the insertion
// point, `before` or a float before it.
Area* Floater::RelativeStart::aheadOfLaterAnchors(Area* before) const
{
    if (!keepsAnchorOrder())
        return before;
    Area* previous = before ? before->getPreviousSiblingArea() : m_flow->getLastChildArea();
    for (; previous; previous = previous->getPreviousSiblingArea()) {
        const auto* other = zu_cast<RelativeFloatArea>(previous);
        if (!other || other->hasFlag(AreaFlag::HasPrevious))
            break;
        // Anchors of one line all stand at its front, the later before the earlier: their floats keep their order.
        const Area* anchor = other->getAnchorArea();
        if (anchor && anchor->getContainingReferenceArea() &&
            (!m_anchor->isPrecedingOf(anchor) ||
             (m_anchor->isInline() && anchor->getContainingLineArea() == m_anchor->getContainingLineArea())))
            break;
        before = previous;
    }
    return before;
}

// Whether the floats of the flow are kept in the order of their anchors. In the flow of a body of one column, yes.
// A side note's float stands in the page margin beside the lines of its own flow in a body of one column and in the
// column at the note's side: there it is ordered too. In another column a note keeps to its own column, where the
// search for room passes over the float a note left for the re-layout (`isNoteFloatLeftForTheRelayout`), or, too
// wide for it, stands over the column beside; in a table cell it stands over the cell beside. Ordered there before
// notes kept to their columns, notes were laid over the text beside them in generated documents, and a side float
// ordered in the flow of a column set that column's text over another's in one (not looked into yet): there floats
// still go in after those they find.
bool Floater::RelativeStart::keepsAnchorOrder() const
{
    const ZuName flowKind = m_flow->getAreaName();
    if (flowKind == name::PageRegionRef || (flowKind == name::NormalFlowRef && m_flow->getColumnCount() <= 1))
        return true;
    const Area* column = m_flow->getParentArea();
    if (!m_note || flowKind != name::FlowRef || !column || column->getAreaName() != name::ColumnRef)
        return false;
    const int number = column->getColumnNumber();
    return m_x == name::end ? number == column->getColumnCount() : m_x == name::start && number == 1;
}

// A CSS float of the anchor's flow stands inside the intrusions at its anchor; any other at the flow's sides.
void Floater::RelativeStart::placeArea(RelativeFloatArea& area)
{
    const bool besideIntrusions = m_css && m_reference == name::auto_;
    float start = 0.0f;
    float end = 0.0f;
    if (besideIntrusions) {
        area.setAnchorArea(m_anchor.get());
        const QmLengthRange range = area.getIPDimRange();
        area.setIPDim(0.0f);
        area.setIntrusionAdjustment(false);
        area.setIPDimRange(range);
        start = area.getIntrusionAdjustment(QmSide_start);
        end = area.getIntrusionAdjustment(QmSide_end);
    }
    area.setPosition(QmSide_start, start);
    area.setPosition(QmSide_end, besideIntrusions ? end : 0.0f);
    area.setPosition(QmSide_before, m_carriedBefore);
    area.setPosition(QmSide_after, ZuLength::autoLength());
    if (!m_css)
        area.setTrait(fp::z_index, ZuValue(std::int32_t(1)));
}

// The area is the float's margin box; an auto inline size is at most the room beside the anchor's block.
void Floater::RelativeStart::sizeAndBegin(RelativeFloatArea& area)
{
    const bool borderBox = m_fo.getComputedProperty(fp::box_sizing).getNameValue() == name::border_box;
    QmLengthRange ipd = marginBox(&m_fo, fp::inline_progression_dimension, s_inlineEdges, borderBox);
    QmLengthRange bpd = marginBox(&m_fo, fp::block_progression_dimension, s_blockEdges, borderBox);
    const bool crossed =
        ZuCommonNS::isVertical(m_fo.getWritingMode()) != ZuCommonNS::isVertical(m_flow->getWritingMode());
    const float flowWidth = m_flow->getIPDimRange().value;
    if (!crossed && std::isnan(float(ipd.value)) && std::isnan(float(ipd.maximum))) {
        float room = flowWidth;
        if (m_css && m_reference == name::auto_)
            if (Area* block = anchorBlock(m_anchor.get())) {
                const bool asBlock = displacesAsBlock(block);
                for (QmSide side : {QmSide_start, QmSide_end}) {
                    const float offset = asBlock ? block->getIndent(side) : block->getPosition(side);
                    if (!std::isnan(offset))
                        room -= offset;
                }
            }
        ipd.maximum = room;
    }
    if (crossed && std::isnan(float(bpd.value)) && std::isnan(float(bpd.maximum)))
        bpd.maximum = flowWidth;
    m_floater.beginFloatArea(m_context, &area, ipd, bpd, crossed);
    m_floater.tieToAnchor(&area, m_anchor.get());
    m_anchor->setFlag(AreaFlag::AnchorsFloat);
    if (!m_note)
        area.setFloatMove(m_carriedState);
}

bool Floater::startRelativeFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    return context && RelativeStart(*this, *context).run();
}

void Floater::endRelativeFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return;
    const ZuPtr<FloatReferenceArea> hold = closeFloatArea(*context, name::RelativeFloat);
    auto* area = zu_cast<RelativeFloatArea>(hold.get());
    if (!area)
        return;
    // Made anew in its reflow, with nothing carried from an old area: the size it comes out with is the size of its
    // layout before, as the reflow of an old area would have recorded it, so that it asks for no other.
    if (area->isMadeForItsReflow() && ZuLength::nearlyZero(area->getPrevContentWidth()) &&
        ZuLength::nearlyZero(area->getPrevContentHeight()))
        area->setPrevContentSize(area->getContentWidth(), area->getContentHeight());
    Area* anchor = area->getAnchorArea();
    if (Area* now = context->m_currentArea.get(); now && now != m_referenceArea)
        m_referenceArea = zu_cast<AbsoluteReferenceArea>(now);

    if (isNote() && ZuLength::nearlyZero(area->getBPDimRange().value))
        area->setBPDim(area->getFontSize());
    relocateRelativeFloat();

    // A CSS float's own box reaches down to the float area's after edge.
    if (m_fo->isCSS())
        if (Area* child = firstNormalChild(area); child && child->getFObject() == m_fo) {
            const QmSpace space = child->getSpace(QmSide_after);
            const float after = float(child->getPosition(QmSide_after)) - float(space.getLengthRange().value) -
                                float(child->getBorderPlusPadding(QmSide_after));
            if (after > float(ZuLength::tolerance())) {
                child->setBPDim(float(child->getBPDimRange().value) + after);
                child->refinish();
            }
        }

    restoreSavedContext(*context);

    auto* flow = zu_cast<FlowReferenceArea>(m_referenceArea);
    if (!flow)
        return;
    const int stateBefore = area->getFloatMove();
    flow->adjustSideFloatPos(true);

    // Only a float in the flow of its anchor's line is set beside or below that line. One made again by its reflow in
    // a later column, sent on there with the float before it, leaves its anchor where it stands: the anchor's line is
    // finished, and the anchor moved to its end would come after the words laid out there since.
    LineArea* line = anchor && anchor->isInline() ? zu_cast<LineArea>(anchor->getContainingLineArea()) : nullptr;
    if (line && line->isDescendantOf(flow) && getFloatX() != name::center && anchor->isLeadingInListItem(line)) {
        // A CSS float that the floats already there pushed below its line's top does not stand beside that line:
        // measured against the float there, the line would move down past it, and the float, level with its line
        // again, with it, over the line's text. It goes below the line, as one the line's content overflows does.
        const bool besideLine = !m_fo->isCSS() || standsLevelWith(*line);
        const Area::IntrusionAdjustment* pair = line->getIntrusionAdjustmentPair();
        const Area::IntrusionAdjustment apart = pair ? *pair : Area::IntrusionAdjustment();
        const bool adjustedApart = line->hasFlag(AreaFlag::IntrusionAdjusted);
        if (besideLine)
            line->setIntrusionAdjustment(false);
        const float lineEnd = float(line->getPosition(QmSide_before)) + float(line->getBPDimRange().value) +
                              float(getFloatMarginY(name::before));
        if (!besideLine || float(area->getPosition(QmSide_before)) >= lineEnd || line->isContentsOverflow()) {
            // The line takes back the adjustments it had before it was measured beside the float: kept, they read
            // as the float standing level with the line, so the float stayed there, over a line narrowed for it
            // to less than its first word. A side note's float keeps them: it stands level with its call.
            if (pair && !isNote()) {
                *line->getIntrusionAdjustmentPair() = apart;
                line->setFlag(AreaFlag::IntrusionAdjusted, adjustedApart);
            }
            if (Area* parent = anchor->getParentArea())
                parent->appendChild(anchor);
            InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
            relocateRelativeFloat();
            flow->adjustSideFloatPos(true);
            line->setIntrusionAdjustment(false);
        }
        // The item's marker finished before the float moved the line's start: it follows the start as it now is.
        for (Area* child = line->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* viewport = zu_cast<InlineViewportArea>(child))
                viewport->rehangOutsideMarker();
    }

    // A float that side-float adjustment moved away from its anchor makes the flow be laid out again; a flow laid
    // out again so often for it that the float is never found in place again keeps the layout it reached.
    const int stateAfter = area->getFloatMove();
    if (!area->isReflowing() && stateBefore == FloatReferenceArea::InPlace &&
        (stateAfter == FloatReferenceArea::Relocated || stateAfter == FloatReferenceArea::Fixed) &&
        flow->countSideFloatReflow()) {
        flow->setReflowSplit(false);
        context->prepareReflow(flow, false);
    }
}

void Floater::relocateRelativeFloat()
{
    auto* area = zu_cast<RelativeFloatArea>(m_floatArea);
    Area* reference = area ? area->getContainingReferenceArea() : nullptr;
    if (!reference)
        return;
    const float width = reference->getIPDimRange().value;
    const ZuName floatReference = getFloatReference();

    float startInset = 0.0f;
    float endInset = 0.0f;
    if (floatReference == name::auto_ || floatReference == name::normal) {
        area->setIntrusionAdjustment(false);
    } else {
        FContext* context = m_fo ? m_fo->getFContext() : nullptr;
        AbsoluteReferenceArea* referred = nullptr;
        if (context) {
            ZuPtr<Area> kept = context->m_currentArea;
            context->m_currentArea = reference;
            referred = getFloatReferenceArea(true);
            context->m_currentArea = kept;
        }
        if (referred) {
            const ZuAreaRect rect = reference->getReferenceRect(referred);
            // Along the flow's inline axis: the referred rectangle's edge nearer to the origin (left or top) and
            // the one farther from it; the flow's start side lies at the origin or across from it.
            const ZuName startSide = QmSide(QmSide_start).toAbsolute(reference->getWritingMode()).getName();
            const bool horizontal = startSide == name::left || startSide == name::right;
            const float nearEdge = horizontal ? rect.left : rect.top;
            const float farEdge = horizontal ? rect.right : rect.bottom;
            if (startSide == name::left || startSide == name::top) {
                startInset = nearEdge;
                endInset = width - farEdge;
            } else if (startSide == name::right || startSide == name::bottom) {
                startInset = width - farEdge;
                endInset = nearEdge;
            }
        }
    }

    if (isRelativeFloatCenteringX()) {
        area->setPosition(QmSide_start, (startInset + width - float(area->getIPDimRange().value)) * 0.5f);
        area->setPosition(QmSide_end, ZuLength::autoLength());
        return;
    }
    // A float stands beside the floats before it, and a CSS float at least as far in as the block that holds its
    // anchor. A note's float stands where its offset puts it, beside only a float that reaches into the text, and
    // otherwise below the floats in its way (`adjustSideFloatPos` moves it down): kept as a floor, the padding or
    // border of a box around the call outweighed an offset into the margin, and the note stood over the text of its
    // column, below its call's line, which found no room beside it; set beside an earlier note standing in the
    // margin, two notes level with each other pushed each other into the text. Only a note whose side faces another
    // column of its set keeps that floor, and its column's edge where the block has no offset: at its offset it
    // stood over the words of the column beside. One too wide for the room its call's block leaves keeps to its
    // column as far as its width lets it (`nearestColumnStand`).
    const bool note = isNote();
    const bool keepsColumn = note && noteFacesColumnBeside();
    const bool widerThanItsBlock = note && !keepsColumn && noteSideFacesColumn();
    const bool floored = !note || keepsColumn;
    float adjustStart = area->getIntrusionAdjustment(QmSide_start);
    float adjustEnd = area->getIntrusionAdjustment(QmSide_end);
    if (note && !(adjustStart > 0.0f))
        adjustStart = 0.0f;
    if (note && !(adjustEnd > 0.0f))
        adjustEnd = 0.0f;
    Area* anchor = area->getAnchorArea();
    if (m_fo && m_fo->isCSS() && floatReference == name::auto_ && floored && anchor &&
        anchor->isDescendantOf(m_referenceArea)) {
        if (Area* block = anchorBlock(anchor)) {
            const bool asBlock = displacesAsBlock(block);
            if (adjustStart == 0.0f)
                adjustStart = asBlock ? block->getIndent(QmSide_start) : block->getPosition(QmSide_start);
            if (adjustEnd == 0.0f)
                adjustEnd = asBlock ? block->getIndent(QmSide_end) : block->getPosition(QmSide_end);
        }
    }
    const float offset = getFloatOffsetX();
    const ZuName x = getFloatX();
    const auto stand = [&](float adjust) {
        if (adjust == 0.0f && widerThanItsBlock)
            return nearestColumnStand(offset, width);
        return adjust == 0.0f && !keepsColumn ? offset : std::max(offset, adjust);
    };
    if (x == name::end) {
        area->setPosition(QmSide_start, ZuLength::autoLength());
        area->setPosition(QmSide_end, endInset + stand(adjustEnd));
    } else {
        if (x == name::center && !std::isnan(startInset))
            startInset *= 0.5f;
        area->setPosition(QmSide_end, ZuLength::autoLength());
        area->setPosition(QmSide_start, startInset + stand(adjustStart));
    }
}

bool Floater::standsLevelWith(const LineArea& line) const
{
    if (!m_floatArea)
        return false;
    const float tolerance = ZuLength::tolerance();
    const float top = line.getPosition(QmSide_before);
    float level = top;
    if (const float margin = getFloatMarginY(name::before); top > tolerance && !std::isnan(margin))
        level += margin;
    const float y = m_floatArea->getPosition(QmSide_before);
    return !(y + tolerance < top) && !(y > level + tolerance);
}

bool Floater::getAnchorBlockOffsets(float& start, float& end) const
{
    if (!m_floatArea || !m_floatArea->isCSS() || getFloatReference() != name::auto_ ||
        (isNote() && !noteFacesColumnBeside()))
        return false;
    return readAnchorBlockOffsets(start, end);
}

bool Floater::readAnchorBlockOffsets(float& start, float& end) const
{
    Area* anchor = m_floatArea->getAnchorArea();
    if (anchor && anchor->isInline())
        anchor = anchor->getContainingLineArea();
    const Area* block = anchor ? anchor->getParentArea() : nullptr;
    if (!block || block->isReferenceArea())
        return false;
    const bool asBlock = block->getTrait(fp::intrusion_displace).getNameValue() == name::block;
    const float s = asBlock ? block->getIndent(QmSide_start) : block->getPosition(QmSide_start);
    const float e = asBlock ? block->getIndent(QmSide_end) : block->getPosition(QmSide_end);
    start = std::isnan(s) ? 0.0f : s;
    end = std::isnan(e) ? 0.0f : e;
    return true;
}

const Area* Floater::noteColumn() const
{
    const Area* column = m_floatArea ? m_floatArea->getParentArea() : nullptr;
    while (column && column->getAreaName() != name::ColumnRef)
        column = column->getParentArea();
    return column;
}

void Floater::readCallBlockOffsets(float& start, float& end) const
{
    const Area* flow = m_floatArea->getContainingReferenceArea();
    const Area* anchor = m_floatArea->getAnchorArea();
    if (!flow || !anchor || !anchor->isDescendantOf(flow) || !readAnchorBlockOffsets(start, end))
        start = end = 0.0f;
}

const Area* Floater::noteFacedFrom() const
{
    if (!m_floatArea || getFloatReference() != name::auto_)
        return nullptr;
    const ZuName x = getFloatX();
    const Area* flow = m_floatArea->getContainingReferenceArea();
    if (!flow || (x != name::start && x != name::end))
        return nullptr;
    // The side is one of the note's flow. A note in the first (or last) column of a box of columns, or in the first
    // (or last) cell of a row, faces the set's (the table's) edge there, and past it whatever the box or the table
    // stands in: a column of a set around it, or a cell of a table around it, may face another one on that side, and
    // so on out.
    const QmSide onPage = QmSide(x == name::start ? QmSide_start : QmSide_end).toAbsolute(flow->getWritingMode());
    for (const Area* area = m_floatArea->getParentArea(); area; area = area->getParentArea()) {
        if (const auto* cell = zu_cast<TableCellArea>(area)) {
            if (facesAnotherCell(*cell, onPage))
                return cell;
            continue;
        }
        if (area->getAreaName() != name::ColumnRef)
            continue;
        // While a set is split, the columns of the following page stand after its own: a column's number past the
        // count is its place in the set there (as `repositionColumns` places it).
        const int count = area->getColumnCount();
        if (count < 2 || area->getColumnSpan() != 0)
            continue;
        int number = area->getColumnNumber();
        if (number > count)
            number = (number - 1) % count + 1;
        const QmSide inSet = onPage.toRelative(area->getWritingMode());
        if ((inSet == QmSide(QmSide_start) && number > 1) || (inSet == QmSide(QmSide_end) && number < count))
            return area;
    }
    return nullptr;
}

bool Floater::noteSideFacesColumn() const
{
    return noteFacedFrom() != nullptr;
}

bool Floater::noteFacesColumnBeside() const
{
    if (!noteSideFacesColumn())
        return false;
    // Only a note that fits the room its call's block leaves keeps to that block: a wider one would stand past the
    // column's other edge, over the column on that side or off the page, and stands as `nearestColumnStand` puts
    // it. The rest of a note carried on from a break, whose call stays behind in the flow before, has the whole
    // flow for its room.
    const Area* flow = m_floatArea->getContainingReferenceArea();
    if (!flow)
        return false;
    float start = 0.0f;
    float end = 0.0f;
    readCallBlockOffsets(start, end);
    const float room = float(flow->getIPDimRange().value) - start - end;
    return !(float(m_floatArea->getIPDimRange().value) > room + float(ZuLength::tolerance()));
}

bool Floater::noteKeepsToColumn() const
{
    if (noteFacesColumnBeside())
        return true;
    if (!noteSideFacesColumn())
        return false;
    const Area* flow = m_floatArea->getContainingReferenceArea();
    const float offset = getFloatOffsetX();
    return flow && nearestColumnStand(offset, float(flow->getIPDimRange().value)) > offset + ZuLength::tolerance();
}

float Floater::roomPastFarEdge(const Area& column) const
{
    // The far side is the side of the column away from the note's own; horizontal writing only. A column of the
    // next page while its set is split stands after the page's own until the set is placed there, so where it
    // stands now tells nothing: no room is counted for it.
    const Area* set = column.getParentArea();
    if (column.isVerticalWritingMode() || !set || set->getAreaName() != name::MultiColumnRef ||
        column.getColumnNumber() > column.getColumnCount())
        return 0.0f;
    const QmSide farSide(getFloatX() == name::end ? QmSide_start : QmSide_end);
    const bool right = farSide.toAbsolute(column.getWritingMode()).getName() == name::right;
    const auto farEdge = [right](const Area& area) {
        const ZuAreaRect rect = pageExtent(area);
        return float(right ? rect.right : rect.left);
    };
    const auto beyond = [right](float from, float to) { return right ? to - from : from - to; };
    // Another column of the set stands there (told by where the columns stand, as the numbers of a set split
    // over pages do not follow them): the gap before it.
    const float edge = farEdge(column);
    if (beyond(edge, farEdge(*set)) > float(ZuLength::tolerance()))
        return float(column.getColumnGap());
    // At the set's edge: up to the far edge of the column of another set around it and past that, or up to the
    // page's edge. A table cell on the way whose far side faces another cell of its row ends the room at that side:
    // the words of the cell beside stand past it.
    const QmSide farOnPage(right ? QmSide_right : QmSide_left);
    const Area* outer = set->getParentArea();
    while (outer && outer->getAreaName() != name::ColumnRef && outer->getAreaName() != name::PageViewport) {
        if (const auto* cell = zu_cast<TableCellArea>(outer); cell && facesAnotherCell(*cell, farOnPage)) {
            const float room = beyond(edge, farEdge(*cell));
            return room > 0.0f ? room : 0.0f;
        }
        outer = outer->getParentArea();
    }
    if (!outer || outer->isVerticalWritingMode())
        return 0.0f;
    float room = 0.0f;
    if (outer->getAreaName() == name::ColumnRef)
        room = beyond(edge, farEdge(*outer)) + roomPastFarEdge(*outer);
    else
        room = right ? float(outer->getWidth()) - edge : edge;
    return room > 0.0f ? room : 0.0f;
}

float Floater::nearestColumnStand(float offset, float columnWidth) const
{
    const Area* column = noteColumn();
    const float excess = float(m_floatArea->getIPDimRange().value) - columnWidth;
    const float tolerance = float(ZuLength::tolerance());
    // Facing another cell of a row, a note has no gap to reach into: wider than its flow, it stands over the cell
    // beside wherever it stands, and keeps its offset.
    const bool facesCell = zu_cast<TableCellArea>(noteFacedFrom()) != nullptr;
    if (facesCell && !(excess <= tolerance))
        return offset;
    const float gap = column && !facesCell ? float(column->getColumnGap()) : 0.0f;
    if (!(excess <= gap + tolerance)) {
        // Wider than its column and the gap it faces together, the note takes that gap whole and reaches past its
        // column's other edge by the rest, where the room there (the gap before the next column, or the way to the
        // page's edge beyond the set) holds it: it covers its own column, whose lines make way below it, and no
        // other. Where that room is too small it stands over the words of another column wherever it stands, and
        // keeps its offset.
        const float stand = std::max(offset, -gap);
        if (!column || !(stand + excess <= roomPastFarEdge(*column) + tolerance))
            return offset;
        return stand;
    }
    float start = 0.0f;
    float end = 0.0f;
    readCallBlockOffsets(start, end);
    const float blockOffset = getFloatX() == name::end ? end : start;
    return std::max(offset, std::min(blockOffset, -excess));
}

} // namespace GyrEngine
