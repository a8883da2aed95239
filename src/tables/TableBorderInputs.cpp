#include "tables/TableBorderInputs.h"

#include "tables/TableKinds.h"

#include <atomic>

namespace GyrEngine::borderinputs {

namespace {

// Shared by every thread: a formatter in another thread moves it too, which only costs this one a resolution.
std::atomic<std::uint64_t> s_count{1};

} // namespace

std::uint64_t current() noexcept
{
    return s_count.load(std::memory_order_acquire);
}

void changed() noexcept
{
    s_count.fetch_add(1, std::memory_order_acq_rel);
}

void objectChanged(const FObject* fo)
{
    using namespace tablekind;
    if (isTable(fo) || isColumn(fo) || isRowGroup(fo) || isRow(fo) || isCell(fo) || isRetrieveTableMarker(fo))
        changed();
}

} // namespace GyrEngine::borderinputs
