/*
 * Stacks the notes of a page's side, at its start, at its end or level with the lines that cite
 * them, and moves notes to later pages when their citation or the room is there. Refinishing first
 * hands notes over to the page their citation is on, then aligns those that stay. Alignment sets
 * the gaps and positions of the notes and brings m_contentAmount up to date; the overflow methods
 * read these, so they need an aligned area. Overflow goes on by cutting the first note at the foot
 * or, failing that, from the first later note that ends past it, after which both pages are
 * aligned again.
 */
#include "pagination/notes/SideNoteReferenceArea.h"

#include "areas/AreaChildren.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "fotree/elements/FOFootnote.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using Item = ProgressItem::ItemType;

namespace {

const QmSide s_before(QmSide_before);

Area* regionViewportOf(Area* area)
{
    return selfOrAncestorNamed(area, name::RegionViewport);
}

// Where the line of a note's citation starts, in the side region's frame less the shift between the regions. A
// note sent on from the page of its citation, for want of room there, has no line to stand level with.
float citationLineTop(const SideNoteArea& note)
{
    // The result is NaN where there is no line to level with; alignSideNotes tests for it and
    // stacks such a note straight after the one before.
    Area* anchor = note.getAnchorArea();
    LineArea* line = anchor ? anchor->getContainingLineArea() : nullptr;
    const Area* page = note.getContainingPage();
    if (!line || (page && anchor->getContainingPage() && !anchor->isDescendantOf(page) && anchor->isPrecedingOf(page)))
        return ZuLength::autoLength();
    const QmSpace space = line->getSpace(s_before);
    // Measured from where the line's space before begins, not from the line itself; a suppressed
    // space takes up no room and is not taken off.
    float y = float(line->getPosition(s_before)) - (space.suppressed ? 0.0f : float(space.range.value));
    for (Area* reference = line->getContainingReferenceArea(); reference;
         reference = reference->getContainingReferenceArea()) {
        // The walk ends at the column's flow: the column's own offset is added, and what lies
        // above it is left to the caller's shift between the regions.
        if (reference->getAreaName() == name::NormalFlowRef) {
            Area* column = reference->getParentArea();
            if (column && column->getAreaName() == name::ColumnRef)
                y += float(column->getPosition(s_before));
            break;
        }
        // Inside a reference area with swapped axes the offset so far runs across the outer block
        // direction, so it is dropped and the count starts again from zero further out.
        if (reference->isBpIpSwapped())
            y = 0.0f;
        else
            y += float(reference->getPosition(s_before));
    }
    return y;
}

// Replaces whatever space before the note had. Alignment owns that space, so a value set elsewhere
// lasts only until the next levelling.
void setGap(SideNoteArea& note, float gap)
{
    QmSpace space;
    space.range = QmLengthRange::fixed(gap);
    space.init(QmSpace::SSFixed);
    note.setBlockSpace(s_before, space);
}

float gapOf(const SideNoteArea& note)
{
    const QmSpace space = note.getSpace(s_before);
    return space.suppressed ? 0.0f : float(space.range.value);
}

} // namespace

SideNoteReferenceArea::SideNoteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
}

ZuName SideNoteReferenceArea::getAreaName() const
{
    return name::SideNoteRef;
}

void SideNoteReferenceArea::begin()
{
    Area::begin();
}

void SideNoteReferenceArea::finish()
{
    SideNoteReferenceArea::refinish();
    Area::finish();
}

// Finds the region for a side after the page has resolved it, so two sides can resolve to one
// region. On a page that lacks the region the page reference area itself is returned; callers that
// need a real region must check for RegionViewport, as counterpartOn does.
Area* SideNoteReferenceArea::getSideNoteRegion(Area* page, ZuName side)
{
    if (!page)
        return nullptr;
    const ZuName resolved = page->getResolvedFloatPosition(side);
    Area* area = page;
    if (area->getAreaName() == name::PageViewport) {
        area = nullptr;
        for (Area* child = page->getFirstChildArea(); child && !area; child = child->getNextSiblingArea())
            if (child->getAreaName() == name::PageRef)
                area = child;
        if (!area)
            return nullptr;
    }
    if (area->getAreaName() != name::PageRef)
        return nullptr;
    const ZuName wanted = resolved == name::start ? ZuName(name::region_start) : ZuName(name::region_end);
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const FObject* setup = child->getSetupBy();
        if (setup && setup->getFOName() == wanted)
            return child;
    }
    return area;
}

