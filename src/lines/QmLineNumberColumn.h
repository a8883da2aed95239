// QmLineNumberColumn: the line-numbering state of one table column. A column that sets `line-number` itself is a
// line-number column: the lines of its cells are numbered by its settings; any other column refers to nothing and
// its cells follow the line numbering around the table.
#pragma once

#include "common/ZuNames.h"
#include "common/ZuRCObject.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

class QmLineNumberColumn : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmLineNumberColumn, ZuCommonNS::ZuRCObject, 0x4C4E4331)
public:
    explicit QmLineNumberColumn(FObject* column)
        : m_column(column && column->hasExplicitProperty(fp::line_number) ? column : nullptr)
    {
    }
    // The copy a repetition of the column takes.
    QmLineNumberColumn(const QmLineNumberColumn& other) : ZuCommonNS::ZuRCObject(), m_column(other.m_column) {}

    bool isLineNumberColumn() const { return m_column != nullptr; }
    // The column element whose settings number the lines; null for an ordinary column.
    FObject* getColumn() const { return m_column.get(); }

private:
    ZuPtr<FObject> m_column;
};

} // namespace GyrEngine
