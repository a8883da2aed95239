// FOPageSequence: making the footnote and before-float reference areas of a page, sizing them and taking their
// room from the text, footnotes aligned after the text, waiting pieces moving to their column or page, and the
// side-note areas of a finished page.
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/MainReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/MultiColumnManager.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/notes/OutOfLineRelocation.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"
#include "traits/QmSide.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using notes::ancestorNamed;
using notes::childNamed;
using notes::nextNormalSibling;
using ZuCommonNS::zu_cast;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);

template <class Kind> Kind* childOf(const Area* parent, ZuName areaName)
{
    return zu_cast<Kind>(childNamed(parent, areaName));
}

template <class Kind> Kind* ancestorOf(const Area* area)
{
    for (Area* a = area ? area->getParentArea() : nullptr; a; a = a->getParentArea())
        if (auto* found = zu_cast<Kind>(a))
            return found;
    return nullptr;
}

// Whether the first child area of `holder` of one of the names is followed by a further piece of the same name: it
// waits for its page or column. One walk over the children answers for every name.
bool hasWaitingPiece(const Area* holder, std::initializer_list<ZuName> areaNames)
{
    std::uint32_t seen = 0; // the names whose first area was met, one bit each
    for (const Area* child = holder ? holder->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea()) {
        const ZuName childName = child->getAreaName();
        std::uint32_t bit = 1;
        for (ZuName areaName : areaNames) {
            if (childName == areaName && !(seen & bit)) {
                seen |= bit;
                const auto* next = zu_cast<Area>(child->getNextSibling());
                if (next && next->getAreaName() == areaName)
                    return true;
            }
            bit <<= 1;
        }
        if (seen == (1u << areaNames.size()) - 1)
            return false;
    }
    return false;
}

// The waiting pieces after the first area of `areaName` in `holder`.
std::vector<ZuPtr<Area>> waitingPieces(const Area* holder, ZuName areaName)
{
    std::vector<ZuPtr<Area>> pieces;
    const Area* first = childNamed(holder, areaName);
    for (auto* next = first ? zu_cast<Area>(first->getNextSibling()) : nullptr; next && next->getAreaName() == areaName;
         next = zu_cast<Area>(next->getNextSibling()))
        pieces.emplace_back(next);
    return pieces;
}

// A waiting piece taken to the region of the page it waited for, laid out again there when that region is of another
// width than the one it was laid out in.
void placeInRegion(Area* piece, Area* region)
{
    const bool otherWidth =
        std::fabs(float(piece->getIPDimValue()) - float(region->getIPDimValue())) > float(ZuLength::tolerance());
    region->appendChild(piece);
    if (otherWidth)
        if (auto* notes = zu_cast<FlowReferenceArea>(piece))
            notes->reflow();
}

// A waiting piece of footnotes taken to a page that has footnotes of its own already: the page keeps one footnote
// area, whose first footnotes are those carried on to it, as they were cited before the page's own. The piece's
// place in its chain goes to that area where the area begins no chain of its own.
void joinLocatedFootnotes(Area* piece, Area* located)
{
    auto* separator = zu_cast<FootnoteArea>(located->getFirstChildNormalArea());
    if (separator && !separator->isSeparator())
        separator = nullptr;
    Area* before = separator ? separator->getNextSiblingArea() : located->getFirstChildArea();
    std::vector<ZuPtr<Area>> moving;
    for (Area* child = piece->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        auto* note = zu_cast<FootnoteArea>(child);
        if (!note || !note->isSeparator() || !separator)
            moving.emplace_back(child);
    }
    for (const ZuPtr<Area>& child : moving) {
        auto* note = zu_cast<FootnoteArea>(child.get());
        located->insertBefore(child.get(), note && note->isSeparator() ? located->getFirstChildArea() : before);
    }
    Area* previous = piece->hasFlag(AreaFlag::HasPrevious) ? piece->getPreviousContinued() : nullptr;
    Area* next = piece->hasFlag(AreaFlag::HasNext) ? piece->getNextContinued() : nullptr;
    piece->setPreviousContinued(nullptr);
    piece->setNextContinued(nullptr);
    const bool takesPlace = !located->hasFlag(AreaFlag::HasPrevious) && !located->hasFlag(AreaFlag::HasNext);
    if (previous)
        previous->setNextContinued(takesPlace ? located : nullptr);
    if (next)
        next->setPreviousContinued(takesPlace ? located : nullptr);
    if (takesPlace) {
        located->setPreviousContinued(previous);
        located->setNextContinued(next);
    }
    if (ZuCommonNS::ZuNode* parent = piece->getParentNode())
        parent->removeChild(piece);
    if (located->isFinished())
        located->refinish();
}

