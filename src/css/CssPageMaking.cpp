// Page making for CSS documents: the root element's model starts it, the page maker makes each page from the
// master chosen for it and carries the flow over at each overflow.
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSCounter.h"
#include "css/DisplayModels.h"
#include "css/PageMarginBoxes.h"
#include "css/RootManager.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "engine/ProgressItem.h"
#include "engine/Reflower.h"
#include "fotree/FOFlags.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerPass.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

const QmSide s_top(QmSide_top), s_bottom(QmSide_bottom), s_left(QmSide_left), s_right(QmSide_right);

bool isVertical(const Area* area)
{
    return area->hasFlag(AreaFlag::WritingModeVertical);
}

// Width and height of an upright page set as the inline and block dimensions of the area's writing mode.
void setDimensions(Area* area, ZuLength width, ZuLength height)
{
    if (isVertical(area)) {
        area->setBPDim(width);
        area->setIPDim(height);
    } else {
        area->setIPDim(width);
        area->setBPDim(height);
    }
}

// A writing-mode keyword as the area code and the formatting-object code.
std::pair<int, int> writingModeCodes(ZuName mode)
{
    switch (mode) {
    case name::rl_tb:
    case name::rl:
        return {1, 1};
    case name::rl_bt:
        return {5, 1};
    case name::tb_rl:
    case name::tb:
        return {2, 2};
    case name::tb_lr:
        return {6, 2};
    case name::bt_rl:
        return {3, 3};
    case name::bt_lr:
        return {7, 3};
    case name::lr_bt:
        return {4, 0};
    default:
        return {0, 0};
    }
}

ZuName writingModeName(const ZuValue& value)
{
    if (value.isName())
        return value.getNameValue();
    return ZuName(value.toString());
}

float sumOrZero(float a, float b)
{
    const float sum = a + b;
    return std::isnan(sum) ? 0.0f : sum;
}

XcssElement* bodyOf(XcssElement* root)
{
    if (!root)
        return nullptr;
    for (ZuCommonNS::ZuNode* child = root->getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child);
            element && element->getNamespaceUri() == name::ns_xhtml && element->getLocalName() == name::body)
            return element;
    return nullptr;
}

Area* childOfKind(const Area* parent, ZuName areaName)
{
    for (Area* child = parent ? parent->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->getAreaName() == areaName)
            return child;
    return nullptr;
}

// Closes the open areas from the context's current area up to `top`.
void closeUpTo(FContext& context, Area* top)
{
    while (context.m_currentArea && context.m_currentArea.get() != top) {
        Area* current = context.m_currentArea.get();
        if (!current->isFinished()) {
            context.finishArea();
            continue;
        }
        Area* parent = current->getParentArea();
        if (!parent)
            break;
        context.m_currentArea = parent;
    }
}

// The kinds of note whose numbers a new page starts anew.
struct RenumberedNotes
{
    bool footnotes = false, sidenotes = false;
};

// The note numbers that a page's note masters take over from the page before, footnotes and side notes.
struct NoteNumbers
{
    std::int32_t footnote = 0, sidenote = 0;

    static NoteNumbers carry(const XcssPageMaster* from, XcssPageMaster* to)
    {
        NoteNumbers carried;
        if (!from || !to)
            return carried;
        if (XcssPageFootnoteMaster* before = from->getPageFootnoteMaster(), *after = to->getPageFootnoteMaster();
            before && after)
            carried.footnote = after->noteNumber = before->noteNumber;
        if (XcssPageSidenoteMaster* before = from->getPageSidenoteMaster(), *after = to->getPageSidenoteMaster();
            before && after)
            carried.sidenote = after->noteNumber = before->noteNumber;
        return carried;
    }
    // The kinds that the page's own counter resets numbered anew: a number carried over that the refine of the
    // master changed.
    RenumberedNotes resetBy(const XcssPageMaster& master) const
    {
        const XcssPageFootnoteMaster* footnotes = master.getPageFootnoteMaster();
        const XcssPageSidenoteMaster* sidenotes = master.getPageSidenoteMaster();
        return {.footnotes = footnote != 0 && footnotes && footnotes->noteNumber != footnote,
                .sidenotes = sidenote != 0 && sidenotes && sidenotes->noteNumber != sidenote};
    }
};

