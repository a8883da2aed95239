// Provisional: what formatting objects answer about generated content and initial letters, until those subsystems
// are written. The answers are those of a plain object: counters that read 1, no initial letters.
#include "fotree/FObject.h"

#include <cmath>

namespace GyrEngine {

UnicodeString FObject::counter(const ZuValue&, ZuName) const
{
    return UnicodeString(u"1");
}

UnicodeString FObject::counters(const ZuValue&, const UnicodeString&, ZuName) const
{
    return UnicodeString(u"1");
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

// Only the initial-letters code makes records.
void FObject::destroyInitialLetters(InitialLetters*) {}

} // namespace GyrEngine

// Provisional: the viewport and the grid, until the page areas are written. Nothing is known yet: no viewport; grid
// units stay as they are.
namespace GyrEngine {

ZuLength FObject::initialLettersFontSize() const
{
    return std::nanf("");
}

bool FObject::viewportSize(bool, ZuLength&, ZuLength&) const
{
    return false;
}

ZuValue FObject::resolveGridUnits(const ZuValue& value, GridAxis) const
{
    return value;
}

} // namespace GyrEngine
