// Inheritance and the from-functions: which object a value comes from, and the cache of inherited values.
#include "areas/Area.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Properties that no function of inheritance answers.
bool isInheritable(FPName property)
{
    return property.isResolved() && !property.has(FPNameHelper::FPF_INTERNAL);
}

// A note called from a first line stands outside that line: what the initial property set gives the line comes to
// the note's body from the block instead, and what lies between them still counts.
const FObject* pastInitialPropertySet(const FObject* p, FPName property)
{
    for (const FObject* up = p; up; up = up->getParentFO()) {
        if (up->getFOName() == name::initial_property_set)
            return up->getParentFO();
        if (up->hasExplicitProperty(property))
            return p;
    }
    return p;
}

// Content formatted in another place answers for the place where it is formatted.
const FObject* throughRetriever(const FObject* object, const Area* area)
{
    if (object && FOMarker::isRetrievableFO(object)) {
        FObject::dependsOnContext();
        return FOMarker::getRetrieverFO(object, nullptr, area);
    }
    return object;
}

bool isRightToLeftMode(ZuName mode)
{
    return mode == name::rl || mode == name::rl_tb || mode == name::rl_bt || mode == name::bt_lr || mode == name::bt_rl;
}

ZuName asName(const ZuValue& value)
{
    return value.isName() ? value.getNameValue() : ZuName(value.toString());
}

// The page sequence's page-master-region flags; only page sequences have them.
bool takesWritingModeFromRegion(const FObject* sequence, const FContext* context)
{
    return sequence && context && context->m_currentRegion && sequence->getFOName() == name::page_sequence &&
           sequence->isWritingModeFromPageMasterRegion();
}

} // namespace

ZuValue FObject::inheritedPropertyValue(FPName property, const Area* area, const FObject* requester,
                                        int columnNumber) const
{
    if (!isInheritable(property))
        return ZuValue();
    const ZuName key = property;
    ZuCommonNS::ZuScopedLock hold(locks().inherited);
    if (m_inherited) {
        if (const ZuValue* cached = m_inherited->find(key); cached && !cached->isNull())
            return *cached;
    }
    // Leader length and line height depend on who asks; a table column's value on the column.
    const bool caching = m_inherited && columnNumber == 0 && key != name::leader_length && key != name::line_height;
    if (!caching)
        return inheritedPropertyValueSub(property, area, requester, columnNumber);
    bool readOutsideChain = false;
    ZuValue value = inheritFromChain(property, area, requester, readOutsideChain);
    if (m_inherited && !value.isNull()) {
        noteInheritedValue(readOutsideChain);
        m_inherited->set(key, value);
    }
    return value;
}

