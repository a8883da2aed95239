// Floater: the one reader of a float's properties, which it answers resolved for the writing mode, the column and
// the page parity.
//
// Only the answers that the flow layout reads of a float area are declared so far; the float start and end come
// with the floats.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {

class Area;

class Floater
{
public:
    explicit Floater(const Area* floatArea) : m_floatArea(floatArea) {}

    // The block-direction placement: before, after, center and the others.
    ZuCommonNS::ZuName getFloatY() const;
    // The float-move value as specified, before layout changed it.
    ZuCommonNS::ZuName getFloatMoveOrg() const;

private:
    const Area* m_floatArea;
};

} // namespace GyrEngine
