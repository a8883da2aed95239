// FlowReferenceArea::recutSideFloats: a side float cut at the foot of a flow piece keeps the cut made against the
// room the piece had then. Footnotes carried on to its page, or a page float placed at the foot later, take part of
// that room, and the piece would run under them or past the page's foot. Such a float is joined up again and cut
// against the room each flow piece that held it has now: the words it no longer holds go on into the next piece of
// the float, which grows by as much, and the flow pieces whose float pieces changed lay their lines out again.
#include "areas/FlowReferenceArea.h"
#include "areas/SavedBPDimRange.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"

#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// A float that the cut of a page's flow left whole within its room, its anchor in the piece that stays, the rest of
// the flow gone on to a next piece: it is cut at the foot where it is moved down past it since. The floats of a set
// of columns are left out: the columns are balanced by cutting them, and their floats reach past a foot that is not
// yet the column's.
bool wasWholeAtTheCut(const RelativeFloatArea& piece)
{
    const Area* holder = piece.getParentArea();
    const Area* anchor = piece.getAnchorArea();
    const bool pagesFlow =
        holder && (holder->getAreaName() == name::PageRegionRef || holder->getAreaName() == name::NormalFlowRef);
    return pagesFlow && !piece.hasFlag(AreaFlag::HasNext) && !piece.getNextContinued() &&
           zu_cast<FlowReferenceArea>(holder->getNextContinued()) && piece.isPlaced() && anchor &&
           anchor->isDescendantOf(holder);
}

// A piece cut at its flow's foot, or a float left whole by the cut (wasWholeAtTheCut), that runs past the room it has
// now, which shrank since the cut. One whose cut could not keep it within the room it had is left so: it would be cut
// the same again. So is one that the cut left empty, which runs past only a room below nothing: it has nothing to
// give on.
bool wantsCutAgain(const RelativeFloatArea& piece)
{
    const bool goesOn = piece.hasFlag(AreaFlag::HasNext) && zu_cast<RelativeFloatArea>(piece.getNextContinued());
    if (!(goesOn || wasWholeAtTheCut(piece)) || ZuLength::nearlyZero(piece.getBPDimValue()) || !piece.runsPastItsRoom())
        return false;
    const ZuLength cutRoom = goesOn ? piece.getCutRoom() : piece.getRoomLeftWhole();
    return !std::isnan(cutRoom) && ZuLength::fitsWithin(piece.getBPDimValue(), cutRoom) &&
           !ZuLength::fitsWithin(cutRoom, piece.getAmountLimit(nullptr));
}

// Where a later piece of the float stood: its flow piece, the area it stood before and the room it was cut against.
struct PiecePlace
{
    ZuPtr<FlowReferenceArea> flow;
    ZuPtr<Area> before;
    ZuLength cutRoom;
};

// A flow piece in a column past the count of its set: the split that made it put it there until a page of its own
// is made for it, and the room it has there is the page's before it, not its own.
bool waitsForItsPage(const FlowReferenceArea& flow)
{
    return flow.getColumnNumber() > flow.getColumnCount();
}

// A flow is not split while a re-layout reserved before it waits, which would make its content anew. A float cut
// again stays where it stands, whatever is laid out again around it: the reservation waits until it is cut.
class ReservationSetAside
{
public:
    explicit ReservationSetAside(FContext* context) : m_context(context)
    {
        if (!m_context)
            return;
        m_area = m_context->m_reservedReflow;
        m_flag = m_context->m_reservedFlag;
        m_context->clearReservedReflow();
    }
    ~ReservationSetAside()
    {
        if (m_context && m_area)
            m_context->reserveReflow(m_area.get(), m_flag);
    }
    ReservationSetAside(const ReservationSetAside&) = delete;
    ReservationSetAside& operator=(const ReservationSetAside&) = delete;

private:
    FContext* m_context;
    ZuPtr<Area> m_area;
    bool m_flag = false;
};

