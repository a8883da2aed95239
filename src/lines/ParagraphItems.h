// ParagraphItems: the boxes, glues and penalties of one paragraph while total-fit breaking runs, with the active
// nodes of the search and the breaks it chose. A line holds it counted while the paragraph is broken.
#pragma once

#include "common/ZuRCObject.h"

namespace GyrEngine::NewLineBreaking {

class ParagraphItems : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(ParagraphItems, ZuCommonNS::ZuRCObject, 0x50496973)
public:
    ParagraphItems();
    ~ParagraphItems() override;
};

} // namespace GyrEngine::NewLineBreaking
