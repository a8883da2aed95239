// Float relocation: when a column or page is full and layout goes on in the next one, the floats registered in the
// full area are sorted. Placed floats stay and are placed again; floats sent on, held for a later page, or whose
// anchor went on with the break move into the next area, which registers them against its own floats. The page
// footnote and side-note areas of a CSS page are cut at the break or moved whole. Afterwards the area that received
// floats registers them again and sends on those that still do not stand beside their anchors.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaAncestors.h"
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/AreaPageExtent.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/CellFootFloats.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/floats/PassingFloats.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"
#include "traits/QmCompoundRect.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;
using Item = ProgressItem::ItemType;

using namespace floatwalk;

namespace {

// How far down `area` the floats placed at its head reach (a page's top floats), which the page's footnotes stand
// below.
float headFloatsReach(const AbsoluteReferenceArea& area)
{
    const ZuAreaRect room = pageExtent(area);
    const QmSide after = QmSide(QmSide_after).toAbsolute(area.getWritingMode());
    const float extent = area.getBPDimValue();
    float reach = 0.0f;
    for (const auto& registered : area.getBeforeFloats())
        if (const FloatReferenceArea* placed = registered.get();
            placed && placed->isPlaced() && placed->isDescendantOf(&area))
            reach = std::max(reach, extent + reachPast(pageExtent(*placed), room, after));
    return reach;
}

// How much of `area` the floats placed at its foot take (a page's bottom floats), which stand on the page's
// footnotes: the extents of the floats stacked there.
float footFloatsExtent(const AbsoluteReferenceArea& area)
{
    const ZuAreaRect room = pageExtent(area);
    const QmSide after = QmSide(QmSide_after).toAbsolute(area.getWritingMode());
    const QmSide before = after.toOpposite();
    const float extent = area.getBPDimValue();
    float taken = 0.0f;
    for (const auto& registered : area.getAfterFloats())
        if (const FloatReferenceArea* placed = registered.get();
            placed && placed->isPlaced() && placed->isDescendantOf(&area)) {
            const ZuAreaRect edges = pageExtent(*placed);
            taken += extent + reachPast(edges, room, after) + reachPast(edges, room, before);
        }
    return taken;
}

FlowReferenceArea* asFlow(Area* area)
{
    return zu_cast<FlowReferenceArea>(area);
}

bool insideColumn(const Area* area)
{
    return selfOrAncestorNamed(area, name::ColumnRef) != nullptr;
}

bool pageWide(ZuCommonNS::ZuName reference)
{
    return reference == name::page || reference == name::multicol;
}

// Whether normal content of `flow` follows `area` in it: a later sibling of the area or of a block around it.
bool followedInFlow(const Area* area, const Area* flow)
{
    for (const Area* a = area; a && a != flow; a = a->getParentArea())
        for (const Area* next = a->getNextSiblingArea(); next; next = next->getNextSiblingArea())
            if (next->isNormalArea())
                return true;
    return false;
}

// Whether the normal content of `area` holds nothing new of the document: beside its floats, and a footnote area
// left without footnotes when those cited went on with their citations, only pieces of tables going on that keep
// their repeated header and footer and no body row's content.
bool keepsNothingNewBesideFloats(const Area& area)
{
    bool content = false;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (zu_cast<const FloatReferenceArea>(child) ||
            (zu_cast<const FootnoteReferenceArea>(child) && !child->getFirstChildArea()))
            continue;
        if (!holdsOnlyRepeatedTableParts(*child))
            return false;
        content = true;
    }
    return content;
}

