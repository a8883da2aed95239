// Page making: the next page of an XSL-FO page sequence, its page, region and body areas, and where formatting goes
// on after it.
#include "pagination/PageMaker.h"

#include "areas/AreaChildren.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "engine/Reflower.h"
#include "fotree/FOMarker.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "pagination/FOPageSequence.h"
#include "pagination/PaginationValues.h"
#include "pagination/SpreadPageMasterImpl.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// More pages than this in a row without the main flow make page making look for a way out.
constexpr int s_runLimit = 99;

const QmSide s_top(QmSide_top), s_bottom(QmSide_bottom), s_left(QmSide_left), s_right(QmSide_right);
const QmSide s_before(QmSide_before), s_after(QmSide_after), s_start(QmSide_start), s_end(QmSide_end);

ZuLength lengthOf(const FObject* fo, FPName property)
{
    return ZuLength(fo->getComputedProperty(property));
}

// Adds `b` to `a` only while `a` is a number, as running sums of lengths do.
ZuLength plus(ZuLength a, ZuLength b)
{
    return std::isnan(float(a)) ? a : ZuLength(float(a) + float(b));
}

void setWritingMode(Area* area, ZuWritingMode mode)
{
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(mode) << AreaFlag::WritingModeShift) & AreaFlag::WritingModeMask;
    area->setFlags((area->getFlags() & ~AreaFlag::WritingModeMask) | bits);
}

// Sets the dimensions of an area from its width and height in the frame given: swapped for a vertical one.
void setDimensions(Area* area, bool vertical, ZuLength inlineOrWidth, ZuLength blockOrHeight)
{
    if (vertical) {
        area->setBPDim(inlineOrWidth);
        area->setIPDim(blockOrHeight);
    } else {
        area->setIPDim(inlineOrWidth);
        area->setBPDim(blockOrHeight);
    }
}

void setPositions(Area* area, ZuLength top, ZuLength bottom, ZuLength left, ZuLength right)
{
    area->setPosition(s_top, top);
    area->setPosition(s_bottom, bottom);
    area->setPosition(s_left, left);
    area->setPosition(s_right, right);
}

void setRelativePositions(Area* area, ZuLength value)
{
    for (const QmSide& side : {s_before, s_after, s_start, s_end})
        area->setPosition(side, value);
}

// The master's child of that region kind, found by element (not by region-name).
FObject* regionOfKind(const FObject* master, ZuName kind)
{
    for (FObject* child = master->getFirstChildFO(); child; child = child->getNextSiblingFO())
        if (child->getFOName() == kind)
            return child;
    return nullptr;
}

bool precedenceIsTrue(const FObject* region)
{
    return isTrueKeyword(region->getComputedProperty(fp::precedence).getNameValue());
}

// The first block of the moved column that vanishes when it is the first thing on its page.
BlockArea* leadingSuppressibleBlock(ColumnReferenceArea* column)
{
    for (Area* area = column->getFirstChildArea(); area; area = area->getFirstChildArea()) {
        auto* block = zu_cast<BlockArea>(area);
        const FObject* fo = block ? block->getGeneratedByNode() : nullptr;
        if (fo && (zu_cast<FOBlock>(fo) || fo->getFOName() == name::block_container) &&
            isTrueKeyword(fo->getComputedProperty(fp::suppress_if_first_on_page).getNameValue()))
            return block;
    }
    return nullptr;
}

bool maximumRepeatsIsNoLimit(const FObject* specifier)
{
    return specifier->getComputedProperty(fp::maximum_repeats).getNameValue() == name::no_limit;
}

} // namespace

// ----- A block that vanishes at the top of a page.

void PageMaker::suppressLeadingSpace(ColumnReferenceArea* column)
{
    BlockArea* block = leadingSuppressibleBlock(column);
    if (!block)
        return;
    block->suppressIfFirstOnPage();
    block->setPosition(s_top, 0.0f);
    block->setPosition(s_bottom, NAN);
    for (Area* area = block->getParentArea(); area && area != column; area = area->getParentArea()) {
        if (zu_cast<FlowReferenceArea>(area))
            BlockProgressItem(area, ProgressItem::ItemType::Open).recalcContentAmount();
        if (auto* table = zu_cast<TableArea>(area))
            table->sortRowAreas(table->isFinished(), false);
        if (!area->isFinished())
            continue;
        if (area->getAreaName() == name::TableRow) {
            area->setBPDimRange(QmLengthRange{NAN, NAN, NAN, NAN});
            area->finish();
        } else {
            area->refinish();
        }
    }
    FlowReferenceArea* flow = column->getFlowReferenceArea();
    if (!flow)
        return;
    flow->recalcContentPosition();
    if (column->isFinished()) {
        const ZuLength amount = flow->getContentAmount().value;
        flow->setBPDim(amount);
        if (flow->isFinished())
            flow->refinish();
        else
            flow->finish();
        column->setBPDim(amount);
        column->refinish();
    }
}

// ----- The flow goes on in the next region of its chain, or waits.