// The last normal child of a footnote area, when it is a footnote with a citation.
FootnoteArea* lastCitedFootnote(const Area* notes)
{
    for (Area* child = notes ? notes->getLastChildArea() : nullptr; child; child = child->getPreviousSiblingArea()) {
        if (!child->isNormalArea())
            continue;
        auto* note = zu_cast<FootnoteArea>(child);
        return note && note->getAnchorArea() ? note : nullptr;
    }
    return nullptr;
}

// Footnotes stand at the foot of their holder; taller than it, they start at its top and overflow at the foot, so
// that what they hold stays on the page.
void placeAtFoot(Area* notes, const Area* holder, float extent)
{
    const float room = holder ? float(holder->getBPDimValue()) : float(ZuLength::autoLength());
    if (extent > room + ZuLength::tolerance())
        notes->setPosition(s_before, 0.0f);
    else if (ZuLength::nearlyZero(notes->getPosition(s_before)))
        notes->setPosition(s_before, ZuLength::autoLength()); // back at the foot (footnotes aligned before keep theirs)
}

bool hasNormalChild(const Area* area)
{
    return area && area->getFirstChildNormalArea();
}

// The reference area of the text that cites `footnote`: that of its citation, or for a citation in a table cell the
// flow the table stands in, which goes on where the cell ends with its table.
Area* citingReferenceArea(const FootnoteArea* footnote)
{
    Area* reference = footnote ? footnote->getAnchorArea()->getContainingReferenceArea() : nullptr;
    if (reference && reference->getAreaName() == name::TableCell)
        if (Area* flow = ancestorNamed(reference, name::NormalFlowRef))
            return flow;
    return reference;
}

// The maximum footnote height may cut a page's footnotes only while the text citing the last one stays on the
// page: otherwise the footnotes keep their whole room.
bool pageClampApplies(const Area* notes, const Area* region)
{
    Area* reference = citingReferenceArea(lastCitedFootnote(notes));
    Area* piece = reference ? reference->getLastContinued() : nullptr;
    while (piece && piece->getPreviousContinued() && piece->getPreviousContinued()->isDescendantOf(region))
        piece = piece->getPreviousContinued();
    return piece && piece->isDescendantOf(region) && hasNormalChild(piece);
}

bool columnClampApplies(const Area* notes, const Area* column)
{
    Area* reference = citingReferenceArea(lastCitedFootnote(notes));
    Area* piece = reference ? reference->getLastContinued() : nullptr;
    return piece && piece->isDescendantOf(column) && hasNormalChild(piece);
}

} // namespace

float FOPageSequence::footnoteRoom(const Area* notes, const Area* holder) const
{
    const float amount = notes->getContentAmount().value;
    const FContext* context = getFContext();
    if (!context || !context->m_currentRegion)
        return amount;
    const float limit = context->m_currentRegion->getComputedProperty(fp::footnote_max_height).getLengthValue();
    if (std::isnan(limit) || !(limit > ZuLength::tolerance()) || !(amount > limit))
        return amount;
    const bool cut =
        holder->getAreaName() == name::ColumnRef ? columnClampApplies(notes, holder) : pageClampApplies(notes, holder);
    return cut ? limit : amount;
}

