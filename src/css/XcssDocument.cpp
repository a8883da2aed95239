// The CSS document: its style-sheet list, its element, text and pseudo-element factories, list markers, the
// holders of @font-face, @script-font and @counter-style rules, and the page master set.
#include "css/XcssDocument.h"

#include "common/ZuChar.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "css/CSSCounterStyleRule.h"
#include "css/CSSFontFaceRule.h"
#include "css/CSSImportRule.h"
#include "css/CSSMediaRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModel.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/FirstLinePseudoElement.h"
#include "css/RuleIndex.h"
#include "css/XcssElement.h"
#include "css/XcssFormatter.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <utility>
#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;
using ZuCommonNS::ZuNode;

namespace {

// Builds the nodes of a CSS document and turns its at-rules into tree nodes. The node factories
// choose between CSS and XSL-FO classes, and pseudo-elements come from one switch that the marker,
// font, counter-style and page-master code also uses. The style-sheet list feeds two readers: a
// rule index that grows on demand, and a collector that walks imports and media blocks by cascade
// origin. Collected rules are applied through holder pseudo-elements, whose formatting is started
// by hand. Building the page master set applies the font rules first, then the page rules if the
// set is new.
template <typename Class> ZuPtr<XcssElement> make(XcssDocument* document, ZuName pseudoName)
{
    return makeZu<Class>(document, pseudoName);
}

// A model named none counts as having no model, and so does a node that is not an XcssElement.
bool hasDisplayModel(const ZuNode* node)
{
    const auto* element = zu_cast<XcssElement>(node);
    return element && element->getDisplayModel() && element->getDisplayModel()->getName() != name::none;
}

// The node after `node`'s subtree in document order, not leaving `root`; null at the end.
ZuNode* nextAfterSubtree(ZuNode* node, const ZuNode* root)
{
    // The climb ends on reaching root, before root's own siblings are tried. For item > p > text,
    // with nothing after the text, it moves up to p and takes p's next sibling; if p has none it
    // arrives at item and gives null.
    for (; node && node != root; node = node->getParentNode())
        if (ZuNode* next = node->getNextSibling())
            return next;
    return nullptr;
}

// The node after `node` in document order, not leaving `root`.
ZuNode* nextInDocument(ZuNode* node, const ZuNode* root)
{
    if (ZuNode* child = node->getFirstChild())
        return child;
    return nextAfterSubtree(node, root);
}

// The box of a list item that holds its first line, where an outside marker goes: the search descends through
// boxes that hold no content yet, stops at the first inline content, table or nested list item, and passes over
// floats.
ZuNode* markerContainer(XcssElement* item)
{
    // Starting from the item itself means that an item with no children, or with nothing but
    // whitespace, takes the marker directly.
    ZuNode* container = item;
    for (ZuNode* node = item->getFirstChild(); node;) {
        if (node->getNodeType() == ZuCommonNS::ZuNodeType::text &&
            ZuCommonNS::ZuChar::isEmptyOrWhitespace(node->getText())) {
            // Whitespace between tags is passed over before container is updated, so it never
            // counts as the first line's content.
            node = nextAfterSubtree(node, item);
            continue;
        }
        container = node->getParentNode();
        auto* element = zu_cast<XcssElement>(node);
        // A marker placed by an earlier call ends the search at its parent, so asking again leads
        // to the same box.
        if (element && element->isA(MarkerPseudoElement::s_typeID))
            return container;
        if (element) {
            // The rules are applied before the display model and the float property are read,
            // because the search may reach an element that has not been formatted yet.
            element->applyCssRules(false, true);
            DisplayModel* model = element->getDisplayModel();
            if (!model || model->getName() == name::none) {
                node = nextInDocument(node, item);
                continue;
            }
            if (model->getName() == name::table)
                return container;
            // In li > ul > li the container is the ul when the inner li is reached, so the outer
            // li is returned. The outer marker then goes in front of the nested list and not
            // inside it.
            if (model->getName() == name::list_item)
                return container->getParentNode();
            if (element->getFloatProperty() != name::none) {
                // The float's whole subtree is skipped and the container goes back to the item, so
                // content after the float decides where the marker goes.
                container = item;
                node = nextAfterSubtree(node, item);
                continue;
            }
        }
        const auto* object = zu_cast<FObject>(node);
        // Text and inline elements are not blocks, so they end the search at their parent. In li >
        // p > text, the p is a block and the walk enters it; the text then returns p. A parent
        // without a display model cannot hold the marker, and the walk goes on.
        if (!(object && object->isBlock()) && hasDisplayModel(container))
            return container;
        container = item;
        node = nextInDocument(node, item);
    }
    return container;
}

// A marker among the leading children of `container`, looking into auto-inserted wrappers; null when none.
XcssElement* existingMarker(ZuNode* container)
{
    ZuNode* first = container->getFirstChild();
    if (auto* marker = zu_cast<XcssElement>(first); marker && marker->isA(MarkerPseudoElement::s_typeID))
        return marker;
    for (ZuNode* node = first; node;) {
        auto* object = zu_cast<FObject>(node);
        if (!object) {
            node = node->getNextSibling();
            continue;
        }
        if (object->isA(MarkerPseudoElement::s_typeID))
            return static_cast<XcssElement*>(object);
        // Descends into an auto-inserted wrapper that has children; an empty one is stepped past
        // like any other sibling. Once inside a wrapper the walk follows the siblings there and
        // does not climb back out.
        node = object->isAutoIns() && object->getFirstChild() ? object->getFirstChild() : node->getNextSibling();
    }
    return nullptr;
}

} // namespace

