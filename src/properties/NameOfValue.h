// A computed id, key or class name as a name: an id or keyword value as it is, anything else by its text.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"

namespace GyrEngine {

inline ZuCommonNS::ZuName nameOfValue(const ZuCommonNS::ZuValue& value)
{
    return value.isName() ? value.getNameValue() : ZuCommonNS::ZuName(value.toString());
}

} // namespace GyrEngine
