// HTML elements: style-sheet associations of `link` and `style`, attributes that become properties, the fixed
// displays of reserved elements, HTML identity and language, and the table content model.
#include "css/XhtmlElement.h"

#include "common/ZuChar.h"
#include "common/ZuLang.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "common/ZuXmlParser.h"
#include "css/CSSStyleSheet.h"
#include "css/DisplayModel.h"
#include "css/MediaList.h"
#include "css/StyleSheetList.h"
#include "css/StyleSheetPI.h"
#include "css/XcssFormatter.h"
#include "css/XhtmlDocument.h"
#include "engine/Formatter.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "properties/FPPrefix.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The elements HTML reserves a display for, and the other forms of that display a sheet may give without a word.
struct FixedDisplay
{
    ZuName element;
    ZuName display;
    // Empty when the reserved display has no second form; meta is the one entry that fills it,
    // with none.
    ZuName alsoAccepted;
};

const FixedDisplay s_fixedDisplays[] = {
    {name::head, name::none, {}},   {name::link, name::none, {}},         {name::base, name::none, {}},
    {name::script, name::none, {}}, {name::title, name::none, {}},        {name::style, name::none, {}},
    {name::html, name::root, {}},   {name::meta, name::meta, name::none},
};

// Answers null for an element without a reserved display, which applyDisplayModel takes as leave
// to follow the sheet. The result points into the static table, so nobody frees it.
const FixedDisplay* fixedDisplayOf(ZuName element)
{
    for (const FixedDisplay& entry : s_fixedDisplays)
        if (entry.element == element)
            return &entry;
    return nullptr;
}

// A head accepts none or the extension-prefixed none; a meta accepts meta, its prefixed form, and
// plain none. The emptiness test keeps an empty display from matching an entry that has no second
// form.
bool isAcceptedForm(const FixedDisplay& fixed, ZuName display)
{
    return display == fixed.display || display == FPName::makeCssName(FPPrefix::EXTENSION, fixed.display) ||
           (!fixed.alsoAccepted.isEmpty() && display == fixed.alsoAccepted);
}

// The CSS-wide keywords that stand for the initial value, and the one that stands for the parent's.
bool isInitialKeyword(ZuName display)
{
    // Display is not an inherited property, so unset comes to the same as initial here. The
    // keyword inherit is left to applyDisplayModel, which needs the parent's value for it.
    return display == name::initial || display == name::unset || display == name::default_;
}

// The lower-cased words of an attribute.
std::vector<ZuName> wordsOf(const UnicodeString& text)
{
    UnicodeString lower(text);
    lower.toLower();
    std::vector<ZuName> words;
    ZuCommonNS::ZuTokenizer tokens(lower, ZuCommonNS::ZuTokenizer::css);
    // Tokens that are not names, such as numbers, are dropped, so a rel of "Alternate StyleSheet
    // 2" leaves the two words alternate and stylesheet.
    while (tokens.hasMoreTokens())
        if (const ZuValue token = tokens.nextTokenValue(); token.isName())
            words.push_back(token.getNameValue());
    return words;
}

bool contains(const std::vector<ZuName>& words, ZuName word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether an HTML element's local name is one of these.
bool isNamed(const FObject* object, std::initializer_list<ZuName> names)
{
    // Callers may hand in any formatting object, or null for a missing previous sibling as
    // acceptFooter does; what does not cast to an HTML element matches no name.
    const auto* element = zu_cast<XhtmlElement>(object);
    return element && std::find(names.begin(), names.end(), element->getLocalNameLow()) != names.end();
}

// Serves both as the type that applyCssRules accepts on a style element and as the type recorded
// when the attribute is missing.
const UnicodeString s_textCss(u"text/css");

} // namespace

// --- Identity.

bool XhtmlElement::isBody() const
{
    return getLocalNameLow() == name::body;
}

