// XhtmlDocument: the CSS document of an HTML or XHTML input.
//
// Its factory makes HTML elements (with the table content model for tables, row groups and rows) in the XHTML
// namespace, and keeps the style-sheet associations that `link` and `style` elements make until the head, the
// html element or the body attaches them.
#pragma once

#include "css/StyleSheetPI.h"
#include "css/XcssDocument.h"

namespace GyrEngine {

class XhtmlDocument : public XcssDocument
{
    ZU_DECLARE_TYPE(XhtmlDocument, XcssDocument, 0x7ADF4F22)
public:
    explicit XhtmlDocument(Formatter* owner) : XcssDocument(owner) {}
    ~XhtmlDocument() override;

    using XcssDocument::createElementNS;
    ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName) override;
    // The document element's `head` and `body` children when they are all HTML elements; else null.
    XcssElement* getHead() const override;
    XcssElement* getBody() const override;
    // The text of the head's `title`; empty without one.
    UnicodeString getTitle() const override;

    // The associations of `link` and `style` elements not attached yet, in the order they were made.
    StyleSheetPI::List pendingStyleSheets;
};

} // namespace GyrEngine
