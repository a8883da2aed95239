#include "fotree/elements/FOFootnote.h"

#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaChildren.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/FOPageSequence.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "tables/TableRowArea.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using notes::childNamed;
using ZuCommonNS::zu_cast;

namespace {

// The last child of the current area: the anchor area the citation has just made.
Area* lastAreaOf(const Area* area)
{
    return area ? zu_cast<Area>(area->getLastChild()) : nullptr;
}

// The footnote's value of a placement property, or the body region's when the footnote's is `fallback`.
ZuName placementOf(const FObject& footnote, FPName property, ZuName fallback)
{
    const ZuName own = nameOfValue(footnote.getComputedProperty(property));
    const FContext* context = footnote.getFContext();
    if (own == fallback && context && context->m_currentRegion)
        return nameOfValue(context->m_currentRegion->getComputedProperty(property));
    return own;
}

bool isSkippingMode(const FContext& context)
{
    return context.m_fixingPendingAreas || context.m_dummyMode;
}

constexpr std::uint32_t s_relocated = FootnoteArea::Relocated;
constexpr std::uint32_t s_repeated = FootnoteArea::RepeatedTablePart;

} // namespace

// --- fo:footnote.

FOFootnote::FOFootnote(ZuDocument* document) : FOElement(document, name::ns_fo, name::footnote) {}

bool FOFootnote::isSidePosition(ZuName position)
{
    return position == name::start || position == name::end || position == name::inside || position == name::outside;
}

bool FOFootnote::isColumnPosition(ZuName position)
{
    return position == name::column || position == name::start_column || position == name::end_column ||
           position == name::inside_column || position == name::outside_column;
}

ZuName FOFootnote::getFootnotePosition() const
{
    const FContext* context = getFContext();
    const FObject* region = context ? context->m_currentRegion : nullptr;
    const ZuName regional =
        region ? nameOfValue(region->getComputedProperty(fp::footnote_position)) : ZuName(name::page);
    ZuName position = regional;
    if (hasExplicitProperty(fp::footnote_position)) {
        const ZuName own = nameOfValue(getComputedProperty(fp::footnote_position));
        // The column sides and the page parities belong to the region; a footnote may only ask for its column,
        // and not against a column side the region set.
        const auto regionOnly = [](ZuName p) {
            return p == name::inside_column || p == name::end_column || p == name::outside_column ||
                   p == name::start_column || p == name::even_page || p == name::odd_page;
        };
        if (own == name::column) {
            if (!regionOnly(regional))
                position = own;
        } else if (!regionOnly(own) && !own.isEmpty()) {
            position = own;
        }
    }
    if (position == name::even_page || position == name::odd_page)
        position = name::page;
    return position.isEmpty() ? ZuName(name::page) : position;
}

ZuName FOFootnote::getFootnoteAlign() const
{
    return placementOf(*this, fp::footnote_align, name::auto_);
}

ZuName FOFootnote::getFootnoteStacking() const
{
    return placementOf(*this, fp::footnote_stacking, name::block);
}

ZuName FOFootnote::getFootnoteKeep() const
{
    return placementOf(*this, fp::footnote_keep, name::auto_);
}

void FOFootnote::startFormatting()
{
    // A repeated table header or footer that does not repeat its footnotes leaves them out, citation and body.
    FContext* context = getFContext();
    if (context && context->m_suppressFootnotes) {
        context->setNextFO(this, true);
        return;
    }
    FOElement::startFormatting();
}

void FOFootnote::endFormatting()
{
    FOElement::endFormatting();
    FContext* context = getFContext();
    if (!context || context->m_dummyMode || context->m_suppressFootnotes || context->m_fixingPendingAreas ||
        context->m_reflowing)
        return;
    auto* sequence = zu_cast<FOPageSequence>(context->m_currentPageSequence);
    if (!sequence || context->m_currentFlow != static_cast<FObject*>(sequence->m_mainFlow))
        return;
    if (!context->getCurrentNormalFlowReferenceArea() || isSidePosition(getFootnotePosition()))
        return;
    reflowFlowWithFloats(*context);
}

