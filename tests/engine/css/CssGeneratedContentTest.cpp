// Generated content: ::before and ::after children and the text nodes that a content value makes, quote marks.
#include "CssDisplayFixture.h"
#include "css/XcssDocument.h"
#include "css/XcssPseudoElement.h"
#include "css/XcssText.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

std::string textOf(const ParsedFO& parsed, const char16_t* id)
{
    const XcssElement* element = cssById(parsed, id);
    return element ? utf8(element->getSelfText(false)) : std::string("no element");
}

TEST(CssGeneratedContent, BeforeAndAfterShowStringsCountersAndQuotes)
{
    ParsedFO parsed = parseCssInFlow(
        "p { display: block } h { display: block; counter-increment: sec }"
        "h::before { content: 'Section ' counter(sec, upper-roman) '. ' } h::after { content: '!' }"
        "q { quotes: '<' '>' '[' ']' } q::before { content: open-quote } q::after { content: close-quote }",
        R"(<h id="one">Start</h><h id="two">Next</h><p id="q"><q>a <q>b <q>c</q></q></q></p>)");
    formatPages(parsed);
    EXPECT_EQ(textOf(parsed, u"one"), "Section I. Start!");
    EXPECT_EQ(textOf(parsed, u"two"), "Section II. Next!");
    EXPECT_EQ(textOf(parsed, u"q"), "<a [b [c]]>") << "the third level repeats the last pair";
    EXPECT_EQ(utf8(cssById(parsed, u"two")->getSelfText(true)), "Next");
}

TEST(CssGeneratedContent, NoneAndNormalMakeNothing)
{
    ParsedFO parsed = parseCssInFlow("p, s { display: block } #gone { content: none }"
                                     "#normal::before { content: normal } #empty::before { color: red }",
                                     R"(<p id="gone">text<s id="kept">inner</s></p><p id="normal">n</p>)"
                                     R"(<p id="empty">e</p>)");
    formatPages(parsed);
    // none removes the text children but keeps the elements, whose own text reads the nearest content: none.
    EXPECT_EQ(textOf(parsed, u"gone"), "");
    EXPECT_EQ(cssById(parsed, u"kept")->getParentNode(), cssById(parsed, u"gone"));
    for (const char16_t* id : {u"normal", u"empty"}) {
        const XcssElement* element = cssById(parsed, id);
        bool hasBefore = false;
        for (const ZuNode* child = element->getFirstChild(); child; child = child->getNextSibling())
            hasBefore = hasBefore || zu_cast<BeforePseudoElement>(child) != nullptr;
        EXPECT_FALSE(hasBefore) << utf8(UnicodeString(id));
    }
}

TEST(CssGeneratedContent, ElementContentReplacesTheTextOnce)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } #x { content: 'new' ' text' }", R"(<p id="x">old</p>)");
    formatPages(parsed);
    EXPECT_EQ(textOf(parsed, u"x"), "new text");
}

TEST(CssGeneratedContent, QuotesBelowZeroDepthShowNothing)
{
    ParsedFO parsed = parseCssInFlow("p { display: block; quotes: '(' ')' }"
                                     "#c::before { content: close-quote 'x' open-quote 'y' close-quote }",
                                     R"(<p id="c">!</p>)");
    formatPages(parsed);
    EXPECT_EQ(textOf(parsed, u"c"), "x(y)!");
}

// Where no element sets quotes, the quote keywords show curly double marks outside and single ones inside; an
// element's own marks end with it.
TEST(CssGeneratedContent, QuotesWithoutAQuotesValueAreCurlyAndAnElementsOwnEndWithIt)
{
    ParsedFO parsed = parseCssInFlow(
        "p { display: block } .own { quotes: '<' '>' } q::before { content: open-quote }"
        " q::after { content: close-quote }",
        R"(<p id="plain"><q>a <q>b</q></q></p><p class="own" id="own"><q>c</q></p><p id="after"><q>d</q></p>)");
    formatPages(parsed);
    EXPECT_EQ(textOf(parsed, u"plain"), "\u201Ca \u2018b\u2019\u201D");
    EXPECT_EQ(textOf(parsed, u"own"), "<c>");
    EXPECT_EQ(textOf(parsed, u"after"), "\u201Cd\u201D");
}