// True for the document element whatever its name, and for an html element at any depth, so an
// html wrapped in another top element counts as a root too.
bool XhtmlElement::isRoot() const
{
    const ZuNode* parent = getParentNode();
    return (parent && parent->isDocument()) || getLocalNameLow() == name::html;
}

UnicodeString XhtmlElement::getClassName() const
{
    return getAttributeNS(ZuName(), name::class_);
}

// With xmlId the id is read from the XML namespace, otherwise from the plain attribute; neither
// stands in for the other. An empty text gives an empty name.
ZuName XhtmlElement::getId(bool xmlId) const
{
    const UnicodeString text = xmlId ? getAttributeNS(name::ns_xml, name::id) : getAttributeNS(ZuName(), name::id);
    return text.isEmpty() ? ZuName() : ZuName(text);
}

XhtmlDocument* XhtmlElement::getXhtmlDocument() const
{
    return zu_cast<XhtmlDocument>(getOwnerDocument());
}

// The walk starts at the element itself and ends at the first node that is not an HTML element, so
// an ancestor beyond a foreign element is not found.
bool XhtmlElement::isInsideElementOf(ZuName localName) const
{
    for (const ZuNode* node = this; node; node = node->getParentNode()) {
        const auto* element = zu_cast<XhtmlElement>(node);
        if (!element)
            break;
        if (element->getLocalNameLow() == localName)
            return true;
    }
    return false;
}

// The element's own attributes come first, then the parent's answer, then the parser's default
// language, and last the language and country properties. An element with a parent element returns
// what that parent answers, so the last two sources are reached at the top of the chain.
ZuCommonNS::ZuLang XhtmlElement::getLang(bool forSelectors) const
{
    const bool xhtmlSyntax = isXHTMLSyntax();
    const bool hasLang = hasAttributeNS(ZuName(), name::lang);
    const bool hasXmlLang = hasAttributeNS(name::ns_xml, name::lang);
    // XHTML syntax prefers xml:lang and HTML syntax prefers lang. Presence decides and not
    // content: an empty lang attribute ends the search instead of passing on to the parent.
    if (xhtmlSyntax ? hasXmlLang : hasLang)
        return ZuCommonNS::ZuLang(xhtmlSyntax ? getAttributeNS(name::ns_xml, name::lang)
                                              : getAttributeNS(ZuName(), name::lang));
    // The less preferred attribute. In HTML syntax xml:lang is ignored for selectors: an element
    // with just xml:lang="fr" answers fr for formatting, but takes its parent's language when a
    // selector asks.
    if (xhtmlSyntax ? hasLang : hasXmlLang && !forSelectors)
        return ZuCommonNS::ZuLang(xhtmlSyntax ? getAttributeNS(ZuName(), name::lang)
                                              : getAttributeNS(name::ns_xml, name::lang));
    if (const XcssElement* parent = getParentElement(true))
        return parent->getLang(forSelectors);
    if (const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument() ? getOwnerDocument()->getParser() : nullptr)
        if (const UnicodeString language = parser->getDefaultLanguage(); !language.isEmpty())
            return ZuCommonNS::ZuLang(language);
    // A null value and the keyword none both become empty text, so that none is not taken for a
    // language or country code.
    const auto text = [this](FPName property) {
        const ZuValue value = getComputedProperty(property, nullptr);
        return value.isNull() || value.getNameValue() == name::none ? UnicodeString() : value.toString();
    };
    return ZuCommonNS::ZuLang(text(fp::language), text(fp::country));
}

// --- Building the tree.

bool XhtmlElement::appendChildEx(ZuNode* child)
{
    // The base is set before the child goes in. Once the attribute is there, later children skip
    // this step, and a base written in the source is kept.
    if (getLocalNameLow() == name::html && !hasAttributeNS(name::ns_xml, name::base))
        if (const ZuCommonNS::ZuXmlParser* parser = getOwnerDocument()->getParser()) {
            setAttributeEx(name::ns_xml, name::xml, name::base, parser->getDocumentUri());
            // Tells this base apart from one that the source gave.
            m_suppliedBase = true;
        }
    return XcssElement::appendChildEx(child);
}