bool PageMaker::continueInNextRegion(ColumnReferenceArea* column)
{
    auto* flow = zu_cast<FlowFO>(m_context.m_currentFlow);
    if (!flow)
        return false;
    if (flow != static_cast<FlowFO*>(m_sequence.m_mainFlow)) {
        if (!m_sequence.m_mainFlow)
            return false;
        // A further flow of a flow map that filled its region waits for a later page.
        flow->m_suspended = true;
        flow->carryColumn(column);
        return true;
    }
    auto* region = zu_cast<RegionFO>(m_context.m_currentRegion);
    RegionFO* next = region ? region->m_nextTargetRegion : nullptr;
    Area* pageReference = childNamed(m_context.m_currentPage.get(), name::PageRef);
    if (!next || !pageReference)
        return false;
    RegionViewportArea* viewport =
        RegionViewportArea::findInRun(pageReference->getFirstChildArea(), next, RegionViewportArea::Towards::Next);
    if (!viewport)
        return false;
    viewport->setFOFlow(flow);
    auto* main = zu_cast<MultiColumnReferenceArea>(childNamed(viewport->getFirstChildArea(), name::MainRef));
    if (!main)
        return false;
    if (!column) {
        m_context.m_currentRegion = viewport->getFORegion();
        return true;
    }
    ZuPtr<ColumnReferenceArea> held(column);
    const ZuLength inlineBefore = column->getIPDimValue();
    const ZuLength blockBefore = column->getBPDimValue();
    main->appendChild(column);
    main->repositionColumns();
    if (column->isFinished())
        column->refinish();
    m_context.m_currentRegion = viewport->getFORegion();
    auto* flowArea = zu_cast<NormalFlowReferenceArea>(column->getFlowReferenceArea());
    if (flowArea) {
        auto* previous = zu_cast<NormalFlowReferenceArea>(flowArea->getPreviousContinued());
        if (previous && m_sequence.hasUnlocatedOutOfLineAreas(previous))
            m_sequence.relocateOutOfLineReferenceAreas(previous, flowArea);
        // Exact comparison: any change of width, or of height of a finished flow, lays the flow out again.
        const ZuLength inlineAfter = column->getIPDimValue();
        const ZuLength blockAfter = column->getBPDimValue();
        if (!(float(inlineAfter) == float(inlineBefore)) ||
            (flowArea->isFinished() && !(float(blockAfter) == float(blockBefore))))
            m_context.prepareReflow(flowArea, false);
    }
    return true;
}

// ----- The page left behind.

bool FOPageSequence::isPageBeingLeft(const Area* page) const
{
    return page && m_pageBeingLeft && *m_pageBeingLeft == page->getAreaId();
}

void PageMaker::finishPreviousPage(ColumnReferenceArea* column, bool last)
{
    PageViewportArea* previous = m_context.m_currentPage.get();
    // Before the last page the out-of-line areas of the page left behind must stay there where they can.
    if (m_previousFlowArea) {
        // Not put back when a restart leaves the weighing by a throw: the page is then laid out again to be left,
        // its footnotes weighed as those of a page that closes.
        const std::optional<std::int32_t> outer =
            std::exchange(m_sequence.m_pageBeingLeft, previous ? std::optional(previous->getAreaId()) : std::nullopt);
        m_sequence.relocateOutOfLineAreas(m_previousFlowArea.get(), nullptr, false, false, last);
        m_sequence.m_pageBeingLeft = outer;
        // A before float placed on the page after its flow was cut moved the side floats cut there down.
        if (auto* flow = zu_cast<FlowReferenceArea>(m_previousFlowArea.get()))
            flow->recutSideFloats();
    }
    if (column) {
        // Markers of the moved content now lie on the new page.
        const int newPage = m_context.m_absolutePageNumber + 1;
        FOMarker::refinishMarkerPageInfo(column, true, newPage);
        // Fixed areas that belong to the moved content go with it.
        Area* first =
            column->getFlowReferenceArea() ? column->getFlowReferenceArea()->getFirstChildNormalArea() : nullptr;
        while (first && first->hasFlag(AreaFlag::HasPrevious) && first->getFirstChildNormalArea())
            first = first->getFirstChildNormalArea();
        const FObject* movedFrom = first ? first->getGeneratedByNode() : nullptr;
        if (movedFrom) {
            std::vector<ZuPtr<Area>> moving;
            for (Area* child = previous->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                const FObject* fo = child->getGeneratedByNode();
                if (child->getAreaName() == name::FixedViewport && fo && !fo->isPrecedingOf(movedFrom))
                    moving.emplace_back(child);
            }
            for (const ZuPtr<Area>& area : moving) {
                m_page->appendChild(area.get());
                FOMarker::refinishMarkerPageInfo(area.get(), true, newPage);
            }
        }
    }
    closeEmptyFlowOfABlankPage(previous, column);
    m_sequence.finishPage();
}

// A forced blank page made without a column (a parity break at a change of span, several blank pages in a row)
// opens a column and flow of its own for the flow, which nothing enters and no column break closes: when the next
// page is made straight after it, they close with the page, as page finishing closes only the areas of the region.
void PageMaker::closeEmptyFlowOfABlankPage(PageViewportArea* page, const ColumnReferenceArea* column)
{
    Area* flow = m_previousFlowArea.get();
    if (!page->isBlankPage() || !flow || flow->isFinished() || flow->hasChildNodes() ||
        flow->getContainingPage() != page)
        return;
    auto* own = zu_cast<ColumnReferenceArea>(flow->getParentArea());
    if (!own || own == column)
        return;
    flow->finish();
    if (!own->isFinished())
        own->finish();
}

// ----- Counting and numbering.