Area* FOPageSequence::generateFootnoteReferenceArea(Area* flow, ZuName position)
{
    FContext* context = getFContext();
    if (!context || !flow)
        return nullptr;
    Area* parent =
        FOFootnote::isColumnPosition(position) ? flow->getParentArea() : ancestorOf<RegionReferenceArea>(flow);
    if (!parent)
        return nullptr;
    ZuPtr<Area> made = generateArea(name::FootnoteRef, parent);
    auto* notes = zu_cast<FootnoteReferenceArea>(made.get());
    if (!notes)
        return nullptr;
    notes->setPosition(s_before, ZuLength::autoLength());
    context->beginArea(notes);
    notes->setTrait(fp::display_align, ZuValue(ZuName(name::after)));

    if (FObject* separatorFlow = getFlow(name::xsl_footnote_separator)) {
        ZuPtr<Area> separator = generateArea(name::Footnote, notes);
        if (separator) {
            context->beginArea(separator.get());
            doStaticContentFormatting(separatorFlow);
            while (context->m_currentArea && !separator->isFinished())
                context->finishArea();
            separator->setTrait(fp::keep_with_next, ZuValue(ZuName(name::always)));
            separator->setFlag(AreaFlag::Unbreakable);
        }
    }
    // The footnote region of the body may lay the footnotes out in columns.
    const FObject* body = context->m_currentRegion;
    for (FObject* child = body ? body->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO())
        if (zu_cast<KZNOFootnoteRegion>(child))
            if (Area* inner = generateFootnoteColumns(notes, child, context))
                return inner;
    return notes;
}

Area* FOPageSequence::generateFootnoteColumns(Area* notes, FObject* footnoteRegion, FContext* context)
{
    const ZuValue count = footnoteRegion->getComputedProperty(fp::column_count);
    if (!count.isInteger() || count.getIntegerValue() < 2)
        return nullptr;
    const auto begin = [context](Area* area) {
        if (context)
            context->beginArea(area);
        else
            area->begin();
    };
    // The viewport itself is not begun: the multi-column area inside takes the width of the footnote area.
    ZuPtr<Area> viewport = footnoteRegion->generateArea(name::BlockViewport, notes);
    ZuPtr<Area> made = viewport ? footnoteRegion->generateArea(name::MultiColumnRef, viewport.get()) : ZuPtr<Area>();
    auto* columns = zu_cast<MultiColumnReferenceArea>(made.get());
    if (!columns)
        return nullptr;
    columns->setMultiColumnManager(makeZu<MultiColumnManager>(columns).get());
    begin(columns);
    const ZuLength width = columns->getColumnWidth();
    ZuPtr<Area> column = generateArea(name::ColumnRef, columns);
    if (!column)
        return nullptr;
    begin(column.get());
    column->setIPDim(width);
    column->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
    ZuPtr<Area> inner = generateArea(name::FootnoteRef, column.get());
    if (!inner)
        return nullptr;
    begin(inner.get());
    inner->setIPDim(width);
    return inner.get();
}

Area* FOPageSequence::generateBeforeFloatReferenceArea(Area* flow)
{
    FContext* context = getFContext();
    Area* region = ancestorOf<RegionReferenceArea>(flow);
    if (!context || !region)
        return nullptr;
    ZuPtr<Area> made = generateArea(name::BeforeFloatRef, region);
    if (!made)
        return nullptr;
    made->setPosition(s_after, ZuLength::autoLength());
    context->beginArea(made.get());
    if (FObject* separatorFlow = getFlow(name::xsl_before_float_separator)) {
        ZuPtr<Area> separator = generateArea(name::BeforeFloat, made.get());
        if (separator) {
            context->beginArea(separator.get());
            doStaticContentFormatting(separatorFlow);
            while (context->m_currentArea && !separator->isFinished())
                context->finishArea();
        }
    }
    return made.get();
}

bool FOPageSequence::hasBeforeFloatSeparator() const
{
    return getFlow(name::xsl_before_float_separator) != nullptr;
}

