// What collapsed-border resolution reads, as one count: the occupant grid, the numbers, spans, visibility and border
// records of cells, the counts of the table, the properties of its rows, row groups, columns and of the table itself,
// and the pieces of its table, row and cell areas with their order and their continuations. Everything that changes
// one of them, in any table of the process, moves the count.
//
// A cell area remembers the count its borders were last resolved at (TableCellArea::noteBordersResolved): while the
// count stands, resolving again would read what the last resolution read and write what it wrote. Finishing a row
// resolves every cell of it again, though most rows change nothing since their cells opened.
#pragma once

#include <cstdint>

namespace GyrEngine {
class FObject;
}

namespace GyrEngine::borderinputs {

// The count as it stands; never 0, which no resolution is recorded at.
std::uint64_t current() noexcept;

// Moves the count.
void changed() noexcept;

// Moves the count when `fo` is a part of a table that resolution weighs (the table, a column, a row group, a row,
// a cell or a retrieve-table-marker standing for rows): its properties were refined or given it, or it was put in
// the tree.
void objectChanged(const FObject* fo);

// Moves the count on entry and again on leaving, around an operation that rearranges a table (a split, a new order
// of rows, a repeated header): a resolution made inside it stands for no state after it.
class Rearranging
{
public:
    Rearranging() noexcept { changed(); }
    ~Rearranging() { changed(); }
    Rearranging(const Rearranging&) = delete;
    Rearranging& operator=(const Rearranging&) = delete;
};

} // namespace GyrEngine::borderinputs
