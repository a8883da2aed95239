// StyleSheetList: the style sheets of a CSS document in cascade order (default sheet, user and author sheets, the
// sheets the document names), each carrying its cascade origin.
#pragma once

#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "css/StyleSheet.h"

#include <vector>

namespace GyrEngine {

class StyleSheetList : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(StyleSheetList, ZuCommonNS::ZuRCObject, 0x47D9BBB0)
public:
    int getLength() const { return static_cast<int>(items.size()); }
    // Null outside the list.
    StyleSheet* item(int index) const
    {
        return index >= 0 && index < getLength() ? items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Before `index` when it lies in the list, else at the end; the position the sheet got.
    int insertItem(StyleSheet* sheet, int index)
    {
        if (index < 0 || index >= getLength()) {
            items.emplace_back(sheet);
            return getLength() - 1;
        }
        items.emplace(items.begin() + index, sheet);
        return index;
    }

    std::vector<ZuPtr<StyleSheet>> items;
};

} // namespace GyrEngine
