// Rewinder, second phase: removes what was laid out after the restart area, reopens what stays on the path to it,
// cuts the continuation chains there, puts the context back and queues the cursor on the restart object.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaChildren.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FixedViewportArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "areas/kinds/TableCaptionArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "engine/reflow/RewindRemoval.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/notes/NoteAreaLookups.h"
#include "pagination/notes/SideNoteReferenceArea.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableRowArea.h"
#include "text/QmTextSplitter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using notes::citationOf;
using notes::forEachFootnoteOf;
using notes::isFootnoteSeparator;
using ZuCommonNS::zu_cast;

namespace {

bool isViewportOfItsOwn(const Area* area)
{
    return zu_cast<AbsoluteViewportArea>(area) != nullptr; // fixed viewports too
}

// The flow of a CSS box whose height is not given. A split finished it at the extent of the piece that stayed;
// opened again for a re-layout, it is open in its extent too: kept at that extent, the lines laid into it again
// stood past it, and the box measured as that piece alone wherever its column was cut or balanced.
bool isFlowOfOpenHeightBox(const Area& area)
{
    const Area* box = area.getParentArea();
    return zu_cast<FlowReferenceArea>(&area) && !area.isBPDimFixed() && box && zu_cast<BlockViewportArea>(box) &&
           box->isCSS() && !box->isBPDimFixed();
}

// The footnote float of a CSS page's region or column: the note float of the footnote master, not of the side notes.
FloatReferenceArea* footnoteFloatOf(const AbsoluteReferenceArea& holder)
{
    for (const auto& note : holder.getFootnoteFloats())
        if (Floater(note.get()).isFootNote())
            return note.get();
    return nullptr;
}

// Visits the footnote floats of a CSS page, each with the region or column that holds it. The text of its flows is
// walked for the columns in it, its floats and lines are not.
template <class Visit> void forEachPageFootnoteFloatOf(Area* page, Visit visit)
{
    std::vector<Area*> open{page};
    while (!open.empty()) {
        Area* area = open.back();
        open.pop_back();
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (!child->isFloat() && !child->isLineArea())
                open.push_back(child);
        auto* holder = zu_cast<AbsoluteReferenceArea>(area);
        if (FloatReferenceArea* notes = holder ? footnoteFloatOf(*holder) : nullptr)
            visit(*holder, *notes);
    }
}

// Visits the footnotes of a page: those of its footnote reference areas and those of a CSS page's footnote floats.
template <class Visit> void forEachFootnoteOnPage(Area* page, Visit visit)
{
    forEachFootnoteOf(page, visit);
    forEachPageFootnoteFloatOf(page, [&](AbsoluteReferenceArea&, FloatReferenceArea& notes) {
        for (Area* child = notes.getFirstChildArea(); child;) {
            Area* next = child->getNextSiblingArea();
            if (zu_cast<FootnoteArea>(child))
                visit(child);
            child = next;
        }
    });
}

// A column about to go may hold pieces of footnotes cited before the restart, which no formatting makes again: the
// footnotes made from the restart on go, and the pieces left wait in the flow's column for the next column.
void keepEarlierFootnotes(Area* doomed, Area* restart, Area* column, FContext* context)
{
    if (!column || column == doomed)
        return;
    rewind::removeFootnoteOrBeforeFloatAreas(restart, doomed, context);
    std::vector<ZuPtr<Area>> kept;
    for (Area* child = doomed->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == name::FootnoteRef)
            kept.emplace_back(child);
    for (const ZuPtr<Area>& notes : kept)
        column->appendChild(notes.get());
}

// Floats stand before the normal content of their parent, which their placement expects.
void moveFloatsBeforeContent(Area* parent)
{
    bool hasFloat = false;
    for (Area* child = parent->getFirstChildArea(); child && !hasFloat; child = child->getNextSiblingArea())
        hasFloat = zu_cast<FloatReferenceArea>(child) != nullptr;
    if (hasFloat)
        rewind::moveFloatsBefore(parent->getFirstChildNormalArea());
}

// The object a side float stands for: a CSS side note stands in a float of its page's note master.
const FObject* objectOfSideFloat(const RelativeFloatArea& floatArea)
{
    const FObject* fo = floatArea.getFObject();
    if (!rewind::isPageNoteMaster(fo))
        return fo;
    const SideNoteArea* note = SideNoteArea::firstIn(&floatArea);
    return note ? note->getFObject() : nullptr;
}

// The floats in `area` that `waits` picks. Lines and the floats themselves are not looked into: a float waits in the
// reference areas of the flow, not within a line or another float.
template <class Picks> std::vector<ZuPtr<FloatReferenceArea>> floatsWaitingIn(Area* area, const Picks& waits)
{
    std::vector<ZuPtr<FloatReferenceArea>> waiting;
    std::vector<Area*> open{area};
    while (!open.empty()) {
        Area* next = open.back();
        open.pop_back();
        if (auto* floatArea = zu_cast<FloatReferenceArea>(next)) {
            if (waits(*floatArea))
                waiting.emplace_back(floatArea);
            continue;
        }
        if (next->isLineArea())
            continue;
        for (Area* child = next->getFirstChildArea(); child; child = child->getNextSiblingArea())
            open.push_back(child);
    }
    return waiting;
}

// Whether `note`, on `page`, is the rest of a footnote whose first part stands on a page before it. That part stays
// where it is and its footnote is not made again, so the rest must stay too: dropped, its words were lost.
bool goesOnFromAnEarlierPage(const Area& note, const Area& page)
{
    const Area* first = note.getFirstContinued();
    const Area* firstPage = first ? first->getContainingPage() : nullptr;
    return firstPage && firstPage != &page && firstPage->isPrecedingOf(&page);
}

} // namespace

