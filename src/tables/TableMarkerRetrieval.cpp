// fo:retrieve-table-marker, and the repeated content of a split cell. A retrieve point in a table's header or footer
// chooses among the markers of the table's rows by the table fragments their objects lie in, not by pages: each
// piece of a split table is one fragment, so that a footer can show the last marker of its own piece. The header
// and footer are laid out again for every piece and while a break is searched, so the choice runs many times; it
// reads only the markers of its class.
#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuScopedValue.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/MarkerList.h"
#include "fotree/TextFO.h"
#include "fotree/elements/AllFOs.h"
#include "fotree/elements/FORetrieveMarker.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "tables/TableArea.h"
#include "tables/TableCellArea.h"
#include "tables/TableImpl.h"

#include <climits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuScopedValue;

namespace {

// The page variants of a position choose as their table forms do.
ZuName positionWithinTable(ZuName position)
{
    switch (position) {
    case name::first_starting_within_page:
        return name::first_starting;
    case name::last_starting_within_page:
        return name::last_starting;
    case name::last_ending_within_page:
        return name::last_ending;
    default:
        return position;
    }
}

bool hasFOName(const FObject* fo, ZuName element)
{
    return fo && fo->getFOName() == element;
}

bool standsInHeader(const FOMarker* marker)
{
    return marker && hasFOName(marker->getParentFO(), name::table_header);
}

// The table area that the retrieve point is formatted into.
TableArea* currentTableArea(const FContext& context)
{
    for (Area* area = context.m_currentArea.get(); area; area = area->getParentArea())
        if (auto* table = zu_cast<TableArea>(area))
            return table;
    return nullptr;
}

// The choice among the markers of one class for one fragment of a table.
class TableMarkerChoice
{
public:
    TableMarkerChoice(const FObject* table, const TableImpl& impl, int fragment, ZuName position, ZuName boundary,
                      bool searching, int page)
        : m_table(table), m_impl(impl), m_fragment(fragment), m_position(position), m_boundary(boundary),
          m_searching(searching), m_page(page)
    {
    }

    FOMarker* choose(const std::vector<MarkerList::Entry>& markers) const
    {
        if (FOMarker* inFragment = firstPass(markers))
            return inFragment;
        if (m_boundary == name::table_fragment)
            return nullptr;
        return secondPass(markers);
    }

private:
    // The markers of this table and of the tables inside it.
    bool withinTable(const FOMarker* marker) const
    {
        const FObject* table = marker->getTable();
        return table && table->isDescendantOrSelfOf(m_table);
    }

    // The number of the row of this table that holds the marker; 0 when none.
    int rowOf(const FOMarker* marker) const
    {
        for (const FObject* fo = marker->getParentFO(); fo && fo != m_table; fo = fo->getParentFO())
            if (hasFOName(fo, name::table_row) && fo->getAncestorByFOName(name::table) == m_table)
                return fo->getTableRowNumber();
        return 0;
    }

    // The fragments a marker's object spans. While a break is searched in a table whose rows are still being
    // counted, a marker in the last row counted (unless that row begins the body) stays within one fragment only
    // if the break comes after it: it counts as the next fragment's, so that this fragment's footer leaves it.
    std::pair<int, int> fragmentsOf(const FOMarker* marker) const
    {
        int first = marker->getFirstFragment();
        int last = marker->getLastFragment();
        if (m_searching && !m_impl.isRowsComplete() && first == last) {
            const int row = rowOf(marker);
            if (row != 0 && row == m_impl.getRowCount() && row != m_impl.getFirstBodyRow())
                first = last = m_fragment + 1;
        }
        return {first, last};
    }

    // The markers of this fragment, or one carried over from an earlier fragment.
    FOMarker* firstPass(const std::vector<MarkerList::Entry>& markers) const
    {
        FOMarker* candidate = nullptr;
        FOMarker* earlier = nullptr;
        FOMarker* carryOver = nullptr;
        const int f = m_fragment;
        for (const MarkerList::Entry& entry : markers) {
            FOMarker* marker = entry.marker.get();
            if (!withinTable(marker))
                continue;
            auto [first, last] = fragmentsOf(marker);
            if (f < first)
                continue;
            if (last == 0) {
                // The marker's object has not ended yet.
                if (candidate && !(m_position == name::last_starting && m_searching && standsInHeader(candidate)))
                    continue;
                last = INT_MAX;
            }
            switch (m_position) {
            case name::first_including_carryover:
                if (first == f || last >= f)
                    return marker;
                break;
            case name::last_starting:
                if (first == f) {
                    if (candidate)
                        earlier = candidate;
                    candidate = marker;
                } else if (last >= f) {
                    earlier = marker;
                    carryOver = marker;
                }
                break;
            case name::last_ending:
                if (last == f) {
                    if (candidate)
                        earlier = candidate;
                    candidate = marker;
                } else if (last > f) {
                    earlier = marker;
                    carryOver = marker;
                }
                break;
            default: // first-starting
                if (first == f)
                    return marker;
                if (!carryOver && last >= f)
                    carryOver = marker;
                break;
            }
        }
        FOMarker* chosen = candidate;
        // While a break is searched the last rows may still move to the next piece: the one before them counts.
        if (m_searching && earlier) {
            chosen = earlier;
            if (m_position == name::last_starting && standsInHeader(f == 1 ? earlier : candidate))
                chosen = candidate;
        }
        return chosen ? chosen : carryOver;
    }

