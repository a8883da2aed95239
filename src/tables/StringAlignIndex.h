// StringAlignIndex: the cells of one table that align their first line on a string, by the column they start in,
// the columns they span and the side their aligned block stands on. Cells of one such group line their strings up
// together: each keeps the widest leading and trailing widths of the group's cells above it. The index answers the
// nearest cell above a row at once, where a walk up the grid would pass every row back to the first.
#pragma once

#include "common/ZuName.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <tuple>

namespace GyrEngine {

class StringAlignIndex
{
public:
    // What a cell keeps of its alignment: the widest widths of its group down to its row.
    struct Widths
    {
        float columnLeadingWidth = 0.0f;
        float columnTrailingWidth = 0.0f;
    };

    // The entry of the nearest cell of the group above `row`, or null.
    const Widths* above(int column, int span, ZuCommonNS::ZuName side, int row) const
    {
        auto group = m_groups.find(Key{column, span, std::uint32_t(side)});
        if (group == m_groups.end())
            return nullptr;
        auto at = group->second.lower_bound(row);
        if (at == group->second.begin())
            return nullptr;
        return &std::prev(at)->second;
    }

    // Records (or records again, after a trial or a restart) the widths of the cell that starts at `row`.
    void record(int column, int span, ZuCommonNS::ZuName side, int row, const Widths& widths)
    {
        m_groups[Key{column, span, std::uint32_t(side)}][row] = widths;
    }

    void clear() { m_groups.clear(); }

private:
    using Key = std::tuple<int, int, std::uint32_t>;
    std::map<Key, std::map<int, Widths>> m_groups;
};

} // namespace GyrEngine
