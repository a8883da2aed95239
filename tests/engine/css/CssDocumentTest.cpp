// CSS and HTML documents: what their factories make, HTML elements (reserved displays, style-sheet associations,
// attributes, language, the table content model), list markers, @-rule holders, CSS texts and pseudo-elements.
#include "CssCascadeFixture.h"
#include "CssDocumentFixture.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuNames.h"
#include "css/CSSFontFaceRule.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSStyleDeclaration.h"
#include "css/DisplayModel.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/FirstLinePseudoElement.h"
#include "css/StyleSheetList.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "css/XhtmlDocument.h"
#include "css/XhtmlElement.h"
#include "font/FS_FontInfo.h"
#include "font/QmFont.h"
#include "font/QmFontManager.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine::testing_css {
namespace {

using Code = QmEngineErrorCode;
using Type = Formatter::FormatterType;
namespace name = ZuCommonNS::name;

// Turns an error enumerator into the unsigned number that ZuError::getCode() answers, so that
// expected lists compare directly with the codes taken from the formatter.
unsigned code(Code c)
{
    return static_cast<unsigned>(c);
}

// --- Factories.

TEST_F(CssDocumentFolder, ElementsAreXslFoObjectsOnlyUnderFoRoot)
{
    // Nothing is formatted here: load() reads the document to its end, and the checks look at the
    // element types the factory chose while parsing.
    load("doc/page.xhtml",
         "<html xmlns='http://www.w3.org/1999/xhtml'><body>"
         "<fo:block xmlns:fo='http://www.w3.org/1999/XSL/Format'>x</fo:block>"
         "<table><tbody><tr><td>c</td></tr></tbody></table></body></html>",
         Type::Xhtml);
    // The search goes by local name, so fo:block is found without its prefix. Its namespace alone
    // does not make it a formatting object; the html root above it decides.
    XcssElement* block = find(u"block");
    ASSERT_NE(block, nullptr) << "a formatting-object name inside a CSS document is a CSS element";
    EXPECT_TRUE(block->isCSS());
    EXPECT_TRUE(find(u"table")->isA(XhtmlTableElement::s_typeID));
    EXPECT_TRUE(find(u"tbody")->isA(XhtmlTbodyElement::s_typeID));
    EXPECT_TRUE(find(u"tr")->isA(XhtmlTrElement::s_typeID));
    EXPECT_TRUE(find(u"td")->isA(XhtmlElement::s_typeID));
    EXPECT_TRUE(block->getFirstChild()->isA(XcssText::s_typeID));
}

TEST(CssDocuments, PseudoElementsAndHoldersOfEachName)
{
    CssDocument css;
    struct Case
    {
        ZuName name;
        ZuCommonNS::ZuTypeID type;
        bool hidden; // display none from the start
        // Expected answer of isContentAppliable(). It does not follow from hidden: a page margin
        // master starts with display none and still takes content.
        bool appliesContent;
    };
    // Each name is paired with the exact class the factory must make for it. The last case, a name
    // with no class of its own, ends in the base class XcssPseudoElement.
    const Case cases[] = {
        {name::before, BeforePseudoElement::s_typeID, false, true},
        {name::after, AfterPseudoElement::s_typeID, false, true},
        {name::marker, MarkerPseudoElement::s_typeID, false, true},
        {name::footnote_call, FootnoteCallPseudoElement::s_typeID, false, true},
        {name::footnote_marker, FootnoteMarkerPseudoElement::s_typeID, false, true},
        {name::sidenote_call, SidenoteCallPseudoElement::s_typeID, false, false},
        {name::sidenote_marker, SidenoteMarkerPseudoElement::s_typeID, false, true},
        {name::first_letter, FirstLetterPseudoElement::s_typeID, false, false},
        {name::first_line, FirstLinePseudoElement::s_typeID, false, false},
        {name::anonymous, AnonymousPseudoElement::s_typeID, false, true},
        {name::font_face, XcssFontFace::s_typeID, true, false},
        {name::script_font, XcssScriptFont::s_typeID, true, false},
        {name::counter_style, XcssCounterStyle::s_typeID, true, false},
        {name::page_master, XcssPageMaster::s_typeID, true, false},
        {name::page_master_set, XcssPageMasterSet::s_typeID, true, false},
        {name::page_margin_master, XcssPageMarginMaster::s_typeID, true, true}, // its content fills the box
        {name::page_footnote_master, XcssPageFootnoteMaster::s_typeID, false, false},
        {name::page_sidenote_master, XcssPageSidenoteMaster::s_typeID, false, false},
        {ZuName(u"selection"), XcssPseudoElement::s_typeID, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.name.toString()));
        ZuPtr<XcssElement> element = css.document->createPseudoElement(c.name);
        // Type IDs are compared for equality instead of asking isA(), so a known name that fell
        // through to a general base class would fail here.
        EXPECT_EQ(element->getTypeID(), c.type);
        EXPECT_TRUE(element->isPseudoElement());
        EXPECT_EQ(element->getNamespaceUri(), name::ns_css);
        EXPECT_EQ(element->getLocalName(), c.name);
        EXPECT_EQ(element->isContentAppliable(), c.appliesContent);
        // An element without a display model counts as not hidden, because the left side of && is
        // then false. Such an element passes where hidden is false and fails where it is true.
        EXPECT_EQ(element->getDisplayModel() && element->getDisplayModel()->getName() == name::none, c.hidden);
    }
    // The wrapper is handed out as a GyrText::BidiElement. The cast below shows that the same
    // object is also a CSS element, an anonymous one whose display is bidi-override.
    ZuPtr<GyrText::BidiElement> wrapper = css.document->createBidiOverrideElement();
    auto* box = zu_cast<XcssElement>(wrapper.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isA(AnonymousPseudoElement::s_typeID));
    EXPECT_EQ(box->getComputedProperty(fp::display, nullptr).getNameValue(), name::bidi_override);
}

