// The hooks of the row groups. Their one task is the order of formatting: a footer that is left out at breaks is
// shown only where the table ends, so it waits behind the bodies. Its before hook jumps to the first body; the end
// of the last body comes back to the footer, and the footer's end goes on with the end of the table. A footer
// that is kept at breaks is laid out where it stands and repeated when the table splits. While a header or
// footer is laid out again for a table piece, nothing is deferred and nothing leaves the table.
//
// A table that retrieves table markers lays its header and footer out again in each of its pieces, so that every
// piece shows the markers of the rows it holds (reformatTableHeaderFooter).
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/FlowReferenceArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumber.h"
#include "tables/TableArea.h"
#include "tables/TableBodyImpl.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableCellArea.h"
#include "tables/TableCellImpl.h"
#include "tables/TableFooterImpl.h"
#include "tables/TableHeaderImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"

#include <cstdlib>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

FObject* tableOf(const FObject* group)
{
    FObject* parent = group ? group->getParentFO() : nullptr;
    return tablekind::isTable(parent) ? parent : nullptr;
}

// Another body follows `body` in its table: a deferred footer waits for that one to end.
bool hasLaterBody(const FObject* body)
{
    for (const FObject* next = body->getNextSiblingFO(); next; next = next->getNextSiblingFO())
        if (tablekind::isBody(next))
            return true;
    return false;
}

} // namespace

FObject* TableHeaderImpl::getFOTable(const FObject* header)
{
    return tableOf(header);
}

FObject* TableFooterImpl::getFOTable(const FObject* footer)
{
    return tableOf(footer);
}

FObject* TableBodyImpl::getFOTable(const FObject* body)
{
    return tableOf(body);
}

void TableFooterImpl::beforeFormatting(FObject* footer)
{
    FContext* context = footer->getFContext();
    FObject* table = getFOTable(footer);
    if (!context || !table || context->m_tableFooterDeferred || context->m_repeatingHeaderFooter)
        return;
    if (!table->isTableOmitFooterAtBreak(nullptr, BreakCondition()) || TableImpl::getFOTableFooter(table) != footer)
        return;
    FObject* body = TableImpl::getFOTableBody(table);
    if (!body)
        return;
    context->setNextFO(body, false);
    context->m_tableFooterDeferred = true;
    throw body;
}

void TableFooterImpl::endFormatting(FObject* footer)
{
    FContext* context = footer->getFContext();
    FObject* table = getFOTable(footer);
    if (!context || !table || !context->m_tableFooterDeferred || context->m_repeatingHeaderFooter)
        return;
    context->setNextFO(table, true);
    context->m_tableFooterDeferred = false;
}

int TableFooterImpl::getTableRowNumber(const FObject* footer) const
{
    const FObject* table = getFOTable(footer);
    const TableImpl* impl = table ? table->getTableImpl() : nullptr;
    return impl ? impl->getFirstFooterRow() : 0;
}

void TableBodyImpl::startFormatting(FObject* body)
{
    FObject* table = getFOTable(body);
    if (TableImpl* impl = table ? table->getTableImpl() : nullptr)
        impl->countTableRows(table, body);
}

void TableBodyImpl::endFormatting(FObject* body)
{
    FContext* context = body->getFContext();
    FObject* table = getFOTable(body);
    if (!context || !table || !context->m_tableFooterDeferred || hasLaterBody(body))
        return;
    if (FObject* footer = TableImpl::getFOTableFooter(table))
        context->setNextFO(footer, false);
}

int TableBodyImpl::getTableRowNumber(const FObject* body) const
{
    if (m_firstRowNumber == 0) {
        const FObject* first = TableImpl::skipFOMarker(body->getFirstChild());
        m_firstRowNumber = first ? first->getTableRowNumber() : 0;
    }
    return m_firstRowNumber;
}

// --- Laying a piece's header and footer out again.

