// The generated-content functions of a plain formatting object, which has no counters, attributes, named strings
// or cross references of its own: every counter reads 1 in the style asked for, attr() and string() are empty,
// leader() is its pattern, a target is itself and the target counters are the object's own. CSS elements replace
// them all.
#include "fotree/FObject.h"
#include "traits/QmCounter.h"

#include <vector>

namespace GyrEngine {

UnicodeString FObject::counter(const ZuValue&, ZuName style) const
{
    return QmCounter::formatCounter(1, style, this, false);
}

UnicodeString FObject::counters(const ZuValue&, const UnicodeString& separator, ZuName style) const
{
    return QmCounter::formatCounters(std::vector<int>{1}, separator, style, this);
}

ZuValue FObject::attr(ZuName, ZuName, const ZuValue&, ZuName) const
{
    return ZuValue(UnicodeString(), ZuCommonNS::ZuUnitType::quotedString);
}

ZuValue FObject::leader(const ZuValue& pattern) const
{
    return ZuValue(pattern.toString(), ZuCommonNS::ZuUnitType::quotedString);
}

ZuValue FObject::string(const ZuValue&, const ZuValue&) const
{
    return ZuValue(UnicodeString(), ZuCommonNS::ZuUnitType::quotedString);
}

ZuValue FObject::target_text(const ZuValue& target, const ZuValue&) const
{
    return target;
}

UnicodeString FObject::target_counter(const ZuValue&, ZuName name, ZuName style) const
{
    return counter(ZuValue(name), style);
}

UnicodeString FObject::target_counters(const ZuValue&, ZuName name, const UnicodeString& separator, ZuName style) const
{
    return counters(ZuValue(name), separator, style);
}

} // namespace GyrEngine