// Drops the numbers of the note calls in the moved flow, and of their markers, for the kinds of note numbered
// anew; true when any was dropped. A call stands after its note element, whose subtree holds the marker.
bool renumberMovedNotes(PageRegionReferenceArea& moved, RenumberedNotes anew)
{
    if (!anew.footnotes && !anew.sidenotes)
        return false;
    bool dropped = false;
    ZuCommonNS::ZuTreeIterator walk(&moved, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode()) {
        const auto* area = zu_cast<Area>(node);
        auto* call = area ? zu_cast<XcssElement>(area->getFObject()) : nullptr;
        const bool footnote = call && anew.footnotes && zu_cast<FootnoteCallPseudoElement>(call);
        const bool sidenote = call && anew.sidenotes && zu_cast<SidenoteCallPseudoElement>(call);
        if (!footnote && !sidenote)
            continue;
        ZuCommonNS::ZuNode* note = call->getPreviousSibling();
        while (note && !zu_cast<FObject>(note))
            note = note->getPreviousSibling();
        if (!note)
            continue;
        ZuCommonNS::ZuTreeIterator inNote(note, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
        while (ZuCommonNS::ZuNode* inside = inNote.nextNode()) {
            auto* marker = zu_cast<XcssElement>(inside);
            if (marker && (footnote ? zu_cast<FootnoteMarkerPseudoElement>(marker) != nullptr
                                    : zu_cast<SidenoteMarkerPseudoElement>(marker) != nullptr)) {
                marker->removeCounters();
                call->removeCounters();
                dropped = true;
                break;
            }
        }
    }
    return dropped;
}

// The area of `copy` that stands where `area` stands in `original`; null when the two differ in shape.
Area* counterpartIn(Area* copy, const Area* original, const Area* area)
{
    std::vector<int> path;
    for (const Area* at = area; at != original; at = at->getParentArea()) {
        int index = 0;
        for (const Area* before = at->getPreviousSiblingArea(); before; before = before->getPreviousSiblingArea())
            ++index;
        path.push_back(index);
    }
    Area* found = copy;
    for (auto index = path.rbegin(); found && index != path.rend(); ++index) {
        found = found->getFirstChildArea();
        for (int i = 0; found && i < *index; ++i)
            found = found->getNextSiblingArea();
    }
    return found;
}

// A fixed box stands on every page from its own on: each that the page before holds in its region (the box itself
// or its copy) is copied into the new page's region, and what waits for later pages in it waits in the copy too.
// What the flow moved over brings its own boxes.
void repeatFixedBoxes(FContext& context, const Area* previousPage, Area* region, const Area* moved)
{
    const Area* previousRegion = nullptr;
    ZuCommonNS::ZuTreeIterator walk(const_cast<Area*>(previousPage), ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    while (ZuCommonNS::ZuNode* node = walk.nextNode())
        if (const auto* area = zu_cast<Area>(node); area && area->getAreaName() == name::PageRegionRef) {
            previousRegion = area;
            break;
        }
    if (!previousRegion || !region)
        return;
    std::vector<std::pair<Area*, ZuPtr<Area>>> copies;
    for (Area* child = previousRegion->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::FixedViewport && child != moved)
            if (ZuPtr<Area> copy = child->clone(true))
                copies.emplace_back(child, copy);
    std::vector<Area*> pending;
    {
        ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
        for (const auto& [original, copy] : copies)
            for (const ZuPtr<Area>& entry : context.m_pendingAreas)
                if (entry && entry->isDescendantOf(original))
                    if (Area* counterpart = counterpartIn(copy.get(), original, entry.get()))
                        pending.push_back(counterpart);
    }
    for (const auto& [original, copy] : copies)
        region->appendChild(copy.get());
    for (Area* area : pending)
        context.addPendingArea(area);
}

// The first block of a moved flow that vanishes when it comes first on its page loses its top space.
void suppressFirstOnPage(PageRegionReferenceArea& moved)
{
    Area* area = moved.getFirstChildArea();
    while (area && area->isFloat())
        area = area->getNextSiblingArea();
    for (; area; area = area->getFirstChildArea()) {
        auto* block = zu_cast<BlockArea>(area);
        const FObject* fo = block ? block->getGeneratedByNode() : nullptr;
        if (!fo || (fo->getFOName() != name::block && fo->getFOName() != name::block_container))
            continue;
        if (!isTrueKeyword(fo->getComputedProperty(fp::suppress_if_first_on_page).getNameValue()))
            continue;
        block->suppressIfFirstOnPage();
        block->setPosition(s_top, ZuLength(0.0f));
        block->setPosition(s_bottom, ZuLength(NAN));
        if (Area* next = block->getNextSiblingArea())
            BlockProgressItem(next, ProgressItem::ItemType::Open).resolveSpace(false);
        BlockProgressItem(&moved, ProgressItem::ItemType::Open).recalcContentAmount();
        moved.adjustSideFloatPos(true);
        return;
    }
}

// Whether an area holds something of the document: words, a float placed on the page, or any area other than the
// piece of a box going on through the page. Such pieces (blocks, their viewports, a box's columns and flows) stand
// empty on every page that a line sent on with a float taller than the page leaves behind it.
bool holdsContent(const Area& area)
{
    const ZuName kind = area.getAreaName();
    if (kind != name::Block && kind != name::BlockViewport && kind != name::MultiColumnRef && kind != name::ColumnRef &&
        kind != name::SpanRef && kind != name::FlowRef)
        return true;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (holdsContent(*child))
            return true;
    return false;
}

// Whether a piece of the page's flow keeps something: content, or the floats placed on its page, which stand in it.
// The header and footer that a table repeats in each piece it goes on in are no content of the page's own, nor are
// the empty pieces of the boxes open through the page.
bool keepsSomething(const Area& flowPiece)
{
    if (holdsOnlyRepeatedTableParts(flowPiece))
        return false;
    for (const Area* child = flowPiece.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (holdsContent(*child))
            return true;
    return false;
}

// Whether an area holds a float placed on its page.
bool holdsFloat(const Area& area)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->isFloat() || holdsFloat(*child))
            return true;
    return false;
}

// Whether a piece of the page's flow that keeps something makes progress: its last word, the rows of a table's
// header and footer left out, stands further in the document than those of the pages kept before, or it holds a
// float placed there, or no words at all (an image). A re-layout that starts a table again on each page, put on by
// floats and footnotes anchored after it that take the same room on every page, leaves only the table's header and
// an empty piece of its row there, page after page. Page floats placed one per page, after the text that anchors
// them ended, each keep their own float.
bool keepsFurther(FContext& context, const Area& flowPiece)
{
    if (const TextArea* last = FContext::lastWordIn(&flowPiece))
        return context.keepsWordsFurther(last) || holdsFloat(flowPiece);
    return !FContext::holdsWords(&flowPiece) || holdsFloat(flowPiece);
}

} // namespace

// --- The page progression, as the refiner reads it for left and right page breaks.

std::optional<ZuWritingMode> pageMakerWritingMode(const FObject& fo)
{
    const FContext* context = fo.getFContext();
    const RootManager* pages = context ? context->getRootManager() : nullptr;
    if (!pages)
        return std::nullopt;
    return static_cast<ZuWritingMode>(pages->getWritingMode());
}

// --- The root element's model.

void RootModel::startFormatting()
{
    XcssElement* root = getElement();
    FContext* context = root ? root->getFContext() : nullptr;
    if (!context) {
        BlockInsideModel::startFormatting();
        return;
    }
    m_firstPageNumber = context->m_absolutePageNumber + 1;
    context->startPageSequence(root);
    auto* document = zu_cast<XcssDocument>(root->getOwnerDocument());
    if (document)
        document->makePageMasterSet(true);
    AreaRoot* areaRoot = context->m_currentArea ? context->m_currentArea->getAreaRoot() : nullptr;
    if (areaRoot && context->m_currentArea.get() == areaRoot) {
        areaRoot->checkRequiredVersion();
        areaRoot->parseLayerSetting(root);
    }
    root->setWritingMode(static_cast<ZuWritingMode>(
        writingModeCodes(writingModeName(root->getComputedProperty(fp::writing_mode, nullptr))).second));
    // The document's language, from its root element, stored on the area root unless it holds one already (a
    // saved area tree then keeps it).
    if (areaRoot && areaRoot->getAttributeValueNS({}, fp::language.toName()).isNull())
        if (const ZuCommonNS::ZuLang lang = root->getLang(false); lang.hasLanguage()) {
            areaRoot->setTrait(fp::language, ZuValue(lang.getLanguage()));
            areaRoot->setTrait(fp::country, ZuValue(lang.getCountry()));
        }
    if (RootManager* manager = context->getRootManager())
        manager->makeFirstPage();
    Bidi::pushResetEmbedLevel(root);
    BlockInsideModel::startFormatting();
    if (Area* current = context->m_currentArea.get())
        current->setTrait(fp::line_height, current->getTrait(fp::line_height));
}

