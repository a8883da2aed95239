// XcssPseudoElement: an element the CSS side makes itself rather than the document: a pseudo-element (::before,
// ::marker, ::first-line ...), an anonymous table or ruby box, an @-rule holder, a page master or a margin box.
//
// It stands in the CSS namespace, with the pseudo-element's name as its local name, and is cascaded like any CSS
// element: selectors with a pseudo-element match it through its owner. The classes of each kind derive from it.
#pragma once

#include "css/XcssElement.h"

namespace GyrEngine {

class XcssPseudoElement : public XcssElement
{
    ZU_DECLARE_TYPE(XcssPseudoElement, XcssElement, 0xBBFC9CB3)
public:
    // A pseudo-element of that name in the CSS namespace.
    XcssPseudoElement(ZuDocument* document, ZuName localName);

    bool isPseudoElement() const override { return true; }
    // Whether the pseudo-element stays in the document tree; the cascade removes the children that do not.
    virtual bool isAvailablePseudoElement() const { return true; }

    // The element it was made for; set when it is appended.
    XcssElement* owner = nullptr;
};

// An anonymous table or ruby box that the cascade puts around content its parent cannot hold.
class AnonymousPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(AnonymousPseudoElement, XcssPseudoElement, 0xE0FCF0A2)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
};

// XcssPageMaster: the page master of a CSS page, with the page position it was chosen for.
class XcssPageMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMaster, XcssPseudoElement, 0xCE95D5D0)
public:
    using XcssPseudoElement::XcssPseudoElement;
    // last, only or another page position.
    ZuName getPagePosition() const;

    // The page-master name string of the @page rule it was made from (a page name and its pseudo-classes).
    ZuName masterName;
    // A page was made from this master, and the absolute number of the page it serves.
    bool usedForPage = false;
    std::int32_t absolutePageNumber = 0;
};

} // namespace GyrEngine