void Rewinder::takeBack()
{
    Area* parent = m_flow->getParentArea();
    Area* grandparent = parent ? parent->getParentArea() : nullptr;
    Area* greatGrandparent = grandparent ? grandparent->getParentArea() : nullptr;
    rewind::removeFootnoteOrBeforeFloatAreas(m_restart.get(), parent, m_context);
    rewind::removeFootnoteOrBeforeFloatAreas(m_restart.get(), greatGrandparent, m_context);
    // Footnotes made from the restart on may stand under another column of the page (one before a span, or the one
    // that took in the waiting footnotes): they are made again too.
    if (zu_cast<ColumnReferenceArea>(parent) && zu_cast<MultiColumnReferenceArea>(grandparent))
        for (Area* column = grandparent->getFirstChildArea(); column; column = column->getNextSiblingArea())
            if (column != parent && zu_cast<ColumnReferenceArea>(column))
                rewind::removeFootnoteOrBeforeFloatAreas(m_restart.get(), column, m_context);
    // A flow inside the page's flow (a block container's) cites footnotes that stand below the page's columns, in
    // their column or the region: those made from the restart on are made again too. Left there, each stood a second
    // time, on a page that no longer held its citation.
    if (m_flow->getAreaName() != name::NormalFlowRef)
        if (Area* pageFlow = rewind::ancestorNamed(m_flow.get(), name::NormalFlowRef, false)) {
            Area* column = pageFlow->getParentArea();
            Area* region = rewind::ancestorNamed(pageFlow, name::RegionRef, false);
            Area* columns = column ? column->getParentArea() : nullptr;
            if (zu_cast<ColumnReferenceArea>(column) && zu_cast<MultiColumnReferenceArea>(columns))
                for (Area* each = columns->getFirstChildArea(); each; each = each->getNextSiblingArea())
                    if (each != parent && each != greatGrandparent && zu_cast<ColumnReferenceArea>(each))
                        rewind::removeFootnoteOrBeforeFloatAreas(m_restart.get(), each, m_context);
            if (region && region != parent && region != greatGrandparent)
                rewind::removeFootnoteOrBeforeFloatAreas(m_restart.get(), region, m_context);
        }
    // The footnotes of a CSS page stand in the region (or column) the flow is; those cited from the restart on are
    // made again, and their room is the text's again meanwhile.
    std::vector<ZuPtr<Area>> citedInFloats;
    rewind::removePageNotes(m_restart.get(), m_flow.get(), m_context, citedInFloats);
    rewind::removePageNotes(m_restart.get(), parent, m_context, citedInFloats);
    rewind::removeOutOfLineAreas(m_restart.get(), m_flow.get(), m_context);
    if (Area* reference = m_restart->getContainingReferenceArea(); reference && reference != m_flow.get())
        rewind::removeOutOfLineAreas(m_restart.get(), reference, m_context);
    const std::vector<ZuPtr<Area>> citedLater = earlierFootnotesCitedFromTheRestartPage();
    const std::vector<ZuPtr<Area>> flows = flowsDownToTheRestart();
    removeFollowingContent();
    for (const ZuPtr<Area>& flow : flows)
        dropUnanchoredFloats(*flow);
    dropFootnotesWhoseCitationsWent(citedLater);
    // The page's flow goes on in later pieces no more: the floats waiting beside them for their anchors come back,
    // each once.
    if (m_ceiling != m_flow.get() && m_ceiling->getAreaName() == name::NormalFlowRef)
        while (Area* next = m_ceiling->getNextContinued()) {
            Area* doomed = next->getParentArea() ? next->getParentArea() : next;
            if (zu_cast<ColumnReferenceArea>(doomed))
                keepEarlierFootnotes(doomed, m_restart.get(), m_ceiling->getParentArea(), m_context);
            carryBackWaitingFloats(doomed, true);
            rewind::removeArea(doomed, m_context);
        }
    removeFollowingColumns();
    if (m_flow->getAreaName() == name::TableCell)
        removeLaterCellsOfTheRow(m_flow.get());
    // A footnote cited in a float the take-back left standing stays with it; one whose float went is made again.
    dropFootnotesWhoseCitationsWent(citedInFloats);
}

// The flow and the flows inside it that hold the restart area (a table cell's, a container's): the removal of
// following content keeps the floats that stand first in each of them.
std::vector<ZuPtr<Area>> Rewinder::flowsDownToTheRestart() const
{
    std::vector<ZuPtr<Area>> flows{ZuPtr<Area>(m_flow.get())};
    for (Area* area = m_restart->getParentArea(); area && area != m_flow.get(); area = area->getParentArea())
        if (zu_cast<FlowReferenceArea>(area))
            flows.emplace_back(area);
    return flows;
}

// The cells after `cell` in its row go, in its piece and in the earlier pieces of the row, and with them the
// footnotes they cite that stand below those pieces on earlier pages: laid out again, the cells make them anew.
void Rewinder::removeLaterCellsOfTheRow(Area* cell)
{
    std::vector<Area*> holders;
    if (cell->getRowspan() == 1)
        for (Area* piece = cell; piece; piece = piece->getPreviousContinued())
            for (Area* up = piece->getParentArea(); up; up = up->getParentArea())
                if (auto* holder = zu_cast<AbsoluteReferenceArea>(up);
                    holder && !holder->getFootnoteFloats().empty() &&
                    std::find(holders.begin(), holders.end(), up) == holders.end())
                    holders.push_back(up);
    rewind::removeFollowingSiblingTableCellAreas(cell, m_context);
    for (Area* holder : holders)
        rewind::removeUnanchoredPageFootnotes(holder, m_context);
}

// A footnote may stand on a page before the one its citation stands on: a row that goes on over pages cuts its
// cells after the footnotes cited there were made, and takes the lines with their citations on to its next piece;
// and a float kept with its anchor takes the anchor's line out of the tree while it breaks the page before the
// line's block, so that the footnotes cited in the line stay on the page the block left (where a re-layout is asked
// for meanwhile, the line is given up and made again). The footnotes on the page before the restart's, and on the
// pages of the restart's table before it, that are cited from the restart's page on are kept here, and so are those
// of the page before whose citations stand on no page while their objects follow the restart's; the removal of
// following content may take their citations back. A CSS page's footnotes, in its footnote floats, count as well: a
// row that went on whole to the next page left the footnotes its first layout made at the foot of the page before.
std::vector<ZuPtr<Area>> Rewinder::earlierFootnotesCitedFromTheRestartPage() const
{
    std::vector<ZuPtr<Area>> found;
    Area* restartPage = m_restart->getContainingPage();
    if (!restartPage)
        return found;
    const Area* table = nullptr;
    for (const Area* up = rewind::ancestorNamed(m_restart.get(), name::Table, true); up;
         up = rewind::ancestorNamed(up, name::Table, false))
        table = up;
    const Area* firstPage = table ? table->getFirstContinued()->getContainingPage() : nullptr;
    const bool tableBegunEarlier = firstPage && firstPage != restartPage;
    Area* pageBefore = restartPage->getPreviousSiblingArea();
    for (Area* page = pageBefore; zu_cast<PageViewportArea>(page); page = page->getPreviousSiblingArea()) {
        forEachFootnoteOnPage(page, [&](Area* note) {
            const Area* citation = citationOf(note);
            const Area* citationPage = citation ? citation->getContainingPage() : nullptr;
            if (citationPage ? citationPage == restartPage || restartPage->isPrecedingOf(citationPage)
                             : page == pageBefore && !rewind::generatedBefore(note, m_restart.get()) &&
                                   !goesOnFromAnEarlierPage(*note, *pageBefore))
                found.emplace_back(note);
        });
        if (!tableBegunEarlier || page == firstPage)
            break;
    }
    return found;
}

