// Selectors: parsing into the object tree, their text and specificity, the errors of bad selectors, and matching
// against a small element tree.
#include "CssDocumentFixture.h"
#include "CssSheetFixture.h"
#include "CssTreeFixture.h"
#include "css/CSSMediaRule.h"
#include "css/CSSRule.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/RuleIndex.h"
#include "css/Selector.h"
#include "css/SelectorList.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <unicode/locid.h>

namespace GyrEngine::testing_css {
namespace {

using ZuCommonNS::makeZu;

// The sheet is set before the text, because the parser reports through the sheet's formatter while
// it reads. Without a sheet a bad selector shows just as an empty list.
ZuPtr<SelectorList> parsed(const UnicodeString& text, CSSStyleSheet* sheet = nullptr)
{
    auto list = makeZu<SelectorList>();
    list->styleSheet = sheet;
    list->setSelectorText(text, nullptr);
    return list;
}

// Copies the counts into an array, which compares and prints by value. The second counts ids, the
// third classes, attributes and pseudo-classes, the fourth type names and pseudo-elements; the
// first is 0 in the rows below.
std::array<int, 4> countsOf(const Selector* selector)
{
    const auto& c = selector->specificity.counts;
    return {c[0], c[1], c[2], c[3]};
}

TEST(CssSelectors, ParseIntoTreesWithTextAndSpecificity)
{
    struct Case
    {
        const char16_t* text;
        // Type of the tree's root, which is the rightmost combinator: "ul > li + li" is a
        // directAdjacent, not a child. A pseudo-element is joined to its owner in the same way,
        // ::before as a child and ::marker as a descendant.
        std::int32_t type;
        // The text is rebuilt from the tree, so it is normalized: "even" becomes 2n, a plain 3
        // becomes +3, -n becomes -1n, and an ownerless ::before after a combinator gains a *.
        const char* written;
        // A negation counts as its argument and not as a condition of its own: ":not(.a.b)" gives
        // 2 in the third place. "DIV#x.y[z]:hover" gives one id, three for .y, [z] and :hover, and
        // one for the name.
        std::array<int, 4> counts;
    };
    const Case cases[] = {
        {u"div p", Selector::descendant, "div p", {0, 0, 0, 2}},
        {u"ul > li + li", Selector::directAdjacent, "ul > li + li", {0, 0, 0, 3}},
        {u"p.note::before", Selector::child, "p.note::before", {0, 0, 1, 2}},
        {u"p:before", Selector::child, "p::before", {0, 0, 0, 2}},
        {u"p::BEFORE", Selector::child, "p::before", {0, 0, 0, 2}},
        {u"li::marker", Selector::descendant, "li::marker", {0, 0, 0, 2}},
        {u"div ::before", Selector::descendant, "div *::before", {0, 0, 0, 2}},
        {u"::before", Selector::pseudoElement, "::before", {0, 0, 0, 1}},
        {u"*", Selector::element, "*", {0, 0, 0, 0}},
        {u"ns|*", Selector::element, "ns|*", {0, 0, 0, 0}},
        {u"*|*", Selector::element, "*|*", {0, 0, 0, 0}},
        {u"|p", Selector::element, "|p", {0, 0, 0, 1}},
        {u"[*|a]", Selector::conditional, "[*|a]", {0, 0, 1, 0}},
        {u"#a1", Selector::conditional, "#a1", {0, 1, 0, 0}},
        {u"DIV#x.y[z]:hover", Selector::conditional, "DIV#x.y[z]:hover", {0, 1, 3, 1}},
        {u"a ~ b", Selector::sibling, "a ~ b", {0, 0, 0, 2}},
        {u":not(p)", Selector::conditional, ":not(p)", {0, 0, 0, 1}},
        {u":not(.a.b)", Selector::conditional, ":not(.a.b)", {0, 0, 2, 0}},
        {u":lang(en)", Selector::conditional, ":lang(en)", {0, 0, 1, 0}},
        {u"[a = x]", Selector::conditional, "[a=\"x\"]", {0, 0, 1, 0}},
        {u"[width=10px]", Selector::conditional, "[width=\"10px\"]", {0, 0, 1, 0}},
        {u"[ns|a~=x]", Selector::conditional, "[ns|a~=\"x\"]", {0, 0, 1, 0}},
        {u"li:first-child", Selector::conditional, "li:first-child", {0, 0, 1, 1}},
        {u"li:nth-child(2n+1)", Selector::conditional, "li:nth-child(2n+1)", {0, 0, 1, 1}},
        {u"li:nth-child(3)", Selector::conditional, "li:nth-child(+3)", {0, 0, 1, 1}},
        {u":nth-child(-n+3)", Selector::conditional, ":nth-child(-1n+3)", {0, 0, 1, 0}},
        {u":nth-last-of-type(even)", Selector::conditional, ":nth-last-of-type(2n)", {0, 0, 1, 0}},
        {u":nth-child(-2n - 1)", Selector::conditional, ":nth-child(-2n-1)", {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        auto list = parsed(c.text);
        ASSERT_EQ(list->getLength(), 1);
        const Selector* selector = list->selectors[0].get();
        EXPECT_EQ(selector->getSelectorType(), c.type);
        EXPECT_EQ(utf8(list->getSelectorText()), c.written);
        EXPECT_EQ(countsOf(selector), c.counts);
    }
}

TEST(CssSelectors, BadSelectorsAreReportedAndEmptyTheGroup)
{
    Reporter reporter;
    auto sheet = makeZu<CSSStyleSheet>();
    sheet->formatter = reporter.formatter.get();
    struct Case
    {
        const char16_t* text;
        // Empty where the group is dropped without a report, as for a selector missing between
        // commas or after a combinator.
        std::vector<unsigned> codes;
    };
    // One bad selector takes its whole group with it: "a, b )" leaves neither a nor b. Similar
    // slips differ in code by what stands at the spot: after the dot, a space gives 12805 and a
    // digit 12802.
    const Case cases[] = {
        {u"a, , b", {}},
        {u"a, b >", {}},
        {u"a, b )", {12802}},
        {u"p::before span", {12836}},
        {u"[]", {12806}},
        {u"[=x]", {12809}},
        {u"[a=x", {12807}},
        {u"#1a", {12817}},
        {u"div p#1a", {12817}}, // the bad compound drops the selector: the rule does not apply to div
        {u"p. a", {12805}},
        {u"p.1a", {12802}},
        {u":not(:not(p))", {12803}},
        {u":not(::before)", {12803}},
        {u"a::", {12803}},
        {u":nth-child(foo)", {12804}},
        {u":nth-child(1 2 3)", {12804}},
        {u":nth-foo(2)", {12811}},
        {u":nth-child(2", {12807}},
        {u":lang(1)", {12810}},
        {u"p:1", {12804}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        auto list = parsed(c.text, sheet.get());
        EXPECT_EQ(list->getLength(), 0);
        EXPECT_EQ(reporter.codes(), c.codes);
    }
    // Accepted without error.
    for (const char16_t* text : {u"a, b", u"p:hover", u"p::foo", u":lang(\"en\")", u"[*|a=x]", u"|p", u"ns|*"}) {
        SCOPED_TRACE(utf8(text));
        // At least one, since "a, b" gives two. The prefix ns is declared nowhere in this sheet,
        // which is no error at parsing.
        EXPECT_GE(parsed(text, sheet.get())->getLength(), 1);
        EXPECT_TRUE(reporter.codes().empty());
    }
}

TEST(CssSelectors, CompoundsOfTooManyConditionsAreRefusedWithAnError)
{
    Reporter reporter;
    auto sheet = makeZu<CSSStyleSheet>();
    sheet->formatter = reporter.formatter.get();
    std::string many;
    // Builds one compound without any space, [b].a[b].a and so on, so the length is in conditions
    // and not in combinators.
    for (int i = 0; i < 200000; ++i)
        many += i % 2 ? ".a" : "[b]";
    EXPECT_EQ(parsed(UnicodeString::fromUTF8(many), sheet.get())->getLength(), 0);
    EXPECT_EQ(reporter.codes(), (std::vector<unsigned>{static_cast<unsigned>(QmEngineErrorCode::CssLimitReached)}));
    // Ten conditions on one element are accepted, and the refusal just before leaves the sheet
    // usable for further selectors.
    EXPECT_EQ(parsed(u"p.a.b.c.d.e.f.g.h[i]:first-child", sheet.get())->getLength(), 1);
    EXPECT_TRUE(reporter.codes().empty());
}

// Negations inside negations and chains of compounds are recursion in parsing and matching: past the limit the
// selector is refused with an error instead of exhausting the stack.
TEST(CssSelectors, DeepSelectorsAreRefusedWithAnError)
{
    std::string nested, chain = "a";
    for (int i = 0; i < 5000; ++i) {
        // The parentheses are never closed, so the text has other errors besides its depth. The
        // check below looks for the limit code among those reported and does not compare the whole
        // list.
        nested += ":not(.a";
        chain += " > a";
    }
    for (const std::string& text : {nested, chain}) {
        Reporter reporter;
        auto sheet = makeZu<CSSStyleSheet>();
        sheet->formatter = reporter.formatter.get();
        EXPECT_EQ(parsed(UnicodeString::fromUTF8(text), sheet.get())->getLength(), 0) << text.substr(0, 20);
        const auto codes = reporter.codes();
        EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<unsigned>(QmEngineErrorCode::CssLimitReached)),
                  codes.end())
            << text.substr(0, 20);
    }
}

TEST(CssSelectors, PositionsNeverOverflow)
{
    auto list = parsed(u":nth-child(99999999999n+99999999999)");
    ASSERT_EQ(list->getLength(), 1);
    // Both numbers are beyond 32 bits and are held at the largest int32, not wrapped to a
    // negative.
    EXPECT_EQ(utf8(list->getSelectorText()), ":nth-child(2147483647n+2147483647)");
    constexpr std::int32_t big = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t small = std::numeric_limits<std::int32_t>::min();
    // The arguments are position, step and offset: a position matches if it is step * n + offset
    // for some n of 0 or more. With step 0 that leaves the offset itself, and a division by the
    // step has to be avoided.
    EXPECT_TRUE(PositionalCondition::matchesPosition(big, 0, big));
    // 1 - 2147483647 is -2147483646, which is no multiple of the step -2147483648, so no whole n
    // fits.
    EXPECT_FALSE(PositionalCondition::matchesPosition(1, small, big));
    EXPECT_TRUE(PositionalCondition::matchesPosition(1, small, 1));
    // 2 - (-2147483648) is 2147483650, too large for int32: computed in 32 bits it would overflow.
    // The n needed is negative, hence no match.
    EXPECT_FALSE(PositionalCondition::matchesPosition(2, -1, small));
    EXPECT_TRUE(PositionalCondition::matchesPosition(3, -1, 3));
    // With -n+3 the positions are 3, 2 and 1; 4 would need n = -1.
    EXPECT_FALSE(PositionalCondition::matchesPosition(4, -1, 3));
    EXPECT_FALSE(PositionalCondition::matchesPosition(1, 0, 0));
}

TEST(CssSelectors, MatchAgainstTheTree)
{
    Tree tree;
    struct Case
    {
        const char16_t* selector;
        Element* Tree::*element;
        bool matches;
    };
    // An empty value in ~= or *= matches nothing, while = with an empty value matches a missing
    // attribute. Sibling selectors look backwards from the element: "span ~ p" fails on p2, which
    // stands before the span. -n+2 yields the positions 2 and 1, so the span, further on, fails.
    // The root is not counted as a child, so :first-child and :only-child fail on html.
    const Case cases[] = {
        {u"div p", &Tree::p1, true},
        {u"div p", &Tree::div, false},
        {u"body > p", &Tree::p1, false},
        {u"div > p", &Tree::p2, true},
        {u"p + p", &Tree::p2, true}, // the white-space text between them is skipped
        {u"p + p", &Tree::p1, false},
        {u"p ~ span", &Tree::span, true},
        {u"span ~ p", &Tree::p2, false},
        {u"*", &Tree::span, true},
        {u"P", &Tree::p1, false}, // not HTML syntax: names compare exactly
        {u"#main", &Tree::div, true},
        {u".a.b", &Tree::div, true},
        {u".a.c", &Tree::div, false},
        {u"[class~=b]", &Tree::div, true},
        {u"[class~=\"\"]", &Tree::div, false},
        {u"[title|=en]", &Tree::p1, true},
        {u"[title|=e]", &Tree::p1, false},
        {u"[title^=en]", &Tree::p1, true},
        {u"[title$=US]", &Tree::p1, true},
        {u"[title*=n-U]", &Tree::p1, true},
        {u"[title*=\"\"]", &Tree::p1, false},
        {u"[title]", &Tree::p1, true},
        {u"[title]", &Tree::p2, false},
        {u"[*|lang=en-US]", &Tree::p1, true},
        {u"[*|lang=en]", &Tree::p1, false},
        {u"[lang=en-US]", &Tree::p1, false}, // its lang stands in the XML namespace
        {u"[lang=\"\"]", &Tree::p2, true},   // an absent attribute reads as the empty text
        {u":root", &Tree::html, true},
        {u":root", &Tree::body, false},
        {u":first-child", &Tree::html, false},
        {u"p:first-child", &Tree::p1, true},
        {u"p:last-child", &Tree::p2, false},
        {u"span:last-child", &Tree::span, true},
        {u"p:first-of-type", &Tree::p1, true},
        {u"p:nth-of-type(2)", &Tree::p2, true},
        {u":nth-child(2n+1)", &Tree::span, true},
        {u":nth-child(-n+2)", &Tree::span, false},
        {u":nth-last-child(1)", &Tree::span, true},
        {u":only-child", &Tree::li, true},
        {u":only-child", &Tree::html, false},
        {u"span:only-of-type", &Tree::span, true},
        {u"p:only-of-type", &Tree::p1, false},
        {u":empty", &Tree::span, true},
        {u":empty", &Tree::div, false},
        {u":not(p)", &Tree::span, true},
        {u":not(p)", &Tree::p1, false},
        {u":not(.note)", &Tree::p2, true},
        {u":hover", &Tree::p1, false},
        {u":lang(en)", &Tree::p1, true},
        {u":lang(eng)", &Tree::p1, true},
        {u":lang(en-GB)", &Tree::p1, false},
        {u":lang(fr)", &Tree::p1, false},
        {u":lang(en)", &Tree::div, false}, // a lang attribute counts in HTML only
        {u"ul li", &Tree::innerLi, true},
        {u"ul > ul", &Tree::innerLi, false},
        {u"html ul li li", &Tree::innerLi, true},
        {u"html div ul li", &Tree::innerLi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.selector));
        auto list = parsed(c.selector);
        ASSERT_EQ(list->getLength(), 1);
        // Has to come before match, since it settles which namespaces the type names accept.
        list->resolveNamespaceUri(nullptr);
        EXPECT_EQ(list->match(tree.*c.element), c.matches);
    }
}

// A rule is tried on an element with the selectors whose subject may have the element's name: the others fail at
// their subject and make nothing. A pseudo-element subject is always tried, since trying it on its owner makes it.
TEST(CssSelectors, TheSubjectNameIsTheTypeNameTheSubjectRequires)
{
    // The name is folded to lower case, TD to td, and it is taken from the rightmost compound.
    // :not(p) gives none, because it excludes a name and requires no other.
    const std::pair<const char16_t*, const char16_t*> cases[] = {{u"td", u"td"},
                                                                 {u"TD", u"td"},
                                                                 {u"td[width]", u"td"},
                                                                 {u"table[border] td", u"td"},
                                                                 {u"ul > li.x", u"li"},
                                                                 {u"p + span", u"span"},
                                                                 {u"p ~ span:first-child", u"span"},
                                                                 {u"*", nullptr},
                                                                 {u".x", nullptr},
                                                                 {u"[title]", nullptr},
                                                                 {u"div > *", nullptr},
                                                                 {u"p::before", nullptr},
                                                                 {u"div ::before", nullptr},
                                                                 {u":not(p)", nullptr}};
    for (const auto& [text, name] : cases) {
        SCOPED_TRACE(utf8(text));
        auto list = parsed(text);
        ASSERT_EQ(list->getLength(), 1);
        // The empty name means that no single name is required, so such a selector cannot be
        // passed over by name.
        EXPECT_EQ(SelectorList::subjectName(list->selectors[0].get()), name ? ZuName(name) : ZuName());
    }
}

// Outside HTML syntax names compare exactly, also those written in mixed case: one that differs from the element's
// only in case matches nothing, whichever of the two is in upper case.
TEST(CssSelectors, NamesOutsideHtmlSyntaxCompareExactlyInMixedCase)
{
    Tree tree;
    // One capital letter in each name makes it differ from both its all-lower and its all-upper
    // spelling.
    Element* note = tree.div->add(tree.make(u"Note"))->attr(u"Kind", u"aside");
    const struct
    {
        const char16_t* selector;
        bool matches;
    } cases[] = {
        {u"Note", true},       {u"note", false},         {u"NOTE", false},
        {u"div > Note", true}, {u"div > note", false},   {u"[Kind]", true},
        {u"[kind]", false},    {u"[KIND=aside]", false}, {u"Note[Kind=aside]", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.selector));
        auto list = parsed(c.selector);
        list->resolveNamespaceUri(nullptr);
        EXPECT_EQ(list->match(note), c.matches);
    }
}

TEST(CssSelectors, TheBestMatchingSelectorIsTheLaterOfEqualCounts)
{
    Tree tree;
    // Four of the five match p1. "div p" wins with two names although * and a second p come after
    // it: order decides between equal counts alone.
    auto list = parsed(u"span, p, div p, *, p");
    list->resolveNamespaceUri(nullptr);
    Selector* best = list->getMatchSelector(tree.p1);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(utf8(best->getSelectorText()), "div p");
    auto equal = parsed(u"p, p");
    equal->resolveNamespaceUri(nullptr);
    EXPECT_EQ(equal->getMatchSelector(tree.p1), equal->selectors[1].get());
    auto universal = parsed(u"*");
    universal->resolveNamespaceUri(nullptr);
    // A universal selector has all counts 0 and still has to be returned, so the search cannot
    // start from a best count of 0 and ask for more.
    EXPECT_EQ(universal->getMatchSelector(tree.span), universal->selectors[0].get());
    EXPECT_EQ(parsed(u"span, ul")->getMatchSelector(tree.p1), nullptr);
}

TEST(CssSelectors, PseudoElementsMatchByNameAndOnlyUpToTheirOwner)
{
    Tree tree;
    // The true makes this a pseudo-element named before, owned by p1, and not an ordinary element
    // of that name.
    Element* before = tree.p1->add(tree.make(u"before", true));
    for (const char16_t* text : {u"p::before", u"div ::before", u"::before", u".note:before"}) {
        SCOPED_TRACE(utf8(text));
        auto list = parsed(text);
        list->resolveNamespaceUri(nullptr);
        EXPECT_TRUE(list->match(before));
    }
    // One differs in name and one in owner; * stands for ordinary elements and does not take in a
    // pseudo-element.
    for (const char16_t* text : {u"p::after", u"span::before", u"*"}) {
        SCOPED_TRACE(utf8(text));
        auto list = parsed(text);
        list->resolveNamespaceUri(nullptr);
        EXPECT_FALSE(list->match(before));
    }
    // An element whose only children are a ::before pseudo-element and empty text is empty.
    EXPECT_TRUE(tree.span->isEmpty());
    tree.span->add(tree.make(u"before", true));
    EXPECT_TRUE(tree.span->isEmpty());
    // One space is enough to end the emptiness: white space counts as content here.
    tree.span->appendChild(tree.document->createTextNode(u" ").get());
    EXPECT_FALSE(tree.span->isEmpty());
}

TEST(CssSelectors, LinksAreHrefsOrInternalDestinationsThatComputeToSomething)
{
    Tree tree;
    // Parsed once and asked again after each change, so match has to read the attributes at each
    // call.
    auto link = parsed(u":link");
    const ZuName extensions(u"urn:gyr:extensions");
    EXPECT_FALSE(link->match(tree.span));
    tree.span->setAttributeEx(extensions, ZuName(u"kzn"), ZuName(u"internal-destination"), u"target");
    EXPECT_TRUE(link->match(tree.span));
    // An internal destination with an empty value makes no link.
    tree.p2->setAttributeEx(extensions, ZuName(u"kzn"), ZuName(u"internal-destination"), u"");
    EXPECT_FALSE(link->match(tree.p2));
    // The empty destination is still there; the href alone is enough.
    tree.p2->setAttributeEx(ZuName(u"http://www.w3.org/1999/xlink"), ZuName(u"xlink"), ZuName(u"href"), u"#a");
    EXPECT_TRUE(link->match(tree.p2));
}

TEST(CssSelectors, NamespacesResolveThroughTheSheet)
{
    Tree tree;
    const ZuName svg(u"http://www.w3.org/2000/svg");
    tree.span->m_namespace = svg;
    // The sheet declares s and no default namespace. So the bare span matches in any namespace, as
    // *|span does, while |span asks for an element in none.
    auto sheet = sheetOf(u"@namespace s url(http://www.w3.org/2000/svg); s|span {} |span {} *|span {} span {}");
    CSSRuleList* rules = sheet->cssRules.get();
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->getLength(), 5);
    std::vector<bool> matches;
    // Starts at 1 to pass over the @namespace rule. The sheet's own parse has resolved the
    // selectors, so they are matched directly.
    for (int i = 1; i < 5; ++i)
        matches.push_back(static_cast<CSSStyleRule*>(rules->item(i))->selectorList->match(tree.span));
    EXPECT_EQ(matches, (std::vector<bool>{true, false, true, true}));
    // Prefixes resolve in style rules of @media blocks at any depth, not only one level down.
    auto nested = sheetOf(u"@namespace s url(http://www.w3.org/2000/svg); @media print { @media all { s|span {} } }");
    auto* outer = static_cast<CSSMediaRule*>(nested->cssRules->item(1));
    auto* inner = static_cast<CSSMediaRule*>(outer->cssRules->item(0));
    EXPECT_TRUE(static_cast<CSSStyleRule*>(inner->cssRules->item(0))->selectorList->match(tree.span));
    // Before resolution a type selector matches elements in no namespace only.
    EXPECT_FALSE(parsed(u"span")->match(tree.span));
    EXPECT_TRUE(parsed(u"p")->match(tree.p1));
}