void FOPageSequence::alignFootnote(Area* region)
{
    auto* main = childOf<MultiColumnReferenceArea>(region, name::MainRef);
    if (!main)
        return;
    // Footnotes aligned before start where the text above them ends.
    const auto moveUp = [](Area* text, float free, Area* notes) {
        if (!(free > 0.0f))
            return;
        const float after = text->getPosition(s_after);
        if (!std::isnan(after))
            text->setPosition(s_after, after + free);
        notes->setPosition(s_before, float(text->getBPDimValue()) + float(text->getPosition(s_before)));
        notes->setPosition(s_after, ZuLength::autoLength());
    };
    const auto firstNote = [](const Area* notes) {
        auto* first = zu_cast<FootnoteArea>(notes ? notes->getFirstChildNormalArea() : nullptr);
        if (first && first->isSeparator())
            first = zu_cast<FootnoteArea>(nextNormalSibling(first));
        return first;
    };
    if (Area* notes = childOf<FootnoteReferenceArea>(region, name::FootnoteRef))
        if (FootnoteArea* first = firstNote(notes); first && first->getFootnoteAlign() == name::before)
            moveUp(main, float(main->getBPDimValue()) - float(main->getContentAmountMultiCol(-1).value), notes);
    for (ColumnReferenceArea* column = main->getFirstColumn(); column;
         column = MultiColumnReferenceArea::getNextColumn(column)) {
        Area* flow = childNamed(column, name::NormalFlowRef);
        Area* notes = childOf<FootnoteReferenceArea>(column, name::FootnoteRef);
        if (!flow || !notes)
            continue;
        if (FootnoteArea* first = firstNote(notes); first && first->getFootnoteAlign() == name::before)
            moveUp(flow, float(flow->getBPDimValue()) - float(flow->getContentAmount().value), notes);
    }
}

void FOPageSequence::intrudeOutOfLineAreas(Area* flow)
{
    auto* column = zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
    auto* main = zu_cast<MainReferenceArea>(column ? column->getParentArea() : nullptr);
    if (!main)
        return;
    auto* region = zu_cast<RegionReferenceArea>(main->getParentArea());
    const float oldExtent = main->getBPDimValue();

    float beforeAmount = 0.0f;
    if (auto* floats = childOf<FlowReferenceArea>(region, name::BeforeFloatRef)) {
        beforeAmount = floats->getContentAmount().value;
        floats->setBPDim(beforeAmount);
    }
    main->setPosition(s_before, beforeAmount);

    float afterAmount = 0.0f;
    bool footnotesResized = false;
    if (auto* notes = childOf<FootnoteReferenceArea>(region, name::FootnoteRef)) {
        // Footnotes in the columns of the footnote region are balanced again before they are measured.
        if (FootnoteReferenceArea* inner = notes->getMulticolInner(); inner && inner != notes)
            notes->refinish();
        afterAmount = footnoteRoom(notes, region);
        footnotesResized = !ZuLength::nearlyEqual(notes->getBPDimValue(), afterAmount);
        notes->setBPDim(afterAmount);
        placeAtFoot(notes, region, afterAmount);
    }
    main->setPosition(s_after, afterAmount);
    // The page's after floats stand on its footnotes: once these are sized anew, the floats are placed again and
    // leave the text the room above them. The refinish of the footnotes that follows finds its extent set already
    // and does not tell the region.
    if (footnotesResized && region && !region->getFloats().empty())
        region->notifyAddFloatReferenceArea(nullptr);

    QmCompoundRect shape;
    if (main->hasAbsoluteFloatArea(nullptr))
        shape = main->getFlowIntrusionRect(nullptr);

    for (ColumnReferenceArea* c = column; c; c = MultiColumnReferenceArea::getNextColumn(c)) {
        Area* columnFlow = childNamed(c, name::NormalFlowRef);
        if (!columnFlow)
            continue;
        auto* notes = childOf<FlowReferenceArea>(c, name::FootnoteRef);
        if (!notes) {
            columnFlow->setPosition(s_after, 0.0f);
            continue;
        }
        float amount = footnoteRoom(notes, c);
        notes->setBPDim(amount);
        placeAtFoot(notes, c, amount);
        if (!shape.isEmpty() && !std::isnan(amount))
            amount += notes::floatsAtFoot(shape, c);
        columnFlow->setPosition(s_after, amount);
    }

    if (oldExtent > float(main->getBPDimValue()))
        relocateOutOfLineAreas(flow, nullptr, true, false, false);
}

