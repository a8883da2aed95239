// The table elements: fo:table-and-caption, fo:table-caption, fo:table, fo:table-column, fo:table-header,
// fo:table-footer, fo:table-body, fo:table-row and fo:table-cell. Their content rules and property lists are their
// table entries'; each class carries the table-layout part of its role and hands every formatting hook to it,
// passing itself as the object to work on. The CSS table models use the same parts.
#pragma once

#include "fotree/elements/FOElement.h"
#include "tables/TableAndCaptionImpl.h"
#include "tables/TableBodyImpl.h"
#include "tables/TableCaptionImpl.h"
#include "tables/TableCellImpl.h"
#include "tables/TableColumnImpl.h"
#include "tables/TableFooterImpl.h"
#include "tables/TableHeaderImpl.h"
#include "tables/TableImpl.h"
#include "tables/TableRowImpl.h"

namespace GyrEngine {

class FOTree;

// fo:table: columns, header, footer, then bodies; a caption first unless the table stands in fo:table-and-caption.
class FOTable : public FOElement, public TableImpl
{
    ZU_DECLARE_TYPE(FOTable, FOElement, 0x997A1744)
public:
    explicit FOTable(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;

    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;
    void abortFormatting() override;
    TableImpl* getTableImpl() override { return this; }
    const TableImpl* getTableImpl() const override { return this; }
};

// The content rule of table headers and footers: rows, or cells; table markers only while no cell was offered, and
// cells after a cell only while no table marker was.
class FOTableHeaderFooter : public FOElement
{
    ZU_DECLARE_TYPE(FOTableHeaderFooter, FOElement, 0xC5403EB9)
public:
    bool canAppendChildFO(FObject* child, FObject* previous) const override;

protected:
    FOTableHeaderFooter(ZuDocument* document, ZuName ns, ZuName name);

private:
    // Offered children, not only accepted ones: the order in which they come decides.
    mutable bool m_hasCellChild = false;
    mutable bool m_hasRetrieveTableMarkerChild = false;
};

class FOTableHeader : public FOTableHeaderFooter, public TableHeaderImpl
{
    ZU_DECLARE_TYPE(FOTableHeader, FOTableHeaderFooter, 0x26D4B7B2)
public:
    explicit FOTableHeader(ZuDocument* document);
    int getTableRowNumber() const override { return TableHeaderImpl::getTableRowNumber(this); }
    void beforeFormatting() override;
    void startFormatting() override { TableHeaderImpl::startFormatting(this); }
    void endFormatting() override { TableHeaderImpl::endFormatting(this); }
    TableHeaderImpl* getTableHeaderImpl() override { return this; }
    const TableHeaderImpl* getTableHeaderImpl() const override { return this; }
};

class FOTableFooter : public FOTableHeaderFooter, public TableFooterImpl
{
    ZU_DECLARE_TYPE(FOTableFooter, FOTableHeaderFooter, 0x321211DC)
public:
    explicit FOTableFooter(ZuDocument* document);
    int getTableRowNumber() const override { return TableFooterImpl::getTableRowNumber(this); }
    // May leave by throwing the body, which is then formatted before the footer.
    void beforeFormatting() override;
    void startFormatting() override { TableFooterImpl::startFormatting(this); }
    void endFormatting() override { TableFooterImpl::endFormatting(this); }
    TableFooterImpl* getTableFooterImpl() override { return this; }
    const TableFooterImpl* getTableFooterImpl() const override { return this; }
};

class FOTableBody : public FOElement, public TableBodyImpl
{
    ZU_DECLARE_TYPE(FOTableBody, FOElement, 0x841C7D6A)
public:
    explicit FOTableBody(ZuDocument* document);
    int getTableRowNumber() const override { return TableBodyImpl::getTableRowNumber(this); }
    void beforeFormatting() override;
    void startFormatting() override { TableBodyImpl::startFormatting(this); }
    void endFormatting() override { TableBodyImpl::endFormatting(this); }
    TableBodyImpl* getTableBodyImpl() override { return this; }
    const TableBodyImpl* getTableBodyImpl() const override { return this; }
};

class FOTableRow : public FOElement, public TableRowImpl
{
    ZU_DECLARE_TYPE(FOTableRow, FOElement, 0x92B6FB08)
public:
    explicit FOTableRow(ZuDocument* document);
    int getTableRowNumber() const override { return getRowNumber(); }
    void setTableRowNumber(int number) override { setRowNumber(number); }
    void beforeFormatting() override;
    void startFormatting() override { TableRowImpl::startFormatting(this); }
    void endFormatting() override { TableRowImpl::endFormatting(this); }
    TableRowImpl* getTableRowImpl() override { return this; }
    const TableRowImpl* getTableRowImpl() const override { return this; }
};

class FOTableCell : public FOElement, public TableCellImpl
{
    ZU_DECLARE_TYPE(FOTableCell, FOElement, 0x45DAE4F4)
public:
    explicit FOTableCell(ZuDocument* document);
    // A cell for a grid position that no cell covers: one row and one column, empty, its empty cells hidden. It is
    // not appended anywhere.
    static ZuPtr<FObject> createEmptyCell(ZuDocument* document, int row, int column);

    int getTableColumnNumber() const override { return getColumnNumber(); }
    int getTableRowNumber() const override { return getRowNumber(); }
    void setTableColumnNumber(int number) override { setColumnNumber(number); }
    void setTableRowNumber(int number) override { setRowNumber(number); }
    int getColspan() const override { return TableCellImpl::getColumnSpan(); }
    int getRowspan() const override { return getRowSpan(); }
    void beforeFormatting() override;
    void startFormatting() override { TableCellImpl::startFormatting(this); }
    void endFormatting() override { TableCellImpl::endFormatting(this); }
    TableCellImpl* getTableCellImpl() override { return this; }
    const TableCellImpl* getTableCellImpl() const override { return this; }
    FObject* getFOTable() const { return TableCellImpl::getFOTable(this); }
};

class FOTableColumn : public FOElement, public TableColumnImpl
{
    ZU_DECLARE_TYPE(FOTableColumn, FOElement, 0x1C16ABEA)
public:
    explicit FOTableColumn(ZuDocument* document);
    int getTableColumnNumber() const override { return getColumnNumber(); }
    int getColspan() const override { return TableColumnImpl::getColumnSpan(); }
    TableColumnImpl* getTableColumnImpl() override { return this; }
    const TableColumnImpl* getTableColumnImpl() const override { return this; }
};

class FOTableCaption : public FOElement, public TableCaptionImpl
{
    ZU_DECLARE_TYPE(FOTableCaption, FOElement, 0x56E82668)
public:
    explicit FOTableCaption(ZuDocument* document);
    void startFormatting() override { TableCaptionImpl::startFormatting(this); }
    void endFormatting() override { TableCaptionImpl::endFormatting(this); }
    TableCaptionImpl* getTableCaptionImpl() override { return this; }
    const TableCaptionImpl* getTableCaptionImpl() const override { return this; }
};

class FOTableAndCaption : public FOElement, public TableAndCaptionImpl
{
    ZU_DECLARE_TYPE(FOTableAndCaption, FOElement, 0xF7BC22F0)
public:
    explicit FOTableAndCaption(ZuDocument* document);
    void startFormatting() override { TableAndCaptionImpl::startFormatting(this); }
    void endFormatting() override { TableAndCaptionImpl::endFormatting(this); }
    TableAndCaptionImpl* getTableAndCaptionImpl() override { return this; }
    const TableAndCaptionImpl* getTableAndCaptionImpl() const override { return this; }
};

} // namespace GyrEngine
