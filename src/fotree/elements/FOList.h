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

class FOListBlock : public FOListElement
{
    ZU_DECLARE_TYPE(FOListBlock, FOElement, 0xE8569E02)
public:
    explicit FOListBlock(ZuDocument* document)
        : FOListElement(document, ZuCommonNS::name::list_block, ZuCommonNS::name::ListBlock, true)
    {
    }
};

class FOListItem : public FOListElement
{
    ZU_DECLARE_TYPE(FOListItem, FOElement, 0x97E2CA72)
public:
    explicit FOListItem(ZuDocument* document)
        : FOListElement(document, ZuCommonNS::name::list_item, ZuCommonNS::name::ListItem, true)
    {
    }
};

class FOListItemLabel : public FOListElement
{
    ZU_DECLARE_TYPE(FOListItemLabel, FOElement, 0x0096DC58)
public:
    explicit FOListItemLabel(ZuDocument* document)
        : FOListElement(document, ZuCommonNS::name::list_item_label, ZuCommonNS::name::ListItemLabel, false)
    {
    }
};

class FOListItemBody : public FOListElement
{
    ZU_DECLARE_TYPE(FOListItemBody, FOElement, 0xFF9EF162)
public:
    explicit FOListItemBody(ZuDocument* document)
        : FOListElement(document, ZuCommonNS::name::list_item_body, ZuCommonNS::name::ListItemBody, false)
    {
    }
};

} // namespace GyrEngine
