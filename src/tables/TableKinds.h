// The roles of the objects of a table, by element name: an XSL-FO element answers its own name, a CSS element the
// name of its table display type, so one test serves both.
#pragma once

#include "common/ZuNames.h"
#include "fotree/FObject.h"

namespace GyrEngine::tablekind {

namespace name = ZuCommonNS::name;

inline ZuName nameOf(const FObject* fo)
{
    return fo ? fo->getFOName() : ZuName();
}
inline bool isTable(const FObject* fo)
{
    return nameOf(fo) == name::table;
}
inline bool isBody(const FObject* fo)
{
    const ZuName n = nameOf(fo);
    return n == name::table_body || n == name::table_row_group;
}
inline bool isHeader(const FObject* fo)
{
    const ZuName n = nameOf(fo);
    return n == name::table_header || n == name::table_header_group;
}
inline bool isFooter(const FObject* fo)
{
    const ZuName n = nameOf(fo);
    return n == name::table_footer || n == name::table_footer_group;
}
inline bool isRowGroup(const FObject* fo)
{
    return isBody(fo) || isHeader(fo) || isFooter(fo);
}
inline bool isRow(const FObject* fo)
{
    return nameOf(fo) == name::table_row;
}
inline bool isCell(const FObject* fo)
{
    return nameOf(fo) == name::table_cell;
}
inline bool isRetrieveTableMarker(const FObject* fo)
{
    return nameOf(fo) == name::retrieve_table_marker;
}
// A CSS column group, which may hold columns of its own.
inline bool isColumnGroup(const FObject* fo)
{
    return nameOf(fo) == name::table_column_group;
}
inline bool isColumn(const FObject* fo)
{
    return nameOf(fo) == name::table_column || isColumnGroup(fo);
}

// Content of a marker, which is placed wherever the marker is retrieved.
inline bool isInMarker(const FObject* fo)
{
    for (const FObject* parent = fo->getParentFO(); parent; parent = parent->getParentFO())
        if (parent->isMarker())
            return true;
    return false;
}

} // namespace GyrEngine::tablekind
