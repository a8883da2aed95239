// Floater: the one reader of a float's properties, which it answers resolved for the writing mode, the column and
// the page parity.
//
// Only the answers that the flow layout reads of a float area are declared so far; the float start and end come
// with the floats.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"

namespace GyrEngine {

class Area;
class FObject;

class Floater
{
public:
    explicit Floater(const Area* floatArea) : m_floatArea(floatArea) {}

    // The block-direction placement: before, after, center and the others.
    ZuCommonNS::ZuName getFloatY() const;
    // The float-move value as specified, before layout changed it.
    ZuCommonNS::ZuName getFloatMoveOrg() const;
    // The inline-direction side the float stands at (start, end or another placement).
    ZuCommonNS::ZuName getFloatX() const;
    // The float-move and float-wrap keywords (wrap resolves auto).
    ZuCommonNS::ZuName getFloatMove() const;
    ZuCommonNS::ZuName getFloatWrap() const;
    // The least room below the float for text to wrap beside it.
    ZuCommonNS::ZuLength getFloatMinWrapY() const;
    // The float's margins on an inline side (start, end) and on a block side (before, after).
    ZuCommonNS::ZuLength getFloatMarginX(ZuCommonNS::ZuName side) const;
    ZuCommonNS::ZuLength getFloatMarginY(ZuCommonNS::ZuName side) const;

    // The object generates a page footnote or side-note area of a CSS page (a note float).
    static bool isNote(const FObject* fo);

    // Places a relative float again beside its anchor after the flow that holds it moved along the inline
    // direction.
    void relocateRelativeFloat();

private:
    const Area* m_floatArea;
};

} // namespace GyrEngine