// The extent of the repeated header and footer rows of the table pieces in `area`.
float repeatedPartsExtent(const Area& area)
{
    if (const auto* viewport = zu_cast<const TableViewportArea>(&area)) {
        float extent = 0.0f;
        if (const Area* table = childNamed(viewport, name::Table))
            for (const Area* child = table->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (const auto* row = zu_cast<const TableRowArea>(child); row && !row->isTableBody())
                    extent += float(row->getBPDimRange().value);
        return extent;
    }
    float extent = 0.0f;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (!zu_cast<const FloatReferenceArea>(child))
            extent += repeatedPartsExtent(*child);
    return extent;
}

// The room a line takes in its flow: its extent and, in XSL-FO, the half-leading of its line height on either side,
// which stand as its spaces (a CSS line's extent holds its line height).
float lineExtent(const LineArea& line)
{
    float extent = float(line.getBPDimRange().value);
    if (!line.isCSS())
        extent += float(line.getSpace(QmSide_before).getLengthRange().value) +
                  float(line.getSpace(QmSide_after).getLengthRange().value);
    return extent;
}

// A float not yet told in a loop that tells the areas inside a reference area again: no float move is negative.
constexpr int kNotTold = -1;

// The state each float of a reference area was last told in, by its area: a table of open addressing, made once
// for the floats of the loop and only looked up after. The loop looks up every child of the area each time it sets
// a float in place, so a lookup costs a few instructions, where a node map hashed by division and walked its bucket.
class ToldStates
{
public:
    explicit ToldStates(const std::vector<ZuNPtr<FloatReferenceArea>>& floats)
    {
        std::size_t size = 8;
        while (size < 2 * floats.size())
            size *= 2;
        m_mask = size - 1;
        m_slots.resize(size);
        for (const auto& registered : floats) {
            Slot& slot = probe(registered.get());
            if (!slot.area)
                slot = {registered.get(), kNotTold};
        }
    }

    // The state the area was last told in, or null for an area that is not one of the floats.
    int* find(const Area* area)
    {
        Slot& slot = probe(area);
        return slot.area ? &slot.state : nullptr;
    }

private:
    struct Slot
    {
        const Area* area = nullptr;
        int state = kNotTold;
    };

    // The slot holding the area, or the empty one where it would go.
    Slot& probe(const Area* area)
    {
        std::size_t i = (reinterpret_cast<std::uintptr_t>(area) >> 4) & m_mask;
        while (m_slots[i].area && m_slots[i].area != area)
            i = (i + 1) & m_mask;
        return m_slots[i];
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

} // namespace

// The sorting of one relocation: where the floats go, and what is to be laid out again afterwards.
struct AbsoluteReferenceArea::Relocation
{
    AbsoluteReferenceArea& area;
    AbsoluteReferenceArea& destination;
    FContext* context;
    bool parityChanged = false;
    bool result = false;
    bool notify = false;
    bool movedIn = false;
    bool resultStored = false;
    FlowReferenceArea* target = nullptr;
    FlowReferenceArea* noteTarget = nullptr;
    ZuCommonNS::ZuName noteTargetReference = {};

    void moveInto(FloatReferenceArea* f)
    {
        f->insertFloat(&destination);
        destination.addFloatReferenceArea(f);
    }

    void keepHere(FloatReferenceArea* f, const QmCompoundRect& available)
    {
        if (f->getParentArea() != &area) {
            if (area.isFinished())
                area.appendChild(f);
            else
                f->insertFloat(&area);
        }
        area.addFloatReferenceAreaSub(f, available);
        // The piece goes on, so the area's own finishing, which reports only in its last piece, never weighs the
        // float: one taller than the room stays here overflowing all the same.
        if (f->isPlaced())
            floats::reportFloatTallerThanTheRoom(area, f);
        Floater(f).finishFloatArea();
    }

    void chooseTarget(FloatReferenceArea* f, Area* anchor);

    // Whether the float and what stays in the area beside it (a table's repeated header and footer) leave less
    // room than the line of its anchor takes in the flow: on the next page they take the same room again.
    bool leavesNoLineBelowWhatStays(const FloatReferenceArea& f, const Area& anchor) const
    {
        const FlowReferenceArea* flow = flowOf(&area);
        if (!flow)
            return false;
        const float stays = repeatedPartsExtent(*flow);
        const LineArea* line = anchor.getContainingLineArea();
        return line && floats::isTallerThanTheRoom(area, f, stays + lineExtent(*line));
    }

    // Whether the break gave the anchor on to the next area, or past it: a re-layout of the next page, made for a
    // float kept here, cuts the anchor's cell there again and can give the anchor on to the page after it.
    bool anchorWentOn(const Area& anchor) const
    {
        if (anchor.isDescendantOf(&destination))
            return true;
        return anchor.getContainingPage() && destination.getContainingPage() &&
               anchor.getAbsPageNumber() > destination.getAbsPageNumber();
    }

    // The float goes on with its anchor, and nothing new of the content before that anchor stays in the area the
    // float leaves: it goes on only because a layout took its anchor back and has not made it again, or it is
    // taller than all the room, or the break gave the anchor on to the next area or past it while the float and
    // the repeated parts left no room for the anchor's line, so that on the next page it takes the same room again
    // from what comes before the anchor.
    bool carriedAheadOfWhatFails(const FloatReferenceArea* f, const Area* anchor) const
    {
        if (!anchor || f->isRelativeFloat() || !keepsNothingNewBesideFloats(area))
            return false;
        if (!anchor->getParentNode() || floats::isTallerThanTheRoom(area, *f))
            return true;
        return anchorWentOn(*anchor) && leavesNoLineBelowWhatStays(*f, *anchor);
    }
};

void AbsoluteReferenceArea::Relocation::chooseTarget(FloatReferenceArea* f, Area* anchor)
{
    if (target || !anchor)
        return;
    if (area.isCSS() && zu_cast<PageRegionReferenceArea>(&area)) {
        target = asFlow(&area);
        return;
    }
    const ZuCommonNS::ZuName reference = Floater(f).getFloatReference();
    // An anchor that a re-layout took back, and has not made again yet, stands in no flow of a page: the flow it
    // last stood in is gone with it, and a re-layout of that flow would lay out nothing. The page the float leaves
    // is laid out again as for an anchor outside every flow.
    Area* anchorReference = anchor->getContainingPage() ? anchor->getContainingReferenceArea() : nullptr;
    if (FlowReferenceArea* k = asFlow(anchorReference)) {
        for (FlowReferenceArea* up = properAncestor<FlowReferenceArea>(k);
             up && (up->isDescendantOf(&area) || up->isDescendantOf(&destination));
             up = properAncestor<FlowReferenceArea>(k))
            k = up;
        if (FlowReferenceArea* first = firstColumnFlowOf(&area)) {
            k = first;
        } else if (f->isPlaced() && anchor->isDescendantOf(&destination)) {
            // The page that a placed float leaves after its anchor is laid out again from the piece of the
            // anchor's flow that stayed on it. A flow that went on whole with its column (below a span that had no
            // room for it) left no piece there. The page a page float leaves is then laid out again from its
            // first column, which takes the flow that went on with it, now below the float; the room the float
            // took at the head of the page is the text's again. A column float's flow is laid out again itself.
            if (k->getPreviousContinued())
                k = asFlow(k->getPreviousContinued());
            else if (FlowReferenceArea* first = pageWide(reference) ? firstColumnFlowIn(area) : nullptr)
                k = first;
        }
        if (!k)
            return;
        if (pageWide(reference)) {
            const int page = area.getAbsPageNumber();
            if (page > k->getAbsPageNumber()) {
                while (k->getAbsPageNumber() < page)
                    if (FlowReferenceArea* next = asFlow(k->getNextContinued()))
                        k = next;
                    else
                        break;
            } else {
                while (Area* previous = k->getPreviousContinued()) {
                    auto* previousFlow = asFlow(previous);
                    if (!previousFlow || previousFlow->getAbsPageNumber() != page)
                        break;
                    k = previousFlow;
                }
            }
            if (auto* column = zu_cast<ColumnReferenceArea>(k->getParentArea()))
                if (FlowReferenceArea* first = firstColumnFlowOf(column->getParentArea()))
                    k = first;
        }
        target = k;
        return;
    }
    if (pageWide(reference)) {
        target = firstColumnFlowIn(area);
        return;
    }
    target = flowOf(&area);
}

bool AbsoluteReferenceArea::relocateFloatReferenceArea(Area* next)
{
    const FloatReferenceArea::MarginMemo margins(*this);
    FContext* context = getFContext();
    // A re-layout reserved inside this area lays it out again anyway; should it not come, the context relocates
    // the floats then.
    if (context)
        if (Area* reserved = context->getReservedReflow(); reserved && reserved->isDescendantOf(this)) {
            context->leaveFloatsToReflow(this, next);
            return false;
        }
    auto* destination = zu_cast<AbsoluteReferenceArea>(next ? next : getNextContinued());
    if (!destination)
        return false;
    Relocation relocation{*this, *destination, context};
    relocation.parityChanged = (getPageNumber() & 1) != (destination->getPageNumber() & 1);

    if (!m_floats.empty())
        relocateFloats(relocation);
    const bool notesMoved = !m_footnoteFloats.empty() && relocateNoteFloats(relocation);

    if (notesMoved)
        notifyAddFloatReferenceArea(nullptr);
    else if (relocation.notify || relocation.result)
        notifyAddFloatReferenceAreaChild(nullptr);
    FlowReferenceArea* noteTarget = relocation.noteTarget;
    if (!noteTarget)
        return relocation.result;
    // The footnote floats now hold what stays on this page: the flow laid out again does not fit them anew.
    const ZuCommonNS::ZuScopedValue cut(m_notesCutAtBreak, true);
    if (pageWide(relocation.noteTargetReference)) {
        while (noteTarget->isDescendantOf(this) && noteTarget->getNextContinued()) {
            noteTarget->recalcContentPosition();
            FlowReferenceArea* piece = asFlow(noteTarget->getNextContinued());
            if (!piece)
                break;
            noteTarget = piece;
        }
        relocation.result = true;
    }
    if (auto* column = zu_cast<ColumnReferenceArea>(noteTarget->getParentArea())) {
        const QmLengthRange kept = column->getBPDimRange();
        column->setBPDim(ZuLength::autoLength());
        noteTarget->recalcContentPosition();
        column->setBPDimRange(kept);
    } else {
        noteTarget->recalcContentPosition();
    }
    return relocation.result;
}

void AbsoluteReferenceArea::relocateFloats(Relocation& relocation)
{
    const QmCompoundRect available = getAvailableFloatRect();
    const auto floats = takeFloats();
    const bool inColumn = insideColumn(this);
    FContext* context = relocation.context;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        FloatReferenceArea* f = floats[i].get();
        Area* anchor = f->getAnchorArea();
        const Floater floater(f);
        const ZuName move = floater.getFloatMove();
        const int state = f->getFloatMove();
        FObject* anchorFO = anchor ? anchor->getFObject() : nullptr;
        const bool anchorLaidOut = anchor && anchor->getContainingReferenceArea();

        if (state == FloatReferenceArea::ToNext || state == FloatReferenceArea::Held) {
            if (relocation.movedIn || (inColumn && context && context->m_inReflow && !anchorLaidOut)) {
                relocation.moveInto(f);
            } else if (move == name::keep && anchorLaidOut && !f->isBreakNext(&relocation.destination) &&
                       !(anchorFO && anchorFO->hasFlag(FOFlag::FloatAnchorKept))) {
                if (anchorFO)
                    anchorFO->setFlag(FOFlag::FloatAnchorKept);
                relocation.chooseTarget(f, anchor);
                relocation.moveInto(f);
            } else if (floater.getFloatMoveOrg() == name::next && anchor &&
                       anchor->isDescendantOf(&relocation.destination)) {
                relocation.moveInto(f);
            } else if (move == name::keep && anchorLaidOut && context && context->getReservedReflow() == this) {
                // A re-layout of this area is reserved: it takes back the next page, and the float moved there
                // would be lost with it and made here again as if it had never gone on. It waits here, sent on,
                // for that re-layout, which meets it again and takes its anchor along.
                relocation.keepHere(f, available);
            } else {
                f->setFloatMove(FloatReferenceArea::InPlace);
                relocation.result = true;
                relocation.moveInto(f);
                // The re-layout asked for by the result meets the float again beside its anchor, when the anchor
                // went on with the flow: there it is checked against its anchor, as after its first placing.
                if (FObject* fo = f->getFObject(); fo && !fo->isCSS() && anchorLaidOut && !f->isRelativeFloat())
                    fo->setFlag(FOFlag::FloatReflowRequested);
            }
        } else if (state == FloatReferenceArea::BreakBefore) {
            f->setFloatMove(FloatReferenceArea::InPlace);
            relocation.moveInto(f);
            relocation.movedIn = true;
            if (anchorFO)
                anchorFO->clearFlag(FOFlag::FloatAnchorKept);
        } else if (state == FloatReferenceArea::InPlace && f->isBreakNext(&relocation.destination) &&
                   relocation.carriedAheadOfWhatFails(f, anchor)) {
            // Carried here with its anchor, its anchor given on before it, or made here taller than all the room,
            // the float took the room of what comes before the anchor: nothing of it but a table's repeated header
            // and footer, or pieces of rows that keep none of their cells' content, stayed. Carried on, it would
            // take the same room on the next page, and on every page after it. It stays here, on the page its
            // anchor's content left, and that content goes on without it.
            relocation.keepHere(f, available);
        } else if (state == FloatReferenceArea::InPlace && f->isBreakNext(&relocation.destination)) {
            // A placed float after it keeps it here, ahead of that one, only while its anchor has not gone on: a
            // cut of a cell spanning rows can carry the anchor's line into the next area after a cell beside it,
            // laid out later, anchored a float that stays, and kept so the float would stand before its anchor.
            const bool anchorWentOn = anchor && anchor->isDescendantOf(&relocation.destination);
            const bool followedByPlaced =
                !anchorWentOn && i + 1 < floats.size() && floats[i + 1]->getFloatMove() == FloatReferenceArea::InPlace;
            if (move == name::auto_move &&
                float(f->getAnchorPosition()) >= 2.0f * float(f->getAnchorPosition(anchor, QmSide_before))) {
                f->setFloatMove(FloatReferenceArea::Relocated);
                relocation.keepHere(f, available);
            } else if (followedByPlaced) {
                relocation.keepHere(f, available);
            } else {
                relocation.notify = true;
                // A float at the foot of a growing table cell stood below the cell's lines and took no room from
                // them: it goes on with its anchor, and the piece it leaves is not laid out again. Laid out again,
                // that piece took back the cut of its row, the float, marked as sent on, went on to a next piece of
                // the cell that no cut made now, and was set at the foot of the one piece, past the page foot.
                if (relocation.movedIn || floats::mayGoOnWithItsAnchor(*this, *f)) {
                    relocation.moveInto(f);
                } else {
                    if (!relocation.resultStored)
                        if (FObject* fo = f->getFObject()) {
                            fo->setResultProperty(fp::float_move, ZuValue(ZuName(name::next)));
                            relocation.resultStored = true;
                        }
                    relocation.chooseTarget(f, anchor);
                    relocation.moveInto(f);
                }
            }
        } else if (state == FloatReferenceArea::InPlace && floats::waitsForTheRoomOfThePageFloats(*this, *f)) {
            // Carried into a piece of its cell that the page floats placed around the table leave too short for it,
            // the float goes on with the cut of the row to the cell's next piece, where they do not stand. Kept, it
            // overflowed the piece over them.
            relocation.moveInto(f);
        } else {
            relocation.keepHere(f, available);
        }
    }

    if (relocation.target) {
        if (context)
            context->reserveReflow(relocation.target, false);
    } else if (relocation.parityChanged) {
        for (const auto& registered : relocation.destination.getFloats())
            registered->recalcForPageParityOf(relocation.destination);
    }
}

void AbsoluteReferenceArea::afterRelocateFloatReferenceArea(bool reAdd)
{
    if (m_floats.empty())
        return;
    const FloatReferenceArea::MarginMemo margins(*this);
    FContext* context = getFContext();
    const Area* firstAnchor = m_floats.front()->getAnchorArea();
    if (insideColumn(this) && context && context->m_inReflow &&
        !(firstAnchor && firstAnchor->getContainingReferenceArea()))
        return;

    const std::vector<ZuNPtr<FloatReferenceArea>> floats = m_floats;
    if (reAdd) {
        takeFloats();
        for (const auto& registered : floats)
            registered->setFloatMove(FloatReferenceArea::ToNext);
    } else {
        for (const auto& registered : floats) {
            if (registered->getFloatMove() == FloatReferenceArea::BreakBefore)
                break;
            registered->setFloatMove(FloatReferenceArea::ToNext);
        }
    }

    bool fixedBlockEnd = false;
    for (Area* a = getParentArea(); a; a = a->getParentArea())
        if (a->getAreaName() == name::BlockViewport) {
            const FObject* fo = a->getFObject();
            fixedBlockEnd = zu_cast<BlockViewportArea>(a) && fo && !fo->isRoot() && a->hasFlag(AreaFlag::FixedBPDim) &&
                            getColumnNumber() >= getColumnCount();
            break;
        }

    // Without reAdd, the areas inside this one are told again as each float is set in place. What lies inside a
    // float does not depend on the other floats here: its room is its own flow rectangle within this area's shape,
    // which the other floats, kept apart from it by placing, do not reach, and a float that moves places its own
    // floats again then. So a float told once in this loop is told again only when its own state has changed
    // since: told every time, the hundreds of floats queued at a document's end were each told once for every float
    // set in place before them, on every page. The floats named here live through the loop, as `floats` assumes.
    std::optional<ToldStates> toldInState;
    if (!reAdd)
        toldInState.emplace(floats);
    const auto tellAgain = [&] {
        m_absoluteFloatState = AbsoluteFloatState::Unknown;
        for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (int* told = toldInState->find(child)) {
                const int state = static_cast<FloatReferenceArea*>(child)->getFloatMove();
                if (*told == state)
                    continue;
                *told = state;
            }
            if (!child->notifyAddFloatReferenceArea(nullptr))
                break;
        }
    };

    std::size_t stop = floats.size();
    for (std::size_t i = 0; i < floats.size() && stop == floats.size(); ++i) {
        FloatReferenceArea* f = floats[i].get();
        if (f->getFloatMove() == FloatReferenceArea::BreakBefore) {
            stop = i;
            break;
        }
        f->setFloatMove(FloatReferenceArea::InPlace);
        f->setAnchorArea(f->getAnchorArea());
        if (reAdd)
            addFloatReferenceArea(f);
        else
            tellAgain();
        if (fixedBlockEnd)
            continue;
        const ZuName move = Floater(f).getFloatMove();
        Area* anchor = f->getAnchorArea();
        FObject* fo = f->getFObject();
        if (move == name::next) {
            if (fo && !fo->hasResultProperty(fp::float_move)) {
                if (anchor && anchor->isDescendantOf(this)) {
                    forceNextFloatReferenceArea(f);
                    stop = i + 1;
                } else {
                    fo->setResultProperty(fp::float_move, ZuValue(ZuName(name::auto_next)));
                }
            }
        } else if (move == name::auto_move || move == name::auto_next) {
            FlowReferenceArea* flow =
                anchor && anchor->isDescendantOf(this) ? asFlow(anchor->getContainingReferenceArea()) : nullptr;
            if (!flow)
                continue;
            float limit = flow->getAmountLimit(nullptr);
            if (flow->isDescendantOf(this) && flow->getColumnNumber() < flow->getColumnCount() && !std::isnan(limit))
                limit *= float(flow->getColumnCount() - flow->getColumnNumber() + 1);
            const float position = anchor->getPosition(QmSide_before);
            if (ZuLength::nearlyZero(position))
                continue;
            float depth = position;
            if (anchor->isInline())
                if (Area* line = anchor->getContainingLineArea())
                    depth = float(line->getBPDimRange().value) + float(line->getPosition(QmSide_before));
            if (depth > limit) {
                const float excess = depth - limit;
                if (move == name::auto_move && float(f->getBPDimRange().value) - excess >= 2.0f * excess)
                    f->setFloatMove(FloatReferenceArea::Relocated);
                else
                    forceNextFloatReferenceArea(f);
                stop = i + 1;
            }
        }
    }

    if (!reAdd) {
        takeFloats();
        for (const auto& registered : floats)
            addFloatReferenceArea(registered.get());
    } else {
        // The floats after a stop wait, still registered, so that relocation carries them on with the rest; left
        // out of the registry they would stay on this page, placed nowhere, and never move.
        for (std::size_t i = stop; i < floats.size(); ++i)
            if (!alreadyRegistFloatReferenceArea(floats[i].get())) {
                floats[i]->setFloatMove(FloatReferenceArea::ToNext);
                addFloatReferenceArea(floats[i].get());
            }
    }

    // A float carried here without its anchor is not met again by a layout of its object, which the mark of a
    // re-layout asked for it waits for. An XSL-FO float that came from an area of another width or height is laid
    // out again here, in this area's room, an after float too.
    const bool resized = receivesFloatsOfAnotherSize(true);
    if ((!m_beforeFloats.empty() && m_beforeFloats.front()->isPlaced()) || resized) {
        FlowReferenceArea* flow = flowOf(this);
        if (flow)
            flow->setReflowSplit(false);
        if (context)
            context->reserveReflow(flow, false);
    }
}

