#pragma once
// The count of writes to the property stores of all objects, and of objects made, that the kept answers of
// getComputedProperty are valid for. While it and ZuNode::subtreeMoves() stand and an object keeps its parent,
// whatever is derived from the stores of the object and of its ancestors stands as well.
#include <cstdint>

namespace GyrEngine {

std::uint64_t propertyStoreEpoch() noexcept;

} // namespace GyrEngine
