// The cascade of a CSS element: matching the rules of the document's sheets and the `style` attribute, making the
// priority records, the adjustments after the cascade (list markers, blocks), the temporary cascade that answers
// questions about elements not yet formatted, and the style text of embedded SVG.
#include "areas/Area.h"
#include "common/ZuAttr.h"
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNames.h"
#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSNamespaceRule.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/MediaList.h"
#include "css/RuleIndex.h"
#include "css/SelectorList.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The priority the parser gives a declaration after "!important".
const ZuName s_important(u"important");

// The rank of a style attribute: above any selector, whose first count is always 0.
const SelectorSpecificity s_styleAttributeSpecificity(1, 0, 0, 0);

XcssDocument* cssDocumentOf(const XcssElement& element)
{
    return zu_cast<XcssDocument>(element.getOwnerDocument());
}

bool hasModelNamed(const XcssElement* element, ZuName model)
{
    return element && element->getDisplayModel() && element->getDisplayModel()->getName() == model;
}

float lengthOf(const ZuValue& value)
{
    return value.isNumber() ? static_cast<float>(value.getLengthValue()) : std::nanf("");
}

// Whether a collection makes, one for one and in order, the records kept: the same declarations with the same
// rank and sheet.
bool makesKeptRecords(const std::vector<const CSSPropertyWithPriority*>& kept,
                      const std::vector<RuleIndex::Match>& matches, const CSSStyleDeclaration* style)
{
    std::size_t next = 0;
    auto isNextRecord = [&](const CSSPropertyDeclaration* declaration, const SelectorSpecificity& specificity,
                            const CSSStyleSheet* sheet, std::int32_t origin) {
        if (next == kept.size())
            return false;
        const CSSPropertyWithPriority& record = *kept[next++];
        return record.declaration.get() == declaration && record.specificity.compare(specificity) == 0 &&
               record.styleSheet.get() == sheet && record.origin == origin;
    };
    for (const RuleIndex::Match& match : matches)
        for (const ZuPtr<CSSPropertyDeclaration>& declaration : match.entry->rule->style->declarations)
            if (!isNextRecord(declaration.get(), match.selector->specificity, match.entry->styleSheet,
                              match.entry->origin))
                return false;
    if (style)
        for (const ZuPtr<CSSPropertyDeclaration>& declaration : style->declarations)
            if (!isNextRecord(declaration.get(), s_styleAttributeSpecificity, nullptr, StyleSheet::ORIGIN_AUTHOR))
                return false;
    return next == kept.size();
}

} // namespace

// --- The entry.

FObject* XcssElement::applyCssRules(bool temporary, bool check)
{
    applyCssRulesProperty(temporary);
    setPositionPropertyRelationships();
    if (isA(CssTypeId::markerPseudoElement))
        applyMarkerPosition();
    applyDisplayModel(check);
    if (!m_displayModel)
        return this;
    if (m_displayModel->getName() == name::block && getExplicitProperty(fp::unicode_bidi).getNameValue() == name::embed)
        setExplicitProperty(fp::unicode_bidi, ZuValue(ZuName(name::normal)));
    return temporary ? this : complementCssRules();
}

void XcssElement::applyMarkerPosition()
{
    const ZuName position = getComputedProperty(fp::list_style_position, nullptr).getNameValue();
    if (position == name::outside) {
        if (!hasExplicitProperty(fp::display))
            setExplicitProperty(fp::display, ZuValue(ZuName(name::inline_block)));
        if (!hasExplicitProperty(fp::text_align))
            setExplicitProperty(fp::text_align, ZuValue(ZuName(name::end)));
        setExplicitProperty(fp::margin_start, ZuValue(ZuLength(0.0f)));
        setExplicitProperty(fp::padding_start, ZuValue(ZuLength(0.0f)));
        setExplicitProperty(fp::wrap_option, ZuValue(ZuName(name::no_wrap)));
        if (getTypeID() == CssTypeId::markerPseudoElement)
            setMarkerHangingOffset();
        return;
    }
    if (!hasExplicitProperty(fp::display))
        setExplicitProperty(fp::display, ZuValue(ZuName(name::inline_)));
    setExplicitProperty(fp::margin_end, ZuValue(ZuLength(0.0f)));
}