// --- The page maker.

int RootManager::quarterTurn(int degrees)
{
    const int quarters = degrees >= 0 ? (degrees + 45) / 90 : (degrees - 45) / 90;
    return (quarters & 3) * 90;
}

void RootManager::countPages(FContext& context, int step)
{
    context.m_absolutePageNumber += step;
    // The page counter may have been set to any number: it stops at the limit rather than wrap.
    context.m_pageNumber = CSSCounter::saturate(static_cast<std::int64_t>(context.m_pageNumber) + step);
    context.m_sequencePageCount += step;
    context.m_subSequencePageCount += step;
    context.m_volumePageCount += step;
}

FContext* RootManager::context() const
{
    return m_root ? m_root->getFContext() : nullptr;
}

XcssElement* RootManager::documentRoot() const
{
    // The element that started the document's page sequence: the area root's own, or, under a top element
    // that wraps html documents, the html element being formatted.
    const FContext* context = this->context();
    if (auto* root = context ? zu_cast<XcssElement>(context->m_currentPageSequence) : nullptr)
        return root;
    return m_root ? zu_cast<XcssElement>(m_root->getFObject()) : nullptr;
}

int RootManager::getWritingMode() const
{
    return m_root ? static_cast<int>((m_root->getFlags() & AreaFlag::WritingModeMask) >> AreaFlag::WritingModeShift)
                  : 0;
}

void RootManager::makeFirstPage()
{
    XcssElement* root = documentRoot();
    if (root && zu_cast<XcssDocument>(root->getOwnerDocument())) {
        XcssElement* body = bodyOf(root);
        const ZuValue mode = body && body->hasExplicitProperty(fp::writing_mode)
                                 ? body->getExplicitProperty(fp::writing_mode)
                                 : root->getComputedProperty(fp::writing_mode, nullptr);
        const auto [areaCode, objectCode] = writingModeCodes(writingModeName(mode));
        root->setWritingMode(static_cast<ZuWritingMode>(objectCode));
        if (body)
            body->setWritingMode(static_cast<ZuWritingMode>(objectCode));
        const std::uint32_t bits =
            (static_cast<std::uint32_t>(areaCode) << AreaFlag::WritingModeShift) & AreaFlag::WritingModeMask;
        m_root->setFlags((m_root->getFlags() & ~AreaFlag::WritingModeMask) | bits);
    }
    makePage(nullptr, false, false, nullptr);
}

void RootManager::makePage(PageRegionReferenceArea* moved, bool blank, bool last, Area* current)
{
    FContext* context = this->context();
    XcssElement* root = documentRoot();
    if (!context || !root)
        return;
    ZuPtr<PageRegionReferenceArea> heldMoved(moved);
    if (moved) {
        XcssPageMaster::deleteAbsolutePositionFootnote(moved);
        XcssPageMaster::deleteAbsolutePositionSidenote(moved);
        suppressFirstOnPage(*moved);
    }
    countPages(*context, 1);

    XcssPageMaster* master = getNextPageMaster(blank, last, current, true);
    if (!master)
        return;
    // Notes go on numbering from the page before unless the new page resets their counter; the calls and markers
    // that came over with the flow are numbered again when it does.
    const auto* previous = zu_cast<XcssPageMaster>(context->m_currentPageMaster);
    const NoteNumbers carried = NoteNumbers::carry(previous, master);
    master->refine();
    if (master->pageCounterChanged && master->pageCounterValue.isNumber())
        context->m_pageNumber = static_cast<std::int32_t>(master->pageCounterValue.getIntegerValue());
    context->m_currentPageMaster = master;
    const RenumberedNotes anew = carried.resetBy(*master);
    if (XcssPageFootnoteMaster* footnotes = master->getPageFootnoteMaster())
        footnotes->numbersAnew = anew.footnotes;
    if (XcssPageSidenoteMaster* sidenotes = master->getPageSidenoteMaster())
        sidenotes->numbersAnew = anew.sidenotes;
    if (moved && renumberMovedNotes(*moved, anew))
        context->reserveReflow(moved, false);

    ZuPtr<Area> previousPage(m_root->getLastChildArea());
    ZuPtr<Area> pageArea = root->generateArea(name::PageViewport, m_root);
    auto* page = zu_cast<PageViewportArea>(pageArea.get());
    if (!page)
        return;
    page->setFOPageMaster(master);
    page->setBlankPage(blank);
    page->setContentPage(!blank);
    page->setFlag(AreaFlag::HasNext);
    page->setFlag(AreaFlag::HasPrevious, context->m_sequencePageCount != 1);
    page->setPageNumber(context->m_pageNumber);
    page->setAbsPageNumber(context->m_absolutePageNumber);
    const std::uint32_t bits =
        (static_cast<std::uint32_t>(getWritingMode()) << AreaFlag::WritingModeShift) & AreaFlag::WritingModeMask;
    page->setFlags((page->getFlags() & ~AreaFlag::WritingModeMask) | bits);
    setupPageViewportArea(page);
    context->beginArea(page);

    ZuPtr<Area> reference = root->generateArea(name::PageRef, page);
    if (!reference)
        return;
    context->beginArea(reference.get());
    setupPageReferenceArea(reference.get());

    ZuPtr<Area> regionArea = root->generateArea(name::PageRegionViewport, reference.get());
    auto* region = zu_cast<RegionViewportArea>(regionArea.get());
    if (!region)
        return;
    region->setFORegion(master);
    context->beginArea(region);
    setupPageRegionViewportArea(region);

    if (!moved) {
        ZuPtr<Area> flow = root->generateArea(name::PageRegionRef, region);
        if (flow)
            context->beginArea(flow.get());
    } else {
        region->appendChild(moved);
        context->m_currentArea = moved;
    }
    if (previousPage && previousPage != pageArea)
        repeatFixedBoxes(*context, previousPage.get(), context->m_currentArea.get(), moved);
    context->m_lastAbsPageNumber = context->m_absolutePageNumber;
}

void RootManager::setupPageViewportArea(Area* page)
{
    const FObject* master = page ? page->getFOPageMaster() : nullptr;
    if (!master)
        return;
    setDimensions(page, master->getPageWidth(), master->getPageHeight());
}