bool AbsoluteReferenceArea::receivesFloatsOfAnotherSize(bool anyAnchorElsewhere)
{
    const Area* page = getContainingPage();
    const auto metHereNoMore = [&](const Area* anchor) {
        if (!anchor || anchor->isDescendantOf(this))
            return false;
        if (anyAnchorElsewhere)
            return true;
        const Area* anchorPage = anchor->getContainingPage();
        return page && anchorPage && anchorPage->getAbsPageNumber() < page->getAbsPageNumber();
    };
    bool resized = false;
    for (const auto& registered : m_floats) {
        if (!registered->isPlaced())
            break;
        FObject* fo = registered->getFObject();
        if (!fo || fo->isCSS())
            continue;
        if (metHereNoMore(registered->getAnchorArea()))
            fo->clearFlag(FOFlag::FloatReflowRequested);
        resized = registered->needReflow() || resized;
    }
    return resized;
}

bool AbsoluteReferenceArea::moveFloatReferenceArea(AbsoluteReferenceArea* destination)
{
    if (!destination || (m_footnoteFloats.empty() && m_floats.empty()))
        return false;
    const QmCompoundRect available = destination->getFlowParentIntrusionRect(false);
    std::vector<ZuNPtr<FloatReferenceArea>> notes;
    notes.swap(m_footnoteFloats);
    const auto floats = takeFloats();
    for (const auto& note : notes) {
        note->insertFloat(destination);
        destination->addFloatReferenceAreaSub(note.get(), available);
    }
    for (const auto& registered : floats) {
        registered->setFloatMove(FloatReferenceArea::InPlace);
        registered->insertFloat(destination);
        destination->addFloatReferenceAreaSub(registered.get(), available);
    }
    return true;
}

