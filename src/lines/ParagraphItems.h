// ParagraphItems: the boxes, glues and penalties of one paragraph while total-fit breaking runs, with the active
// nodes of the search and the breaks it chose. A line holds it counted while the paragraph is broken.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuRCObject.h"

#include <utility>

namespace GyrEngine::NewLineBreaking {

class ParagraphItems : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(ParagraphItems, ZuCommonNS::ZuRCObject, 0x50496973)
public:
    ParagraphItems();
    ~ParagraphItems() override;

    // The floats that intrude into the paragraph's lines, as (bottom, width) records.
    int getIntrusionFloat1LinesCount() const;
    std::pair<ZuCommonNS::ZuLength, ZuCommonNS::ZuLength> getIntrusionFloat1Lines(int index) const;
};

} // namespace GyrEngine::NewLineBreaking
