// Pseudo-elements and @-rule holders: declarations taken straight from a block, attr() read from another element,
// empty ::before and ::after boxes that leave nothing behind, and the holders that register fonts and counter
// styles.
#include "css/XcssPseudoElement.h"

#include "areas/Area.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModel.h"
#include "engine/FContext.h"
#include "fotree/elements/FontFaceImpl.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The origin of the sheet a declaration block stands in; 0 for a block of no rule.
std::int32_t originOf(const CSSStyleDeclaration* block)
{
    // The nearest rule that names a sheet decides. For a block in a rule nested in @media, the
    // inner rule is asked first, and the @media rule only if the inner one names no sheet.
    for (const CSSRule* rule = block->parentRule; rule; rule = rule->parentRule)
        if (rule->parentStyleSheet)
            return rule->parentStyleSheet->cascadingOrigin;
    return StyleSheet::ORIGIN_DEFAULT;
}

// Whether an empty ::before or ::after keeps what it made: a run-in box, one with children, or an image.
bool keepsItsAreas(const XcssElement& element)
{
    const DisplayModel* model = element.getDisplayModel();
    // The model may still be null, in which case the children and the content decide.
    if (model && model->getName() == name::run_in)
        return true;
    if (element.hasChildNodes())
        return true;
    // An image given as content: url(...) counts even though the box has no child nodes.
    return element.getComputedProperty(fp::content, nullptr).getUnit() == ZuCommonNS::ZuUnitType::uri;
}

} // namespace

// --- XcssPseudoElement.

XcssPseudoElement* XcssPseudoElement::childOf(const ZuNode* parent, ZuName pseudoName)
{
    // Only direct children are searched, and the first of that name is returned; a pseudo-element
    // deeper in the tree belongs to another box.
    for (ZuNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
        if (auto* pseudo = ZuCommonNS::zu_cast<XcssPseudoElement>(child);
            pseudo && pseudo->getLocalName() == pseudoName)
            return pseudo;
    return nullptr;
}

ZuPtr<ZuNode> XcssPseudoElement::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = XcssElement::cloneNode(deep);
    if (auto* copy = zu_cast<XcssPseudoElement>(node.get()))
        copy->markerOwed = markerOwed;
    return node;
}

void XcssPseudoElement::beforeFormatting()
{
    if (FContext* context = getFContext()) {
        // All four go together, and before the base hook runs: a count or pointer left over from
        // the surrounding text would make this box's lines sink beside a letter that is not its
        // own.
        context->m_sinkLinesLeft = 0;
        context->m_initialLetterFO = nullptr;
        context->m_initialLetterArea = nullptr;
        context->m_sinkLine = nullptr;
    }
    XcssElement::beforeFormatting();
}

void XcssPseudoElement::addCssRulesProperty(CSSStyleDeclaration* block)
{
    if (!block)
        return;
    const std::int32_t origin = originOf(block);
    for (const ZuPtr<CSSPropertyDeclaration>& declaration : block->declarations)
        addRecord(declaration.get(), origin);
    // Sorted once, after the whole block is in, so that records from earlier blocks and from this
    // one end up in a single cascade order. The set may be null when no record has been added.
    if (CSSPropertyWithPrioritySet* records = getCascadedProperties())
        records->sort();
}

void XcssPseudoElement::addAndApplyCssRulesProperty(CSSStyleDeclaration* block)
{
    // A null block adds nothing, yet the records already held are still applied.
    addCssRulesProperty(block);
    applyProperty();
}

ZuValue XcssPseudoElement::getTargetAttr(const XcssElement* target, ZuName attribute, ZuName type,
                                         const ZuValue& fallback, ZuName prefix) const
{
    if (!target)
        return fallback;
    return target->attrWithStyleSheet(attribute, type, fallback, prefix, getPropertySheet(name::content));
}

ZuValue XcssPseudoElement::getParentAttr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const
{
    return getTargetAttr(getParentElement(true), attribute, type, fallback, prefix);
}