// Those of the footnotes kept above whose citations the rewind took back go too: the footnote is made again with
// its citation, and the one left on the earlier page stood there a second time.
void Rewinder::dropFootnotesWhoseCitationsWent(const std::vector<ZuPtr<Area>>& notes)
{
    std::vector<Area*> doomed;
    for (const ZuPtr<Area>& note : notes) {
        const auto* first = zu_cast<FootnoteArea>(note->getFirstContinued());
        if (note->getParentArea() && !(first && rewind::isCitationStanding(*first)))
            doomed.push_back(note.get());
    }
    for (Area* note : doomed) {
        Area* holder = note->getParentArea();
        rewind::removeArea(note, m_context);
        // The footnote float of a CSS page goes from its region or column with its last footnote.
        if (auto* notes = zu_cast<FloatReferenceArea>(holder)) {
            auto* region = zu_cast<AbsoluteReferenceArea>(notes->getContainingReferenceArea());
            if (notes->getFirstChildArea() || !region)
                notes->refinish();
            else
                region->deleteFloatReferenceArea(notes);
            continue;
        }
        // The separator goes with the last footnote, and the footnote area with its last child.
        Area* first = holder->getFirstChildArea();
        if (isFootnoteSeparator(first) && !first->getNextSibling())
            rewind::removeArea(first, m_context);
        if (!holder->getFirstChild())
            rewind::removeArea(holder, m_context);
        else
            holder->refinish();
    }
}

// The side notes of the page whose citations went with the take-back go; they are made again with their citations.
// Which citations went is known only once everything is taken back, the restart area too: the order of the objects
// does not tell it. A note cited in a cell kept beside the cell of the restart (the later cells of a row beside a cell
// spanning rows, and the cells of later rows beside it) follows the restart's object in the document but is not laid
// out again, nor is one cited on the page before and sent on to this page, whole or as the rest of a note cut there:
// both stay, since nothing would make them again. A citation that holds `resumesIn`, the area formatting resumes in,
// stays but is laid out on from within, and its note is made again after it: that note goes too. A note without a
// citation goes unless its object precedes the restart's. The notes stand where their own lookups put them, in the
// side regions' viewports (not their reference areas), and both sides may be one area.
void Rewinder::removeSideNotes(const Area* resumesIn)
{
    Area* parent = m_flow->getParentArea();
    Area* up = parent && parent->getParentArea() ? parent->getParentArea()->getParentArea() : nullptr;
    Area* page = up ? up->getContainingPage() : nullptr;
    if (!page)
        return;
    const FObject* restartFO = m_restart->getFObject();
    Area* start = SideNoteReferenceArea::getSideNoteRegion(page, name::start);
    Area* end = SideNoteReferenceArea::getSideNoteRegion(page, name::end);
    for (Area* region : {start, end == start ? nullptr : end}) {
        Area* notes = SideNoteReferenceArea::getSideNoteReferenceArea(region);
        if (!notes)
            continue;
        for (Area* child = notes->getFirstChildArea(); child;) {
            Area* next = child->getNextSiblingArea();
            const FObject* fo = child->getFObject();
            const Area* citation = citationOf(child);
            const bool goes =
                citation ? !citation->getContainingPage() || (resumesIn && resumesIn->isDescendantOrSelfOf(citation))
                         : !restartFO || !fo || !fo->isPrecedingOf(restartFO);
            if (goes)
                notes->removeChild(child);
            child = next;
        }
        if (!notes->getFirstChild())
            region->removeChild(notes);
    }
}

// The area up to which following content goes: the flow, or the page's own flow when the flow lies in it, which
// takes every later page with it.
void Rewinder::findCeiling()
{
    m_ceiling = m_flow.get();
    m_pageReached = false;
    if (!m_context->isReflowableFlow())
        return;
    bool mayMove = true;
    for (Area* area = m_flow.get(); area; area = area->getParentArea()) {
        const ZuName kind = area->getAreaName();
        if (isViewportOfItsOwn(area) || kind == name::BeforeFloatRef || kind == name::FootnoteRef ||
            kind == name::SideNoteRef || kind == name::AbsoluteFloat)
            return;
        if (kind == name::RelativeFloat) {
            if (!area->hasFlag(AreaFlag::HasNext))
                return;
            mayMove = false;
        }
        if (kind == name::NormalFlowRef || kind == name::PageRegionRef) {
            m_pageReached = true;
            if (mayMove)
                m_ceiling = area;
            return;
        }
    }
}

void Rewinder::removeFollowingContent()
{
    for (Area* area = m_restart.get(); area && area != m_ceiling.get();) {
        Area* parent = area->getParentArea();
        if (!parent)
            return;
        moveFloatsBeforeContent(parent);
        if (area->getAreaName() != name::TableCell) {
            for (Area* last = parent->getLastChildArea(); last && last != area;) {
                Area* previous = last->getPreviousSiblingArea();
                if (zu_cast<FloatReferenceArea>(last))
                    break;
                if (!(parent == m_ceiling.get() && zu_cast<AbsoluteViewportArea>(last))) {
                    carryBackWaitingFloats(last);
                    rewind::removeArea(last, m_context);
                }
                last = previous;
            }
        } else if (area->getRowspan() == 1) {
            const int row = area->getTableRowNumber();
            for (Area* last = parent->getLastChildArea(); last && last != area;) {
                Area* previous = last->getPreviousSiblingArea();
                if (last->getTableRowNumber() == row)
                    rewind::removeArea(last, m_context);
                last = previous;
            }
        }
        area = parent;
    }
}

