// Whether the header or the footer of a table is left out where one of its pieces breaks. Besides true and false,
// `column` leaves them out between the columns of a page: the header comes back at the top of a page (or, in a table
// that retrieves table markers, only in a page's first column) and the footer closes the piece in the last column.
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/KeepBreak.h"
#include "fotree/FObject.h"
#include "pagination/BreakPositionSearchAreas.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"
#include "tables/TableRowArea.h"
#include "tables/TableViewportArea.h"

#include <cmath>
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

bool TableArea::beginsFreshPiece() const
{
    // Nothing precedes the table in its flow, which begins its column or page.
    TableViewportArea* viewport = getTableViewportArea();
    auto* flow = viewport ? zu_cast<FlowReferenceArea>(viewport->getContainingReferenceArea()) : nullptr;
    if (!flow || !viewport->isLeadingIn(flow) || !breaksearch::leavesFreshPieceEmpty(*flow, viewport))
        return false;
    // And the piece has all of its page region's room, but for the table's own borders and paddings: footnotes,
    // floats or a span that take some here may leave it to the next page.
    const Area* region =
        flow->getAreaName() == name::PageRegionRef ? flow : zu_cast<Area>(flow->getAncestorByName(name::RegionRef));
    const float extent = region ? float(region->getBPDimRange().value) : NAN;
    if (std::isnan(extent))
        return false;
    float frame = float(ZuLength::tolerance());
    for (QmSideEnum side : {QmSide_before, QmSide_after})
        frame += float(viewport->getBorderPlusPadding(QmSide(side))) + float(getBorderPlusPadding(QmSide(side)));
    return float(getAmountLimit(nullptr)) + frame >= extent;
}

bool TableArea::isFilledByHeaderAndFooter() const
{
    // Without either, nothing is repeated that a piece going on could leave out.
    if (!getTableHeaderRowArea() && !getTableFooterRowArea())
        return false;
    QmLengthRange repeated = getTableHeaderHeight();
    repeated += getTableFooterHeight();
    repeated.normalize();
    // Within the length tolerance: rows that fill the room exactly leave none.
    const float room = float(getAmountLimit(nullptr)) - float(ZuLength::tolerance());
    return float(repeated.value) >= room && beginsFreshPiece();
}

bool TableArea::keepsBodyBefore(const TableRowArea* row) const
{
    for (const Area* child = getFirstChildArea(); child && child != row; child = child->getNextSiblingArea()) {
        const auto* body = zu_cast<const TableRowArea>(child);
        if (!body || !body->isTableBody())
            continue;
        for (const Area* cell = body->getFirstChildArea(); cell; cell = cell->getNextSiblingArea())
            if (zu_cast<const TableCellArea>(cell) && cell->getFirstChildArea())
                return true;
    }
    return false;
}

bool holdsOnlyRepeatedTableParts(const Area& area)
{
    if (const auto* viewport = zu_cast<const TableViewportArea>(&area)) {
        const auto* table = zu_cast<const TableArea>(childNamed(viewport, name::Table));
        return table && viewport->hasFlag(AreaFlag::HasPrevious) && !table->keepsBodyBefore(nullptr);
    }
    if (!area.getFirstChildArea())
        return false;
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (!holdsOnlyRepeatedTableParts(*child))
            return false;
    return true;
}

} // namespace GyrEngine
