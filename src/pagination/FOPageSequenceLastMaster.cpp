// FOPageSequence: the masters of last and only pages. A page is made before it is known whether it is the
// sequence's last, so its master is asked for again once that is known: when the flow ends on a page made from
// an ordinary master while a last master was passed over, and when content goes on past a page made from a last
// or only master. A page whose master changes is made again, its body content moved into it when the new body can
// take it as laid out, and laid out again otherwise.
#include "areas/AreaChildren.h"
#include "areas/AreaTree.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FOMarker.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FOFlow.h"
#include "fotree/elements/RegionFO.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"

#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// An area's extents on the page: the inline-progression dimension as width and the block-progression one as
// height, exchanged in a vertical writing mode.
float widthOf(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getBPDimValue() : area->getIPDimValue();
}

float heightOf(const Area* area)
{
    return area->isVerticalWritingMode() ? area->getIPDimValue() : area->getBPDimValue();
}

float lengthOf(const FObject* fo, FPName property)
{
    const ZuValue value = fo->getComputedProperty(property);
    return value.isNull() ? 0.0f : float(ZuLength(value));
}

// The fo:region-body of `master` with the region name `regionName`.
RegionFO* bodyNamed(const FObject* master, ZuName regionName)
{
    for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (auto* region = zu_cast<RegionFO>(child);
            region && child->getFOName() == name::region_body && region->getRegionName() == regionName)
            return region;
    return nullptr;
}

RegionFO* firstBody(const FObject* master)
{
    for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == name::region_body)
            return zu_cast<RegionFO>(child);
    return nullptr;
}

// The body region viewports of a page reference area that receive an fo:flow.
std::vector<Area*> flowBodies(const Area* pageRef)
{
    std::vector<Area*> bodies;
    for (Area* viewport = pageRef ? pageRef->getFirstChildArea() : nullptr; viewport;
         viewport = viewport->getNextSiblingArea()) {
        const FObject* region = viewport->getFORegion();
        const FObject* flow = viewport->getFOFlow();
        if (viewport->getAreaName() == name::RegionViewport && region && region->getFOName() == name::region_body &&
            flow && flow->getFOName() == name::flow)
            bodies.push_back(viewport);
    }
    return bodies;
}

// What a body region viewport holds: its region, the region's main area, the first column and that column's flow
// (a normal flow with content), each null when missing.
struct Body
{
    Area* region = nullptr;
    MultiColumnReferenceArea* main = nullptr;
    ColumnReferenceArea* column = nullptr;
    FlowReferenceArea* flow = nullptr;

    explicit Body(const Area* viewport)
    {
        region = childNamed(viewport, name::RegionRef);
        main = zu_cast<MultiColumnReferenceArea>(childNamed(region, name::MainRef));
        column = main ? main->getFirstColumn() : nullptr;
        flow = column ? column->getFlowReferenceArea() : nullptr;
        if (flow && (flow->getAreaName() != name::NormalFlowRef || !flow->getFirstChild()))
            flow = nullptr;
    }
    bool complete() const { return region && main && column && flow; }
};

// Whether the region of the old page and the body `body` of `master` differ in size.
bool sizeDiffers(const Area* region, const FObject* master, const FObject* body)
{
    const float width = master->getPageWidth() - lengthOf(body, fp::margin_left) - lengthOf(body, fp::margin_right) -
                        lengthOf(master, fp::margin_left) - lengthOf(master, fp::margin_right);
    const float height = master->getPageHeight() - lengthOf(body, fp::margin_top) - lengthOf(body, fp::margin_bottom) -
                         lengthOf(master, fp::margin_top) - lengthOf(master, fp::margin_bottom);
    return !ZuLength::nearlyEqual(widthOf(region), width) || !ZuLength::nearlyEqual(heightOf(region), height);
}

// A side-note reference area of a page that holds notes: the side it was found for and the kind of region that
// holds it, none when the notes stand in the page reference area itself for want of a region of their side.
struct HeldSideNotes
{
    Area* notes = nullptr;
    ZuName side;
    ZuName regionKind;
};