void RootManager::setupPageReferenceArea(Area* reference)
{
    Area* page = reference ? reference->getParentArea() : nullptr;
    const auto* master = page ? zu_cast<XcssPageMaster>(page->getFOPageMaster()) : nullptr;
    if (!master)
        return;
    const float width = master->getPageWidth(), height = master->getPageHeight();
    const int orientation =
        quarterTurn(master->getComputedProperty(fp::reference_orientation, nullptr).getIntegerValue());
    if (auto* absolute = zu_cast<AbsoluteReferenceArea>(reference))
        absolute->setReferenceOrientation(orientation);
    const bool quarter = orientation == 90 || orientation == 270;
    setDimensions(reference, quarter ? height : width, quarter ? width : height);
}

void RootManager::setupPageRegionViewportArea(Area* regionArea)
{
    auto* region = zu_cast<RegionViewportArea>(regionArea);
    Area* reference = region ? region->getParentArea() : nullptr;
    Area* page = reference ? reference->getParentArea() : nullptr;
    auto* master = page ? zu_cast<XcssPageMaster>(page->getFOPageMaster()) : nullptr;
    if (!master)
        return;
    const float width = master->getPageWidth(), height = master->getPageHeight();
    const int orientation =
        quarterTurn(master->getComputedProperty(fp::reference_orientation, nullptr).getIntegerValue());
    const bool quarter = orientation == 90 || orientation == 270;
    const float pageWidth = quarter ? height : width, pageHeight = quarter ? width : height;
    region->setFORegion(master);

    auto against = [&](FPName property) { return lengthOrAuto(master->getComputedProperty(property, reference)); };
    auto alone = [&](FPName property) { return lengthOrAuto(master->getComputedProperty(property, nullptr)); };
    float marginTop = against(fp::margin_top), marginBottom = against(fp::margin_bottom);
    float marginLeft = against(fp::margin_left), marginRight = against(fp::margin_right);
    const float bpTop = sumOrZero(alone(fp::padding_top), alone(fp::border_top_width));
    const float bpBottom = sumOrZero(alone(fp::padding_bottom), alone(fp::border_bottom_width));
    const float bpLeft = sumOrZero(alone(fp::padding_left), alone(fp::border_left_width));
    const float bpRight = sumOrZero(alone(fp::padding_right), alone(fp::border_right_width));
    float boxWidth = alone(fp::width), boxHeight = alone(fp::height);

    // One axis: a given size takes the room it leaves from the margins, the start margin first; without one the
    // margins take what they say (auto as 0) and the size is the rest.
    auto resolve = [](float extent, float& size, float& start, float& end, float bpStart, float bpEnd) {
        if (!std::isnan(size)) {
            const float room = extent - size - bpStart - bpEnd;
            if (!std::isnan(start))
                end = room - start;
            else if (!std::isnan(end))
                start = room - end;
            else
                start = end = room * 0.5f;
        } else {
            if (std::isnan(start))
                start = 0.0f;
            if (std::isnan(end))
                end = 0.0f;
            size = extent - start - end - bpStart - bpEnd;
        }
    };
    resolve(pageWidth, boxWidth, marginLeft, marginRight, bpLeft, bpRight);
    resolve(pageHeight, boxHeight, marginTop, marginBottom, bpTop, bpBottom);

    master->setComputedProperty(fp::margin_top, ZuValue(ZuLength(marginTop)));
    master->setComputedProperty(fp::margin_bottom, ZuValue(ZuLength(marginBottom)));
    master->setComputedProperty(fp::margin_left, ZuValue(ZuLength(marginLeft)));
    master->setComputedProperty(fp::margin_right, ZuValue(ZuLength(marginRight)));

    region->setPosition(s_top, ZuLength(bpTop + marginTop));
    region->setPosition(s_bottom, ZuLength(bpBottom + marginBottom));
    region->setPosition(s_left, ZuLength(bpLeft + marginLeft));
    region->setPosition(s_right, ZuLength(bpRight + marginRight));
    setDimensions(region, ZuLength(boxWidth), ZuLength(boxHeight));
}

void RootManager::finishPage()
{
    FContext* context = this->context();
    if (!context || !context->m_currentPage)
        return;
    ZuPtr<Area> held = context->m_currentArea;
    Area* current = held.get();
    const ZuPtr<PageViewportArea> page = context->m_currentPage;
    makePageMarginBoxes(*context);
    Area* reference = childOfKind(page.get(), name::PageRef);
    if (!reference)
        return;
    for (Area* child = reference->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* viewport = zu_cast<RegionViewportArea>(child);
        if (!viewport)
            continue;
        Area* flow = zu_cast<RegionReferenceArea>(viewport->getFirstChildArea());
        if (flow) {
            if (flow->getAreaName() == name::MarginRegionRef &&
                zu_cast<XcssPageMarginMaster>(viewport->getFORegion())) {
                FContextSave save(context, true);
                context->m_currentArea = flow;
                closeUpTo(*context, flow);
            } else if (current && !current->isFinished() && current->isDescendantOf(flow)) {
                context->m_currentArea = current;
                closeUpTo(*context, flow);
            }
            if (!flow->isFinished()) {
                context->m_currentArea = flow;
                flow->finish();
                if (!flow->hasFlag(AreaFlag::HasNext))
                    if (auto* stacked = zu_cast<FlowReferenceArea>(flow))
                        stacked->expandSplitEdge();
            }
            if (flow->getAreaName() != name::MarginRegionRef && keepsSomething(*flow) && keepsFurther(*context, *flow))
                context->m_furthestKeepingPage =
                    std::max(context->m_furthestKeepingPage, context->m_absolutePageNumber);
        }
        if (!viewport->isFinished())
            viewport->finish();
    }
    context->m_currentArea = reference;
    context->finishArea();
    context->finishArea();
    // The page is final: a re-layout its flow was flagged for has run, and freeing need not keep the page before it.
    page->setReflowCheck(false);
}

