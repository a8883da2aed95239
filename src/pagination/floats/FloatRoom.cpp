// What a reference area answers about the out-of-line areas registered in it: the room of its page footnote area
// (a CSS page's footnotes, gathered in one float), whether floats still wait for a later column or page and how
// much room they need there, and how far the placed floats push the flow in from its edges.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaAncestors.h"
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmCompoundRect.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;
using Item = ProgressItem::ItemType;

using namespace floatwalk;

namespace {

bool isPageFootnoteArea(const Area* area)
{
    const FObject* fo = area ? area->getFObject() : nullptr;
    return fo && fo->getLocalName() == name::page_footnote_master;
}

FlowReferenceArea* asFlow(Area* area)
{
    return zu_cast<FlowReferenceArea>(area);
}

// The next (previous) sibling of `area` that is a normal area, passing over the other areas.
Area* nextNormalSibling(const Area* area)
{
    for (Area* a = area ? area->getNextSiblingArea() : nullptr; a; a = a->getNextSiblingArea())
        if (a->isNormalArea())
            return a;
    return nullptr;
}

// How far below `area` the content of its ancestor `holder` ends: the area's own after position in its parent, and
// the after position, border and padding of each area between them. An anchor in a column of a multi-column block
// has that much room below it on the page, not the little left in its column, which is only as tall as the
// balanced content. NaN where a position is open or an area turns its block direction.
float distanceToAfterEdge(const Area* area, const Area* holder)
{
    float distance = area->getPosition(QmSide_after);
    for (const Area* a = area->getParentArea(); a && a != holder && isNumber(distance); a = a->getParentArea()) {
        if (a->isBpIpSwapped())
            return ZuLength::autoLength();
        distance += float(a->getBorderPlusPadding(QmSide_after)) + float(a->getPosition(QmSide_after));
    }
    return distance;
}

// The outermost area of `flow` around `anchor` kept together within the page or column, or the anchor itself: no
// break falls after the anchor before that area ends, so the room below the anchor starts there.
const Area* keptAround(const Area* anchor, const Area* flow)
{
    const Area* kept = anchor;
    for (const Area* a = anchor->getParentArea(); a && a != flow; a = a->getParentArea())
        if (a->isNormalArea() && KeepCondition(a->getTrait(fp::keep_together)).atBlockBreak() == KeepStrength::Always)
            kept = a;
    return kept;
}

// Where `area` ends down the page, NaN while its extent is open: a page rectangle holds a corner and the signed
// extents, not the far edges. The far edge of `pageExtent` is the same for a known extent, but reads an open one as
// none at all, at the corner, which would measure a room where none is known yet.
float pageFoot(const Area* area)
{
    const ZuAreaRect rect = area->getPageRect();
    const float top = rect.top;
    const float height = rect.bottom;
    return height < 0.0f ? top : top + height;
}

Area* previousArea(const Area* area)
{
    return area ? zu_cast<Area>(area->getPreviousSibling()) : nullptr;
}

} // namespace

// --- Footnote room.

ZuLength AbsoluteReferenceArea::getFootnoteSpace(const Area* note, QmSide side) const
{
    if (!note)
        return 0.0f;
    static const FPName spaces[] = {fp::space_before, fp::space_after, fp::space_start, fp::space_end};
    const int relative = side.toRelative(getWritingMode()).getIndex();
    ZuLength space = 0.0f;
    if (const FObject* fo = note->getFObject(); fo && relative >= QmSide_before && relative <= QmSide_end)
        space = fo->getComputedProperty(spaces[relative - QmSide_before]).getLengthValue();
    return space + note->getBorderPlusPadding(side);
}

ZuLength AbsoluteReferenceArea::getFootnoteBlockProgressSpace(const Area* note) const
{
    return getFootnoteSpace(note, QmSide_after) + getFootnoteSpace(note, QmSide_before);
}