// The side notes of a page, found where the notes' own lookups put them: in the viewport of the side's region, else
// in the page reference area. Both sides may be one area, which is taken once.
std::vector<HeldSideNotes> sideNotesOf(Area* pageRef)
{
    std::vector<HeldSideNotes> held;
    Area* startRegion = SideNoteReferenceArea::getSideNoteRegion(pageRef, name::start);
    Area* endRegion = SideNoteReferenceArea::getSideNoteRegion(pageRef, name::end);
    for (auto [region, side] : {std::pair{startRegion, ZuName(name::start)},
                                std::pair{endRegion == startRegion ? nullptr : endRegion, ZuName(name::end)}}) {
        Area* notes = SideNoteReferenceArea::getSideNoteReferenceArea(region);
        if (!notes || !notes->getFirstChild())
            continue;
        const FObject* setup = region != pageRef ? region->getSetupBy() : nullptr;
        held.push_back({notes, side, setup ? setup->getFOName() : ZuName()});
    }
    return held;
}

// The side notes of a page taken back go to the page made in its place, through the same lookup: into the
// side-note reference area of their side there, or, where it has none yet, as that area. With `standingOnly`, a
// note whose citation no longer stands on the new page stays behind: its content was laid out again there, and
// that made the note again beside the new citation.
void putSideNotesBack(const std::vector<HeldSideNotes>& held, Area* newPage, bool standingOnly = false)
{
    for (const HeldSideNotes& side : held) {
        Area* region = SideNoteReferenceArea::getSideNoteRegion(newPage, side.side);
        if (!region)
            continue;
        if (standingOnly) {
            std::vector<ZuPtr<Area>> stale;
            for (Area* note = side.notes->getFirstChildArea(); note; note = note->getNextSiblingArea())
                if (const Area* anchor = note->getAnchorArea(); anchor && !anchor->isDescendantOf(newPage))
                    stale.emplace_back(note);
            for (const ZuPtr<Area>& note : stale)
                side.notes->removeChild(note.get());
            if (!side.notes->getFirstChildArea())
                continue;
        }
        Area* target = SideNoteReferenceArea::getSideNoteReferenceArea(region);
        if (!target) {
            region->appendChild(side.notes);
            continue;
        }
        std::vector<ZuPtr<Area>> moving;
        for (Area* note = side.notes->getFirstChildArea(); note; note = note->getNextSiblingArea())
            moving.emplace_back(note);
        for (const ZuPtr<Area>& note : moving)
            target->appendChild(note.get());
    }
}

// The region of the kind `regionKind` (region-start, region-end) of `master`, or null.
const FObject* regionOfKind(const FObject* master, ZuName regionKind)
{
    for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == regionKind)
            return child;
    return nullptr;
}

// Whether the side notes of a page would stand in a region of another measure on a page made from `master`, told
// from the masters before the page is made: a side region's extent is the measure of its notes' lines, and notes
// that stood on the page itself for want of a region go into the region the new master gives their side.
bool sideNotesChangeMeasureWith(const std::vector<HeldSideNotes>& held, const FObject* master)
{
    for (const HeldSideNotes& side : held) {
        const ZuName kind = !side.regionKind.isEmpty() ? side.regionKind
                            : side.side == name::start ? ZuName(name::region_start)
                                                       : ZuName(name::region_end);
        const FObject* newRegion = regionOfKind(master, kind);
        if (side.regionKind.isEmpty()) {
            if (newRegion)
                return true;
            continue;
        }
        const Area* region = side.notes->getParentArea();
        const FObject* oldRegion = region ? region->getSetupBy() : nullptr;
        if (oldRegion && newRegion &&
            !ZuLength::nearlyEqual(lengthOf(oldRegion, fp::extent), lengthOf(newRegion, fp::extent)))
            return true;
    }
    return false;
}

