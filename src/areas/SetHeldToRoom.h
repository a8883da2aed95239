// A column set held to the room its page leaves it while its columns are cut.
#pragma once

#include "areas/MultiColumnReferenceArea.h"

#include <cmath>

namespace GyrEngine {

// The column pieces that a cut makes after the last column take their extent from the set, and an open set that
// is not finished takes the extent its content is expected to reach once balanced, which can pass the page's foot
// (a float beside the columns weighs in whole), or the extent it took where it stood higher on its page (before a
// page float placed there pushed it down). While the page cuts such a set, the set is held to the room the page
// leaves it, so that each piece made on the page ends at the page's foot; its own extent comes back after.
class SetHeldToRoom
{
public:
    SetHeldToRoom(MultiColumnReferenceArea& columns, bool open)
        : m_columns(columns), m_stored(columns.getStoredBPDimRange())
    {
        const float room = columns.getAmountLimit(nullptr);
        const float extent = columns.getBPDimRange().value;
        if (!open || columns.isFinished() || !std::isnan(float(m_stored.value)) ||
            !(room > ZuLength::tolerance() && extent > room + ZuLength::tolerance()))
            return;
        m_held = true;
        columns.setBPDim(ZuLength(room));
    }
    ~SetHeldToRoom()
    {
        if (m_held)
            m_columns.setBPDimRange(m_stored);
    }
    SetHeldToRoom(const SetHeldToRoom&) = delete;
    SetHeldToRoom& operator=(const SetHeldToRoom&) = delete;

private:
    MultiColumnReferenceArea& m_columns;
    const QmLengthRange m_stored;
    bool m_held = false;
};

} // namespace GyrEngine