// The floats in `doomed`, content that the take-back removes, whose anchors stay laid out before the restart come
// back to wait in the reference area of their kind around the restart (the restart's flow when it has none), as the
// floats that wait in the flow's later pieces do: a float sent on from its anchor into a later piece of a column box
// waits in the column of that piece, or stands in that piece's flow if it is a side float, and nothing would lay its
// object out again. With `once`, a float whose object came back so before goes with `doomed`: a float brought back
// from a later page that a round of re-layouts takes back again and again, sent on to it each time, would keep the
// round turning; let go, it is made again by the re-layout from before its object that such a round comes to.
void Rewinder::carryBackWaitingFloats(Area* doomed, bool once)
{
    auto& broughtBack = m_context->m_floatsBroughtBackOnce;
    const auto cameBackBefore = [&](const FObject* fo) {
        return std::any_of(broughtBack.begin(), broughtBack.end(),
                           [fo](const ZuPtr<FObject>& object) { return object.get() == fo; });
    };
    const auto waiting = floatsWaitingIn(doomed, [&](FloatReferenceArea& floatArea) {
        // The footnotes of a CSS page stay with their page; its side notes stand in floats of their own.
        const auto* sideFloat = zu_cast<RelativeFloatArea>(&floatArea);
        const FObject* fo = sideFloat ? objectOfSideFloat(*sideFloat) : floatArea.getFObject();
        if (!sideFloat && rewind::isPageNoteMaster(fo))
            return false;
        const Area* anchor = floatArea.getAnchorArea();
        return anchor && anchor->getContainingPage() && !anchor->isDescendantOf(doomed) &&
               anchor->isPrecedingOf(m_restart.get()) && fo && m_restartFO && fo->isPrecedingOf(m_restartFO.get()) &&
               !(once && cameBackBefore(fo));
    });
    for (const ZuPtr<FloatReferenceArea>& floatArea : waiting) {
        if (once) {
            const auto* sideFloat = zu_cast<RelativeFloatArea>(floatArea.get());
            broughtBack.emplace_back(
                const_cast<FObject*>(sideFloat ? objectOfSideFloat(*sideFloat) : floatArea->getFObject()));
        }
        waitAgainIn(*floatArea, homeAroundTheRestart(*floatArea, m_restart->getParentArea()));
    }
}

// The side floats on `laterPage`, a page after the restart's that the take-back removes whole, whose objects stay
// before the restart and whose anchors stay laid out on `keptPage` or before, come back to wait around the restart
// as those of the content taken back on its page do: a float sent on from its anchor through the pieces of a column
// box, standing in the box's piece on the page after the restart's, went with that page, and nothing laid its
// object out again. The page and column floats carried onto the page come back through the registry
// (AbsoluteReferenceArea::takeBackCarriedFloats).
void Rewinder::carryBackSideFloatsOfLaterPage(Area* laterPage, const Area* keptPage)
{
    if (!m_restartFO)
        return;
    const auto waiting = floatsWaitingIn(laterPage, [&](FloatReferenceArea& floatArea) {
        const auto* sideFloat = zu_cast<RelativeFloatArea>(&floatArea);
        const FObject* fo = sideFloat ? objectOfSideFloat(*sideFloat) : nullptr;
        const Area* anchor = floatArea.getAnchorArea();
        const Area* anchorPage = anchor ? anchor->getContainingPage() : nullptr;
        return fo && fo->isPrecedingOf(m_restartFO.get()) && anchorPage &&
               (anchorPage == keptPage || anchorPage->isPrecedingOf(keptPage));
    });
    for (const ZuPtr<FloatReferenceArea>& floatArea : waiting)
        waitAgainIn(*floatArea, homeAroundTheRestart(*floatArea, m_context->m_currentArea.get()));
}

// The reference area of the kind that held `floatArea` around `around`, the place the restart was taken back from
// (its parent), where a float that comes back waits; the restart's flow when there is none.
AbsoluteReferenceArea& Rewinder::homeAroundTheRestart(const FloatReferenceArea& floatArea, const Area* around) const
{
    const Area* holder = floatArea.getParentArea();
    auto* home = zu_cast<AbsoluteReferenceArea>(
        holder && around ? rewind::ancestorNamed(around, holder->getAreaName(), true) : nullptr);
    return home ? *home : *m_flow;
}

namespace {

// The column after `column`: the next column among its siblings, else the column it goes on in.
Area* columnAfter(const Area& column)
{
    for (Area* sibling = column.getNextSiblingArea(); sibling; sibling = sibling->getNextSiblingArea())
        if (zu_cast<ColumnReferenceArea>(sibling))
            return sibling;
    return zu_cast<ColumnReferenceArea>(column.getNextContinued());
}

} // namespace

// The columns after the flow's, on this page and in its continuation pieces, go with what they held.
void Rewinder::removeFollowingColumns()
{
    Area* column = m_flow->getParentArea();
    if (!column)
        return;
    Area* first = columnAfter(*column);
    if (!first)
        return;
    for (Area* doomed = first; doomed && !m_flow->isDescendantOf(doomed);) {
        Area* next = columnAfter(*doomed);
        keepEarlierFootnotes(doomed, m_restart.get(), column, m_context);
        rewind::removeArea(doomed, m_context);
        doomed = next;
    }
    m_flow->setNextContinued(nullptr);
    column->setNextContinued(nullptr);
}

void Rewinder::reopen()
{
    Area* parent = m_flow->getParentArea();
    if (m_flow->getAreaName() != name::TableCell) {
        m_flow->setIPDim(NAN);
        m_flow->setPosition(QmSide_end, 0.0f);
        // The flow of an inline block of automatic width has no width of its viewport to follow, which is itself
        // fitted to the flow: it is laid out again in the room its start gave it (without, every line of it was
        // empty and the box shrank to nothing under a float it holds).
        if (const auto* viewport = zu_cast<InlineViewportArea>(parent))
            viewport->giveAutoWidth(*m_flow);
    }
    if (parent && !isViewportOfItsOwn(parent) && !parent->isBPDimFixed()) {
        parent->setBPDim(NAN);
        m_flow->setBPDim(NAN);
        auto* columns = zu_cast<MultiColumnReferenceArea>(parent->getParentArea());
        Area* viewport = columns ? columns->getParentArea() : nullptr;
        if (viewport && zu_cast<BlockViewportArea>(viewport)) {
            const bool swapped = columns->isBpIpSwapped();
            const bool fixed = swapped ? viewport->isIPDimFixed() : viewport->isBPDimFixed();
            if (!fixed) {
                columns->setBPDim(NAN);
                if (swapped)
                    viewport->setIPDim(NAN);
                else
                    viewport->setBPDim(NAN);
            }
        }
    } else if (m_flow->getAreaName() == name::PageRegionRef && !m_flow->isBPDimFixed()) {
        // A CSS page's region stands in a viewport of a given extent, which keeps it, and was itself finished at
        // its content's extent as the piece that stayed when the page was split. Opened again it is open again in
        // its extent too: the piece the next split cuts from it, which goes on to the next page, would start with
        // that extent, and the footnotes placed at its foot would stand that far up the page.
        m_flow->setBPDim(NAN);
    }
    if (parent && parent->isFinished()) {
        for (Area* up = parent->getParentArea(); up && up->isFinished(); up = up->getParentArea())
            up->setFlag(AreaFlag::Unfinished);
        parent->begin();
    }
    if (m_flow->isFinished())
        m_flow->begin();
    m_context->m_currentArea = m_flow.get();

    // Relative floats anchored before the flow stay; they are placed again beside the reopened flow.
    for (Area* child = childNamed(m_flow.get(), name::RelativeFloat); child; child = child->getNextSiblingArea()) {
        auto* floatArea = zu_cast<RelativeFloatArea>(child);
        if (!floatArea)
            continue;
        Area* anchor = floatArea->getAnchorArea();
        if (!anchor || !anchor->getContainingPage() || anchor->isDescendantOf(m_flow.get()))
            continue;
        floatArea->setPlacementPending(false);
        Floater(floatArea).relocateRelativeFloat();
        floatArea->refinish2();
    }
    reopenPath();
}