// Whether the side notes of a page, laid out to the measure of the regions that hold them, would stand in a region
// of another measure on the page `newPage` made in its place: their lines are then to be broken again.
bool sideNotesChangeMeasureOn(const std::vector<HeldSideNotes>& held, Area* newPage)
{
    for (const HeldSideNotes& side : held) {
        const Area* region = side.notes->getParentArea();
        const Area* newRegion = SideNoteReferenceArea::getSideNoteRegion(newPage, side.side);
        if (region && newRegion &&
            !ZuLength::nearlyEqual(region->getIPDimRange().value, newRegion->getIPDimRange().value))
            return true;
    }
    return false;
}

// Whether the page can be made again from `master` with the content of its bodies kept as laid out: the same
// reference orientation; a body of the new master for every flow that holds content, with as many columns; a body
// of another size, or side notes of another measure, only for one column whose flow begins on this page, which is
// laid out again; and a region for each side of its side notes, which go to the region of the same side.
bool takesTheBodiesAsLaidOut(const Area* pageRef, const FObject* master, const std::vector<HeldSideNotes>& sideNotes)
{
    const bool notesRemeasured = sideNotesChangeMeasureWith(sideNotes, master);
    if (pageRef->getReferenceOrientation() !=
        normalizeReferenceOrientation(master->getComputedProperty(fp::reference_orientation).getRealValue()))
        return false;
    for (Area* viewport : flowBodies(pageRef)) {
        const auto* region = zu_cast<RegionFO>(viewport->getFORegion());
        const FObject* body = region ? bodyNamed(master, region->getRegionName()) : nullptr;
        const Body laidOut(viewport);
        if (!body) {
            // Content that the new master has no body for would be lost with the page.
            if (laidOut.flow)
                return false;
            continue;
        }
        if (!laidOut.complete())
            continue;
        const bool differs = notesRemeasured || sizeDiffers(laidOut.region, master, body);
        const ZuValue count = body->getComputedProperty(fp::column_count);
        const int columns = count.isInteger() ? count.getIntegerValue() : 1;
        if (laidOut.main->getColumnCount() != columns)
            return false;
        if (differs && (columns > 1 || laidOut.flow->hasFlag(AreaFlag::HasPrevious)))
            return false;
    }
    for (const HeldSideNotes& held : sideNotes)
        if (!held.regionKind.isEmpty() && !regionOfKind(master, held.regionKind))
            return false;
    return true;
}

// The regions of the old page's bodies go to the viewports of the same flow on the page made again from `master`; a
// region whose body changed size is laid out again there, and every one when `relayOut` is set.
void moveBodies(const Area* pageRef, Area* newPageRef, const FObject* master, bool relayOut)
{
    for (Area* viewport : flowBodies(pageRef)) {
        const auto* region = zu_cast<RegionFO>(viewport->getFORegion());
        const FObject* body = region ? bodyNamed(master, region->getRegionName()) : nullptr;
        Body moving(viewport);
        if (!body || !moving.region || !moving.main)
            continue;
        for (Area* target = newPageRef ? newPageRef->getFirstChildArea() : nullptr; target;
             target = target->getNextSiblingArea()) {
            if (target->getAreaName() != name::RegionViewport || target->getFOFlow() != viewport->getFOFlow())
                continue;
            const bool differs = relayOut || sizeDiffers(moving.region, master, body);
            if (Area* empty = childNamed(target, name::RegionRef))
                target->removeChild(empty);
            ZuPtr<Area> moved = moving.region;
            target->appendChild(moved.get());
            moved->setIPDim(NAN);
            moved->setBPDim(NAN);
            if (differs && moving.complete()) {
                for (Area* area : {static_cast<Area*>(moving.main), static_cast<Area*>(moving.column),
                                   static_cast<Area*>(moving.flow)}) {
                    area->setIPDim(NAN);
                    area->setBPDim(NAN);
                }
                moving.flow->reflow();
            }
            break;
        }
    }
}

// Fixed viewports stand on the page, not in its body: they go with the content to the page made in its place, but
// for those generated from `relaidFrom` on (null: none), which laying out again makes anew.
void moveFixedViewports(Area* from, Area* to, const FObject* relaidFrom)
{
    std::vector<ZuPtr<Area>> fixed;
    for (Area* child = from->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const FObject* fo = child->getFObject();
        if (child->getAreaName() == name::FixedViewport && (!relaidFrom || (fo && fo->isPrecedingOf(relaidFrom))))
            fixed.emplace_back(child);
    }
    for (const ZuPtr<Area>& area : fixed) {
        to->appendChild(area.get());
        FOMarker::refinishMarkerPageInfo(area.get(), true, 0);
    }
}

