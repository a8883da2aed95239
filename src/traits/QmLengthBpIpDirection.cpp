// Lengths per progression direction, read from property values.
#include "traits/QmLengthBpIpDirection.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "traits/QmLengthRange.h"

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

QmLengthBpIpDirection::QmLengthBpIpDirection(const ZuValue& value)
{
    if (value.isEmpty())
        return;
    if (!value.isCompound()) {
        blockProgression = inlineProgression = QmLengthRange::lengthOf(value);
        return;
    }
    // Both lengths start from the unnamed item, so a direction without an item of its own keeps
    // it: an unnamed 3 with a block item of 5 gives 5 for block and 3 for inline. Placed after the
    // two tests, this line would overwrite their results.
    blockProgression = inlineProgression = QmLengthRange::lengthOf(value.getNamedItem(ZuName()));
    if (value.hasNamedItem(name::block_progression_direction))
        blockProgression = QmLengthRange::lengthOf(value.getNamedItem(name::block_progression_direction));
    if (value.hasNamedItem(name::inline_progression_direction))
        inlineProgression = QmLengthRange::lengthOf(value.getNamedItem(name::inline_progression_direction));
}

} // namespace GyrEngine
