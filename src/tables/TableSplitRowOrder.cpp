// The order of a table piece's rows and their offsets. While a table is laid out and searched for a break its
// footer rows stand right after the header, so that a footer repeated at breaks is measured into every piece; a
// finished piece puts them last. Every ordering places the rows anew, one below the other with the block spacing
// between, since rows may have moved or changed height since they were made.
#include "areas/AreaFlags.h"
#include "fotree/FObject.h"
#include "tables/TableArea.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;

namespace {

// Places rows one below the other from a running offset.
class RowPlacer
{
public:
    explicit RowPlacer(float spacing) : m_spacing(spacing), m_offset(QmLengthRange::fixed(spacing)) {}

    void place(TableRowArea& row) { placeAt(row, m_offset); }

    // Places `row` at `offset` and moves `offset` below it.
    void placeAt(TableRowArea& row, QmLengthRange& offset) const
    {
        row.setRowOffset(offset);
        row.setPosition(QmSide(QmSide_before), offset.value);
        row.setPosition(QmSide(QmSide_after), ZuLength::autoLength());
        offset += row.getBPDimRange();
        offset += QmLengthRange::fixed(m_spacing);
    }

    QmLengthRange& offset() { return m_offset; }

private:
    float m_spacing;
    QmLengthRange m_offset;
};

TableRowArea* nextRowOf(const Area* row)
{
    return zu_cast<TableRowArea>(row->getNextSiblingArea());
}

// Calls `visit` on `first` and each row after it while `inGroup` holds; the next row is taken before the visit,
// so that the visit may move the row.
template <typename Visit>
void forEachRowOfGroup(TableRowArea* first, bool (TableRowArea::*inGroup)() const, Visit visit)
{
    for (TableRowArea* row = first; row && (row->*inGroup)();) {
        TableRowArea* next = nextRowOf(row);
        visit(*row);
        row = next;
    }
}

} // namespace

void TableArea::sortRowAreas(bool finalOrder, bool skipReformat)
{
    const borderinputs::Rearranging order;
    FObject* table = getGeneratedByNode();
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return;

    // A finished piece of a table that retrieves table markers shows in its header and footer the markers of
    // what it holds, so they are laid out again for it.
    if (!skipReformat && finalOrder && impl->isRetrieveTableMarker() && isContentFinished()) {
        setReformattedForBreak(false);
        setReformattedAtFinish(true);
        impl->reformatTableHeaderFooter(table, this);
    }

    RowPlacer placer(impl->getBlockSpacing());
    TableRowArea* first = getFirstTableRowArea();
    TableRowArea* header = getTableHeaderRowArea();
    TableRowArea* footer = getTableFooterRowArea();
    TableRowArea* body = getTableBodyRowArea();

    forEachRowOfGroup(header, &TableRowArea::isTableHeader, [&](TableRowArea& row) {
        if (first != header)
            insertBefore(&row, first);
        placer.place(row);
    });

    bool ordered = isBodyFooterOrdered();
    if (ordered && footer && body)
        ordered = body->isPrecedingOf(footer);

    if (!finalOrder && footer) {
        // The footer comes right after the header. Left out at breaks it will not stand in this piece when it
        // breaks, so the body is placed as if it were absent.
        QmLengthRange footerOffset = placer.offset();
        forEachRowOfGroup(footer, &TableRowArea::isTableFooter, [&](TableRowArea& row) {
            if (ordered && body)
                insertBefore(&row, body);
            placer.placeAt(row, footerOffset);
        });
        if (!table->isTableOmitFooterAtBreak(this, BreakCondition()))
            placer.offset() = footerOffset;
    }

    forEachRowOfGroup(body, &TableRowArea::isTableBody, [&](TableRowArea& row) { placer.place(row); });

    if (!finalOrder)
        return;
    forEachRowOfGroup(footer, &TableRowArea::isTableFooter, [&](TableRowArea& row) {
        if (!ordered && body)
            appendChild(&row);
        placer.place(row);
    });
    impl->makeBackgroundTableSubAreas(table, this);
    if (!footer && !header)
        return;
    // Resolving the borders where the header and footer meet the body may change row heights.
    resolveHeaderFooterBorder();
    RowPlacer again(impl->getBlockSpacing());
    for (Area* child = getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (auto* row = zu_cast<TableRowArea>(child))
            again.place(*row);
}

} // namespace GyrEngine
