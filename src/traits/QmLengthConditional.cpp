// Conditional lengths: border and padding widths read from property values and written back.
#include "traits/QmLengthConditional.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "traits/QmLengthRange.h"

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

QmLengthConditional::QmLengthConditional(const ZuValue& value, bool discardByDefault) : discard(discardByDefault)
{
    if (value.isEmpty())
        return;
    if (!value.isCompound()) {
        length = QmLengthRange::lengthOf(value);
        return;
    }
    length = QmLengthRange::lengthOf(value.getNamedItem(ZuName()));
    if (value.hasNamedItem(name::length))
        length = QmLengthRange::lengthOf(value.getNamedItem(name::length));
    // Compares with retain alone, so an item with another name makes the width conditional even
    // where discardByDefault is false. Without the item the initializer's value stands.
    if (value.hasNamedItem(name::conditionality))
        discard = value.getNamedItem(name::conditionality).getNameValue() != name::retain;
}

ZuValue QmLengthConditional::toQmValue() const
{
    ZuValue compound = ZuValue::makeCompound();
    // The compound has no place for the suppressed flag: a suppressed width of 2 is written as 0,
    // and a width built from that compound has length 0 and is not suppressed.
    compound.setNamedItem(name::length, ZuValue(suppressed ? ZuLength(0.0f) : length));
    compound.setNamedItem(name::conditionality, ZuValue(discard ? name::discard : name::retain));
    return compound;
}

} // namespace GyrEngine
