// Line-number columns: their settings, and the area root's register of them by column id.
#include "lines/QmLineNumberColumn.h"

#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

AreaRoot* areaRootOf(const FObject* fo)
{
    AreaTree* tree = fo ? fo->getAreaTree() : nullptr;
    return tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
}

} // namespace

std::atomic<bool> QmLineNumberColumn::s_anyMade{false};

QmLineNumberColumn::QmLineNumberColumn(FObject* column)
{
    if (!column || !column->hasExplicitProperty(fp::line_number))
        return;
    // Set before the column can be asked for: from here on cells pass their column on again.
    s_anyMade.store(true, std::memory_order_release);
    m_column = column;
    m_continuedColumnId = initLineNumber(column);
    const ZuName id =
        column->hasExplicitProperty(fp::id) ? column->getComputedProperty(fp::id).getNameValue() : ZuName();
    if (AreaRoot* root = areaRootOf(column); root && !id.isEmpty())
        root->addLineNumberColumn(id, this);
}

QmLineNumberColumn::QmLineNumberColumn(const QmLineNumberColumn& other)
    : QmLineNumber(other), ZuRCObject(other), m_column(other.m_column), m_continuedColumnId(other.m_continuedColumnId)
{
}

QmLineNumberColumn* QmLineNumberColumn::lookupLineNumberColumnMap(const FObject* fo, ZuName id)
{
    const AreaRoot* root = areaRootOf(fo);
    return root && !id.isEmpty() ? root->getLineNumberColumn(id) : nullptr;
}

QmLineNumberColumn* QmLineNumberColumn::lookupLineNumberColumnMap() const
{
    return lookupLineNumberColumnMap(m_column.get(), m_continuedColumnId);
}

} // namespace GyrEngine