// leader() repeats the text of its pattern: the three keywords stand for their marks, a string for itself.
TEST(CssGeneratedContent, LeaderPatternsGiveTheirMarks)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } #d::after { content: leader(dotted) }"
                                     "#t::after { content: leader('~') }",
                                     R"(<p id="d"></p><p id="t"></p>)");
    formatPages(parsed);
    EXPECT_EQ(textOf(parsed, u"d"), ". ");
    EXPECT_EQ(textOf(parsed, u"t"), "~");
    const XcssElement* element = cssById(parsed, u"d");
    const std::pair<ZuValue, const char*> cases[] = {
        {ZuValue(ZuName(u"solid")), "_"},
        {ZuValue(ZuName(u"-zu-space")), " "},
        {ZuValue(ZuName(u"DOTTED")), ". "},
        {ZuValue(UnicodeString(u"ab"), ZuCommonNS::ZuUnitType::quotedString), "ab"},
    };
    for (const auto& [pattern, text] : cases)
        EXPECT_EQ(utf8(element->leader(pattern).getStringValue()), text) << text;
}

// A number laid out only to be measured shows the number the element assumes.
TEST(CssGeneratedContent, AMeasuredNumberShowsThePlaceholderNumber)
{
    ParsedFO parsed = parseCssInFlow("p { display: block; counter-increment: c } #n { -zu-placeholder-number: 42 }",
                                     R"(<p id="n">x</p>)");
    formatPages(parsed);
    XcssElement* element = cssById(parsed, u"n");
    FContext* context = parsed.formatter->getContext();
    ASSERT_NE(context, nullptr);
    const ZuValue content(UnicodeString(u"counter(c)"), ZuCommonNS::ZuUnitType::rawString);
    context->m_dummyMode = true;
    element->resolveContentProperty(content, false);
    context->m_dummyMode = false;
    EXPECT_EQ(textOf(parsed, u"n"), "42");
    element->resolveContentProperty(content, false);
    EXPECT_EQ(textOf(parsed, u"n"), "1");
}

// Content of an element that bidi restructuring has cut is given to the texts that show its items, found by item,
// not made anew (which would drop what the restructuring made).
TEST(CssGeneratedContent, ABidiPieceFindsItsTextsByTheirItems)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } #x { content: 'a' 'b' }", R"(<p id="x">old</p>)");
    formatPages(parsed);
    XcssElement* element = cssById(parsed, u"x");
    std::vector<XcssText*> texts;
    for (ZuNode* child = element->getFirstChild(); child; child = child->getNextSibling())
        if (auto* text = zu_cast<XcssText>(child))
            texts.push_back(text);
    ASSERT_EQ(texts.size(), 2u);
    const ZuValue first(UnicodeString(u"c"), ZuCommonNS::ZuUnitType::quotedString);
    const ZuValue second(UnicodeString(u"d"), ZuCommonNS::ZuUnitType::quotedString);
    ZuValue value = ZuValue::makeList();
    value.addItem(first);
    value.addItem(second);
    // The restructuring put an element of its own between the two texts.
    ZuPtr<XcssElement> inserted =
        zu_cast<XcssDocument>(element->getOwnerDocument())->createPseudoElement(name::anonymous);
    element->insertBefore(inserted.get(), texts[1]);
    texts[0]->pendingValue = first;
    texts[1]->pendingValue = second;
    element->setFlag(FOFlag::BidiContinuation);
    element->resolveContentProperty(value, false);
    EXPECT_EQ(texts[0]->getParentNode(), element);
    EXPECT_EQ(texts[1]->getParentNode(), element);
    EXPECT_EQ(inserted->getParentNode(), element);
    EXPECT_EQ(textOf(parsed, u"x"), "cd");
}

} // namespace
} // namespace GyrEngine::testing