// Floats beside the flow were placed with the room the footnotes left; this footnote took some of it.
void FOFootnote::reflowFlowWithFloats(FContext& context)
{
    auto* flow = zu_cast<FlowReferenceArea>(context.getCurrentNormalFlowReferenceArea());
    if (!flow)
        return;
    auto* column = zu_cast<AbsoluteReferenceArea>(flow->getParentArea());
    const bool floats =
        childNamed(flow, name::RelativeFloat) || flow->hasChildAbsoluteFloatArea(nullptr) ||
        (column && column->getAreaName() == name::ColumnRef && column->hasChildAbsoluteFloatArea(nullptr));
    if (!floats)
        return;
    Area* region = flow->getParentArea();
    if (getFootnotePosition() == name::page)
        region = selfOrAncestorNamed(flow, name::RegionRef);
    Area* notes = childNamed(region, name::FootnoteRef);
    if (!notes)
        return;
    Area* child = flow;
    while (child && child->getParentArea() != region)
        child = child->getParentArea();
    if (!child)
        return;
    // The floats were placed with the room the footnotes leave once they took this one in: laying the flow out
    // again then changes nothing, and each re-layout would end here again. That room is what the page gives the
    // footnotes, cut to footnote-max-height: footnotes that run past it (the rest goes on) measured whole asked
    // for more room than the page then gave, at every end of the footnote, the re-layouts' own included. The flow
    // may stand higher still: the intrusion of the footnotes also leaves out the foot of a column that a float at
    // its after edge takes, and a flow set down to the footnotes alone is set up again by that intrusion at once.
    auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence);
    const ZuLength footnoteSpace =
        sequence ? ZuLength(sequence->footnoteRoom(notes, region)) : notes->getContentAmount().value;
    if (ZuLength::fitsWithin(footnoteSpace, child->getPosition(QmSide(QmSide_after))))
        return;
    child->setPosition(QmSide(QmSide_after), footnoteSpace);
    flow->setReflowSplit(false);
    context.prepareReflow(flow, false);
}

// --- fo:footnote-body.

FOFootnoteBody::FOFootnoteBody(ZuDocument* document) : FOElement(document, name::ns_fo, name::footnote_body) {}

FOFootnoteBody::~FOFootnoteBody()
{
    if (m_savedContext)
        m_savedContext->restoreCurrent(m_savedContext->getContext());
}

Area* FOFootnoteBody::findOwnFootnoteArea(Area* notes, Area* anchor) const
{
    for (Area* piece = notes; piece && piece->getAreaName() == name::FootnoteRef; piece = piece->getNextContinued()) {
        // In the columns of the footnote region the footnotes stand in the pieces of the columns' areas.
        auto* outer = zu_cast<FootnoteReferenceArea>(piece);
        FootnoteReferenceArea* inner = outer ? outer->getMulticolInner() : nullptr;
        for (Area* column = inner && inner != outer ? inner->getFirstContinued() : piece; column;
             column = column != piece && column->hasFlag(AreaFlag::HasNext) ? column->getNextContinued() : nullptr)
            if (Area* found = ownFootnoteIn(column, anchor))
                return found;
        if (!piece->hasFlag(AreaFlag::HasNext))
            break;
    }
    return nullptr;
}

// A footnote that found no room on its citation's page was moved to a later one, into that page's own footnote
// area, which continues none on the citation's page: laid out again, the citation takes it back from there.
Area* FOFootnoteBody::ownFootnoteOnPagesAfter(Area* page, Area* anchor) const
{
    for (Area* later = page ? page->getNextSiblingArea() : nullptr; later; later = later->getNextSiblingArea()) {
        std::vector<Area*> pending{later};
        while (!pending.empty()) {
            Area* area = pending.back();
            pending.pop_back();
            if (area->getAreaName() == name::FootnoteRef) {
                if (Area* found = findOwnFootnoteArea(area, anchor))
                    return found;
                continue;
            }
            for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
                pending.push_back(child);
        }
    }
    return nullptr;
}

Area* FOFootnoteBody::ownFootnoteIn(Area* notes, Area* anchor) const
{
    for (Area* child = notes->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (!child->isNormalArea())
            continue;
        auto* note = zu_cast<FootnoteArea>(child);
        if (!note)
            break;
        if (note->isSeparator() || note->getFObject() != this)
            continue;
        Area* stored = note->getAnchorArea();
        if (!stored || !stored->getContainingPage() || stored == anchor)
            return note;
    }
    return nullptr;
}