// The object whose content a flow laid out again begins with: the first area's, below the pieces that continue
// earlier content.
const FObject* firstContentObject(const Area* flow)
{
    const Area* first = flow ? flow->getFirstChildNormalArea() : nullptr;
    while (first && first->hasFlag(AreaFlag::HasPrevious) && first->getFirstChildNormalArea())
        first = first->getFirstChildNormalArea();
    return first ? first->getFObject() : nullptr;
}

// A justified body stretched the spaces between its lines to fill its height; content kept as laid out on a page
// of another height takes them back to their optimum before the flow is finished again.
void resetJustifiedSpaces(FlowReferenceArea* flow)
{
    bool changed = false;
    auto settle = [&changed](Area* area, QmSide side) {
        QmSpace space = area->getSpace(side);
        if (!(space.range.value > space.range.optimum))
            return;
        space.range.value = space.range.optimum;
        space.range.maximum = space.range.value;
        area->setBlockSpace(side, space);
        changed = true;
    };
    for (BlockProgressItem item(flow, ProgressItem::ItemType::Open); !item.isNone(); item.nextItem()) {
        Area* area = item.getEditableArea();
        if (!area)
            break;
        if (item.getType() == ProgressItem::ItemType::Open && area->isLineArea() && !area->isLeadingIn(flow))
            settle(area, QmSide_before);
        else if (item.getType() == ProgressItem::ItemType::Close && !area->isTrailingIn(flow))
            settle(area, QmSide_after);
    }
    if (!changed)
        return;
    flow->recalcContentPosition();
    BlockProgressItem(flow, ProgressItem::ItemType::Open).recalcContentAmount();
}

// Revising the master of the page being made once it is known to be the sequence's last (or no longer the last):
// the page keeps its master, waits for the choice, or is made again from the new master, laid out again when its
// body changed. The fields are what the steps share: the masters old and new, the page and its body.
class MasterRevision
{
public:
    MasterRevision(FOPageSequence& sequence, FContext& context, Area& root, bool pageIsLast, int pieces, bool final)
        : m_sequence(sequence), m_context(context), m_root(root), m_pageIsLast(pageIsLast), m_pieces(pieces),
          m_final(final), m_old(context.m_currentPageMaster), m_usedBefore(sequence.m_lastMasterUsed),
          m_rejectedBefore(sequence.m_lastMasterRejected)
    {
    }

    bool run();
    bool keptLayout() const { return m_keptLayout; }

private:
    bool keepOld() const
    {
        m_context.m_currentPageMaster = m_old.get();
        return false;
    }
    void leaveChoicePending() const;
    bool spreadStays() const;
    bool findBodies();
    bool mustRemake() const;
    float contentEnd() const;
    void remakePage();
    void carryOutOfLineAreas(Area* flow, const std::vector<HeldSideNotes>& sideNotes) const;
    FlowReferenceArea* reflowStart(bool remake) const;
    void keepLayout(Area* flow) const;

    FOPageSequence& m_sequence;
    FContext& m_context;
    Area& m_root;
    const bool m_pageIsLast;
    const int m_pieces;
    const bool m_final;
    const ZuPtr<FObject> m_old;
    const bool m_usedBefore;
    const bool m_rejectedBefore;

    FObject* m_master = nullptr;
    ZuPtr<Area> m_page;
    Area* m_pageRef = nullptr;
    MultiColumnReferenceArea* m_columns = nullptr;
    Area* m_region = nullptr;
    ColumnReferenceArea* m_firstColumn = nullptr;
    const FObject* m_body = nullptr;
    ZuPtr<Area> m_oldRegion;
    ZuPtr<ColumnReferenceArea> m_carried;
    bool m_keptLayout = false;
};