ZuValue XcssPseudoElement::getPreviousAttr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const
{
    // The sibling directly before is the only one asked. If it is text or another node that is not
    // a CSS element, the cast gives null and the caller gets the fallback.
    return getTargetAttr(zu_cast<XcssElement>(getPreviousSibling()), attribute, type, fallback, prefix);
}

// --- ::before, ::after and note calls.

void GeneratedBoxPseudoElement::beforeFormatting()
{
    FContext* context = getFContext();
    // Taken before the base hook, which may open areas; whatever then lies below this area was
    // opened for the box. The counted pointer keeps it alive for the comparison.
    ZuPtr<Area> remembered = context ? context->m_currentArea : ZuPtr<Area>();
    XcssPseudoElement::beforeFormatting();
    if (!context || keepsItsAreas(*this))
        return;
    // An empty box takes away the areas it opened.
    while (context->m_currentArea && remembered && context->m_currentArea->isDescendantOf(remembered.get())) {
        // Held by a counted pointer because removeChild may drop the last other reference. If the
        // hook opened B in the remembered area A, and C in B, then C is finished and removed, then
        // B, and the loop stops at A.
        ZuPtr<Area> area = context->m_currentArea;
        context->finishArea();
        if (ZuCommonNS::ZuNode* parent = area->getParentNode())
            parent->removeChild(area.get());
    }
}

void GeneratedBoxPseudoElement::startFormatting()
{
    // Boxes open their areas here, after the hook above: an empty one opens none and skips to its end.
    m_empty = !keepsItsAreas(*this);
    if (!m_empty) {
        XcssPseudoElement::startFormatting();
        return;
    }
    // The flag asks for the end of this same element, so its start is not repeated and the flow
    // goes on after it.
    if (FContext* context = getFContext())
        context->setNextFO(this, true);
}

void GeneratedBoxPseudoElement::endFormatting()
{
    // Tests the answer stored by startFormatting instead of asking again, so the base end runs
    // exactly when the base start did, even if the box's children have changed in between.
    if (!m_empty)
        XcssPseudoElement::endFormatting();
}

ZuValue GeneratedBoxPseudoElement::attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const
{
    // In a::before with content: attr(href), the href is read from the a element, since the
    // pseudo-element has no such attribute of its own.
    return getParentAttr(attribute, type, fallback, prefix);
}

ZuValue FootnoteCallPseudoElement::attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const
{
    return getPreviousAttr(attribute, type, fallback, prefix);
}

// --- Holders.

void XcssFontFace::startFormatting()
{
    // The pseudo-element's own startFormatting is not called, so the holder registers its rule
    // without opening a box in the flow.
    FontFaceImpl::startFormatting(this);
}

void XcssScriptFont::startFormatting()
{
    ScriptFontImpl::startFormatting(this);
}

void XcssCounterStyle::startFormatting()
{
    // CounterStyleImpl is also a base class here, and the qualified name is needed: a plain call
    // would find this override, which takes no argument.
    CounterStyleImpl::startFormatting(this);
}

bool XcssPageMasterSet::hasPageMaster() const
{
    // Any master among the direct children counts, the default one and the copies made for pages
    // included.
    for (const ZuCommonNS::ZuNode* child = getFirstChild(); child; child = child->getNextSibling())
        if (child->isA(XcssPageMaster::s_typeID))
            return true;
    return false;
}

FObject* XcssPageNoteMaster::applyCssRules(bool temporary, bool check)
{
    FObject* next = XcssElement::applyCssRules(temporary, check);
    // The display value is known only once the base cascade has run. A model that is already set
    // is left alone, so cascading again does not replace it.
    if (!getDisplayModel()) {
        ZuName display = getComputedProperty(fp::display, nullptr).getNameValue();
        setDisplayModel(display, false);
    }
    return next;
}

} // namespace GyrEngine
