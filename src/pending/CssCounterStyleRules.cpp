// Provisional: the @counter-style rules of CSS documents, until the style sheets and CSS documents are written. A
// document has no rules of its own, so a name finds what the formatter has registered or the predefined style.
#include "common/ZuCounterStyle.h"
#include "css/XcssDocument.h"
#include "engine/Formatter.h"

namespace GyrEngine {

const ZuCommonNS::ZuUtil::CounterStyle* XcssDocument::applyCssCounterStyleRule(ZuName name)
{
    if (Formatter* formatter = getFormatter())
        return formatter->getCounterStyle(name);
    return ZuCommonNS::ZuUtil::getPredefinedCounterStyle(name, nullptr);
}

} // namespace GyrEngine