// --- The note floats: a CSS page's footnote and side-note areas, cut at the break or moved whole.

bool AbsoluteReferenceArea::relocateNoteFloats(Relocation& relocation)
{
    FContext* context = relocation.context;
    // A re-layout reserved from this area on lays its notes out again; only the footnotes whose citations went on
    // with the break go along now. That re-layout may find nothing to take back here (a float that went on leaves
    // this page's text as it stands), and they would then stay on this page, made again beside their citations.
    if (context && context->hasReservedReflow() && !isPrecedingOf(context->getReservedReflow()))
        return moveFootnotesCitedPastTheBreak(relocation);
    if (isFootnoteSplittable() && context && context->getCurrentFootnoteArea() != m_footnoteFloats.front().get())
        return false;
    bool moved = false;
    for (std::size_t i = 0; i < m_footnoteFloats.size();) {
        ZuPtr<FloatReferenceArea> note = m_footnoteFloats[i].get();
        Area* first = zu_cast<Area>(note->getFirstChild());
        Area* breakAt = nullptr;
        if (!first) {
            relocation.noteTarget = nullptr;
        } else if (!note->isPlaced()) {
            breakAt = first;
        } else {
            if (keepFootnotesCitedHereAhead(note.get(), relocation.destination))
                first = zu_cast<Area>(note->getFirstChild());
            if (isFootnoteSplittable())
                breakAt = searchNoteBreak(note.get(), first);
            if (!breakAt) {
                breakAt = checkNote(note.get(), relocation);
                if (!breakAt) {
                    relocation.noteTarget = nullptr;
                    // The note stays whole: a first footnote that no page holds stands here overflowing.
                    reportFootnoteTallerThanTheRoom(note.get());
                }
            }
        }
        if (breakAt) {
            moved = true;
            const bool whole = breakAt == first;
            if (!relocation.noteTarget && note->isPlaced() && whole)
                relocation.noteTarget = textPushedDownBy(note.get(), relocation.destination);
            if (breakNote(note.get(), breakAt, relocation))
                continue;
            // The piece that stays is shorter than the note the text was laid out beside.
            if (!relocation.noteTarget)
                relocation.noteTarget = textPushedDownBy(note.get(), relocation.destination);
        }
        endNoteRelocation(i, note.get(), context);
    }
    return moved;
}

