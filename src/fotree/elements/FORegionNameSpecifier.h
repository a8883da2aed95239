// FORegionNameSpecifier: fo:region-name-specifier, one region of a flow assignment's target list. Entering it reports
// every earlier specifier of the same flow map that names the same one.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FORegionNameSpecifier : public FOElement
{
    ZU_DECLARE_TYPE(FORegionNameSpecifier, FOElement, 0xC0B6A8E0)
public:
    explicit FORegionNameSpecifier(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::region_name_specifier)
    {
    }
    void startFormatting() override;

protected:
    FORegionNameSpecifier(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}
};

} // namespace GyrEngine