// Until a display model is set, the element name decides: table structure refuses text, while
// cells and captions, which are not in the list, take it. Afterwards the general rule for the
// display applies.
bool XhtmlElement::canAppendChildText() const
{
    if (getDisplayModel())
        return XcssElement::canAppendChildText();
    return !isNamed(this, {name::table, name::tbody, name::thead, name::tfoot, name::tr, name::col, name::colgroup});
}

// --- The cascade.

FObject* XhtmlElement::applyCssRules(bool temporary, bool check)
{
    // The order matters: sheets are attached and attribute properties set before the base class
    // runs the cascade, so that this element's own cascade can see them. A link waits until after
    // it, because its association reads a computed property.
    attachStyle();
    switch (getLocalNameLow()) {
    case name::html:
    case name::body:
        // Calling this for both elements is no double work: an attached list is cleared, and an
        // empty one returns at once.
        attachStylesheets();
        break;
    case name::style:
        if (!m_associated) {
            const UnicodeString type = getAttributeNS(ZuName(), name::type);
            if (type.isEmpty() || type == s_textCss)
                addStylesheetStyle();
            // Set even when the type is not CSS, so that a repeated cascade of the same element
            // neither adds its sheet twice nor looks at the type again.
            m_associated = true;
        }
        break;
    case name::base:
        applyBaseElement();
        break;
    case name::table:
        if (const UnicodeString summary = getAttributeNS(ZuName(), name::summary); !summary.isEmpty())
            setExplicitProperty(fp::table_summary, ZuValue(summary));
        break;
    case name::th:
        applyCellAttribute(name::scope, fp::scope);
        applyCellAttribute(name::headers, fp::headers);
        break;
    case name::td:
        applyCellAttribute(name::headers, fp::headers);
        break;
    default:
        break;
    }
    FObject* next = XcssElement::applyCssRules(temporary, check);
    // A link outside the head makes no association. Inside it, the mark is set whatever
    // addStylesheetLink decides, so a link rejected for its rel or media is not tried again.
    if (getLocalNameLow() == name::link && !m_associated && isInsideElementOf(name::head)) {
        addStylesheetLink();
        m_associated = true;
    }
    return next;
}

// Gives the base URI to the siblings that follow and, from a base directly in the head, to the
// body. An explicit base already there is kept, so with two base elements the first one wins: the
// second finds the body and the later siblings taken.
void XhtmlElement::applyBaseElement()
{
    const UnicodeString href = getAttributeNS(ZuName(), name::href);
    if (href.isEmpty())
        return;
    const ZuValue base(href);
    if (isNamed(zu_cast<FObject>(getParentNode()), {name::head}))
        if (XhtmlDocument* document = getXhtmlDocument())
            if (XcssElement* body = document->getBody(); body && !body->hasExplicitProperty(fp::base_uri))
                body->setExplicitProperty(fp::base_uri, base);
    for (ZuNode* sibling = getNextSibling(); sibling; sibling = sibling->getNextSibling())
        if (auto* element = zu_cast<XcssElement>(sibling); element && !element->hasExplicitProperty(fp::base_uri))
            element->setExplicitProperty(fp::base_uri, base);
}

// An attribute that is absent, empty or parsed as the number zero leaves the property unset. So
// scope="col" sets the property, and headers="0" does not.
void XhtmlElement::applyCellAttribute(ZuName attribute, FPName property)
{
    if (!hasAttributeNS(ZuName(), attribute))
        return;
    const UnicodeString text = getAttributeNS(ZuName(), attribute);
    const ZuValue value = ZuCommonNS::ZuParser::parse(text);
    if (text.isEmpty() || (value.isNumber() && value.getRealValue() == 0))
        return;
    setExplicitProperty(property, value);
}

