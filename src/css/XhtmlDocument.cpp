// The HTML document: its element factory and its head, body and title.
#include "css/XhtmlDocument.h"

#include "common/ZuNames.h"
#include "css/XhtmlElement.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;

namespace {

XcssElement* htmlChildNamed(const ZuCommonNS::ZuNode* parent, ZuName local)
{
    if (!parent || !parent->isA(XhtmlElement::s_typeID))
        return nullptr;
    for (ZuCommonNS::ZuNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XhtmlElement>(child); element && element->getLocalNameLow() == local)
            return element;
    return nullptr;
}

} // namespace

XhtmlDocument::~XhtmlDocument()
{
    pendingStyleSheets.clear();
}

ZuPtr<ZuElement> XhtmlDocument::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    if (namespaceUri != name::ns_xhtml)
        return XcssDocument::createElementNS(namespaceUri, prefix, localName);
    switch (localName) {
    case name::table:
        return makeZu<XhtmlTableElement>(this, namespaceUri, prefix, localName);
    case name::tbody:
    case name::thead:
    case name::tfoot:
        return makeZu<XhtmlTbodyElement>(this, namespaceUri, prefix, localName);
    case name::tr:
        return makeZu<XhtmlTrElement>(this, namespaceUri, prefix, localName);
    default:
        return makeZu<XhtmlElement>(this, namespaceUri, prefix, localName);
    }
}

XcssElement* XhtmlDocument::getHead() const
{
    return htmlChildNamed(getDocumentElement(), name::head);
}

XcssElement* XhtmlDocument::getBody() const
{
    return htmlChildNamed(getDocumentElement(), name::body);
}

UnicodeString XhtmlDocument::getTitle() const
{
    const XcssElement* title = htmlChildNamed(getHead(), name::title);
    return title ? title->getInnerText() : UnicodeString();
}

} // namespace GyrEngine