SideNoteReferenceArea* SideNoteReferenceArea::getSideNoteReferenceArea(Area* region)
{
    for (Area* child = region ? region->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::SideNoteRef)
            return zu_cast<SideNoteReferenceArea>(child);
    return nullptr;
}

// Decides by the first note alone, whose alignment holds for the whole stack. Levelling runs in
// two passes: downwards, opening gaps so that notes meet their lines, then upwards, closing gaps
// again if the stack has grown too tall.
void SideNoteReferenceArea::alignSideNotes()
{
    auto* first = zu_cast<SideNoteArea>(getFirstChild());
    if (!first)
        return;
    BlockProgressItem item(this, Item::Open);
    // Cleared on each run, so that an offset left by an earlier alignment at the end does not
    // linger under another alignment.
    m_contentAlignOffset = 0.0f;
    const ZuName align = first->getAlign();
    if (align == name::before) {
        item.recalcContentAmount();
        return;
    }
    // The offset is the room left over: an extent of 100 with 30 of content gives 70. It needs the
    // recalculated amount, so the order of these steps matters.
    if (align == name::after) {
        item.recalcContentAmount();
        m_contentAlignOffset = float(getBPDimValue()) - float(m_contentAmount.value);
        return;
    }

    // Level with the citations: each note starts on its citation's line, but never above the end of the one before.
    item.recalcContentAmount();
    float shift = 0.0f;
    if (Area* anchor = first->getAnchorArea()) {
        Area* anchorRegion = regionViewportOf(anchor);
        Area* ownRegion = regionViewportOf(first);
        if (anchorRegion && ownRegion)
            shift = float(anchorRegion->getPosition(s_before)) - float(ownRegion->getPosition(s_before));
        if (std::isnan(shift))
            shift = 0.0f;
    }
    // The running end of the stack. With notes 20 tall cited at 30 and 40, the first gets a gap of
    // 30 and ends at 50; the second would start at 40, above that end, so it gets no gap and
    // stands at 50 to 70.
    float bottom = 0.0f;
    for (auto* note = first; note; note = zu_cast<SideNoteArea>(note->getNextSibling())) {
        setGap(*note, 0.0f);
        float y = citationLineTop(*note);
        if (!std::isnan(y))
            y += shift;
        // False for a NaN offset too, which leaves a note without a citation line directly below
        // its predecessor.
        if (bottom < y) {
            setGap(*note, y - bottom);
            bottom = y;
        }
        note->setPositionRange(QmLengthRange::fixed(bottom));
        if (!std::isnan(bottom))
            bottom += float(note->getBPDimValue());
    }
    // The gaps just set change the content amount, so it is taken afresh before the excess is
    // measured.
    item.recalcContentAmount();
    float excess = float(m_contentAmount.value) - float(getBPDimValue());
    if (!(excess > 0.0f))
        return;
    // Too tall: the gaps give back the overflow, from the last note up.
    for (auto* note = zu_cast<SideNoteArea>(getLastChild()); note;
         note = zu_cast<SideNoteArea>(note->getPreviousSibling())) {
        // Continuing the example with an extent of 60: the excess is 10, the second note has no
        // gap to give, and the first gives 10 of its 30 and moves up to 20. If all the gaps
        // together are too small, they end at zero and the remaining excess is left for the
        // overflow methods.
        const float gap = gapOf(*note);
        const bool done = gap >= excess;
        const float left = done ? gap - excess : 0.0f;
        if (!done && !std::isnan(excess))
            excess -= gap;
        setGap(*note, left);
        // The first note stands where its gap now ends; the others follow it.
        if (note == first)
            note->setPositionRange(QmLengthRange::fixed(left));
        if (done)
            break;
    }
    item.recalcContentAmount();
}

