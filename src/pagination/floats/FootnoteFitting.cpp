// Fitting the page footnote floats of a CSS page to a break being tried: each float keeps only the footnotes whose
// citations come before the break, and the last footnote that does not end in the room below its citation is split
// there (or goes on whole), so that the flow shape measured for the break leaves the text the room the footnotes
// that stay really take.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "traits/QmLengthRange.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;
using Item = ProgressItem::ItemType;

using namespace floatwalk;

namespace {

// The citation of a footnote, or, for a citation inside a float, the float's own anchor (none when it has none).
const Area* citationOf(const Area* child)
{
    const auto* footnote = zu_cast<FootnoteArea>(const_cast<Area*>(child));
    const Area* anchor = footnote ? footnote->getAnchorArea() : nullptr;
    for (const Area* a = anchor ? anchor->getParentArea() : nullptr; a; a = a->getParentArea())
        if (const auto* holder = zu_cast<FloatReferenceArea>(const_cast<Area*>(a)))
            return holder->getAnchorArea();
    return anchor;
}

// The amount of the note float's content before `stop` begins: the amount at the edge just before its opening
// edge (0 when nothing precedes it).
float amountBefore(const Area* stop)
{
    BlockProgressItem item(stop, Item::Open);
    item.previousItem();
    return item.isNone() || !item.getArea() ? 0.0f : float(item.getAmountAtBreak().value);
}

} // namespace

ZuLength AbsoluteReferenceArea::roomBelowCitation(FloatReferenceArea* notes, const Area* footnote) const
{
    const Area* citation =
        citationBlock(zu_cast<FootnoteArea>(const_cast<Area*>(footnote)) ? footnote->getAnchorArea() : nullptr);
    if (!citation || !citation->isDescendantOf(this))
        return getBPDimRange().value;
    FlowReferenceArea* flow = flowOf(this);
    if (!flow)
        return getBPDimRange().value;

    // The footnotes take no room while the room above them is measured.
    const NotesSetAside aside(notes, flow);
    const float limit = flow->getAmountLimit(nullptr);
    // The room below the first place `block` may break after; `ranOut` when no such place follows it.
    const auto roomBelow = [&](const Area* block, bool& ranOut) {
        BlockProgressItem item(block, Item::Close);
        const Area* holder = item.getArea() ? item.getArea()->getContainingReferenceArea() : nullptr;
        toNextLegalBreak(item);
        ranOut = item.isNone() || !item.getArea();
        return limit - amountInFlow(item, holder, flow);
    };
    bool ranOut = false;
    float room = roomBelow(citation, ranOut);
    // A citation inside a float counts from the float's own anchor too.
    if (const auto* holder = zu_cast<FloatReferenceArea>(citation->getContainingReferenceArea()))
        if (const Area* floatAnchor = citationBlock(holder->getAnchorArea())) {
            bool anchorRanOut = false;
            const float anchorRoom = roomBelow(floatAnchor, anchorRanOut);
            if (anchorRanOut)
                room = float(getFootnoteBlockProgressSpace(notes)) + amountAt(footnote, Item::Open);
            else if (isNumber(anchorRoom) && (!isNumber(room) || anchorRoom < room))
                room = anchorRoom;
        }
    return room;
}