// An outside marker hangs at the start edge of its list item, also when it is generated inside a block nested in
// the item: its end padding makes up for the indent between the item and that block.
void XcssElement::setMarkerHangingOffset()
{
    XcssElement* parent = getParentElement(false);
    if (!parent || hasModelNamed(parent, name::list_item))
        return;
    XcssElement* listItem = parent->getParentElement(false);
    while (listItem && !hasModelNamed(listItem, name::list_item))
        listItem = listItem->getParentElement(false);
    if (!listItem)
        return;
    XcssElement* itemParent = listItem->getParentElement(false);
    if (!itemParent)
        return;

    const float a = lengthOf(listItem->getComputedProperty(fp::start_indent, nullptr));
    const float b = lengthOf(itemParent->getComputedProperty(fp::start_indent, nullptr));
    const float c = lengthOf(itemParent->inheritedPropertyValue(fp::start_indent));
    const float x = std::isnan(a) ? a : a - c;
    const float y = std::isnan(b) ? b : b - c;
    const FContext* context = getFContext();
    const bool inReference = context && context->m_currentArea && context->m_currentArea->isReferenceArea();

    if (y == 0.0f) {
        if (inReference)
            setExplicitProperty(fp::padding_end, ZuValue(ZuLength(x)));
        return;
    }
    if (!inReference) {
        // An item nested in another list keeps the offset the outer item gives it.
        for (XcssElement* up = itemParent; up; up = up->getParentElement(false))
            if (hasModelNamed(up, name::list_item))
                return;
    }
    setExplicitProperty(fp::padding_end, ZuValue(ZuLength(x - y)));
}

// --- Collecting.

void XcssElement::applyCssRulesProperty(bool temporary)
{
    if (m_cascadeDone && m_displayModel)
        return;
    std::unique_ptr<KeptCascade> kept = std::move(m_keptCascade);
    if (!m_cascadedProperties)
        m_cascadedProperties = ZuCommonNS::makeZu<CSSPropertyWithPrioritySet>();

    XcssDocument* document = cssDocumentOf(*this);
    if (document && isSvgFragmentRoot()) {
        // Each sheet in the order applying it would visit it: its own rules, then the sheets it imports.
        const std::function<void(const CSSRuleList*)> collectImports = [&](const CSSRuleList* rules) {
            for (const ZuPtr<CSSRule>& rule : rules->rules)
                if (rule->getType() == CSSRule::IMPORT_RULE) {
                    auto* import = static_cast<CSSImportRule*>(rule.get());
                    CSSStyleSheet* sheet = import->styleSheet.get();
                    if (sheet && sheet->cssRules && isMediaEnableForFormatter(import->media.get()) &&
                        isMediaEnableForFormatter(sheet->media.get())) {
                        collectSvgStyleText(sheet);
                        collectImports(sheet->cssRules.get());
                    }
                } else if (rule->getType() == CSSRule::MEDIA_RULE) {
                    auto* media = static_cast<CSSMediaRule*>(rule.get());
                    if (media->cssRules && isMediaEnableForFormatter(media->media.get()))
                        collectImports(media->cssRules.get());
                }
        };
        const StyleSheetList* sheets = document->getStyleSheets();
        for (int i = 0; i < sheets->getLength(); ++i)
            if (auto* sheet = zu_cast<CSSStyleSheet>(sheets->item(i));
                sheet && sheet->cssRules && isMediaEnableForFormatter(sheet->media.get())) {
                collectSvgStyleText(sheet);
                collectImports(sheet->cssRules.get());
            }
    }
    // The index gives the rules that match in the order of a walk over every sheet, so the records are those
    // that applying each sheet would collect, in the same order.
    const std::vector<RuleIndex::Match> matches =
        document ? document->getRuleIndex().match(this) : std::vector<RuleIndex::Match>();
    m_cascadeOrigin = StyleSheet::ORIGIN_AUTHOR;
    attachStyle();
    if (kept && m_cascadeDone && keptCascadeStands(*kept) && makesKeptRecords(kept->records, matches, m_style.get())) {
        if (temporary)
            m_keptCascade = std::move(kept);
        return;
    }

    std::vector<ZuPtr<CSSPropertyWithPriority>>& records = m_cascadedProperties->records;
    const std::size_t firstRecord = records.size();
    // Room for the records at once, growing as pushing would: an element cascaded again appends to its records.
    std::size_t declarations = m_style ? m_style->declarations.size() : 0;
    for (const RuleIndex::Match& match : matches)
        declarations += match.entry->rule->style->declarations.size();
    if (records.capacity() < firstRecord + declarations)
        records.reserve(std::max(firstRecord + declarations, 2 * records.capacity()));
    for (const RuleIndex::Match& match : matches) {
        m_cascadeOrigin = match.entry->origin;
        for (const ZuPtr<CSSPropertyDeclaration>& declaration : match.entry->rule->style->declarations)
            addRecord(declaration.get(), match.selector->specificity, match.entry->styleSheet);
    }
    m_cascadeOrigin = StyleSheet::ORIGIN_AUTHOR;
    if (m_style)
        for (const ZuPtr<CSSPropertyDeclaration>& declaration : m_style->declarations)
            addRecord(declaration.get(), s_styleAttributeSpecificity, nullptr);

    std::vector<const CSSPropertyWithPriority*> collected;
    if (temporary) {
        collected.reserve(records.size() - firstRecord);
        for (std::size_t i = firstRecord; i < records.size(); ++i)
            collected.push_back(records[i].get());
    }
    applyProperty();
    m_cascadeDone = true;
    if (temporary)
        m_keptCascade = keepCascade(std::move(collected));
}