// The areas from the flow down to the restart area are opened again, with what layout recorded on them while
// they were finished taken back.
void Rewinder::reopenPath(Area* top)
{
    // A block whose paragraph the re-layout goes back into opens its embedding again.
    auto reenterParagraph = [this](FObject* fo) {
        if (!fo || !fo->isFO() || fo->isInline() || fo->hasFlag(FOFlag::EmbedResetPushed) ||
            fo->getFOName() != name::block)
            return;
        if (GyrText::QmTextSplitter* splitter = m_context->getTextSplitter())
            splitter->resetSplitter();
        Bidi::pushResetEmbedLevel(fo);
    };
    // The flow of a box of its own (a box of the other direction, a box of columns) is the box's paragraph too:
    // its lines are laid out again at the box's level, not at that of the flow around it.
    if (!top)
        reenterParagraph(m_flow->getFObject());
    Area* area = top ? top : m_flow->getFirstChildNormalArea();
    Area* movedViewport = nullptr;
    if (area && area != m_restart.get() && area->getAreaName() == name::TableCaptionViewport)
        area = reopenCaption(area);
    while (area && area != m_restart.get() && m_restart->isDescendantOf(area)) {
        reenterParagraph(area->getFObject());
        area->setFlag(AreaFlag::Intrusion, false);
        if (zu_cast<BlockArea>(area) && !zu_cast<BlockViewportArea>(area)) {
            if (Area::IntrusionAdjustment* adjustment = area->getIntrusionAdjustmentPair())
                *adjustment = Area::IntrusionAdjustment();
            area->setFlag(AreaFlag::IntrusionAdjusted, false);
        }
        const float before = area->getPosition(QmSide_before);
        if (!area->isCSS()) {
            area->setFlag(AreaFlag::FixedBPDim, false);
            area->setBPDim(NAN);
        } else if (isFlowOfOpenHeightBox(*area)) {
            area->setBPDim(NAN);
        }
        if (auto* line = zu_cast<LineArea>(area)) {
            if (line->getBreakMarks() & LineBreakMark::Highlighted)
                line->setTrait(fp::background_color, ZuValue(line->getSavedBackgroundColor()));
            line->clearBreakMark(LineBreakMark::TotalFit | LineBreakMark::Highlighted);
            line->setParagraphItems(nullptr);
            line->setTotalFitBreakRef(0);
        }
        area->begin();
        // A set of columns carried on to a page of another width takes that width when it opens again, and its
        // columns are set out again at it: the search set them out at the set's width on the page before, and the
        // lines laid out again in them kept that page's width, past the narrower page's edge.
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(area))
            columns->repositionColumns();
        // Floats beside a viewport that moved are placed again, in it and in every viewport below it.
        if (auto* viewport = zu_cast<BlockViewportArea>(area)) {
            if (!movedViewport && !ZuLength::nearlyEqual(viewport->getPosition(QmSide_before), before))
                movedViewport = viewport;
            if (movedViewport) {
                Area* first = viewport->getFirstChildArea();
                if (auto* columns = zu_cast<MultiColumnReferenceArea>(first)) {
                    if (ColumnReferenceArea* column = columns->getFirstColumn()) {
                        column->reautoFloatReferenceArea();
                        if (FlowReferenceArea* flow = column->getFlowReferenceArea())
                            flow->reautoFloatReferenceArea();
                    }
                } else if (auto* flow = zu_cast<FlowReferenceArea>(first)) {
                    flow->reautoFloatReferenceArea();
                }
            }
        }
        area = nextOnPath(area);
    }
    if (movedViewport)
        movedViewport->notifyAddFloatReferenceArea(nullptr);
}

// A caption before the table stays as laid out: it is opened and finished again around its content, and the path
// goes on at the table after it. (A CSS caption made from the restart object on goes, to be made anew.)
Area* Rewinder::reopenCaption(Area* viewport)
{
    Area* next = viewport->getNextSiblingArea();
    const FObject* fo = viewport->getFObject();
    const Area* start = m_request.getStartArea();
    if (start && start->isCSS() && fo && (fo == m_restartFO.get() || fo->isDescendantOf(m_restartFO.get()))) {
        rewind::removeArea(viewport, m_context);
        return next;
    }
    viewport->setFlag(AreaFlag::Intrusion, false);
    viewport->begin();
    if (auto* caption = zu_cast<TableCaptionArea>(viewport->getFirstChildArea())) {
        caption->begin();
        caption->recalcContentPosition();
        caption->finish();
    }
    viewport->finish();
    return next;
}

// The next area down the path to the restart area.
Area* Rewinder::nextOnPath(Area* area)
{
    if (zu_cast<FlowReferenceArea>(area)) {
        if (area->getAreaName() == name::TableCell && m_restart->isDescendantOf(area))
            removeLaterCellsOfTheRow(area);
        return area->getFirstChildNormalArea();
    }
    if (auto* table = zu_cast<TableArea>(area)) {
        // The header rows above the body are opened and finished again around their cells.
        for (auto* row = table->getTableHeaderRowArea(); row && row->isTableHeader();
             row = zu_cast<TableRowArea>(row->getNextSiblingArea())) {
            row->begin();
            for (Area* cell = row->getFirstChildArea(); cell; cell = cell->getNextSiblingArea()) {
                auto* cellArea = zu_cast<TableCellArea>(cell);
                if (!cellArea)
                    continue;
                cellArea->begin();
                cellArea->recalcContentPosition();
                cellArea->finish();
            }
            row->finish();
        }
        return table->getTableBodyRowArea();
    }
    if (auto* columns = zu_cast<MultiColumnReferenceArea>(area))
        return columns->getFirstColumn();
    Area* first = area->getFirstChildArea();
    if (first && first->getAreaName() == name::TableCell) {
        for (Area* cell = first; cell && cell->getAreaName() == name::TableCell; cell = cell->getNextSiblingArea())
            if (m_restart->isDescendantOf(cell))
                return cell;
    }
    return first;
}