void RootManager::makeNextPage(PageRegionReferenceArea* moved, bool blank, bool last)
{
    FContext* context = this->context();
    if (!context)
        return;
    ZuPtr<PageRegionReferenceArea> heldMoved(moved);
    ZuPtr<Area> heldCurrent = context->m_currentArea;
    float width = NAN;
    if (moved) {
        width = float(moved->getIPDimRange().value);
        if (Area* parent = moved->getParentArea())
            parent->removeChild(moved);
    }
    finishPage();
    makePage(moved, blank, last, heldCurrent.get());
    PageViewportArea* page = context->m_currentPage.get();
    const auto* master = page ? zu_cast<XcssPageMaster>(page->getFOPageMaster()) : nullptr;
    if (!blank && !last && master && master->getBlankOrNotBlank() == name::blank) {
        page->setBlankPage(true);
        makeNextPage(moved, blank, last);
        return;
    }
    if (!moved)
        return;
    // Formatting goes on in the deepest of the areas open before whose last piece stands in the moved flow. That
    // piece need not be the current area's own: a block whose last piece stayed behind (a float's break-before took
    // the line out of it before the page was broken) goes on in its parent's piece on the new page, not in the page
    // region outside the pieces of its ancestors made there.
    Area* target = nullptr;
    for (Area* area = heldCurrent.get(); area && !target; area = area->getParentArea())
        if (Area* last = area->getLastContinued(); last == moved || last->isDescendantOf(moved))
            target = last;
    context->m_currentArea = target ? target : moved;
    if (auto* holder =
            zu_cast<PageViewportArea>(context->m_currentArea->getAncestorOrSelfByTypeID(PageViewportArea::s_typeID)))
        if (holder != context->m_currentPage.get())
            context->m_currentPage = holder;
    // The page footnotes that came over with the flow span the new page's region, as those made on it do: left at
    // the width of the page they were made on, they could not be cut to the room of this one.
    const bool resized = std::fabs(float(moved->getIPDimRange().value) - width) > ZuLength::tolerance();
    if (resized)
        moved->spanPageFootnotes(width);
    if (blank)
        return;
    if (resized || Reflower::isNeededReflowColumn(moved)) {
        // The check flags the page when it answers; a new width is as much a reason to lay the page out again.
        if (auto* page = zu_cast<PageViewportArea>(moved->getContainingPage()))
            page->setReflowCheck(true);
        moved->notifyAddFloatReferenceArea(nullptr);
        context->prepareReflow(moved, false);
    }
}