bool MasterRevision::run()
{
    m_master = m_sequence.getNextPageMaster(false, m_pageIsLast);
    m_sequence.m_lastMasterRejected = m_pageIsLast ? false : !m_sequence.m_lastMasterUsed;
    // No master: the page keeps the one it has.
    if (!m_master || m_master == m_old.get())
        return keepOld();
    if (m_sequence.m_waitingFlow && !m_sequence.m_waitingFlow->m_isFinished) {
        // Another flow of the flow map still goes into this page: the choice waits for it.
        leaveChoicePending();
        return keepOld();
    }
    if (m_context.m_currentFlow != static_cast<FObject*>(m_sequence.m_mainFlow))
        return keepOld();

    m_page = m_root.getLastChildArea();
    m_pageRef = childNamed(m_page.get(), name::PageRef);
    if (!m_pageRef)
        return keepOld();
    if (m_pageIsLast && spreadStays())
        return keepOld();
    if (m_pageIsLast) {
        // A last master without a body for the flow would lose what the page holds: the choice is left to the
        // end of the sequence, which refuses that master and closes the sequence with a blank page of it.
        const auto* region = zu_cast<RegionFO>(m_context.m_currentRegion);
        if (region && !bodyNamed(m_master, region->getRegionName())) {
            leaveChoicePending();
            return keepOld();
        }
    }
    if (m_rejectedBefore) {
        // The page made from a last or only master was given up already: blank pages close the sequence.
        keepOld();
        return true;
    }
    if (!findBodies())
        return keepOld();

    const auto sideNotes = sideNotesOf(m_pageRef);
    bool remake = mustRemake();
    remakePage();
    // Side notes made to another measure than the new page's side regions give are made again with the content
    // that cites them.
    remake = remake || sideNotesChangeMeasureOn(sideNotes, m_context.m_currentPage.get());
    // What waits in the old region and stands on the old page goes to the new one before anything is laid out
    // again, since laying out again may leave this call by the re-layout request.
    Area* flow = m_context.getCurrentNormalFlowReferenceArea();
    carryOutOfLineAreas(flow, sideNotes);
    FlowReferenceArea* from = reflowStart(remake);
    // Content laid out again makes its fixed viewports again; those of content that stays move.
    if (m_context.m_currentPage)
        moveFixedViewports(m_page.get(), m_context.m_currentPage.get(), remake ? firstContentObject(from) : nullptr);
    if (!remake) {
        keepLayout(flow);
        m_keptLayout = true;
        if (!m_pageIsLast)
            m_sequence.m_lastMasterRejected = false;
        return false;
    }
    if (from)
        m_context.prepareReflow(from, false);
    m_context.clearReservedReflow();
    return false;
}

void MasterRevision::leaveChoicePending() const
{
    m_sequence.m_lastMasterPending = true;
    m_sequence.m_lastMasterUsed = false;
    m_sequence.m_lastMasterRejected = false;
}

// A page of two bodies (a spread) stays; only the choice is left pending, when the last master was taken now.
bool MasterRevision::spreadStays() const
{
    for (Area* viewport = m_pageRef->getFirstChildArea(); viewport && viewport->getAreaName() == name::RegionViewport;
         viewport = viewport->getNextSiblingArea()) {
        const FObject* region = viewport->getFORegion();
        if (region && region->getFOName() == name::region_body && region != m_context.m_currentRegion) {
            if (m_sequence.m_lastMasterUsed && !m_usedBefore)
                leaveChoicePending();
            return true;
        }
    }
    return false;
}

// The body of the page now, and the body that the new master would give it.
bool MasterRevision::findBodies()
{
    Area* flowArea = m_context.getCurrentNormalFlowReferenceArea();
    Area* main = nullptr;
    for (Area* up = flowArea; up && !main; up = up->getParentArea())
        if (up->getAreaName() == name::MainRef)
            main = up;
    if (!main || main->getContainingPage() != m_page.get())
        for (Area* viewport : flowBodies(m_pageRef))
            if (Body body(viewport); body.main && !main)
                main = body.main;
    m_columns = zu_cast<MultiColumnReferenceArea>(main);
    m_region = main ? main->getParentArea() : nullptr;
    m_firstColumn = m_columns ? m_columns->getFirstColumn() : nullptr;
    m_body = firstBody(m_master);
    return m_columns && m_region && m_firstColumn && m_body;
}