// --- Style-sheet associations.

void XhtmlElement::addStylesheetLink()
{
    const std::vector<ZuName> rel = wordsOf(getAttributeNS(ZuName(), name::rel));
    const UnicodeString href = getAttributeNS(ZuName(), name::href);
    // This word takes precedence: a link that also says stylesheet is applied as configuration and
    // makes no style-sheet record.
    if (contains(rel, name::formatter_config)) {
        applyFormatterConfig(href);
        return;
    }
    if (!contains(rel, name::stylesheet))
        return;
    const UnicodeString media = getAttributeNS(ZuName(), name::media);
    // An empty media attribute sets no limit. A sheet for media the formatter does not serve is
    // dropped here and never reaches the pending list.
    if (!media.isEmpty() && !isMediaEnableForFormatter(MediaList::create(media).get()))
        return;
    XhtmlDocument* document = getXhtmlDocument();
    if (!document)
        return;

    auto record = ZuCommonNS::makeZu<StyleSheetPI>();
    record->setStyleSheetLink(true);
    record->setHref(href);
    record->setType(getAttributeNS(ZuName(), name::type));
    record->setTitle(getAttributeNS(ZuName(), name::title));
    record->setMedia(media);
    // Without a charset attribute the linked sheet is recorded with the encoding of the document
    // that links to it.
    UnicodeString charset = getAttributeNS(ZuName(), name::charset);
    if (charset.isEmpty())
        if (const ZuCommonNS::ZuXmlParser* parser = document->getParser())
            charset = parser->getEncoding();
    record->setCharset(charset);
    record->setAlternate(contains(rel, name::alternate));
    const ZuUri documentBase(document->getBaseUri());
    // The computed base is resolved against the document's own, and attachStylesheets later
    // resolves the href against the result. This is why the link is handled after its cascade.
    record->setBase(ZuUri(documentBase, getComputedProperty(fp::base_uri, nullptr).toString()));
    // The position in the list shared with style elements: after two earlier associations this one
    // gets 2, which keeps document order across both kinds.
    record->setOrder(static_cast<int>(document->pendingStyleSheets.size()));
    record->setLineNumberOffset(getSourceLineNumber());
    // For a link this slot holds the element itself and not a sheet. Code that reads it must test
    // isStyleSheetLink first, as attachStylesheets does.
    record->setStyleSheet(ZuPtr<ZuCommonNS::ZuRCObject>(this));
    document->pendingStyleSheets.push_back(record);
}

// The sheet is filled from the element's text at once, but joins the document's sheets only when
// attachStylesheets runs. Unlike for a link, media is not tested here; it is stored on both the
// sheet and the record.
void XhtmlElement::addStylesheetStyle()
{
    XhtmlDocument* document = getXhtmlDocument();
    if (!document)
        return;
    auto sheet = ZuCommonNS::makeZu<CSSStyleSheet>();
    sheet->cascadingOrigin = StyleSheet::ORIGIN_AUTHOR;
    sheet->ownerNode = this;
    sheet->formatter = document->getFormatter();
    if (const ZuCommonNS::ZuXmlParser* parser = document->getParser())
        sheet->encoding = parser->getEncoding();
    const UnicodeString media = getAttributeNS(ZuName(), name::media);
    sheet->media = MediaList::create(media);
    sheet->title = getAttributeNS(ZuName(), name::title);
    const int line = getSourceLineNumber();
    sheet->lineNumberOffset = line > 0 ? line - 1 : 0;
    // Comes after the formatter, encoding, media and line offset are set, so that they are in
    // place when the sheet receives its text.
    sheet->setCssText(sheet->formatter, getInnerText());

    auto record = ZuCommonNS::makeZu<StyleSheetPI>();
    record->setStyleSheetStyle(true);
    const UnicodeString type = getAttributeNS(ZuName(), name::type);
    record->setType(type.isEmpty() ? s_textCss : type);
    record->setTitle(sheet->title);
    record->setMedia(media);
    record->setOrder(static_cast<int>(document->pendingStyleSheets.size()));
    record->setLineNumberOffset(sheet->lineNumberOffset);
    // The record's reference keeps the sheet alive once the local pointer goes out of scope.
    record->setStyleSheet(ZuPtr<ZuCommonNS::ZuRCObject>(sheet.get()));
    document->pendingStyleSheets.push_back(record);
}

