// XcssDocument: the document of an XML, XHTML or HTML input styled by CSS.
//
// Its element factory makes CSS elements, so the parsed document is the formatting-object tree (a document whose
// root is fo:root is built of XSL-FO objects instead, and formatted as XSL-FO); its text factory makes CSS texts.
// It also makes the pseudo-elements, anonymous boxes and @-rule holders that the cascade, page making and lists
// ask for. It owns the style-sheet list of its run, which the cascade of every element walks in order, and the
// set of page masters that the run's @page rules make; @font-face, @script-font and @counter-style rules become
// holder elements whose formatting registers fonts and counter styles.
#pragma once

#include "css/StyleSheetList.h"
#include "fotree/FOTree.h"

#include <memory>
#include <unordered_set>

namespace ZuCommonNS::ZuUtil {
class CounterStyle;
}

namespace GyrEngine {

class CSSRuleList;
class RuleIndex;
class XcssElement;
class XcssPageMasterSet;

class XcssDocument : public FOTree
{
    ZU_DECLARE_TYPE(XcssDocument, FOTree, 0x0129B914)
public:
    // The rules that collectFontFaceRules gathers.
    enum class CollectedRule
    {
        FontFaces,     // @font-face and @script-font
        CounterStyles, // @counter-style
    };

    explicit XcssDocument(Formatter* owner);
    ~XcssDocument() override;

    // The sheets in cascade order; never null.
    StyleSheetList* getStyleSheets() const { return m_styleSheets.get(); }
    // The style rules of the sheets, indexed for the cascade. Sheets appended to the list since the last call are
    // filed as they come; a change to a sheet already filed needs invalidateRuleIndex.
    const RuleIndex& getRuleIndex();
    void invalidateRuleIndex() { m_indexedSheets = 0; }

    // --- Factories.
    // A CSS element for every name, a pseudo-element for the CSS namespace; the XSL-FO objects of a document
    // whose root is fo:root.
    using FOTree::createElementNS;
    ZuPtr<ZuElement> createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName) override;
    // A CSS text under a CSS element; otherwise what the FO tree makes.
    ZuPtr<ZuNode> createTextNodeElement(const UnicodeString& text, ZuNode* parent) override;
    // An anonymous box with display bidi-override, for the wrappers that bidi restructuring inserts.
    ZuPtr<GyrText::BidiElement> createBidiOverrideElement() override;
    // A new pseudo-element of that name, not yet in the tree (a new object each call). Holders of @-rules and of
    // page masters are given display none.
    ZuPtr<XcssElement> createPseudoElement(ZuName name);
    // The same, with `display` specified and computed.
    ZuPtr<XcssElement> createPseudoElement(ZuName name, ZuName display);
    // The marker box (`marker`, `footnote-marker` or `sidenote-marker`) of `element`, holding `text`: placed in
    // the box that holds the element's first line (the element itself for inside markers), reusing the marker
    // already there. While a flow is laid out again nothing changes: the marker there, or null.
    XcssElement* makeMarkerPseudoElement(ZuName name, FObject* element, const UnicodeString& text);

    // --- @-rules.
    // Registers the fonts and script fonts of the sheets' @font-face and @script-font rules, through holders put
    // in front of the document element's children.
    void applyCssFontFaceRules();
    // Applies the last valid @counter-style rule of that name (earlier rules of the name when later ones are
    // invalid), registering its style with the formatter, and in turn the rule of a fallback the formatter does
    // not know yet. The style then registered under the name, else the predefined one, else null; null also for
    // a name reached again while its own rule is being applied.
    const ZuCommonNS::ZuUtil::CounterStyle* applyCssCounterStyleRule(ZuName name);
    // The rules of that kind of the user-agent, author and user sheets, in that order, through imports and
    // @media blocks that apply; answers how many `out` holds.
    int collectFontFaceRules(CSSRuleList& out, CollectedRule kind) const;
    void collectFontFaceRulesSub(const CSSRuleList* rules, CSSRuleList& out, CollectedRule kind) const;
    // The page masters of the @page rules, made afresh with `remake`, else the set already in the document when
    // there is one; a document without @page rules gets one default master.
    XcssPageMasterSet* makePageMasterSet(bool remake);
    XcssPageMasterSet* getPageMasterSet() const { return m_pageMasterSet.get(); }

    // --- HTML structure; an XML document has none.
    virtual XcssElement* getHead() const { return nullptr; }
    virtual XcssElement* getBody() const { return nullptr; }
    virtual UnicodeString getTitle() const { return {}; }

    // --- Named strings.
    // The elements whose named strings keep other elements alive. Two of them may keep each other (an element laid
    // out again, after a later one assigned the name it records on entry), so the document lets go of what they keep
    // when it ends.
    void noteStringKeeper(XcssElement* element) { m_stringKeepers.insert(element); }
    void forgetStringKeeper(XcssElement* element) { m_stringKeepers.erase(element); }

protected:
    void destroy() const override;

private:
    ZuPtr<StyleSheetList> m_styleSheets;
    std::unique_ptr<RuleIndex> m_ruleIndex;
    // How many sheets of the list the index holds.
    int m_indexedSheets = 0;
    ZuPtr<XcssPageMasterSet> m_pageMasterSet;
    mutable std::unordered_set<XcssElement*> m_stringKeepers;
};

} // namespace GyrEngine
