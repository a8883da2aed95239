// MultiColumnManager: the companion of a multi-column area that a block container, a CSS multi-column box or a
// page's multi-column footnote area makes. It decides the column count, gap and width that a CSS set lays out
// (from column-count, column-width and the room there is) and opens the spans of columns.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuRCObject.h"

namespace GyrEngine {

class MultiColumnManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(MultiColumnManager, ZuCommonNS::ZuRCObject, 0x4D434D47)
public:
    int getColumnCount() const;
    ZuCommonNS::ZuLength getColumnGap() const;
    ZuCommonNS::ZuLength getColumnWidth() const;
};

} // namespace GyrEngine
