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
#include "common/ZuScopedValue.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "traits/QmLengthRange.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuScopedValue;
using ZuLength = ZuCommonNS::ZuLength;
using Item = ProgressItem::ItemType;

using namespace floatwalk;

namespace {

// The citation of a footnote, or, for a citation inside a float, the float's own anchor (none when it has none).
Area* citationOf(const Area* child)
{
    const auto* footnote = zu_cast<FootnoteArea>(child);
    Area* anchor = footnote ? footnote->getAnchorArea() : nullptr;
    for (const Area* a = anchor ? anchor->getParentArea() : nullptr; a; a = a->getParentArea())
        if (const auto* holder = zu_cast<FloatReferenceArea>(a))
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

float AbsoluteReferenceArea::roomBelowEarlierColumns(const Area* breakArea) const
{
    const ColumnReferenceArea* column = nullptr;
    for (const Area* a = breakArea; a && a != this && !column; a = a->getParentArea())
        column = zu_cast<ColumnReferenceArea>(const_cast<Area*>(a));
    FlowReferenceArea* flow = flowOf(this);
    if (!column || !flow || !column->isDescendantOf(this) || column->getColumnNumber() < 2)
        return ZuLength::autoLength();
    // The footnotes take no room while the columns' content is measured: a column made as tall as the row's tallest
    // reaches under them, and their room at its foot would count as its content.
    FloatReferenceArea* notes = m_footnoteFloats.front().get();
    // The footnotes' room as the callers weigh it: their extent and the space above them.
    const float extent = float(notes->getBPDimValue()) + float(getFootnoteBlockProgressSpace(notes));
    float room = NAN;
    float end = NAN;
    {
        const NotesSetAside aside(notes, flow);
        end = endOfColumns(column, flow, false);
        room = float(flow->getAmountLimit(nullptr)) - end;
    }
    // The floats placed at the after edge stand on the footnotes and move up as they grow: the footnotes grow no
    // further than lifts them onto the columns' text, laid out already. A float the footnotes as they stand have
    // lifted over that text already leaves them less than they take now.
    const Area* set = column->getParentArea();
    const float flowStart =
        flow != this && flow->getParentArea() == this ? float(flow->getPosition(QmSide_before)) : 0.0f;
    for (const auto& registered : m_afterFloats) {
        const FloatReferenceArea* placed = registered.get();
        if (!placed || !placed->isPlaced() || !placed->isDescendantOf(this) || (set && placed->isDescendantOf(set)))
            continue;
        const float top = float(placed->getPosition(QmSide_before)) - flowStart;
        if (const float lift = extent + (top - end); isNumber(lift) && !(lift >= room))
            room = lift;
    }
    return room;
}

bool AbsoluteReferenceArea::fitFootnoteFloats(const Area* breakArea, std::vector<FloatReferenceArea*>& refinish,
                                              Area** leftBehind)
{
    const float eps = ZuLength::tolerance();
    const bool splittable = isFootnoteSplittable();

    // The footnotes cited before the break stay. Cited in a later column of a column set, they stand below the
    // columns before it too, laid out already to the foot of the room the footnotes left them then.
    const float belowEarlierColumns = roomBelowEarlierColumns(breakArea);
    const bool bounded = isNumber(belowEarlierColumns);
    bool changed = false;
    for (const auto& registered : m_footnoteFloats) {
        FloatReferenceArea* notes = registered.get();
        // The room below the earlier columns (NaN where there are none), which no footnote passes.
        const float bound = belowEarlierColumns - float(getFootnoteBlockProgressSpace(notes));
        float most = getFootnoteMaxHeight(false);
        if (bounded)
            most = isNumber(most) ? std::min(most, bound) : bound;
        const bool limited = isNumber(most) && most > eps;

        // The first footnote that does not belong on this page.
        Area* accepted = nullptr;
        Area* stop = nullptr;
        for (Area* child = notes->getFirstChildArea(); child && !stop; child = child->getNextSiblingArea()) {
            const Area* citation = citationOf(child);
            const bool gone = citation && !citation->getParentArea();
            const bool tooLow = limited && float(child->getPosition(QmSide_before)) > most;
            const bool citedLater = citation && breakArea && !citedBeforeBreak(citation, breakArea);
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

        // Below the earlier columns nothing may reach past the room they leave, not even a first footnote.
        if (bounded)
            for (Area* child = notes->getFirstChildArea(); child && child != stop; child = child->getNextSiblingArea())
                if (amountAt(child, Item::Close) - bound > eps) {
                    stop = child;
                    break;
                }

        // A footnote that goes on from its start, cited before the break, leaves its citation behind.
        if (leftBehind && !*leftBehind)
            if (auto* footnote = zu_cast<FootnoteArea>(stop);
                footnote && !footnote->hasFlag(AreaFlag::HasPrevious) && getFootnoteKeep(footnote) != name::none)
                if (Area* citation = citationOf(stop);
                    citation && citation->getParentArea() && (!breakArea || citedBeforeBreak(citation, breakArea)))
                    *leftBehind = citation;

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
        if (!queue && breakArea && breakArea->isNormalArea() &&
            (breakArea->isReferenceArea() || breakArea->isSpecialNonReferenceNormalArea())) {
            const auto* lastNote = zu_cast<FootnoteArea>(lastNormalChild(notes));
            const Area* lastCitation = lastNote ? lastNote->getAnchorArea() : nullptr;
            BlockProgressItem after(breakArea, Item::Close);
            bool opensLater = false;
            for (after.nextItem(); !after.isNone() && after.getArea() && !opensLater; after.nextItem())
                opensLater = after.getType() == Item::Open;
            queue = lastCitation && lastCitation->isDescendantOf(breakArea) && !opensLater;
        }
        if (queue)
            refinish.push_back(notes);
    }
    if (changed)
        notifyAddFloatReferenceArea(nullptr);
    return changed;
}

Area* AbsoluteReferenceArea::citationLeftBehindAt(const Area* breakArea)
{
    if (m_footnoteFloats.empty() || hasFlag2(AreaFlag2::TrialRange))
        return nullptr;
    std::vector<FloatReferenceArea*> refinish;
    const NotesBeforeFit beforeFit(m_footnoteFloats);
    Area* citation = nullptr;
    if (fitFootnoteFloats(breakArea, refinish, &citation)) {
        beforeFit.finishAgain(refinish);
        notifyFittedNotesFinished();
    }
    return citation;
}

AbsoluteReferenceArea::NotesAsTheyStand::NotesAsTheyStand(const AbsoluteReferenceArea& area)
    : m_area(const_cast<AbsoluteReferenceArea&>(area)), m_kept(area.m_finishingFittedNotes)
{
    m_area.m_finishingFittedNotes = true;
}

AbsoluteReferenceArea::NotesAsTheyStand::~NotesAsTheyStand()
{
    m_area.m_finishingFittedNotes = m_kept;
}

void AbsoluteReferenceArea::notifyFittedNotesFinished()
{
    const ZuScopedValue finishing(m_finishingFittedNotes, true);
    notifyAddFloatReferenceArea(nullptr);
}

} // namespace GyrEngine
