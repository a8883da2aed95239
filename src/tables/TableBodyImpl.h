// TableBodyImpl: the row-group part of an fo:table-body and of the CSS table-row-group model. Starting a body counts
// the table's rows on to it; ending one goes on with a deferred footer.
#pragma once

namespace GyrEngine {

class FObject;

class TableBodyImpl
{
public:
    void beforeFormatting(FObject* body) {}
    void startFormatting(FObject* body);
    void endFormatting(FObject* body);

    // The row number of the body's first child formatting object; 0 when it has none. The first number found is
    // kept: the first rows go with the pages they were laid out on, already output, while the body goes on.
    int getTableRowNumber(const FObject* body) const;
    // The group's parent when that is the table; null otherwise.
    static FObject* getFOTable(const FObject* body);

private:
    mutable int m_firstRowNumber = 0;
};

} // namespace GyrEngine