// Reports at most once for a footnote object, through the flag on the owner of the last note. An
// excess within the tolerance is not reported and leaves the flag unset.
void SideNoteReferenceArea::reportOverflow(Area* page)
{
    auto* start = getSideNoteReferenceArea(getSideNoteRegion(page, name::start));
    auto* end = getSideNoteReferenceArea(getSideNoteRegion(page, name::end));
    // Both sides may lead to the same area; the second is then dropped, so that no area is handled
    // twice.
    for (SideNoteReferenceArea* notes : {start, end == start ? nullptr : end}) {
        Area* last = notes ? notes->getLastChildArea() : nullptr;
        FObject* body = last ? last->getFObject() : nullptr;
        auto* owner = zu_cast<FOFootnote>(body ? body->getParentFO() : nullptr);
        if (!owner || owner->m_overflowReported)
            continue;
        const float excess = float(notes->m_contentAmount.value) - float(notes->getBPDimValue());
        if (!(excess > ZuLength::tolerance()))
            continue;
        owner->m_overflowReported = true;
        body->issueAreaOverflow(body, 0.0f, excess, notes, {});
    }
}

// Moves the notes cited on one later page in a single call and returns whether it moved any. A
// note whose citation is on an earlier page stays, since only the following siblings of the page
// are searched.
bool SideNoteReferenceArea::followCitationsToLaterPage()
{
    Area* page = getContainingPage();
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* note = zu_cast<SideNoteArea>(child);
        Area* anchor = note ? note->getAnchorArea() : nullptr;
        if (!anchor || !page || anchor->isDescendantOf(page))
            continue;
        Area* later = page->getNextSiblingArea();
        while (later && !anchor->isDescendantOf(later))
            later = later->getNextSiblingArea();
        if (!later)
            continue;
        Area* region = getSideNoteRegion(later, note->getSide());
        SideNoteReferenceArea* target = getSideNoteReferenceArea(region);
        if (!target && region) {
            FObject* fo = later->getFObject();
            ZuPtr<Area> made = fo ? fo->generateArea(name::SideNoteRef, region) : ZuPtr<Area>();
            target = zu_cast<SideNoteReferenceArea>(made.get());
            if (target)
                target->begin();
        }
        if (!target)
            return false;
        // The group is gathered before anything moves, because moving a note changes its sibling
        // links, and the pointers hold the notes while they change parents.
        std::vector<ZuPtr<Area>> group{ZuPtr<Area>(note)};
        for (Area* next = note->getNextSiblingArea(); next; next = next->getNextSiblingArea())
            if (auto* other = zu_cast<SideNoteArea>(next);
                other && other->getAnchorArea() && other->getAnchorArea()->isDescendantOf(later))
                group.emplace_back(other);
        // This stays fixed for the whole group, so notes A and B put ahead of X end up as A, B, X.
        Area* before = target->getFirstChildArea();
        for (const ZuPtr<Area>& moved : group) {
            if (before)
                target->insertBefore(moved.get(), before);
            else
                target->appendChild(moved.get());
            if (auto* block = zu_cast<BlockArea>(moved.get()))
                block->setPositionRange(QmLengthRange::fixed(0.0f));
            moved->refinish2();
        }
        // The walk cannot go on from here: the current note now stands in the other area, and its
        // next sibling is no longer one of this area's notes.
        return true;
    }
    return false;
}

// Gives the area on another page that can take this one's notes, making it if absent. It answers
// null unless the page has a true side region of nearly the same width. As a call may add an empty
// area to the page, ask only when there is something to send.
SideNoteReferenceArea* SideNoteReferenceArea::counterpartOn(Area* page, ZuName side) const
{
    Area* region = getSideNoteRegion(page, side);
    const Area* ownRegion = regionViewportOf(const_cast<SideNoteReferenceArea*>(this));
    if (!region || !ownRegion || region->getAreaName() != name::RegionViewport ||
        !ZuLength::nearlyEqual(region->getIPDimValue(), ownRegion->getIPDimValue()))
        return nullptr;
    if (SideNoteReferenceArea* found = getSideNoteReferenceArea(region))
        return found;
    FObject* fo = page->getFObject();
    ZuPtr<Area> made = fo ? fo->generateArea(name::SideNoteRef, region) : ZuPtr<Area>();
    auto* target = zu_cast<SideNoteReferenceArea>(made.get());
    if (target)
        target->begin();
    return target;
}

