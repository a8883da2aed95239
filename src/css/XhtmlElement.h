// XhtmlElement: an element of an HTML or XHTML document, in the XHTML namespace.
//
// Beyond a CSS element it turns `link` and `style` elements into style-sheet associations of the document and
// attaches them when the head, the html element or the body comes; copies a few HTML attributes into properties
// before the cascade (`base`, a table's summary, the scope and headers of cells); gives the elements HTML reserves
// (`html`, `head`, `meta`, `title`, `style`, ...) their fixed display whatever a sheet says, with a warning; answers
// `lang`, `id` and `class` from HTML attributes; and supplies the table parts that HTML leaves implied.
#pragma once

#include "css/XcssElement.h"

namespace GyrEngine {

class XhtmlDocument;

class XhtmlElement : public XcssElement
{
    ZU_DECLARE_TYPE(XhtmlElement, XcssElement, 0x5125B260)
public:
    using XcssElement::XcssElement;

    bool isBody() const override;
    // The parent is the document, or the element is `html`.
    bool isRoot() const override;
    // The html element's base URI was not written in the document but set to the document's own.
    bool isSupplementedBase() const override { return m_suppliedBase; }
    UnicodeString getClassName() const override;
    ZuName getId(bool xmlId) const override;
    ZuCommonNS::ZuLang getLang(bool forSelectors) const override;
    bool appendChildEx(ZuNode* child) override;
    bool canAppendChildText() const override;

    FObject* applyCssRules(bool temporary, bool check) override;
    void applyDisplayModel(bool check) override;
    void afterFormatting() override;

    // The association of a `link` to a style sheet (or the formatter configuration it names).
    void addStylesheetLink();
    // The sheet of a `style` element, parsed, and its association.
    void addStylesheetStyle();
    // Attaches the document's pending associations that apply, in the order they are chosen.
    void attachStylesheets();
    // The element or one of its HTML ancestors has that local name.
    bool isInsideElementOf(ZuName localName) const;
    XhtmlDocument* getXhtmlDocument() const;

protected:
    // What the table kinds note: a table, that it took a tfoot; a tfoot, that it came after a tbody.
    bool m_tableFlag = false;

private:
    // The attributes copied into properties before the cascade, by element.
    void applyBaseElement();
    void applyCellAttribute(ZuName attribute, FPName property);

    bool m_suppliedBase = false;
    // The `link` or `style` element has made its association (the cascade may run more than once).
    bool m_associated = false;
    // The display a sheet gave a reserved element has been checked against its fixed one.
    bool m_displayChecked = false;
};

// The HTML table content model: captions, columns, a head, a foot and bodies in their order; other content goes
// into a body.
class XhtmlTableElement : public XhtmlElement
{
    ZU_DECLARE_TYPE(XhtmlTableElement, XhtmlElement, 0xDE7644DA)
public:
    using XhtmlElement::XhtmlElement;
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
    bool canAppendChildText() const override { return true; }
    bool ignoreEmptyOrWhitespace() const override { return true; }
    ZuName getComplementalChildHTML(FObject* child) const override;

private:
    // A second tfoot is refused; a tfoot after a body switches the footer off at breaks.
    bool acceptFooter(FObject* footer, FObject* previous) const;
};

// A row group or row: a child of another kind is not its own but goes into the part HTML implies
// (`getComplementalChildHTML`), and white space between its children is no content.
class XhtmlTablePartElement : public XhtmlElement
{
public:
    using XhtmlElement::XhtmlElement;
    bool canAppendChildFO(FObject* child, FObject*) const override { return getComplementalChildHTML(child).isEmpty(); }
    bool canAppendChildText() const override { return true; }
    bool ignoreEmptyOrWhitespace() const override { return true; }
};

// A row group holds rows; other content goes into a row.
class XhtmlTbodyElement : public XhtmlTablePartElement
{
    ZU_DECLARE_TYPE(XhtmlTbodyElement, XhtmlTablePartElement, 0x992EAF2B)
public:
    using XhtmlTablePartElement::XhtmlTablePartElement;
    ZuName getComplementalChildHTML(FObject* child) const override;
    bool isPlacedAfterBody() const { return m_tableFlag; }

    friend class XhtmlTableElement;
};

// A row holds cells; other content goes into a cell.
class XhtmlTrElement : public XhtmlTablePartElement
{
    ZU_DECLARE_TYPE(XhtmlTrElement, XhtmlTablePartElement, 0xA0B480A1)
public:
    using XhtmlTablePartElement::XhtmlTablePartElement;
    ZuName getComplementalChildHTML(FObject* child) const override;
};

} // namespace GyrEngine
