// The columns an object spans in a multi-column flow: the CSS column-span of a CSS element, the XSL span of any
// other object, which only takes effect when every ancestor up to the flow could carry a span too.
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

#include <climits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// "all" spans every column, a positive integer that many; anything else ("none", 0, a negative count) none.
int spanOf(const ZuValue& value)
{
    if (value.isName())
        return value.getNameValue() == name::all ? FObject::s_spanAllColumns : 0;
    if (!value.isNumber())
        return 0;
    const double count = value.isInteger() ? double(value.getIntegerValue()) : value.getRealValue();
    return count >= 1.0 && count < double(INT_MAX) ? int(count) : 0;
}

} // namespace

int FObject::getColumnSpan() const
{
    if (isCSS())
        return spanOf(getComputedProperty(fp::column_span));
    if (!isPropertyApplicable(fp::span))
        return 0;
    const int span = spanOf(getComputedProperty(fp::span));
    if (span == 0)
        return 0;
    // Wrappers are looked through; any other ancestor below the flow must accept a span itself.
    for (auto* node = getParentNode(); node; node = node->getParentNode()) {
        auto* ancestor = zu_cast<FObject>(node);
        if (!ancestor || !ancestor->isFO())
            break;
        if (ancestor->getFOName() == name::flow)
            return span;
        if (!zu_cast<FOWrapper>(ancestor) && !ancestor->isPropertyApplicable(fp::span))
            return 0;
    }
    return span;
}

} // namespace GyrEngine