// Empties the pending list into the formatter and the document: linked sheets go through the
// formatter by URI, sheets of style elements straight into the document's list. Without a
// formatter the linked ones are passed over and the others are still inserted.
void XhtmlElement::attachStylesheets()
{
    XhtmlDocument* document = getXhtmlDocument();
    if (!document || document->pendingStyleSheets.empty())
        return;
    Formatter* formatter = document->getFormatter();
    StyleSheetPI::List chosen;
    // The preferred title, user sheet and view mode take part in the choice; without a formatter
    // all three are empty.
    StyleSheetPI::sortStyleSheetPIs(&document->pendingStyleSheets, &chosen, StyleSheetPI::SortParam::CSS_ONLY,
                                    formatter ? formatter->m_preferredStyleSheetTitle : UnicodeString(),
                                    formatter ? formatter->m_userStyleSheetUri.toString() : UnicodeString(),
                                    formatter ? formatter->m_viewMode : UnicodeString());
    for (const ZuPtr<StyleSheetPI>& record : chosen) {
        if (!record->isCSS())
            continue;
        if (record->isStyleSheetLink) {
            const ZuUri uri(record->base, record->href);
            // A sheet the file-access limit refuses is reported as such, and not as one that cannot be loaded.
            if (formatter && CSSStyleSheet::checkFileAccess(formatter, uri))
                formatter->attachAuthorCSS(uri, record->lineNumberOffset, record->charset);
        } else if (auto* sheet = zu_cast<CSSStyleSheet>(record->styleSheet.get())) {
            document->getStyleSheets()->insertItem(sheet, -1);
        }
    }
    // Records that were not chosen go too, so a later call does not reconsider them, and the order
    // numbers of later associations start again from 0.
    document->pendingStyleSheets.clear();
}

// --- Displays.

void XhtmlElement::applyDisplayModel(bool check)
{
    // A reserved element gets its fixed display whatever the sheet says, and a differing value is
    // merely reported. With display: block on a head, the model is still none and an error names
    // both displays. Other elements take the resolved value.
    const FixedDisplay* fixed = fixedDisplayOf(getLocalNameLow());
    // The run gives the root its model before the cascade; what a sheet says of it is still checked, once.
    if (getDisplayModel() && (!fixed || m_displayChecked))
        return;
    ZuName display;
    static const FPName::StoredAttribute s_display = FPName(fp::display).storedAttribute(true);
    // With no display given, a reserved element resolves to its own fixed display, which the check
    // below accepts without an error.
    if (!hasExplicitAttribute(s_display) && !hasComputedProperty(fp::display)) {
        // A ruby is a ruby without a sheet to say so; any other element is inline.
        display = fixed ? fixed->display : getLocalNameLow() == name::ruby ? ZuName(name::ruby) : ZuName(name::inline_);
    } else {
        display = ownKeywordValue(fp::display).getNameValue();
        if (isInitialKeyword(display))
            display = getInitialPropertyValue(fp::display).getNameValue();
        else if (display == name::inherit)
            display = inheritedPropertyValue(fp::display).getNameValue();
    }
    if (!fixed) {
        setDisplayModel(display, check);
        return;
    }
    if (!getDisplayModel())
        setDisplayModel(fixed->display, check);
    // Without a model the element is not marked as checked, so a later call can try again.
    if (!getDisplayModel())
        return;
    // Marked before the comparison, so a rejected display is reported once and not on each
    // cascade.
    m_displayChecked = true;
    if (isAcceptedForm(*fixed, display))
        return;
    if (fixed->display == name::root)
        issueError(QmEngineErrorCode::CssDisplayOfRoot, UnicodeString(), display.toString());
    else
        issueError(QmEngineErrorCode::CssDisplayOfReservedElement, fixed->display.toString(), display.toString(),
                   getLocalName().toString());
}

