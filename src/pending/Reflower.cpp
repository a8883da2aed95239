// Provisional: re-layout comes with the reflower. Until then nothing is ever taken back, so a request formats
// nothing again and the layout stays as first made.
#include "engine/Reflower.h"

#include "areas/Area.h"

namespace GyrEngine {

Reflower::Reflower(Area* start, bool forced) : m_start(start), m_forced(forced) {}
Reflower::Reflower(const Reflower& other) = default;
Reflower& Reflower::operator=(const Reflower& other) = default;
Reflower::~Reflower() = default;

bool Reflower::rewind()
{
    return false;
}

bool Reflower::reflow()
{
    return false;
}

bool Reflower::reflowFloat()
{
    return false;
}

} // namespace GyrEngine