    // The latest marker of an earlier fragment (ended in one, for last-ending).
    FOMarker* secondPass(const std::vector<MarkerList::Entry>& markers) const
    {
        FOMarker* latest = nullptr;
        const bool byEnd = m_position == name::last_ending;
        for (const MarkerList::Entry& entry : markers) {
            FOMarker* marker = entry.marker.get();
            if (!withinTable(marker))
                continue;
            const int first = marker->getFirstFragment();
            const int last = marker->getLastFragment();
            const bool before = byEnd ? last != 0 && last < m_fragment : first < m_fragment;
            if (!before)
                continue;
            if (m_boundary == name::page && (byEnd ? marker->getLastPage() : marker->getFirstPage()) != m_page)
                continue;
            latest = marker;
        }
        return latest;
    }

    const FObject* m_table;
    const TableImpl& m_impl;
    int m_fragment;
    ZuName m_position;
    ZuName m_boundary;
    bool m_searching;
    int m_page;
};

// Before any row is laid out: the first marker of the class among the table's objects, in document order.
FOMarker* firstMarkerOfTable(const FObject* table, ZuName className)
{
    const FObject* fo = table->getFirstChildFO();
    while (fo) {
        if (auto* marker = zu_cast<FOMarker>(const_cast<FObject*>(fo))) {
            marker->refine();
            const ZuName found = nameOfValue(marker->getComputedProperty(fp::marker_class_name));
            marker->setClassName(found);
            if (found == className)
                return marker;
        }
        if (const FObject* child = fo->getFirstChildFO()) {
            fo = child;
            continue;
        }
        while (fo && fo != table && !fo->getNextSiblingFO())
            fo = fo->getParentFO();
        fo = fo && fo != table ? fo->getNextSiblingFO() : nullptr;
    }
    return nullptr;
}

} // namespace

void FORetrieveTableMarker::startFormatting()
{
    FContext* context = getFContext();
    if (!context || context->m_dummyMode)
        return;
    const ZuName className = nameOfValue(getComputedProperty(fp::retrieve_class_name));
    const ZuName boundary = getComputedProperty(fp::retrieve_boundary_within_table).getNameValue();
    const ZuName position = positionWithinTable(getComputedProperty(fp::retrieve_position_within_table).getNameValue());

    FObject* table = getAncestorByFOName(name::table);
    TableImpl* impl = table ? table->getTableImpl() : nullptr;
    if (!impl)
        return;
    impl->setRetrieveTableMarker(true);
    TableArea* tableArea = currentTableArea(*context);
    const int fragment = tableArea ? tableArea->getFragmentNumber() : 0;
    if (fragment == 0)
        return;
    const bool searching = tableArea->isReformattedForBreak();
    const bool byLast = position == name::last_starting || position == name::last_ending;
    if (byLast && !tableArea->isReformattedAtFinish() && !searching)
        return;

    FOMarker* marker = nullptr;
    if (context->m_markers) {
        const Area* current = context->m_currentArea.get();
        const TableMarkerChoice choice(table, *impl, fragment, position, boundary, searching,
                                       current ? current->getAbsPageNumber() : 0);
        marker = choice.choose(context->m_markers->ofClass(className));
    }
    if (!marker && context->m_currentFlow)
        marker = firstMarkerOfTable(table, className);
    if (!marker || marker->isBeingRetrieved())
        return;

    FObject* first = FORetrieveMarker::firstChildToFormat(marker);
    if (!first)
        return;
    if (hasFOName(first, name::table_row)) {
        // Retrieved rows stand where the retrieve point stands among the rows.
        first->setTableRowNumber(m_rowNumber);
    } else if (!first->isInline() && !zu_cast<TextFO>(first)) {
        const Area* reference = context->getCurrentReferenceArea();
        if (!reference || !reference->isFlowReferenceArea())
            return;
    }
    const ZuScopedValue noPageBreak(context->m_noPageBreak, true);
    FORetrieveMarker::retrieve(this, marker, first);
}

void KZNOTableCellRepeatedMarker::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (auto* cell = zu_cast<TableCellArea>(context->m_currentArea.get()); cell && cell->getRepeatedMarker() != this)
        cell->setRepeatedMarker(this);
    context->setNextFO(this, true);
}

} // namespace GyrEngine