void FOFootnoteBody::startFormatting()
{
    FOElement::startFormatting();
    FContext* context = getFContext();
    if (!context)
        return;
    if (isSkippingMode(*context)) {
        context->setNextFO(this, true);
        return;
    }
    FObject* region = context->m_currentRegion;
    if (region && !region->isA(FORegionBody::s_typeID)) {
        // Static content has no footnote areas: the body stays where it stands.
        if (!m_warnedRegion) {
            m_warnedRegion = true;
            issueError(QmEngineErrorCode::UnexpectedDescendant, getFOName().toString(), region->getFOName().toString());
        }
        return;
    }
    // The footnote belongs to the page of its citation: the flow piece that holds the current area. That is the
    // flow's last piece but where a table row goes on over pages and a later cell of it is laid out in the row's
    // first piece, beside the cells before it.
    Area* flow = context->getCurrentNormalFlowReferenceArea();
    if (!flow)
        return;
    auto* footnote = zu_cast<FOFootnote>(getParentFO());
    const ZuName position = footnote ? footnote->getFootnotePosition() : ZuName(name::page);
    ZuName align = footnote ? footnote->getFootnoteAlign() : ZuName(name::auto_);

    if (FOFootnote::isSidePosition(position)) {
        Area* main = selfOrAncestorNamed(flow, name::MainRef);
        if (align != name::before && align != name::after && main && main->getColumnCount() != 1)
            align = name::before;
        startSideNote(*context, position, align);
        return;
    }

    Area* container =
        FOFootnote::isColumnPosition(position) ? flow->getParentArea() : selfOrAncestorNamed(flow, name::RegionRef);
    if (!container)
        return;
    Area* found = childNamed(container, name::FootnoteRef);
    Area* anchor = lastAreaOf(context->m_currentArea.get());

    // Laid out again: the footnote area made the first time stays, and now belongs to the new citation, with
    // every piece it goes on in.
    Area* standing = findOwnFootnoteArea(found, anchor);
    if (!standing && context->m_inReflow)
        standing = ownFootnoteOnPagesAfter(flow->getContainingPage(), anchor);
    if (auto* own = zu_cast<FootnoteArea>(standing)) {
        for (auto* piece = zu_cast<FootnoteArea>(own->getFirstContinued()); piece;
             piece = piece->hasFlag(AreaFlag::HasNext) ? zu_cast<FootnoteArea>(piece->getNextContinued()) : nullptr)
            piece->setAnchorArea(anchor);
        context->setNextFO(this, true);
        return;
    }

    m_savedContext = std::make_unique<FContextSave>(context, false);
    Area* notes = found ? found->getLastContinued() : nullptr;
    if (!notes)
        if (auto* sequence = zu_cast<FOPageSequence>(context->m_currentPageSequence))
            notes = sequence->generateFootnoteReferenceArea(flow, position);
    if (!notes) {
        m_savedContext.reset();
        return;
    }
    if (Area* last = notes->getLastChildArea(); last && last->isMultiColumnViewportArea())
        if (auto* outer = zu_cast<FootnoteReferenceArea>(notes))
            if (FootnoteReferenceArea* inner = outer->getMulticolInner())
                notes = inner;

    ZuPtr<Area> made = generateArea(name::Footnote, notes);
    auto* note = zu_cast<FootnoteArea>(made.get());
    if (!note) {
        m_savedContext.reset();
        return;
    }
    if (!context->m_duplicateId.isEmpty()) {
        note->setFootnoteFlags(s_repeated);
        placeAmongRepeatedFootnotes(*context, note, notes);
    } else {
        auto* previousNote = zu_cast<FootnoteArea>(note->getPreviousSiblingArea());
        Area* previousPiece = notes->getPreviousContinued();
        if (previousPiece && previousPiece->getParentArea() == notes->getParentArea() && previousNote &&
            previousNote->hasFootnoteFlags(s_relocated))
            note->setFootnoteFlags(s_relocated);
    }
    context->beginArea(note);
    FContext* saved = m_savedContext->getSaved();
    note->setAnchorArea(lastAreaOf(saved ? saved->m_currentArea.get() : nullptr));
}