namespace {

// A table piece that holds no body row.
bool isPieceWithoutBody(const Area* piece)
{
    const auto* table = zu_cast<TableArea>(piece);
    return table && !table->getTableBodyRowArea();
}

// What one piece lays out again, and what it keeps of the header and footer rows it has.
class HeaderFooterReformat
{
public:
    HeaderFooterReformat(FObject* table, TableImpl& impl, TableArea& piece, FContext& context)
        : m_table(table), m_impl(impl), m_piece(piece), m_context(context)
    {
        const bool omitHeader = table->isTableOmitHeaderAtBreak(&piece);
        const bool omitFooter = table->isTableOmitFooterAtBreak(&piece, BreakCondition());
        const bool noBodyHere = isPieceWithoutBody(&piece);
        m_omitHeaderHere = piece.hasFlag(AreaFlag::HasPrevious) && omitHeader;
        m_omitFooterHere = piece.hasFlag(AreaFlag::HasNext) && omitFooter;
        // A header or footer left out at breaks stays where it stands next to a piece without body rows: the
        // piece of the table that shows it is the one beside it.
        m_headerStays = omitHeader && (noBodyHere || isPieceWithoutBody(piece.getPreviousContinued()));
        m_footerStays = omitFooter && (noBodyHere || isPieceWithoutBody(piece.getNextContinued()));
    }

    void run()
    {
        if (m_headerStays && m_footerStays)
            return;
        // The rows change on a page that a host may already be reading.
        const Area* page = m_piece.getContainingPage();
        ZuCommonNS::ZuScopedLock lock(page ? page->getPagePendingAreaLock() : nullptr);
        removeOldRows();
        for (FObject* child = m_table->getFirstChildFO(); child && !tablekind::isBody(child);
             child = child->getNextSiblingFO())
            if (isLaidOutAgain(child))
                layOutAgain(child);
        if (m_markerEntered && !m_piece.isBorderSeparate())
            resolveBordersAgain();
        // The rows laid out again were appended at the end; the ordering puts the header first and places all.
        m_piece.sortRowAreas(false, true);
        placeNewNumberedLines();
    }

private:
    void removeOldRows()
    {
        std::vector<Area*> old;
        for (Area* child = m_piece.getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            auto* row = zu_cast<TableRowArea>(child);
            if (!row || row->isTableBody())
                continue;
            if ((row->isTableHeader() && m_headerStays) || (row->isTableFooter() && m_footerStays))
                continue;
            old.push_back(row);
        }
        for (Area* row : old) {
            takeOutNumberedLines(*row);
            m_context.removeArea(row);
        }
    }

    // --- Line numbers. The numbered lines of the rows that go leave the chain of the flow that numbers them; the
    // rows laid out again number theirs at the chain's end, and placeNewNumberedLines puts them where the old ones
    // stood and numbers the chain on from there.

    static const Area* cellOf(const Area* area) { return selfOrAncestorNamed(area, name::TableCell); }

    void takeOutNumberedLines(Area& row)
    {
        if (!m_numberingLooked) {
            m_numberingLooked = true;
            m_numbering = row.getAncestorFlowReferenceAreaForLineNumber();
        }
        QmLineNumberAreaInfo* chain = m_numbering ? m_numbering->lineNumberAreaInfo(false) : nullptr;
        if (!chain || !chain->first)
            return;
        Area* anchor = nullptr;
        if (TextArea::resetRefNumberArea(&row, true, &anchor) && !m_anchorTaken) {
            m_anchorTaken = true;
            m_anchor = anchor;
            m_anchorBesideFirst = cellOf(anchor) == cellOf(chain->first.get());
        }
        m_oldLast = chain->last;
        if (!row.isDescendantOf(m_numbering) && m_oldLast && m_oldLast->isDescendantOrSelfOf(&row)) {
            *chain = QmLineNumberAreaInfo();
            m_oldLast = nullptr;
        }
    }

    void placeNewNumberedLines()
    {
        QmLineNumberAreaInfo* chain = m_numbering ? m_numbering->lineNumberAreaInfo(false) : nullptr;
        if (!chain || !m_oldLast)
            return;
        ZuPtr<Area> firstNew(m_oldLast->getNextNumberArea());
        Area* lastNew = chain->last.get();
        if (!firstNew || !lastNew)
            return;
        m_oldLast->setNextNumberArea(nullptr);
        chain->last = m_oldLast;
        int n = 0;
        if (!m_anchor || m_anchorBesideFirst) {
            // The copy's lines lead the piece's numbered lines.
            if (m_anchor && chain->first)
                n = std::abs(chain->first->getLineNumber()) - 1;
            lastNew->setNextNumberArea(chain->first.get());
            chain->first = firstNew;
        } else {
            n = std::abs(m_anchor->getLineNumber());
            lastNew->setNextNumberArea(m_anchor->getNextNumberArea());
            m_anchor->setNextNumberArea(firstNew.get());
        }
        QmLineNumber& record = m_piece.getAreaRoot()->lineNumbering();
        Area* end = firstNew.get();
        for (Area* member = firstNew.get(); member; member = member->getNextNumberArea()) {
            // Only number areas take numbers; a nested flow's own chain stays as it is.
            if (auto* number = zu_cast<TextArea>(member))
                number->setChainNumber(record.getLineNumber(++n));
            end = member;
        }
        chain->last = end;
        record.lowerCounter(n + 1);
        m_numbering->remakeLineNumberArea(false);
    }