ZuLength AbsoluteReferenceArea::noteSpanDifference(const Area* notes, ZuLength width) const
{
    return float(getFootnoteSpace(notes, QmSide_end)) + float(getFootnoteSpace(notes, QmSide_start)) +
           float(notes->getIPDimRange().value) - float(width);
}

void AbsoluteReferenceArea::spanPageFootnotes(ZuLength formerWidth)
{
    const float width = getIPDimRange().value;
    if (!isNumber(width))
        return;
    for (const auto& registered : m_footnoteFloats) {
        FloatReferenceArea* notes = registered.get();
        if (!isPageFootnoteArea(notes) || !ZuLength::nearlyZero(noteSpanDifference(notes, formerWidth)))
            continue;
        const float difference = noteSpanDifference(notes, width);
        if (isNumber(difference) && !ZuLength::nearlyZero(difference)) {
            notes->setIPDimRange(QmLengthRange::fixed(float(notes->getIPDimRange().value) - difference));
            layOutCarriedFootnotesAgain(*notes);
        }
    }
}

// A footnote cited in this area is made again by the re-layout of its text. One cited outside it, the rest of a
// footnote cut on an earlier page or a whole one sent on from its citation's page, stands here with the lines of the
// page it was laid out on.
void AbsoluteReferenceArea::layOutCarriedFootnotesAgain(FloatReferenceArea& notes) const
{
    FContext* context = notes.getFContext();
    if (!context)
        return;
    bool laidOut = false;
    for (Area* child = notes.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* footnote = zu_cast<FootnoteArea>(child);
        if (!child->getGeneratedByNode() || !footnote || !Rewinder::resumesFootnoteRest(*child))
            continue;
        if (!child->hasFlag(AreaFlag::HasPrevious)) {
            const Area* anchor = footnote->getAnchorArea();
            if (!anchor || anchor->isDescendantOf(this))
                continue;
        }
        FContextSave save(context, true);
        child->setIPDimRange(QmLengthRange::allAuto());
        if (!Rewinder::layOutFootnoteRestAgain(*child, *context))
            child->refinish();
        save.restore(context);
        laidOut = true;
    }
    if (laidOut) {
        notes.recalcContentPosition();
        notes.refinish();
    }
}

bool AbsoluteReferenceArea::isFootnoteSplittable() const
{
    if (m_footnoteFloats.size() != 1 || !isPageFootnoteArea(m_footnoteFloats.front().get()))
        return false;
    const FloatReferenceArea* notes = m_footnoteFloats.front().get();
    if (getAreaName() == name::ColumnRef && getColumnNumber() > getColumnCount())
        return false;
    if (getAreaName() == name::MultiColumnRef)
        return false;
    if (const Area* parent = getParentArea(); parent && parent->hasAfterAbsoluteFloatArea())
        return false;
    if (!notes->hasChildNodes())
        return false;
    const QmSettings* settings = getSettings();
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    const bool autoBreak = !options || options->members().autoBreakFootnote;
    const ZuValue maxHeight = notes->getTrait(fp::footnote_max_height);
    if (!autoBreak && !(maxHeight.isLength() || maxHeight.isPercent()))
        return false;
    if (Floater(notes).getFloatY() != name::after)
        return false;
    if (!ZuLength::nearlyZero(noteSpanDifference(notes, getIPDimRange().value)))
        return false;
    // Every footnote of the leading run is cited here (or not yet on a page).
    for (Area* child = firstNormalChild(notes); auto* footnote = zu_cast<FootnoteArea>(child);
         child = nextNormalSibling(child)) {
        Area* anchor = footnote->getAnchorArea();
        if (!anchor || !anchor->getContainingPage())
            continue;
        bool here = false;
        for (const Area* piece = getLastContinued(); piece && !here; piece = piece->getPreviousContinued())
            here = anchor->isDescendantOf(piece);
        if (!here)
            return false;
    }
    return true;
}

