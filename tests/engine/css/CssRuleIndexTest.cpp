// The rule index: which rules an element is offered, in what order, and that matching through it finds what
// trying every rule finds.
#include "CssSheetFixture.h"
#include "CssTreeFixture.h"
#include "css/CSSStyleRule.h"
#include "css/CSSStyleSheet.h"
#include "css/RuleIndex.h"
#include "css/Selector.h"
#include "css/SelectorList.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing_css {
namespace {

// The selector texts of the candidates, in the order offered.
std::vector<std::string> candidateTexts(const RuleIndex& index, XcssElement* element)
{
    std::vector<std::string> texts;
    for (const RuleIndex::Entry* entry : index.candidates(element))
        texts.push_back(utf8(entry->rule->getSelectorText()));
    return texts;
}

ZuPtr<CSSStyleSheet> resolvedSheet(const UnicodeString& text)
{
    auto sheet = sheetOf(text);
    sheet->resolveNamespaceUri();
    return sheet;
}

RuleIndex indexOf(CSSStyleSheet* sheet)
{
    RuleIndex index;
    index.addStyleSheet(sheet, nullptr);
    return index;
}

const char16_t* const s_rules = u"p {} #main {} .a {} * {} div p {} [title] {} span {} .b .x {} p.note::before {} "
                                u":first-child {} .a, #main {} :not(p) {} P {} DIV.B {}";

TEST(RuleIndex, CandidatesComeOnceInSourceOrder)
{
    Tree tree;
    auto sheet = resolvedSheet(s_rules);
    RuleIndex index;
    index.addStyleSheet(sheet.get(), nullptr);
    ASSERT_EQ(index.size(), 14u);

    // The div has the id main and the classes a and b: a rule filed under both comes once. It has no title, so
    // [title] is not offered.
    EXPECT_EQ(candidateTexts(index, tree.div),
              (std::vector<std::string>{"#main", ".a", "*", ":first-child", ".a, #main", ":not(p)"}));
    // p.note::before is offered to its owner, whose matching creates the pseudo-element; type names are filed
    // lower-cased, so P is offered too and matching decides.
    EXPECT_EQ(candidateTexts(index, tree.p1), (std::vector<std::string>{"p", "*", "div p", "[title]", "p.note::before",
                                                                        ":first-child", ":not(p)", "P"}));
    EXPECT_EQ(candidateTexts(index, tree.span), (std::vector<std::string>{"*", "span", ":first-child", ":not(p)"}));
}

TEST(RuleIndex, UniversalSubjectsAreTriedEverywhereAndAttributeSubjectsWhereTheAttributeIs)
{
    Tree tree;
    auto sheet = resolvedSheet(u"* {} [lang] {} :first-child {} :not(.x) {} *|* {} ul > * {} div p {} [title=\"\"] {} "
                               u"[LANG=en] {}");
    RuleIndex index = indexOf(sheet.get());
    // An attribute compared with the empty text may be absent (its text is then empty): tried everywhere.
    const std::vector<std::string> everywhere = {"*", ":first-child", ":not(.x)", "*|*", "ul > *", "[title=\"\"]"};
    for (Element* element : {tree.html, tree.span, tree.li})
        EXPECT_EQ(candidateTexts(index, element), everywhere);
    // The div has a lang attribute, which the rules name in either case.
    EXPECT_EQ(candidateTexts(index, tree.div),
              (std::vector<std::string>{"*", "[lang]", ":first-child", ":not(.x)", "*|*", "ul > *", "[title=\"\"]",
                                        "[LANG=\"en\"]"}));
    // The p's lang stands in the XML namespace, which an attribute selector without a prefix does not read; one
    // with a prefix may read any namespace, and the p is offered it.
    EXPECT_EQ(candidateTexts(index, tree.p1),
              (std::vector<std::string>{"*", ":first-child", ":not(.x)", "*|*", "ul > *", "div p", "[title=\"\"]"}));
    auto anyNamespace = resolvedSheet(u"[lang] {} [*|lang] {}");
    EXPECT_EQ(candidateTexts(indexOf(anyNamespace.get()), tree.p1), (std::vector<std::string>{"[lang]", "[*|lang]"}));
    // Also when the prefixed selector follows an unprefixed one of the same name in one rule.
    auto bothInOneRule = resolvedSheet(u"[lang], [*|lang] {}");
    EXPECT_EQ(candidateTexts(indexOf(bothInOneRule.get()), tree.p1), (std::vector<std::string>{"[lang], [*|lang]"}));
    // A pseudo-element is offered the rules of its name as well.
    Element* before = tree.p1->add(tree.make(u"before", true));
    auto pseudo = resolvedSheet(u"::before {} p::before {} ::after {} span {}");
    RuleIndex pseudoIndex = indexOf(pseudo.get());
    EXPECT_EQ(candidateTexts(pseudoIndex, before), (std::vector<std::string>{"::before", "p::before"}));
}

TEST(RuleIndex, MatchingThroughTheIndexFindsWhatTryingEveryRuleFinds)
{
    Tree tree;
    tree.p1->add(tree.make(u"before", true));
    const UnicodeString rules = UnicodeString(s_rules) +
                                u" ul li {} html ul li li {} body * li {} div > p + p {} p ~ span {} "
                                u"#main > .note, span:last-child {} li:nth-child(1) {} [class~=b] {} "
                                u"div ::before {} .note:before {} [title=\"\"] {} [href^=x] {} "
                                u"[lang|=en] {} [TITLE] {} p[title] {} [title][class] {} :not([lang]) {} "
                                u"[lang]::before {} span[title], p[title], li {} ul li, p ~ span, div > p::before {} "
                                u"html p, body > div, li li {}";
    // With and without an attribute selector that reads other namespaces than none.
    for (const UnicodeString& text : {rules, rules + u" [*|lang] {}"}) {
        auto sheet = resolvedSheet(text);
        RuleIndex index = indexOf(sheet.get());
        for (const ZuPtr<Element>& element : tree.keep) {
            SCOPED_TRACE(utf8(element->getLocalName().toString()));
            std::vector<std::pair<std::uint32_t, Selector*>> everyRule;
            for (std::size_t order = 0; order < index.size(); ++order)
                if (Selector* selector = index.entry(order).rule->selectorList->getMatchSelector(element.get()))
                    everyRule.emplace_back(static_cast<std::uint32_t>(order), selector);
            std::vector<std::pair<std::uint32_t, Selector*>> indexed;
            for (const RuleIndex::Match& match : index.match(element.get()))
                indexed.emplace_back(match.entry->order, match.selector);
            EXPECT_EQ(indexed, everyRule);
        }
    }
}

TEST(RuleIndex, RulesOfMediaThatDoNotApplyAreLeftOut)
{
    Tree tree;
    auto sheet = resolvedSheet(u"span {} @media screen { span.x {} } @media print { span {} } @media all { * {} }");
    RuleIndex index = indexOf(sheet.get());
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(candidateTexts(index, tree.span), (std::vector<std::string>{"span", "span", "*"}));
    EXPECT_EQ(index.entry(1).styleSheet, sheet.get());
    EXPECT_EQ(index.entry(2).order, 2u);
}

// `x div div span` on a span under thousands of divs: the walk for x, which finds none, is not repeated from every
// div, and the answers stay those of the full walk.
TEST(RuleIndex, HopelessAncestorWalksAreCutShortWithTheSameAnswers)
{
    Tree tree;
    Element* node = tree.body;
    for (int i = 0; i < 3000; ++i)
        node = node->add(tree.make(u"div"));
    Element* span = node->add(tree.make(u"span"));
    auto sheet = resolvedSheet(u"x div div span {} body div div span {} x div > div span {} div div ~ span {} "
                               u"html > body div span {} x div + span {}");
    RuleIndex index = indexOf(sheet.get());
    std::vector<std::string> matched;
    for (const RuleIndex::Match& match : index.match(span))
        matched.push_back(utf8(match.selector->getSelectorText()));
    EXPECT_EQ(matched, (std::vector<std::string>{"body div div span", "html > body div span"}));
}

} // namespace
} // namespace GyrEngine::testing_css
