// Keep strengths, keep conditions and break conditions from property values.
#include "engine/KeepBreak.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuValue.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

KeepStrength::KeepStrength(const ZuValue& keep)
{
    // Any name other than always counts as Auto, and so does a value that is neither a name nor a
    // unitless integer, since the member's default then stands.
    if (keep.isName())
        value = keep.getNameValue() == name::always ? Always : Auto;
    else if (keep.isInteger() && keep.getUnit() == ZuUnitType::number)
        value = keep.getIntegerValue();
}

KeepCondition::KeepCondition(const ZuValue& keep)
{
    // A compound with none of these four items is read as a single value, like a plain one.
    const bool named =
        keep.isCompound() && (keep.hasNamedItem(ZuName()) || keep.hasNamedItem(name::within_line) ||
                              keep.hasNamedItem(name::within_column) || keep.hasNamedItem(name::within_page));
    if (!named) {
        withinLine = withinColumn = withinPage = KeepStrength(keep);
        return;
    }
    // The item with the empty name sets all three strengths and must come first, so that the named
    // items override it: always here with a within-line of auto gives Auto, Always, Always.
    if (keep.hasNamedItem(ZuName()))
        withinLine = withinColumn = withinPage = KeepStrength(keep.getNamedItem(ZuName()));
    if (keep.hasNamedItem(name::within_line))
        withinLine = KeepStrength(keep.getNamedItem(name::within_line));
    if (keep.hasNamedItem(name::within_column))
        withinColumn = KeepStrength(keep.getNamedItem(name::within_column));
    if (keep.hasNamedItem(name::within_page))
        withinPage = KeepStrength(keep.getNamedItem(name::within_page));
}

KeepStrength KeepCondition::atBlockBreakIn(const Area& area) const
{
    // With page 5 and column 2, the last column yields 5 and earlier ones 2.
    if (withinPage > withinColumn && area.isLastPageColumn())
        return withinPage;
    return withinColumn;
}

BreakCondition::BreakCondition() noexcept : value(name::auto_) {}

BreakCondition::BreakCondition(const ZuValue& breakValue) : value(name::auto_)
{
    if (breakValue.isEmpty())
        return;
    // A value that is not a name is kept as its text, so it can still be compared as one.
    value = breakValue.isName() ? breakValue.getNameValue() : ZuName(breakValue.toString());
}

bool BreakCondition::isAuto() const
{
    return value == name::auto_;
}

} // namespace GyrEngine