void PageMaker::countPage(ColumnReferenceArea* column)
{
    m_pageNumber = m_context.m_initialPageNumber + m_context.m_sequencePageCount;
    m_context.m_pageNumber = m_pageNumber;
    // The document's first page opens the first volume, also when it is made again after being dropped.
    if (m_context.m_absolutePageNumber == 0)
        m_context.m_volumeNumber = 1;
    else if (m_page->getOutputVolumeBreak())
        ++m_context.m_volumeNumber;
    ++m_context.m_subSequencePageCount;
    ++m_context.m_volumePageCount;
    ++m_context.m_sequencePageCount;
    ++m_context.m_absolutePageNumber;
    Area* asked = m_context.m_lastFootnoteNumberArea.get();
    if (!asked || !column)
        return;
    bool inColumn = false;
    for (Area* area = asked; area && !inColumn; area = area->getParentArea())
        inColumn = area == column;
    if (inColumn) {
        m_context.m_lastFootnotePage = m_pageNumber;
        if (m_context.m_lastFootnoteColumn != 0)
            m_context.m_lastFootnoteColumn = 1;
    } else {
        m_context.m_lastFootnoteNumberArea = nullptr;
    }
}

// ----- The page viewport area.

void PageMaker::setUpPage(FObject* master, bool blank)
{
    m_page->setFOPageMaster(master);
    m_page->setBlankPage(blank);
    m_page->setContentPage(!blank);
    m_page->setFlag(AreaFlag::HasPrevious, m_context.m_sequencePageCount != 1);
    m_page->setFlag(AreaFlag::HasNext);
    m_page->setPageNumber(m_pageNumber);
    m_page->setAbsPageNumber(m_context.m_absolutePageNumber);
    m_page->setAbsVolumeNumber(m_context.m_volumeNumber);
    if (master) {
        const ZuWritingMode mode = master->getWritingMode();
        setWritingMode(m_page.get(), mode);
        m_vertical = isVertical(mode);
        const ZuLength width = master->getPageWidth();
        const ZuLength height = master->getPageHeight();
        setDimensions(m_page.get(), m_vertical, width, height);
    }
    m_context.beginArea(m_page.get());
}

// ----- Areas of the page.

void PageMaker::buildPageReferenceArea(FObject* master)
{
    m_pageReference = m_sequence.generateArea(name::PageRef, m_page.get());
    Area* reference = m_pageReference.get();
    if (!reference)
        return;
    if (auto* alternatives = zu_cast<FORepeatablePageMasterAlternatives>(m_context.m_currentSubSequence))
        if (alternatives->getConditionKinds() != 0)
            reference->setTrait(fp::page_master_condition_kinds, ZuValue(alternatives->getConditionKinds()));
    m_context.beginArea(reference);
    const ZuLength top = lengthOf(master, fp::margin_top), bottom = lengthOf(master, fp::margin_bottom);
    const ZuLength left = lengthOf(master, fp::margin_left), right = lengthOf(master, fp::margin_right);
    setPositions(reference, top, bottom, left, right);
    const int orientation =
        normalizeReferenceOrientation(master->getComputedProperty(fp::reference_orientation).getIntegerValue());
    if (auto* absolute = zu_cast<AbsoluteReferenceArea>(reference))
        absolute->setReferenceOrientation(orientation);
    const ZuLength width = float(master->getPageWidth()) - float(left) - float(right);
    const ZuLength height = float(master->getPageHeight()) - float(top) - float(bottom);
    const bool quarter = orientation == 90 || orientation == 270;
    m_pageWidth = quarter ? height : width;
    m_pageHeight = quarter ? width : height;
    setDimensions(reference, reference->isVerticalWritingMode(), m_pageWidth, m_pageHeight);
}

void PageMaker::buildRegion(FObject* master, RegionFO* region, ColumnReferenceArea* column)
{
    m_context.m_currentRegion = region;
    const ZuName kind = region->getFOName();

    // The flow this region receives: a flow map's source list goes on with its next unfinished flow.
    auto* flow = zu_cast<FlowFO>(m_sequence.getFlowByRegion(region));
    std::set<const FlowFO*> passed;
    while (flow && flow->m_isFinished && flow->m_nextFlow && flow != m_context.m_currentFlow &&
           passed.insert(flow).second)
        flow = flow->m_nextFlow;
    m_regionFlow = flow;

    ZuPtr<Area> viewportArea = m_sequence.generateArea(name::RegionViewport, m_pageReference.get());
    auto* viewport = zu_cast<RegionViewportArea>(viewportArea.get());
    if (!viewport)
        return;
    m_regionViewport = viewportArea;
    viewport->setFOFlow(flow);
    viewport->setFORegion(region);
    m_context.beginArea(viewport);

    m_regionReference = ZuPtr<RegionReferenceArea>(m_sequence.generateArea(name::RegionRef, viewport));
    RegionReferenceArea* reference = m_regionReference.get();
    if (!reference)
        return;
    if (flow && flow->hasExplicitProperty(fp::line_grid_mode)) {
        const ZuName mode = flow->getComputedProperty(fp::line_grid_mode).getNameValue();
        if (mode == name::new_ || mode == name::create)
            for (FPName property :
                 {fp::line_height, fp::font_size, fp::font_family, fp::font_style, fp::font_weight, fp::font_stretch})
                reference->setTrait(property, flow->getComputedProperty(property));
    }
    m_context.beginArea(reference);
    const FObject* orientationSource = m_sequence.m_referenceOrientationFromRegion
                                           ? static_cast<const FObject*>(region)
                                           : static_cast<const FObject*>(&m_sequence);
    m_regionOrientation = normalizeReferenceOrientation(
        orientationSource->getComputedProperty(fp::reference_orientation).getIntegerValue());
    reference->setReferenceOrientation(m_regionOrientation);
    m_bpBefore = float(lengthOf(region, fp::padding_before)) + float(lengthOf(region, fp::border_before_width));
    m_bpAfter = float(lengthOf(region, fp::padding_after)) + float(lengthOf(region, fp::border_after_width));
    m_bpStart = float(lengthOf(region, fp::padding_start)) + float(lengthOf(region, fp::border_start_width));
    m_bpEnd = float(lengthOf(region, fp::padding_end)) + float(lengthOf(region, fp::border_end_width));
    m_regionFlowArea = nullptr;

    if (zu_cast<FORegionBody>(region))
        buildBody(region, column);
    else if (kind == name::region_before || kind == name::region_after)
        buildBeforeAfter(master, region);
    else if (kind == name::region_start || kind == name::region_end)
        buildStartEnd(master, region);

    setPositions(reference, 0.0f, 0.0f, 0.0f, 0.0f);

    // The first body region that can take the main flow is where formatting goes on.
    auto* mainFlow = zu_cast<FOFlow>(flow);
    if (!m_regions.flow && mainFlow && m_regionFlowArea &&
        (!mainFlow->m_isFinished || column || m_sequence.hasUnlocatedOutOfLineAreas(m_regionFlowArea) ||
         m_sequence.hasUnlocatedFloatReferenceArea(m_regionFlowArea)) &&
        (!m_sequence.m_mainFlow || m_sequence.m_mainFlow == mainFlow)) {
        m_regions.flow = mainFlow;
        m_regions.flowArea = m_regionFlowArea;
        m_regions.bodyRegion = region;
        m_context.m_lastFlowPageNumber = m_context.m_absolutePageNumber;
    }
}

