// What a formatting object answers about line numbering: which numbering its lines use (the document's, or the
// line-number column of the table cell it stands in), the next number, resets, and its line-number properties. What
// a cell of a line-number column does not set itself, it inherits from the column: the column's explicit value, or
// that of the column it continues, else what the column inherits from its table.
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumberColumn.h"
#include "properties/FPNames.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The line-number column of the nearest table cell at or above `fo` whose column is one; null when none.
QmLineNumberColumn* lineNumberColumnOf(const FObject* fo)
{
    for (const FObject* at = fo; at;) {
        const FObject* cell = at->getAncestorOrSelfByFOName2(name::table_cell, name::table_cell);
        if (!cell)
            return nullptr;
        const FObject* table = TableImpl::getAncestorFOTable(cell);
        if (!table)
            return nullptr;
        const TableImpl* impl = table->getTableImpl();
        QmLineNumberColumn* column = impl ? impl->getLineNumberColumn(cell->getTableColumnNumber()) : nullptr;
        if (column && column->isLineNumberColumn())
            return column;
        at = table;
    }
    return nullptr;
}

ZuLength lengthOrAuto(const ZuValue& value)
{
    return value.isLength() ? value.getLengthValue() : ZuLength::autoLength();
}

} // namespace

QmLineNumber* FObject::getLineNumberInfo() const
{
    if (QmLineNumberColumn* column = lineNumberColumnOf(this))
        return column;
    AreaTree* tree = getAreaTree();
    auto* root = tree ? zu_cast<AreaRoot>(tree->getAreaRoot()) : nullptr;
    return root ? &root->lineNumbering() : nullptr;
}

int FObject::getLineNumber() const
{
    QmLineNumber* numbering = getLineNumberInfo();
    return numbering ? numbering->takeLineNumber() : 0;
}

void FObject::resetLineNumber()
{
    if (QmLineNumber* numbering = getLineNumberInfo())
        numbering->lowerCounter(numbering->initial);
}

void FObject::resetLineNumber(int number)
{
    if (QmLineNumber* numbering = getLineNumberInfo())
        numbering->lowerCounter(number);
}

void FObject::initLineNumber()
{
    if (QmLineNumber* numbering = getLineNumberInfo())
        numbering->initLineNumber(this);
}

ZuName FObject::getResetLineNumberType() const
{
    const QmLineNumber* numbering = getLineNumberInfo();
    return numbering ? numbering->reset : ZuName(name::none);
}

UnicodeString FObject::getLineNumberFormat() const
{
    const QmLineNumber* numbering = getLineNumberInfo();
    return numbering ? numbering->format : UnicodeString();
}

UnicodeString FObject::getLineNumberPrefix() const
{
    const QmLineNumber* numbering = getLineNumberInfo();
    return numbering ? numbering->prefix : UnicodeString();
}

int FObject::getLineNumberOrientation() const
{
    const QmLineNumber* numbering = getLineNumberInfo();
    return numbering ? numbering->orientation : 0;
}

ZuValue FObject::lineNumberingValue(FPName name, const Area* area, const FObject* requester, int columnNumber) const
{
    // A cell passes its column on to what it inherits, down to the table part that knows the column. While no
    // line-number column exists, every table answers for a column as it answers for none (the branch below), so
    // the cell asks without it, and the answers along the way can be kept and shared: every line of a cell reads
    // its line-number status, which walked up to the table each time. A line-number column is made as its table
    // counts its columns, before the table counts its cells, whose writes drop what their content kept, and
    // before any of its rows is laid out; what was shared until then is filed apart from what is shared after.
    if (const TableCellImpl* cell = getTableCellImpl()) {
        const int column = QmLineNumberColumn::anyMade() ? cell->getColumnNumber() : 0;
        return getSpecifiedPropertyValue(name, area, requester, column).normalizeUnit();
    }
    const FObject* parent = columnNumber > 0 && getFOName() != name::table_column ? getParentFO() : nullptr;
    if (const TableImpl* table = parent ? parent->getTableImpl() : nullptr) {
        const QmLineNumberColumn* column = table->getLineNumberColumn(columnNumber);
        const FObject* columnFO = column ? column->getColumn() : nullptr;
        if (!columnFO)
            return getSpecifiedPropertyValue(name, area, requester, 0).normalizeUnit();
        ZuValue value = columnFO->getExplicitProperty(name);
        if (value.isNull()) {
            const QmLineNumberColumn* continued = column->lookupLineNumberColumnMap();
            if (const FObject* from = continued ? continued->getColumn() : nullptr)
                value = from->getExplicitProperty(name);
        }
        // What neither column sets, the column inherits from its table; not from the rows and bodies between.
        return value.isNull() ? columnFO->getComputedProperty(name) : value.normalizeUnit();
    }
    return getSpecifiedPropertyValue(name, area, requester, columnNumber).normalizeUnit();
}

// --- The line-number properties.

ZuName FObject::getLineNumberStatus() const
{
    return getComputedProperty(fp::line_number).getNameValue();
}

ZuColor FObject::getLineNumberBackgroundColor() const
{
    return getComputedProperty(fp::line_number_background_color).getColorValue();
}

ZuColor FObject::getLineNumberColor() const
{
    return getComputedProperty(fp::line_number_color).getColorValue();
}

ZuName FObject::getLineNumberDisplayAlign() const
{
    return getComputedProperty(fp::line_number_display_align).getNameValue();
}

UnicodeString FObject::getLineNumberFontFamily() const
{
    return getComputedProperty(fp::line_number_font_family).toString();
}

ZuLength FObject::getLineNumberFontSize() const
{
    return lengthOrAuto(getComputedProperty(fp::line_number_font_size));
}

ZuName FObject::getLineNumberFontStyle() const
{
    return getComputedProperty(fp::line_number_font_style).getNameValue();
}

int FObject::getLineNumberFontWeight() const
{
    const ZuValue weight = getComputedProperty(fp::line_number_font_weight);
    return weight.isNumber() ? weight.getIntegerValue() : 400;
}

ZuLength FObject::getLineNumberOffset() const
{
    const ZuLength offset = lengthOrAuto(getComputedProperty(fp::line_number_offset));
    return std::isnan(float(offset)) ? ZuLength(0.0f) : offset;
}

ZuName FObject::getLineNumberPosition() const
{
    return getComputedProperty(fp::line_number_position).getNameValue();
}

ZuName FObject::getLineNumberTextAlign() const
{
    return getComputedProperty(fp::line_number_text_align).getNameValue();
}

ZuLength FObject::getLineNumberWidth() const
{
    return lengthOrAuto(getComputedProperty(fp::line_number_width));
}

} // namespace GyrEngine
