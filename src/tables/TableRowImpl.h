// TableRowImpl: the row part of an fo:table-row and of the CSS table-row model: the row's number in the table,
// and the hooks that count the table's rows up to it and make and finish its area.
#pragma once

namespace GyrEngine {

class FObject;

class TableRowImpl
{
public:
    void beforeFormatting(FObject* row) {}
    void startFormatting(FObject* row);
    void endFormatting(FObject* row);

    // 0 until counted.
    int getRowNumber() const { return m_rowNumber; }
    void setRowNumber(int row) { m_rowNumber = row; }

private:
    int m_rowNumber = 0;
};

} // namespace GyrEngine