TEST(CssDocuments, ADocumentWithoutPageRulesGetsOneDefaultMaster)
{
    CssDocument css;
    XcssElement* root = css.add(nullptr, u"doc");
    // The paragraph is there before the set is made, so a set that was merely appended would stand
    // behind it and fail the first-child check.
    css.add(root, u"para");
    // The argument asks for remaking. The three calls go true, false, true: the first makes a set,
    // the second must answer that same set, and the third must answer a different one.
    XcssPageMasterSet* set = css.document->makePageMasterSet(true);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(root->getFirstChild(), set) << "the set stands first in the document element";
    EXPECT_TRUE(set->hasPageMaster());
    EXPECT_EQ(css.document->makePageMasterSet(false), set) << "without remaking, the set there is taken";
    EXPECT_NE(css.document->makePageMasterSet(true), set);
}

// --- @counter-style rules.

TEST(CssDocuments, TheLastValidCounterStyleRuleOfANameWins)
{
    Reporter reporter;
    CssDocument css(reporter.formatter.get());
    css.add(nullptr, u"doc");
    // The three rules tell the outcomes apart by their symbol: '*' would mean the first rule won,
    // '-' the invalid last one. The expected '+' comes from the second, the last whose system is
    // valid.
    css.sheet(u"@counter-style stars { system: cyclic; symbols: '*'; }"
              u"@counter-style stars { system: cyclic; symbols: '+'; }"
              u"@counter-style stars { system: nonsense; symbols: '-'; }");
    const ZuCommonNS::ZuUtil::CounterStyle* style = css.document->applyCssCounterStyleRule(ZuName(u"stars"));
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->getSymbols(), nullptr);
    EXPECT_EQ(utf8(style->getSymbols()->front().text), "+");
    // The codes have to be taken here, before the second lookup: the check at the end expects an
    // empty list, so it counts what the second lookup reports and not what is left from the first.
    EXPECT_FALSE(reporter.codes().empty()) << "the invalid rule is reported";
    // A second lookup passes over the rule that failed.
    EXPECT_EQ(css.document->applyCssCounterStyleRule(ZuName(u"stars")), style);
    EXPECT_TRUE(reporter.codes().empty());
}