void XhtmlElement::afterFormatting()
{
    // By now the head's content has been through its cascade, so the associations of its link and
    // style elements can be attached before what follows the head.
    if (getLocalNameLow() == name::head)
        attachStylesheets();
    XcssElement::afterFormatting();
}

// --- The table content model.

ZuName XhtmlTableElement::getComplementalChildHTML(FObject* child) const
{
    // An empty answer means that the table takes the child itself. For anything else, such as a tr
    // placed directly in a table, the answer names the row group that has to stand between.
    if (isNamed(child, {name::caption, name::col, name::colgroup, name::thead, name::tfoot, name::tbody}))
        return {};
    return name::tbody;
}

// Checks the child against its previous sibling alone. A caption may come anywhere; columns and
// the header must be first or follow a caption or columns, so a second thead right after the first
// is refused.
bool XhtmlTableElement::canAppendChildFO(FObject* child, FObject* previous) const
{
    const bool first = previous == nullptr;
    if (isNamed(child, {name::caption}))
        return true;
    if (isNamed(child, {name::col, name::colgroup, name::thead}))
        return first || isNamed(previous, {name::caption, name::col, name::colgroup});
    if (isNamed(child, {name::tfoot}))
        return acceptFooter(child, previous);
    if (isNamed(child, {name::tbody})) {
        // Bodies may follow one another. After a footer, a body is accepted only if that footer
        // was not placed after a body, as in thead, tfoot, tbody.
        if (first || isNamed(previous, {name::caption, name::col, name::colgroup, name::thead, name::tbody}))
            return true;
        const auto* footer = zu_cast<XhtmlTbodyElement>(previous);
        return isNamed(previous, {name::tfoot}) && footer && !footer->isPlacedAfterBody();
    }
    return false;
}

bool XhtmlTableElement::acceptFooter(FObject* footer, FObject* previous) const
{
    // One footer per table: the flag is set by the first that is accepted, and any further request
    // is refused. A call that answers true therefore changes the table, and asking again gives
    // false.
    if (m_tableFlag)
        return false;
    const bool afterBody = isNamed(previous, {name::tbody});
    if (!(previous == nullptr || afterBody ||
          isNamed(previous, {name::caption, name::col, name::colgroup, name::thead})))
        return false;
    // The content model is asked while the parser builds the table, and what it accepts it records.
    auto* table = const_cast<XhtmlTableElement*>(this);
    table->m_tableFlag = true;
    // A footer written after a body is marked as such, and the table is told to leave it out at
    // breaks. For thead, tbody, tfoot both happen; for thead, tfoot, tbody neither does.
    if (afterBody) {
        if (auto* group = zu_cast<XhtmlTbodyElement>(footer))
            group->m_tableFlag = true;
        table->setComputedProperty(fp::table_omit_footer_at_break, ZuValue(ZuName(name::true_)));
    }
    return true;
}

// The answers work as a chain: for a td put directly in a table, the table names tbody, the row
// group names tr, and the row takes the cell itself.
ZuName XhtmlTbodyElement::getComplementalChildHTML(FObject* child) const
{
    return isNamed(child, {name::tr}) ? ZuName() : ZuName(name::tr);
}

// Both kinds of cell are taken as they are; any other child calls for a td, not a th, around it.
ZuName XhtmlTrElement::getComplementalChildHTML(FObject* child) const
{
    return isNamed(child, {name::td, name::th}) ? ZuName() : ZuName(name::td);
}

} // namespace GyrEngine
