// TableImpl: construction, the small hooks of the table and of its rows, and the walks that skip what a table's,
// group's or row's children hold besides rows, cells and columns.
#include "tables/TableImpl.h"

#include "css/CssAreaQueries.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumberColumn.h"
#include "tables/TableKinds.h"
#include "tables/TableRowImpl.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

TableImpl::TableImpl() = default;
TableImpl::~TableImpl() = default;

namespace {

// Nodes no walk stops at: text, and CSS elements without a display model or whose model is `none`. An element
// whose model is not chosen yet has its rules applied first; `refining` also refines it then.
bool isIgnorable(ZuNode* node, bool refining)
{
    auto* fo = ZuCommonNS::zu_cast<FObject>(node);
    if (!fo || !fo->isFO())
        return true;
    if (!fo->isCSS())
        return false;
    if (fo->needDisplayModel()) {
        fo->applyCssRules(false, false);
        if (refining)
            fo->refine();
    }
    const ZuName model = getDisplayModelName(fo);
    return model.isEmpty() || model == name::none;
}

template <class Passes> FObject* skipForward(ZuNode* node, bool refining, Passes passes)
{
    for (; node; node = node->getNextSibling()) {
        if (isIgnorable(node, refining))
            continue;
        auto* fo = static_cast<FObject*>(ZuCommonNS::zu_cast<FObject>(node));
        if (!passes(fo))
            return fo;
    }
    return nullptr;
}

} // namespace

FObject* TableImpl::skipFOPoints(ZuNode* node)
{
    return skipForward(node, false, [](const FObject* fo) { return fo->isTableCaption() || fo->isPoints(); });
}

FObject* TableImpl::skipFOTableColumn(ZuNode* node)
{
    return skipForward(node, false, [](const FObject* fo) {
        return fo->isTableCaption() || fo->isPoints() || tablekind::isColumn(fo);
    });
}

FObject* TableImpl::skipFOMarker(ZuNode* node, bool refining)
{
    return skipForward(node, refining, [refining](const FObject* fo) {
        return fo->isPoints() || fo->isMarker() || (!refining && fo->isTableCaption());
    });
}

FObject* TableImpl::skipTextPrevious(ZuNode* node)
{
    for (; node; node = node->getPreviousSibling())
        if (!isIgnorable(node, false))
            return ZuCommonNS::zu_cast<FObject>(node);
    return nullptr;
}

void TableImpl::abortFormatting(FObject* table)
{
    if (FContext* context = table->getFContext())
        context->m_tableFooterDeferred = m_savedFooterDeferral;
    {
        ZuCommonNS::ZuScopedLock lock(&m_lock);
        m_grid.clear();
    }
    m_columns.clear();
}

void TableImpl::fakeFormatting(FObject* node)
{
    FObject* child = skipFOPoints(node->getFirstChild());
    while (child) {
        // The next child first: applying the rules may wrap this one.
        FObject* next = skipFOPoints(child->getNextSibling());
        if (child->needDisplayModel()) {
            child->applyCssRules(false, false);
            fakeFormatting(child);
        }
        child = next;
    }
}

FObject* TableImpl::getChildTableCaption(FObject* table)
{
    for (FObject* child = skipFOMarker(table->getFirstChild(), true); child;
         child = skipFOMarker(child->getNextSiblingFO(), true))
        if (child->isTableCaption())
            return child;
    return nullptr;
}

void TableImpl::finishTableRow(FObject* table)
{
    if (FContext* context = table->getFContext())
        context->finishArea();
}

void TableRowImpl::startFormatting(FObject* row)
{
    FObject* table = TableImpl::getAncestorFOTable(row);
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return;
    impl->countTableRows(table, row);
    impl->makeTableRow(table, row);
}

void TableRowImpl::endFormatting(FObject* row)
{
    FObject* table = TableImpl::getAncestorFOTable(row);
    if (TableImpl* impl = table ? table->getTableImpl() : nullptr)
        impl->finishTableRow(table);
}

} // namespace GyrEngine