void PageMaker::buildBody(RegionFO* region, ColumnReferenceArea* column)
{
    m_regions.bodyMet = true;
    placeBodyRegion(region);
    if (zu_cast<KZNOSpreadRegion>(region) && SpreadPageMasterImpl::isOnSecondPage(region)) {
        showSpreadSource(region, column);
        return;
    }

    auto* main =
        zu_cast<MultiColumnReferenceArea>(m_sequence.generateArea(name::MainRef, m_regionReference.get()).get());
    if (!main)
        return;
    m_context.beginArea(main);
    if (!m_regionFlow) {
        m_context.finishArea();
        return;
    }
    auto* flow = zu_cast<FOFlow>(m_regionFlow);
    BodyColumn body = openBodyColumn(main, flow, column);
    if (!body.column)
        return;
    setRelativePositions(main, 0.0f);
    setRelativePositions(body.column, 0.0f);
    if (body.flowArea)
        setRelativePositions(body.flowArea, 0.0f);
    bringWaitingOutOfLineAreas(main, flow, column, body);
    setColumnWidth(region, main, body);
    reportNoRoom(region, body.column);
    moveFloatsOfPreviousPage(main, column, body.flowArea);
    m_regionFlowArea = body.flowArea;
}

void PageMaker::placeBodyRegion(RegionFO* region)
{
    Area* viewport = m_regionViewport.get();
    RegionReferenceArea* reference = m_regionReference.get();
    const ZuLength top = lengthOf(region, fp::margin_top), bottom = lengthOf(region, fp::margin_bottom);
    const ZuLength left = lengthOf(region, fp::margin_left), right = lengthOf(region, fp::margin_right);
    const float width = float(m_pageWidth) - float(left) - float(right);
    const float height = float(m_pageHeight) - float(top) - float(bottom);
    setPositions(viewport, top, bottom, left, right);
    const ZuLength borderPadding[4] = {m_bpBefore, m_bpAfter, m_bpStart, m_bpEnd};
    const QmSide relative[4] = {s_before, s_after, s_start, s_end};
    for (int i = 0; i < 4; ++i)
        viewport->setPosition(relative[i], float(viewport->getPosition(relative[i])) + float(borderPadding[i]));
    const float c1 =
        m_vertical ? width - float(m_bpBefore) - float(m_bpAfter) : width - float(m_bpStart) - float(m_bpEnd);
    const float c2 =
        m_vertical ? height - float(m_bpStart) - float(m_bpEnd) : height - float(m_bpBefore) - float(m_bpAfter);
    setDimensions(viewport, m_vertical, c1, c2);
    setPositions(reference, 0.0f, 0.0f, 0.0f, 0.0f);
    const bool quarter = m_regionOrientation == 90 || m_regionOrientation == 270;
    setDimensions(reference, reference->isVerticalWritingMode(), quarter ? c2 : c1, quarter ? c1 : c2);
}

// The second page of a spread shows what the first laid out in the region of the same source name.
void PageMaker::showSpreadSource(RegionFO* region, const ColumnReferenceArea* column)
{
    const UnicodeString source = SpreadPageMasterImpl::getSourceRegionName(region);
    const auto recorded = m_context.m_regionMap.find(source);
    Area* first =
        recorded != m_context.m_regionMap.end() && recorded->second ? recorded->second->getFirstChildArea() : nullptr;
    if (!first) {
        m_sequence.issueError(QmEngineErrorCode::NoAreaOnFirstSpreadPage, source);
        return;
    }
    ZuPtr<Area> copy = first->clone(false);
    m_regionReference->appendChild(copy.get());
    for (Area* child = first->getFirstChildArea(); child && child != column; child = child->getNextSiblingArea())
        copy->appendChild(child->clone(true).get());
}

