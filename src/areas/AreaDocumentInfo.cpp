// Document-wide information on the area tree: the document information, the custom properties and the
// output-volume settings that declarations store on the area root, and whether an area's base URI is its own.
#include "areas/Area.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Null, the empty keyword and the empty string remove an item; every other value is stored.
bool removesItem(const ZuValue& value)
{
    return value.isNull() || (value.isName() && value.getNameValue() == ZuName()) ||
           (value.isString() && value.getStringValue().isEmpty());
}

// The document title is kept apart from an item a document might call title.
ZuName documentInfoName(ZuName name)
{
    return name == name::title ? ZuName(name::document_title) : name;
}

// Sets or removes one item of a named-item trait of `area`.
void setNamedItemTrait(Area& area, FPName trait, ZuName name, const ZuValue& value)
{
    ZuValue items = area.getTrait(trait);
    if (!items.isCompound())
        items = ZuValue();
    if (!removesItem(value)) {
        items.setNamedItem(name, value);
    } else {
        if (!items.hasNamedItem(name))
            return;
        // A fresh record with the other items in their order: copies of the old one keep what they held.
        ZuValue kept = ZuValue::makeCompound();
        for (const auto& [itemName, item] : *items.getNamedValueMap())
            if (itemName != name)
                kept.setNamedItem(itemName, item);
        items = kept;
    }
    area.setTrait(trait, items);
}

} // namespace

void Area::setDocumentInfo(ZuName name, const ZuValue& value)
{
    setNamedItemTrait(*this, fp::document_info, documentInfoName(name), value);
}

ZuValue Area::getDocumentInfo(ZuName name) const
{
    const ZuName item = documentInfoName(name);
    for (const Area* area = this; area; area = area->getParentArea()) {
        const ZuValue info = area->getTrait(fp::document_info);
        if (info.hasNamedItem(item))
            return info.getNamedItem(item);
    }
    return {};
}

void Area::setCustomProperty(ZuName name, const ZuValue& value)
{
    setNamedItemTrait(*this, fp::custom_property, name, value);
}

ZuValue Area::getCustomProperties() const
{
    for (const Area* area = this; area; area = area->getParentArea()) {
        ZuValue properties = area->getTrait(fp::custom_property);
        if (!properties.isNull())
            return properties;
    }
    return {};
}

void Area::setOutputVolumeInfo(ZuName name, const ZuValue& value)
{
    AreaRoot* root = getAreaRoot();
    if (!root)
        return;
    ZuValue info = root->getTrait(fp::output_volume_info);
    if (!info.isCompound())
        info = ZuValue();
    // No removal here: an empty value is an item too.
    info.setNamedItem(name, value);
    root->setTrait(fp::output_volume_info, info);
}

ZuValue Area::getOutputVolumeInfo(ZuName name) const
{
    const AreaRoot* root = getAreaRoot();
    const ZuValue info = root ? root->getTrait(fp::output_volume_info) : ZuValue();
    if (!info.isCompound())
        return {};
    return name == ZuName() ? info : info.getNamedItem(name);
}

bool Area::isBaseUriSpecified() const
{
    const AreaRoot* root = getAreaRoot();
    if (root && root != this)
        return getBaseUri() != root->getBaseUri();
    if (const FObject* fo = getFObject())
        return !fo->isSupplementedBase() && fo->hasExplicitProperty(fp::base_uri);
    return !getTrait(fp::base_uri).isEmpty();
}

} // namespace GyrEngine