// Looks from the second note on, so this area keeps its first; only a cut can send part of that
// one on. With an extent of 100 and notes ending at 60, 95 and 130, the third is returned.
SideNoteArea* SideNoteReferenceArea::firstNoteToSendOn() const
{
    auto* first = zu_cast<SideNoteArea>(getFirstChild());
    if (!first || !(float(m_contentAmount.value) - float(getBPDimValue()) > ZuLength::tolerance()))
        return nullptr;
    const float foot = float(getBPDimValue()) + ZuLength::tolerance();
    for (auto* note = zu_cast<SideNoteArea>(first->getNextSibling()); note;
         note = zu_cast<SideNoteArea>(note->getNextSibling()))
        if (float(note->getPosition(s_before)) + float(note->getBPDimValue()) > foot)
            return note;
    return nullptr;
}

namespace {

// Whether `note` reaches past the foot of the area it stands in, by more than the tolerance.
bool runsPastFoot(const SideNoteArea& note, float foot)
{
    return float(note.getPosition(s_before)) + float(note.getBPDimValue()) > foot + ZuLength::tolerance();
}

} // namespace

// Tries the cut without touching the real notes. The copy stands in the region during the trial,
// so the region is changed for a while even though the method is const; every path after the copy
// is added must take it out again.
bool SideNoteReferenceArea::firstNoteCutsAtFoot() const
{
    auto* first = zu_cast<SideNoteArea>(getFirstChild());
    Area* region = getParentArea();
    if (!first || !region || !runsPastFoot(*first, float(getBPDimValue())))
        return false;
    // Cut on a copy beside this area: the cut keeps some of the note only where the copy's rest begins with a
    // piece of it.
    ZuPtr<Area> copyArea = clone(true);
    auto* copy = zu_cast<SideNoteReferenceArea>(copyArea.get());
    if (!copy)
        return false;
    region->appendChild(copy);
    copy->setBPDim(float(getBPDimValue()));
    ZuPtr<FlowReferenceArea> rest(
        copy->splitFlowReferenceArea(nullptr, FlowSplitOptions{}, KeepStrength(KeepStrength::Always)));
    bool cut = false;
    if (rest) {
        const auto* restStart = zu_cast<SideNoteArea>(rest->getFirstChildNormalArea());
        // The cut counts only if the rest starts with a continued piece, something stays in the
        // copy, and the rest is not the context's reserved reflow. A rest that starts with a whole
        // note means nothing was cut.
        cut = restStart && restStart->hasFlag(AreaFlag::HasPrevious) && copy->getFirstChildNormalArea() &&
              (!getFContext() || rest.get() != getFContext()->getReservedReflow());
        // The trial's rest is taken out of the tree and out of the chain of continued areas, so
        // that no later walk comes across it.
        if (rest->getParentNode())
            rest->getParentArea()->removeChild(rest.get());
        rest->leaveContinuedChain();
    }
    region->removeChild(copy);
    return cut;
}

SideNoteArea* SideNoteReferenceArea::cutFirstNoteAtFoot()
{
    // The extent is fixed just for the split; the former range goes back right after, before the
    // early return, so that failure leaves it unchanged too.
    const QmLengthRange saved = getBPDimRange();
    setBPDim(float(getBPDimValue()));
    ZuPtr<FlowReferenceArea> rest(
        splitFlowReferenceArea(nullptr, FlowSplitOptions{}, KeepStrength(KeepStrength::Always)));
    setBPDimRange(saved);
    if (!rest)
        return nullptr;
    // The rest comes back after the part that stays, to go on with the notes after it; the piece of the area that
    // held it goes.
    auto* piece = zu_cast<SideNoteArea>(rest->getFirstChildNormalArea());
    std::vector<ZuPtr<Area>> moving;
    // Collected first, since appending a child to this area would break the walk along the rest's
    // siblings.
    for (Area* child = rest->getFirstChildArea(); child; child = child->getNextSiblingArea())
        moving.emplace_back(child);
    for (const ZuPtr<Area>& child : moving)
        appendChild(child.get());
    if (rest->getParentNode())
        rest->getParentArea()->removeChild(rest.get());
    rest->leaveContinuedChain();
    // By now the notes are all back in this area in their old order, so giving up here loses none
    // of them.
    if (!piece || !piece->hasFlag(AreaFlag::HasPrevious))
        return nullptr;
    piece->setFootnoteFlags(FootnoteArea::ContinuedFootnote);
    setGap(*piece, 0.0f);
    return piece;
}

