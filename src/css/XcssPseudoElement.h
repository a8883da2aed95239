// XcssPseudoElement: an element the CSS side makes itself rather than the document: a pseudo-element (::before,
// ::marker, ::first-line ...), an anonymous table or ruby box, an @-rule holder, a page master or a margin box.
//
// It stands in the CSS namespace, with the pseudo-element's name as its local name, and is cascaded like any CSS
// element: selectors with a pseudo-element match it through its owner. The classes of each kind derive from it.
#pragma once

#include "css/CSSPageRule.h"
#include "css/CSSStyleSheet.h"
#include "css/XcssElement.h"
#include "fotree/elements/CounterStyleImpl.h"

#include <map>
#include <vector>

namespace GyrEngine {

class CSSStyleDeclaration;

// A pseudo-element class that adds nothing to its base but a type of its own, which the document's factory and
// the cascade tell apart. Its arguments are class names, which parentheses would not let stand.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define GYR_PSEUDO_ELEMENT_KIND(Class, Base, id)                                                                       \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
        ZU_DECLARE_TYPE(Class, Base, id)                                                                               \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
    };
// NOLINTEND(bugprone-macro-parentheses)

class XcssPseudoElement : public XcssElement
{
    ZU_DECLARE_TYPE(XcssPseudoElement, XcssElement, 0xBBFC9CB3)
public:
    // A pseudo-element of that name in the CSS namespace.
    XcssPseudoElement(ZuDocument* document, ZuName localName);

    // The child pseudo-element of that name of an element or anonymous box; null where it has none.
    static XcssPseudoElement* childOf(const ZuNode* parent, ZuName pseudoName);

    bool isPseudoElement() const override { return true; }
    // A copy owes what the original owes: a note's call copied before the note started (the first line laid out
    // from a copy of its paragraph's content) still owes the copied note its marker.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;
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
    // A note's call made before the note was laid out: the note's marker is still to be made, when the note starts.
    bool markerOwed = false;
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

GYR_PSEUDO_ELEMENT_KIND(BeforePseudoElement, GeneratedBoxPseudoElement, 0xFD89ABC2)
GYR_PSEUDO_ELEMENT_KIND(AfterPseudoElement, GeneratedBoxPseudoElement, 0x4296DA3D)

// The marker box of a list item, and of a footnote or side note.
class MarkerPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(MarkerPseudoElement, XcssPseudoElement, 0x9E537389)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
};

GYR_PSEUDO_ELEMENT_KIND(FootnoteMarkerPseudoElement, MarkerPseudoElement, 0xAE0B8D3A)
GYR_PSEUDO_ELEMENT_KIND(SidenoteMarkerPseudoElement, MarkerPseudoElement, 0xAA39152D)

// The call that a footnote leaves in the text; its attr() reads the element just before it.
class FootnoteCallPseudoElement : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(FootnoteCallPseudoElement, XcssPseudoElement, 0x6EAE4C3F)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isContentAppliable() const override { return true; }
    ZuValue attr(ZuName attribute, ZuName type, const ZuValue& fallback, ZuName prefix) const override;
};

GYR_PSEUDO_ELEMENT_KIND(SidenoteCallPseudoElement, XcssPseudoElement, 0x0CB22FE8)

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

// The set of page masters that a document's @page rules make; the masters are its children: the default master
// (no name, any position, parity and blank condition), the rule masters in the order their selectors were first met,
// then the copies made for pages, in page order.
class XcssPageMaster;
class FlowReferenceArea;
class CSSRule;
class CSSRuleList;

class XcssPageMasterSet : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMasterSet, XcssPseudoElement, 0x040FF778)
public:
    using XcssPseudoElement::XcssPseudoElement;
    // Makes a master of each @page selector of the document's sheets and cascades every master.
    void applyCssPageRules();
    // The master that applies to a page of that name, position, parity and blank condition. `name` may carry
    // pseudo-classes (`chapter:first`): the four values are replaced by what it says. Exact: the master made for
    // exactly these values, else null. For use: a copy of the best master with the rules of every matching master
    // merged in, appended to the set; `wm` (may be null) reads left and right as odd and even.
    XcssPageMaster* getPageMaster(ZuName& name, ZuName& position, ZuName& oddOrEven, ZuName& blank, bool exact,
                                  bool forUse, const ZuWritingMode* wm);
    XcssPageMaster* getPageMasterForUse(ZuName& name, ZuName& position, ZuName& oddOrEven, ZuName& blank,
                                        const ZuWritingMode* wm);
    // The master made for exactly these values, else a new one appended to the set.
    XcssPageMaster* makePageMaster(ZuName name, ZuName position, ZuName oddOrEven, ZuName blank);
    bool hasPageMaster() const;

    // Records the rule on the masters its selectors name.
    void addCssPageRulesRule(CSSRule* rule);
    void addCssPageRulesRuleOnePageMaster(XcssPageMaster* master, CSSPageRule* rule);
    static void addCssPageRulesProperty(XcssPseudoElement* master, CSSStyleDeclaration* block);
    // The @page rules of the document's sheets in cascade order: all of them for `any`, else the unnamed ones.
    void collectPageRules(ZuName name, CSSRuleList* out) const;
    void collectPageRulesSub(ZuName name, const CSSRuleList* rules, CSSRuleList* out) const;
    // Cascades the master and its own masters (margin boxes, note areas).
    static void applyPageMasterProperty(XcssPseudoElement* master);

    // The copies made for pages, by absolute page number.
    XcssPageMaster* getPageMasterForPage(int absolutePageNumber) const;
    // Gives the copy the page and keeps the set's copies in page order.
    void recordPageMaster(XcssPageMaster* copy, int absolutePageNumber);
    // Takes a master out of the set (and out of the page map when it is a page's copy).
    void removePageMaster(XcssPageMaster* master);

