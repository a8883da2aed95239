// The display models of CSS table parts. Each carries the table-layout part of its role, the one the XSL-FO table
// element of that role carries, and hands its hooks to it with the element, so a CSS table lays out through the
// same machinery as fo:table. The models add what CSS needs around the parts: a caption's wrapper and indents, an
// inline table's margins and baseline, a cell's explicit sizes kept out of its block container's start.
#pragma once

#include "common/ZuNames.h"
#include "css/DisplayModels.h"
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

// display: table. Its caption, when it has one, is laid out in a wrapper with the table.
class TableModel : public DisplayModel
{
    ZU_DECLARE_TYPE(TableModel, DisplayModel, 0x50E024F9)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(table, table, block, table)
    GYR_MODEL_PART(TableImpl, m_table)
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;
    void abortFormatting() override;
    bool canAppendChildText() const override { return false; }

private:
    void startCaptionWrapper();
    void endCaptionWrapper();

    TableImpl m_table;
    TableAndCaptionImpl m_tableAndCaption;
};

// display: inline-table: an inline block whose flow holds the table.
class InlineTableModel : public InlineBlockModel
{
    ZU_DECLARE_TYPE(InlineTableModel, InlineBlockModel, 0x88E68195)
public:
    using InlineBlockModel::InlineBlockModel;
    GYR_MODEL_NAMES(inline_table, block_inside, inline_, table)
    GYR_MODEL_PART(TableImpl, m_table)
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;
    void abortFormatting() override;

private:
    // The inline viewport's baseline is the table's first line's.
    void setBaseline(Area* tableArea, Area* viewport) const;

    TableImpl m_table;
};

class TableCaptionModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(TableCaptionModel, BlockInsideModel, 0x4EA51F31)
public:
    using BlockInsideModel::BlockInsideModel;
    GYR_MODEL_NAMES(table_caption, block_inside, table_caption, table_caption)
    GYR_MODEL_PART(TableCaptionImpl, m_caption)
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

private:
    // The caption's indents from the table's, its borders and padding, and the caption's own.
    void setIndentsFromTable(XcssElement& table);

    TableCaptionImpl m_caption;
};

class TableCellModel : public BlockInsideModel
{
    ZU_DECLARE_TYPE(TableCellModel, BlockInsideModel, 0x6D5CCE28)
public:
    using BlockInsideModel::BlockInsideModel;
    GYR_MODEL_NAMES(table_cell, block_inside, table_cell, table_cell)
    GYR_MODEL_PART(TableCellImpl, m_cell)
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;

private:
    TableCellImpl m_cell;
};

// Columns only carry their numbers, which the table reads; they make no areas.
class TableColumnModel : public DisplayModel
{
    ZU_DECLARE_TYPE(TableColumnModel, DisplayModel, 0xF84258D8)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(table_column, table_column, table_column, table_column)
    GYR_MODEL_PART(TableColumnImpl, m_column)

private:
    TableColumnImpl m_column;
};

class TableColumnGroupModel : public DisplayModel
{
    ZU_DECLARE_TYPE(TableColumnGroupModel, DisplayModel, 0xA2D67371)
public:
    using DisplayModel::DisplayModel;
    GYR_MODEL_NAMES(table_column_group, table_column_group, table_column_group, table_column_group)
    GYR_MODEL_PART(TableColumnImpl, m_column)

private:
    TableColumnImpl m_column;
};

// Rows and row groups: the part does all. Each of the three hooks hands itself to the part with the element, and
// text directly inside the element is not formatted. `Base` is the model class the part's model extends.
template <class Part, class Base = DisplayModel> class TablePartModel : public Base
{
public:
    using Base::Base;
    void beforeFormatting() override;
    void startFormatting() override;
    void endFormatting() override;
    bool canAppendChildText() const override { return false; }

protected:
    Part m_part;
};

class TableRowModel : public TablePartModel<TableRowImpl>
{
    ZU_DECLARE_TYPE(TableRowModel, TablePartModel<TableRowImpl>, 0x818969A2)
public:
    using TablePartModel::TablePartModel;
    GYR_MODEL_NAMES(table_row, table_row, table_row, table_row)
    GYR_MODEL_PART(TableRowImpl, m_part)
};

class TableRowGroupModel : public TablePartModel<TableBodyImpl>
{
    ZU_DECLARE_TYPE(TableRowGroupModel, TablePartModel<TableBodyImpl>, 0x8F83BDFA)
public:
    using TablePartModel::TablePartModel;
    GYR_MODEL_NAMES(table_row_group, table_row_group, table_row_group, table_body)
    GYR_MODEL_PART(TableBodyImpl, m_part)
};

// A header or footer group is a row group whose hooks go to its own part instead.
using TableHeaderGroupBase = TablePartModel<TableHeaderImpl, TableRowGroupModel>;
using TableFooterGroupBase = TablePartModel<TableFooterImpl, TableRowGroupModel>;

class TableHeaderGroupModel : public TableHeaderGroupBase
{
    ZU_DECLARE_TYPE(TableHeaderGroupModel, TableHeaderGroupBase, 0x8400D314)
public:
    using TableHeaderGroupBase::TableHeaderGroupBase;
    GYR_MODEL_NAMES(table_header_group, table_header_group, table_header_group, table_header)
    GYR_MODEL_PART(TableHeaderImpl, m_part)
};

class TableFooterGroupModel : public TableFooterGroupBase
{
    ZU_DECLARE_TYPE(TableFooterGroupModel, TableFooterGroupBase, 0x04749CCB)
public:
    using TableFooterGroupBase::TableFooterGroupBase;
    GYR_MODEL_NAMES(table_footer_group, table_footer_group, table_footer_group, table_footer)
    GYR_MODEL_PART(TableFooterImpl, m_part)
};

} // namespace GyrEngine
