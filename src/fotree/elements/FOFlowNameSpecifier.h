// FOFlowNameSpecifier: fo:flow-name-specifier, one flow of a flow assignment's source list. Entering it reports every
// earlier specifier of the same flow map that names the same one.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOFlowNameSpecifier : public FOElement
{
    ZU_DECLARE_TYPE(FOFlowNameSpecifier, FOElement, 0x219C692E)
public:
    explicit FOFlowNameSpecifier(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::flow_name_specifier)
    {
    }
    void startFormatting() override;

protected:
    FOFlowNameSpecifier(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

} // namespace GyrEngine