// A footnote cited in a float that went on with the break stands in the note before the footnotes cited after the
// float's anchor in the text that stays: the note is in the order of the citations as they were laid out. Those
// footnotes stay with their citations, ahead of the first footnote that goes on; cut before that one, the note
// would take them along to the next page, a page ahead of their citations. Answers whether a footnote moved.
bool AbsoluteReferenceArea::keepFootnotesCitedHereAhead(FloatReferenceArea* note, AbsoluteReferenceArea& destination)
{
    if (!Floater(note).isFootNote())
        return false;
    const auto goesOn = [&destination](const Area* child) {
        const auto* footnote = zu_cast<FootnoteArea>(child);
        const Area* citation = footnote ? footnote->getAnchorArea() : nullptr;
        return citation && citation->isDescendantOf(&destination);
    };
    const auto staysHere = [this](const Area* child) {
        const auto* footnote = zu_cast<FootnoteArea>(child);
        const Area* citation = footnote ? footnote->getAnchorArea() : nullptr;
        return citation && citation->isDescendantOf(this) && !footnote->hasFlag(AreaFlag::HasPrevious);
    };
    Area* firstGoing = nullptr;
    for (Area* child = note->getFirstChildArea(); child && !firstGoing; child = child->getNextSiblingArea())
        if (goesOn(child))
            firstGoing = child;
    if (!firstGoing || getFootnoteStacking(firstGoing) == name::inline_)
        return false;
    bool moved = false;
    for (Area* child = firstGoing->getNextSiblingArea(); child;) {
        Area* next = child->getNextSiblingArea();
        if (staysHere(child)) {
            const ZuPtr<Area> hold = child;
            note->insertBefore(child, firstGoing);
            moved = true;
        }
        child = next;
    }
    if (moved)
        note->recalcContentPosition();
    return moved;
}

// The text of this area that a note had pushed down: the piece that stays here of the flow that cites the note's
// first footnote, when it reaches below the note's top. Laid out again beside the whole note (at a footnote's end, as
// part of a re-layout), its lines found no room above the note and stood below it; the note leaves, or keeps only
// what fits here, and they go up into the room it took. Where the call stays here, or stands on a page before (the
// text pushed down is then this area's flow), that text is known to be pushed only where it reaches past the foot.
// Where the call goes on from a set of columns, the note spanned them all: the first column of this page whose text
// it pushed down is laid out again, and the columns after it with it, even where the call's own column ends above it.
// Edges are compared on the page: a page rectangle holds a corner and extents, and its extent is no edge.
FlowReferenceArea* AbsoluteReferenceArea::textPushedDownBy(FloatReferenceArea* note,
                                                           AbsoluteReferenceArea& destination) const
{
    Area* first = note->getFirstChildArea();
    Area* citation = first ? first->getAnchorArea() : nullptr;
    const bool callGoesOn = citation && citation->isDescendantOf(&destination);
    FlowReferenceArea* flow = nullptr;
    if (callGoesOn || (citation && citation->isDescendantOf(this))) {
        flow = asFlow(citation->getContainingReferenceArea());
        while (flow && !flow->isDescendantOrSelfOf(this) && flow->isDescendantOrSelfOf(&destination))
            flow = asFlow(flow->getPreviousContinued());
    }
    if (!flow || !flow->isDescendantOrSelfOf(this))
        flow = callGoesOn ? nullptr : flowOf(this);
    if (!flow)
        return nullptr;
    const float tolerance = ZuLength::tolerance();
    const float noteTop = pageExtent(*note).top;
    const auto textFoot = [](const FlowReferenceArea* piece) {
        const Area* text = piece->getLastChildNormalArea();
        return text ? float(pageExtent(*text).bottom) : float(ZuLength::autoLength());
    };
    if (callGoesOn) {
        FlowReferenceArea* pushed = nullptr;
        for (FlowReferenceArea* piece = flow; piece && piece->isDescendantOrSelfOf(this);
             piece = asFlow(piece->getPreviousContinued()))
            if (piece->getNextContinued() && zu_cast<ColumnReferenceArea>(piece->getParentArea()) &&
                textFoot(piece) > noteTop + tolerance)
                pushed = piece;
        if (pushed)
            return pushed;
    }
    const float foot = textFoot(flow);
    if (!(foot > noteTop + tolerance))
        return nullptr;
    if (!callGoesOn && foot <= float(pageExtent(*this).bottom) + tolerance)
        return nullptr;
    return flow;
}