// Whether the content is laid out again on the new page: when its orientation, its body's width, the height a
// rejected master gave, the room for what the columns hold or their number changed.
bool MasterRevision::mustRemake() const
{
    const bool vertical = m_page->isVerticalWritingMode();
    float bodyWidth = widthOf(m_pageRef) - lengthOf(m_body, fp::margin_left) - lengthOf(m_body, fp::margin_right);
    float bodyHeight = heightOf(m_pageRef) - lengthOf(m_body, fp::margin_top) - lengthOf(m_body, fp::margin_bottom);
    float oldWidth = widthOf(m_region);
    float oldHeight = heightOf(m_region);
    if (vertical) {
        std::swap(bodyWidth, bodyHeight);
        std::swap(oldWidth, oldHeight);
    }
    const ZuValue countValue = m_body->getComputedProperty(fp::column_count);
    const int newColumns = countValue.isInteger() ? countValue.getIntegerValue() : 1;
    const bool rejected = m_sequence.m_lastMasterRejected;
    bool remake =
        m_pageRef->getReferenceOrientation() !=
        normalizeReferenceOrientation(m_master->getComputedProperty(fp::reference_orientation).getRealValue());
    remake = remake || !ZuLength::nearlyEqual(bodyWidth, oldWidth);
    remake = remake || (rejected && bodyHeight < oldHeight && !ZuLength::nearlyEqual(bodyHeight, oldHeight));
    if (!remake && bodyHeight < oldHeight) {
        const float end = contentEnd();
        remake = !std::isnan(end) && end > bodyHeight;
    }
    if (!remake)
        remake = rejected ? m_columns->getColumnCount() != newColumns : m_columns->getColumnCount() > newColumns;
    if (!remake && m_pageIsLast)
        remake = newColumns < m_pieces - 1 + m_firstColumn->getColumnNumber();
    return remake;
}

// The end of the columns' content, NaN when the first column's amount is unknown.
float MasterRevision::contentEnd() const
{
    float largest = NAN;
    bool first = true;
    for (ColumnReferenceArea* c = m_firstColumn; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
        const float amount = c->getContentAmount().value;
        if (first && std::isnan(amount))
            return NAN;
        first = false;
        if (!std::isnan(amount))
            largest = std::isnan(largest) ? amount + float(c->getPosition(QmSide_before))
                                          : std::max(largest, amount + float(c->getPosition(QmSide_before)));
    }
    return largest;
}

// The page is made again from the new master, carrying the first column on.
void MasterRevision::remakePage()
{
    m_oldRegion = m_region;
    m_carried = m_firstColumn;
    m_sequence.dropLastPage();
    if (m_sequence.m_mainFlow && m_sequence.m_mainFlow->m_isFinished)
        m_sequence.m_mainFlow->m_isFinished = false;
    m_context.m_currentPageMaster = m_old.get();
    if (auto* registry = zu_cast<AbsoluteReferenceArea>(m_oldRegion.get()))
        registry->setNextAllFloatReferenceArea();
    m_columns->setNextAllFloatReferenceArea();
    m_sequence.makePage(m_carried.get(), false, m_final);
}

// The before-floats and footnotes of the old region go to the region of the new page's flow, and the side notes of
// the old page to the new page's side regions: laid out before the revision, they are not made again unless their
// content is laid out again, and the re-layout takes back those it makes anew.
void MasterRevision::carryOutOfLineAreas(Area* flow, const std::vector<HeldSideNotes>& sideNotes) const
{
    putSideNotesBack(sideNotes, m_context.m_currentPage.get());
    Area* newRegion = nullptr;
    for (Area* up = flow; up && !newRegion; up = up->getParentArea())
        if (zu_cast<RegionReferenceArea>(up))
            newRegion = up;
    if (!flow || !newRegion)
        return;
    std::vector<ZuPtr<Area>> moving;
    for (ZuName kind : {ZuName(name::BeforeFloatRef), ZuName(name::FootnoteRef)})
        for (Area* child = m_oldRegion->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->getAreaName() == kind)
                moving.emplace_back(child);
    for (const ZuPtr<Area>& area : moving)
        newRegion->appendChild(area.get());
    if (!moving.empty())
        m_sequence.intrudeOutOfLineAreas(flow);
}

