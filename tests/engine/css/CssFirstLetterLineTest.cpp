// ::first-letter takes the first letter of the first block with text, punctuation included, and stops at tables;
// ::first-line moves into the first block after it and takes only the properties that apply to a line.
#include "CssCascadeFixture.h"
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "common/ZuChar.h"
#include "css/FirstLetterPseudoElement.h"
#include "css/FirstLinePseudoElement.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The pseudo-elements stand in the content as elements of the CSS namespace, where the cascade would make them.
const std::string kPseudo = R"( xmlns:css="urn:gyr:css")";
const std::string kCss = "p, div { display: block } t { display: table } r { display: table-row }"
                         "c { display: table-cell } i { display: inline }";

template <typename Pseudo> Pseudo* pseudoIn(const ParsedFO& parsed)
{
    return findInDocument<Pseudo>(parsed, [](const Pseudo&) { return true; });
}

// Cascades the element and its CSS ancestors, outermost first, as formatting would reach them.
void cascadeDown(XcssElement* element)
{
    if (auto* parent = zu_cast<XcssElement>(element->getParentNode()))
        cascadeDown(parent);
    element->applyCssRules(false, true);
}

std::string textOf(const ZuCommonNS::ZuNode* node)
{
    std::string text;
    for (const ZuCommonNS::ZuNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        text += child->isText() ? utf8(child->getText()) : textOf(child);
    return text;
}

TEST(CssFirstLetter, TheLetterTakesItsPunctuationAndTheTextKeepsTheRest)
{
    ParsedFO parsed = parseCssInFlow(kCss, "<p id=\"p\"" + kPseudo + "><css:first-letter/>\u201CHello, world</p>");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    auto* letter = pseudoIn<FirstLetterPseudoElement>(parsed);
    ASSERT_TRUE(letter);
    EXPECT_TRUE(letter->placed);
    EXPECT_TRUE(letter->settled);
    EXPECT_EQ(letter->getParentNode(), cssById(parsed, u"p"));
    EXPECT_EQ(textOf(letter), "\u201CH");
    EXPECT_EQ(textOf(cssById(parsed, u"p")), "\u201CHello, world");
    EXPECT_EQ(lineText(firstAreaNamed(pages.at(0), name::Line)), "\u201CHello, world");
}

TEST(CssFirstLetter, TheLetterMovesIntoTheFirstBlockWithTextAndStopsAtATable)
{
    ParsedFO nested =
        parseCssInFlow(kCss, "<div id=\"d\"" + kPseudo + "><css:first-letter/><p id=\"p\">Two <i>words</i></p></div>");
    formatPages(nested);
    auto* letter = pseudoIn<FirstLetterPseudoElement>(nested);
    ASSERT_TRUE(letter && letter->placed);
    EXPECT_EQ(letter->getParentNode(), cssById(nested, u"p"));
    EXPECT_EQ(textOf(letter), "T");

    ParsedFO table = parseCssInFlow(
        kCss, "<div id=\"d\"" + kPseudo + "><css:first-letter/><t><r><c id=\"c\">Cell</c></r></t><p>After</p></div>");
    formatPages(table);
    letter = pseudoIn<FirstLetterPseudoElement>(table);
    ASSERT_TRUE(letter);
    EXPECT_FALSE(letter->placed);
    EXPECT_TRUE(letter->settled);
    EXPECT_EQ(textOf(cssById(table, u"c")), "Cell");
}

TEST(CssFirstLetter, TheSearchGoesThroughBlocksAndInlinesAndStopsAtOtherBoxes)
{
    testing_css::CssDocument doc;
    XcssElement* root = doc.add(nullptr, u"doc");
    XcssElement* element = doc.add(root, u"x");
    ZuPtr<XcssElement> made = doc.document->createPseudoElement(name::first_letter);
    auto* letter = zu_cast<FirstLetterPseudoElement>(made.get());
    ASSERT_TRUE(letter);
    root->appendChild(letter);
    struct Row
    {
        ZuName display;
        bool barrier;
        bool barrierForTheLetterItself;
        bool capable;
    };
    const Row rows[] = {
        {name::block, false, false, true},       {name::inline_, false, false, false},
        {name::run_in, false, true, false},      {name::bidi_override, false, true, false},
        {name::inline_block, true, false, true}, {name::list_item, true, true, true},
        {name::table, true, true, false},        {name::table_cell, true, true, true},
        {name::table_caption, true, true, true}, {name::ruby, true, true, false},
        {name::none, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(utf8(row.display.toString()));
        element->setDisplayModel(row.display, false);
        letter->setDisplayModel(row.display, false);
        EXPECT_EQ(FirstLetterPseudoElement::isFirstLetterBarrierBlock(element, letter), row.barrier);
        EXPECT_EQ(FirstLetterPseudoElement::isFirstLetterBarrierBlock(letter, letter), row.barrierForTheLetterItself);
        EXPECT_EQ(FirstLetterPseudoElement::isFirstLetterCapableBlock(element), row.capable);
    }
    element->clearDisplayModel();
    EXPECT_FALSE(FirstLetterPseudoElement::isFirstLetterBarrierBlock(element, letter));
}

TEST(CssFirstLine, OnlyLinePropertiesApply)
{
    ParsedFO parsed = parseCssInFlow(kCss, "<p" + kPseudo + "><css:first-line/>text</p>");
    auto* line = pseudoIn<FirstLinePseudoElement>(parsed);
    ASSERT_TRUE(line);
    for (FPName applies : {fp::color, fp::font_size, fp::font_family, fp::background_color, fp::letter_spacing,
                           fp::line_height, fp::text_transform, fp::word_spacing})
        EXPECT_TRUE(line->isPropertyApplicable(applies)) << utf8(applies.getLocalName().toString());
    for (FPName not_ : {fp::margin_left, fp::padding_top, fp::width, fp::display, fp::text_indent})
        EXPECT_FALSE(line->isPropertyApplicable(not_)) << utf8(not_.getLocalName().toString());
}

TEST(CssFirstLine, TheLineMovesIntoTheFirstBlockAndIsNotAvailableBeforeAFloat)
{
    ParsedFO parsed = parseCssInFlow(kCss, "<div id=\"d\"" + kPseudo + "><css:first-line/><p id=\"p\">text</p></div>");
    formatPages(parsed);
    auto* line = pseudoIn<FirstLinePseudoElement>(parsed);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getParentNode(), cssById(parsed, u"p"));

    ParsedFO floated = parseCssInFlow(kCss + " #f { float: left; width: 20pt }",
                                      "<div id=\"d\"" + kPseudo + "><css:first-line/><p id=\"f\">text</p></div>");
    ASSERT_TRUE(pseudoIn<FirstLinePseudoElement>(floated));
    // The cascade of the element keeps only the pseudo-elements that are available.
    cascadeDown(cssById(floated, u"d"));
    EXPECT_FALSE(pseudoIn<FirstLinePseudoElement>(floated));
    ParsedFO plain = parseCssInFlow(kCss, "<div id=\"d\"" + kPseudo + "><css:first-line/><p>text</p></div>");
    cascadeDown(cssById(plain, u"d"));
    ASSERT_TRUE(pseudoIn<FirstLinePseudoElement>(plain));
    EXPECT_TRUE(pseudoIn<FirstLinePseudoElement>(plain)->isAvailablePseudoElement());
}

// A first line formatted in its own properties, on an HTML page of monospaced text 16 characters wide.
class CssFirstLineLayout : public testing_css::CssDocumentFolder
{
protected:
    std::vector<std::string> lines(const std::string& css, const std::string& body)
    {
        std::vector<std::string> texts;
        for (PageViewportArea* page : formatHtml("@page { size: 120pt 400pt; margin: 10pt } body { margin: 0; "
                                                 "font: 10pt/20pt 'Liberation Mono' } p { margin: 0 } " +
                                                     css,
                                                 body))
            for (Area* line : areasNamed(page, name::Line))
                texts.push_back(lineText(line));
        return texts;
    }
};

TEST_F(CssFirstLineLayout, TheFirstLineTakesOnlyTheWordsThatFitInItsOwnFont)
{
    // At 20pt the first line holds eight characters, at 10pt the rest sixteen.
    EXPECT_THAT(lines("p::first-line { font-size: 20pt }", "<p>aaaa bbbb cccc dddd eeee</p>"),
                ::testing::ElementsAre("aaaa", "bbbb cccc dddd", "eeee"));
}

TEST_F(CssFirstLineLayout, CountersOfTheFirstLineCountOnInTheLinesAfterIt)
{
    EXPECT_THAT(lines("p::first-line { color: red } b { counter-increment: n } b::before { content: counter(n) }",
                      "<p><b>a</b> <b>b</b> <b>c</b> <b>d</b> <b>e</b> <b>f</b> <b>g</b></p>"),
                ::testing::ElementsAre("1a 2b 3c 4d 5e", "6f 7g"));
}

// Mended: the letter stood before a blank text of the content that came before its own, which then showed between
// the letter and the rest of its word ("a aaa"). The blank text starts the line and collapses there.
TEST_F(CssFirstLineLayout, ABlankTextBeforeTheLettersTextStaysBeforeTheLetter)
{
    EXPECT_THAT(lines("p::first-letter { color: red } p { content: ' ' 'aaaa bbbb' }", "<p>x</p>"),
                ::testing::ElementsAre("aaaa bbbb"));
}

// Mended: a ::before of the other direction in a box with a ::first-line was restructured only inside the first
// line's copy of it, whose text it made as it was formatted, too late for the copy to be resolved beforehand: the
// restructuring carried the copy out of the first line, which began again without end in a left-to-right box and
// showed nothing of the box in a right-to-left one. With a ::first-letter the piece before the letter's cut made the
// content's text anew, and the box's line was empty in both. The line holds every word once, the letter split off.
TEST_F(CssFirstLineLayout, ABeforeOfTheOtherDirectionShowsInTheFirstLineWithItsLetter)
{
    const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD";
    struct Case
    {
        const char* box; // the box's attributes
        std::string before;
    };
    const Case cases[] = {
        {"", hebrew},           {"style='direction: ltr'", hebrew},
        {"dir='rtl'", hebrew},  {"style='direction: rtl'", hebrew},
        {"dir='rtl'", "ab cd"},
    };
    for (const Case& c : cases) {
        for (const bool firstLetter : {false, true}) {
            SCOPED_TRACE(std::string(c.box) + " " + c.before + (firstLetter ? " letter" : ""));
            formatter = nullptr;
            const auto pages = formatHtml(
                "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, div { "
                "margin: 0 } div::first-line { color: blue } div::before { content: '" +
                    c.before + " ' }" + (firstLetter ? " div::first-letter { color: red }" : ""),
                std::string("<p>before</p><div ") + c.box + ">x y</div><p>after</p>");
            ASSERT_EQ(pages.size(), 1U);
            std::vector<std::string> texts;
            for (Area* line : areasNamed(pages[0], name::Line))
                texts.push_back(lineText(line));
            EXPECT_EQ(texts, (std::vector<std::string>{"before", c.before + " x y", "after"}));
            const std::vector<Area*> letters = areasNamed(pages[0], name::Inline);
            const bool letterShown = std::any_of(letters.begin(), letters.end(), [](const Area* area) {
                return zu_cast<FirstLetterPseudoElement>(area->getFObject()) && !lineText(area).empty();
            });
            EXPECT_EQ(letterShown, firstLetter);
            EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
        }
    }
}

// A first letter larger than its paragraph, whose line-height the first-letter option set, stands within its line
// and leads nothing negative above it, and its depth counts at the paragraph's size, divided by how much larger it is.
TEST_F(CssFirstLineLayout, ALargeFirstLetterStandsWithinItsLineAndItsDepthCountsAtTheParagraphsSize)
{
    const auto pages = formatHtml("@page { size: 200pt 400pt; margin: 10pt } body { margin: 0; font: 10pt/12pt serif }"
                                  " p { margin: 0 } p::first-letter { font-size: 30pt }",
                                  "<p>Once upon a time a letter stood larger than its neighbours.</p>");
    ASSERT_FALSE(pages.empty());
    const std::vector<Area*> lines = areasNamed(pages[0], name::Line);
    ASSERT_GE(lines.size(), 2u);
    Area* line = lines[0];
    Area* letter = nullptr;
    for (Area* inlineArea : areasNamed(pages[0], name::Inline))
        if (zu_cast<FirstLetterPseudoElement>(inlineArea->getFObject()))
            letter = inlineArea;
    ASSERT_NE(letter, nullptr);
    const float altitude = float(letter->getTextAltitude());
    const float depth = float(letter->getTextDepth());
    const float height = float(line->getBPDimValue());
    EXPECT_GE(height, altitude - 0.01f);
    EXPECT_LT(height, altitude + depth);
    // The letter's own text reaches below the baseline no further than the paragraph's next line does.
    EXPECT_NEAR(float(line->getBaselineAfter()), float(lines[1]->getBaselineAfter()), 0.01f);
}

// What the first line's text-transform does stays on the first line, whatever stands before the break, and a first
// line of the body nested with the paragraph's formats that line once.
TEST_F(CssFirstLineLayout, TheRestOfTheParagraphIsTheSourcesOwnText)
{
    struct Case
    {
        const char* css;
        const char* body;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"p::first-line { text-transform: uppercase }",
         "<p>aaaa bbbb cccc dddd eeee ffff</p>",
         {"AAAA BBBB CCCC", "dddd eeee ffff"}},
        // Capitals make two letters of the ligature: the rest is still the source's own text.
        {"p::first-line { text-transform: uppercase }",
         "<p>\uFB01ne aaaa bbbb cccc \uFB01ne</p>",
         {"FINE AAAA BBBB", "cccc \uFB01ne"}},
        {"p::first-line { text-transform: uppercase } i { display: inline-block; width: 30pt; height: 5pt }",
         "<p>aa <i></i> bbbb cccc dddd</p>",
         {"AA  BBBB", "cccc dddd"}},
        {"body::first-line { color: red } p::first-line { font-size: 20pt }",
         "<p>aaaa bbbb cccc dddd eeee</p>",
         {"aaaa", "bbbb cccc dddd", "eeee"}},
        {"p { white-space: pre } p::first-line { color: red }", "<p>one\n  two</p>", {"one\n", "  two"}},
        // A break inside nested inlines keeps their pieces on the first line.
        {"p::first-line { color: red }",
         "<p>aaaa <b>bbbb <i>cccc dddd</i> eeee</b> ffff</p>",
         {"aaaa bbbb cccc", "dddd eeee ffff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css);
        formatter = nullptr;
        EXPECT_EQ(lines(c.css, c.body), c.lines);
    }
}

// A footnote or side note called from the first line leaves the copy's tree; the paragraph still goes on after the
// first line, and the note, which stands outside the line, takes the paragraph's colour and not the line's. The
// call stands in the line.
TEST_F(CssFirstLineLayout, ANoteInTheFirstLineKeepsTheRestOfTheParagraphAndItsOwnColour)
{
    for (const char* placement : {"footnote", "sidenote"}) {
        SCOPED_TRACE(placement);
        formatter = nullptr;
        std::string all;
        std::map<std::string, std::uint32_t> colours;
        for (PageViewportArea* page : formatHtml(
                 std::string("@page { size: 120pt 400pt; margin: 10pt } body { margin: 0; font: 10pt/20pt "
                             "'Liberation Mono' } p { margin: 0; color: blue } p::first-line { color: red } .fn {"
                             " float: ") +
                     placement + " }",
                 "<p>aaaa<span class=\"fn\">note <i>more</i></span> bbbb cccc dddd eeee ffff</p>")) {
            for (Area* line : areasNamed(page, name::Line))
                all += lineText(line) + " ";
            for (Area* text : areasNamed(page, name::Text))
                colours.emplace(utf8(text->getText()), text->getTrait(fp::color).getColorValue().getColorWord());
        }
        EXPECT_NE(all.find("eeee ffff"), std::string::npos) << all;
        EXPECT_NE(all.find("note"), std::string::npos) << all;
        EXPECT_EQ(colours["aaaa"], 0xFFFF0000u);
        EXPECT_EQ(colours["note"], 0xFF0000FFu);
        EXPECT_EQ(colours["more"], 0xFF0000FFu);
        EXPECT_EQ(colours["eeee"], 0xFF0000FFu);
    }
}

// The words of a piece of HTML, its tags taken out.
std::vector<std::string> wordsOf(const std::string& html)
{
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            text += c;
        if (c == '<')
            text += ' ';
    }
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Content that bidi resolution restructures (right-to-left text, embeddings, overrides, a right-to-left paragraph)
// keeps every word in its order, its first line in the first line's colour and the rest in the paragraph's.
TEST_F(CssFirstLineLayout, RightToLeftContentTakesTheFirstLinesPropertiesAndKeepsEveryWord)
{
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    struct Case
    {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"right-to-left text", "<p>" + hebrew + " abc def ghi jkl mno pqr</p>"},
        {"a right-to-left paragraph", "<p dir=\"rtl\">" + hebrew + " " + hebrew + " " + hebrew + " " + hebrew + " " +
                                          hebrew + " " + hebrew + "</p>"},
        {"nested inlines", "<p dir=\"rtl\">" + hebrew + " <b>" + hebrew + " <i>abc def</i> " + hebrew + "</b> " +
                               hebrew + " ghi " + hebrew + " jkl</p>"},
        {"an embedding", "<p>abc <span dir=\"rtl\">" + hebrew + " " + hebrew + "</span> def ghi jkl mno pqr</p>"},
        {"an override", "<p><bdo dir=\"rtl\">abc def ghi</bdo> jkl mno pqr stu</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        std::vector<std::vector<std::pair<std::string, std::uint32_t>>> lineWords;
        for (PageViewportArea* page :
             formatHtml("@page { size: 120pt 400pt; margin: 10pt } body { margin: 0; font: 10pt/20pt 'Liberation Mono'"
                        " } p { margin: 0; color: blue } p::first-line { color: red }",
                        c.body))
            for (Area* line : areasNamed(page, name::Line)) {
                lineWords.emplace_back();
                for (Area* text : areasNamed(line, name::Text))
                    if (!ZuCommonNS::ZuChar::isEmptyOrWhitespace(text->getText()))
                        lineWords.back().emplace_back(utf8(text->getText()),
                                                      text->getTrait(fp::color).getColorValue().getColorWord());
            }
        ASSERT_GE(lineWords.size(), 2u);
        // The words in the order the paragraph holds them, whichever line they stand on.
        std::vector<std::string> words;
        for (const auto& line : lineWords)
            for (const auto& [word, colour] : line)
                words.push_back(word);
        EXPECT_EQ(words, wordsOf(c.body));
        for (const auto& [word, colour] : lineWords.front())
            EXPECT_EQ(colour, 0xFFFF0000u) << word;
        for (const auto& [word, colour] : lineWords.back())
            EXPECT_EQ(colour, 0xFF0000FFu) << word;
    }
}

// Mended: generated text that waits for a later target kept its placeholder in a first line (page 501, or the
// element's own text in place of the target's): the line is formatted from a copy of the content, which knew nothing
// of the wait, and a copy corrected in its place was laid out again from the text, still the placeholder, at each
// correction, until the re-layout was given up as an overflow. The copy waits in the text's place and gives the text
// what it is corrected to. Mended too: a target's text longer than the first line stood whole in it, its words after
// the first line's twice, with a false overflow (and first in the document, the corrections never ended): the copy
// keeps the whole text and shows the first line's part, the source going on with the rest, and the correction, which
// compared the new text with that part, found it changed and laid it out whole in the copy's area again. Mended
// also: in a right-to-left box, where bidi restructuring makes the override it inserts the text's pending element,
// the copy, standing in overrides of its own, was never corrected and showed its placeholder, an object replacement
// character; and laid out again through the bidi manager, it keeps only its head (none of a left-to-right text),
// which the source took and the next copy showed, so the source takes the new text whole. (The lines' texts are
// read in logical order: that the left-to-right target is still drawn in reverse there is not seen here.)
TEST_F(CssFirstLineLayout, GeneratedTextThatWaitsForALaterTargetIsCorrectedInTheFirstLine)
{
    struct Case
    {
        const char* name;
        const char* css;
        const char* before; // content before the box
        const char* target;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"a page reference", "div { content: 'p. ' target-counter(attr(href url), page) }", "", "far", {"p. 2", "far"}},
        {"the target's text", "div { content: target-text(attr(href url)) }", "", "far", {"far", "far"}},
        {"a page reference after the element's own text",
         "div::after { content: ' p. ' target-counter(attr(href url), page) }",
         "",
         "far",
         {"x p. 2", "far"}},
        {"the target's text over several lines",
         "div { width: 50pt; content: target-text(attr(href url)) }",
         "<p>before</p>",
         "Omega text long words here",
         {"before", "Omega", "text", "long", "words", "here", "Omega text long", "words here"}},
        {"the target's text over several lines after its first letter",
         "div { width: 50pt; content: target-text(attr(href url)) } div::first-letter { color: blue }",
         "<p>before</p>",
         "Omega text long words here",
         {"before", "Omega", "text", "long", "words", "here", "Omega text long", "words here"}},
        {"a right-to-left box's target text",
         "div { direction: rtl; content: target-text(attr(href url)) }",
         "",
         "שלום עולם",
         {"שלום עולם", "שלום עולם"}},
        {"a right-to-left box's target text over two lines",
         "div { direction: rtl; width: 60pt; content: target-text(attr(href url)) }",
         "",
         "שלום עולם טוב",
         {"שלום עולם", "טוב", "שלום עולם טוב"}},
        {"a right-to-left box's left-to-right target text",
         "div { direction: rtl; content: target-text(attr(href url)) }",
         "",
         "Hello world",
         {"Hello world", "Hello world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        EXPECT_EQ(lines(std::string("div::first-line { color: red } h1 { font: inherit; margin: 0; "
                                    "page-break-before: always } ") +
                            c.css,
                        std::string(c.before) + "<div href='#far'>x</div><h1 id='far'>" + c.target + "</h1>"),
                  c.lines);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

} // namespace
} // namespace GyrEngine::testing