bool AbsoluteReferenceArea::moveFootnotesCitedPastTheBreak(Relocation& relocation)
{
    bool moved = false;
    for (std::size_t i = 0; i < m_footnoteFloats.size();) {
        ZuPtr<FloatReferenceArea> note = m_footnoteFloats[i].get();
        Area* breakAt = nullptr;
        for (Area* child = note->getFirstChildArea(); child && !breakAt; child = child->getNextSiblingArea())
            if (const auto* footnote = zu_cast<FootnoteArea>(child);
                footnote && footnote->isCitedOnAPage() &&
                footnote->getAnchorArea()->isDescendantOf(&relocation.destination))
                breakAt = child;
        if (!breakAt) {
            ++i;
            continue;
        }
        moved = true;
        if (!breakNote(note.get(), breakAt, relocation))
            endNoteRelocation(i, note.get(), relocation.context);
    }
    return moved;
}

bool AbsoluteReferenceArea::breakNote(FloatReferenceArea* note, Area* at, Relocation& relocation)
{
    relocation.noteTargetReference = Floater(note).getFloatReference();
    if (at != note->getFirstChildArea()) {
        splitNote(note, at, relocation);
        return false;
    }
    handOverNoteFloat(note, relocation.destination);
    if (relocation.parityChanged)
        note->recalcContentPosition();
    return true;
}

void AbsoluteReferenceArea::handOverNoteFloat(FloatReferenceArea* note, AbsoluteReferenceArea& destination)
{
    const ZuPtr<FloatReferenceArea> hold = note;
    const auto listed = std::find_if(m_footnoteFloats.begin(), m_footnoteFloats.end(),
                                     [note](const auto& registered) { return registered.get() == note; });
    if (listed != m_footnoteFloats.end())
        m_footnoteFloats.erase(listed);
    note->insertFloat(&destination);
    note->setFloatMove(FloatReferenceArea::InPlace);
    destination.addFloatReferenceArea(note);
    destination.spanPageFootnotes(getIPDimRange().value);
}

void AbsoluteReferenceArea::endNoteRelocation(std::size_t& index, FloatReferenceArea* note, FContext* context)
{
    if (context && context->m_currentFootnoteArea.get() == note)
        context->m_currentFootnoteArea = nullptr;
    if (context && context->m_currentSidenoteArea.get() == note)
        context->m_currentSidenoteArea = nullptr;
    if (note->hasChildNodes())
        ++index;
    else
        deleteFloatReferenceArea(note);
}

// A break inside the footnotes of a note, found by the break search in the room the note may take here; null
// when the break falls at a footnote cited after this area.
Area* AbsoluteReferenceArea::searchNoteBreak(FloatReferenceArea* note, Area* first)
{
    const float spacing = getFootnoteBlockProgressSpace(note);
    const float most = getFootnoteMaxHeight(true);
    // The room is what the text of this page leaves: footnotes carried over from a page before count from the
    // first one cited here.
    Area* anchor = first->getAnchorArea();
    for (Area* child = first; child; child = child->getNextSiblingArea())
        if (Area* cited = child->getAnchorArea(); cited && cited->isDescendantOf(this)) {
            anchor = cited;
            break;
        }
    FlowReferenceArea* flow = asFlow(anchor ? anchor->getContainingReferenceArea() : nullptr);
    while (flow && !flow->isDescendantOrSelfOf(this))
        flow = asFlow(flow->getNextContinued());
    float extent = getBPDimRange().value;
    if (flow) {
        float content = flow->contentAmount().value;
        // In a column set the footnotes stand below every column of the row their first citation stands in, a
        // citation in a table cell or a box counting from the column around it, and below the rows after it on the
        // page. Those rows are measured with the footnotes taking no room: laid out to the foot of the room the
        // footnotes left them, a column there made as tall as its row's tallest reaches under them.
        if (auto* column = selfOrAncestor<ColumnReferenceArea>(flow->getParentArea());
            column && column->isDescendantOf(this) && column->getFlowReferenceArea()) {
            flow = column->getFlowReferenceArea();
            for (ColumnReferenceArea* next = MultiColumnReferenceArea::getNextColumn(column);
                 next && next->getColumnNumber() > column->getColumnNumber();
                 next = MultiColumnReferenceArea::getNextColumn(next))
                column = next;
            FlowReferenceArea* pageFlow = flowOf(this);
            content = endOfColumns(column, pageFlow, true);
            std::optional<NotesSetAside> aside;
            if (pageFlow)
                aside.emplace(note, pageFlow);
            for (ColumnReferenceArea* next = MultiColumnReferenceArea::getNextColumn(column);
                 next && next->getColumnNumber() <= next->getColumnCount() && next->isDescendantOf(this);
                 next = MultiColumnReferenceArea::getNextColumn(next))
                content = std::max(content, endOfColumns(next, pageFlow, true));
            // Text of the page after the column set stands above the footnotes too.
            if (pageFlow && followedInFlow(column->getParentArea(), pageFlow))
                content = std::max(content, float(pageFlow->contentAmount().value));
        } else if (FlowReferenceArea* pageFlow = flowOf(this); pageFlow && flow->isDescendantOf(pageFlow)) {
            // A citation in a table cell or a box counts from the page's text around it: the cell's own amount
            // runs from the top of the cell, not of the page.
            content = std::max(content, float(pageFlow->contentAmount().value));
        }
        if (hasNormalChild(firstColumnFlow(flow)))
            extent = std::min(spacing + most, extent - content);
        else
            flow = nullptr;
    }
    // With no text of its own here (the rest of a footnote carried on to a page that holds only floats carried on
    // too), the footnotes take the room below the floats at the head of the page, less the room of the floats at its
    // foot, which stand on the footnotes.
    if (!flow)
        extent -= headFloatsReach(*this) + footFloatsExtent(*this);
    const float room = std::isnan(extent) ? extent : extent - spacing;
    const QmLengthRange kept = note->getBPDimRange();
    note->setBPDim(room);
    BreakCondition condition;
    Area* found = note->findBreakPosArea(nullptr, condition, {false, true, false, false}, KeepStrength::Always);
    note->setBPDimRange(kept);
    if (!found) {
        // A first footnote cited in a float of this area that leaves it no room, not even for a first line, has no
        // break in it to find: it goes on whole, as the room measured for the footnotes says.
        if (!(most > ZuLength::tolerance()) && zu_cast<FootnoteArea>(first) && floatCiting(first, *this))
            return first;
        return nullptr;
    }
    Area* footnoteArea = found;
    while (footnoteArea && footnoteArea->getAreaName() != name::Footnote)
        footnoteArea = footnoteArea->getParentArea();
    // The rest of a footnote that the fitting cut where its citation leaves no more room stands past the note's
    // extent, out of sight on this page: the room counted here from the text of the whole page can be larger (below
    // the later columns of a column set), and a break found after that rest would keep it.
    for (Area* child = first; child && child != footnoteArea; child = child->getNextSiblingArea())
        if (child != first && child->hasFlag(AreaFlag::HasPrevious) && zu_cast<FootnoteArea>(child) &&
            float(child->getPosition(QmSide_before)) >= float(kept.value) - ZuLength::tolerance())
            return child;
    auto* footnote = zu_cast<FootnoteArea>(footnoteArea);
    Area* citation = footnote ? footnote->getAnchorArea() : nullptr;
    if (!citation || !(citation->isPrecedingOf(this) || citation->isDescendantOf(this)))
        return nullptr;
    // A break that the search could find only past the room (not even the footnote's first lines fit below the
    // text) would keep those lines here, over the text: the footnote goes on whole.
    if (found != footnoteArea &&
        BlockProgressItem(found, Item::Open).getAmountAtBreak().value > room + float(ZuLength::tolerance()))
        return footnoteArea;
    return found;
}

