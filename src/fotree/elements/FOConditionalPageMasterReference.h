// FOConditionalPageMasterReference: fo:conditional-page-master-reference. Entering it records, in its parent
// alternatives, which kinds of condition it states explicitly.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOConditionalPageMasterReference : public FOElement
{
    ZU_DECLARE_TYPE(FOConditionalPageMasterReference, FOElement, 0xC5DC83A8)
public:
    explicit FOConditionalPageMasterReference(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::conditional_page_master_reference)
    {
    }
    void startFormatting() override;

protected:
    FOConditionalPageMasterReference(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

} // namespace GyrEngine