std::unique_ptr<XcssElement::KeptCascade>
XcssElement::keepCascade(std::vector<const CSSPropertyWithPriority*> collected) const
{
    // SVG elements take their style as text, which their fragment's root collects anew at each cascade.
    if (m_namespaceUri == name::ns_svg)
        return nullptr;
    auto kept = std::make_unique<KeptCascade>();
    kept->records = std::move(collected);
    kept->recordCount = m_cascadedProperties->records.size();
    if (const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes()) {
        // The cascade has just written the element's properties, each an attribute.
        kept->attributes.reserve(static_cast<std::size_t>(attributes->getLength()));
        for (const ZuCommonNS::ZuNamedNodeMap::Entry& attribute : *attributes)
            kept->attributes.push_back(
                {attribute.getNamespaceUri(), attribute.getPrefix(), attribute.getLocalName(), attribute.getValue()});
    }
    kept->writingMode = getWritingMode();
    if (const FObject* source = writingModeSource())
        kept->sourceWritingMode = source->getWritingMode();
    kept->hasSource = writingModeSource() != nullptr;
    return kept;
}

// Applying the same records again over the values they left writes each property's last value again: the
// element's stores stay as they are. That holds while nothing else was collected or written since, and the
// writing mode that relative names are turned into absolute ones by starts from the same.
bool XcssElement::keptCascadeStands(const KeptCascade& kept) const
{
    if (m_cascadedProperties->records.size() != kept.recordCount || getWritingMode() != kept.writingMode)
        return false;
    const FObject* source = writingModeSource();
    if ((source != nullptr) != kept.hasSource || (source && source->getWritingMode() != kept.sourceWritingMode))
        return false;

    const ZuCommonNS::ZuNamedNodeMap* attributes = getAttributes();
    if ((attributes ? static_cast<std::size_t>(attributes->getLength()) : 0) != kept.attributes.size())
        return false;
    if (attributes) {
        std::size_t i = 0;
        for (const ZuCommonNS::ZuNamedNodeMap::Entry& now : *attributes) {
            const KeptCascade::Attribute& then = kept.attributes[i++];
            if (now.getNamespaceUri() != then.namespaceUri || now.getLocalName() != then.localName ||
                now.getPrefix() != then.prefix || !leavesStoreAsItWas(then.value, now.getValue()))
                return false;
        }
    }

    return true;
}

void XcssElement::addRecord(CSSPropertyDeclaration* declaration, const SelectorSpecificity& specificity,
                            CSSStyleSheet* sheet)
{
    auto record = ZuCommonNS::makeZu<CSSPropertyWithPriority>();
    record->origin = m_cascadeOrigin;
    record->specificity = specificity;
    record->important = declaration->priority == s_important;
    record->order = m_declarationSequence++;
    record->declaration = declaration;
    record->styleSheet = sheet;
    m_cascadedProperties->records.push_back(std::move(record));
}

void XcssElement::addRecord(CSSPropertyDeclaration* declaration, std::int32_t origin)
{
    if (!m_cascadedProperties)
        m_cascadedProperties = ZuCommonNS::makeZu<CSSPropertyWithPrioritySet>();
    m_cascadeOrigin = origin;
    addRecord(declaration, SelectorSpecificity(), nullptr);
}

void XcssElement::applyStyleSheet(CSSStyleSheet* sheet)
{
    if (!sheet || !isMediaEnableForFormatter(sheet->media.get()) || !sheet->cssRules)
        return;
    if (isSvgFragmentRoot())
        collectSvgStyleText(sheet);
    applyRuleList(sheet->cssRules.get());
}

void XcssElement::applyRuleList(const CSSRuleList* rules)
{
    for (const ZuPtr<CSSRule>& rule : rules->rules)
        applyRule(rule.get());
}

void XcssElement::applyRule(CSSRule* rule)
{
    if (!rule)
        return;
    switch (rule->getType()) {
    case CSSRule::IMPORT_RULE: {
        // The imported sheet's records take the origin of the sheet that imports it.
        auto* import = static_cast<CSSImportRule*>(rule);
        if (isMediaEnableForFormatter(import->media.get()))
            applyStyleSheet(import->styleSheet.get());
        break;
    }
    case CSSRule::MEDIA_RULE: {
        auto* media = static_cast<CSSMediaRule*>(rule);
        if (isMediaEnableForFormatter(media->media.get()) && media->cssRules)
            applyRuleList(media->cssRules.get());
        break;
    }
    case CSSRule::STYLE_RULE: {
        auto* styleRule = static_cast<CSSStyleRule*>(rule);
        if (!styleRule->selectorList || !styleRule->style)
            break;
        const Selector* matched = styleRule->selectorList->getMatchSelector(this);
        if (!matched)
            break;
        CSSStyleSheet* sheet = rule->getOwningStyleSheet();
        for (const ZuPtr<CSSPropertyDeclaration>& declaration : styleRule->style->declarations)
            addRecord(declaration.get(), matched->specificity, sheet);
        break;
    }
    default:
        break;
    }
}