namespace {

// Whether a footnote of a note reaches past the after edge of the note's area (the note stands out past it by `after`)
// or, after the first, past the note's own `extent`.
bool reachesPastTheRoom(const Area* child, bool first, float after, float extent)
{
    const float eps = ZuLength::tolerance();
    if (after < 0.0f && !first && after + float(child->getPosition(QmSide_after)) < 0.0f)
        return true;
    if (first || !(float(child->getBPDimRange().value) + float(child->getPosition(QmSide_before)) > eps + extent))
        return false;
    float amount = child->getPosition(QmSide_before);
    BlockProgressItem item(child, Item::Open);
    while (!item.isNone() && item.getArea() && item.getType() != Item::Close)
        item.nextItem();
    if (!item.isNone() && item.getArea())
        amount = item.getAmountAtBreak().value;
    return amount > eps + extent;
}

} // namespace

bool AbsoluteReferenceArea::hasFloatsToMoveOnAtTheEnd()
{
    if (!m_floats.empty() && !m_floats.back()->isPlaced())
        return true;
    for (std::size_t i = 0; i < m_footnoteFloats.size(); ++i) {
        FloatReferenceArea* note = m_footnoteFloats[i].get();
        Area* first = note->getFirstChildArea();
        if (!first)
            continue;
        if (!note->isPlaced() || (isFootnoteSplittable() && searchNoteBreak(note, first)))
            return true;
        const float after = note->getPosition(QmSide_after);
        const float extent = note->getBPDimRange().value;
        for (Area* child = first; child; child = child->getNextSiblingArea())
            if (reachesPastTheRoom(child, child == first, after, extent))
                return true;
    }
    return false;
}

// Where a note that may not be split must break: at the first footnote that reaches past this area's edge, that
// no longer fits in the note, or whose citation went on with the break.
Area* AbsoluteReferenceArea::checkNote(FloatReferenceArea* note, Relocation& relocation)
{
    const float after = note->getPosition(QmSide_after);
    const float extent = note->getBPDimRange().value;
    Area* first = note->getFirstChildArea();
    for (Area* child = first; child; child = child->getNextSiblingArea()) {
        if (reachesPastTheRoom(child, child == first, after, extent))
            return child;
        if (auto* footnote = zu_cast<FootnoteArea>(child))
            if (Area* citation = footnote->getAnchorArea()) {
                if (!relocation.noteTarget && citation->isDescendantOf(this))
                    relocation.noteTarget = asFlow(citation->getContainingReferenceArea());
                if (!citation->isPrecedingOf(&relocation.destination))
                    return child;
            }
    }
    if (ZuLength::nearlyZero(note->getPosition(QmSide_after)))
        note->refinish();
    return nullptr;
}

// Cuts a note before `at`: the piece before stays here, the piece from `at` on becomes a note of the destination
// and the note area that the footnotes laid out later go into.
void AbsoluteReferenceArea::splitNote(FloatReferenceArea* note, Area* at, Relocation& relocation)
{
    FContext* context = relocation.context;
    ZuPtr<Area> split = note->splitArea(at);
    auto* piece = zu_cast<FloatReferenceArea>(split.get());
    if (!piece)
        return;
    note->setNextContinued(nullptr);
    piece->setPreviousContinued(nullptr);
    note->refinish();
    if (auto* footnote = zu_cast<FootnoteArea>(firstNormalChild(piece))) {
        if (footnote->getSpace(QmSide_before).precedence == QmSpace::s_forcePrecedence)
            footnote->setBlockSpace(QmSide_before, QmSpace());
        const bool pageFootnotes = Floater(piece).isFootNote();
        if (pageFootnotes && getFootnoteStacking(footnote) == name::inline_ &&
            !footnote->hasFlag(AreaFlag::HasPrevious) && !ZuLength::nearlyZero(footnote->getInlineStartOffset()) &&
            context)
            relayoutStackedFootnotes(*context, footnote);
    }
    piece->recalcContentPosition();
    piece->insertFloat(&relocation.destination);
    relocation.destination.addFloatReferenceArea(piece);
    relocation.destination.spanPageFootnotes(getIPDimRange().value);
    piece->refinish();
    if (context) {
        ZuPtr<Area>& current =
            Floater(piece).isFootNote() ? context->m_currentFootnoteArea : context->m_currentSidenoteArea;
        if (auto* former = zu_cast<FloatReferenceArea>(current.get());
            former && former->getParentArea() == &relocation.destination)
            relocation.destination.deleteFloatReferenceArea(former);
        current = piece;
    }
    if (relocation.parityChanged)
        piece->recalcContentPosition();
}

