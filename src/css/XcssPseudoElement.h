// XcssPseudoElement: an element the CSS side makes itself rather than the document: a pseudo-element (::before,
// ::marker, ::first-line ...), an anonymous table or ruby box, an @-rule holder, a page master or a margin box.
//
// It stands in the CSS namespace, with the pseudo-element's name as its local name, and is cascaded like any CSS
// element: selectors with a pseudo-element match it through its owner. The classes of each kind derive from it.
#pragma once

#include "css/XcssElement.h"
#include "fotree/elements/CounterStyleImpl.h"

namespace GyrEngine {

class CSSStyleDeclaration;

class XcssPseudoElement : public XcssElement
{
    ZU_DECLARE_TYPE(XcssPseudoElement, XcssElement, 0xBBFC9CB3)
public:
    // A pseudo-element of that name in the CSS namespace.
    XcssPseudoElement(ZuDocument* document, ZuName localName);

    bool isPseudoElement() const override { return true; }
    // Whether the pseudo-element stays in the document tree; the cascade removes the children that do not.
    virtual bool isAvailablePseudoElement() const { return true; }
    // Clears the lines still to sink beside an initial letter, which belong to the text around the box.
    void beforeFormatting() override;

    // Takes the declarations of a block straight into the element's records (holders of @-rules, which no
    // selector matches), at the origin of the sheet the block stands in and in block order; a null block adds
    // nothing.
    void addCssRulesProperty(CSSStyleDeclaration* block);
    // The same, then the records are applied.
    void addAndApplyCssRulesProperty(CSSStyleDeclaration* block);
    // attr() read from another element's attributes, namespace prefixes resolved through the sheet that set this
    // element's `content`; the fallback without a target.
    ZuValue getTargetAttr(const XcssElement* target, ZuName attribute, ZuName type, const ZuValue& fallback,
                          ZuName prefix) const;
    // From the element the pseudo-element belongs to, and from the element just before it.
    ZuValue getParentAttr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const;
    ZuValue getPreviousAttr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const;

    // The element it was made for; set when it is appended.
    XcssElement* owner = nullptr;
};

// ::before and ::after: their attr() reads the element they belong to, and an empty one leaves no area behind.
class GeneratedBoxPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(GeneratedBoxPseudoElement, XcssPseudoElement, 0x47454E42)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
    void beforeFormatting() override;
    // An empty box makes no area of its own either.
    void startFormatting() override;
    void endFormatting() override;
    ZuValue attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const override;

private:
    bool m_empty = false;
};

class BeforePseudoElement : public GeneratedBoxPseudoElement
{
    ZU_DECLARE_TYPE(BeforePseudoElement, GeneratedBoxPseudoElement, 0xFD89ABC2)
public:
    using GeneratedBoxPseudoElement::GeneratedBoxPseudoElement;
};

class AfterPseudoElement : public GeneratedBoxPseudoElement
{
    ZU_DECLARE_TYPE(AfterPseudoElement, GeneratedBoxPseudoElement, 0x4296DA3D)
public:
    using GeneratedBoxPseudoElement::GeneratedBoxPseudoElement;
};

// The marker box of a list item, and of a footnote or side note.
class MarkerPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(MarkerPseudoElement, XcssPseudoElement, 0x9E537389)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
};

class FootnoteMarkerPseudoElement : public MarkerPseudoElement
{
    ZU_DECLARE_TYPE(FootnoteMarkerPseudoElement, MarkerPseudoElement, 0xAE0B8D3A)
public:
    using MarkerPseudoElement::MarkerPseudoElement;
};

class SidenoteMarkerPseudoElement : public MarkerPseudoElement
{
    ZU_DECLARE_TYPE(SidenoteMarkerPseudoElement, MarkerPseudoElement, 0xAA39152D)
public:
    using MarkerPseudoElement::MarkerPseudoElement;
};

// The call that a footnote leaves in the text; its attr() reads the element just before it.
class FootnoteCallPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(FootnoteCallPseudoElement, XcssPseudoElement, 0x6EAE4C3F)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
    ZuValue attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const override;
};

class SidenoteCallPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(SidenoteCallPseudoElement, XcssPseudoElement, 0x0CB22FE8)
public:
    using XcssPseudoElement::XcssPseudoElement;
};

// ::first-letter and ::first-line have headers of their own (FirstLetterPseudoElement.h, FirstLinePseudoElement.h).

// An anonymous table or ruby box that the cascade puts around content its parent cannot hold.
class AnonymousPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(AnonymousPseudoElement, XcssPseudoElement, 0xE0FCF0A2)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
};

// The holders of @font-face, @script-font and @counter-style rules: never in the flow (display none), formatted
// on their own to register what the rule declares.
class XcssFontFace : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssFontFace, XcssPseudoElement, 0x1C330E23)
public:
    using XcssPseudoElement::XcssPseudoElement;
    void startFormatting() override;
};

class XcssScriptFont : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssScriptFont, XcssPseudoElement, 0xF9ADE05D)
public:
    using XcssPseudoElement::XcssPseudoElement;
    void startFormatting() override;
};

class XcssCounterStyle : public XcssPseudoElement, public CounterStyleImpl
{
    ZU_DECLARE_TYPE(XcssCounterStyle, XcssPseudoElement, 0xB43532BD)
public:
    using XcssPseudoElement::XcssPseudoElement;
    void startFormatting() override;
};

// The set of page masters that a document's @page rules make; the masters are its children.
class XcssPageMasterSet : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMasterSet, XcssPseudoElement, 0x040FF778)
public:
    using XcssPseudoElement::XcssPseudoElement;
    // Makes a page master of each @page rule of the document's sheets.
    void applyCssPageRules();
    // A master of that name and page position, page type and blank condition, appended to the set.
    XcssElement* makePageMaster(ZuName pageName, ZuName position, ZuName type, ZuName blank);
    bool hasPageMaster() const;
};

// The masters of page-margin boxes and of the footnote and side-note areas of a page.
class XcssPageMarginMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMarginMaster, XcssPseudoElement, 0x82D5C933)
public:
    using XcssPseudoElement::XcssPseudoElement;
};

class XcssPageFootnoteMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageFootnoteMaster, XcssPseudoElement, 0xBB8AB354)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isLineAreaGenerator() const override { return true; }
    // The cascade, and then the model of the computed display when there is none yet.
    FObject* applyCssRules(bool temporary, bool check) override;
};

class XcssPageSidenoteMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageSidenoteMaster, XcssPseudoElement, 0x15062AA5)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isLineAreaGenerator() const override { return true; }
    FObject* applyCssRules(bool temporary, bool check) override;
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
