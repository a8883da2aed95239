// Making the area of one row when the row (or the first cell of a row of bare cells) starts: where it stands
// among the table's rows, its group and number, and its offset in the table's content.
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableImpl.h"
#include "tables/TableLengths.h"
#include "tables/TableRowArea.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The group a row belongs to: its parent's element name, or, for rows retrieved from a table marker, the name of
// the object that holds the retriever. Anything else counts as a body.
ZuName rowGroupTypeOf(const FObject* group, const FObject* table)
{
    ZuName kind = group ? group->getFOName() : ZuName();
    if (group && group->isMarker()) {
        const FObject* holder = FOMarker::getRetrieverFO(group, table, nullptr);
        kind = holder ? holder->getFOName() : ZuName();
    }
    if (kind == name::table_header || kind == name::table_footer)
        return kind;
    return name::table_body;
}

// Below a previous row, with the block spacing between.
QmLengthRange offsetAfter(const TableRowArea& previous, float spacing)
{
    QmLengthRange offset = previous.getRowOffset() + previous.getBPDimRange();
    offset = offset + QmLengthRange::fixed(spacing);
    return offset;
}

} // namespace

void TableImpl::makeTableRow(FObject* table, FObject* row)
{
    const borderinputs::Rearranging newRow;
    FContext* context = table->getFContext();
    auto* tableArea = context ? zu_cast<TableArea>(context->m_currentArea.get()) : nullptr;
    if (!tableArea)
        return;
    auto* group = zu_cast<FObject>(row->getParentNode());
    const ZuName groupType = rowGroupTypeOf(group, table);
    FObject* generator = row->getFOName() == name::table_row ? row : group;
    const bool footer = groupType == name::table_footer;

    // A footer row goes after the rows already there: they are put in their final order first.
    if (footer)
        tableArea->sortRowAreas(true, true);
    QmLengthRange offset = tableArea->getContentAmount();

    ZuPtr<Area> made = generator ? generator->generateArea(name::TableRow, tableArea) : ZuPtr<Area>();
    auto* rowArea = zu_cast<TableRowArea>(made.get());
    if (!rowArea)
        return;
    auto* previous = zu_cast<TableRowArea>(rowArea->getPreviousSiblingArea());
    const int rowNumber = row->getTableRowNumber();

    if (groupType == name::table_header && previous && previous->isTableBody() &&
        previous->getTableRowNumber() > rowNumber) {
        // A header formatted after body rows (one that follows the body, or one laid out again) goes before them.
        if (TableRowArea* firstBody = tableArea->getTableBodyRowArea())
            tableArea->insertBefore(rowArea, firstBody);
        previous = zu_cast<TableRowArea>(rowArea->getPreviousSiblingArea());
        offset = previous ? offsetAfter(*previous, m_blockSpacing) : QmLengthRange::fixed(m_blockSpacing);
    } else if (footer && previous && previous->isTableFooter()) {
        offset = offsetAfter(*previous, m_blockSpacing);
    }

    rowArea->setTableRowNumber(rowNumber);
    rowArea->setRowGroupType(groupType);
    rowArea->setTrait(fp::row_group, ZuValue(groupType));
    rowArea->setTrait(fp::row_group_row_number, ZuValue(std::int32_t(group ? group->getTableRowNumber() : 0)));

    // With the footer left out at breaks, a body row made after the footer rows takes the place where they began.
    if (m_hasFooter && previous && previous->isTableFooter() && !footer &&
        table->isTableOmitFooterAtBreak(tableArea, BreakCondition())) {
        TableRowArea* firstFooter = previous;
        while (auto* before = zu_cast<TableRowArea>(firstFooter->getPreviousSiblingArea())) {
            if (!before->isTableFooter())
                break;
            firstFooter = before;
        }
        offset = firstFooter->getRowOffset();
    }

    rowArea->setRowOffset(offset);
    rowArea->setPosition(QmSide(QmSide_before), offset.value);
    rowArea->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
    context->beginArea(rowArea);

    // Rows carry no padding.
    for (FPName padding : {fp::padding_start, fp::padding_end, fp::padding_before, fp::padding_after})
        if (generator->hasComputedProperty(padding))
            rowArea->setTrait(padding, ZuValue(ZuLength(0.0f)));
}

} // namespace GyrEngine
