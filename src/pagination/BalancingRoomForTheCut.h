// BalancingRoomForTheCut: the room on its page that a column cut at a balancing target is measured by, held for the
// length of that cut.
#pragma once

#include "areas/ColumnReferenceArea.h"

namespace GyrEngine {

// Gives a column cut at a balancing target the room it has on its page for the length of that cut alone, and puts
// the earlier room back however the cut is left: by its end, or by the throw of a re-layout that it asks for. The cut
// made again without the target when it finds no break, and every later pass, are measured by their own limit.
class BalancingRoomForTheCut
{
public:
    BalancingRoomForTheCut(ColumnReferenceArea& column, float room) : m_column(column), m_saved(column.balancingRoom())
    {
        column.setBalancingRoom(room);
    }
    ~BalancingRoomForTheCut() { m_column.setBalancingRoom(m_saved); }
    BalancingRoomForTheCut(const BalancingRoomForTheCut&) = delete;
    BalancingRoomForTheCut& operator=(const BalancingRoomForTheCut&) = delete;

private:
    ColumnReferenceArea& m_column;
    float m_saved;
};

} // namespace GyrEngine