ZuName AbsoluteReferenceArea::getFootnoteKeep(const Area* footnote) const
{
    if (!footnote || !isFootnoteSplittable())
        return name::auto_;
    const ZuName own = footnote->getTrait(fp::footnote_keep).getNameValue();
    const Area* parent = footnote->getParentArea();
    if (own == name::auto_ && isPageFootnoteArea(parent))
        return parent->getTrait(fp::footnote_keep).getNameValue();
    return own;
}

ZuName AbsoluteReferenceArea::getFootnoteStacking(const Area* footnote) const
{
    if (!footnote || !isFootnoteSplittable())
        return name::block;
    const ZuName own = footnote->getTrait(fp::footnote_stacking).getNameValue();
    if (own == name::inline_)
        return own;
    const Area* parent = footnote->getParentArea();
    if (isPageFootnoteArea(parent))
        return parent->getTrait(fp::footnote_stacking).getNameValue();
    return own;
}

// The room below the anchor of footnote `last`, for the page footnote area `notes` in room `available`.
ZuLength AbsoluteReferenceArea::roomBelowAnchor(FloatReferenceArea* notes, const Area* last, ZuLength available) const
{
    const Area* anchor = citationBlock(last->getAnchorArea());
    if (!anchor || !anchor->isDescendantOf(this))
        return available - getFootnoteBlockProgressSpace(notes);
    FlowReferenceArea* flow = flowOf(this);
    float room = ZuLength::autoLength();
    if (hasFlag(AreaFlag::HasNext) && flow && anchor->getContainingReferenceArea() != flow) {
        room = float(getFootnoteBlockProgressSpace(notes)) + float(notes->getBPDimRange().value);
    } else if (flow) {
        BlockProgressItem item(anchor, Item::Close);
        Area* reference = nullptr;
        if (const Area* itemArea = item.getArea())
            reference = itemArea->isInline() ? static_cast<Area*>(itemArea->getContainingLineArea())
                                             : itemArea->getContainingReferenceArea();
        bool measured = false;
        if (reference && reference->isFinished()) {
            bool allFinished = true;
            for (const Area* a = anchor->getContainingReferenceArea(); a && a != this;
                 a = a->getContainingReferenceArea())
                allFinished = allFinished && a->isFinished();
            if (allFinished && anchor->isNormalArea()) {
                const Area* kept = keptAround(anchor, flow);
                room = kept == anchor || isVerticalWritingMode() ? distanceToAfterEdge(anchor, this)
                                                                 : pageFoot(this) - pageFoot(kept);
                measured = isNumber(room);
            }
        }
        if (!measured) {
            if (!(reference && reference->isFinished()))
                toNextLegalBreak(item);
            // The footnote area takes no room while the room above it is measured.
            const NotesSetAside aside(notes, flow);
            const float limit = flow->getAmountLimit(nullptr);
            float amount = amountInFlow(item, reference, flow);
            if (flow->getColumnCount() > 1) {
                const int n = flow->getColumnCount() - flow->getColumnNumber() + 1;
                if (n > 1 && isNumber(amount))
                    amount = amount / float(n) + 8.0f;
            }
            room = isNumber(limit)
                       ? limit - (float(flow->getFloatAmount(const_cast<Area*>(item.getArea()), false)) + amount)
                       : limit;
        }
    }
    if (isNumber(room))
        room -= float(getFootnoteBlockProgressSpace(notes));
    return room;
}

// The room that the float of this area holding the citation of `footnote`, one of `notes`, leaves the footnotes in
// `available`, the area's room: the float stays where it stands, however far the text goes on. Auto when the
// footnote is cited in the text, or in a float still being laid out, which has the whole room for its extent, not
// its own yet.
float AbsoluteReferenceArea::roomBesideItsFloat(FloatReferenceArea* notes, const Area* footnote, float available) const
{
    const FloatReferenceArea* holder = floatCiting(footnote, *this);
    if (!holder || !holder->isFinished())
        return ZuLength::autoLength();
    return available - float(holder->getBPDimRange().value) - float(getFootnoteBlockProgressSpace(notes));
}