void XcssElement::attachStyle()
{
    if (m_style)
        return;
    const UnicodeString text = getAttributeNS(ZuName(), name::style);
    if (text.isEmpty())
        return;
    m_style = ZuCommonNS::makeZu<CSSStyleDeclaration>();
    m_style->setCssText(getFormatter(), text, this);
}

bool XcssElement::isMediaEnableForFormatter(const MediaList* media) const
{
    return MediaList::isEnabled(cssDocumentOf(*this) ? getFormatter() : nullptr, media);
}

bool XcssElement::isMediaEnableForFormatter(ZuName medium) const
{
    return MediaList::isMediumEnabled(cssDocumentOf(*this) ? getFormatter() : nullptr, medium);
}

bool XcssElement::isSvgFragmentRoot() const
{
    if (m_namespaceUri != name::ns_svg)
        return false;
    auto* parent = zu_cast<ZuCommonNS::ZuElement>(getParentNode());
    return !parent || parent->getNamespaceUri() != name::ns_svg;
}

// --- Style text of an SVG fragment: the rendering of the fragment needs the rules that style it, each once, with
// the selector that matched the first element it matched.

void XcssElement::collectSvgStyleText(CSSStyleSheet* sheet)
{
    const std::vector<ZuPtr<CSSRule>>& rules = sheet->cssRules->rules;
    std::vector<UnicodeString> texts(rules.size());
    std::size_t unrecorded = rules.size();
    const UnicodeString svgNamespace = ZuName(name::ns_svg).toString();

    for (ZuNode* node = this; node && unrecorded > 0;) {
        if (auto* element = zu_cast<XcssElement>(node)) {
            for (std::size_t i = 0; i < rules.size(); ++i) {
                if (!texts[i].isEmpty())
                    continue;
                CSSRule* rule = rules[i].get();
                if (rule->getType() == CSSRule::STYLE_RULE) {
                    auto* styleRule = static_cast<CSSStyleRule*>(rule);
                    const Selector* matched =
                        styleRule->selectorList ? styleRule->selectorList->getMatchSelector(element) : nullptr;
                    if (matched && styleRule->style)
                        texts[i] = matched->getSelectorText() + u"{" + styleRule->style->getCssText() + u"}";
                } else if (rule->getType() == CSSRule::NAMESPACE_RULE &&
                           static_cast<CSSNamespaceRule*>(rule)->namespaceUri == svgNamespace) {
                    texts[i] = rule->getCssText();
                }
                if (!texts[i].isEmpty())
                    --unrecorded;
            }
        }
        // The next node of the fragment in document order.
        if (ZuNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        while (node != this && !node->getNextSibling())
            node = node->getParentNode();
        node = node == this ? nullptr : node->getNextSibling();
    }

    if (unrecorded == rules.size())
        return;
    UnicodeString collected = getAttributeNS(name::ns_css, name::css);
    for (const UnicodeString& text : texts)
        collected += text;
    setAttributeNS(name::ns_css, name::css, name::css, ZuValue(collected));
}

// --- The temporary cascade.

void XcssElement::collectElementsNeedingModel(std::vector<XcssElement*>& out)
{
    if (!needDisplayModel())
        return;
    out.push_back(this);
    for (auto* up = zu_cast<XcssElement>(getParentNode()); up && up->needDisplayModel();
         up = zu_cast<XcssElement>(up->getParentNode()))
        out.push_back(up);
    // Parents first, so that each child inherits from a cascaded parent.
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        (*it)->applyCssRules(true, true);
}

void XcssElement::applyCSSTemporary()
{
    collectElementsNeedingModel(m_temporaryModelElements);
}

void XcssElement::clearTemporaryDisplayModel()
{
    for (auto it = m_temporaryModelElements.rbegin(); it != m_temporaryModelElements.rend(); ++it)
        (*it)->clearDisplayModel();
    m_temporaryModelElements.clear();
}

bool XcssElement::isInline3() const
{
    return const_cast<XcssElement&>(*this).askWithTemporaryModels([&] { return isInline(); });
}

ZuName XcssElement::getDisplayPropertyValue() const
{
    return const_cast<XcssElement&>(*this).askWithTemporaryModels(
        [&] { return m_displayModel ? m_displayModel->getName() : ZuName(name::none); });
}

} // namespace GyrEngine