// Nothing from the restart area's earlier piece up to the flow (to the page, where the take-back reached it) goes
// on in a next piece any more: that is made anew. The later pieces cut off keep naming their earlier ones until the
// take-back is done (see rewind::cutBackLinks).
std::vector<rewind::CutOffPiece> Rewinder::cutLinksToTheRestart()
{
    std::vector<rewind::CutOffPiece> cutOff;
    if (Area* previous = m_restart->getPreviousContinued())
        rewind::cutNextLink(previous, &cutOff);
    for (Area* up = m_restart->getParentArea(); up && !zu_cast<PageViewportArea>(up); up = up->getParentArea()) {
        if (!m_pageReached && up == m_flow.get())
            break;
        rewind::cutNextLink(up, &cutOff);
    }
    return cutOff;
}

// The restart area goes, and the context stands in `parent`, at the line it is in, so that formatting resumes there.
void Rewinder::removeRestartArea(const ZuPtr<Area>& parent)
{
    if (m_restart->isInline())
        m_context->m_openChangeBars = m_restart->getTrait(fp::change_bar_chain);
    rewind::removeArea(m_restart.get(), m_context);

    m_context->m_currentArea = parent;
    m_context->m_currentTextArea = nullptr;
    if (auto* line = zu_cast<LineArea>(parent.get()))
        m_context->m_currentLineArea = line;
    else
        m_context->m_currentLineArea = parent && parent->isInline() ? parent->getContainingLineArea() : nullptr;
    if (LineArea* line = m_context->m_currentLineArea.get(); line && line->hasFlag(AreaFlag::IntrusionAdjusted))
        line->setIPDim(NAN);
}

void Rewinder::moveCursor()
{
    ZuPtr<Area> parent = m_restart->getParentArea();
    std::vector<rewind::CutOffPiece> cutOff = cutLinksToTheRestart();
    // The flow goes on in no next piece either; where the take-back reached the page, the cut above went through it.
    if (!m_pageReached)
        rewind::cutNextLink(m_flow.get(), &cutOff);
    removeRestartArea(parent);
    if (!m_flow->getFirstChildNormalArea())
        m_flow->contentAmount() = QmLengthRange::fixed(0.0f);

    if (auto* columns =
            zu_cast<MultiColumnReferenceArea>(rewind::ancestorNamed(m_flow.get(), name::MultiColumnRef, false))) {
        rewind::cutNextLink(columns, &cutOff);
        columns->repositionColumns();
    }
    if (m_pageReached)
        removeLaterPages(parent->getContainingPage());
    if (m_throughCell && !m_context->m_tableFooterDeferred)
        deferFooterAfterBody();

    // Everything is taken back now, so the side notes whose citations went are known.
    removeSideNotes(parent.get());
    if (m_context->m_currentFootnoteArea)
        dropUnanchoredNotes(m_context->m_currentFootnoteArea.get(), name::Footnote);
    if (m_context->m_currentSidenoteArea)
        dropUnanchoredNotes(m_context->m_currentSidenoteArea.get(), name::SideNote);
    rewind::cutBackLinks(cutOff);

    m_context->setNextFO(m_restartFO.get(), false);
}

// Every page after `page` goes, each under its own pending-area lock (taken after the lock of the page being
// rewound), and the context's page state is that of `page` again.
void Rewinder::removeLaterPages(Area* page)
{
    auto* kept = zu_cast<PageViewportArea>(page);
    Area* root = kept ? kept->getParentArea() : nullptr;
    if (!root)
        return;
    takeBackCarriedFootnotes(kept);
    takeBackCarriedPageFootnotes(kept);
    while (root->getLastChildArea() && root->getLastChildArea() != kept) {
        ZuPtr<Area> last = root->getLastChildArea();
        ZuCommonNS::ZuScopedLock lock(last->getPagePendingAreaLock());
        AbsoluteReferenceArea::takeBackCarriedFloats(last.get(), kept, m_restartFO.get());
        carryBackSideFloatsOfLaterPage(last.get(), kept);
        while (Area* child = last->getFirstChildArea())
            rewind::removeArea(child, m_context);
        rewind::removeArea(last.get(), m_context);
        m_request.m_pagesRemoved = true;
    }
    const int removed = m_context->m_absolutePageNumber - kept->getAbsPageNumber();
    m_context->m_currentPage = kept;
    m_context->m_currentPageMaster = kept->getFOPageMaster();
    m_context->m_absolutePageNumber -= removed;
    m_context->m_sequencePageCount -= removed;
    m_context->m_subSequencePageCount -= removed;
    m_context->m_volumePageCount -= removed;
    m_context->m_pageNumber = kept->getPageNumber();
    kept->setFlag(AreaFlag::Unfinished);
    if (Area* first = kept->getFirstChildArea())
        first->setFlag(AreaFlag::Unfinished);
}

namespace {

bool onOrBefore(const Area* area, const Area* page)
{
    const Area* on = area ? area->getContainingPage() : nullptr;
    return on && (on == page || on->isPrecedingOf(page));
}

// Whether the footnote `note`, on a page after `kept`, comes back to `kept`: its citation stands there or before, or
// in a page or column float that relocation carried on to the later page and that comes back to `kept` itself. The
// float keeps its area and the citation in it, so nothing would make the footnote again.
bool citedUpTo(const Area* note, const Area* kept, const FObject* restart)
{
    const Area* citation = citationOf(note);
    if (onOrBefore(citation, kept))
        return true;
    for (const Area* up = citation ? citation->getParentArea() : nullptr; up; up = up->getParentArea())
        if (const auto* floatArea = zu_cast<AbsoluteFloatArea>(up))
            return AbsoluteReferenceArea::isTakenBackWith(*floatArea, kept, restart);
    return false;
}

// Whether `note`, on a page after `kept`, goes on from a piece that the take-back leaves standing on `kept`. Laid out
// again, the footnote finds that piece and keeps it, with every piece it goes on in, for its citation made anew: the
// rest comes back and is joined with it even when its citation went with the take-back. (Joined, the footnote goes
// whole where the take-back drops it afterwards for want of a citation, and is then made again whole.)
bool continuesAPieceThatStays(const Area* note, const Area* kept)
{
    const Area* previous = note->hasFlag(AreaFlag::HasPrevious) ? note->getPreviousContinued() : nullptr;
    return previous && previous->getContainingPage() == kept;
}

// The region a page-level area stands in: its region viewport's object.
const FObject* regionOf(const Area* area)
{
    const Area* viewport = selfOrAncestorNamed(area, name::RegionViewport);
    return viewport ? viewport->getFORegion() : nullptr;
}

// Whether two page-level areas stand in the same region: the one region, or, on pages of different masters, the
// regions of one kind and name (the body of an odd page and that of an even one).
bool sameRegion(const Area* area, const Area* other)
{
    const FObject* region = regionOf(area);
    const FObject* otherRegion = regionOf(other);
    if (region == otherRegion)
        return true;
    if (!region || !otherRegion || region->getFOName() != otherRegion->getFOName())
        return false;
    return !region->isPropertyApplicable(fp::region_name) ||
           region->getComputedProperty(fp::region_name).toString() ==
               otherRegion->getComputedProperty(fp::region_name).toString();
}

// The last area of `page` (its flows' content not entered) named as `like` is, in the same region.
Area* lastLike(Area* page, const Area& like)
{
    Area* found = nullptr;
    std::vector<Area*> open{page};
    while (!open.empty()) {
        Area* area = open.back();
        open.pop_back();
        if (area->getAreaName() == like.getAreaName() && sameRegion(area, &like) &&
            (!found || found->isPrecedingOf(area)))
            found = area;
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->getAreaName() != name::NormalFlowRef && child->getAreaName() != name::FootnoteRef &&
                !child->isFloat() && !child->isLineArea())
                open.push_back(child);
    }
    return found;
}

} // namespace

