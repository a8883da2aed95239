// Provisional: how a float wants to be placed, until floats are written: it stands at the start side, moves with
// its anchor, lets text wrap beside it and has no margins.
#include "common/ZuNames.h"
#include "pagination/Floater.h"

namespace GyrEngine {

ZuCommonNS::ZuName Floater::getFloatX() const
{
    return ZuCommonNS::name::start;
}

void Floater::relocateRelativeFloat() {}

ZuCommonNS::ZuName Floater::getFloatMove() const
{
    return ZuCommonNS::name::auto_;
}

ZuCommonNS::ZuName Floater::getFloatWrap() const
{
    return ZuCommonNS::name::wrap;
}

ZuCommonNS::ZuLength Floater::getFloatMinWrapY() const
{
    return 0.0f;
}

ZuCommonNS::ZuLength Floater::getFloatMarginX(ZuCommonNS::ZuName) const
{
    return 0.0f;
}

ZuCommonNS::ZuLength Floater::getFloatMarginY(ZuCommonNS::ZuName) const
{
    return 0.0f;
}

} // namespace GyrEngine