// The room the footnotes of this area may stand in: the area's extent, or in a column of a box of columns the room
// below the column's top in the box's viewport.
float AbsoluteReferenceArea::footnoteRoomHere() const
{
    float available = getBPDimRange().value;
    if (auto* column = zu_cast<ColumnReferenceArea>(const_cast<AbsoluteReferenceArea*>(this)))
        if (isNumber(Area::getBPDimRange().value))
            if (Area* columns = column->getParentArea())
                if (auto* viewport = zu_cast<BlockViewportArea>(columns->getParentArea()))
                    available = float(viewport->getBPDimRange().value) - float(getPosition(QmSide_before));
    return available;
}

// Whether the maximum height of the footnote area `notes` holds here: only while its first footnote is cited in this
// area's content.
bool AbsoluteReferenceArea::keepsFootnoteLimit(const FloatReferenceArea* notes) const
{
    Area* first = notes->getFirstChildArea();
    if (!first)
        return false;
    Area* anchor = first->getAnchorArea();
    FlowReferenceArea* piece = asFlow(anchor ? anchor->getContainingReferenceArea() : nullptr);
    while (piece && !piece->isDescendantOrSelfOf(this))
        piece = asFlow(piece->getNextContinued());
    return piece && hasNormalChild(firstColumnFlow(piece));
}

ZuLength AbsoluteReferenceArea::getFootnoteMaxHeight(bool withAnchors) const
{
    if (!isFootnoteSplittable())
        return ZuLength::autoLength();
    FloatReferenceArea* notes = m_footnoteFloats.front().get();

    const float available = footnoteRoomHere();
    const ZuValue maxHeight = notes->getTrait(fp::footnote_max_height);
    const float limit = maxHeight.isPercent()
                            ? available * float(maxHeight.getRealValue(ZuCommonNS::ZuUnitType::number))
                            : float(maxHeight.getLengthValue());
    float most = isNumber(limit) && limit > ZuLength::tolerance() && limit <= available ? limit : available;
    if (most > ZuLength::tolerance())
        most -= float(getFootnoteBlockProgressSpace(notes));
    if (!withAnchors || !isNumber(most) || most <= ZuLength::tolerance())
        return most;
    if (!firstNormalChild(notes))
        return 0.0f;
    const float room = keepsFootnoteLimit(notes) ? most : available - float(getFootnoteBlockProgressSpace(notes));
    return footnotesThatFit(notes, room, available);
}

