// The cascade: which declaration wins (importance, origin, specificity, order, the style attribute, @import and
// @media), and how the winners are written (writing-mode first, sides made absolute, names mapped, shorthands
// clearing their longhands, floats and absolute boxes blockified).
#include "CssCascadeFixture.h"
#include "css/CSSImportRule.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSPropertyWithPriority.h"
#include "css/CSSRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/CSSStyleRule.h"
#include "css/DisplayModel.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"

#include <functional>
#include <gtest/gtest.h>

namespace GyrEngine::testing_css {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::makeZu;

// Fills just the four fields that rank a record. The declaration and the sheet stay as
// constructed, so these records serve for comparing only, not for writing values to an element.
ZuPtr<CSSPropertyWithPriority> record(bool important, int origin, const SelectorSpecificity& specificity, int order)
{
    auto made = makeZu<CSSPropertyWithPriority>();
    made->important = important;
    made->origin = origin;
    made->specificity = specificity;
    made->order = order;
    return made;
}

TEST(CssCascadeOrder, RecordsRankByImportanceOriginSpecificityThenOrder)
{
    constexpr int UA = StyleSheet::ORIGIN_DEFAULT, AUTHOR = StyleSheet::ORIGIN_AUTHOR, USER = StyleSheet::ORIGIN_USER;
    // The four counts run from the strongest to the weakest. The first stands for the style
    // attribute and the last for element names, so `low` is the specificity of a plain `p`
    // selector and `attribute` outranks whatever selectors can reach.
    const SelectorSpecificity low(0, 0, 0, 1), high(0, 1, 0, 0), attribute(1, 0, 0, 0);
    struct Case
    {
        const char* what;
        ZuPtr<CSSPropertyWithPriority> first, last; // `last` must be applied after `first`
    };
    // Where a row tests one criterion, the record that must lose has the better values in the
    // criteria below it. In the first row the normal record has the author origin, the attribute
    // specificity and order 9 against the default sheet, `low` and 0, so the row passes only if
    // importance is compared before the rest.
    const Case cases[] = {
        {"important beats normal whatever its rank", record(false, AUTHOR, attribute, 9), record(true, UA, low, 0)},
        {"normal: user beats the default sheet", record(false, UA, high, 5), record(false, USER, low, 0)},
        {"normal: author beats user", record(false, USER, high, 5), record(false, AUTHOR, low, 0)},
        {"important: author beats the default sheet", record(true, UA, high, 5), record(true, AUTHOR, low, 0)},
        {"important: user beats author", record(true, AUTHOR, high, 5), record(true, USER, low, 0)},
        {"same origin: specificity", record(false, AUTHOR, low, 5), record(false, AUTHOR, high, 0)},
        {"style attribute beats any selector", record(false, AUTHOR, SelectorSpecificity(0, 99, 99, 99), 5),
         record(false, AUTHOR, attribute, 0)},
        {"equal rank: the later collected", record(false, AUTHOR, low, 1), record(false, AUTHOR, low, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.first->less(c.last.get())) << c.what;
        // The reverse comparison must fail as well. An ordering that answered true both ways would
        // pass the line above and still be unusable for sorting.
        EXPECT_FALSE(c.last->less(c.first.get())) << c.what;
    }
    // A record is never applied before itself: sorting keeps equal records in collection order.
    auto same = record(false, AUTHOR, low, 3);
    EXPECT_FALSE(same->less(same.get()));
}

struct Winner
{
    const char* what;
    UnicodeString css;
    // Null when the element has no style attribute; the fixture then sets none, rather than an
    // empty one.
    const char16_t* style;
    const char* expected;
};

TEST(CssCascade, TheWinningDeclarationIsTheOneAppliedLast)
{
    // The last two rows differ only in the medium. The test sets no medium itself, and rules for
    // print apply while rules for screen do not.
    const Winner cases[] = {
        {"later rule of equal rank", u"p { text-align: left } p { text-align: right }", nullptr, "right"},
        {"higher specificity beats later", u"#x { text-align: left } p { text-align: right }", nullptr, "left"},
        {"style attribute beats an id", u"#x { text-align: left }", u"text-align: center", "center"},
        {"important rule beats the style attribute", u"p { text-align: left !important }", u"text-align: center",
         "left"},
        {"a medium that does not apply contributes nothing",
         u"p { text-align: left } @media screen { p { text-align: right } }", nullptr, "left"},
        {"a medium that applies", u"p { text-align: left } @media print { p { text-align: right } }", nullptr, "right"},
    };
    for (const Winner& c : cases) {
        // A new document for each row, since sheets add up in a document and those of an earlier
        // row would take part in the cascade.
        CssDocument doc;
        doc.sheet(c.css);
        // The element has the id x in each row, so both `#x` and `p` rules match it and rank alone
        // decides.
        XcssElement* p = doc.add(nullptr, u"p", u"x", c.style);
        p->applyCssRules(false, true);
        EXPECT_EQ(specified(p, fp::text_align), c.expected) << c.what;
    }
}

// For text-align the normal order is default, user, author, which gives "right". For text-indent
// the normal 3pt loses to both important values, and between those the user's 1pt beats the
// author's 2pt.
TEST(CssCascade, OriginsRankNormalAndImportantDeclarationsOppositely)
{
    CssDocument doc;
    doc.sheet(u"p { text-align: left; text-indent: 1pt !important; }", StyleSheet::ORIGIN_USER);
    doc.sheet(u"p { text-align: right; text-indent: 2pt !important; }", StyleSheet::ORIGIN_AUTHOR);
    // The default sheet is added last on purpose: if the order of adding outweighed the origin,
    // the results would be "center" and "3pt".
    doc.sheet(u"p { text-align: center; text-indent: 3pt; }", StyleSheet::ORIGIN_DEFAULT);
    XcssElement* p = doc.add(nullptr, u"p");
    p->applyCssRules(false, true);
    EXPECT_EQ(specified(p, fp::text_align), "right");
    EXPECT_EQ(specified(p, fp::text_indent), "1pt");
}

TEST(CssCascade, AStyleAttributeIsParsedOnceAndRecordsFollowDocumentOrder)
{
    CssDocument doc;
    doc.sheet(u"p { text-align: left }");
    XcssElement* p = doc.add(nullptr, u"p", nullptr, u"text-indent: 4pt");
    p->applyCssRules(false, true);
    ASSERT_NE(p->getStyle(), nullptr);
    // The address is kept to compare after a second attachStyle. A second parse that replaced the
    // declaration block would show as another pointer.
    const CSSStyleDeclaration* style = p->getStyle();
    p->attachStyle();
    EXPECT_EQ(p->getStyle(), style);
    const auto& records = p->getCascadedProperties()->records;
    ASSERT_EQ(records.size(), 2u);
    // The records are in the order in which they are applied: first the one of the `p` rule, with
    // one element name counted in the last place, then the one of the style attribute, marked in
    // the first place.
    EXPECT_EQ(records[0]->specificity.counts[3], 1);
    EXPECT_EQ(records[1]->specificity.counts[0], 1);
    // A record made from the style attribute has no sheet, so code that reads styleSheet from a
    // record must allow for null.
    EXPECT_EQ(records[1]->styleSheet, nullptr);
    EXPECT_LT(records[0]->order, records[1]->order);
    EXPECT_TRUE(p->isCascadeDone());
}

TEST(CssCascade, AnImportedSheetTakesTheOriginAndPlaceOfItsImport)
{
    CssDocument doc;
    CSSStyleSheet* outer = doc.sheet(u"p { text-indent: 1pt } p { text-align: left }", StyleSheet::ORIGIN_USER);
    // An import as the loader leaves it, between the two rules: the rule holds the loaded sheet.
    ZuPtr<CSSStyleSheet> inner = sheetOf(u"p { text-align: right }");
    // The rule is built by hand, so both links are set here: the sheet it brings in and the sheet
    // it stands in. No origin is set on the inner sheet, and the user origin checked below has to
    // come from the outer one.
    auto import = makeZu<CSSImportRule>();
    import->styleSheet = inner;
    import->parentStyleSheet = outer;
    // Index 1 puts the import between the two rules. Collection then yields text-indent, the
    // imported "right" and the outer "left", all of equal specificity, so the later "left" wins.
    outer->cssRules->insertItem(import.get(), 1);

    XcssElement* p = doc.add(nullptr, u"p");
    p->applyCssRules(false, true);
    const auto& records = p->getCascadedProperties()->records;
    // Asserted, not just expected, because the lines below index into the records.
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records)
        EXPECT_EQ(r->origin, StyleSheet::ORIGIN_USER);
    EXPECT_EQ(utf8(records[1]->declaration->value.toString()), "right");
    EXPECT_EQ(specified(p, fp::text_align), "left");
}

TEST(CssCascadeApply, RelativeSidesFollowTheFinalWritingMode)
{
    struct Case
    {
        UnicodeString css;
        FPName side;
    };
    // The start side is left in the initial writing mode, right with rtl and top when blocks
    // progress from right to left. In the second row the direction follows the padding in the same
    // rule, so writing values in plain order would pick the left side before the direction is
    // known.
    const Case cases[] = {
        {u"p { padding-start: 5pt }", fp::padding_left},
        {u"p { padding-start: 5pt; direction: rtl }", fp::padding_right},
        // The writing mode decides although its declaration ranks lower than the padding's.
        {u"#x { padding-start: 5pt } p { block-progression: rl }", fp::padding_top},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(c.css);
        XcssElement* p = doc.add(nullptr, u"p", u"x");
        p->applyCssRules(false, true);
        // The side is stored under the css namespace, so its key is rebuilt from the local name
        // instead of using the constant itself.
        EXPECT_EQ(specified(p, cssProperty(c.side.getLocalName())), "5pt") << utf8(c.css);
    }
}

TEST(CssCascadeApply, ElementsOfTwoWritingModesShareARuleButNotItsSides)
{
    // One rule's declarations, applied in turn to elements of either writing mode: each takes the sides and the
    // rewritten values of its own, whatever the element before it took.
    CssDocument doc;
    // One `p` rule serves all four paragraphs. It holds a side that depends on the writing mode
    // and a value that is rewritten, the two things that could leak from one element to the next
    // if the shared declarations were changed in place.
    doc.sheet(u"p { padding-start: 5pt; hyphenate-character: auto } .v { block-progression: rl }");
    struct Case
    {
        const char16_t* id;
        bool vertical;
    };
    // The modes alternate so that each is applied after the other in both directions. The ids
    // match no selector; they only label failures.
    const Case cases[] = {{u"a", true}, {u"b", false}, {u"c", true}, {u"d", false}};
    XcssElement* body = doc.add(nullptr, u"body");
    body->applyCssRules(false, true);
    for (const Case& c : cases) {
        XcssElement* p = doc.add(body, u"p", c.id);
        // The class has to be set before the cascade runs, as it is what makes the `.v` rule
        // match.
        if (c.vertical)
            p->setAttributeEx(ZuName(), ZuName(), name::class_, u"v");
        p->applyCssRules(false, true);
        EXPECT_EQ(specified(p, cssProperty(name::padding_top)), c.vertical ? "5pt" : "-") << utf8(c.id);
        EXPECT_EQ(specified(p, cssProperty(name::padding_left)), c.vertical ? "-" : "5pt") << utf8(c.id);
        // `auto` is rewritten to a quoted string holding U+2010, the hyphen character, here
        // spelled as its three UTF-8 bytes. It must come out the same for all four elements, not
        // rewritten a second time.
        EXPECT_EQ(specified(p, fp::hyphenation_character), "'\xE2\x80\x90'") << utf8(c.id);
    }
}

TEST(CssCascadeApply, NamesAndValuesAreMappedToTheEngineVocabulary)
{
    CssDocument doc;
    doc.sheet(u"p { bookmark-level: none; bookmark-state: closed; hyphens: auto; hyphenate-character: auto }");
    XcssElement* p = doc.add(nullptr, u"p");
    p->applyCssRules(false, true);
    // The keyword none becomes the number 0, so it is read as an integer. The next line shows
    // closed becoming "false", under another property name.
    EXPECT_EQ(p->getExplicitProperty(fp::outline_level).getIntegerValue(), 0);
    EXPECT_EQ(specified(p, fp::outline_expand), "false");
    EXPECT_EQ(specified(p, fp::hyphenate), "auto");
    EXPECT_EQ(specified(p, fp::hyphenation_character), "'\xE2\x80\x90'");
}

TEST(CssCascadeApply, AShorthandClearsOnlyTheLonghandsBeforeIt)
{
    // The border shorthand as expansion leaves it: a map of its longhands.
    const auto expandBorder = [](CSSStyleSheet* sheet, int ruleIndex) {
        // The cast relies on the rule at this index being a style rule, which holds for the two
        // rules of each sheet below.
        auto* rule = static_cast<CSSStyleRule*>(sheet->cssRules->item(ruleIndex));
        for (auto& declaration : rule->style->declarations)
            if (declaration->name == name::border) {
                // The map names a width but no colour. A colour that reads "-" afterwards was
                // therefore cleared by the shorthand, not overwritten by a value from it.
                ZuValue map;
                map.setNamedItem(name::border_top_width, ZuValue(ZuLength(1.0f)));
                declaration->value = map;
            }
    };
    struct Case
    {
        UnicodeString css;
        const char* colour;
    };
    // In the first row the shorthand is in the `#x` rule, ranks higher and is applied last, so it
    // clears the red set before it. In the second it is in the `p` rule and applied first, so the
    // red that follows stays.
    const Case cases[] = {
        {u"p { border-top-color: red } #x { border: 1pt }", "-"},
        {u"#x { border-top-color: red } p { border: 1pt }", "red"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        CSSStyleSheet* sheet = doc.sheet(c.css);
        // Both rules are passed through, since the shorthand is in a different one in each row; a
        // rule without it is left alone. This has to happen before the cascade, which reads the
        // declarations as they then stand.
        expandBorder(sheet, 0);
        expandBorder(sheet, 1);
        XcssElement* p = doc.add(nullptr, u"p", u"x");
        p->applyCssRules(false, true);
        EXPECT_EQ(specified(p, cssProperty(name::border_top_color)), c.colour) << utf8(c.css);
        EXPECT_EQ(specified(p, cssProperty(name::border_top_width)), "1pt") << utf8(c.css);
    }
}

TEST(CssCascadeApply, TheBorderClipShorthandSetsTheEnginesOwnSideProperties)
{
    // Declared before the document, so that the document fixture, which is given its formatter, is
    // destroyed first.
    Reporter reporter;
    CssDocument doc(reporter.formatter.get());
    doc.sheet(u"p { -zu-border-clip: 20pt 10pt }");
    XcssElement* p = doc.add(nullptr, u"p");
    p->applyCssRules(false, true);
    // Each side takes the whole text "20pt 10pt". The pair is not dealt out to vertical and
    // horizontal sides as the two values of a margin would be.
    for (const FPName& side :
         {fp::border_clip_top, fp::border_clip_right, fp::border_clip_bottom, fp::border_clip_left})
        EXPECT_EQ(specified(p, side), "20pt 10pt") << utf8(side.getLocalName().toString());
    EXPECT_EQ(reporter.codes(), std::vector<unsigned>{});
}

TEST(CssCascadeApply, AnUnknownLonghandOfAShorthandIsReportedOnce)
{
    Reporter reporter;
    CssDocument doc(reporter.formatter.get());
    CSSStyleSheet* sheet = doc.sheet(u"p { border: 1pt }");
    reporter.codes();
    auto* rule = static_cast<CSSStyleRule*>(sheet->cssRules->item(0));
    ZuValue map;
    map.setNamedItem(ZuName(u"no-such-longhand"), ZuValue(1.0));
    rule->style->declarations.front()->value = map;
    XcssElement* first = doc.add(nullptr, u"p");
    first->applyCssRules(false, true);
    // The second element matches the same rule, so the same map with its unknown name is applied
    // twice.
    XcssElement* second = doc.add(first, u"p");
    second->applyCssRules(false, true);
    // Comparing the whole list checks the count as well as the code: a report for each element
    // would give two entries.
    EXPECT_EQ(reporter.codes(), std::vector<unsigned>{0x320C});
}

TEST(CssCascadeApply, FloatsAndAbsoluteBoxesAreBlockified)
{
    struct Case
    {
        UnicodeString css;
        const char* specifiedDisplay;
        ZuName computedDisplay;
        ZuName computedFloat;
    };
    // The specified display keeps its inline kind and only the computed one turns into a block or
    // a table. Where a float declares no display, the cascade itself writes "inline". An absolute
    // position also turns the computed float into none. The relative box is the contrast: nothing
    // is written and it stays inline.
    const Case cases[] = {
        {u"p { float: left }", "inline", name::block, name::left},
        {u"p { float: left; display: inline-table }", "inline-table", name::table, name::left},
        {u"p { float: left; position: absolute }", "inline", name::block, name::none},
        {u"p { position: relative }", "-", name::inline_, ZuName()},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(c.css);
        XcssElement* root = doc.add(nullptr, u"root");
        XcssElement* p = doc.add(root, u"p");
        root->applyCssRules(false, true);
        p->applyCssRules(false, true);
        EXPECT_EQ(specified(p, fp::display), c.specifiedDisplay) << utf8(c.css);
        EXPECT_EQ(p->getComputedProperty(fp::display, nullptr).getNameValue(), c.computedDisplay) << utf8(c.css);
        // An empty name marks the row in which the float is not checked.
        if (!c.computedFloat.isEmpty()) {
            EXPECT_EQ(p->getComputedProperty(cssProperty(name::float_), nullptr).getNameValue(), c.computedFloat)
                << utf8(c.css);
        }
    }
}

TEST(CssCascadeApply, InheritResolvesToTheNearestSpecifiedAncestorValue)
{
    CssDocument doc;
    doc.sheet(u"#a { text-align: right } #c { text-align: inherit }");
    XcssElement* a = doc.add(nullptr, u"div", u"a");
    XcssElement* b = doc.add(a, u"div");
    XcssElement* c = doc.add(b, u"div", u"c");
    // Ancestors are cascaded before their descendants, since a value of the child can depend on
    // what its parent has stored.
    for (XcssElement* e : {a, b, c})
        e->applyCssRules(false, true);
    EXPECT_EQ(utf8(c->getInheritPropertyValue(fp::text_align).toString()), "right");
    // The middle element specifies nothing, so it answers null, and the query from its child
    // passes over it to `a`.
    EXPECT_TRUE(b->getInheritPropertyValue(fp::text_align).isNull());
}

TEST(CssCascadeApply, OverflowOfATableRowIsAlwaysItsInitialValue)
{
    CssDocument doc;
    // The row and the div carry the same overflow declaration, so the difference in the results
    // comes from the row's display alone.
    doc.sheet(u"root { display: table } tr { display: table-row; overflow: hidden } "
              u"div { overflow: hidden }");
    XcssElement* root = doc.add(nullptr, u"root");
    XcssElement* tr = doc.add(root, u"tr");
    XcssElement* div = doc.add(root, u"div");
    for (XcssElement* e : {root, tr, div})
        e->applyCssRules(true, true);
    EXPECT_EQ(tr->getComputedProperty(fp::overflow, nullptr).getNameValue(), name::visible);
    EXPECT_EQ(div->getComputedProperty(fp::overflow, nullptr).getNameValue(), name::hidden);
}

TEST(CssCascade, ABlockThatEmbedsIsNormalAgain)
{
    CssDocument doc;
    doc.sheet(u"div { display: block; unicode-bidi: embed } span { unicode-bidi: embed }");
    XcssElement* root = doc.add(nullptr, u"root");
    XcssElement* div = doc.add(root, u"div");
    XcssElement* span = doc.add(root, u"span");
    for (XcssElement* e : {root, div, span})
        e->applyCssRules(false, true);
    // The specified value itself is rewritten here, not just the computed one. The span, which is
    // not a block, keeps its embed.
    EXPECT_EQ(specified(div, fp::unicode_bidi), "normal");
    EXPECT_EQ(specified(span, fp::unicode_bidi), "embed");
    // Without a bidi manager an embedding inline box is laid out as a bidi override.
    EXPECT_EQ(span->getDisplayModel()->getName(), name::bidi_override);
}

// A stand-in for the ::marker class, which comes with generated content: the cascade knows it by its type id.
class Marker : public XcssPseudoElement
{
    ZU_DECLARE_TYPE(Marker, XcssPseudoElement, 0x9E537389)
public:
    explicit Marker(ZuDocument* document) : XcssPseudoElement(document, name::marker) {}
};

TEST(CssCascade, AMarkerOutsideHangsAsAnInlineBlockAndOneInsideIsInline)
{
    struct Case
    {
        UnicodeString css;
        const char* display;
        const char* marginEnd;
    };
    // Position outside gives "inline-block" unless a ::marker rule sets a display of its own, as
    // the second row does. Position inside gives "inline" together with an end margin of 0pt,
    // which the other two do not get.
    const Case cases[] = {
        {u"li { list-style-position: outside }", "inline-block", "-"},
        {u"li { list-style-position: outside } ::marker { display: block }", "block", "-"},
        {u"li { list-style-position: inside }", "inline", "0pt"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(UnicodeString(u"doc { display: block } li { display: list-item } ") + c.css);
        XcssElement* root = doc.add(nullptr, u"doc");
        XcssElement* li = doc.add(root, u"li");
        // Made directly and not through the fixture's add, which creates elements by name and
        // would not yield this class.
        auto marker = makeZu<Marker>(doc.document.get());
        li->appendChild(marker.get());
        // The list item goes before its marker, because the marker's display and margin depend on
        // the list-style-position found there.
        for (XcssElement* e : {root, li, static_cast<XcssElement*>(marker.get())})
            e->applyCssRules(false, true);
        EXPECT_EQ(specified(marker.get(), fp::display), c.display) << utf8(c.css);
        EXPECT_EQ(specified(marker.get(), fp::margin_end), c.marginEnd) << utf8(c.css);
        // The text is wrapped in a std::string because comparing the two character pointers would
        // compare addresses, not content.
        if (std::string(c.display) != "inline") {
            EXPECT_EQ(specified(marker.get(), fp::wrap_option), "no-wrap") << utf8(c.css);
        }
    }
}

TEST(CssCascade, TheTemporaryCascadeAnswersWithoutKeepingAModel)
{
    CssDocument doc;
    doc.sheet(u"div { display: block } em { display: inline }");
    XcssElement* root = doc.add(nullptr, u"root");
    XcssElement* div = doc.add(root, u"div");
    XcssElement* em = doc.add(div, u"em");
    // Both questions are asked before any cascade has run on these elements. They must be answered
    // all the same and, as the loop below checks, leave no display model behind on the element or
    // its ancestors.
    EXPECT_TRUE(em->isInline3());
    EXPECT_EQ(div->getDisplayPropertyValue(), name::block);
    for (XcssElement* e : {root, div, em})
        EXPECT_TRUE(e->needDisplayModel());

    em->applyCSSTemporary();
    EXPECT_TRUE(em->doneApplyCssTemporart());
    // The temporary cascade of the inner element gives its ancestors a model too. Clearing it,
    // again called on the inner element alone, has to take those away as well.
    EXPECT_FALSE(root->needDisplayModel());
    EXPECT_TRUE(em->isInline());
    em->clearTemporaryDisplayModel();
    EXPECT_FALSE(em->doneApplyCssTemporart());
    for (XcssElement* e : {root, div, em})
        EXPECT_TRUE(e->needDisplayModel());
}

// A row group asks each of its rows for its display long before the row is formatted: what the question read is
// not kept on the row while it waits, and the row's own cascade reads the same values afresh.
TEST(CssCascade, ATemporaryCascadeKeepsNoAnswersOnTheElementsItAsked)
{
    CssDocument doc;
    doc.sheet(u"div { display: block; color: red } em { display: inline }");
    XcssElement* root = doc.add(nullptr, u"root");
    XcssElement* div = doc.add(root, u"div");
    XcssElement* em = doc.add(div, u"em");

    em->applyCSSTemporary();
    // The computed colour is taken as the yardstick instead of a literal, so the test does not
    // depend on how a colour is written as text. It must not be empty, or the comparisons would
    // hold between two missing values.
    const UnicodeString red = div->getComputedProperty(fp::color, nullptr).toString();
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(em->getComputedProperty(fp::color, nullptr).toString(), red);
    // Shows that answers are being kept at this point; without it the check after clearing could
    // pass for an element that had never kept any.
    ASSERT_TRUE(em->holdsKeptAnswers());
    em->clearTemporaryDisplayModel();
    for (XcssElement* e : {root, div, em})
        EXPECT_FALSE(e->holdsKeptAnswers());

    for (XcssElement* e : {root, div, em})
        e->applyCssRules(false, true);
    EXPECT_TRUE(em->isInline());
    EXPECT_EQ(em->getComputedProperty(fp::color, nullptr).toString(), red);
    EXPECT_TRUE(em->holdsKeptAnswers());
}

// The element's own cascade after a temporary one that asked for its display gives what a single cascade of the
// element as it then stands gives, whatever changed in between.
TEST(CssCascade, TheOwnCascadeAfterATemporaryOneFollowsWhatChangedMeanwhile)
{
    struct Case
    {
        const char* change;
        std::function<void(CssDocument&, XcssElement& parent, XcssElement& p)> apply;
        FPName property;
        const char* expected;
    };
    // The yellow is overwritten by the rule's red. The new class makes `.a` stop matching, which
    // gives green. The added `p.a` has one element name more than `.a` and gives blue. With the
    // parent set to rl_tb the start side, left before, becomes the right one.
    const Case cases[] = {
        {"nothing", [](CssDocument&, XcssElement&, XcssElement&) {}, fp::color, "red"},
        {"a value written over the rule's",
         [](CssDocument&, XcssElement&, XcssElement& p) { p.setExplicitProperty(fp::color, ZuValue(u"yellow")); },
         fp::color, "red"},
        {"another class",
         [](CssDocument&, XcssElement&, XcssElement& p) { p.setAttributeEx(ZuName(), ZuName(), name::class_, u"b"); },
         fp::color, "green"},
        {"a sheet added", [](CssDocument& doc, XcssElement&, XcssElement&) { doc.sheet(u"p.a { color: blue }"); },
         fp::color, "blue"},
        {"the parent's writing mode",
         [](CssDocument&, XcssElement& parent, XcssElement&) { parent.setWritingMode(ZuWritingMode::rl_tb); },
         cssProperty(name::padding_right), "5pt"},
    };
    for (const Case& c : cases) {
        CssDocument doc;
        doc.sheet(u"p { padding-start: 5pt } .a { color: red } .b { color: green }");
        XcssElement* root = doc.add(nullptr, u"root");
        XcssElement* p = doc.add(root, u"p");
        p->setAttributeEx(ZuName(), ZuName(), name::class_, u"a");
        root->applyCssRules(false, true);
        // This question is also the trigger: it runs the temporary cascade on an element that has
        // had none of its own yet. The change has to come after it and before the element's own
        // cascade.
        EXPECT_TRUE(p->isInline3()) << c.change;
        c.apply(doc, *root, *p);
        p->applyCssRules(false, true);
        EXPECT_EQ(specified(p, c.property), c.expected) << c.change;
    }
}

TEST(CssCascade, AnSvgFragmentRootCollectsTheTextOfEachRuleThatStylesItOnce)
{
    CssDocument doc;
    // The sheet declares a prefix but no default namespace, so the bare names `rect` and `g` match
    // elements in any namespace, the SVG ones included.
    doc.sheet(u"@namespace svg url(http://www.w3.org/2000/svg); rect { fill: red } circle { fill: blue } "
              u"p { color: red } g rect { stroke: black }");
    XcssElement* root = doc.add(nullptr, u"p");
    XcssElement* svg = doc.add(root, u"svg", name::ns_svg, nullptr, nullptr);
    XcssElement* g = doc.add(svg, u"g", name::ns_svg, nullptr, nullptr);
    doc.add(g, u"rect", name::ns_svg, nullptr, nullptr);
    doc.add(g, u"rect", name::ns_svg, nullptr, nullptr);
    root->applyCssRules(false, true);
    // Only the fragment's root is cascaded, not the group or the rectangles. The rules that match
    // those descendants are collected by this one call.
    svg->applyCssRules(false, true);
    const std::string text = utf8(svg->getAttributeNS(name::ns_css, name::css));
    EXPECT_NE(text.find("@namespace"), std::string::npos) << text;
    EXPECT_EQ(text.find("rect {"), text.rfind("rect {")) << text; // once, though two match
    EXPECT_NE(text.find("g rect"), std::string::npos) << text;
    EXPECT_EQ(text.find("circle"), std::string::npos) << text;
    // The `p` rule matches the element around the fragment but nothing inside it, so it stays out
    // of the text, as does the `circle` rule, which matches nothing at all.
    EXPECT_EQ(text.find("color"), std::string::npos) << text;
    // SVG elements take their style as that text, not as properties.
    EXPECT_EQ(specified(svg, cssProperty(name::fill)), "-");
}

TEST(CssCascade, AnSvgFragmentRootCollectsTheRulesOfImportedSheetsToo)
{
    CssDocument doc;
    CSSStyleSheet* outer = doc.sheet(u"circle { fill: blue }");
    auto import = makeZu<CSSImportRule>();
    import->styleSheet = sheetOf(u"rect { stroke: black }");
    import->parentStyleSheet = outer;
    // The import stands first in the sheet, yet its rule comes last in the collected text. Here
    // the position of an import does not decide, unlike in the cascade of properties.
    outer->cssRules->insertItem(import.get(), 0);
    XcssElement* root = doc.add(nullptr, u"p");
    XcssElement* svg = doc.add(root, u"svg", name::ns_svg, nullptr, nullptr);
    doc.add(svg, u"rect", name::ns_svg, nullptr, nullptr);
    doc.add(svg, u"circle", name::ns_svg, nullptr, nullptr);
    root->applyCssRules(false, true);
    svg->applyCssRules(false, true);
    const std::string text = utf8(svg->getAttributeNS(name::ns_css, name::css));
    EXPECT_NE(text.find("circle"), std::string::npos) << text;
    // Checked before the order, because a missing "rect" would give npos, the largest value, and
    // the comparison below would still hold.
    EXPECT_NE(text.find("rect"), std::string::npos) << text;
    EXPECT_LT(text.find("circle"), text.find("rect")) << "a sheet's own rules first, then those it imports";
}

} // namespace
} // namespace GyrEngine::testing_css