XcssDocument::XcssDocument(Formatter* owner)
    : FOTree(owner), m_styleSheets(makeZu<StyleSheetList>()), m_ruleIndex(std::make_unique<RuleIndex>())
{
}

// Defined here, where RuleIndex is a complete type, as std::unique_ptr needs that to delete it.
XcssDocument::~XcssDocument() = default;

void XcssDocument::destroy() const
{
    // Before the tree goes, while the whole document is there for the elements that this frees. Every listed element
    // gives up what it keeps before any of it is let go, so that none freed by that is listed.
    std::vector<ZuPtr<XcssElement>> kept;
    // The exchange empties the member before the loop starts, so the loop runs over its own list
    // and the document no longer refers to these elements.
    for (XcssElement* element : std::exchange(m_stringKeepers, {}))
        element->giveUpKeptStrings(kept);
    // Without this explicit clear the references would last until the function returns, after the
    // tree has been destroyed.
    kept.clear();
    FOTree::destroy();
}

// Brings the index up to date with the sheet list and returns it. The reference is to the
// document's own index, which a later call may extend or clear.
const RuleIndex& XcssDocument::getRuleIndex()
{
    const int sheets = m_styleSheets->getLength();
    // Sheets are expected to be added at the end, as the counts alone are compared. With 3 indexed
    // and 5 listed, items 3 and 4 are added; with 3 indexed and 2 listed, the index is cleared and
    // items 0 and 1 are read again.
    if (m_indexedSheets == 0 || m_indexedSheets > sheets) {
        m_ruleIndex->clear();
        m_indexedSheets = 0;
    }
    for (; m_indexedSheets < sheets; ++m_indexedSheets)
        m_ruleIndex->addStyleSheet(zu_cast<CSSStyleSheet>(m_styleSheets->item(m_indexedSheets)), getFormatter());
    return *m_ruleIndex;
}

// --- Factories.

ZuPtr<ZuElement> XcssDocument::createElementNS(ZuName namespaceUri, ZuName prefix, ZuName localName)
{
    if (namespaceUri == name::ns_css)
        return ZuPtr<ZuElement>(createPseudoElement(localName).get());
    if (namespaceUri == name::ns_fo || namespaceUri == name::ns_extensions) {
        // A document whose root is fo:root is built of XSL-FO objects; XSL-FO names inside a CSS document are
        // CSS elements like any other.
        auto* root = zu_cast<FObject>(getDocumentElement());
        // With no root yet, the element being made is taken as the root to be: fo:root starts an
        // XSL-FO tree, while fo:block or an extension element becomes an XcssElement.
        const bool foDocument =
            root ? !root->isCSS() && root->getNamespaceUri() == name::ns_fo && root->getLocalName() == name::root
                 : namespaceUri == name::ns_fo && localName == name::root;
        if (foDocument)
            return FOTree::createElementNS(namespaceUri, prefix, localName);
    }
    return makeZu<XcssElement>(this, namespaceUri, prefix, localName);
}

