// Provisional: generated content (pseudo-elements and content, quotes, counters, named strings and running
// elements) comes with its own work on CSS elements. Until then an element generates nothing: no ::before or
// ::after child, no quote marks, no counters in scope, no named string and no running element, and attr() reads
// the element's own attribute as a formatting object does.
#include "css/XcssElement.h"

namespace GyrEngine {

void XcssElement::refine_counterProperty(bool) {}

void XcssElement::refine_stringSetProperty() {}

bool XcssElement::refine_contentProperty()
{
    return false;
}

ZuName XcssElement::getRunningId() const
{
    return {};
}

void XcssElement::checkBeforeAfterContent(ZuName) {}

void XcssElement::pushQuoteMarks() {}

void XcssElement::popQuoteMarks() {}

void XcssElement::registerStringSetToContext() {}

void XcssElement::takeRunningElementsFromContext() {}

void XcssElement::enterRunningElement(ZuName) {}

void XcssElement::startRunningElementSpan() {}

void XcssElement::closeCounterScope() {}

void XcssElement::removeContextCounters() {}

// Until attr() is written, namespace prefixes are not resolved through the sheet.
ZuValue XcssElement::attrWithStyleSheet(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix,
                                        const CSSStyleSheet*) const
{
    return FObject::attr(attribute, type, fallback, prefix);
}

} // namespace GyrEngine