bool FOPageSequence::hasUnlocatedOutOfLineAreas(const Area* flow)
{
    auto* column = zu_cast<ColumnReferenceArea>(flow ? flow->getParentArea() : nullptr);
    const Area* region = column ? ancestorOf<RegionReferenceArea>(column) : nullptr;
    return hasWaitingPiece(region, {name::BeforeFloatRef, name::FootnoteRef}) ||
           hasWaitingPiece(column, {name::FootnoteRef});
}

bool FOPageSequence::hasUnlocatedFloatReferenceArea(const Area* flow) const
{
    auto* multi = ancestorOf<MultiColumnReferenceArea>(flow);
    if (multi && multi->hasPendingFloatReferenceArea())
        return true;
    auto* region = ancestorOf<RegionReferenceArea>(flow);
    return region && region->hasPendingFloatReferenceArea();
}

void FOPageSequence::refinishSideNoteAreas(Area* page)
{
    if (!page)
        return;
    SideNoteReferenceArea* start =
        SideNoteReferenceArea::getSideNoteReferenceArea(SideNoteReferenceArea::getSideNoteRegion(page, name::start));
    SideNoteReferenceArea* end =
        SideNoteReferenceArea::getSideNoteReferenceArea(SideNoteReferenceArea::getSideNoteRegion(page, name::end));
    for (SideNoteReferenceArea* notes : {start, end == start ? nullptr : end}) {
        if (!notes)
            continue;
        if (notes->isFinished())
            notes->refinish();
        else
            notes->finish();
    }
}

bool FOPageSequence::relocateOutOfLineReferenceAreas(Area* from, Area* to)
{
    auto* column = zu_cast<ColumnReferenceArea>(from ? from->getParentArea() : nullptr);
    if (!column)
        return false;
    auto* toColumn = zu_cast<ColumnReferenceArea>(to ? to->getParentArea() : nullptr);
    if (to && !toColumn)
        return false;
    const float epsilon = ZuLength::tolerance();
    Area* target = to;
    bool moved = false;

    for (const ZuPtr<Area>& piece : waitingPieces(column, name::FootnoteRef)) {
        if (!to && !toColumn) {
            // No next column yet: the waiting footnotes get one of this page, unless this is the last.
            if (column->getColumnNumber() >= column->getColumnCount())
                continue;
            const float ipd = column->getIPDimValue();
            auto* set = zu_cast<MultiColumnReferenceArea>(column->getParentArea());
            const float gap = set ? float(set->getColumnSpacing()) : 0.0f;
            ZuPtr<Area> made = generateArea(name::ColumnRef, column->getParentArea());
            toColumn = zu_cast<ColumnReferenceArea>(made.get());
            if (!toColumn)
                continue;
            toColumn->setIPDim(ipd);
            toColumn->setPosition(s_before, column->getPosition(s_before));
            toColumn->setPosition(QmSide(QmSide_start), float(column->getColumnNumber()) * (ipd + gap));
            toColumn->setPosition(QmSide(QmSide_end), ZuLength::autoLength());
            ZuPtr<Area> madeFlow = generateArea(name::NormalFlowRef, toColumn);
            if (!zu_cast<NormalFlowReferenceArea>(madeFlow.get()))
                continue;
            toColumn->appendChild(piece.get());
            if (std::fabs(float(piece->getIPDimValue()) - float(toColumn->getIPDimValue())) > epsilon)
                if (auto* notes = zu_cast<FlowReferenceArea>(piece.get()))
                    notes->reflow();
            target = madeFlow.get();
            moved = true;
        } else if (toColumn) {
            toColumn->appendChild(piece.get());
            moved = true;
        }
    }

    if (to) {
        Area* region = ancestorOf<RegionReferenceArea>(column);
        Area* toRegion = ancestorOf<RegionReferenceArea>(toColumn);
        if (region && toRegion && region != toRegion) {
            for (ZuName kind : {ZuName(name::BeforeFloatRef), ZuName(name::FootnoteRef)})
                for (const ZuPtr<Area>& piece : waitingPieces(region, kind)) {
                    placeInRegion(piece.get(), toRegion);
                    moved = true;
                }
        }
    }
    if (moved && target)
        intrudeOutOfLineAreas(target);
    return moved;
}

