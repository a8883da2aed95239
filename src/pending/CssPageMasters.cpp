// Provisional: the page masters of @page rules come with CSS paged media. Until then a document's @page rules make
// no master, and a master asked for is a bare one of the set, with none of the rule's page properties.
#include "common/ZuNames.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"

namespace GyrEngine {

void XcssPageMasterSet::applyCssPageRules() {}

XcssElement* XcssPageMasterSet::makePageMaster(ZuName, ZuName, ZuName, ZuName)
{
    auto* document = zu_cast<XcssDocument>(getOwnerDocument());
    if (!document)
        return nullptr;
    ZuPtr<XcssElement> master = document->createPseudoElement(ZuCommonNS::name::page_master);
    appendChild(master.get());
    return master.get();
}

} // namespace GyrEngine