PageMaker::BodyColumn PageMaker::openBodyColumn(MultiColumnReferenceArea* main, FOFlow* flow,
                                                ColumnReferenceArea* column)
{
    if (flow && flow != m_sequence.m_mainFlow && !flow->m_isFinished && flow->getCarriedColumn()) {
        // A suspended flow goes on with the columns it carried.
        ZuPtr<ColumnReferenceArea> carried = flow->takeCarriedColumn();
        for (ZuPtr<ColumnReferenceArea> moving = carried; moving;) {
            ZuPtr<ColumnReferenceArea> following(MultiColumnReferenceArea::getNextColumn(moving.get()));
            main->appendChild(moving.get());
            moving->notifyAddFloatReferenceArea(nullptr);
            if (moving->isFinished())
                moving->refinish();
            moving = following;
        }
        return {carried.get(), zu_cast<NormalFlowReferenceArea>(carried->getFlowReferenceArea()), true};
    }
    if (column && column->getFOFlow() == m_regionFlow) {
        // The column that overflowed on the previous page, with the columns after it. (Finishing that page has
        // already cleared the context's current flow, so the column's own flow is what tells.)
        const float carriedWidth = column->getIPDimValue();
        ZuPtr<ColumnReferenceArea> moving(column);
        while (moving) {
            ZuPtr<ColumnReferenceArea> following(MultiColumnReferenceArea::getNextColumn(moving.get()));
            main->appendChild(moving.get());
            // Its footnotes stood above the after floats the column had on the page before, measured against that
            // page's room: here they stand above its after floats on this page.
            floatwalk::alignFootnotesToAfterFloats(*moving);
            if (moving->isFinished())
                moving->refinish();
            moving = following;
        }
        return {column, zu_cast<NormalFlowReferenceArea>(column->getFlowReferenceArea()), false, carriedWidth};
    }
    auto* fresh = zu_cast<ColumnReferenceArea>(m_sequence.generateArea(name::ColumnRef, main).get());
    if (!fresh)
        return {};
    m_context.beginArea(fresh);
    auto* flowArea = zu_cast<NormalFlowReferenceArea>(m_sequence.generateArea(name::NormalFlowRef, fresh).get());
    if (flowArea)
        m_context.beginArea(flowArea);
    return {fresh, flowArea, false};
}

// The piece of the flow on the page before, whose waiting out-of-line areas come along to this page's flow.
void PageMaker::bringWaitingOutOfLineAreas(MultiColumnReferenceArea* main, FOFlow* flow, ColumnReferenceArea* column,
                                           BodyColumn& body)
{
    Area* previousPiece = nullptr;
    Area* previousFlow = m_previousFlowArea.get();
    auto lastColumnFlow = [&]() -> Area* {
        ColumnReferenceArea* last = m_previousMain ? m_previousMain->getLastColumn() : nullptr;
        return last ? last->getFlowReferenceArea() : nullptr;
    };
    if (flow == m_sequence.m_mainFlow) {
        bool takeFirstOfLastSpan = false;
        if (previousFlow && previousFlow != body.flowArea) {
            // A flow that came onto this page among the moved columns no longer stands on the page left behind:
            // what waits there is reached through the last column that stayed.
            previousPiece = previousFlow->isDescendantOf(main) ? lastColumnFlow() : previousFlow;
            takeFirstOfLastSpan = true;
        } else if (previousFlow) {
            previousPiece = lastColumnFlow();
        } else if (!body.flowArea) {
            previousPiece = lastColumnFlow();
        } else if (column) {
            previousPiece =
                column->getFlowReferenceArea() ? column->getFlowReferenceArea()->getPreviousContinued() : nullptr;
        } else {
            takeFirstOfLastSpan = true;
        }
        if (takeFirstOfLastSpan && m_previousMain && !m_previousMain->getFirstChildArea())
            if (ColumnReferenceArea* first = main->getFirstColumnInLastSpan(nullptr))
                body.flowArea = zu_cast<NormalFlowReferenceArea>(first->getFlowReferenceArea());
    } else if (body.resumed) {
        previousPiece = body.flowArea ? body.flowArea->getPreviousContinued() : nullptr;
    } else if (FContextSave* save = flow ? flow->getSavedContext() : nullptr) {
        previousPiece = save->getSaved() ? save->getSaved()->m_currentArea.get() : nullptr;
    }
    if (previousPiece && previousPiece != body.flowArea && m_sequence.hasUnlocatedOutOfLineAreas(previousPiece))
        m_sequence.relocateOutOfLineReferenceAreas(previousPiece, body.flowArea);
}

// The column's width on this page: one column's of the set, or the whole set's. A column carried on is weighed
// against the width it was laid out at: one of automatic width (a span, the column of a body without columns)
// already answers this page's once it stands here, and a span moved whole, that has no piece before it to compare
// with, kept the lines of a wider page.
void PageMaker::setColumnWidth(RegionFO* region, MultiColumnReferenceArea* main, const BodyColumn& body)
{
    ColumnReferenceArea* column = body.column;
    const ZuLength laidOutWidth = std::isnan(body.carriedWidth) ? column->getIPDimValue() : body.carriedWidth;
    const ZuValue count = region->getComputedProperty(fp::column_count);
    const int columns = count.isInteger() ? count.getIntegerValue() : 1;
    if (column->getColumnSpan() == 0 && columns > 1) {
        const ZuLength columnWidth = main->getColumnWidth();
        if (differs(laidOutWidth, columnWidth))
            m_regions.widthChanged = true;
        column->setIPDim(columnWidth);
        column->setPosition(s_end, NAN);
    } else {
        if (differs(laidOutWidth, main->getIPDimValue()))
            m_regions.widthChanged = true;
        column->setIPDim(NAN);
    }
    if (FlowReferenceArea* columnFlow = column->getFlowReferenceArea())
        columnFlow->setIPDim(NAN);
}