// A footnote of a repeated table header or footer goes before the footnotes carried over from earlier pages.
void FOFootnoteBody::placeAmongRepeatedFootnotes(FContext&, Area* note, Area* notes) const
{
    const FObject* table = nullptr;
    for (const FObject* fo = getParentFO(); fo && !table; fo = fo->getParentFO())
        if (fo->getFOName() == name::table)
            table = fo;
    const auto fromOwnTablePart = [table](const Area* area) {
        for (const FObject* fo = area->getFObject(); fo; fo = fo->getParentFO()) {
            if (fo == table)
                return false;
            if ((fo->getFOName() == name::table_header || fo->getFOName() == name::table_footer) &&
                fo->getParentFO() == table)
                return true;
        }
        return false;
    };
    Area* earliest = nullptr;
    for (auto* previous = zu_cast<FootnoteArea>(note->getPreviousSiblingArea()); previous;
         previous = zu_cast<FootnoteArea>(previous->getPreviousSiblingArea())) {
        if (!previous->hasFootnoteFlags(s_relocated) || previous->hasFootnoteFlags(FootnoteArea::RepeatedMark) ||
            previous->getFObject() == this || (table && fromOwnTablePart(previous)))
            break;
        earliest = previous;
    }
    if (earliest)
        notes->insertBefore(note, earliest);
}

void FOFootnoteBody::startSideNote(FContext& context, ZuName position, ZuName align)
{
    Area* region = SideNoteReferenceArea::getSideNoteRegion(context.m_currentPage.get(), position);
    if (!region)
        return;
    Area* notes = SideNoteReferenceArea::getSideNoteReferenceArea(region);
    m_savedContext = std::make_unique<FContextSave>(&context, false);
    if (!notes) {
        auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence);
        ZuPtr<Area> made = sequence ? sequence->generateArea(name::SideNoteRef, region) : ZuPtr<Area>();
        notes = made.get();
        if (!notes) {
            m_savedContext.reset();
            return;
        }
        context.beginArea(notes);
    }
    ZuPtr<Area> made = generateArea(name::SideNote, notes);
    auto* note = zu_cast<SideNoteArea>(made.get());
    if (!note) {
        m_savedContext.reset();
        return;
    }
    note->setSide(position);
    note->setAlign(align);
    context.beginArea(note);
    FContext* saved = m_savedContext->getSaved();
    note->setAnchorArea(lastAreaOf(saved ? saved->m_currentArea.get() : nullptr));
}

void FOFootnoteBody::endFormatting()
{
    FOElement::endFormatting();
    FContext* context = getFContext();
    if (!context || isSkippingMode(*context) || !m_savedContext)
        return;
    finishOwnAreas(*context);
}

namespace {

// A footnote or side note cited on a page that is closed already (a table cell laid out late, beside a cell that
// went on to the next page) opens that page's note reference area itself when the page had none. The page was
// finished before the area existed and is not finished again, so the areas opened for the note close with it, from
// the reference area that holds the note out to the page's, column's or side region's own.
void closeNotesOfAClosedPage(Area* notes)
{
    const Area* page = notes ? notes->getContainingPage() : nullptr;
    if (!page || page->hasFlag(AreaFlag::Unfinished))
        return;
    auto* own = zu_cast<FootnoteReferenceArea>(notes);
    const Area* outer = own ? own->getMulticolOuter() : nullptr;
    const Area* last = outer ? outer : notes;
    for (Area* area = notes; area; area = area == last ? nullptr : area->getParentArea())
        if (area->hasFlag(AreaFlag::Unfinished))
            area->finish();
}

} // namespace

void FOFootnoteBody::finishOwnAreas(FContext& context)
{
    const bool footnote = context.m_currentArea && context.m_currentArea->getAreaName() == name::Footnote;
    Area* const note = zu_cast<FootnoteArea>(context.m_currentArea.get());
    const ZuPtr<Area> notes(note ? note->getParentArea() : nullptr);
    while (context.m_currentArea && context.m_currentArea->getFObject() == this)
        context.finishArea();
    m_savedContext->restoreCurrent(&context);
    m_savedContext.reset();
    closeNotesOfAClosedPage(notes.get());
    // The text gives the footnote its room at once, so that the next line already knows what is left.
    if (auto* sequence = zu_cast<FOPageSequence>(context.m_currentPageSequence); sequence && footnote)
        if (Area* flow = context.getCurrentNormalFlowReferenceArea()) {
            Area* last = flow->getLastContinued();
            sequence->intrudeOutOfLineAreas(last);
            // Cited on a page its flow had left already: the table rows that went on from there lay their cells
            // out beside one another, and those laid out before the citation make room for the footnote.
            if (last->getContainingPage() != flow->getContainingPage())
                for (Area* area = context.m_currentArea.get(); area && area != flow; area = area->getParentArea())
                    if (auto* row = zu_cast<TableRowArea>(area); row && row->hasFlag(AreaFlag::HasNext))
                        row->noteLateFootnote();
        }
}

} // namespace GyrEngine