ZuPtr<ZuNode> XcssDocument::createTextNodeElement(const UnicodeString& text, ZuNode* parent)
{
    // The text class follows the parent's class, so text under an XSL-FO object, or with no parent
    // given, is left to the base tree.
    if (parent && parent->isA(XcssElement::s_typeID))
        return makeZu<XcssText>(this, text);
    return FOTree::createTextNodeElement(text, parent);
}

ZuPtr<GyrText::BidiElement> XcssDocument::createBidiOverrideElement()
{
    return ZuPtr<GyrText::BidiElement>(createPseudoElement(name::anonymous, name::bidi_override).get());
}

// Never returns null: a name without a class of its own gets a plain XcssPseudoElement. The node
// is not yet in the tree, and inserting it is up to the caller.
ZuPtr<XcssElement> XcssDocument::createPseudoElement(ZuName pseudoName)
{
    ZuPtr<XcssElement> element;
    bool hidden = false;
    switch (pseudoName) {
    case name::before:
        element = make<BeforePseudoElement>(this, pseudoName);
        break;
    case name::after:
        element = make<AfterPseudoElement>(this, pseudoName);
        break;
    case name::marker:
        element = make<MarkerPseudoElement>(this, pseudoName);
        break;
    case name::footnote_call:
        element = make<FootnoteCallPseudoElement>(this, pseudoName);
        break;
    case name::footnote_marker:
        element = make<FootnoteMarkerPseudoElement>(this, pseudoName);
        break;
    case name::sidenote_call:
        element = make<SidenoteCallPseudoElement>(this, pseudoName);
        break;
    case name::sidenote_marker:
        element = make<SidenoteMarkerPseudoElement>(this, pseudoName);
        break;
    case name::first_letter:
        element = make<FirstLetterPseudoElement>(this, pseudoName);
        break;
    case name::first_line:
        element = make<FirstLinePseudoElement>(this, pseudoName);
        break;
    case name::anonymous:
        element = make<AnonymousPseudoElement>(this, pseudoName);
        break;
    case name::font_face:
        element = make<XcssFontFace>(this, pseudoName);
        hidden = true;
        break;
    case name::script_font:
        element = make<XcssScriptFont>(this, pseudoName);
        hidden = true;
        break;
    case name::counter_style:
        element = make<XcssCounterStyle>(this, pseudoName);
        hidden = true;
        break;
    case name::page_master:
        element = make<XcssPageMaster>(this, pseudoName);
        hidden = true;
        break;
    case name::page_master_set:
        element = make<XcssPageMasterSet>(this, pseudoName);
        hidden = true;
        break;
    case name::page_margin_master:
        element = make<XcssPageMarginMaster>(this, pseudoName);
        hidden = true;
        break;
    // The footnote and sidenote masters leave hidden false, so unlike the other page masters their
    // display model is not forced to none.
    case name::page_footnote_master:
        element = make<XcssPageFootnoteMaster>(this, pseudoName);
        break;
    case name::page_sidenote_master:
        element = make<XcssPageSidenoteMaster>(this, pseudoName);
        break;
    default:
        element = make<XcssPseudoElement>(this, pseudoName);
        break;
    }
    // Holders never produce areas through the main loop.
    if (hidden)
        element->setDisplayModel(name::none, true);
    return element;
}

ZuPtr<XcssElement> XcssDocument::createPseudoElement(ZuName pseudoName, ZuName display)
{
    ZuPtr<XcssElement> element = createPseudoElement(pseudoName);
    // Display is stored as an explicit value first, so that the computed value is worked out from
    // it.
    element->setExplicitProperty(fp::display, ZuValue(display));
    element->setComputedProperty(fp::display);
    return element;
}

