// SideNoteArea: One side note in a side-note reference area.
#pragma once

#include "areas/kinds/FootnoteArea.h"

namespace GyrEngine {

class SideNoteArea : public FootnoteArea
{
    ZU_DECLARE_TYPE(SideNoteArea, FootnoteArea, 0x4DDE67E6)
public:
    SideNoteArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;

protected:
    std::int32_t m_sideNoteFields[3] = {0, 0, 0};
};

} // namespace GyrEngine