bool FOPageSequence::carryWaitingFootnotesOnto(Area* from, Area* to)
{
    Area* region = from ? ancestorOf<RegionReferenceArea>(from) : nullptr;
    Area* toRegion = to ? ancestorOf<RegionReferenceArea>(to) : nullptr;
    if (!region || !toRegion || region == toRegion)
        return false;
    bool moved = false;
    for (const ZuPtr<Area>& piece : waitingPieces(region, name::FootnoteRef)) {
        Area* located = childNamed(toRegion, name::FootnoteRef);
        placeInRegion(piece.get(), toRegion);
        if (located)
            joinLocatedFootnotes(piece.get(), located);
        moved = true;
    }
    if (moved)
        intrudeOutOfLineAreas(to);
    return moved;
}

void FOPageSequence::resettleFootnotesBetween(Area* from, Area* to)
{
    Area* fromPage = from ? from->getContainingPage() : nullptr;
    Area* toPage = to ? to->getContainingPage() : nullptr;
    if (!fromPage || !toPage || fromPage == toPage)
        return;
    for (Area* page = fromPage->getNextSiblingArea(); page && page != toPage; page = page->getNextSiblingArea()) {
        NormalFlowReferenceArea* flow = notes::bodyColumnFlow(page, notes::BodyColumn::Last);
        if (!flow || !childNamed(ancestorOf<RegionReferenceArea>(flow), name::FootnoteRef))
            continue;
        relocateOutOfLineAreas(flow, nullptr, false, false, false);
        Area* after = page->getNextSiblingArea();
        if (Area* next = after == toPage ? to
                         : after         ? notes::bodyColumnFlow(after, notes::BodyColumn::First)
                                         : nullptr)
            carryWaitingFootnotesOnto(flow, next);
    }
}

void FOPageSequence::sendOnFloatsBetween(Area* from, Area* to)
{
    Area* fromPage = from ? from->getContainingPage() : nullptr;
    Area* toPage = to ? to->getContainingPage() : nullptr;
    if (!fromPage || !toPage || fromPage == toPage)
        return;
    FContext* context = getFContext();
    for (Area* page = fromPage; page && page != toPage; page = page->getNextSiblingArea()) {
        NormalFlowReferenceArea* flow = notes::bodyColumnFlow(page, notes::BodyColumn::Last);
        NormalFlowReferenceArea* next = notes::bodyColumnFlow(page->getNextSiblingArea(), notes::BodyColumn::First);
        if (!flow || !next)
            continue;
        // The floats of the page's body and region, as page making moves them when it makes the next page.
        const bool sent = sendFloatsOn(
            ancestorOf<MultiColumnReferenceArea>(flow), ancestorOf<MultiColumnReferenceArea>(next),
            ancestorOf<RegionReferenceArea>(flow), ancestorOf<RegionReferenceArea>(next), FloatsGoOn::Late);
        if (sent && context)
            context->reserveReflow(next, false);
    }
}

bool FOPageSequence::sendFloatsOn(AbsoluteReferenceArea* main, Area* nextMain, AbsoluteReferenceArea* region,
                                  Area* nextRegion, FloatsGoOn how)
{
    const auto sendOn = [how](AbsoluteReferenceArea* holder, Area* onward) {
        if (!holder)
            return false;
        if (how == FloatsGoOn::WithPageMaking)
            return holder->relocateFloatReferenceArea(onward);
        if (!onward || (!holder->hasPendingFloatReferenceArea() && !holder->hasPlacedFloatWhoseAnchorWentOn(onward)))
            return false;
        std::vector<ZuPtr<FloatReferenceArea>> pending;
        for (const auto& registered : holder->getFloats())
            if (!registered->isPlaced())
                pending.emplace_back(registered.get());
        const bool moved = holder->relocateFloatReferenceArea(onward);
        for (const ZuPtr<FloatReferenceArea>& floatArea : pending)
            if (floatArea->getParentArea() == onward)
                floatArea->setSentOnLate();
        return moved;
    };
    const bool mainSent = sendOn(main, nextMain);
    const bool regionSent = sendOn(region, nextRegion);
    return mainSent || regionSent;
}

} // namespace GyrEngine
