// TableFooterImpl: the row-group part of an fo:table-footer and of the CSS table-footer-group model. A footer that
// stands before the bodies defers itself behind them and is laid out when the last body ends.
#pragma once

namespace GyrEngine {

class FObject;

class TableFooterImpl
{
public:
    // May defer the footer behind the body: then it leaves by throwing the body's formatting object.
    void beforeFormatting(FObject* footer);
    void startFormatting(FObject* footer) {}
    // Ends a deferred footer.
    void endFormatting(FObject* footer);

    // The first footer row that the table counted.
    int getTableRowNumber(const FObject* footer) const;
    // The group's parent when that is the table; null otherwise.
    static FObject* getFOTable(const FObject* footer);
};

} // namespace GyrEngine