namespace {

// Pages in a row whose flow went on whole to the next page, keeping nothing. The flow that reaches a page of the
// same body after them, with nothing formatted between, would be split the same way again: page making would go
// on for ever. The layout reached stays on the page, overflowing it (reported once).
constexpr int kMaxPagesKeepingNothing = 16;

bool followsPagesThatKeptNothing(const Area& flow)
{
    int empty = 0;
    for (const Area* piece = flow.getPreviousContinued(); piece && !keepsSomething(*piece);
         piece = piece->getPreviousContinued())
        if (++empty >= kMaxPagesKeepingNothing)
            return true;
    return false;
}

// The box of columns that ends the flow's content when its columns hold more than the room they stand in: the box
// itself is no taller than that room, so the flow's content amount does not show what passes it.
BlockViewportArea* overflowingColumnsAtTheEnd(const FlowReferenceArea& flow)
{
    for (Area* area = flow.getLastChildNormalArea(); area && !area->isLineArea();
         area = area->getLastChildNormalArea()) {
        if (!area->isViewportArea())
            continue;
        // A box that the split cut already goes on in the next piece, and the columns of the page's body, which page
        // making cuts as the page's own, are left as the split made them.
        const FObject* box = area->getFObject();
        if (area->getNextContinued() || !box || box->isRoot() || box->isBody())
            return nullptr;
        auto* viewport = zu_cast<BlockViewportArea>(area);
        auto* columns = viewport ? zu_cast<MultiColumnReferenceArea>(viewport->getFirstChildArea()) : nullptr;
        ColumnReferenceArea* last = columns ? columns->getLastColumn() : nullptr;
        const FlowReferenceArea* content = last ? last->getFlowReferenceArea() : nullptr;
        // Columns holding floats are measured by laying the floats out again: those are left as the split cut them.
        if (!content || content->hasAbsoluteFloatArea(nullptr) ||
            ZuLength::fitsWithin(last->getContentAmount().value, last->getAmountLimit(nullptr)))
            return nullptr;
        return viewport;
    }
    return nullptr;
}

// Footnotes that a split moved on to `next` gave `flow` back the room they took, which the break was weighed without:
// what still passes the page's foot goes on in front of `next` too, cut at the break the room now allows (`roomGrew`).
// So do the columns of a box at the flow's end that still hold more than their room, whether the split grew the limit
// or not: they found no break while the footnotes left them none.
void cutAgainInTheRoomGivenBack(FlowReferenceArea& flow, FlowReferenceArea& next, FObject* fo,
                                const FlowSplitOptions& options, bool roomGrew)
{
    if (flow.getNextContinued() != &next)
        return;
    BreakCondition condition;
    Area* at = nullptr;
    if (!ZuLength::fitsWithin(flow.getContentAmount().value, flow.getAmountLimit(nullptr))) {
        // Content that passes the limit after an ordinary split (floats counted in it) is left as it is.
        if (roomGrew)
            at = flow.findBreakPosArea(fo, condition, options, KeepStrength(KeepStrength::Always));
    } else if (BlockViewportArea* columns = overflowingColumnsAtTheEnd(flow)) {
        BlockViewportArea* piece = columns->splitBlockViewportArea(fo, options, KeepStrength(KeepStrength::Always));
        if (piece)
            condition = piece->getPendingBreak(); // the break the new piece starts under
        at = piece;
    }
    if (!at || at->isLeadingIn(&flow) || !condition.isAuto())
        return;
    ZuPtr<Area> made = flow.splitArea(at);
    Area* middle = made.get();
    if (!middle || middle->getNextContinued() != &next)
        return;
    // The middle piece joins `next`: its content goes in front, and the pieces of a block that both cuts made become
    // one again.
    Area* first = next.getFirstChildArea();
    Area* front = first;
    while (Area* child = middle->getLastChildArea()) {
        next.insertBefore(child, front);
        front = child;
    }
    if (Area* joint = first ? first->getPreviousSiblingArea() : nullptr;
        joint && first->getPreviousContinued() == joint && !joint->isLineArea())
        joint->unsplitArea();
    flow.setNextContinued(&next);
    next.setPreviousContinued(&flow);
    middle->setPreviousContinued(nullptr);
    middle->setNextContinued(nullptr);
    if (Area* parent = middle->getParentArea())
        parent->removeChild(middle);
    flow.finishSplitFlowReferenceArea();
}

// The flow pieces of a new page that may hold side floats carried on to it: the page's flow and the flows of the
// blocks, boxes, column sets and spans in it. Lines, floats and tables are not entered.
void collectCarryingFlows(Area& area, std::vector<FlowReferenceArea*>& flows)
{
    if (auto* flow = zu_cast<FlowReferenceArea>(&area))
        flows.push_back(flow);
    for (Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (!child->isLineArea() && !child->isInline() && !child->isFloat() &&
            child->getAreaName() != name::TableViewport && child->getAreaName() != name::TableAndCaption)
            collectCarryingFlows(*child, flows);
}

// The top edge on its page of the footnotes of the page `pageFlow` stands on, or NaN where it holds none.
float footnotesTopOnThePage(const FlowReferenceArea& pageFlow)
{
    float top = NAN;
    for (const auto& note : pageFlow.getFootnoteFloats()) {
        const FObject* fo = note ? note->getFObject() : nullptr;
        if (!fo || fo->getLocalName() != name::page_footnote_master || ZuLength::nearlyZero(note->getBPDimValue()))
            continue;
        const ZuAreaRect rect = note->getPageRect();
        const float edge = std::min(float(rect.top), float(rect.top + rect.bottom));
        top = std::isnan(top) ? edge : std::min(top, edge);
    }
    return top;
}

// Whether a side float piece of `flow` that goes on in a later piece reaches down past `limit` on its page.
bool holdsCutFloatPast(const FlowReferenceArea& flow, float limit)
{
    for (const Area* child = flow.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (const auto* piece = zu_cast<RelativeFloatArea>(child); piece && piece->hasFlag(AreaFlag::HasNext)) {
            const ZuAreaRect rect = piece->getPageRect();
            if (std::max(float(rect.top), float(rect.top + rect.bottom)) > limit + ZuLength::tolerance())
                return true;
        }
    return false;
}

// A side float cut at the foot of the pieces that the split made for the pages to come was cut against the room of
// those pages without the footnotes that came on to the new page with its flow: a piece on it that reaches down
// over those footnotes is cut again against the room it has now, and the words it no longer holds go on into the
// float's next piece. Pieces that stand clear of the footnotes keep the cut of the split.
void recutCarriedSideFloats(FlowReferenceArea& pageFlow)
{
    const float footnotesTop = footnotesTopOnThePage(pageFlow);
    if (std::isnan(footnotesTop))
        return;
    std::vector<FlowReferenceArea*> flows;
    collectCarryingFlows(pageFlow, flows);
    for (FlowReferenceArea* flow : flows)
        if (holdsCutFloatPast(*flow, footnotesTop))
            flow->recutSideFloats();
}

// The placed side float, not a note, whose anchor `area` holds among its inline areas, or null.
const RelativeFloatArea* placedSideFloatAnchoredIn(const Area& area)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (const auto* anchor = zu_cast<InlineAnchorArea>(child)) {
            const auto* side = zu_cast<RelativeFloatArea>(anchor->getFloatArea());
            if (side && side->isPlaced() && !Floater::isNote(side->getFObject()))
                return side;
        }
        if (child->isInline())
            if (const RelativeFloatArea* side = placedSideFloatAnchoredIn(*child))
                return side;
    }
    return nullptr;
}

// Whether `area`, within the set of columns `set`, holds at any depth more than blocks and lines: a float, a note or
// the anchor of one, or a block-level box of its own. An image or inline box stands whole in its line, which the cut
// keeps or moves on whole, and a table is cut between its rows, or inside a row, as the columns' cut meets it: what
// they hold counts. The side floats of the columns that `sideFloatsFitTheCut` weighed are `weighed`, with their
// anchors and the lines holding those: the cut takes them as it takes lines, and what such a line holds besides
// still counts. So does another line of the paragraph of such an anchor, or of the anchor of a side float placed
// before the set, in a piece of the box on an earlier page, that is still marked as an anchor's: the anchor stood in
// it as the float was placed, and the paragraph's lines were broken again round the anchor since.
bool holdsMoreThanBlocksAndLines(const Area& area, const Area& set, const std::vector<const Area*>& weighed)
{
    const auto isWeighed = [&](const Area* a) { return std::find(weighed.begin(), weighed.end(), a) != weighed.end(); };
    const auto anchorsWeighedOrEarlier = [&](const Area& line) {
        if (isWeighed(&line))
            return true;
        const RelativeFloatArea* side = placedSideFloatAnchoredIn(line);
        return side && !side->isDescendantOf(&set);
    };
    // Whether another line of the paragraph of `line`, before or after it, holds such an anchor.
    const auto inParagraphOfAnchor = [&](const Area& line) {
        for (const Area* a = line.getPreviousContinued(); a && a->isLineArea(); a = a->getPreviousContinued())
            if (anchorsWeighedOrEarlier(*a))
                return true;
        for (const Area* a = line.getNextContinued(); a && a->isLineArea(); a = a->getNextContinued())
            if (anchorsWeighedOrEarlier(*a))
                return true;
        return false;
    };
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const bool weighedHere = isWeighed(child);
        if (weighedHere && zu_cast<RelativeFloatArea>(child))
            continue;
        const bool anchors = child->hasFlag(AreaFlag::AnchorsFloat) || child->getAreaName() == name::BlockAnchor ||
                             child->getAreaName() == name::InlineAnchor;
        if (zu_cast<FloatReferenceArea>(child) ||
            (anchors && !weighedHere && !(child->isLineArea() && inParagraphOfAnchor(*child))) ||
            (child->isViewportArea() && !child->isInline() && child->getAreaName() != name::TableViewport) ||
            holdsMoreThanBlocksAndLines(*child, set, weighed))
            return true;
    }
    return false;
}

// Whether the side floats standing in the columns of `columns` let the cut take them with the columns, as it takes
// lines; if so, each is added to `weighed` with its anchor and the line holding that. None does where the page's cut
// left a column of the set whole before (`leftWholeBefore`): the columns after it stand beside floats as the box's
// end or a column break left them (a column of a balanced box so cut went on with one line). A float of a column
// filled before `filled` ends within its room, or goes on in a piece cut at the foot. One of `filled`, the column
// being cut, is placed, and no taller than the `room` that column has on the page or, laid out to its end, than that
// room and the room `next` of the column after it: the cut sets it whole in a column beside the lines laid out
// beside it, sends it on with them, or cuts it at a column's foot, its rest going on at the head of the next column
// beside the lines that went on with it, as the box's end cuts it. Cut as the page filled, a float taller than the
// page, with a float after it, stood past the foot with the text after it, and one that a column beside it on the
// page could not hold either, cut again at that column's foot, took the text laid out after it off the pages. A
// note, or a float measured against an area outside its column, goes where page making places it.
bool sideFloatsFitTheCut(const MultiColumnReferenceArea& columns, const ColumnReferenceArea& filled, float room,
                         float next, bool leftWholeBefore, std::vector<const Area*>& weighed)
{
    for (ColumnReferenceArea* each = columns.getFirstColumn(); each;
         each = MultiColumnReferenceArea::getNextColumn(each)) {
        const FlowReferenceArea* flow = each->getFlowReferenceArea();
        for (Area* child = flow ? flow->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
            auto* side = zu_cast<RelativeFloatArea>(child);
            if (!side)
                continue;
            const Floater floater(side);
            const ZuName reference = floater.getFloatReference();
            if (leftWholeBefore || !side->isPlaced() || floater.isNote() ||
                (reference != name::auto_ && reference != name::normal))
                return false;
            if (each == &filled) {
                const float extent = std::max(float(side->getBPDimValue()), float(side->getContentAmount().value));
                const float tolerance = float(ZuLength::tolerance());
                if (extent > room + tolerance && !(side->isFinished() && extent <= room + next + tolerance))
                    return false;
            } else if (side->runsPastItsRoom() && !side->getNextContinued()) {
                return false;
            }
            weighed.push_back(side);
            if (const Area* anchor = side->getAnchorArea()) {
                weighed.push_back(anchor);
                if (const Area* line = anchor->isInline() ? anchor->getContainingLineArea() : nullptr)
                    weighed.push_back(line);
            }
        }
        if (each == &filled)
            break;
    }
    return true;
}

