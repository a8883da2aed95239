// The CSS document: its style-sheet list and its element factory.
#include "css/XcssDocument.h"

#include "common/ZuNames.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/RuleIndex.h"
#include "css/XcssElement.h"
#include "fotree/FObject.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

XcssDocument::XcssDocument(Formatter* owner)
    : FOTree(owner), m_styleSheets(ZuCommonNS::makeZu<StyleSheetList>()), m_ruleIndex(std::make_unique<RuleIndex>())
{
}

XcssDocument::~XcssDocument() = default;

const RuleIndex& XcssDocument::getRuleIndex()
{
    const int sheets = m_styleSheets->getLength();
    if (m_indexedSheets == 0 || m_indexedSheets > sheets) {
        m_ruleIndex->clear();
        m_indexedSheets = 0;
    }
    for (; m_indexedSheets < sheets; ++m_indexedSheets)
        m_ruleIndex->addStyleSheet(zu_cast<CSSStyleSheet>(m_styleSheets->item(m_indexedSheets)), getFormatter());
    return *m_ruleIndex;
}

ZuPtr<ZuElement> XcssDocument::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    if (namespaceUri == name::ns_css)
        return ZuPtr<ZuElement>(createPseudoElement(localName).get());
    if (namespaceUri == name::ns_fo || namespaceUri == name::ns_extensions) {
        // A document whose root is fo:root is built of XSL-FO objects; XSL-FO names inside a CSS document are
        // CSS elements like any other.
        auto* root = zu_cast<FObject>(getDocumentElement());
        const bool foDocument =
            root ? !root->isCSS() && root->getNamespaceUri() == name::ns_fo && root->getLocalName() == name::root
                 : namespaceUri == name::ns_fo && localName == name::root;
        if (foDocument)
            return FOTree::createElementNS(namespaceUri, prefix, localName);
    }
    return ZuCommonNS::makeZu<XcssElement>(this, namespaceUri, prefix, localName);
}

} // namespace GyrEngine
