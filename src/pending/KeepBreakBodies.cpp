// Provisional: keep and break values, until the cursor is written: every keep is auto, every break auto.
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "engine/KeepBreak.h"

namespace GyrEngine {

KeepStrength::KeepStrength(const ZuCommonNS::ZuValue&) {}

KeepCondition::KeepCondition(const ZuCommonNS::ZuValue&) {}

BreakCondition::BreakCondition() noexcept : value(ZuCommonNS::name::auto_) {}

BreakCondition::BreakCondition(const ZuCommonNS::ZuValue&) : value(ZuCommonNS::name::auto_) {}

bool BreakCondition::isAuto() const
{
    return {};
}

} // namespace GyrEngine