// The extent of the footnotes of `notes` that fit in `within` below their citations, in the area's room
// `available`: up to the first that does not, or to a break inside the last one that fits in part.
ZuLength AbsoluteReferenceArea::footnotesThatFit(FloatReferenceArea* notes, float within, float available) const
{
    // A first footnote cited in a float of this area, of which nothing fits beside the float, not even its first
    // lines: the text going on to the next page makes no room for it, as the float stays, and taken whole it would
    // stand over the float, however the room below its citation is measured (once the area is cut, as the
    // footnote's own extent). Nothing of the footnotes stands here; they wait for the next page.
    if (Area* first = notes->getFirstChildArea(); zu_cast<FootnoteArea>(first)) {
        const float beside = roomBesideItsFloat(notes, first, available);
        if (isNumber(beside) && !ZuLength::fitsWithin(amountAt(first, Item::Close), beside) &&
            !breakWithin(first, beside))
            return 0.0f;
    }
    Area* stop = nullptr;
    Area* last = nullptr;
    for (Area* child = notes->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        Area* anchor = child->getAnchorArea();
        if (float(child->getPosition(QmSide_before)) > within || !anchor || !anchor->getParentArea()) {
            stop = child;
            break;
        }
        last = child;
    }
    if (!last)
        return stop ? firstStopBreak(stop) : ZuLength(within);

    for (;;) {
        const float below = roomBelowAnchor(notes, last, available);
        const float room = !isNumber(below) || !isNumber(within) || below <= within ? below : within;
        // The room may be measured as the footnotes' own extent, which their amounts reach along another path.
        const float opening = amountAt(last, Item::Open);
        if (!ZuLength::fitsWithin(opening, room)) {
            Area* previous = previousArea(last);
            if (!previous)
                return 0.0f;
            stop = last;
            last = previous;
            continue;
        }
        if (ZuLength::fitsWithin(amountAt(last, Item::Close), room))
            break;
        // A break inside the footnote, at the last opening edge that fits and is not kept.
        if (Area* breakAt = breakWithin(last, room))
            return firstStopBreak(breakAt);
        if (const float cut = cutInsideBox(notes, last, room); isNumber(cut))
            return cut;
        if (getFootnoteKeep(last) == name::always)
            break;
        Area* previous = previousArea(last);
        // A first footnote taller than the room of a whole page, of which nothing fits below its anchor, cannot
        // start here: taken whole, it would leave the columns beside it no room at all, and its anchor would go on
        // with it from page to page. Where a page holds a piece of it, it starts on a later page with its anchor.
        if (!previous && amountAt(last, Item::Close) > within && breakWithin(last, within))
            return 0.0f;
        if (!previous)
            break;
        if (float(last->getPosition(QmSide_before)) > room) {
            stop = last;
            last = previous;
            continue;
        }
        return firstStopBreak(last);
    }
    if (stop)
        return firstStopBreak(stop);
    // Everything up to the last footnote fits: its conditional space after counts nothing at the break.
    QmSpace space = last->getSpace(QmSide_after);
    space.suppressed = space.discard;
    last->setBlockSpace(QmSide_after, space);
    return BlockProgressItem(last, Item::Close).getItemAmount().value;
}

// Where the note's break search cuts `footnote` inside a box that the walk of its lines steps over whole, such as a
// table between two of its rows, within `room`: the amount at that break, or auto where the search finds none
// inside the footnote. Without it a footnote whose rest is such a box had no break in any room, and the page held
// the whole rest past its foot.
ZuLength AbsoluteReferenceArea::cutInsideBox(FloatReferenceArea* notes, const Area* footnote, float room) const
{
    if (m_cuttingInsideBox)
        return ZuLength::autoLength();
    bool holdsBox = false;
    for (BlockProgressItem item(footnote, Item::Open); !holdsBox && !item.isNone() && item.getArea(); item.nextItem()) {
        if (item.getType() == Item::Close && item.getArea() == footnote)
            break;
        holdsBox = item.getType() == Item::Special && item.getArea() != footnote;
    }
    if (!holdsBox)
        return ZuLength::autoLength();
    const ZuCommonNS::ZuScopedValue measuring(m_cuttingInsideBox, true);
    const QmLengthRange kept = notes->getBPDimRange();
    notes->setBPDim(room);
    BreakCondition condition;
    Area* found = notes->findBreakPosArea(nullptr, condition, {false, true, false, false}, KeepStrength::Always);
    notes->setBPDimRange(kept);
    if (!found || found == footnote || !found->isDescendantOf(footnote))
        return ZuLength::autoLength();
    const float amount = BlockProgressItem(found, Item::Open).getAmountAtBreak().value;
    return isNumber(amount) && amount > ZuLength::tolerance() && ZuLength::fitsWithin(amount, room)
               ? ZuLength(amount)
               : ZuLength::autoLength();
}

// The room up to `stop`, the first area that does not fit; inline-stacked footnotes may reach further beside it.
ZuLength AbsoluteReferenceArea::firstStopBreak(const Area* stop) const
{
    float room = stop->getPosition(QmSide_before);
    if (zu_cast<FootnoteArea>(const_cast<Area*>(stop)) && getFootnoteStacking(stop) == name::inline_) {
        Area* previous = previousArea(stop);
        while (previous && !previous->isNormalArea())
            previous = previousArea(previous);
        if (!previous)
            return room;
        if (zu_cast<FootnoteArea>(previous)) {
            const float end = amountAt(previous, Item::Close);
            if (isNumber(room) && isNumber(end) && end > room)
                room = end;
        }
    }
    return room;
}

