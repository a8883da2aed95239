// The list elements: fo:list-block, fo:list-item, fo:list-item-label and fo:list-item-body. Each opens its area
// when the loop enters it and closes it when it leaves; the block and the item then let the context check whether
// the column or page is full. Label and body stand side by side inside their item's area.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

// One of the four: the element, the area it makes, and whether opening that area may break the page.
class FOListElement : public FOElement
{
public:
    void startFormatting() override;
    void endFormatting() override;

protected:
    FOListElement(ZuDocument* document, ZuName element, ZuName areaName, bool checksOverflow)
        : FOElement(document, ZuCommonNS::name::ns_fo, element), m_areaName(areaName), m_checksOverflow(checksOverflow)
    {
    }

private:
    ZuName m_areaName;
    bool m_checksOverflow;
};

// One list element class: its type id, element, area and whether opening the area may break the page.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define GYR_LIST_CLASS(Class, typeId, element, areaName, checksOverflow)                                               \
    class Class : public FOListElement                                                                                 \
    {                                                                                                                  \
        ZU_DECLARE_TYPE(Class, FOElement, typeId)                                                                      \
    public:                                                                                                            \
        explicit Class(ZuDocument* document)                                                                           \
            : FOListElement(document, ZuCommonNS::name::element, ZuCommonNS::name::areaName, checksOverflow)           \
        {                                                                                                              \
        }                                                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)

GYR_LIST_CLASS(FOListBlock, 0xE8569E02, list_block, ListBlock, true)
GYR_LIST_CLASS(FOListItem, 0x97E2CA72, list_item, ListItem, true)
GYR_LIST_CLASS(FOListItemLabel, 0x0096DC58, list_item_label, ListItemLabel, false)
GYR_LIST_CLASS(FOListItemBody, 0xFF9EF162, list_item_body, ListItemBody, false)

#undef GYR_LIST_CLASS

} // namespace GyrEngine