// The footnotes that relocation moved on to the pages after `kept` and whose citations stand on `kept` or before
// it come back before those pages go: their citations are not laid out again, so nothing would make them again
// (the counterpart of the floats carried back). A footnote goes back to the end of the footnote area of its level
// on the kept page, and relocation moves it on again once that page is made anew; the rest of a footnote cut on
// the kept page is joined with the part it continues, with the pieces of it that follow (taken out of their pages
// on the way), and the rest of one cut on an earlier page goes to the kept page ahead of the footnotes cited there
// (that page is not laid out again).
void Rewinder::takeBackCarriedFootnotes(Area* kept)
{
    for (Area* page = kept->getNextSiblingArea(); page; page = page->getNextSiblingArea()) {
        std::vector<ZuPtr<Area>> carried;
        forEachFootnoteOf(page, [&](Area* note) {
            if (citedUpTo(note, kept, m_restartFO.get()) || continuesAPieceThatStays(note, kept))
                carried.emplace_back(note);
        });
        std::vector<Area*> changed;
        for (const ZuPtr<Area>& note : carried) {
            // A later piece of a footnote whose earlier piece was joined with its first part went into that part
            // with the join: its text stands there already.
            if (!note->getParentArea())
                continue;
            Area* home = nullptr;
            if (Area* previous = note->hasFlag(AreaFlag::HasPrevious) ? note->getPreviousContinued() : nullptr) {
                if (!onOrBefore(previous, kept))
                    continue;
                // The part it continues may stand on a page before the kept one, which is not laid out again:
                // joined there, the footnote would run past that page's foot. It comes back to the kept page ahead
                // of the footnotes cited there, still the rest of its first part.
                if (previous->getContainingPage() != kept)
                    if (Area* level = lastLike(kept, *note->getParentArea()->getParentArea())) {
                        home = keptFootnoteArea(*note->getParentArea(), *level, carried);
                        home->insertBefore(note.get(), firstFootnoteCitedOn(*home, kept));
                    }
                if (!home) {
                    previous->unsplitArea();
                    home = previous->getParentArea();
                }
            } else if (Area* level = lastLike(kept, *note->getParentArea()->getParentArea())) {
                home = keptFootnoteArea(*note->getParentArea(), *level, carried);
                home->appendChild(note.get());
            }
            if (home && std::find(changed.begin(), changed.end(), home) == changed.end())
                changed.push_back(home);
        }
        for (Area* notes : changed)
            notes->refinish();
    }
}

namespace {

// The first footnote of `notes` whose object follows `fo`: the footnotes of a page follow their citations.
Area* firstFootnoteAfter(Area& notes, const FObject* fo)
{
    for (Area* child = notes.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<FootnoteArea>(child) && child->getFObject() && fo && fo->isPrecedingOf(child->getFObject()))
            return child;
    return nullptr;
}

} // namespace

// The footnotes of a CSS page's footnote floats, on the pages after `kept`, whose citations stand on `kept` or before
// it come back as those of footnote reference areas do: their citations are not laid out again, so nothing would
// make them again. A cell laid out late makes its footnotes on the page being made, and a re-layout asked for from
// a cell after it on the page before takes that page back with them.
void Rewinder::takeBackCarriedPageFootnotes(Area* kept)
{
    for (Area* page = kept->getNextSiblingArea(); page; page = page->getNextSiblingArea())
        forEachPageFootnoteFloatOf(page, [&](AbsoluteReferenceArea& holder, FloatReferenceArea& notes) {
            std::vector<ZuPtr<Area>> carried;
            for (Area* child = notes.getFirstChildArea(); child; child = child->getNextSiblingArea())
                if (zu_cast<FootnoteArea>(child) && citedUpTo(child, kept, m_restartFO.get()))
                    carried.emplace_back(child);
            if (!carried.empty())
                takeBackPageFootnotes(carried, holder, notes, kept);
        });
}

// Puts the `carried` footnotes of `notes`, the footnote float of `holder` on a later page, into the footnote float
// of the same region or column of `kept`: the rest of a footnote cut there is joined with the part it continues, the
// rest of one cut on an earlier page goes ahead of the footnotes cited on the page, and a whole one goes among them
// in the order of their citations. Where that page has no footnote float, `notes` itself moves there, with nothing
// left in it but the footnotes carried back; relocation sends them on again once the page is made anew.
void Rewinder::takeBackPageFootnotes(const std::vector<ZuPtr<Area>>& carried, AbsoluteReferenceArea& holder,
                                     FloatReferenceArea& notes, Area* kept)
{
    auto* home = zu_cast<AbsoluteReferenceArea>(lastLike(kept, holder));
    if (!home)
        return;
    FloatReferenceArea* keptNotes = footnoteFloatOf(*home);
    if (!keptNotes) {
        for (Area* child = notes.getFirstChildArea(); child;) {
            Area* next = child->getNextSiblingArea();
            const auto isCarried = [child](const ZuPtr<Area>& note) { return note.get() == child; };
            if (std::none_of(carried.begin(), carried.end(), isCarried))
                rewind::removeArea(child, m_context);
            child = next;
        }
        holder.handOverNoteFloat(&notes, *home);
        notes.refinish();
        return;
    }
    for (const ZuPtr<Area>& note : carried) {
        Area* previous = note->hasFlag(AreaFlag::HasPrevious) ? note->getPreviousContinued() : nullptr;
        if (previous && previous->getParentArea() == keptNotes) {
            previous->unsplitArea();
            continue;
        }
        if (previous && previous->getContainingPage() != kept)
            keptNotes->insertBefore(note.get(), firstFootnoteCitedOn(*keptNotes, kept));
        else
            keptNotes->insertBefore(note.get(), firstFootnoteAfter(*keptNotes, note->getFObject()));
    }
    keptNotes->refinish();
    // The footnotes made from here on, and relocation, go by the page's footnote float again.
    if (m_context->m_currentFootnoteArea.get() == &notes)
        m_context->m_currentFootnoteArea = keptNotes;
}

