// XcssDocument: the document of an XML, XHTML or HTML input styled by CSS.
//
// Its element factory makes CSS elements, so the parsed document is the formatting-object tree; it also makes the
// pseudo-elements and anonymous boxes that the cascade asks for. It owns the style-sheet list of its run, which the
// cascade of every element walks in order.
#pragma once

#include "css/StyleSheetList.h"
#include "fotree/FOTree.h"

#include <memory>

namespace ZuCommonNS::ZuUtil {
class CounterStyle;
}

namespace GyrEngine {

class RuleIndex;
class XcssElement;

class XcssDocument : public FOTree
{
    ZU_DECLARE_TYPE(XcssDocument, FOTree, 0x0129B914)
public:
    explicit XcssDocument(Formatter* owner);
    ~XcssDocument() override;

    // The sheets in cascade order; never null.
    StyleSheetList* getStyleSheets() const { return m_styleSheets.get(); }
    // The style rules of the sheets, indexed for the cascade. Sheets appended to the list since the last call are
    // filed as they come; a change to a sheet already filed needs invalidateRuleIndex.
    const RuleIndex& getRuleIndex();
    void invalidateRuleIndex() { m_indexedSheets = 0; }

    // A CSS element for every name, a pseudo-element for the CSS namespace; the XSL-FO objects of a document
    // whose root is fo:root.
    ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName) override;
    // Applies the document's @counter-style rule of that name, registering its style with the formatter (and, in
    // turn, the rule of its fallback style when that is not registered yet). The style then registered under the
    // name, else the predefined one, else null.
    const ZuCommonNS::ZuUtil::CounterStyle* applyCssCounterStyleRule(ZuName name);
    // A new pseudo-element of that name, not yet in the tree; for the anonymous name an anonymous box.
    ZuPtr<XcssElement> createPseudoElement(ZuName name);
    // The same, with `display` specified and computed.
    ZuPtr<XcssElement> createPseudoElement(ZuName name, ZuName display);
    // The marker pseudo-element of a list item, made or reused, showing `text`; null when the item has none.
    XcssElement* makeMarkerPseudoElement(ZuName name, FObject* element, const UnicodeString& text);

private:
    ZuPtr<StyleSheetList> m_styleSheets;
    std::unique_ptr<RuleIndex> m_ruleIndex;
    // How many sheets of the list the index holds.
    int m_indexedSheets = 0;
};

} // namespace GyrEngine