bool AbsoluteReferenceArea::fitFootnoteFloats(const Area* breakArea, std::vector<FloatReferenceArea*>& refinish) const
{
    const float eps = ZuLength::tolerance();
    const bool splittable = isFootnoteSplittable();

    // The limit: the break, or in a column set the start of the second column when the last footnote of the first
    // float is cited before the break and is not kept whole.
    const Area* limit = breakArea;
    FloatReferenceArea* firstNotes = m_footnoteFloats.front().get();
    if (auto* last = zu_cast<FootnoteArea>(firstNotes->getLastChildArea());
        last && getFootnoteKeep(last) != name::always)
        if (const Area* anchor = last->getAnchorArea();
            anchor && anchor->getContainingReferenceArea() && anchor->isPrecedingOf(breakArea))
            if (auto* column = zu_cast<ColumnReferenceArea>(anchor->getContainingReferenceArea()->getParentArea());
                column && column->isDescendantOf(this)) {
                for (int guard = column->getColumnNumber(); column->getColumnNumber() > 2 && guard > 0; --guard) {
                    ColumnReferenceArea* previous = MultiColumnReferenceArea::getPreviousColumn(column);
                    if (!previous)
                        break;
                    column = previous;
                }
                if (column->getColumnNumber() == 2)
                    if (const Area* start = firstNormalChild(column->getFlowReferenceArea());
                        start && start->isPrecedingOf(breakArea))
                        limit = start;
            }

    bool changed = false;
    for (const auto& registered : m_footnoteFloats) {
        FloatReferenceArea* notes = registered.get();
        const float most = getFootnoteMaxHeight(false);
        const bool limited = isNumber(most) && most > eps;

        // The first footnote that does not belong on this page.
        Area* accepted = nullptr;
        Area* stop = nullptr;
        for (Area* child = notes->getFirstChildArea(); child && !stop; child = child->getNextSiblingArea()) {
            const Area* citation = citationOf(child);
            const bool gone = citation && !citation->getParentArea();
            const bool tooLow = limited && float(child->getPosition(QmSide_before)) > most;
            const bool citedLater = citation && !citation->isPrecedingOf(limit);
            if (gone || tooLow || citedLater)
                stop = child;
            else
                accepted = child;
        }

        // The last footnote that stays ends in the room below its citation, or is split there, or goes on whole.
        if (splittable && limited && accepted) {
            for (Area* footnote = accepted; footnote;) {
                float room = roomBelowCitation(notes, footnote);
                if (isNumber(room))
                    room -= float(getFootnoteBlockProgressSpace(notes));
                const float target = isNumber(room) ? std::min(room, most) : most;
                // A footnote that ends within the room stays whole (mended: it was sent on although it fit).
                if (amountAt(footnote, Item::Close) <= target)
                    break;
                if (Area* at = breakWithin(footnote, target)) {
                    ZuPtr<Area> rest = footnote->splitArea(at);
                    if (rest) {
                        notes->insertBefore(rest.get(), stop);
                        stop = rest.get();
                        notes->recalcContentPosition();
                    }
                    break;
                }
                Area* previous = footnote->getPreviousSiblingArea();
                const bool keptWhole =
                    !footnote->hasFlag(AreaFlag::HasPrevious) && getFootnoteKeep(footnote) == name::always;
                if (keptWhole || !previous)
                    break;
                stop = footnote;
                if (float(footnote->getPosition(QmSide_before)) <= target)
                    break;
                footnote = previous;
            }
        }

        // The float's extent: up to the first footnote that goes, or its whole content.
        const float extent = notes->getBPDimRange().value;
        const float fitted = stop ? amountBefore(stop) : amountAt(notes, Item::Close);
        if (ZuLength::nearlyEqual(fitted, extent))
            continue;
        notes->setBPDimRange(QmLengthRange::fixed(fitted));
        changed = true;
        if (!stop)
            continue;

        // Whether the float is finished again once the shape is measured.
        const Area* citation = citationOf(stop);
        const Area* holder = citation ? citation->getContainingReferenceArea() : nullptr;
        const bool here = holder && (holder == this || holder->getParentArea() == this);
        bool queue = !splittable || ZuLength::nearlyZero(fitted) || !here;
        if (!queue && limit && limit->isNormalArea() &&
            (limit->isReferenceArea() || limit->isSpecialNonReferenceNormalArea())) {
            const auto* lastNote = zu_cast<FootnoteArea>(lastNormalChild(notes));
            const Area* lastCitation = lastNote ? lastNote->getAnchorArea() : nullptr;
            BlockProgressItem after(limit, Item::Close);
            bool opensLater = false;
            for (after.nextItem(); !after.isNone() && after.getArea() && !opensLater; after.nextItem())
                opensLater = after.getType() == Item::Open;
            queue = lastCitation && lastCitation->isDescendantOf(limit) && !opensLater;
        }
        if (queue)
            refinish.push_back(notes);
    }
    if (changed)
        const_cast<AbsoluteReferenceArea*>(this)->notifyAddFloatReferenceArea(nullptr);
    return changed;
}

} // namespace GyrEngine