// Returns the item's marker, made or refilled with the text. The result is null when the element
// is not an XcssElement, and can be null during reflow.
XcssElement* XcssDocument::makeMarkerPseudoElement(ZuName markerName, FObject* element, const UnicodeString& text)
{
    auto* item = zu_cast<XcssElement>(element);
    if (!item)
        return nullptr;
    ZuNode* container = item;
    // An inside marker belongs to the item's own content, so the search for the box with the first
    // line is needed for other positions alone.
    if (item->getComputedProperty(fp::list_style_position, nullptr).getNameValue() != name::inside)
        container = markerContainer(item);

    XcssElement* marker = existingMarker(container);
    // During reflow the tree is left as it is: a marker found is returned with its old text, and
    // none is made when there is none.
    if (const FContext* context = getFormatter() ? getFormatter()->getContext() : nullptr;
        context && context->m_reflowing)
        return marker;
    ZuPtr<XcssElement> made;
    if (!marker) {
        made = createPseudoElement(markerName);
        marker = made.get();
        container->insertBefore(marker, container->getFirstChild());
    } else {
        // A reused marker is emptied first; otherwise changing "1." to "2." would leave "1.2.". It
        // keeps the pseudo-element name it was made with.
        marker->deleteAllChildNodes();
    }
    marker->appendChild(createTextNodeElement(text, marker).get());
    return marker;
}

// --- @-rules.

int XcssDocument::collectFontFaceRules(CSSRuleList& out, CollectedRule kind) const
{
    // Origin is the outer loop, so the output runs from default through author to user sheets,
    // with list order kept inside an origin. Callers rely on later rules having precedence.
    for (const StyleSheet::CascadingOrigin origin :
         {StyleSheet::ORIGIN_DEFAULT, StyleSheet::ORIGIN_AUTHOR, StyleSheet::ORIGIN_USER})
        for (const ZuPtr<StyleSheet>& entry : m_styleSheets->items)
            if (auto* sheet = zu_cast<CSSStyleSheet>(entry.get()); sheet && sheet->cascadingOrigin == origin)
                collectFontFaceRulesSub(sheet->cssRules.get(), out, kind);
    // The length counts whatever the caller already had in the list, since rules are appended to
    // it.
    return out.getLength();
}

// Recurses into imports and media blocks at the point where they stand, so an imported sheet's
// rules precede those that follow the import.
void XcssDocument::collectFontFaceRulesSub(const CSSRuleList* rules, CSSRuleList& out, CollectedRule kind) const
{
    if (!rules)
        return;
    const Formatter* formatter = getFormatter();
    for (const ZuPtr<CSSRule>& rule : rules->rules) {
        switch (rule->getType()) {
        case CSSRule::IMPORT_RULE: {
            auto* import = static_cast<CSSImportRule*>(rule.get());
            // An import with no sheet attached adds nothing, and neither does one whose media do
            // not match the formatter.
            if (import->styleSheet && XcssFormatter::isMediaEnableForFormatter(formatter, import->media.get()))
                collectFontFaceRulesSub(import->styleSheet->cssRules.get(), out, kind);
            break;
        }
        case CSSRule::MEDIA_RULE: {
            auto* media = static_cast<CSSMediaRule*>(rule.get());
            if (XcssFormatter::isMediaEnableForFormatter(formatter, media->media.get()))
                collectFontFaceRulesSub(media->cssRules.get(), out, kind);
            break;
        }
        case CSSRule::FONT_FACE_RULE:
        case CSSRule::SCRIPT_FONT_RULE:
            if (kind == CollectedRule::FontFaces)
                out.append(rule.get());
            break;
        case CSSRule::COUNTER_STYLE_RULE:
            if (kind == CollectedRule::CounterStyles)
                out.append(rule.get());
            break;
        default:
            break;
        }
    }
}

void XcssDocument::applyCssFontFaceRules()
{
    CSSRuleList rules;
    collectFontFaceRules(rules, CollectedRule::FontFaces);
    auto* root = zu_cast<XcssElement>(getDocumentElement());
    if (!root)
        return;
    for (const ZuPtr<CSSRule>& rule : rules.rules) {
        auto* fontRule = static_cast<CSSFontFaceRule*>(rule.get());
        ZuPtr<XcssElement> made =
            createPseudoElement(rule->getType() == CSSRule::FONT_FACE_RULE ? name::font_face : name::script_font);
        auto* holder = static_cast<XcssPseudoElement*>(made.get());
        // Inserting at the front reverses the holders in the tree: rules A and B end up as B, A.
        // Their properties are still applied in rule order, A before B.
        root->insertBefore(holder, root->getFirstChild());
        holder->addAndApplyCssRulesProperty(fontRule->style.get());
        // Relative sources resolve against the sheet the rule stands in.
        if (!holder->hasExplicitProperty(fp::base_uri))
            if (CSSStyleSheet* sheet = rule->getOwningStyleSheet())
                holder->setExplicitProperty(fp::base_uri, ZuValue(sheet->getUri().toString()));
        // Called directly because the holder's display model is none.
        holder->startFormatting();
    }
}

