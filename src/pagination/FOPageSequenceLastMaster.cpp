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

// The side-note reference areas of a page that hold notes, with the kind of region (start or end) they are in.
std::vector<std::pair<Area*, ZuName>> sideNotesOf(const Area* pageRef)
{
    std::vector<std::pair<Area*, ZuName>> notes;
    for (Area* viewport = pageRef ? pageRef->getFirstChildArea() : nullptr; viewport;
         viewport = viewport->getNextSiblingArea()) {
        const FObject* region = viewport->getFORegion();
        Area* held = childNamed(childNamed(viewport, name::RegionRef), name::SideNoteRef);
        if (region && held && held->getFirstChild())
            notes.emplace_back(held, region->getFOName());
    }
    return notes;
}

// The region reference area of a page whose region is of the kind `regionKind`.
Area* regionOfKind(const Area* pageRef, ZuName regionKind)
{
    for (Area* viewport = pageRef ? pageRef->getFirstChildArea() : nullptr; viewport;
         viewport = viewport->getNextSiblingArea())
        if (const FObject* region = viewport->getFORegion(); region && region->getFOName() == regionKind)
            return childNamed(viewport, name::RegionRef);
    return nullptr;
}

bool masterHasRegion(const FObject* master, ZuName regionKind)
{
    for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == regionKind)
            return true;
    return false;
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
    if (pageRef->getReferenceOrientation() !=
        normalizeReferenceOrientation(master->getComputedProperty(fp::reference_orientation).getRealValue()))
        return false;
    for (Area* viewport : flowBodies(pageRef)) {
        const auto* region = zu_cast<RegionFO>(viewport->getFORegion());
        const FObject* body = region ? bodyNamed(master, region->getRegionName()) : nullptr;
        Body old(viewport);
        if (!body) {
            // Content that the new master has no body for would be lost with the page.
            if (old.flow)
                return false;
            continue;
        }
        if (!old.complete())
            continue;
        const bool differs = sizeDiffers(old.region, master, body);
        const ZuValue count = body->getComputedProperty(fp::column_count);
        const int columns = count.isInteger() ? count.getIntegerValue() : 1;
        if (old.main->getColumnCount() != columns)
            return false;
        if (differs && (columns > 1 || old.flow->hasFlag(AreaFlag::HasPrevious)))
            return false;
    }
    // Side notes go to the region of the same side on the new page; without one the master is refused.
    const auto notes = sideNotesOf(pageRef);
    for (const auto& [held, regionKind] : notes)
        if (!masterHasRegion(master, regionKind))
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
            const bool differs = sizeDiffers(moving.region, master, body);
            if (Area* empty = childNamed(target, name::RegionRef))
                target->removeChild(empty);
            ZuPtr<Area> region = moving.region;
            target->appendChild(region.get());
            region->setIPDim(NAN);
            region->setBPDim(NAN);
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
    for (const auto& [held, regionKind] : notes)
        if (Area* region = regionOfKind(newPageRef, regionKind))
            region->appendChild(held);
    moveFixedViewports(page.get(), newPage, nullptr);
    return true;
}