ZuLength AbsoluteReferenceArea::getFootNoteHeight() const
{
    float sum = 0.0f;
    for (const auto& registered : m_footnoteFloats) {
        const FloatReferenceArea* notes = registered.get();
        if (!isPageFootnoteArea(notes))
            continue;
        const FObject* fo = notes->getFObject();
        const float before = fo->getComputedProperty(fp::space_before).getLengthValue();
        const float after = fo->getComputedProperty(fp::space_after).getLengthValue();
        sum += before + float(notes->getBorderPlusPadding(QmSide_before)) + float(notes->getBPDimRange().value) +
               float(notes->getBorderPlusPadding(QmSide_after)) + after;
    }
    return sum;
}

bool AbsoluteReferenceArea::hasFootNoteArea(const Area* area) const
{
    if (m_footnoteFloats.empty())
        return false;
    if (!area)
        return true;
    for (const auto& registered : m_footnoteFloats)
        if (auto* footnote = zu_cast<FootnoteArea>(registered->getFirstChildArea()))
            if (const Area* anchor = footnote->getAnchorArea(); anchor && floatwalk::citedBeforeBreak(anchor, area))
                return true;
    return false;
}

// --- Pending and absolute floats.

bool AbsoluteReferenceArea::hasPendingAfterFloatReferenceArea() const
{
    return !m_afterFloats.empty() && !m_afterFloats.back()->isPlaced();
}

bool AbsoluteReferenceArea::hasChildAbsoluteFloatArea(const Area* area) const
{
    if (hasFootNoteArea(area))
        return true;
    if (m_floats.empty())
        return false;
    const FloatReferenceArea* first = m_floats.front().get();
    switch (first->getFloatMove()) {
    case FloatReferenceArea::Relayout:
    case FloatReferenceArea::Relocated:
    case FloatReferenceArea::Fixed:
        return true;
    case FloatReferenceArea::InPlace: {
        if (!first->isBreakNext(area))
            return true;
        if (Floater(first).getFloatMove() != name::auto_move)
            return false;
        Area* anchor = first->getAnchorArea();
        const float now = first->getAnchorPosition(anchor, QmSide_before);
        return float(first->getAnchorPosition()) >= 2.0f * now;
    }
    default:
        return false;
    }
}

void AbsoluteReferenceArea::computeAbsoluteFloatState() const
{
    if (m_absoluteFloatState != AbsoluteFloatState::Unknown)
        return;
    const bool some = hasChildAbsoluteFloatArea(nullptr) || Area::hasAbsoluteFloatArea(nullptr);
    m_absoluteFloatState = some ? AbsoluteFloatState::Some : AbsoluteFloatState::None;
}

