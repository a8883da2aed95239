// Anonymous table wrappers: a CSS document's tree need not have the shape table layout expects, so elements of a
// given display are put around children (a cell's content in one block) or around an element.
#include "common/ZuNames.h"
#include "css/CssAreaQueries.h"
#include "css/XcssDocument.h"
#include "css/XcssElement.h"
#include "tables/TableBorderInputs.h"
#include "tables/TableImpl.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// An anonymous element of that display already wraps what is asked for.
bool isAnonymousOf(const FObject* fo, ZuName display)
{
    return fo && fo->isCSS() && fo->getLocalName() == name::anonymous && getDisplayModelName(fo) == display;
}

ZuPtr<XcssElement> makeAnonymous(const FObject* of, ZuName display)
{
    auto* document = ZuCommonNS::zu_cast<XcssDocument>(of->getOwnerDocument());
    return document ? document->createPseudoElement(name::anonymous, display) : ZuPtr<XcssElement>();
}

} // namespace

XcssElement* TableImpl::insertAnonymousChild(ZuName display, XcssElement* element, XcssElement* before)
{
    if (!element)
        return nullptr;
    FObject* first = before ? static_cast<FObject*>(before) : element->getFirstChildFO();
    if (!first || isAnonymousOf(first, display))
        return nullptr;
    ZuPtr<XcssElement> wrapper = makeAnonymous(element, display);
    if (!wrapper)
        return nullptr;
    element->insertBefore(wrapper.get(), first);
    borderinputs::objectChanged(wrapper.get());
    if (before) {
        wrapper->appendChild(first);
    } else {
        // The first child and the formatting objects that follow it, in order.
        for (ZuNode* child = first; child && ZuCommonNS::zu_cast<FObject>(child);) {
            ZuNode* next = child->getNextSibling();
            wrapper->appendChild(child);
            child = next;
        }
    }
    return wrapper.get();
}

void TableImpl::insertAnonymousParent(ZuName display, XcssElement* element)
{
    FObject* parent = element ? element->getParentFO() : nullptr;
    if (!parent || isAnonymousOf(parent, display))
        return;
    ZuPtr<XcssElement> wrapper = makeAnonymous(element, display);
    if (!wrapper)
        return;
    ZuPtr<XcssElement> kept(element);
    parent->insertBefore(wrapper.get(), element);
    wrapper->appendChild(element);
    borderinputs::objectChanged(wrapper.get());
}

} // namespace GyrEngine