// A flow measured by its own extent alone, without the room the floats around it take, while this lives.
class PlainLimitScope
{
public:
    PlainLimitScope(FlowReferenceArea& flow, bool plain) : m_flow(flow), m_saved(flow.isPlainAmountLimit())
    {
        m_flow.setPlainAmountLimit(m_saved || plain);
    }
    ~PlainLimitScope() { m_flow.setPlainAmountLimit(m_saved); }
    PlainLimitScope(const PlainLimitScope&) = delete;
    PlainLimitScope& operator=(const PlainLimitScope&) = delete;

private:
    FlowReferenceArea& m_flow;
    bool m_saved;
};

// Cuts the float piece against the room of the flow that holds it, as a split of that flow cuts it; the rest
// comes out as the piece's next sibling, or null when the piece cannot be cut there. A room given (not NaN) is the
// piece's in place of the one its holder leaves it now, and all of it: the holder waits for its page on the page
// before, whose floats are not on the page the piece goes to.
RelativeFloatArea* cutAgainstItsRoom(FlowReferenceArea& holder, RelativeFloatArea& piece, ZuLength room)
{
    ReservationSetAside aside(holder.getFContext());
    SavedBPDimRange range(&holder);
    const PlainLimitScope plain(holder, !std::isnan(room));
    holder.setBPDimRange(std::isnan(room) ? QmLengthRange::allAuto()
                                          : QmLengthRange::fixed(room + piece.getPosition(QmSide_before)));
    const QmLengthRange content = holder.getColumnContentAmount(false, true);
    if (holder.getBPDimValue() < content.value)
        holder.setBPDimRange(content);
    FlowSplitOptions options;
    options.force = true;
    return zu_cast<RelativeFloatArea>(piece.splitFlowReferenceArea(nullptr, options, KeepStrength::Always));
}

// Puts a piece of a float cut again where its next piece stood, or at the front of a flow piece that held none.
// False when nothing of it is left to show.
bool placePiece(RelativeFloatArea& piece, FlowReferenceArea& flow, Area* before)
{
    ZuPtr<Area> hold(&piece);
    if (Area* parent = piece.getParentArea())
        parent->removeChild(&piece);
    if (!before || before->getParentArea() != &flow)
        before = flow.getFirstChildNormalArea();
    flow.insertBefore(&piece, before);
    if (piece.isFinished())
        piece.refinish();
    else
        piece.finish();
    if (!ZuLength::nearlyZero(piece.getBPDimValue())) {
        Floater(&piece).relocateRelativeFloat();
        return true;
    }
    if (Area* previous = piece.getPreviousContinued()) {
        previous->setNextContinued(nullptr);
        piece.setPreviousContinued(nullptr);
    }
    flow.removeChild(&piece);
    return false;
}

// A CSS box of automatic height around a flow, which its content sizes.
bool takesItsContentHeight(const Area& area)
{
    const FObject* fo = area.getFObject();
    const Area* content = area.getFirstChildArea();
    return area.getAreaName() == ZuCommonNS::name::BlockViewport && area.isCSS() && fo && !fo->isBPDimSpecified() &&
           content && content->isFlowReferenceArea() && !content->isBpIpSwapped() &&
           !std::isnan(float(content->getContentAmount().value));
}

} // namespace

// A piece whose later pieces were joined into it keeps the extents its cut gave it and the areas cut with it, and
// measures only the lines it kept then: each area inside it, the innermost first, takes the content it now holds.
void FlowReferenceArea::measureJoinedContent()
{
    std::vector<Area*> areas;
    ZuCommonNS::ZuTreeIterator walk(this, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode())
        if (auto* area = zu_cast<Area>(node); area && !area->isLineArea() && !area->isInline())
            areas.push_back(area);
    for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
        if (auto* flow = zu_cast<FlowReferenceArea>(*area)) {
            BlockProgressItem(flow, ProgressItem::ItemType::Open).recalcContentAmount();
            if (flow->isSizedToContent())
                flow->sizeToContent();
        }
        // A CSS box of automatic height takes its height from the flow it holds only while it has none: once it has
        // one, its flow's extent is the box's own. Joined, it holds more than the height its cut gave it.
        if (takesItsContentHeight(**area))
            (*area)->setBPDimRange((*area)->getFirstChildArea()->getContentAmount());
        if ((*area)->isFinished())
            (*area)->refinish();
    }
}