bool AbsoluteReferenceArea::hasAbsoluteFloatArea(const Area* area) const
{
    computeAbsoluteFloatState();
    if (m_absoluteFloatState == AbsoluteFloatState::None)
        return false;
    if (!area || hasChildAbsoluteFloatArea(area))
        return true;
    return Area::hasAbsoluteFloatArea(getParentBreakArea(area));
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatArea() const
{
    computeAbsoluteFloatState();
    if (m_absoluteFloatState == AbsoluteFloatState::None)
        return false;
    if (hasFootNoteArea(nullptr) || hasAfterChildAbsoluteFloatArea())
        return true;
    return Area::hasAfterAbsoluteFloatArea();
}

bool AbsoluteReferenceArea::hasPendingFloatReferenceArea() const
{
    for (const auto& registered : m_footnoteFloats) {
        const FloatReferenceArea* notes = registered.get();
        if (float(notes->getPosition(QmSide_after)) < 0.0f)
            if (const Area* first = notes->getFirstChildArea(); first && first->getNextSiblingArea())
                return true;
        const float most = getFootnoteMaxHeight(true);
        if (!isNumber(most))
            continue;
        float end = amountAt(notes, Item::Close);
        // Where nothing of the footnotes may stand (the text leaves no room below their citations), those the note
        // holds wait for the next page.
        if (end > most && (most > ZuLength::tolerance() || end > ZuLength::tolerance()))
            return true;
        if (!(most > ZuLength::tolerance()))
            continue;
        if (isNumber(end))
            end += float(getFootnoteBlockProgressSpace(notes));
        const Area* lastNote = zu_cast<Area>(notes->getLastChild());
        const Area* anchor = lastNote ? lastNote->getAnchorArea() : nullptr;
        if (!anchor)
            continue;
        if (!anchor->isPrecedingOf(this) && !anchor->isDescendantOf(this))
            return true;
        if (!anchor->isDescendantOf(this))
            continue;
        auto* flow = asFlow(anchor->getContainingReferenceArea());
        if (!flow)
            continue;
        float content = flow->contentAmount().value;
        const Area* flowParent = flow->getParentArea();
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(flowParent ? flowParent->getParentArea() : nullptr)) {
            const Area* holder = columns->getParentArea();
            content = holder ? float(holder->getPosition(QmSide_before)) : 0.0f;
            float deepest = 0.0f;
            ColumnReferenceArea* column = columns->getFirstColumnInLastSpan(nullptr);
            if (column)
                content += float(column->getPosition(QmSide_before));
            for (; column; column = MultiColumnReferenceArea::getNextColumn(column))
                if (FlowReferenceArea* columnFlow = column->getFlowReferenceArea())
                    deepest = std::max(deepest, float(columnFlow->contentAmount().value));
            content += deepest;
        } else if (FlowReferenceArea* pageFlow = flowOf(this); pageFlow && flow->isDescendantOf(pageFlow)) {
            // A citation in a table cell or a box counts from the page's text around it: the cell's own amount runs
            // from the top of the cell, not of the page.
            content = std::max(content, float(pageFlow->contentAmount().value));
        }
        if (float(getBPDimRange().value) < end + content)
            return true;
    }
    return !m_floats.empty() && !m_floats.back()->isPlaced();
}

bool AbsoluteReferenceArea::hasPlacedFloatWhoseAnchorWentOn(const Area* onward) const
{
    return std::any_of(m_floats.begin(), m_floats.end(), [onward](const auto& registered) {
        const Area* anchor = registered->getAnchorArea();
        return registered->isPlaced() && anchor && anchor->getContainingPage() && registered->isBreakNext(onward);
    });
}

ZuLength AbsoluteReferenceArea::absoluteFloatOffset(const Area* area, bool beforeSide) const
{
    if (!hasAbsoluteFloatArea(nullptr))
        return 0.0f;
    const ZuAreaRect flowRect = getFlowRect();
    const ZuAreaRect outer = getFlowIntrusionRect(area).getOuterRect();
    if (beforeSide && !(float(flowRect.getWidth()) > 0.0f && float(flowRect.getHeight()) > 0.0f))
        return 0.0f;
    // Floats that leave the flow no room take its whole extent: counted from the before side, and from the after side
    // when they all stand there.
    if (!(float(outer.getWidth()) > 0.0f && float(outer.getHeight()) > 0.0f)) {
        const bool allAfter = hasAfterChildAbsoluteFloatArea() && !hasBeforeChildAbsoluteFloatArea();
        return beforeSide || allAfter ? getBPDimRange().value : ZuLength(0.0f);
    }
    return insetOnSide(flowRect, outer, absoluteSide(getWritingMode(), beforeSide ? QmSide_before : QmSide_after));
}

ZuLength AbsoluteReferenceArea::getBeforeAbsoluteFloatOffset(const Area* area) const
{
    return absoluteFloatOffset(area, true);
}