ZuValue FObject::inheritedPropertyValueSub(FPName property, const Area* area, const FObject* requester,
                                           int columnNumber) const
{
    if (!isInheritable(property))
        return ZuValue();
    FObject* parent = getParentFO();
    if (!property.getDef().isInherited())
        return fromParent(property, parent);

    const ZuName key = property;
    const FObject* p = parent;
    if ((key == name::text_indent || key == name::text_indent_lines) && isInline()) {
        // A block whose indent was changed for initial letters passes on its parent's indent.
        while (p && p->isBlock() && p->isChangeInitialLetterTextIndent())
            p = p->getParentFO();
    }
    if (getFOName() == name::footnote_body)
        p = pastInitialPropertySet(p, property);
    if (isCSS()) {
        // A note is laid out away from the box that calls it, and break-inside, which keep-together stands for,
        // does not inherit in CSS: a table or block that avoids breaks must not make its footnotes unbreakable.
        if (key == name::keep_together)
            if (const auto* element = zu_cast<XcssElement>(this)) {
                const ZuName placement = element->getFloatProperty();
                if (placement == name::footnote || placement == name::sidenote)
                    return getInitialPropertyValue(property);
            }
        p = cssInheritanceSource(p, property);
    }

    if (!p) {
        if (isRoot())
            return getInitialPropertyValue(property);
        // Without a parent the value depends on the area asked for.
        dependsOnContext();
        if (!area)
            return getInitialPropertyValue(property);
        // An object outside the tree inherits from the object whose area holds the one asked for.
        for (const ZuNode* node = area->getParentNode(); node; node = node->getParentNode()) {
            const auto* above = zu_cast<Area>(node);
            if (!above || !above->isArea())
                return getInitialPropertyValue(property);
            const FObject* generator = above->getFObject();
            if (!generator)
                return getInitialPropertyValue(property);
            if (generator != this && !generator->isDescendantOf(this)) {
                // The generator answers for its own area, so that a generator that is outside the tree as well
                // searches on above it: from the area asked for it would find this object again, for ever.
                p = generator;
                area = above;
                break;
            }
        }
        if (!p)
            return getInitialPropertyValue(property);
    }

    p = throughRetriever(p, area);
    if (!p)
        return getInitialPropertyValue(property);

    const bool mayTakeRegion = key == name::direction || key == name::writing_mode;
    if (mayTakeRegion && (getFOName() == name::page_sequence || p->getFOName() == name::page_sequence)) {
        // A page sequence's writing mode may come from the region being filled.
        dependsOnContext();
    }
    const FContext* context =
        mayTakeRegion || key == name::start_indent || key == name::end_indent ? getFContext() : nullptr;
    if (key == name::direction) {
        if (!isCSS() && takesWritingModeFromRegion(this, context))
            p = context->m_currentRegion;
        const ZuName pName = p->getFOName();
        if (pName == name::page_sequence || pName == name::root || pName == name::footnote_body ||
            p->isReferenceAreaSetup()) {
            // A reference area's direction follows its writing mode.
            ZuValue mode = pName == name::page_sequence
                               ? inheritedPropertyValueSub(fp::writing_mode, area, requester, columnNumber)
                               : p->getComputedProperty(fp::writing_mode, area, p, 0);
            return ZuValue(ZuName(isRightToLeftMode(asName(mode)) ? name::rtl : name::ltr));
        }
    } else if (key == name::writing_mode) {
        if (!isCSS() && context && context->m_currentRegion) {
            const FObject* sequence = getFOName() == name::page_sequence ? this : p;
            if (takesWritingModeFromRegion(sequence, context))
                p = context->m_currentRegion;
        }
    } else if (key == name::start_indent || key == name::end_indent) {
        if (isCSS() && p->isReferenceAreaSetup()) {
            // Whether the reference area's indent reaches the element depends on the area it stands in.
            const Area* from = area ? area : (context ? context->m_currentArea.get() : nullptr);
            while (from && from->getFObject() != p) {
                from = zu_cast<Area>(from->getParentNode());
            }
            const bool reaches = from && from->isNormalArea() && from->isBlock() && from->canHaveMargin();
            dependsOnIndentReach(property, area, reaches);
            if (!reaches)
                return ZuValue(ZuLength(0.0f));
        } else if (!isCSS() && p->getFOName() == name::simple_page_master) {
            return ZuValue(ZuLength(0.0f));
        }
    }
    return p->getComputedProperty(property, area, requester, columnNumber);
}

ZuValue FObject::fromParent(FPName property, const FObject* requester) const
{
    if (!isInheritable(property))
        return ZuValue();
    const FObject* p = getParentFO();
    if (isCSS())
        p = cssParentSource(p, property);
    if (!p)
        return getInitialPropertyValue(property);
    if (!FOMarker::isRetrievableFO(p))
        return p->getComputedProperty(property, nullptr, requester, 0);
    dependsOnContext();
    const FObject* retriever = FOMarker::getRetrieverFO(p, nullptr, nullptr);
    return retriever ? retriever->getComputedProperty(property, nullptr, requester, 0)
                     : getInitialPropertyValue(property);
}

ZuValue FObject::fromNearestSpecifiedValue(FPName property) const
{
    if (!isInheritable(property))
        return ZuValue();
    for (const FObject* p = getParentFO(); p; p = p->getParentFO())
        if (p->hasExplicitProperty(property))
            return p->getComputedProperty(property, nullptr, p, 0);
    return getInitialPropertyValue(property);
}

ZuValue FObject::fromTableColumn(FPName property) const
{
    if (!isInheritable(property))
        return ZuValue();
    const FObject* column = findTableColumn();
    return column ? column->getComputedProperty(property, nullptr, column, 0) : getInitialPropertyValue(property);
}

ZuValue FObject::mergePropertyValues(FPName property) const
{
    if (!isInheritable(property))
        return ZuValue();
    const auto* multi = zu_cast<FObject>(getAncestorByName(name::multi_properties));
    return multi ? multi->getComputedProperty(property, nullptr, multi, 0) : ZuValue();
}

ZuValue FObject::fromPageMasterRegion(FPName property) const
{
    if (!isInheritable(property))
        return ZuValue();
    const FContext* context = getFContext();
    if (context && context->m_currentRegion)
        return context->m_currentRegion->getComputedProperty(property, nullptr, context->m_currentRegion, 0);
    if (getFOName() == name::page_sequence) {
        // From now on the page sequence takes the value from the region being filled, once there is one.
        if (property == fp::reference_orientation)
            const_cast<FObject*>(this)->setPageMasterRegionFlag(PageMasterRegionFlag::referenceOrientation);
        else if (property == fp::writing_mode)
            const_cast<FObject*>(this)->setPageMasterRegionFlag(PageMasterRegionFlag::writingMode);
    }
    return inheritedPropertyValue(property, nullptr, nullptr, 0);
}

} // namespace GyrEngine