// The flow laid out again from: the carried column's, or the next column's when the carried one holds no normal
// content.
FlowReferenceArea* MasterRevision::reflowStart(bool remake) const
{
    FlowReferenceArea* firstFlow = m_carried->getFlowReferenceArea();
    if (!remake || !firstFlow ||
        (firstFlow->getAreaName() == name::NormalFlowRef && firstFlow->getFirstChildNormalArea()))
        return firstFlow;
    auto* next = zu_cast<ColumnReferenceArea>(m_carried->getNextSiblingArea());
    FlowReferenceArea* nextFlow = next ? next->getFlowReferenceArea() : nullptr;
    if (next && next->getColumnNumber() == 1 && nextFlow && nextFlow != firstFlow &&
        nextFlow->getAreaName() == name::NormalFlowRef)
        return nextFlow;
    return firstFlow;
}

// The content stays as laid out: a finished flow is finished again, its justified spaces reset when it overflows a
// justified region.
void MasterRevision::keepLayout(Area* flow) const
{
    m_context.clearReservedReflow();
    auto* flowRef = zu_cast<FlowReferenceArea>(flow);
    if (!flowRef || !flowRef->isFinished())
        return;
    if (auto* oldFlowRegion = zu_cast<FlowReferenceArea>(m_oldRegion.get());
        oldFlowRegion && oldFlowRegion->getDisplayAlign() == name::justify &&
        flowRef->getContentAmount().value > flowRef->getContentAmount().optimum)
        resetJustifiedSpaces(flowRef);
    flowRef->refinish();
}

} // namespace

bool FOPageSequence::changeToLastOrOnlyPageMaster()
{
    FContext* context = getFContext();
    AreaTree* tree = getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    if (!context || !root)
        return true;
    ZuPtr<FObject> old = context->m_currentPageMaster;
    FObject* master = getNextPageMaster(false, true);
    // No master for a last page: the page keeps the one it has.
    if (!master) {
        context->m_currentPageMaster = old.get();
        return true;
    }
    if (master == old.get())
        return true;

    ZuPtr<Area> page = root->getLastChildArea();
    Area* pageRef = childNamed(page.get(), name::PageRef);
    if (!zu_cast<PageViewportArea>(page.get()) || !pageRef)
        return false;
    const auto notes = sideNotesOf(pageRef);
    if (!takesTheBodiesAsLaidOut(pageRef, master, notes))
        return false;

    --context->m_subSequencePageCount;
    --context->m_sequencePageCount;
    --context->m_absolutePageNumber;
    --context->m_pageNumber;
    --context->m_volumePageCount;
    root->removeChild(page.get());
    context->m_currentPage = ZuPtr<PageViewportArea>(root->getLastChildArea());
    context->m_currentPageMaster = old.get();
    m_mainFlow = nullptr;
    makePage(nullptr, false, true);

    Area* newPage = root->getLastChildArea();
    Area* newPageRef = childNamed(newPage, name::PageRef);
    moveBodies(pageRef, newPageRef, master, sideNotesChangeMeasureWith(notes, master));
    putSideNotesBack(notes, newPageRef, true);
    moveFixedViewports(page.get(), newPage, nullptr);
    return true;
}

bool FOPageSequence::reviseCurrentPageMaster(bool pageIsLast, int pieces, bool final, bool* keptLayout)
{
    FContext* context = getFContext();
    AreaTree* tree = getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    if (!context || !root)
        return false;
    MasterRevision revision(*this, *context, *root, pageIsLast, pieces, final);
    const bool blankPages = revision.run();
    if (keptLayout)
        *keptLayout = revision.keptLayout();
    return blankPages;
}

} // namespace GyrEngine