bool FOPageSequence::reviseCurrentPageMaster(bool pageIsLast, int pieces, bool final)
{
    FContext* context = getFContext();
    AreaTree* tree = getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    if (!context || !root)
        return false;
    ZuPtr<FObject> old = context->m_currentPageMaster;
    const bool usedBefore = m_lastMasterUsed;
    const bool rejectedBefore = m_lastMasterRejected;
    FObject* master = getNextPageMaster(false, pageIsLast);
    m_lastMasterRejected = pageIsLast ? false : !m_lastMasterUsed;
    auto keepOld = [&] {
        context->m_currentPageMaster = old.get();
        return false;
    };
    // No master: the page keeps the one it has.
    if (!master || master == old.get())
        return keepOld();
    if (m_waitingFlow && !m_waitingFlow->m_isFinished) {
        // Another flow of the flow map still goes into this page: the choice waits for it.
        m_lastMasterPending = true;
        m_lastMasterUsed = false;
        m_lastMasterRejected = false;
        return keepOld();
    }
    if (context->m_currentFlow != static_cast<FObject*>(m_mainFlow))
        return keepOld();

    ZuPtr<Area> page = root->getLastChildArea();
    Area* pageRef = childNamed(page.get(), name::PageRef);
    if (!pageRef)
        return keepOld();
    if (pageIsLast) {
        // A page of two bodies (a spread) stays; only the choice is left pending.
        for (Area* viewport = pageRef->getFirstChildArea(); viewport && viewport->getAreaName() == name::RegionViewport;
             viewport = viewport->getNextSiblingArea()) {
            const FObject* region = viewport->getFORegion();
            if (region && region->getFOName() == name::region_body && region != context->m_currentRegion) {
                if (m_lastMasterUsed && !usedBefore) {
                    m_lastMasterPending = true;
                    m_lastMasterUsed = false;
                    m_lastMasterRejected = false;
                }
                return keepOld();
            }
        }
    }
    if (pageIsLast) {
        // A last master without a body for the flow would lose what the page holds: the choice is left to the
        // end of the sequence, which refuses that master and closes the sequence with a blank page of it.
        const auto* region = zu_cast<RegionFO>(context->m_currentRegion);
        if (region && !bodyNamed(master, region->getRegionName())) {
            m_lastMasterPending = true;
            m_lastMasterUsed = false;
            m_lastMasterRejected = false;
            return keepOld();
        }
    }
    if (rejectedBefore) {
        // The page made from a last or only master was given up already: blank pages close the sequence.
        keepOld();
        return true;
    }

    // The body of the page now, and the body that the new master would give it.
    Area* flowArea = context->getCurrentNormalFlowReferenceArea();
    Area* main = nullptr;
    for (Area* up = flowArea; up && !main; up = up->getParentArea())
        if (up->getAreaName() == name::MainRef)
            main = up;
    if (!main || main->getContainingPage() != page.get())
        for (Area* viewport : flowBodies(pageRef))
            if (Body body(viewport); body.main && !main)
                main = body.main;
    auto* columns = zu_cast<MultiColumnReferenceArea>(main);
    Area* region = main ? main->getParentArea() : nullptr;
    ColumnReferenceArea* firstColumn = columns ? columns->getFirstColumn() : nullptr;
    const FObject* body = firstBody(master);
    if (!columns || !region || !firstColumn || !body)
        return keepOld();

    const bool vertical = page->isVerticalWritingMode();
    float bodyWidth = widthOf(pageRef) - lengthOf(body, fp::margin_left) - lengthOf(body, fp::margin_right);
    float bodyHeight = heightOf(pageRef) - lengthOf(body, fp::margin_top) - lengthOf(body, fp::margin_bottom);
    float oldWidth = widthOf(region);
    float oldHeight = heightOf(region);
    if (vertical) {
        std::swap(bodyWidth, bodyHeight);
        std::swap(oldWidth, oldHeight);
    }
    const ZuValue countValue = body->getComputedProperty(fp::column_count);
    const int newColumns = countValue.isInteger() ? countValue.getIntegerValue() : 1;
    const bool rejected = m_lastMasterRejected;
    auto contentEnd = [&] {
        float largest = NAN;
        bool first = true;
        for (ColumnReferenceArea* c = firstColumn; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
            const float amount = c->getContentAmount().value;
            if (first && std::isnan(amount))
                return NAN;
            first = false;
            if (!std::isnan(amount))
                largest = std::isnan(largest) ? amount + float(c->getPosition(QmSide_before))
                                              : std::max(largest, amount + float(c->getPosition(QmSide_before)));
        }
        return largest;
    };
    bool remake = pageRef->getReferenceOrientation() !=
                  normalizeReferenceOrientation(master->getComputedProperty(fp::reference_orientation).getRealValue());
    remake = remake || !ZuLength::nearlyEqual(bodyWidth, oldWidth);
    remake = remake || (rejected && !ZuLength::nearlyEqual(bodyHeight, oldHeight));
    if (!remake && bodyHeight < oldHeight) {
        const float end = contentEnd();
        remake = !std::isnan(end) && end > bodyHeight;
    }
    if (!remake)
        remake = rejected ? columns->getColumnCount() != newColumns : columns->getColumnCount() > newColumns;
    if (!remake)
        remake = newColumns < pieces - 1 + firstColumn->getColumnNumber();

    // The page is made again from the new master.
    ZuPtr<Area> oldRegion = region;
    ZuPtr<ColumnReferenceArea> carried = firstColumn;
    dropLastPage();
    if (m_mainFlow && m_mainFlow->m_isFinished)
        m_mainFlow->m_isFinished = false;
    context->m_currentPageMaster = old.get();
    if (auto* registry = zu_cast<AbsoluteReferenceArea>(oldRegion.get()))
        registry->setNextAllFloatReferenceArea();
    columns->setNextAllFloatReferenceArea();
    makePage(carried.get(), false, final);

    // What waits in the old region and stands on the old page goes to the new one before anything is laid out
    // again, since laying out again may leave this call by the re-layout request.
    Area* flow = context->getCurrentNormalFlowReferenceArea();
    Area* newRegion = nullptr;
    for (Area* up = flow; up && !newRegion; up = up->getParentArea())
        if (zu_cast<RegionReferenceArea>(up))
            newRegion = up;
    if (flow && newRegion) {
        std::vector<ZuPtr<Area>> moving;
        for (ZuName kind : {ZuName(name::BeforeFloatRef), ZuName(name::FootnoteRef)})
            for (Area* child = oldRegion->getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (child->getAreaName() == kind)
                    moving.emplace_back(child);
        for (const ZuPtr<Area>& area : moving)
            newRegion->appendChild(area.get());
        if (!moving.empty())
            intrudeOutOfLineAreas(flow);
    }

    FlowReferenceArea* firstFlow = carried->getFlowReferenceArea();
    FlowReferenceArea* from = firstFlow;
    if (remake && firstFlow &&
        !(firstFlow->getAreaName() == name::NormalFlowRef && firstFlow->getFirstChildNormalArea())) {
        auto* next = zu_cast<ColumnReferenceArea>(carried->getNextSiblingArea());
        FlowReferenceArea* nextFlow = next ? next->getFlowReferenceArea() : nullptr;
        if (next && next->getColumnNumber() == 1 && nextFlow && nextFlow != firstFlow &&
            nextFlow->getAreaName() == name::NormalFlowRef)
            from = nextFlow;
    }
    // Content laid out again makes its fixed viewports again; those of content that stays move.
    if (context->m_currentPage)
        moveFixedViewports(page.get(), context->m_currentPage.get(), remake ? firstContentObject(from) : nullptr);

    if (!remake) {
        context->clearReservedReflow();
        if (auto* flowRef = zu_cast<FlowReferenceArea>(flow); flowRef && flowRef->isFinished()) {
            if (auto* oldFlowRegion = zu_cast<FlowReferenceArea>(oldRegion.get());
                oldFlowRegion && oldFlowRegion->getDisplayAlign() == name::justify &&
                flowRef->getContentAmount().value > flowRef->getContentAmount().optimum)
                resetJustifiedSpaces(flowRef);
            flowRef->refinish();
        }
        return false;
    }
    if (from)
        context->prepareReflow(from, false);
    context->clearReservedReflow();
    return false;
}

} // namespace GyrEngine
