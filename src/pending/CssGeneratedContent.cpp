// Provisional: named strings and running elements come with their own work on CSS elements. Until then an element
// sets no named string and is no running element.
#include "css/XcssElement.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"

namespace GyrEngine {

void XcssElement::refine_stringSetProperty() {}

ZuName XcssElement::getRunningId() const
{
    return {};
}

void XcssElement::registerStringSetToContext() {}

void XcssElement::takeRunningElementsFromContext() {}

void XcssElement::enterRunningElement(ZuName) {}

void XcssElement::startRunningElementSpan() {}

} // namespace GyrEngine