TEST(CssDocuments, CounterStylesThatFallBackOnEachOtherEnd)
{
    Reporter reporter;
    CssDocument css(reporter.formatter.get());
    css.add(nullptr, u"doc");
    // The fallbacks form a circle, a to b and back to a. Resolving one style by resolving its
    // fallback first would not come to an end, so returning from the lookup at all is part of what
    // is tested.
    css.sheet(u"@counter-style a { system: cyclic; symbols: 'a'; fallback: b; }"
              u"@counter-style b { system: cyclic; symbols: 'b'; fallback: a; }");
    const ZuCommonNS::ZuUtil::CounterStyle* a = css.document->applyCssCounterStyleRule(ZuName(u"a"));
    ASSERT_NE(a, nullptr);
    // Only a was looked up, yet b must be known to the formatter afterwards: resolving a style
    // brings in the style it falls back on.
    EXPECT_NE(reporter.formatter->getCounterStyle(ZuName(u"b")), nullptr) << "the fallback is registered too";
    EXPECT_EQ(css.document->applyCssCounterStyleRule(ZuName(u"decimal")),
              reporter.formatter->getCounterStyle(ZuName(u"decimal")))
        << "a name without a rule is the predefined style";
}

// --- HTML elements.

TEST_F(CssDocumentFolder, ReservedElementsKeepTheirDisplayWithAWarning)
{
    // Three reserved elements are given a display, but two warnings are expected. The rule for
    // meta asks for none and draws no complaint, while block on html and on title does.
    XcssDocument* document =
        load("doc/page.html", "<html><head><style>html{display:block} title{display:block} meta{display:none}"
                              "</style><meta name=a content=b><title>t</title></head><body><p>x</p></body></html>");
    formatter->startFormatting();
    // takeErrors() empties the queue, so the errors are kept and the codes copied from them.
    // Calling takeCodes() as well would find nothing, and the messages are needed further down.
    const std::vector<ZuCommonNS::ZuError> errors = takeErrors();
    std::vector<unsigned> codes;
    codes.reserve(errors.size());
    for (const ZuCommonNS::ZuError& error : errors)
        codes.push_back(error.getCode());
    EXPECT_EQ(codes, (std::vector<unsigned>{code(Code::CssDisplayOfRoot), code(Code::CssDisplayOfReservedElement)}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(utf8(errors[0].getMessage()).find("'display: block' for the root element"), std::string::npos);
    EXPECT_NE(utf8(errors[1].getMessage()).find("'display: block' for <title>, must be 'none'"), std::string::npos);
    EXPECT_EQ(find(u"html")->getDisplayModel()->getName(), name::root);
    // Its display was given as none without a warning, yet the model it ends with is the one named
    // meta, not the one named none.
    EXPECT_EQ(find(u"meta")->getDisplayModel()->getName(), name::meta);
    EXPECT_EQ(document->getHead()->getDisplayModel()->getName(), name::none);
}

TEST_F(CssDocumentFolder, HtmlElementsTakeTheDisplayTheCascadeComputed)
{
    // Asked before their turn, as a row asks its cells: a floated or absolutely positioned cell is a block, whatever
    // display it was given, and an element given none is inline.
    load("doc/page.html", "<html><head><style>td.f { float: left } td.a { position: absolute } span.b { display: "
                          "block }</style></head><body><table><tr><td id=c>c</td><td id=f class=f>f</td>"
                          "<td id=a class=a>a</td></tr></table><span id=s>s</span><span id=b class=b>b</span>"
                          "<q id=q>q</q></body></html>");
    // No page is pulled after the start, so the displays are asked for before layout has reached
    // the cells and spans.
    formatter->startFormatting();
    struct Case
    {
        const char16_t* id;
        ZuName display;
    };
    // The first cell and the bare span are the controls, with the display their element has by
    // default. Cells f and a leave the table's flow and become blocks, and b shows a given display
    // replacing inline.
    const Case cases[] = {{u"c", name::table_cell}, {u"f", name::block}, {u"a", name::block},
                          {u"s", name::inline_},    {u"b", name::block}, {u"q", name::inline_}};
    for (const Case& c : cases) {
        XcssElement* element = byId(c.id);
        ASSERT_NE(element, nullptr) << utf8(c.id);
        EXPECT_EQ(element->getDisplayPropertyValue(), c.display) << utf8(c.id);
    }
}

TEST_F(CssDocumentFolder, OnlyCssStyleElementsAreParsed)
{
    // The first style element has a foreign type and must leave no sheet behind. The third has no
    // type attribute and counts as CSS; its medium affects whether it applies, not whether it is
    // parsed.
    XcssDocument* document =
        load("doc/page.html", "<html><head><style type='text/x-other'>p{color:red}</style>"
                              "<style type='text/css'>p{color:green}</style>"
                              "<style media='screen'>p{color:blue}</style></head><body><p>x</p></body></html>");
    formatter->startFormatting();
    std::vector<std::string> texts;
    // The list may hold sheets of other origins too, so it is narrowed to author sheets before the
    // count and order are compared.
    for (const ZuPtr<StyleSheet>& entry : document->getStyleSheets()->items)
        if (auto* sheet = zu_cast<CSSStyleSheet>(entry.get()); sheet->cascadingOrigin == StyleSheet::ORIGIN_AUTHOR)
            texts.push_back(utf8(sheet->getCssText()));
    // The texts are written out from the parsed sheets, not copied from the source, so the color
    // names come back as hexadecimal values: green as #008000 and blue as #0000ff.
    EXPECT_EQ(texts, (std::vector<std::string>{"p {color: #008000;}\n", "p {color: #0000ff;}\n"}));
    // Both sheets select p with equal weight and the blue one comes later, so it would win if its
    // medium were ignored. A green result therefore shows that the medium was checked.
    find(u"p")->applyCssRules(false, true);
    EXPECT_EQ(utf8(find(u"p")->getComputedProperty(FPName(name::color), nullptr).toCssText()), "#008000")
        << "the screen sheet does not apply in print";
}

TEST_F(CssDocumentFolder, BaseElementsAndCellAttributesBecomeProperties)
{
    load("doc/page.html", "<html><head><base href='http://example.org/x/'></head><body>"
                          "<table summary='Sums'><tr><th scope=col headers=h>a</th><th scope=''>b</th>"
                          "<td headers='h1 h2'>c</td></tr></table></body></html>");
    formatter->startFormatting();
    // The base address is read from body although the base element stands in head, and no
    // applyCssRules() call is made for body here, unlike for the table and the cells below.
    EXPECT_EQ(utf8(find(u"body")->getExplicitProperty(fp::base_uri).toString()), "http://example.org/x/");
    XcssElement* table = find(u"table");
    // The element's attributes are read as explicit properties after its rules are applied, so
    // this call has to come before the checks on it; the same goes for each cell below.
    table->applyCssRules(false, true);
    EXPECT_EQ(utf8(table->getExplicitProperty(fp::table_summary).toString()), "Sums");
    auto cells = find(u"tr")->getElementsByTagName(ZuName(u"th"));
    ASSERT_EQ(cells.size(), 2u);
    auto* first = zu_cast<XcssElement>(cells[0].get());
    auto* second = zu_cast<XcssElement>(cells[1].get());
    first->applyCssRules(false, true);
    second->applyCssRules(false, true);
    // The two attributes arrive in different forms: scope as a name that can be compared with
    // name::col, headers as a string kept as written, with several ids still in one value.
    EXPECT_EQ(first->getExplicitProperty(fp::scope).getNameValue(), name::col);
    EXPECT_EQ(utf8(first->getExplicitProperty(fp::headers).toString()), "h");
    // An empty attribute must leave the property unset, not set to an empty value, so presence is
    // asked for instead of the value.
    EXPECT_FALSE(second->hasExplicitProperty(fp::scope)) << "an empty scope is none";
    XcssElement* td = find(u"td");
    td->applyCssRules(false, true);
    EXPECT_EQ(utf8(td->getExplicitProperty(fp::headers).toString()), "h1 h2");
}

TEST_F(CssDocumentFolder, XhtmlTablesGetTheirImpliedPartsAndOneFooter)
{
    // The three tables each carry one case: a has a row without a body, b has two footers behind
    // its body, and c has bare text inside a row. Formatting is not started, so the repairs seen
    // below were made while loading.
    load("doc/page.xhtml",
         "<html xmlns='http://www.w3.org/1999/xhtml'><body>"
         "<table id='a'><tr><td>1</td></tr></table>"
         "<table id='b'><tbody><tr><td>2</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot>"
         "<tfoot><tr><td>g</td></tr></tfoot></table>"
         "<table id='c'><tbody><tr>text<td>3</td></tr></tbody></table></body></html>",
         Type::Xhtml);
    auto tables = find(u"body")->getElementsByTagName(name::table);
    // The tables come in document order, so indexes 0, 1 and 2 stand for the tables with ids a, b
    // and c.
    ASSERT_EQ(tables.size(), 3u);
    auto* implied = zu_cast<XcssElement>(tables[0]->getFirstChild());
    ASSERT_NE(implied, nullptr);
    EXPECT_EQ(implied->getLocalName(), name::tbody) << "a row directly in a table is put in a body";
    auto* withFooter = zu_cast<XcssElement>(tables[1].get());
    EXPECT_EQ(withFooter->getElementsByTagName(name::tfoot).size(), 1u) << "a second footer is refused";
    EXPECT_EQ(withFooter->getComputedProperty(fp::table_omit_footer_at_break, nullptr).getNameValue(), name::true_)
        << "a footer after the body is not repeated at breaks";
    XcssElement* row = zu_cast<XcssElement>(tables[2]->getElementsByTagName(name::tr).front().get());
    EXPECT_TRUE(row->getFirstChild()->isA(XcssText::s_typeID)) << "a row takes its text, for a cell to wrap";
}

TEST_F(CssDocumentFolder, LangAttributesByDocumentSyntax)
{
    // The second paragraph has no lang of its own, so the de expected for it has to come down from
    // the html element.
    load("doc/page.html", "<html lang=de><body><p lang=fr>x</p><p>y</p></body></html>");
    EXPECT_EQ(utf8(find(u"p")->getLang(false).toString()), "fr");
    auto paragraphs = find(u"body")->getElementsByTagName(name::p);
    EXPECT_EQ(utf8(zu_cast<XcssElement>(paragraphs[1].get())->getLang(false).toString()), "de");

    // load() makes a formatter only when there is none. Without this reset the Xhtml type passed
    // below would be ignored and the second document read by the HTML formatter.
    formatter = nullptr;
    load("doc/page.xhtml",
         "<html xmlns='http://www.w3.org/1999/xhtml' lang='de'><body><p xml:lang='fr' lang='it'>x</p>"
         "<p>y</p></body></html>",
         Type::Xhtml);
    EXPECT_EQ(utf8(find(u"p")->getLang(false).toString()), "fr") << "xml:lang comes first";
    paragraphs = find(u"body")->getElementsByTagName(name::p);
    EXPECT_EQ(utf8(zu_cast<XcssElement>(paragraphs[1].get())->getLang(false).toString()), "de")
        << "lang counts when xml:lang is absent";
}

// --- List markers.

TEST(CssDocuments, AMarkerGoesWhereTheItemsFirstLineIs)
{
    CssDocument css;
    XcssElement* root = css.add(nullptr, u"doc");
    css.sheet(u"item { display: list-item } list { display: block } inside { list-style-position: inside }");
    // The tree is item, list, item, text: the outer item has no text of its own, and its first
    // words lie two levels down, inside the nested item.
    XcssElement* outer = css.add(root, u"item");
    XcssElement* nested = css.add(outer, u"list");
    XcssElement* inner = css.add(nested, u"item");
    css.text(inner, u"first words");
    // The rules are applied from the root down before a marker is asked for, so the outer item
    // already has its list-item display by then.
    root->applyCssRules(false, true);
    outer->applyCssRules(false, true);

    XcssElement* marker = css.document->makeMarkerPseudoElement(name::marker, outer, u"1.");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(outer->getFirstChild(), marker) << "an item whose first content is a nested list keeps its marker";
    EXPECT_EQ(utf8(marker->getInnerText()), "1.");
    // Asking again with another text must change the text of the marker already there. A second
    // marker would leave the item numbered twice, "2." and "1.".
    EXPECT_EQ(css.document->makeMarkerPseudoElement(name::marker, outer, u"2."), marker) << "the marker is reused";
    EXPECT_EQ(utf8(marker->getInnerText()), "2.");

    XcssElement* own = css.add(root, u"inside");
    // The position is set directly on the element, as no applyCssRules() call follows for it. Here
    // too the marker must come before the nested list.
    own->setExplicitProperty(fp::list_style_position, ZuValue(ZuName(name::inside)));
    css.add(own, u"list");
    XcssElement* insideMarker = css.document->makeMarkerPseudoElement(name::marker, own, u"*");
    ASSERT_NE(insideMarker, nullptr);
    EXPECT_EQ(own->getFirstChild(), insideMarker);
}

// --- CSS texts.

TEST(CssTexts, ACloneIsPlainTextAndASplitHandsThePendingElementOn)
{
    CssDocument css;
    XcssElement* root = css.add(nullptr, u"doc");
    // The pointer returned here keeps the text alive; text below is a plain pointer to the same
    // node and is good as long as made is.
    ZuPtr<ZuCommonNS::ZuNode> made = css.document->createTextNodeElement(u"...", root);
    auto* text = zu_cast<XcssText>(made.get());
    ASSERT_NE(text, nullptr);
    // Both marks are set by hand so that the clone and the splits below have something to drop,
    // share or move.
    text->leader = true;
    text->pendingElement = root;
    // A copy takes over the characters alone. A leader mark or pending element carried along would
    // make the clone stand for something that belongs to the original.
    ZuPtr<ZuCommonNS::ZuNode> copy = text->cloneNode(true);
    auto* clone = zu_cast<XcssText>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(utf8(clone->getText()), "...");
    EXPECT_FALSE(clone->leader);
    EXPECT_FALSE(clone->hasPendingElement());

    auto rest = ZuCommonNS::makeZu<XcssText>(css.document.get(), u"");
    // With both flags false the pending element is shared: text keeps it, rest gets it too, and
    // the leader mark stays with text. The returned pointer names the piece that received it.
    EXPECT_EQ(text->prepareBidiCssPendingElement(rest.get(), false, false), rest.get());
    EXPECT_EQ(rest->pendingElement, root) << "both pieces show the pending element";
    EXPECT_TRUE(text->hasPendingElement());
    EXPECT_FALSE(rest->leader);

    auto moved = ZuCommonNS::makeZu<XcssText>(css.document.get(), u"");
    // The first flag moves instead of sharing. Since text kept its leader mark through the earlier
    // call, there is still one to hand over here.
    EXPECT_EQ(text->prepareBidiCssPendingElement(moved.get(), true, false), moved.get());
    EXPECT_FALSE(text->hasPendingElement()) << "moving hands the element and the leader mark over";
    EXPECT_TRUE(moved->leader);
    // The second flag keeps everything with the giver, and the null result tells the caller so.
    // What rest holds from the first split is not examined again.
    EXPECT_EQ(moved->prepareBidiCssPendingElement(rest.get(), false, true), nullptr) << "keep: nothing goes over";

    // After the move text has no pending element, so this shows that finishing sets whatever it is
    // given: root puts one back, and null clears it.
    text->finishBidiCssPendingElement(root);
    EXPECT_EQ(text->pendingElement, root);
    text->finishBidiCssPendingElement(nullptr);
    EXPECT_FALSE(text->hasPendingElement());
}

// --- Pseudo-elements.

TEST(CssPseudoElements, HoldersTakeBlocksInOrderAtTheirSheetsOrigin)
{
    CssDocument css;
    css.add(nullptr, u"doc");
    CSSStyleSheet* user = css.sheet(u"@font-face { font-family: A; src: local(x) }", StyleSheet::ORIGIN_USER);
    CSSStyleSheet* author = css.sheet(u"@font-face { font-family: B; font-style: italic }");
    ZuPtr<XcssElement> made = css.document->createPseudoElement(name::font_face);
    auto* holder = static_cast<XcssPseudoElement*>(made.get());
    // Answers the declaration block of a sheet's first rule. The cast is unchecked, so a sheet
    // passed in must begin with an @font-face rule; the sheet goes on owning the block.
    auto blockOf = [](CSSStyleSheet* sheet) {
        return static_cast<CSSFontFaceRule*>(sheet->cssRules->item(0))->style.get();
    };
    // The author block goes in before the user block, the reverse of the order expected, so the
    // sorting has to come from the origins and not from the calls.
    holder->addCssRulesProperty(blockOf(author));
    holder->addCssRulesProperty(blockOf(user));
    // A null block is accepted and adds no record: the list below holds exactly the four
    // declarations of the two rules.
    holder->addCssRulesProperty(nullptr);
    std::vector<std::string> order;
    for (const auto& record : holder->getCascadedProperties()->records)
        order.push_back(std::to_string(record->origin) + ":" + utf8(record->declaration->value.toString()));
    EXPECT_EQ(order, (std::vector<std::string>{"2:A", "2:local( x )", "1:B", "1:italic"}))
        << "normal user declarations before author ones, each block in its order";
    // Records are applied in their order and a later one replaces an earlier one of the same
    // property: the family is first A from the user sheet, then B from the author sheet.
    holder->applyProperty();
    EXPECT_EQ(utf8(holder->getComputedProperty(fp::font_family, nullptr).toString()), "B");
}

// The descriptors that CSS has no property for reach their holders: the source of @font-face, resolved against the
// sheet it stands in, and the generic families of @script-font.
TEST_F(CssDocumentFolder, FontFaceAndScriptFontDescriptorsRegisterTheirFonts)
{
    std::filesystem::create_directories(m_folder / "doc" / "css");
    std::filesystem::create_directories(m_folder / "doc" / "fonts");
    // The test needs the DejaVu fonts installed under this path. If a file is absent, copy_file
    // throws and the test fails here, before any CSS is read.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               m_folder / "doc" / "fonts" / "mine.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                               m_folder / "doc" / "fonts" / "mine-bold.ttf");
    // The path is relative to the sheet in doc/css, so it leads to doc/fonts/mine.ttf. Resolved
    // against the page in doc it would point beside doc, where no such font exists.
    write("doc/css/fonts.css", "@font-face { font-family: Linked; src: url(../fonts/mine.ttf) }");
    // The source list of Listed begins with a local font that is not there, so the loader has to
    // go on to the url. That one stands in the page's own sheet and is resolved against doc.
    load("doc/page.html", "<html><head><link rel=stylesheet href='css/fonts.css'><style>"
                          "@font-face { font-family: Listed; src: local(NoSuchFontAnywhere), url(fonts/mine.ttf)"
                          " format('TrueType') } @font-face { font-family: Listed; src: url(fonts/mine-bold.ttf);"
                          " font-weight: bold } @script-font { script: Latn; serif: Listed }"
                          "</style></head><body><p>x</p></body></html>");
    formatter->startFormatting();
    // No error may be queued, although one local source cannot be found: a source passed over for
    // a later one is not reported.
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    GyrFont::QmFontManager* fonts = formatter->getEffectiveSettings()->getFontManager();
    ASSERT_NE(fonts, nullptr);
    for (const char16_t* family : {u"Linked", u"Listed"}) {
        SCOPED_TRACE(utf8(UnicodeString(family)));
        UnicodeString registered;
        // The family names given in CSS differ from the name in the font file; the check answers
        // the latter through its second argument, which is why both families give the same one.
        EXPECT_TRUE(fonts->checkFontExists(family, &registered));
        EXPECT_EQ(utf8(registered), "DejaVu Sans Mono");
    }
    EXPECT_EQ(utf8(fonts->getGenericFontFamily(name::serif, ZuCommonNS::ZuScript(u"Latn"))), "Listed");
    // The face of weight bold is the one bold text of the family takes.
    for (const int weight : {400, 700}) {
        // Weight 400 must come from mine.ttf and 700 from mine-bold.ttf. Reading the weight from
        // the font's own information shows which face was picked, not merely which was requested.
        GyrFont::QmFont* font = fonts->createFont(u"Listed", weight, 0, 0, ZuValue(ZuName(name::normal)), true);
        ASSERT_TRUE(font && font->getFontInfo());
        EXPECT_EQ(font->getFontInfo()->getWeight(), weight);
    }
}

TEST(CssPseudoElements, AttrOfANoteCallWithoutAnElementBeforeItIsTheFallback)
{
    CssDocument css;
    XcssElement* root = css.add(nullptr, u"doc");
    ZuPtr<XcssElement> call = css.document->createPseudoElement(name::footnote_call);
    // The call becomes the sole child of the root, so there is no preceding element whose title
    // attribute could be read.
    root->appendChild(call.get());
    const ZuValue fallback(UnicodeString(u"none here"));
    EXPECT_EQ(utf8(call->attr(name::title, ZuName(), fallback, ZuName()).toString()), "none here");
    auto* pseudo = static_cast<XcssPseudoElement*>(call.get());
    // Here the target is given as null outright, and the answer must be the same fallback as when
    // none was found.
    EXPECT_EQ(utf8(pseudo->getTargetAttr(nullptr, name::title, ZuName(), fallback, ZuName()).toString()), "none here");
}

} // namespace
} // namespace GyrEngine::testing_css
