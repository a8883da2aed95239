// The hooks of the row groups. Their one task is the order of formatting: a footer that is left out at breaks is
// shown only where the table ends, so it waits behind the bodies. Its before hook jumps to the first body; the end
// of the last body comes back to the footer, and the footer's end goes on with the end of the table. A footer
// that is kept at breaks is laid out where it stands and repeated when the table splits. While a header or
// footer is laid out again for a table piece, nothing is deferred and nothing leaves the table.
#include "engine/FContext.h"
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "tables/TableBodyImpl.h"
#include "tables/TableFooterImpl.h"
#include "tables/TableHeaderImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableKinds.h"

namespace GyrEngine {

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
    const FObject* first = TableImpl::skipFOMarker(body->getFirstChild());
    return first ? first->getTableRowNumber() : 0;
}

} // namespace GyrEngine
