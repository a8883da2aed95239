// The storage behind QmBackground: one list per per-layer value, allocated when the first layers are built.
#pragma once

#include "common/ZuPtr.h"
#include "traits/QmBackground.h"

#include <vector>

namespace GyrEngine {

struct QmBackground::Layers
{
    std::vector<ZuCommonNS::ZuPtr<Image>> images;
    std::vector<ZuValue> imageValues;
    std::vector<ZuValue> imageUris;
    std::vector<Position> positionX;
    std::vector<Position> positionY;
    std::vector<ZuValue> sizes;
    std::vector<ZuValue> repeats;
    std::vector<ZuValue> attachments;
    std::vector<ZuValue> origins;
    std::vector<ZuValue> clips;
    std::vector<ZuValue> contentTypes;
    std::vector<ZuValue> contentWidths;
    std::vector<ZuValue> contentHeights;
    std::vector<ZuValue> scalings;
    std::vector<ZuValue> resolutions;

    // Entry `layer` modulo the list's length: a short list repeats from its first item. The null value (or the
    // empty position) for an empty list.
    template <class T> static const T& entry(const std::vector<T>& list, int layer)
    {
        static const T none{};
        if (list.empty() || layer < 0)
            return none;
        return list[std::size_t(layer) % list.size()];
    }

    // The box keyword of a clip or origin list for a layer; the empty name when none is found.
    static ZuName boxOf(const std::vector<ZuValue>& list, int layer);
};

} // namespace GyrEngine
