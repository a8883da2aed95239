#pragma once
// The count of writes to the property stores of all objects, and of objects made, that the kept answers of
// getComputedProperty are valid for. While it and ZuNode::subtreeMoves() stand and an object keeps its parent,
// whatever is derived from the stores of the object and of its ancestors stands as well.
#include <cstdint>

namespace GyrEngine {

std::uint64_t propertyStoreEpoch() noexcept;

// Counts a report issued to a formatter by this thread. A refinement that reported something is given to no other
// object, which must make its own reports.
void noteReportIssued() noexcept;

// While one lives, the thread's property reads give no answer to another object and take none from one: an object
// being refined writes its stores between its reads, and what it answers meanwhile stands for no other object.
class NoSharedAnswers
{
public:
    NoSharedAnswers() noexcept;
    ~NoSharedAnswers();
    NoSharedAnswers(const NoSharedAnswers&) = delete;
    NoSharedAnswers& operator=(const NoSharedAnswers&) = delete;
};

} // namespace GyrEngine
