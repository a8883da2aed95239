// Reflower: a re-layout request from a start area. `rewind` takes back the areas laid out from the start area on
// and puts the formatting cursor back there; thrown to the main loop, the request then formats forward again
// (`reflow`) until the cursor is back where the request was made.
//
// A request is copied when it is thrown and when the main loop catches it; copies share the state they hold.
#pragma once

#include "common/ZuPtr.h"

namespace GyrEngine {

class Area;

class Reflower
{
public:
    Reflower(Area* start, bool forced);
    Reflower(const Reflower& other);
    Reflower& operator=(const Reflower& other);
    ~Reflower();

    Area* getStartArea() const { return m_start.get(); }
    bool isForced() const { return m_forced; }

    // Takes back the layout after the start area; false when there was nothing to take back.
    bool rewind();
    // Formats again up to where the request was made; false when it could not.
    bool reflow();
    // Lays out again the floats of the start area's reference areas that need it; true when one was.
    bool reflowFloat();

private:
    ZuCommonNS::ZuPtr<Area> m_start;
    bool m_forced = false;
};

} // namespace GyrEngine