// Floats of the previous page that no longer fit there move here; the moved flow is laid out again once they are
// placed. A float laid out on a page of another width or height is laid out again in that re-layout, in this page's
// room: its anchor stays on a page before, which no layout of this page goes back to. Without a flow going on here
// (it ended beside the anchor), no re-layout comes, and the floats of this page are laid out again at once.
void PageMaker::moveFloatsOfPreviousPage(MultiColumnReferenceArea* main, ColumnReferenceArea* column,
                                         NormalFlowReferenceArea* flowArea)
{
    const bool sent = FOPageSequence::sendFloatsOn(m_previousMain.get(), main, m_previousRegion.get(),
                                                   m_regionReference.get(), FOPageSequence::FloatsGoOn::WithPageMaking);
    if (!sent)
        return;
    const bool mainResized = main && main->receivesFloatsOfAnotherSize(false);
    const bool regionResized = m_regionReference && m_regionReference->receivesFloatsOfAnotherSize(false);
    if (column) {
        if (FlowReferenceArea* moved = column->getFlowReferenceArea())
            m_context.reserveReflow(moved, false);
    } else if ((mainResized || regionResized) && flowArea) {
        Reflower(flowArea, false).reflowFloat();
    }
}

// Margins, borders and padding (or the gaps of too many columns) that take the whole page leave the flow no room:
// each line would overflow a page of its own. The region says so once, as an overflow by what it lacks.
void PageMaker::reportNoRoom(RegionFO* region, const ColumnReferenceArea* column)
{
    if (region->m_noRoomReported)
        return;
    // The dimensions as set: a derived range would hide by how much they fall short.
    const Area* reference = m_regionReference.get();
    const float columnWidth = column->getStoredIPDimRange().value;
    const float width = std::isnan(columnWidth) ? float(reference->getStoredIPDimRange().value) : columnWidth;
    const float height = reference->getStoredBPDimRange().value;
    const auto lacking = [](float length) { return !std::isnan(length) && length <= float(ZuLength::tolerance()); };
    if (!lacking(width) && !lacking(height))
        return;
    region->m_noRoomReported = true;
    const auto shortfall = [&](float length) { return lacking(length) ? std::max(0.0f, -length) : 0.0f; };
    // Not tied to this page's areas: the report concerns every page of the master, and this page may still be
    // taken back and made again.
    m_sequence.issueAreaOverflow(region, shortfall(width), shortfall(height), nullptr, {});
}

void PageMaker::buildBeforeAfter(FObject* master, RegionFO* region)
{
    Area* viewport = m_regionViewport.get();
    ZuLength extent = lengthOf(region, fp::extent);
    if (!std::isnan(float(extent)))
        extent = std::max(0.0f, float(extent) - (float(m_bpAfter) + float(m_bpBefore)));
    viewport->setBPDim(extent);
    const bool before = region->getFOName() == name::region_before;
    viewport->setPosition(s_before, before ? m_bpBefore : ZuLength(NAN));
    viewport->setPosition(s_after, before ? ZuLength(NAN) : m_bpAfter);
    ZuLength start = m_bpStart, end = m_bpEnd;
    if (!precedenceIsTrue(region)) {
        if (FObject* side = regionOfKind(master, name::region_start))
            start = plus(start, lengthOf(side, fp::extent));
        if (FObject* side = regionOfKind(master, name::region_end))
            end = plus(end, lengthOf(side, fp::extent));
    }
    viewport->setPosition(s_start, start);
    viewport->setPosition(s_end, end);
    const float inlineRoom = float(m_pageReference->getIPDimValue()) - float(start) - float(end);
    const float x = m_vertical ? float(extent) : inlineRoom, y = m_vertical ? inlineRoom : float(extent);
    setDimensions(viewport, m_vertical, x, y);
    const bool quarter = m_regionOrientation == 90 || m_regionOrientation == 270;
    setDimensions(m_regionReference.get(), m_regionReference->isVerticalWritingMode(), quarter ? y : x,
                  quarter ? x : y);
}

void PageMaker::buildStartEnd(FObject* master, RegionFO* region)
{
    Area* viewport = m_regionViewport.get();
    ZuLength extent = lengthOf(region, fp::extent);
    if (!std::isnan(float(extent)))
        extent = float(extent) - (float(m_bpEnd) + float(m_bpStart));
    viewport->setBPDim(extent);
    const bool start = region->getFOName() == name::region_start;
    viewport->setPosition(s_start, start ? m_bpStart : ZuLength(NAN));
    viewport->setPosition(s_end, start ? ZuLength(NAN) : m_bpEnd);
    ZuLength before = m_bpBefore, after = m_bpAfter;
    if (FObject* side = regionOfKind(master, name::region_before); side && precedenceIsTrue(side))
        before = plus(before, lengthOf(side, fp::extent));
    if (FObject* side = regionOfKind(master, name::region_after); side && precedenceIsTrue(side))
        after = plus(after, lengthOf(side, fp::extent));
    viewport->setPosition(s_before, before);
    viewport->setPosition(s_after, after);
    const float blockRoom = float(m_pageReference->getBPDimValue()) - float(before) - float(after);
    const float x = m_vertical ? blockRoom : float(extent), y = m_vertical ? float(extent) : blockRoom;
    setDimensions(viewport, m_vertical, x, y);
    const bool quarter = m_regionOrientation == 90 || m_regionOrientation == 270;
    setDimensions(m_regionReference.get(), m_regionReference->isVerticalWritingMode(), quarter ? y : x,
                  quarter ? x : y);
}

