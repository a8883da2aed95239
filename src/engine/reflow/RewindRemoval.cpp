// Removal of laid-out areas for a rewind: see RewindRemoval.h.
#include "engine/reflow/RewindRemoval.h"

#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaChildren.h"
#include "areas/FloatReferenceArea.h"
#include "areas/kinds/AbsoluteFloatArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "areas/kinds/SideNoteArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "common/ZuNodeIterator.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"
#include "tables/TableRowArea.h"

#include <vector>

namespace GyrEngine::rewind {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

bool isPageNoteMaster(const FObject* fo)
{
    return fo && fo->isCSS() &&
           (fo->getLocalName() == name::page_footnote_master || fo->getLocalName() == name::page_sidenote_master);
}

bool generatedBefore(const Area* area, const Area* at)
{
    const FObject* fo = area ? area->getFObject() : nullptr;
    const FObject* restart = at ? at->getFObject() : nullptr;
    return fo && restart && fo->isPrecedingOf(restart);
}

Area* ancestorNamed(const Area* area, ZuCommonNS::ZuName areaName, bool self)
{
    return self ? selfOrAncestorNamed(area, areaName) : GyrEngine::ancestorNamed(area, areaName);
}

void moveFloatsBefore(Area* first)
{
    Area* parent = first ? first->getParentArea() : nullptr;
    if (!parent)
        return;
    std::vector<ZuPtr<Area>> floats;
    for (Area* child = first->getNextSiblingArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<FloatReferenceArea>(child))
            floats.emplace_back(child);
    for (const ZuPtr<Area>& floatArea : floats)
        parent->insertBefore(floatArea.get(), first);
}

void cutNextLink(Area* area, std::vector<CutOffPiece>* cutOff)
{
    if (Area* next = area->getNextContinued(); cutOff && next && next->getPreviousContinued() == area)
        cutOff->push_back({next, area});
    area->setNextContinued(nullptr);
    if (auto* row = zu_cast<TableRowArea>(area))
        row->setSplitPending(false);
}

void cutOutOfChain(Area* area)
{
    if (Area* previous = area->getPreviousContinued())
        cutNextLink(previous);
    if (Area* next = area->getNextContinued())
        next->setPreviousContinued(nullptr);
    area->setPreviousContinued(nullptr);
    area->setNextContinued(nullptr);
}

void cutBackLinks(const std::vector<CutOffPiece>& cutOff)
{
    for (const CutOffPiece& piece : cutOff)
        if (piece.next->getPreviousContinued() == piece.earlier)
            piece.next->setPreviousContinued(nullptr);
}

void forgetArea(Area* area, FContext* context)
{
    // A row still open has its finishing pass owed; it is done before the row goes.
    if (area->getAreaName() == name::TableRow && !area->isFinished())
        area->finish();
    TextArea::resetRefNumberArea(area, false, nullptr);
    context->removeIdAreaMap(area);
    if (area->hasFlag(AreaFlag::IndexRange) && context->m_indexing)
        context->m_indexing->cancelAreaRegistration(area);
    context->removePendingArea(area);
    // The chain is cut on both sides: what follows is made anew.
    cutOutOfChain(area);
    if (area == context->m_currentFootnoteArea.get())
        context->m_currentFootnoteArea = nullptr;
    if (area == context->m_currentSidenoteArea.get())
        context->m_currentSidenoteArea = nullptr;
    if (auto* floatArea = zu_cast<FloatReferenceArea>(area))
        floatArea->clear();
}

void removeArea(Area* area, FContext* context)
{
    if (!area)
        return;
    ZuPtr<Area> hold = area;
    ZuCommonNS::ZuNodeIterator descendants = area->getIterator();
    while (ZuCommonNS::ZuNode* node = descendants.nextNode())
        if (Area* descendant = zu_cast<Area>(node))
            forgetArea(descendant, context);
    forgetArea(area, context);
    if (ZuCommonNS::ZuNode* parent = area->getParentNode())
        parent->removeChild(area);
}

void removeFollowingSiblingTableCellAreas(Area* cell, FContext* context)
{
    if (!cell || cell->getRowspan() != 1)
        return;
    const int row = cell->getTableRowNumber();
    Area* rowPiece = nullptr;
    for (Area* piece = cell; piece; piece = piece->getPreviousContinued()) {
        if (rowPiece && piece->getParentArea() == rowPiece)
            break;
        rowPiece = piece->getParentArea();
        for (Area* next = piece->getNextSiblingArea(); next;) {
            Area* following = next->getNextSiblingArea();
            if (next->getAreaName() == name::TableCell && next->getTableRowNumber() == row)
                removeArea(next, context);
            next = following;
        }
    }
}

namespace {

// The rest of a footnote cut at the foot of an earlier page that stays: its citation stands there and is not taken
// back, so nothing would make this piece again. (A footnote cited in a cell laid out beside cells that went on
// over pages follows those cells' content in the tree, though it stands before it on the pages.)
bool continuesKeptFootnote(const Area* area, const Area* container)
{
    if (!zu_cast<FootnoteArea>(area) || !area->hasFlag(AreaFlag::HasPrevious))
        return false;
    const Area* first = area->getFirstContinued();
    return first != area && first->getContainingPage() && !first->isDescendantOf(container);
}

// A footnote whose citation stands before the restart area in the laid-out tree stays: that citation is not taken
// back, so nothing would make the footnote again. Its object may still follow the restart object: the cells of the
// later rows beside a cell spanning them are laid out on pages before the spanning cell's content that follows
// them in the document.
bool citedBefore(const Area* area, const Area* at)
{
    const Area* anchor = zu_cast<FootnoteArea>(area) ? area->getAnchorArea() : nullptr;
    return anchor && at && anchor->getContainingPage() && anchor->isPrecedingOf(at) && !at->isDescendantOf(anchor);
}

// A footnote cited in a cell that the take-back keeps beside a cell holding the restart area stays too: the later
// cells of a row piece stand beside a cell spanning rows, and cells of other rows beside any cell, and are not laid
// out again (their citations stayed, and the footnotes were lost).
bool citedInKeptCell(const Area* area, const Area* at)
{
    const Area* anchor = zu_cast<FootnoteArea>(area) ? area->getAnchorArea() : nullptr;
    if (!anchor || !anchor->getContainingPage())
        return false;
    for (const Area* cell = ancestorNamed(at, name::TableCell, true); cell;
         cell = ancestorNamed(cell, name::TableCell, false))
        for (const Area* other = cell->getNextSiblingArea(); other; other = other->getNextSiblingArea())
            if (other->getAreaName() == name::TableCell &&
                (cell->getRowspan() != 1 || other->getTableRowNumber() != cell->getTableRowNumber()) &&
                anchor->isDescendantOf(other))
                return true;
    return false;
}

// A footnote cited in a page or column float registered where it stands: the take-back keeps the floats of the
// content it removes, and such a float met again in the re-layout keeps its area and the citation in it, so that
// nothing makes the footnote again. Whether it goes is known only once the take-back is done.
bool citedInFloat(const Area* area)
{
    const Area* anchor = zu_cast<FootnoteArea>(area) && !zu_cast<SideNoteArea>(area) ? area->getAnchorArea() : nullptr;
    for (const Area* up = anchor ? anchor->getParentArea() : nullptr; up; up = up->getParentArea())
        if (const auto* floatArea = zu_cast<AbsoluteFloatArea>(up)) {
            const auto* reference = zu_cast<AbsoluteReferenceArea>(floatArea->getParentArea());
            return !isPageNoteMaster(floatArea->getFObject()) && reference &&
                   reference->alreadyRegistFloatReferenceArea(floatArea);
        }
    return false;
}

// Whether a footnote or before float of `container` that the take-back meets is made again from `at` on.
bool madeAgain(const Area* area, const Area* at, const Area* container)
{
    return !generatedBefore(area, at) && !continuesKeptFootnote(area, container) && !citedBefore(area, at) &&
           !citedInKeptCell(area, at);
}

// The footnotes laid out in the columns of the footnote region stand in the footnote areas of those columns, which
// stay for the footnotes to come; those the take-back keeps, it keeps as it keeps the page's own footnotes.
void removeColumnFootnotes(Area* at, Area* viewport, Area* container, FContext* context)
{
    for (Area* set = viewport->getFirstChildArea(); set; set = set->getNextSiblingArea())
        for (Area* column = set->getFirstChildArea(); column; column = column->getNextSiblingArea())
            for (Area* notes = column->getFirstChildArea(); notes; notes = notes->getNextSiblingArea()) {
                if (notes->getAreaName() != name::FootnoteRef)
                    continue;
                for (Area* child = notes->getFirstChildArea(); child;) {
                    Area* next = child->getNextSiblingArea();
                    if (madeAgain(child, at, container))
                        removeArea(child, context);
                    child = next;
                }
            }
}

} // namespace

void removeFootnoteOrBeforeFloatAreas(Area* at, Area* container, FContext* context)
{
    if (!container)
        return;
    for (Area* holder = container->getFirstChildArea(); holder;) {
        Area* nextHolder = holder->getNextSiblingArea();
        const ZuCommonNS::ZuName kind = holder->getAreaName();
        if (kind == name::FootnoteRef || kind == name::BeforeFloatRef) {
            // The separator the page sequence made stays while something else does.
            Area* separator = nullptr;
            for (Area* child = holder->getFirstChildArea(); child;) {
                Area* next = child->getNextSiblingArea();
                const FObject* fo = child->getFObject();
                if (fo && fo->getFOName() == name::page_sequence)
                    separator = child;
                else if (kind == name::FootnoteRef && child->isMultiColumnViewportArea())
                    removeColumnFootnotes(at, child, container, context);
                else if (madeAgain(child, at, container))
                    removeArea(child, context);
                child = next;
            }
            if (separator && separator == holder->getFirstChild() && !separator->getNextSibling())
                removeArea(separator, context);
            if (!holder->getFirstChild())
                removeArea(holder, context);
        }
        holder = nextHolder;
    }
}

namespace {

// Removes from the page footnote and side-note floats of `container` the notes that `goes` picks: each float shrinks
// to the notes that stay, and one left without notes goes.
template <class Goes> void removePageNotesThat(Area* container, FContext* context, Goes&& goes)
{
    auto* holder = zu_cast<AbsoluteReferenceArea>(container);
    if (!holder || holder->getFootnoteFloats().empty())
        return;
    std::vector<ZuPtr<FloatReferenceArea>> notes;
    for (const auto& note : holder->getFootnoteFloats())
        notes.emplace_back(note.get());
    for (const ZuPtr<FloatReferenceArea>& note : notes) {
        if (!isPageNoteMaster(note->getFObject()))
            continue;
        bool removed = false;
        for (Area* child = note->getFirstChildArea(); child;) {
            Area* next = child->getNextSiblingArea();
            if (zu_cast<FootnoteArea>(child) && goes(child)) {
                removeArea(child, context);
                removed = true;
            }
            child = next;
        }
        if (!removed)
            continue;
        if (note->getFirstChildArea()) {
            note->refinish();
            continue;
        }
        if (note.get() == context->m_currentFootnoteArea.get())
            context->m_currentFootnoteArea = nullptr;
        if (note.get() == context->m_currentSidenoteArea.get())
            context->m_currentSidenoteArea = nullptr;
        holder->deleteFloatReferenceArea(note.get());
    }
}

} // namespace

void removePageNotes(Area* at, Area* container, FContext* context, std::vector<ZuCommonNS::ZuPtr<Area>>& citedInFloats)
{
    // A note whose citation the take-back keeps stays, as a page's own footnotes do: nothing makes it again.
    removePageNotesThat(container, context, [at, &citedInFloats](Area* note) {
        if (generatedBefore(note, at) || citedBefore(note, at) || citedInKeptCell(note, at))
            return false;
        if (!citedInFloat(note))
            return true;
        citedInFloats.emplace_back(note);
        return false;
    });
}

bool isCitationStanding(const FootnoteArea& note)
{
    if (note.isCitedOnAPage())
        return true;
    Area* top = note.getAnchorArea();
    while (top && top->getParentArea())
        top = top->getParentArea();
    const auto* floatArea = zu_cast<RelativeFloatArea>(top);
    const Area* anchor = floatArea && floatArea->isReplaced() ? floatArea->getAnchorArea() : nullptr;
    return anchor && anchor->getContainingPage();
}

void removeUnanchoredPageFootnotes(Area* container, FContext* context)
{
    // A side note waits for its object to meet it again (see Rewinder::dropUnanchoredNotes).
    removePageNotesThat(container, context, [](const Area* note) {
        const auto* footnote = zu_cast<FootnoteArea>(note);
        return !zu_cast<SideNoteArea>(note) && footnote && !isCitationStanding(*footnote);
    });
}

void removeOutOfLineAreas(Area* at, Area* container, FContext* context)
{
    if (!container)
        return;
    for (Area* child = container->getFirstChildArea(); child;) {
        Area* next = child->getNextSiblingArea();
        if (child->isAbsolute() && !zu_cast<FloatReferenceArea>(child) && !generatedBefore(child, at))
            removeArea(child, context);
        child = next;
    }
}

} // namespace GyrEngine::rewind