void SideNoteReferenceArea::sendOverflowOn(Area* next)
{
    // A first note past the foot goes on from where it is cut, where the next page has room of its measure; the
    // notes after it go on whole.
    SideNoteArea* past = nullptr;
    // The order of the tests matters: the trial comes before counterpartOn, which may create an
    // area, and both come before the real cut, which should not happen when the next page cannot
    // take the piece.
    if (auto* first = zu_cast<SideNoteArea>(getFirstChild());
        first && firstNoteCutsAtFoot() && counterpartOn(next, first->getSide()))
        past = cutFirstNoteAtFoot();
    if (!past)
        past = firstNoteToSendOn();
    if (!past)
        return;
    std::vector<ZuPtr<SideNoteArea>> going;
    for (auto* note = past; note; note = zu_cast<SideNoteArea>(note->getNextSibling()))
        going.emplace_back(note);
    std::vector<SideNoteReferenceArea*> receiving;
    for (const ZuPtr<SideNoteArea>& note : going) {
        SideNoteReferenceArea* target = counterpartOn(next, note->getSide());
        // Stopping rather than skipping keeps the order: this note and those after it stay here
        // together.
        if (!target)
            break;
        // Ahead of the notes cited on the next page, in their order.
        Area* before = nullptr;
        // Passes over notes already sent on from earlier pages. If the next page holds S, cited
        // earlier, and X, cited there, then sending A and B gives S, A, B, X, as B finds A among
        // those to pass.
        for (Area* child = target->getFirstChildArea(); child && !before; child = child->getNextSiblingArea()) {
            const Area* anchor = child->getAnchorArea();
            if (!anchor || anchor->isDescendantOf(next) || !anchor->isPrecedingOf(next))
                before = child;
        }
        if (before)
            target->insertBefore(note.get(), before);
        else
            target->appendChild(note.get());
        note->setPositionRange(QmLengthRange::fixed(0.0f));
        note->refinish2();
        if (std::ranges::find(receiving, target) == receiving.end())
            receiving.push_back(target);
    }
    // The moved notes have only a provisional position of zero, and the gaps here were set for a
    // longer stack, so both ends are aligned anew, each receiving area once.
    alignSideNotes();
    for (SideNoteReferenceArea* target : receiving)
        target->alignSideNotes();
}

// Looks only at this page. A true answer does not promise a move, since the next page may have no
// matching region. The trial cut, the costlier test, runs only when no whole note can go.
bool SideNoteReferenceArea::hasOverflowToSendOn(Area* page)
{
    auto* start = getSideNoteReferenceArea(getSideNoteRegion(page, name::start));
    auto* end = getSideNoteReferenceArea(getSideNoteRegion(page, name::end));
    for (SideNoteReferenceArea* notes : {start, end == start ? nullptr : end})
        if (notes && (notes->firstNoteToSendOn() || notes->firstNoteCutsAtFoot()))
            return true;
    return false;
}

void SideNoteReferenceArea::sendOverflowToNextPage(Area* page, Area* next)
{
    if (!page || !next)
        return;
    auto* start = getSideNoteReferenceArea(getSideNoteRegion(page, name::start));
    auto* end = getSideNoteReferenceArea(getSideNoteRegion(page, name::end));
    for (SideNoteReferenceArea* notes : {start, end == start ? nullptr : end})
        if (notes)
            notes->sendOverflowOn(next);
}

// Alignment comes last, so that the gaps fit the notes that remain once others have left for their
// citation's page.
void SideNoteReferenceArea::refinish()
{
    followCitationsToLaterPage();
    refinishSuppressDuplicateFootnote(this);
    alignSideNotes();
}

} // namespace GyrEngine