bool FlowReferenceArea::recutSideFloats()
{
    std::vector<RelativeFloatArea*> cut;
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* floatArea = zu_cast<RelativeFloatArea>(child); floatArea && wantsCutAgain(*floatArea))
            cut.push_back(floatArea);
    if (cut.empty())
        return false;

    FlowReferenceArea* laidOutAgain = nullptr;
    for (RelativeFloatArea* first : cut) {
        // A float that was whole stays whole where it cannot be cut: its anchor stays here.
        const bool wasWhole = !first->hasFlag(AreaFlag::HasNext);
        std::vector<PiecePlace> places;
        for (Area* piece = first->getNextContinued(); piece; piece = piece->getNextContinued()) {
            auto* flow = zu_cast<FlowReferenceArea>(piece->getParentArea());
            if (!flow)
                break;
            auto* floatPiece = zu_cast<RelativeFloatArea>(piece);
            places.push_back({ZuPtr<FlowReferenceArea>(flow), ZuPtr<Area>(piece->getNextSiblingArea()),
                              floatPiece ? floatPiece->getCutRoom() : ZuLength::autoLength()});
        }
        // The later pieces are copies made by the split: taking them out of the tree leaves the object's float
        // where it is, in its first piece.
        first->unsplitArea();

        RelativeFloatArea* piece = first;
        FlowReferenceArea* holder = this;
        // The room of a flow piece that waits for its page is the one its piece was cut against there, at the room
        // of the page the split was made on: against the room of the page it waits on, each piece kept only its
        // first line past a foot, and the pages made for them one line each.
        ZuLength heldRoom = ZuLength::autoLength();
        for (std::size_t i = 0;; ++i) {
            const ZuLength room = std::isnan(heldRoom) ? piece->getAmountLimit(nullptr) : heldRoom;
            if (ZuLength::fitsWithin(piece->getBPDimValue(), room))
                break;
            FlowReferenceArea* next =
                i < places.size() ? places[i].flow.get() : zu_cast<FlowReferenceArea>(holder->getNextContinued());
            if (!next)
                break;
            Area* before = i < places.size() ? places[i].before.get() : nullptr;
            // A piece of which not a word fits the room left goes on whole, as tall as all it now holds: kept at the
            // extent of its first part, the rest of the float stood past the foot of the last page, which had room
            // for it all as far as the split there could tell. So does one that has no room at all, below which the
            // cut would keep its first line past the foot.
            RelativeFloatArea* rest =
                room > 2.0f * ZuLength::tolerance() ? cutAgainstItsRoom(*holder, *piece, heldRoom) : nullptr;
            if (rest) {
                piece->setCutRoom(room);
            } else if (wasWhole && piece == first) {
                break;
            } else {
                rest = piece;
                rest->measureJoinedContent();
            }
            if (!placePiece(*rest, *next, before))
                break;
            next->adjustSideFloatPos(true);
            // Lines laid out beside the piece before it grew, or before it came, make way for it.
            if (!laidOutAgain && next->getFirstChildNormalArea())
                laidOutAgain = next;
            piece = rest;
            holder = next;
            heldRoom = i < places.size() && waitsForItsPage(*next) ? places[i].cutRoom : ZuLength::autoLength();
        }
    }
    adjustSideFloatPos(true);
    refinish();
    if (laidOutAgain)
        if (FContext* context = getFContext())
            context->reserveReflow(laidOutAgain, false);
    return true;
}

} // namespace GyrEngine