// A piece of a box standing on the page of the piece before it, below it, until page making moves it on.
bool isHeldBelowPieceBefore(const Area& box)
{
    const Area* before = box.getPreviousContinued();
    return before && before->getContainingPage() == box.getContainingPage();
}

// The room `column` of `columns` has on the page, below where it stands.
float roomOnThePage(const MultiColumnReferenceArea& columns, const ColumnReferenceArea& column)
{
    return float(columns.getAmountLimit(nullptr)) - float(column.getPosition(QmSide(QmSide_before)));
}

// The room the column after `column` of `columns` has. One on the same page stands level with it, below the same
// span, and has the same room; the first of the next page starts at its head, taken to have the room the columns
// have on this page from the box's top (as much or more on a page of the same size).
float roomOfTheColumnAfter(const MultiColumnReferenceArea& columns, const ColumnReferenceArea& column)
{
    const int count = columns.getColumnCount();
    const int onPage = (column.getColumnNumber() - 1) % count + 1;
    return onPage < count ? roomOnThePage(columns, column) : float(columns.getAmountLimit(nullptr));
}

// The column being filled of an open box of columns in the page's flow itself, once it holds more than the columns
// left on the page take and a column beyond: so far past the page's foot, the lines of a paragraph running over it,
// and the blocks around it, are laid out far enough for the widows and keeps at the page's break to be weighed as
// at the box's end.
ColumnReferenceArea* columnFilledPastThePage(const FlowReferenceArea& pageFlow, Area* current)
{
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(current));
    auto* column = flow ? zu_cast<ColumnReferenceArea>(flow->getParentArea()) : nullptr;
    auto* columns = column ? zu_cast<MultiColumnReferenceArea>(column->getParentArea()) : nullptr;
    auto* box = columns ? zu_cast<BlockViewportArea>(columns->getParentArea()) : nullptr;
    if (!box || !box->isCSS() || box->isFinished() || box->hasFlag(AreaFlag::FixedBPDim) ||
        box->getContainingReferenceArea() != &pageFlow || !columns->getMultiColumnManager() ||
        columns->isBpIpSwapped() || column->isFinished() || column->getNextContinued() ||
        isHeldBelowPieceBefore(*box) || column->getColumnSpan() != 0 || MultiColumnReferenceArea::getNextColumn(column))
        return nullptr;
    const int count = columns->getColumnCount();
    if (count < 2)
        return nullptr;
    const int onPage = (column->getColumnNumber() - 1) % count + 1;
    const float room = roomOnThePage(*columns, *column);
    if (!(room > ZuLength::tolerance()))
        return nullptr;
    const float left = room * float(count - onPage + 2);
    return float(column->getContentAmount().value) > left + float(ZuLength::tolerance()) ? column : nullptr;
}

// The blocks cut at the foot of the columns of `box`, a box of columns cut as the page filled, reach that foot, as
// they do when the box's end cuts them: the page's flow, which the box fills to its foot, leaves them their own extent.
void expandCutColumns(BlockViewportArea& box)
{
    auto* columns = zu_cast<MultiColumnReferenceArea>(childNamed(&box, name::MultiColumnRef));
    if (!columns)
        return;
    for (ColumnReferenceArea* column = columns->getFirstColumnInLastSpan(nullptr);
         column && column->hasFlag(AreaFlag::HasNext); column = MultiColumnReferenceArea::getNextColumn(column))
        if (FlowReferenceArea* columnFlow = column->getFlowReferenceArea())
            columnFlow->expandSplitEdge();
}

} // namespace

// An open box of columns is cut as the page fills, as its end cuts it (with its column-fill): the columns of the
// page are filled, and what passes them goes on in a piece of the box for the next page, which the page's split then
// moves on, and where the content that follows is laid out. Cut only as it ended, the box held the whole rest of its
// content in the first column of each page it went on to, all laid out again on each of them. A set holding more than
// blocks, lines, tables and the side floats that the cut takes as it takes lines (`sideFloatsFitTheCut`), or on a
// page holding floats or notes, is left whole for the box's end, which places floats as it cuts the columns; the
// column filled is looked through once.
BlockViewportArea* RootManager::cutColumnsAsThePageFills(FContext& context, const FlowReferenceArea& pageFlow,
                                                         FObject* fo)
{
    Area* current = context.m_currentArea.get();
    ColumnReferenceArea* column = current ? columnFilledPastThePage(pageFlow, current) : nullptr;
    if (!column || column == m_columnLeftWhole.get())
        return nullptr;
    auto* columns = zu_cast<MultiColumnReferenceArea>(column->getParentArea());
    const Area* leftWhole = m_columnLeftWhole.get();
    const bool leftWholeBefore = leftWhole && leftWhole->getParentArea() == columns;
    std::vector<const Area*> weighed;
    if (!pageFlow.getFloats().empty() || !pageFlow.getFootnoteFloats().empty() ||
        childNamed(&pageFlow, name::RelativeFloat) || columns->hasAbsoluteFloatArea(nullptr) ||
        columns->hasPendingFloatReferenceArea() ||
        !sideFloatsFitTheCut(*columns, *column, roomOnThePage(*columns, *column),
                             roomOfTheColumnAfter(*columns, *column), leftWholeBefore, weighed) ||
        holdsMoreThanBlocksAndLines(*columns, *columns, weighed)) {
        m_columnLeftWhole = column;
        return nullptr;
    }
    auto* box = zu_cast<BlockViewportArea>(columns->getParentArea());
    const FObject* owner = box->getFObject();
    const bool balance = owner && owner->getComputedProperty(fp::column_fill, nullptr).getNameValue() == name::balance;
    column->splitColumn(fo, FlowSplitOptions{.balance = balance}, KeepStrength(KeepStrength::Always));
    BlockViewportArea* piece = box->splitBlockViewportArea(fo, FlowSplitOptions{}, KeepStrength(KeepStrength::Always));
    // The piece is as wide as the box, whose columns it shares, on a page of another width too (reported there when
    // narrower), as a piece that the box's end cuts off is.
    if (piece)
        piece->setIPDimRange(QmLengthRange::fixed(box->getIPDimRange().value));
    return piece;
}

