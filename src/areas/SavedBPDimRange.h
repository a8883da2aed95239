// The block-progression range an area was given, put back when the scope ends.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

// Saves the range the area holds itself, not the one it derives from its parent: a flow or column whose extent
// follows its parent goes on following it afterwards, instead of keeping the room it had while the scope ran
// (room that footnotes moved out of the way for a trial break gave it, for instance).
class SavedBPDimRange
{
public:
    explicit SavedBPDimRange(Area* area) : m_area(area), m_range(area ? area->getStoredBPDimRange() : QmLengthRange())
    {
    }
    ~SavedBPDimRange()
    {
        if (m_area)
            m_area->setBPDimRange(m_range);
    }
    SavedBPDimRange(const SavedBPDimRange&) = delete;
    SavedBPDimRange& operator=(const SavedBPDimRange&) = delete;

private:
    Area* m_area;
    QmLengthRange m_range;
};

} // namespace GyrEngine