using CssSelectorDocuments = CssDocumentFolder;

// :lang() asks the element for its language, so what the document declares for the whole page counts too, and
// in HTML syntax the `lang` attribute is the element's own.
TEST_F(CssSelectorDocuments, LangFollowsTheLanguageTheDocumentDeclares)
{
    // The meta element declares de for the page, and the div declares fr for what it holds. The
    // span has no lang itself and takes the nearer fr.
    load("doc/page.html", "<html><head><meta http-equiv='Content-Language' content='de'></head>"
                          "<body><p>Text</p><div lang='fr'><span>Mot</span></div></body></html>");
    XcssElement* p = find(u"p");
    XcssElement* span = find(u"span");
    ASSERT_TRUE(p && span);
    EXPECT_TRUE(parsed(u":lang(de)")->match(p));
    EXPECT_FALSE(parsed(u":lang(de)")->match(span));
    EXPECT_TRUE(parsed(u":lang(fr)")->match(span));
}

// Selectors are ASCII case-insensitive where they ignore case, whatever the process's locale: in a Turkish one,
// lower-casing "I" the Turkish way made DIV, TITLE and FIRST-CHILD into other words.
TEST_F(CssSelectorDocuments, CaseIsFoldedTheSameInEveryLocale)
{
    load("doc/page.html", "<html><body><div title='x'><p>Text</p></div></body></html>");
    XcssElement* div = find(u"div");
    XcssElement* p = find(u"p");
    ASSERT_TRUE(div && p);
    // The default locale belongs to the whole process and is put back below.
    const icu::Locale before = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    // Parses inside the lambda, so both the reading of the selector and the match run under the
    // Turkish locale.
    const auto matches = [](const char16_t* text, XcssElement* element) {
        auto list = parsed(text);
        list->resolveNamespaceUri(nullptr);
        return list->match(element);
    };
    const bool element = matches(u"DIV", div);
    const bool attribute = matches(u"[TITLE=x]", div);
    const bool pseudoClass = matches(u"P:FIRST-CHILD", p);
    auto sheet = sheetOf(u"DIV {}");
    RuleIndex index;
    // The index is built and asked under the same locale: a name folded differently at either step
    // would leave div without its rule.
    index.addStyleSheet(sheet.get(), nullptr);
    const std::size_t candidates = index.candidates(div).size();
    // Restored before the checks, and with no ASSERT in between that could return early and leave
    // later tests in Turkish.
    icu::Locale::setDefault(before, status);
    EXPECT_TRUE(element);
    EXPECT_TRUE(attribute);
    EXPECT_TRUE(pseudoClass);
    EXPECT_EQ(candidates, 1u);
}

} // namespace
} // namespace GyrEngine::testing_css
