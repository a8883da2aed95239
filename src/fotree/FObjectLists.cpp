// The list functions body-start() and label-end(): the XSL formulas over the enclosing list item, its label and
// its list block, less or more what side floats push the item inward.
#include "areas/Area.h"
#include "areas/kinds/ListItemArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The list item around an object, its label (the item's first formatting-object child) and the list block (the
// item's parent); all three are found or the object stands in no usable list.
struct ListContext
{
    FObject* label = nullptr;
    const FObject* listBlock = nullptr;

    static ListContext around(const FObject& object)
    {
        const FObject* item = nullptr;
        for (auto* node = object.getParentNode(); node; node = node->getParentNode()) {
            auto* fo = zu_cast<FObject>(node);
            if (!fo || !fo->isFO())
                return {};
            if (fo->getFOName() == name::list_item) {
                item = fo;
                break;
            }
        }
        if (!item)
            return {};
        auto* listBlock = zu_cast<FObject>(item->getParentNode());
        if (!listBlock || !listBlock->isFO())
            return {};
        return {item->getFirstChildFO(), listBlock};
    }

    explicit operator bool() const { return label && listBlock; }

    ZuValue labelStartIndent() const { return label->getComputedProperty(fp::start_indent, nullptr); }
    ZuValue ofListBlock(FPName name) const { return listBlock->getComputedProperty(name, nullptr); }
};

// The list-item area being formatted: the current area or its nearest ancestor of that name; null outside one.
Area* currentListItemArea(const FContext* context)
{
    if (!context)
        return nullptr;
    for (auto* node = static_cast<ZuCommonNS::ZuNode*>(context->m_currentArea.get()); node;
         node = node->getParentNode()) {
        auto* area = zu_cast<Area>(node);
        if (!area)
            return nullptr;
        if (area->getLocalName() == name::ListItem)
            return area;
    }
    return nullptr;
}

} // namespace

ZuValue FObject::bodyStart() const
{
    const ListContext list = ListContext::around(*this);
    if (!list)
        return ZuValue::NULL_VALUE;
    ZuValue start = list.labelStartIndent() + list.ofListBlock(fp::provisional_distance_between_starts);
    // A float that displaces whole blocks moves the item's start edge already; only a line-displacing one pushes
    // the body alone. The item area being formatted is no store of the chain: the answer depends on where it is.
    const FContext* context = getFContext();
    if (context)
        dependsOnContext();
    if (Area* item = currentListItemArea(context)) {
        const ZuValue displace = item->getTrait(fp::intrusion_displace);
        if (displace.getNameValue() != name::block) {
            const ZuLength adjustment = item->getIntrusionAdjustment();
            start += ZuValue(adjustment);
            // The lines below the floats take this part of their indent back.
            if (auto* listItem = zu_cast<ListItemArea>(item))
                listItem->setBodyStartFold(adjustment, ZuLength(float(start.getLengthValue())));
        }
    }
    return start;
}

ZuValue FObject::labelEnd() const
{
    // The width of the reference area being filled is no store of the chain: a label on a page whose columns are
    // narrower ends elsewhere, though its chain holds the same.
    const FContext* context = getFContext();
    if (context)
        dependsOnContext();
    const Area* reference = context ? context->getCurrentReferenceArea() : nullptr;
    if (!reference)
        return ZuValue::NULL_VALUE;
    const ListContext list = ListContext::around(*this);
    if (!list)
        return ZuValue::NULL_VALUE;
    // The label's own start-indent may not have been refined yet when its sibling asks.
    if (list.label->hasExplicitProperty(fp::start_indent) && !list.label->hasComputedProperty(fp::start_indent))
        list.label->setComputedProperty(fp::start_indent);
    // The body starts where the distance between starts, counted from the label's start edge, ends; the label
    // ends the label separation before that.
    const ZuValue width(ZuLength(reference->getIPDimValue()));
    const ZuValue bodyStartLessSeparation = list.ofListBlock(fp::provisional_distance_between_starts) +
                                            list.labelStartIndent() -
                                            list.ofListBlock(fp::provisional_label_separation);
    ZuValue end = width - bodyStartLessSeparation;
    if (Area* item = currentListItemArea(context)) {
        const ZuLength adjustment = item->getIntrusionAdjustment();
        end -= ZuValue(adjustment);
        // The lines below the floats give this back to their end indent.
        if (auto* listItem = zu_cast<ListItemArea>(item))
            listItem->setLabelEndFold(adjustment);
    }
    return end;
}

} // namespace GyrEngine
