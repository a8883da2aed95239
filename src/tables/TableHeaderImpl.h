// TableHeaderImpl: the row-group part of an fo:table-header and of the CSS table-header-group model. A header needs
// no hooks of its own: it is laid out first, and laid out again in each continuation of its table.
#pragma once

namespace GyrEngine {

class FObject;

class TableHeaderImpl
{
public:
    void beforeFormatting(FObject* header) {}
    void startFormatting(FObject* header) {}
    void endFormatting(FObject* header) {}

    // The header's rows begin the table.
    int getTableRowNumber(const FObject* header) const { return 1; }
    // The group's parent when that is the table; null otherwise.
    static FObject* getFOTable(const FObject* header);
};

} // namespace GyrEngine
