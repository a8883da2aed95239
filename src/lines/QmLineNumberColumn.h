// QmLineNumberColumn: the line numbering of one table column. A column that sets `line-number` itself is a
// line-number column: the lines of its cells are numbered by its own settings and kept in its own chain of number
// areas; any other column refers to nothing and its cells follow the numbering around the table. A column whose
// line-number-initial is "#id" continues the numbering of the column registered under that id.
#pragma once

#include "common/ZuNames.h"
#include "common/ZuRCObject.h"
#include "fotree/FObject.h"
#include "lines/QmLineNumber.h"

#include <atomic>

namespace GyrEngine {

class QmLineNumberColumn : public QmLineNumber, public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmLineNumberColumn, ZuCommonNS::ZuRCObject, 0x06FD4BE6)
public:
    explicit QmLineNumberColumn(FObject* column);
    // The copy a repetition of the column takes: the settings and the counter, not the chain.
    QmLineNumberColumn(const QmLineNumberColumn& other);

    ZuCommonNS::ZuName getLineNumberType() const override { return ZuCommonNS::name::table_column; }

    bool isLineNumberColumn() const { return m_column != nullptr; }
    // Whether any line-number column was made in this process so far. While none was, every table answers a
    // cell's line-numbering properties as it answers them for no column at all.
    static bool anyMade() { return s_anyMade.load(std::memory_order_acquire); }
    // The column element whose settings number the lines; null for an ordinary column.
    FObject* getColumn() const { return m_column.get(); }
    // The id of the column this one continues; the empty name when none.
    ZuCommonNS::ZuName continuedColumnId() const { return m_continuedColumnId; }
    QmLineNumberAreaInfo& areaInfo() { return m_areaInfo; }

    // The line-number column registered under `id` in the area root of `fo`'s formatter; null when none.
    static QmLineNumberColumn* lookupLineNumberColumnMap(const FObject* fo, ZuCommonNS::ZuName id);
    // The column this one continues.
    QmLineNumberColumn* lookupLineNumberColumnMap() const;

private:
    ZuPtr<FObject> m_column;
    ZuCommonNS::ZuName m_continuedColumnId;
    QmLineNumberAreaInfo m_areaInfo;
    static std::atomic<bool> s_anyMade;
};

} // namespace GyrEngine