// ----- Whether the masters can still give the main flow a place.

bool PageMaker::mastersCannotMoveOn(FObject* previousConditional) const
{
    if (m_sequence.m_mastersExhausted)
        return true;
    FObject* specifier = m_context.m_currentSubSequence;
    if (!specifier)
        return true;
    const bool repeatable = zu_cast<FORepeatablePageMasterReference>(specifier) != nullptr;
    const bool alternatives = zu_cast<FORepeatablePageMasterAlternatives>(specifier) != nullptr;
    if ((repeatable || (alternatives && m_context.m_currentConditionalReference == previousConditional)) &&
        maximumRepeatsIsNoLimit(specifier))
        return true;
    const bool limited = (repeatable || alternatives) && !maximumRepeatsIsNoLimit(specifier);
    if ((zu_cast<FOSinglePageMasterReference>(specifier) || limited) && !specifier->getNextSiblingFO())
        return !(alternatives && m_context.m_currentConditionalReference != previousConditional);
    return false;
}

bool PageMaker::mayRunOn() const
{
    FObject* specifier = m_context.m_currentSubSequence;
    if (specifier && !zu_cast<FOSinglePageMasterReference>(specifier) && !maximumRepeatsIsNoLimit(specifier))
        return true;
    const FOPageSequence::ForcePageCount rule = FOPageSequence::getForcePageCount(&m_sequence);
    return rule.mode != FOPageSequence::ForcePageCount::Mode::Nothing && rule.getLastBlankPages(&m_context, -1) > 0;
}

// ----- Whether the moved column must be laid out again.

bool PageMaker::needsRelayout(ColumnReferenceArea* column, NormalFlowReferenceArea* flow) const
{
    if (m_regions.widthChanged)
        return true;
    auto* previous = zu_cast<ColumnReferenceArea>(column->getPreviousContinued());
    if (previous && differs(column->getIPDimValue(), previous->getIPDimValue()))
        return true;
    if (!m_sequence.m_lastMasterUsed && column->hasFlag(AreaFlag::HasNext) && previous &&
        differs(column->getBPDimValue(), previous->getBPDimValue()))
        return true;
    if (m_sequence.isNeededReflowColumn(flow))
        return true;
    // A piece cut before its page was made could not see the footnotes carried over onto that page. Where they
    // leave it too little room for what it holds, it is laid out again beside them, and may leave them the page.
    if (column->hasFlag(AreaFlag::HasNext) &&
        !ZuLength::fitsWithin(flow->getContentAmount().value, flow->getBPDimValue()) &&
        (breaksearch::startsWithCarriedFootnote(*flow, column) ||
         breaksearch::startsWithCarriedFootnote(*flow, breaksearch::pageFootnoteHolderOf(*flow))))
        return true;
    if (flow->isFinished() && flow->getColumnCount() > 1 && flow->getBreakCondition().value == name::page &&
        !ZuLength::fitsWithin(flow->getContentAmount().value, flow->getBPDimValue()))
        return true;
    // A relatively placed float laid out against the shape of the old page.
    for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() != name::RelativeFloat)
            continue;
        for (Area* area = child; auto* relative = zu_cast<RelativeFloatArea>(area); area = area->getNextSiblingArea())
            if (relative->needReflow())
                return true;
        break;
    }
    return false;
}

// ----- One page.

ColumnReferenceArea* PageMaker::makeOnePage(ColumnReferenceArea* column, bool blank, bool last)
{
    ZuPtr<ColumnReferenceArea> held(column);
    if (column)
        suppressLeadingSpace(column);
    if (continueInNextRegion(column))
        return nullptr;
    notePreviousFlow();

    AreaTree* tree = m_sequence.getAreaTree();
    Area* root = tree ? tree->getAreaRoot() : nullptr;
    m_page = ZuPtr<PageViewportArea>(m_sequence.generateArea(name::PageViewport, root));
    if (!m_page)
        return nullptr;
    PageViewportArea* previous = m_context.m_currentPage.get();
    m_previousPageOpen = previous && !previous->isFinished();
    if (m_previousPageOpen)
        finishPreviousPage(column, last);

    countPage(column);
    const MastersBefore before{m_context.m_currentPageMaster, m_context.m_currentConditionalReference};
    FObject* master = chooseMaster(blank, last, before.master);
    if (!master)
        return nullptr;
    setUpPage(master, blank);
    buildRegions(master, column);
    if (m_previousPageOpen) {
        m_sequence.refinishSideNoteAreas(previous);
        SideNoteReferenceArea::sendOverflowToNextPage(previous, m_page.get());
    }
    reportNoPlaceForTheFlow(master, column, blank, last, before);
    return enterPage(column, blank, root);
}

// The normal flow that is current when the page is asked for, with the main reference area and the region it
// stands in.
void PageMaker::notePreviousFlow()
{
    m_previousFlowArea = m_context.getCurrentNormalFlowReferenceArea();
    m_previousMain = nullptr;
    m_previousRegion = nullptr;
    if (!m_previousFlowArea)
        return;
    for (Area* area = m_previousFlowArea->getParentArea(); area && !m_previousMain; area = area->getParentArea())
        if (area->getAreaName() == name::MainRef)
            m_previousMain = ZuPtr<MultiColumnReferenceArea>(area);
    if (m_previousMain)
        for (Area* area = m_previousMain->getParentArea(); area && !m_previousRegion; area = area->getParentArea())
            m_previousRegion = ZuPtr<RegionReferenceArea>(area);
}

