// BidiOverrideImpl: the part of a bidi override that fo:bidi-override shares with the CSS model of bidi overrides:
// its record in the bidi state and the area it gives its content.
//
// An override is either written by the document, to open an embedding or override, or inserted by bidi resolution
// around a run of one level (`autoInserted`), in which case its level is that run's. Entering and leaving it keep
// the embedding state of the context's bidi manager; an inactive override leaves that state alone.
#pragma once

#include <cstdint>
#include <limits>

namespace GyrEngine {

class FObject;

class BidiOverrideImpl
{
public:
    // Enters the override and opens its area on the current line; leaving finishes the area.
    void startFormatting(FObject* fo);
    void endFormatting(FObject* fo);

    // Inserted by bidi resolution around a run of one level.
    bool autoInserted = false;
    // Entering and leaving leave the bidi state alone.
    bool inactive = false;
    // The embedding level of the override, and so of its area; -1 until known.
    std::int32_t level = -1;
    // The implicit level of the manager before the override, restored when it is left.
    std::int32_t savedLevel = -1;
    // Where the manager's status stack stood before the override.
    std::int32_t savedStatusPos = std::numeric_limits<std::int32_t>::max();
};

} // namespace GyrEngine
