// The table element classes: construction and the hooks they hand on to their table-layout parts. The content rules
// of fo:table and of headers and footers are in ElementContent.cpp with the other rules.
#include "fotree/elements/FOTables.h"

#include "common/ZuNames.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

FOTable::FOTable(ZuDocument* document) : FOElement(document, name::ns_fo, name::table) {}

// The element's own preparation runs before the table part's. The qualified names matter: an
// unqualified beforeFormatting() would call this override again without end.
void FOTable::beforeFormatting()
{
    FOElement::beforeFormatting();
    TableImpl::beforeFormatting(this);
}

// Start and end go to the table part alone; the FOElement versions are not called from here.
void FOTable::startFormatting()
{
    TableImpl::startFormatting(this);
}

void FOTable::endFormatting()
{
    TableImpl::endFormatting(this);
}

// The order is the reverse of beforeFormatting: the table part gives up first, then the element
// beneath it.
void FOTable::abortFormatting()
{
    TableImpl::abortFormatting(this);
    FOElement::abortFormatting();
}

FOTableHeader::FOTableHeader(ZuDocument* document) : FOTableHeaderFooter(document, name::ns_fo, name::table_header) {}

void FOTableHeader::beforeFormatting()
{
    FOTableHeaderFooter::beforeFormatting();
    TableHeaderImpl::beforeFormatting(this);
}

FOTableFooter::FOTableFooter(ZuDocument* document) : FOTableHeaderFooter(document, name::ns_fo, name::table_footer) {}

// The table part comes last because it may leave by throwing; the base class's preparation has
// already run by then.
void FOTableFooter::beforeFormatting()
{
    FOTableHeaderFooter::beforeFormatting();
    TableFooterImpl::beforeFormatting(this);
}

FOTableBody::FOTableBody(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_body) {}

void FOTableBody::beforeFormatting()
{
    FOElement::beforeFormatting();
    TableBodyImpl::beforeFormatting(this);
}

FOTableRow::FOTableRow(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_row) {}

void FOTableRow::beforeFormatting()
{
    FOElement::beforeFormatting();
    TableRowImpl::beforeFormatting(this);
}

FOTableCell::FOTableCell(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_cell) {}

// The position is set directly, as the cell has no place in the tree to derive it from. Both spans
// are 1, so it fills exactly the given grid position and cannot overlap a neighbour.
ZuPtr<FObject> FOTableCell::createEmptyCell(ZuDocument* document, int row, int column)
{
    auto cell = ZuCommonNS::makeZu<FOTableCell>(document);
    cell->setRowNumber(row);
    cell->setColumnNumber(column);
    cell->setColumnSpan(1);
    cell->setRowSpan(1);
    cell->setEmptyState(1);
    // Set as an explicit property on the cell itself, so hiding does not depend on what the table
    // specifies for its own cells.
    cell->setExplicitProperty(fp::empty_cells, ZuValue(name::hide));
    return ZuPtr<FObject>(cell.get());
}

void FOTableCell::beforeFormatting()
{
    FOElement::beforeFormatting();
    TableCellImpl::beforeFormatting(this);
}

// Columns override no formatting hook; they only supply their number, span and table part.
FOTableColumn::FOTableColumn(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_column) {}

FOTableCaption::FOTableCaption(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_caption) {}

FOTableAndCaption::FOTableAndCaption(ZuDocument* document) : FOElement(document, name::ns_fo, name::table_and_caption)
{
}

} // namespace GyrEngine