// Inline-stacked footnotes that now start a note are laid out again from their objects, so that the first no
// longer starts where the footnote before it ended.
void AbsoluteReferenceArea::relayoutStackedFootnotes(FContext& context, FootnoteArea* footnote)
{
    FContextSave save(&context, true);
    ZuPtr<Area> formerNotes = zu_cast<FloatReferenceArea>(context.m_currentFootnoteArea.get());
    context.m_currentFootnoteArea = footnote->getParentArea();
    for (Area* a = footnote; a;) {
        Area* next = a->getNextSiblingArea();
        while (next && !next->isNormalArea())
            next = next->getNextSiblingArea();
        auto* current = zu_cast<FootnoteArea>(a);
        if (!current)
            break;
        FObject* fo = current->getFObject();
        Area* inner = current->getFirstChildArea();
        if (fo && inner && inner->getFObject() == fo) {
            context.beginArea(current);
            context.beginArea(inner);
            while (Area* last = zu_cast<Area>(inner->getLastChild()))
                context.removeArea(last);
            context.setCurrentFO(fo, false);
            while (context.nextFormatting(fo)) {
            }
            if (context.m_currentLineArea)
                context.finishLineArea();
            while (!current->isFinished() && context.m_currentArea)
                context.finishArea();
        }
        a = next && zu_cast<FootnoteArea>(next) ? next : nullptr;
    }
    context.m_currentFootnoteArea = formerNotes;
    save.restore(&context);
}

namespace {

// The most room a piece of `cell` can have: the extent of the page's region that holds it, or of a box of fixed height
// around it. (The flows between, a column's or a body's, have their extents cut to the room left on the page.) NaN
// where no extent is known.
float mostRoomAroundTheCell(const AbsoluteReferenceArea& cell)
{
    for (const Area* a = cell.getParentArea(); a; a = a->getParentArea())
        if (a->isBPDimFixed() || zu_cast<const RegionReferenceArea>(a))
            return a->getBPDimValue();
    return std::numeric_limits<float>::quiet_NaN();
}

} // namespace

bool floats::standsAtTheFootOfAGrowingCell(const AbsoluteReferenceArea& area, const FloatReferenceArea& floatArea)
{
    return area.getAreaName() == name::TableCell && !area.isBPDimFixed() &&
           Floater(&floatArea).getFloatY() == name::after;
}

bool floats::fitsAPieceOfItsCell(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea)
{
    // A float of open height, or a cell around which no room is known, is not kept from going on.
    const float height = floatArea.getBPDimValue();
    return !(height > mostRoomAroundTheCell(cell));
}

bool floats::mayGoOnWithItsAnchor(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea)
{
    return standsAtTheFootOfAGrowingCell(cell, floatArea) && fitsAPieceOfItsCell(cell, floatArea);
}

bool floats::goesOnWithItsAnchor(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea, const Area& at)
{
    const Area* anchor = floatArea.getAnchorArea();
    if (!anchor || anchor->isPrecedingOf(&at) || !mayGoOnWithItsAnchor(cell, floatArea))
        return false;
    // A piece that goes on from an earlier one stands at the head of its page's room already: a float it cannot hold
    // fits no later piece either, and stays in it, overflowing. Sent on, it left every piece it passed without its
    // anchor's lines, page after page.
    return !cell.hasFlag(AreaFlag::HasPrevious) ||
           float(floatArea.getBPDimValue()) <= float(cell.getAmountLimit(nullptr));
}

namespace {

// The room that the floats placed in the flow of the page or column around `cell` take, of those anchored outside
// the cell's piece: they stand on this page whatever goes on with the piece. Floats anchored in the piece, and the
// footnotes, may go on with what goes on of it, and take the same room on the next page.
float roomOfFloatsStayingAround(const AbsoluteReferenceArea& cell)
{
    const AbsoluteReferenceArea* flow = nullptr;
    for (const Area* a = cell.getParentArea(); a && !flow; a = a->getParentArea())
        if (a->getAreaName() == name::NormalFlowRef || a->getAreaName() == name::PageRegionRef)
            flow = zu_cast<const AbsoluteReferenceArea>(a);
    float room = 0.0f;
    if (flow)
        for (const auto& registered : flow->getFloats())
            if (const FloatReferenceArea* other = registered.get(); other && other->isPlaced())
                if (const Area* anchor = other->getAnchorArea(); anchor && !anchor->isDescendantOf(&cell))
                    room += float(other->getBPDimValue());
    return room;
}

} // namespace

bool floats::waitsForTheRoomOfThePageFloats(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea)
{
    if (cell.getAreaName() != name::TableCell || cell.isBPDimFixed() || !cell.hasFlag(AreaFlag::HasPrevious) ||
        !floatArea.isPlaced() || floatArea.isRelativeFloat() || Floater(&floatArea).getFloatY() == name::after)
        return false;
    const Area* anchor = floatArea.getAnchorArea();
    if (!anchor || anchor->isDescendantOf(&cell))
        return false;
    const float limit = cell.getAmountLimit(nullptr);
    const float reach = float(floatArea.getPosition(QmSide_before)) + float(floatArea.getBPDimValue());
    const float eps = ZuLength::tolerance();
    if (!(limit > eps) || !(reach > limit + eps) || !fitsAPieceOfItsCell(cell, floatArea))
        return false;
    const float taken = roomOfFloatsStayingAround(cell);
    return taken > eps && reach <= limit + taken + eps;
}

bool floats::holdsOnlyFloatsPassingThrough(const AbsoluteReferenceArea& area)
{
    const auto& registered = area.getFloats();
    if (registered.empty() || !area.isCSS())
        return false;
    return std::ranges::all_of(registered, [&area](const auto& floatArea) {
        const Area* anchor = floatArea ? floatArea->getAnchorArea() : nullptr;
        return anchor && !floatArea->isRelativeFloat() && !floatArea->isPlaced() &&
               anchor->getContainingReferenceArea() && anchor->isDescendantOf(&area);
    });
}

} // namespace GyrEngine