    bool isLaidOutAgain(const FObject* child) const
    {
        const ZuName kind = child->getFOName();
        if (kind == name::table_header)
            return !m_headerStays && !m_omitHeaderHere && !m_piece.isHeaderWithdrawn();
        if (kind == name::table_footer)
            return !m_footerStays && !m_omitFooterHere && !m_piece.isFooterWithdrawn();
        return kind == name::retrieve_table_marker;
    }

    void layOutAgain(FObject* child)
    {
        const QmLengthRange kept = m_piece.getBPDimRange();
        // A footer at the end of the table goes below the rows it has.
        if (child->getFOName() == name::table_footer && !m_piece.hasFlag(AreaFlag::HasNext) && kept.value.isAuto())
            m_piece.setBPDimRange(m_piece.getContentAmount());
        const bool inFooter = child->getFOName() == name::table_footer;
        {
            // Laying out again never breaks the page: the piece stands where it is.
            FContextSave save(&m_context, true);
            m_context.m_repeatingHeaderFooter = true;
            m_context.setNextFO(child, false);
            m_context.m_currentArea = &m_piece;
            m_context.m_currentFlow = nullptr;
            for (;;) {
                FObject* met = m_context.nextFormatting(nullptr);
                if (!met || (met == child && m_context.m_leaving))
                    break;
                if (met->getFOName() == name::retrieve_table_marker && !m_context.m_leaving && met != child) {
                    m_markerEntered = true;
                    m_markerInFooter = inFooter;
                }
            }
            m_piece.setBPDimRange(kept);
        }
    }

    // Retrieved content may bring other borders: every cell of the piece is resolved again.
    void resolveBordersAgain()
    {
        m_impl.setFooterReformat(m_markerInFooter);
        m_piece.clearBorderOverridden();
        for (TableRowArea* row = m_piece.getFirstTableRowArea(); row;
             row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
            if (row->isTableFooter())
                m_impl.setFooterReformat(false);
        for (TableRowArea* row = m_piece.getFirstTableRowArea(); row;
             row = zu_cast<TableRowArea>(row->getNextSiblingArea()))
            for (Area* child = row->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                auto* cell = zu_cast<TableCellArea>(child);
                if (!cell)
                    break;
                FObject* fo = cell->getGeneratedByNode();
                if (TableCellImpl* impl = fo ? fo->getTableCellImpl() : nullptr)
                    impl->resolveBorderConflict(fo, cell);
            }
    }

    FObject* m_table;
    TableImpl& m_impl;
    TableArea& m_piece;
    FContext& m_context;
    bool m_omitHeaderHere = false;
    bool m_omitFooterHere = false;
    bool m_headerStays = false;
    bool m_footerStays = false;
    bool m_markerEntered = false;
    bool m_markerInFooter = false;
    // The flow whose chain numbers the piece's lines, the member before the first numbered line taken out (and
    // whether it stands in the cell of the chain's first member), and the chain's last member once they were out.
    bool m_numberingLooked = false;
    FlowReferenceArea* m_numbering = nullptr;
    bool m_anchorTaken = false;
    ZuPtr<Area> m_anchor;
    bool m_anchorBesideFirst = false;
    ZuPtr<Area> m_oldLast;
};

} // namespace

void TableImpl::reformatTableHeaderFooter(FObject* table, TableArea* tableArea)
{
    const borderinputs::Rearranging again;
    FContext* context = table ? table->getFContext() : nullptr;
    if (!context || !tableArea)
        return;
    HeaderFooterReformat(table, *this, *tableArea, *context).run();
}

} // namespace GyrEngine