// Applies the winning rule for the name, then looks the style up. It also serves names that no
// rule defines, as the lookup runs whether or not a rule matched.
const ZuCommonNS::ZuUtil::CounterStyle* XcssDocument::applyCssCounterStyleRule(ZuName styleName)
{
    Formatter* formatter = getFormatter();
    CSSRuleList rules;
    collectFontFaceRules(rules, CollectedRule::CounterStyles);
    // Goes from the last rule to the first, so a user rule is tried before an author rule of the
    // same name, and a later rule before an earlier one.
    for (auto rule = rules.rules.rbegin(); rule != rules.rules.rend(); ++rule) {
        auto* counterRule = static_cast<CSSCounterStyleRule*>(rule->get());
        CSSStyleDeclaration* block = counterRule->style.get();
        if (counterRule->name != styleName || !block || block->appliedAndFailed)
            continue;
        // Formatting the holder may ask for the same style again; this mark ends such a cycle with
        // null instead of recursing without end.
        if (block->beingApplied)
            return nullptr;
        block->beingApplied = true;
        ZuPtr<XcssElement> made = createPseudoElement(name::counter_style);
        auto* holder = static_cast<XcssCounterStyle*>(made.get());
        holder->setName(styleName);
        holder->addAndApplyCssRulesProperty(block);
        holder->startFormatting();
        block->beingApplied = false;
        if (!holder->hasError())
            break;
        // A failed rule is remembered on its block, so later calls skip it, and the loop falls
        // back to the next earlier rule of that name.
        block->appliedAndFailed = true;
    }
    const ZuCommonNS::ZuUtil::CounterStyle* style =
        formatter ? formatter->getCounterStyle(styleName)
                  : ZuCommonNS::ZuUtil::getPredefinedCounterStyle(styleName, nullptr);
    if (style && formatter) {
        const ZuName fallback = style->getFallback();
        // Follows the fallback chain: if a falls back to b and b to c, this call applies b, whose
        // own call applies c. A style that is its own fallback, or one the formatter already has,
        // ends the chain.
        if (!fallback.isEmpty() && fallback != styleName && !formatter->getCounterStyle(fallback))
            applyCssCounterStyleRule(fallback);
    }
    return style;
}

// Returns the set under the root element, or null without an XcssElement root. With remake, the
// search is skipped and a new set is always made.
XcssPageMasterSet* XcssDocument::makePageMasterSet(bool remake)
{
    auto* root = zu_cast<XcssElement>(getDocumentElement());
    if (!root)
        return nullptr;
    XcssPageMasterSet* set = nullptr;
    if (!remake)
        for (ZuNode* child = root->getFirstChild(); child; child = child->getNextSibling()) {
            auto* element = zu_cast<XcssElement>(child);
            if (!element)
                continue;
            // Generated holders stand at the front of the root, so the first real element ends the
            // search. Text nodes fail the cast above and are passed over.
            if (!element->isPseudoElement())
                break;
            if ((set = zu_cast<XcssPageMasterSet>(element)))
                break;
        }
    // Runs before the page rules are applied, so the font holders are already in place by then.
    applyCssFontFaceRules();
    if (!set) {
        ZuPtr<XcssElement> made = createPseudoElement(name::page_master_set);
        set = static_cast<XcssPageMasterSet*>(made.get());
        // The set is put in the tree before its page rules are applied, and in front of the font
        // holders just inserted.
        root->insertBefore(set, root->getFirstChild());
        set->applyCssPageRules();
        // The document takes over the reference it made, as the root holds one of its own.
        m_pageMasterSet = ZuPtr<XcssPageMasterSet>::adopt(static_cast<XcssPageMasterSet*>(made.detach()));
        return set;
    }
    // A set found in the tree is kept as it is; its page rules are not applied again.
    m_pageMasterSet = set;
    return set;
}

} // namespace GyrEngine
