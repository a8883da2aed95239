// RevisionbarArea: A revision bar.
#pragma once

#include "areas/kinds/BarReferenceArea.h"

namespace GyrEngine {

// Gives a revision bar its own type and area name; its remaining behaviour, the border flag
// included, comes from BarReferenceArea.
class RevisionbarArea : public BarReferenceArea
{
    ZU_DECLARE_TYPE(RevisionbarArea, BarReferenceArea, 0x1C5A54C2)
public:
    RevisionbarArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
};

} // namespace GyrEngine
