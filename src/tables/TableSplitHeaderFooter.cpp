// Repeating a table's header and footer in the continuation of a split: both are laid out again from their
// objects into the new piece, under a saved context, with an identifier of their own that makes the ids and
// footnote numbers of the copy its own (a two-pass run gives each copy the identifier the first pass gave it).
//
// Areas made meanwhile that wait for later pages must not be fixed before those already waiting, so the pending
// list is set aside for the time of the copy and joined behind the new entries afterwards, under the pending-area
// list lock, which the formatting done meanwhile takes again. Footnotes met in a repeated header or footer are made
// only in the last column of a page and only when the header or footer asks for them; when they are made while
// footnotes of earlier pages or columns wait in the same footnote area, they go before those.
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableImpl.h"

#include <list>
#include <optional>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// Raises the table's duplicating flag for the time of a copy, whatever way the copy ends.
class DuplicatingScope
{
public:
    explicit DuplicatingScope(TableImpl* impl) : m_impl(impl), m_old(impl && impl->isDuplicating())
    {
        if (m_impl)
            m_impl->setDuplicating(true);
    }
    ~DuplicatingScope()
    {
        if (m_impl)
            m_impl->setDuplicating(m_old);
    }
    DuplicatingScope(const DuplicatingScope&) = delete;
    DuplicatingScope& operator=(const DuplicatingScope&) = delete;

private:
    TableImpl* m_impl;
    bool m_old;
};

// Sets the context's pending areas aside and joins them again behind those made meanwhile, holding the pending-area
// list lock in between.
class PendingAreasAside
{
public:
    explicit PendingAreasAside(FContext& context) : m_context(context), m_lock(FContext::pendingAreaListLock())
    {
        m_aside.swap(m_context.m_pendingAreas);
    }
    ~PendingAreasAside() { m_context.m_pendingAreas.splice(m_context.m_pendingAreas.end(), m_aside); }
    PendingAreasAside(const PendingAreasAside&) = delete;
    PendingAreasAside& operator=(const PendingAreasAside&) = delete;

private:
    FContext& m_context;
    ZuCommonNS::ZuScopedLock m_lock;
    std::list<ZuPtr<Area>> m_aside;
};

Area* nextNormalSibling(const Area* area)
{
    for (Area* next = area->getNextSiblingArea(); next; next = next->getNextSiblingArea())
        if (next->isNormalArea())
            return next;
    return nullptr;
}

// The footnotes beside the main flow of a piece's column, and the first of them whose citation stands on another
// page or in another column than the one being filled: footnotes carried over from there.
class ForeignFootnotes
{
public:
    ForeignFootnotes(const TableArea& piece, const FContext& context)
    {
        if (piece.isCSS())
            return;
        const auto* column = zu_cast<Area>(piece.getAncestorByName(name::ColumnRef));
        const Area* main = column ? column->getParentArea() : nullptr;
        if (!main || main->getAreaName() != name::MainRef)
            return;
        Area* notes = childNamed(column, name::FootnoteRef);
        if (!notes)
            notes = childNamed(main->getParentArea(), name::FootnoteRef);
        if (notes)
            if (Area* after = notes->getNextSiblingArea())
                notes = after->getAreaName() == name::FootnoteRef ? after : nullptr;
        if (!notes)
            return;
        m_notes = notes;
        const int page = context.m_pageNumber;
        const int columnNumber = piece.getColumnNumber();
        Area* note = notes->getFirstChildNormalArea();
        if (note && note->isSeparator())
            note = nextNormalSibling(note);
        for (; note && !m_first; note = nextNormalSibling(note)) {
            const Area* anchor = note->getAnchorArea();
            if (!anchor || anchor->getPageNumber() == 0)
                continue;
            if ((page != 0 && anchor->getPageNumber() != page) ||
                (columnNumber != 0 && anchor->getColumnNumber() != columnNumber))
                m_first = note;
        }
        m_lastBefore = notes->getLastChildNormalArea();
    }

    // The footnotes of the copy go before the carried-over ones. Each keeps the chain of its own pieces: the
    // footnotes of one footnote area are not pieces of one another, and a re-layout that finds one of them again
    // by its chain gave every footnote of the area that footnote's citation, or joined them into one.
    void putCopiesFirst(const FObject* header, const FObject* footer)
    {
        if (!m_first)
            return;
        const FObject* fo = m_first->getGeneratedByNode();
        if (fo && ((header && fo->isDescendantOf(header)) || (footer && fo->isDescendantOf(footer))))
            return;
        std::vector<Area*> made;
        for (Area* note = m_lastBefore ? nextNormalSibling(m_lastBefore) : nullptr; note;
             note = nextNormalSibling(note))
            made.push_back(note);
        for (Area* note : made)
            m_notes->insertBefore(note, m_first);
    }

private:
    Area* m_notes = nullptr;
    Area* m_first = nullptr;
    Area* m_lastBefore = nullptr;
};

bool repeatsFootnotes(const FObject* group, FPName property)
{
    return isTrueKeyword(group->getComputedProperty(property).getNameValue());
}

// Lays `group` out from its start to its end; the cursor and the current area are set by the caller.
void layOutGroup(FContext& context, FObject* group)
{
    context.setNextFO(group, false);
    for (;;) {
        FObject* met = context.nextFormatting(nullptr);
        if (!met || (met == group && context.m_leaving))
            return;
    }
}

} // namespace

void TableArea::duplicateTableHeaderFooter(TableArea* cont, FObject* table, FObject* header, FObject* footer)
{
    const borderinputs::Rearranging copies;
    FContext* context = getFContext();
    if (!context || !cont || !table)
        return;
    DuplicatingScope duplicating(table->getTableImpl());
    const bool notLastColumn = getColumnCount() >= 2 && getColumnNumber() != getColumnCount();

    context->fixPendingFootnoteNumber(true);
    std::optional<ForeignFootnotes> foreign;
    {
        PendingAreasAside aside(*context);
        foreign.emplace(*this, *context);
        FContextSave save(context, true);
        context->m_currentArea = cont;
        Formatter* formatter = getFormatter();
        context->m_duplicateId = formatter ? formatter->takeHeaderFooterId() : UnicodeString();
        if (header) {
            context->m_suppressFootnotes = notLastColumn || !repeatsFootnotes(header, fp::repeat_header_footnotes);
            layOutGroup(*context, header);
        }
        if (footer) {
            context->m_suppressFootnotes = notLastColumn || !repeatsFootnotes(footer, fp::repeat_footer_footnotes);
            layOutGroup(*context, footer);
        }
        save.restore(context);
    }
    foreign->putCopiesFirst(header, footer);
    context->fixPendingFootnoteNumber(false);
    cont->sortRowAreas(true, false);
}

} // namespace GyrEngine