private:
    std::map<int, XcssPageMaster*> m_pageCopies;
};

// The masters of page-margin boxes and of the footnote and side-note areas of a page.
class XcssPageMarginMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMarginMaster, XcssPseudoElement, 0x82D5C933)
public:
    using XcssPseudoElement::XcssPseudoElement;
    // The margin box's name (top-left-corner, top-center, left-middle ...), kept as its explicit region-name, so
    // that a copy of the master keeps it.
    ZuName getRegionName() const;
    void setRegionName(ZuName name);
    // The box holds lines of its own, and its `content` applies to it; a z-index makes it a stacking context.
    bool isLineAreaGenerator() const override { return true; }
    bool isContentAppliable() const override { return true; }
    bool isStackingContext() const override;
};

// The footnote and side-note area masters of a page master: they make lines, and take a model from their display
// as soon as they are cascaded.
class XcssPageNoteMaster : public XcssPseudoElement
{
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isLineAreaGenerator() const override { return true; }
    FObject* applyCssRules(bool temporary, bool check) override;
    // The master of a page that numbers its notes anew, by a counter reset of its own, instead of going on from the
    // number the page before reached.
    bool numbersAnew = false;
};

GYR_PSEUDO_ELEMENT_KIND(XcssPageFootnoteMaster, XcssPageNoteMaster, 0xBB8AB354)
GYR_PSEUDO_ELEMENT_KIND(XcssPageSidenoteMaster, XcssPageNoteMaster, 0x15062AA5)

// XcssPageMaster: the page master of a CSS page: the four values its @page selector gives (name, position,
// parity, blank condition), the rules recorded on it and, on a copy made for a page, that page's number.
class XcssPageMaster : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(XcssPageMaster, XcssPseudoElement, 0xCE95D5D0)
public:
    using XcssPseudoElement::XcssPseudoElement;
    bool isBlock() const override { return false; }
    bool isInline() const override { return false; }
    bool isInlineBlock() const override { return false; }
    bool isOutOfLine() const override { return false; }

    // The four selector values, kept as explicit keyword properties; 0 when absent.
    void setMasterName(ZuName name);
    void setPagePosition(ZuName position);
    void setOddOrEven(ZuName oddOrEven);
    void setBlankOrNotBlank(ZuName blank);
    ZuName getMasterName() const;
    ZuName getPagePosition() const;
    ZuName getOddOrEven() const;
    ZuName getBlankOrNotBlank() const;

    XcssPageMarginMaster* getPageMarginMaster(ZuName name) const;
    XcssPageMarginMaster* makePageMarginMaster(ZuName name);
    XcssPageFootnoteMaster* getPageFootnoteMaster() const;
    XcssPageFootnoteMaster* makePageFootnoteMaster();
    XcssPageSidenoteMaster* getPageSidenoteMaster() const;
    XcssPageSidenoteMaster* makePageSidenoteMaster();

    // The page's footnote (side-note) area, made by a nested run over the area master when the page has none.
    Area* makeFootnoteArea();
    Area* makeSidenoteArea();
    // For content moving to the next page: drops the notes of the current footnote (side-note) area of a
    // positioned box whose calls went with `moved`.
    static bool deleteAbsolutePositionFootnote(FlowReferenceArea* moved);
    static bool deleteAbsolutePositionSidenote(FlowReferenceArea* moved);
    static bool deleteAbsolutePositionNote(FlowReferenceArea* moved, Area* note);

    // Orders the masters merged into a copy: by the four scores, then the ordinal.
    struct Less
    {
        bool operator()(const XcssPageMaster* a, const XcssPageMaster* b) const;
    };

    // The rules recorded, in recording order. Counted: a sheet dropped from the document must not take a rule
    // that a master (or a page's copy of it) still merges.
    std::vector<ZuPtr<CSSPageRule>> rules;
    // The sheets those rules stand in, counted too: a rule names its sheet, whose origin the cascade reads.
    std::vector<ZuPtr<CSSStyleSheet>> sheets;
    // Written while a copy is built.
    std::int32_t scores[4] = {0, 0, 0, 0};
    std::int32_t ordinal = 0;
    // A copy made for a page; copies are never candidates of a selection.
    bool forUse = false;
    // The absolute number of the page a copy serves (0: none).
    std::int32_t pageNumber = 0;

private:
    Area* makeNoteArea(bool footnote);
};

} // namespace GyrEngine
