// Provisional: the pseudo-element classes come with CSS documents. Until then a pseudo-element is a plain one of its
// name, and an anonymous box the anonymous class.
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;

ZuPtr<XcssElement> XcssDocument::createPseudoElement(ZuName pseudoName)
{
    if (pseudoName == name::anonymous)
        return ZuCommonNS::makeZu<AnonymousPseudoElement>(this, pseudoName);
    return ZuCommonNS::makeZu<XcssPseudoElement>(this, pseudoName);
}

ZuPtr<XcssElement> XcssDocument::createPseudoElement(ZuName pseudoName, ZuName display)
{
    ZuPtr<XcssElement> element = createPseudoElement(pseudoName);
    element->setExplicitProperty(fp::display, ZuValue(display));
    element->setComputedProperty(fp::display);
    return element;
}

} // namespace GyrEngine