// Each page made by a break at the page's end is checked in turn, in a loop rather than by a call per page: the
// floats queued at the document's end can make many thousands of pages in the last check, and a call for each grew
// the stack with them.
bool RootManager::checkColumnOverAndPaginate(bool force, FObject* fo)
{
    PageCheck check = paginateOnce(force, fo);
    const bool paginated = check != PageCheck::NoBreak;
    while (check == PageCheck::CheckTheNewPage)
        check = paginateOnce(force, fo);
    return paginated;
}

RootManager::PageCheck RootManager::paginateOnce(bool force, FObject* fo)
{
    FContext* context = this->context();
    auto* flow = context ? zu_cast<PageRegionReferenceArea>(context->getCurrentPageRegionReferenceArea()) : nullptr;
    if (!flow || flow->hasFlag(AreaFlag::HasNext))
        return PageCheck::NoBreak;
    if (followsPagesThatKeptNothing(*flow)) {
        if (m_stalledFlow != flow) {
            m_stalledFlow = flow;
            if (FObject* owner = flow->getFObject())
                owner->issueAreaOverflow(owner, ZuLength(0.0f), ZuLength(0.0f), flow, UnicodeString());
        }
        return PageCheck::NoBreak;
    }
    FlowSplitOptions options;
    options.forceSplit = force;
    const float room = flow->getAmountLimit(nullptr);
    PageRegionReferenceArea* next = nullptr;
    BlockViewportArea* cutBox = nullptr;
    if (BlockViewportArea* piece = cutColumnsAsThePageFills(*context, *flow, fo)) {
        next = zu_cast<PageRegionReferenceArea>(flow->splitFlowReferenceAreaBefore(piece));
        cutBox = next ? zu_cast<BlockViewportArea>(piece->getPreviousContinued()) : nullptr;
    }
    if (!next)
        next = zu_cast<PageRegionReferenceArea>(
            flow->splitFlowReferenceArea(fo, options, KeepStrength(KeepStrength::Always)));
    if (next) {
        ZuPtr<PageRegionReferenceArea> held(next);
        // Footnotes that the split moved on give the page back the room they took, which the break was weighed
        // without: what still passes the page's foot goes on too, and so do the columns of a box at the flow's end
        // that still hold more than their room.
        const bool roomGrew = float(flow->getAmountLimit(nullptr)) > room + ZuLength::tolerance();
        if (roomGrew || overflowingColumnsAtTheEnd(*flow)) {
            // The columns cut again here serve no re-layout while `next` stands on no page: taking back the areas
            // it goes on from would free it under the split and leave `flow` chained to it. The one reserved is
            // served once the page is made.
            const ReservedReflowHeld hold(*context);
            cutAgainInTheRoomGivenBack(*flow, *next, fo, options, roomGrew);
        }
        if (flow->isErrorIfOverflow()) {
            const float excess = float(flow->getContentAmount().value) - float(flow->getOverflowLimit());
            if (excess > ZuLength::tolerance())
                if (FObject* owner = flow->getFObject())
                    owner->issueAreaOverflow(owner, ZuLength(0.0f), ZuLength(excess), flow, UnicodeString());
        }
        flow->expandSplitEdge();
        if (cutBox)
            expandCutColumns(*cutBox);
        const BreakCondition breakValue = next->getBreakCondition();
        const bool even = context->m_absolutePageNumber % 2 == 0;
        if ((even && breakValue.value == name::even_page) || (!even && breakValue.value == name::odd_page)) {
            makeNextPage(next, true, false);
            // The force-page-count of a page group that ended may owe further blank pages.
            for (int owed = blankPagesOwed; owed > 0 && blankPagesOwed > 0; --owed)
                makeNextPage(next, true, false);
        }
        makeNextPage(next, false, false);
        if (const XcssElement* root = documentRoot())
            XcssElement::weighPageNameBreaksMovedTo(*root, *next, fo);
        if (flow->relocateFloatReferenceArea(next))
            context->reserveReflow(next, false);
        else
            next->notifyAddFloatReferenceArea(nullptr);
        recutCarriedSideFloats(*next);
        // A float's break-before that moves the object's block on is still being made: the re-layout reserved
        // meanwhile, and the check of the new page, wait until the block stands there. The last check of the
        // document, forced, is followed by no further layout to check the new page: it checks it whatever break
        // starts it, such as the one that takes a citation on to its kept footnote, else that page's footnotes
        // could stand below it.
        if ((breakValue.isAuto() || force) && (!fo || !fo->hasFlag(FOFlag::BreakingBeforeAnchor))) {
            context->checkReservedReflow();
            return PageCheck::CheckTheNewPage;
        }
        return PageCheck::Break;
    }
    const ZuName breakValue = flow->getBreakCondition().value;
    const bool odd = context->m_absolutePageNumber % 2 != 0;
    if (!((breakValue == name::even_page && odd) || (breakValue == name::odd_page && !odd)))
        return PageCheck::NoBreak;
    PageViewportArea* page = context->m_currentPage.get();
    if (page && !page->isBlankPage()) {
        XcssElement* root = documentRoot();
        if (fo && (fo == root || fo == bodyOf(root)) && page->getPageNumber() != context->m_initialPageNumber) {
            page->setPageNumber(context->m_initialPageNumber);
            --context->m_pageNumber;
        }
        if (XcssPageMaster* master = getNextPageMaster(true, false, page, true)) {
            master->refine();
            page->setFOPageMaster(master);
            context->m_currentPageMaster = master;
        }
        page->setBlankPage(true);
        page->setContentPage(false);
        setupPageViewportArea(page);
        page->clearFlag(AreaFlag::Background);
        page->begin();
        if (Area* reference = childOfKind(page, name::PageRef)) {
            setupPageReferenceArea(reference);
            if (Area* region = childOfKind(reference, name::PageRegionViewport))
                setupPageRegionViewportArea(region);
        }
    }
    makeNextPage(flow, false, false);
    return PageCheck::Break;
}

} // namespace GyrEngine