// The first footnote of `notes`, a footnote area of the kept page, that does not go on from a page before it: the
// rest of a footnote cut on an earlier page stands before the footnotes cited on the page. Null when there is none.
Area* Rewinder::firstFootnoteCitedOn(Area& notes, const Area* kept)
{
    for (Area* child = notes.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (isFootnoteSeparator(child))
            continue;
        const Area* previous = child->hasFlag(AreaFlag::HasPrevious) ? child->getPreviousContinued() : nullptr;
        const Area* from = previous ? previous->getContainingPage() : nullptr;
        if (!from || from == kept || !from->isPrecedingOf(kept))
            return child;
    }
    return nullptr;
}

// The footnote area of `level` (a region or column of the kept page) that takes back the `carried` footnotes of
// `later`, a footnote area on a page that goes: the last piece of the one standing there on that page or, when
// the take-back removed the one relocation had emptied, `later` itself, moved there with nothing left in it but
// its separator and the footnotes carried back.
Area* Rewinder::keptFootnoteArea(Area& later, Area& level, const std::vector<ZuPtr<Area>>& carried)
{
    const Area* page = level.getContainingPage();
    if (Area* notes = childNamed(&level, name::FootnoteRef)) {
        while (notes->getNextContinued() && notes->getNextContinued()->getContainingPage() == page)
            notes = notes->getNextContinued();
        return notes;
    }
    for (Area* child = later.getFirstChildArea(); child;) {
        Area* next = child->getNextSiblingArea();
        const auto isCarried = [child](const ZuPtr<Area>& note) { return note.get() == child; };
        if (!isFootnoteSeparator(child) && std::none_of(carried.begin(), carried.end(), isCarried))
            rewind::removeArea(child, m_context);
        child = next;
    }
    rewind::cutOutOfChain(&later);
    level.appendChild(&later);
    return &later;
}

// A body row formatted again that no footer row precedes has its table's footer formatted after the body.
void Rewinder::deferFooterAfterBody()
{
    auto* row = zu_cast<TableRowArea>(rewind::ancestorNamed(m_flow.get(), name::TableRow, false));
    if (!row || !row->isTableBody())
        return;
    Area* before = row->getPreviousSiblingArea();
    while (before && zu_cast<TableRowArea>(before) && static_cast<TableRowArea*>(before)->isTableBody())
        before = before->getPreviousSiblingArea();
    auto* footer = zu_cast<TableRowArea>(before);
    if (!footer || !footer->isTableFooter())
        m_context->m_tableFooterDeferred = true;
}

namespace {

// Whether a note's object asked for the re-layout under way, in which it is met again.
bool awaitsReflowItAsked(const FObject* note)
{
    return note && note->hasFlag(FOFlag::FloatReflowRequested);
}

// A side note's float whose note asked for this re-layout stays until the note is met again and makes its float
// anew in its place: the lines laid out again before the note, the line of its call among them, make way for it as
// they did for the note. Made anew only once that line stood, the note stood over it.
bool awaitsItsNote(const Area& floatArea)
{
    if (!Floater::isNote(floatArea.getFObject()))
        return false;
    const SideNoteArea* note = SideNoteArea::firstIn(&floatArea);
    return note && awaitsReflowItAsked(note->getFObject());
}

} // namespace

// Side floats of `flow` whose anchors went with the rewind go too: their objects make them again with the anchors.
// (Floats are kept by the removal for the anchors of earlier pieces; a column moved whole keeps its own as well.) A
// side note's float in a table cell laid out again goes as one in the flow does: the note is made anew with its call
// (with the master of the page it now stands on, for a row that went on whole to the next page). A float that side-
// float adjustment moved away from its anchor, up beside the lines before it or to the top, stays, and so does one that
// a break then found too tall where it was moved: the lines laid out again make way for it where it stands, and its
// object, met again, takes it over with its state (the one too tall goes on to the next column or page). Made anew, it
// would stand at its anchor, be moved again and ask for the same re-layout once more.
void Rewinder::dropUnanchoredFloats(Area& flow)
{
    for (Area* child = flow.getFirstChildArea(); child;) {
        Area* next = child->getNextSiblingArea();
        if (auto* floatArea = zu_cast<RelativeFloatArea>(child)) {
            // A piece carried on from a float that began on an earlier page is made again only with that float:
            // it goes when its first piece has left the pages, not for an anchor that the first piece has since
            // given up (its content is nowhere else, and its words were lost).
            const Area* first = floatArea;
            while (const Area* previous = first->getPreviousContinued())
                first = previous;
            const Area* placedWith = first != floatArea ? first : floatArea->getAnchorArea();
            const int state = floatArea->getStoredFloatMove();
            const bool movedFromItsAnchor =
                first == floatArea && (state == FloatReferenceArea::Relocated || state == FloatReferenceArea::Fixed ||
                                       state == FloatReferenceArea::Relayout);
            if (placedWith && !placedWith->getContainingPage() && !awaitsItsNote(*floatArea) && !movedFromItsAnchor)
                rewind::removeArea(child, m_context);
        }
        child = next;
    }
}

// Notes at the end of the current note area whose anchors went with the rewind go too. (A side note that asked for
// the rewind stays, with its float, until it is met again.)
void Rewinder::dropUnanchoredNotes(Area* holder, ZuName noteName)
{
    for (Area* note = holder->getLastChildNormalArea(); note && note->getAreaName() == noteName;) {
        const auto* cited = zu_cast<FootnoteArea>(note);
        if ((cited && rewind::isCitationStanding(*cited)) ||
            (noteName == name::SideNote && awaitsReflowItAsked(note->getFObject())))
            break;
        Area* previous = note->getPreviousSiblingNormalArea();
        rewind::removeArea(note, m_context);
        note = previous;
    }
    holder->refinish();
}

} // namespace GyrEngine
