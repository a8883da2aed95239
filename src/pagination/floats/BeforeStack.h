// BeforeStack: where the last before-float placed in a run came to stand below the before-floats it weighed.
//
// The floats of a reference area are placed one after another, each weighed against all those before it, so a float
// placed right after another of the same extent, from the same start, weighs the same floats as that one did first:
// it goes on from where that one stood, and weighs only the floats entered since (FloatPlacement.cpp). It holds while
// no range or offset of a reference area has changed (nothing then moved the floats weighed, nor the area they stand
// in) and while the context stands in the same area (a float margin given as a percentage is measured there). The
// formatting context keeps the last one. Whether the floats weighed are still the first of the area's list, and
// whether a float is among them, is answered without a walk over them: a queue of floats weighed so at every placing
// cost the cube of its length.
#pragma once

#include "areas/Area.h"

#include <cstddef>
#include <cstdint>

namespace GyrEngine {

// An area named by its address and id, only ever compared.
struct NamedArea
{
    const Area* area = nullptr;
    std::int32_t id = -1;
    explicit NamedArea(const Area* named = nullptr) : area(named), id(named ? named->getAreaId() : -1) {}
    bool operator==(const NamedArea&) const = default;
};

struct BeforeStack
{
    NamedArea reference;
    NamedArea current;
    std::uint64_t changes = 0;
    float start = 0.0f;
    float ps = 0.0f;
    float pe = 0.0f;
    float h = 0.0f;
    float reached = 0.0f;
    bool known = false;
    // The floats weighed: the first `weighed` of the reference area's before-floats, which lost no entry while the
    // area's before-float epoch stays `epoch`. Each of them is marked with `generation`, which the stack takes anew,
    // unlike any stack before it, whenever it starts from other floats; it only grows in between.
    std::size_t weighed = 0;
    std::uint64_t epoch = 0;
    std::uint64_t generation = 0;
};

} // namespace GyrEngine
