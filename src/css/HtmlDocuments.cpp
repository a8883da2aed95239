// The start of an html document: its head, then the cascade of its root and body.
#include "css/HtmlDocuments.h"

#include "common/ZuNames.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

bool isHtmlNamed(const XcssElement* element, ZuCommonNS::ZuName local)
{
    return element && element->getNamespaceUri() == name::ns_xhtml && element->getLocalNameLow() == local;
}

} // namespace

XcssElement* htmlBodyOf(XcssElement* root)
{
    for (ZuCommonNS::ZuNode* child = root ? root->getFirstChild() : nullptr; child; child = child->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(child); isHtmlNamed(element, name::body))
            return element;
    return nullptr;
}

XcssElement* childOfRootHolding(XcssElement* root, XcssElement* body)
{
    ZuCommonNS::ZuNode* node = body;
    // Climbs from the body until the parent is the root. A body that is null or not below the root
    // ends the climb at null, and null is answered.
    while (node && node->getParentNode() != root)
        node = node->getParentNode();
    return zu_cast<XcssElement>(node);
}

XcssElement* formatHtmlHead(FContext& context, XcssElement* body)
{
    XcssElement* title = nullptr;
    for (;;) {
        // Looks ahead by one object and steps back at once, so that nextFormatting below meets the
        // same object and the body itself is left untouched when the loop ends.
        FObject* next = context.nextFO();
        context.previousFO();
        if (!next || next == body)
            break;
        if (!title && isHtmlNamed(zu_cast<XcssElement>(next), name::title)) {
            title = static_cast<XcssElement*>(next);
            // Makes the title current without formatting it, which moves the loop past it. A
            // second title fails the test above and is formatted like other head content.
            context.setCurrentFO(title, true);
            continue;
        }
        if (!context.nextFormatting(nullptr))
            break;
    }
    return title;
}

void cascadeHtmlRootAndBody(XcssElement* root, XcssElement* body)
{
    // The root goes first because the body inherits from it.
    root->applyCssRules(false, true);
    body->applyCssRules(false, true);
    body->refine();
    body->removeContextCounters();
}

} // namespace GyrEngine