// The master of the new page, else that of the page before; none (after a fatal report) when there is neither:
// without any master there is nothing to build the page from.
FObject* PageMaker::chooseMaster(bool blank, bool last, FObject* previousMaster)
{
    FObject* master = m_sequence.getNextPageMaster(blank, last);
    if (!master)
        master = previousMaster;
    if (!master)
        m_sequence.issueError(QmEngineErrorCode::NextPageMasterNotFound,
                              nameOf(m_sequence.getRequiredProperty(fp::master_reference)).toString());
    return master;
}

// The page's reference area and the regions of its master, one of which must be the body.
void PageMaker::buildRegions(FObject* master, ColumnReferenceArea* column)
{
    m_regions = {};
    buildPageReferenceArea(master);
    if (m_pageReference)
        for (auto* region = zu_cast<RegionFO>(master->getFirstChildFO()); region;
             region = zu_cast<RegionFO>(region->getNextSiblingFO()))
            buildRegion(master, region, column);
    if (!m_regions.bodyMet)
        m_sequence.issueError(QmEngineErrorCode::NotGiven, u"fo:region-body");
}

// A page with no place for the main flow is reported where page making cannot move on to a master that has one,
// and where the last page of the flow has none.
void PageMaker::reportNoPlaceForTheFlow(FObject* master, const ColumnReferenceArea* column, bool blank, bool last,
                                        const MastersBefore& before)
{
    const auto masterName = [&] { return nameOf(master->getComputedProperty(fp::master_name)).toString(); };
    if (m_sequence.m_mainFlow && !m_regions.flow) {
        if (!blank && !m_previousFlowArea && before.master && mastersCannotMoveOn(before.conditional))
            m_sequence.issueError(QmEngineErrorCode::FlowNotAssignedOnPage, masterName());
        else if (m_context.m_absolutePageNumber - m_context.m_lastFlowPageNumber > s_runLimit && !mayRunOn())
            m_sequence.issueError(QmEngineErrorCode::FlowNotAssignedOnPage, masterName());
    }
    if (!blank && last && column && m_sequence.m_lastMasterUsed && !m_regions.flow)
        m_sequence.issueError(QmEngineErrorCode::FlowNotAssignedOnPage, masterName());
}

// Formatting goes on in the page's flow, laid out again where the column it takes over was laid out for another
// page; a column that the page has no place for is answered, to go on to the page after it, unless it belongs to
// a later page.
ColumnReferenceArea* PageMaker::enterPage(ColumnReferenceArea* column, bool blank, Area* root)
{
    if (!m_regions.flow && column) {
        if (column->getPageNumber() <= m_pageNumber)
            return column;
        m_context.m_currentArea = nullptr;
    } else {
        m_context.m_currentArea = m_regions.flowArea;
        m_context.m_currentFlow = m_regions.flow;
        m_context.m_currentRegion = m_regions.bodyRegion;
        const bool carried = column && !blank && m_regions.flowArea &&
                             column->getFlowReferenceArea() == static_cast<FlowReferenceArea*>(m_regions.flowArea);
        // A piece cut before its page was made cut its side floats against the room of a page without the
        // footnotes and page floats carried on to it.
        if (carried)
            m_regions.flowArea->recutSideFloats();
        if (carried && needsRelayout(column, m_regions.flowArea)) {
            // Laid out again while the block a float's break moves on stands out of the tree, the page would be
            // filled without it, and its float sent on past it: the re-layouts wait until the block stands here.
            if (m_sequence.m_breakingBeforeAnchor) {
                m_context.reserveReflow(m_regions.flowArea, false);
            } else {
                m_context.checkReservedReflow();
                m_context.prepareReflow(m_regions.flowArea, false);
            }
        }
    }
    if (!m_context.m_currentArea)
        m_context.m_currentArea = root;
    if (column)
        column->notifyAddFloatReferenceArea(nullptr);
    return nullptr;
}

// ----- The entry point.

void FOPageSequence::makePage(ColumnReferenceArea* column, bool blank, bool last)
{
    FContext* context = getFContext();
    if (!context)
        return;
    // Each page's rendering lock is held from the moment it starts being finished until page making returns, in
    // page order.
    std::vector<std::unique_ptr<ZuCommonNS::ZuScopedLock>> locks;
    // The masters of the pages made for one column that found no place: a repeated master means that the whole
    // cycle of masters gives the column no place.
    std::set<const FObject*> mastersTried;
    PageMaker maker(*this, *context);
    ZuPtr<ColumnReferenceArea> carried(column);
    for (;;) {
        PageViewportArea* previous = context->m_currentPage.get();
        if (previous && !previous->isFinished())
            locks.push_back(std::make_unique<ZuCommonNS::ZuScopedLock>(previous->getRenderingPageLock()));
        ZuPtr<ColumnReferenceArea> homeless(maker.makeOnePage(carried.get(), blank, last));
        if (!homeless)
            return;
        if (!mastersTried.insert(context->m_currentPageMaster).second) {
            FlowReferenceArea* flow = homeless->getFlowReferenceArea();
            issueAreaOverflow(this, 0.0f, homeless->getContentAmount().value,
                              flow ? static_cast<Area*>(flow) : homeless.get(), {});
            context->m_currentArea = getAreaTree() ? getAreaTree()->getAreaRoot() : nullptr;
            return;
        }
        carried = homeless;
        blank = false;
        last = false;
    }
}

} // namespace GyrEngine
