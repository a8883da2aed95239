// Constant tables whose rows are found by name: the factories of elements and areas. A row is any struct with a
// `ZuName name`; the rows are written in any order. sortedByName orders them by name id, so that findByName finds a
// name by halving; a name written in two rows fails the build (`static_assert(eachNameOnce(table))`). Where the
// ids of the names lie close together, as those of the area kinds do, denseByName places each row at its id less
// the first, and a name is found by its id alone; a name written twice there fails the build too.
#pragma once

#include "common/ZuName.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace GyrEngine {

template <class Row, std::size_t N> constexpr std::array<Row, N> sortedByName(std::array<Row, N> rows)
{
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name.getID() < b.name.getID(); });
    return rows;
}

template <class Row, std::size_t N> constexpr bool eachNameOnce(const std::array<Row, N>& sorted)
{
    return std::adjacent_find(sorted.begin(), sorted.end(),
                              [](const Row& a, const Row& b) { return a.name == b.name; }) == sorted.end();
}

// The row of `name` in a table made by sortedByName, or null.
template <class Row> const Row* findByName(std::span<const Row> sorted, ZuCommonNS::ZuName name)
{
    const auto at = std::lower_bound(sorted.begin(), sorted.end(), name,
                                     [](const Row& row, ZuCommonNS::ZuName n) { return row.name.getID() < n.getID(); });
    return at != sorted.end() && at->name == name ? &*at : nullptr;
}

template <class Row, std::size_t Span> struct DenseByName
{
    std::uint32_t first = 0;
    std::array<Row, Span> rows{};

    const Row* find(ZuCommonNS::ZuName name) const
    {
        // An id below the first wraps round past the span.
        const std::uint32_t at = name.getID() - first;
        return at < Span && rows[at].name == name && !name.isEmpty() ? &rows[at] : nullptr;
    }
};

// The ids from the least to the greatest of the rows' names: the span that denseByName needs.
template <class Row, std::size_t N> constexpr std::size_t idSpan(const std::array<Row, N>& rows)
{
    const auto [least, greatest] = std::minmax_element(
        rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name.getID() < b.name.getID(); });
    return greatest->name.getID() - least->name.getID() + 1;
}

template <std::size_t Span, class Row, std::size_t N>
constexpr DenseByName<Row, Span> denseByName(const std::array<Row, N>& rows)
{
    DenseByName<Row, Span> table;
    table.first = std::min_element(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
                      return a.name.getID() < b.name.getID();
                  })->name.getID();
    for (const Row& row : rows) {
        Row& place = table.rows[row.name.getID() - table.first];
        if (!place.name.isEmpty())
            throw "a name is written in two rows";
        place = row;
    }
    return table;
}

} // namespace GyrEngine
