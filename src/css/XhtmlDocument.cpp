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

// The element whose head and body are the document's: the document element, or the html element it wraps when
// its first CSS child is one (a top element that holds html documents, as the run's start reads it). The holders
// that a run inserts at the front of the document element (its page master set, its font faces) are passed over.
const ZuCommonNS::ZuNode* htmlRootOf(const ZuCommonNS::ZuNode* documentElement)
{
    if (!documentElement || documentElement->isA(XhtmlElement::s_typeID))
        return documentElement;
    for (ZuCommonNS::ZuNode* child = documentElement->getFirstChild(); child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child); element && !element->isPseudoElement())
            return element->isA(XhtmlElement::s_typeID) && element->getLocalNameLow() == name::html ? element : nullptr;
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
    return htmlChildNamed(htmlRootOf(getDocumentElement()), name::head);
}

XcssElement* XhtmlDocument::getBody() const
{
    return htmlChildNamed(htmlRootOf(getDocumentElement()), name::body);
}

UnicodeString XhtmlDocument::getTitle() const
{
    const XcssElement* title = htmlChildNamed(getHead(), name::title);
    return title ? title->getInnerText() : UnicodeString();
}

} // namespace GyrEngine
