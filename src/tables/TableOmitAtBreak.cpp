// Whether the header or the footer of a table is left out where one of its pieces breaks. Besides true and false,
// `column` leaves them out between the columns of a page: the header comes back at the top of a page (or, in a table
// that retrieves table markers, only in a page's first column) and the footer closes the piece in the last column.
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"
#include "tables/TableImpl.h"

#include <utility>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The column a table piece ends in and the page's column count. Earlier pieces of the same table that still stand
// before it in the same parent were laid out in the columns before, so each one moves it a column on, wrapping
// round at the last.
std::pair<int, int> pieceColumn(const Area* tableArea)
{
    int column = tableArea->getColumnNumber();
    const int count = tableArea->getColumnCount();
    for (const Area* sibling = tableArea->getPreviousSiblingArea(); sibling && zu_cast<TableArea>(sibling);
         sibling = sibling->getPreviousSiblingArea()) {
        ++column;
        if (column > count)
            column -= count;
    }
    return {column, count};
}

bool isPageBreak(const BreakCondition& condition)
{
    return condition.value == name::page || condition.value == name::even_page || condition.value == name::odd_page;
}

} // namespace

bool FObject::isTableOmitHeaderAtBreak(const Area* tableArea) const
{
    const ZuName omit = getComputedProperty(fp::table_omit_header_at_break).getNameValue();
    if (omit != name::column)
        return isTrueKeyword(omit);
    if (!tableArea)
        return false;
    const auto [column, count] = pieceColumn(tableArea);
    const TableImpl* impl = getTableImpl();
    if (impl && impl->isRetrieveTableMarker())
        return column != 1;
    return column != count;
}

bool FObject::isTableOmitFooterAtBreak(const Area* tableArea, const BreakCondition& breakCondition) const
{
    const ZuName omit = getComputedProperty(fp::table_omit_footer_at_break).getNameValue();
    if (omit != name::column)
        return isTrueKeyword(omit);
    if (!tableArea || isPageBreak(breakCondition))
        return false;
    if (const auto* next = zu_cast<TableArea>(tableArea->getNextContinued());
        next && isPageBreak(next->getBreakCondition()))
        return false;
    const auto [column, count] = pieceColumn(tableArea);
    // Outside any column set the piece stands in a page's only column, and the footer closes it.
    if (count <= 0)
        return false;
    return column % count != 0;
}

} // namespace GyrEngine