ZuLength AbsoluteReferenceArea::getAfterAbsoluteFloatOffset(const Area* area) const
{
    return absoluteFloatOffset(area, false);
}

bool AbsoluteReferenceArea::hasBeforeAbsoluteFloatOffset() const
{
    if (hasBeforeChildAbsoluteFloatArea())
        return true;
    const float offset = getBeforeAbsoluteFloatOffset(nullptr);
    return !ZuLength::nearlyZero(offset);
}

bool AbsoluteReferenceArea::hasAfterAbsoluteFloatOffset() const
{
    const float offset = getAfterAbsoluteFloatOffset(nullptr);
    return offset > ZuLength::tolerance() || !isNumber(offset);
}

bool AbsoluteReferenceArea::hasOverlappingAbsoluteFloatArea(const Area* area) const
{
    if (!hasAbsoluteFloatArea(area))
        return false;
    const QmCompoundRect shape = getFlowIntrusionRect(area);
    if (shape.isEmpty() && getAreaName() == name::TableCell && !hasChildAbsoluteFloatArea(area))
        return false;
    if (!shape.isSimple())
        return true;
    const ZuAreaRect outer = shape.getOuterRect();
    const ZuAreaRect flowRect = getFlowRect();
    return !(float(outer.left) == float(flowRect.left) && float(outer.top) == float(flowRect.top) &&
             float(outer.right) == float(flowRect.right) && float(outer.bottom) == float(flowRect.bottom));
}

bool AbsoluteReferenceArea::isSimpleFlow(bool acceptEmpty) const
{
    if (!hasAbsoluteFloatArea(nullptr))
        return true;
    const QmCompoundRect shape = getFlowIntrusionRect(nullptr);
    if (!shape.isSimple())
        return false;
    if (acceptEmpty && shape.isEmpty())
        return true;
    const ZuAreaRect flowRect = getFlowRect();
    const ZuAreaRect outer = shape.getOuterRect();
    const float flowExtent = isVerticalWritingMode() ? flowRect.getHeight() : flowRect.getWidth();
    const float shapeExtent = isVerticalWritingMode() ? outer.getHeight() : outer.getWidth();
    return ZuLength::nearlyZero(flowExtent - shapeExtent);
}

// The room the floats that wait for the next column or page need at one edge, from the first pending one on, as
// long as each spans the inline extent (or skips the text, or is centred across it).
ZuLength AbsoluteReferenceArea::pendingFloatHeight(bool afterSide) const
{
    const auto& floats = afterSide ? m_afterFloats : m_beforeFloats;
    std::size_t i = 0;
    while (i < floats.size() && floats[i]->isPlaced())
        ++i;
    float sum = 0.0f;
    for (; i < floats.size(); ++i) {
        const FloatReferenceArea* area = floats[i].get();
        const Floater floater(area);
        if (floater.getFloatWrap() != name::skip && !floater.isAbsoluteFloatCenteringX()) {
            for (QmSide side : {QmSide(QmSide_start), QmSide(QmSide_end)}) {
                const float free = float(area->getPosition(side)) - float(area->getBorderPlusPadding(side)) -
                                   float(floater.getFloatMarginX(side.getName())) - 5.0f;
                if (free > ZuLength::tolerance())
                    return sum;
            }
        }
        if (!isNumber(sum))
            continue;
        sum += float(area->getBPDimRange().value);
        if (afterSide)
            sum += float(area->getBorderPlusPadding(QmSide_before)) + float(area->getBorderPlusPadding(QmSide_after));
    }
    return sum;
}

ZuLength AbsoluteReferenceArea::getPendingBeforeFloatHeight() const
{
    return pendingFloatHeight(false);
}

ZuLength AbsoluteReferenceArea::getPendingAfterFloatHeight() const
{
    return pendingFloatHeight(true);
}

} // namespace GyrEngine
