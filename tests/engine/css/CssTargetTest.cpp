// Cross references of generated content: target-text() and target-counter() of an earlier and of a later target.
#include "../bidi/BidiFixture.h"
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "engine/FContext.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

class CssTargets : public testing_css::CssDocumentFolder
{
protected:
    // The lines of every page.
    std::vector<std::string> formatLines(const std::string& css, const std::string& body)
    {
        load("doc/page.html", "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>");
        std::vector<std::string> lines;
        for (const ZuPtr<Area>& page : formatHeldPages())
            for (Area* line : areasNamed(page.get(), name::Line))
                lines.push_back(lineText(line));
        return lines;
    }

    // The lines of a page between its first, "before", and its last, "between", their words from the left and the
    // lines one after the other, all joined by "|"; empty, and a failure, where the page has no such lines.
    static std::string visualBetweenBeforeAndBetween(const Area* page)
    {
        const std::vector<std::string> lines = visualLinesOf(page);
        if (lines.size() < 3 || lines.front() != "before" || lines.back() != "between") {
            ADD_FAILURE() << "the page's lines do not stand between \"before\" and \"between\"";
            return {};
        }
        std::string visual;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            visual += (visual.empty() ? "" : "|") + lines[i];
        return visual;
    }
};

TEST_F(CssTargets, ACrossReferenceShowsTheTextAndThePageOfItsTarget)
{
    std::vector<std::string> lines = formatLines(
        "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, h1 { margin: 0 } "
        "h1 { font-size: 10pt } #omega { page-break-before: always } "
        "a.text::after { content: ' ' target-text(attr(href url)) } "
        "a.page::after { content: ' p. ' target-counter(attr(href url), page) }",
        "<h1 id='alpha'>Alpha</h1><p>forward <a class='text' href='#omega'>to</a></p>"
        "<p>see <a class='page' href='#omega'>it</a></p>"
        "<h1 id='omega'>Omega</h1><p>back <a class='text' href='#alpha'>to</a></p>"
        "<p>see <a class='page' href='#alpha'>it</a></p>");
    EXPECT_EQ(lines, (std::vector<std::string>{"Alpha", "forward to Omega", "see it p. 2", "Omega", "back to Alpha",
                                               "see it p. 1"}));
}

// The text of a target's ::before, also where the target's other direction has put it into overrides of its own.
TEST_F(CssTargets, ACrossReferenceShowsTheTextBeforeItsTargetInEitherDirection)
{
    const std::vector<std::string> lines = formatLines(
        "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p { margin: 0 } "
        "#l::before, #r::before { content: 'Before words ' } #r::after { content: ' after' } "
        "a::after { content: ' [' target-text(attr(href url), before) '|' target-text(attr(href url), after) ']' }",
        "<p id='l'>left</p><p id='r' dir='rtl'>שלום עולם</p>"
        "<p><a href='#l'>l</a></p><p><a href='#r'>r</a></p>");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"l [Before words |]", "r [Before words | after]"}));
}

// The page of a target's last area, and the citation settings a page reference writes on its citing element.
// A page float that does not fit on the page of its anchor goes on to the next page; its id names the float, not
// the anchor, and a citation made while the float waits for that page waits with it.
TEST_F(CssTargets, APageReferenceToAFloatCitesThePageTheFloatIsOn)
{
    for (const bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        formatter = nullptr;
        load("doc/page.html",
             "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif }"
             " p { margin: 0 } .f { float: top; width: 100pt; height: 100pt }"
             " a::after { content: ' p. ' target-counter(attr(href url), page) }</style></head><body>"
             "<p><a href='#fig'>before</a></p><p>2</p><p>3</p><p>4</p><p>5</p>"
             "<div class='f' id='fig'>F</div><p><a href='#fig'>after</a></p></body></html>");
        if (twoPass) {
            formatter->prepareTwoPassFormatting(1);
            formatHeldPages();
            formatter->prepareTwoPassFormatting(2);
        }
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        ASSERT_EQ(pages.size(), 2u);
        std::vector<std::string> first;
        for (Area* line : areasNamed(pages[0].get(), name::Line))
            first.push_back(lineText(line));
        EXPECT_EQ(first, (std::vector<std::string>{"before p. 2", "2", "3", "4", "5", "after p. 2"}));
        EXPECT_EQ(areasNamed(pages[1].get(), name::AbsoluteFloat).size(), 1u) << "the float is on page 2";
    }
}

TEST_F(CssTargets, APageReferenceCitesTheLastPageAndNotesHowItMerges)
{
    const std::string css =
        "@page { size: 300pt 100pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }"
        " .new { page-break-before: always } a::after { content: target-counter(attr(href url), page) }"
        " a.last::after { content: target-counter(attr(href url), last-page) }"
        " #dup::after { -zu-suppress-duplicate-page-number: true }"
        " #m::after { -zu-merge-sequential-page-numbers: merge; -zu-page-citation-range-separator: ' to ' }"
        " #f::after { -zu-merge-sequential-page-numbers: merge-f }"
        " #ff::after { -zu-merge-sequential-page-numbers: merge-ff- }";
    std::vector<std::string> lines = formatLines(
        css, "<div id='s'><p>one</p><p class='new'>two</p></div><p class='new'>"
             "<a href='#s'>from</a> <a class='last' href='#s'>to</a></p><p><a id='dup' href='#s'>d</a></p>"
             "<p><a id='m' href='#s'>m</a></p><p><a id='f' href='#s'>f</a></p><p><a id='ff' href='#s'>ff</a></p>");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 5, lines.end()),
              (std::vector<std::string>{"from1 to2", "d1", "m1", "f1", "ff1"}));

    struct Case
    {
        const char16_t* id;
        bool citation;
        bool merge;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {u"dup", true, true, {"", "", ""}},
        {u"m", true, true, {" to ", "", ""}},
        {u"f", true, true, {"\u2013", "f.", ""}},
        {u"ff", true, false, {"\u2013", "f.", "ff."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(UnicodeString(c.id)));
        XcssElement* link = byId(c.id);
        ASSERT_NE(link, nullptr);
        const XcssElement* after = nullptr;
        for (ZuCommonNS::ZuNode* child = link->getFirstChild(); child && !after; child = child->getNextSibling())
            if (auto* pseudo = zu_cast<XcssElement>(child); pseudo && pseudo->getLocalName() == name::after)
                after = pseudo;
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->pageNumberCitation, c.citation);
        EXPECT_EQ(after->mergePageNumbers, c.merge);
        std::vector<std::string> texts;
        for (const UnicodeString& text : after->getPageNumberTexts())
            texts.push_back(utf8(text));
        std::vector<std::string> expected;
        for (const std::string& text : c.texts)
            expected.push_back(utf8(UnicodeString::fromUTF8(text).unescape()));
        EXPECT_EQ(texts, expected);
    }
}

// Page references on one line merge by the numbers they show: a repeated page is dropped with what stands between,
// consecutive pages become a range or take the suffix for one or more following pages, and four pages in a row
// make a range again (merge-ff-just3). Pages that do not follow each other stay apart.
TEST_F(CssTargets, PageReferencesOnALineMergeByTheNumbersTheyShow)
{
    struct Case
    {
        const char* settings;
        const char* targets;
        const char* line;
    };
    const Case cases[] = {
        {"-zu-suppress-duplicate-page-number: true", "aab", "see 1, 2."},
        {"-zu-merge-sequential-page-numbers: merge", "abc", "see 1\u20133."},
        {"-zu-merge-sequential-page-numbers: merge", "ac", "see 1, 3."},
        {"-zu-merge-sequential-page-numbers: merge-f", "ab", "see 1f.."},
        {"-zu-merge-sequential-page-numbers: merge-ff", "abc", "see 1ff.."},
        {"-zu-merge-sequential-page-numbers: merge-ff", "abcd", "see 1\u20134."},
        {"-zu-merge-sequential-page-numbers: merge; -zu-page-citation-range-separator: ' to '", "abc", "see 1 to 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " " + c.targets);
        formatter = nullptr;
        std::string links;
        for (const char* t = c.targets; *t; ++t)
            links += std::string(links.empty() ? "" : ", ") + "<a href='#" + *t + "'></a>";
        const std::string css =
            "@page { size: 300pt 100pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, h1 { margin: 0 }"
            " h1 { font-size: 10pt; page-break-after: always }"
            " a::after { content: target-counter(attr(href url), page); " +
            std::string(c.settings) + " }";
        const std::vector<std::string> lines = formatLines(
            css, "<h1 id='a'>A</h1><h1 id='b'>B</h1><h1 id='c'>C</h1><h1 id='d'>D</h1><p>see " + links + ".</p>");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
    }
}

// Until its target is laid out, a page reference shows the element's placeholder number, else the page number
// plus 500.
TEST_F(CssTargets, APendingPageReferenceShowsThePlaceholderNumber)
{
    load("doc/page.html",
         "<html><head><style>@page { size: 300pt 100pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif }"
         " p { margin: 0 } .new { page-break-before: always }"
         " a::after { content: ' p. ' target-counter(attr(href url), page) } #given::after { -zu-placeholder-number: "
         "77 }"
         "</style></head><body><p><a id='given' href='#t'>a</a> <a href='#t'>b</a></p><p class='new'>filler</p>"
         "<p class='new' id='t'>target</p></body></html>");
    formatter->startFormatting();
    ZuPtr<Area> first(formatter->nextPage());
    ASSERT_TRUE(first);
    std::vector<std::string> lines;
    for (Area* line : areasNamed(first.get(), name::Line))
        lines.push_back(lineText(line));
    EXPECT_EQ(lines, std::vector<std::string>{"a p. 77 b p. 501"});
}

// Mended: in a box of columns, the page references of every page after the first stayed empty. Each page cut from
// the box's set lays out its content again, and the element formatted again dropped its ::after, whose content
// waiting for its target was no longer its explicit content. Every reference shows the page its target starts on.
TEST_F(CssTargets, PageReferencesInColumnsAfterTheFirstPageShowTheirNumbers)
{
    std::string body;
    for (int i = 0; i < 6; ++i) {
        body += "<p id='t" + std::to_string(i) + "'>start" + std::to_string(i) + " ref <a href='#t" +
                std::to_string(i + 1) + "'>to</a>";
        for (int k = 0; k < 60; ++k)
            body += " f" + std::to_string(k);
        body += "</p>";
    }
    body += "<p id='t6'>start6</p>";
    load("doc/page.html",
         "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif;"
         " columns: 2 } p { margin: 0 } a::after { content: ' p' target-counter(attr(href url), page) }"
         "</style></head><body>" +
             body + "</body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_GE(pages.size(), 4u);
    std::map<std::string, std::size_t> startsOn;
    std::vector<std::string> references;
    for (std::size_t page = 0; page < pages.size(); ++page)
        for (Area* line : areasNamed(pages[page].get(), name::Line)) {
            const std::string text = lineText(line);
            if (text.rfind("start", 0) == 0)
                startsOn[text.substr(5, 1)] = page + 1;
            if (const std::size_t ref = text.find("ref to"); ref != std::string::npos)
                references.push_back(text.substr(ref, text.find(" f0", ref) - ref));
        }
    ASSERT_EQ(references.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(references[i], "ref to p" + std::to_string(startsOn[std::to_string(i + 1)])) << "reference " << i;
}

// Mended: a page reference that waits for a later target and takes a ::first-letter showed its first letter twice,
// once as the letter and once in the rest of its number ("113" for page 13). The letter made again is split off the
// number its area shows. Mended too: first on its page, the reference went on one page further at each correction
// (16 blank pages, then an overflow), the re-layout resuming from the letter made before, which had left the
// document; it now makes the letter again.
TEST_F(CssTargets, APendingPageReferenceShowsItsFirstLetterOnce)
{
    std::string fillers;
    for (int page = 2; page <= 12; ++page)
        fillers += "<p class='new'>page " + std::to_string(page) + "</p>";
    for (const bool firstOnPage : {false, true}) {
        SCOPED_TRACE(firstOnPage ? "first on its page" : "after a paragraph");
        formatter = nullptr;
        std::vector<std::string> expected = {"13", "far"};
        if (!firstOnPage)
            expected.insert(expected.begin(), "before");
        EXPECT_EQ(formatLines("@page { size: 300pt 100pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } "
                              "p, div { margin: 0 } .new { page-break-before: always } "
                              "div { content: target-counter(attr(href url), page) } div::first-letter { color: red }",
                              std::string(firstOnPage ? "" : "<p>before</p>") + "<div href='#far'>x</div>" + fillers +
                                  "<p class='new' id='far'>far</p>"),
                  expected);
    }
}

// Mended: a target-text() of a later target that takes a ::first-letter showed its last words twice, with a false
// area overflow: the line laid out again holds the rest of the text in several pieces, and each later correction,
// which never found the text unchanged beside the letter, gave the first piece the whole rest while the others
// stayed. The letter and the rest that the pieces show are the text unchanged, and the correction ends there.
// Mended too: where the letter comes from a text before the pending one, it showed beside that whole text ("S" "See:
// ..."): it waited for the pending text, and the refinement that laid the line out again wrote the text back whole.
// Mended as well: split off a text of punctuation alone, which it leaves blank, the letter was made again from the
// pending text after it, taken for its own: "(2)" showed as "()", and a target's text lost its first letter.
// Mended also: a right-to-left target's letter, which bidi restructuring cuts and goes on in the override it
// inserts, split a second letter off the text there, and the words were lost.
TEST_F(CssTargets, APendingTargetTextShowsEachWordOnceAfterItsFirstLetter)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char* content;
        const char* width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"first in the document", "", "target-text(attr(href url))", "auto", {"Omega text", "between", "Omega text"}},
        {"after a paragraph",
         "<p>before</p>",
         "target-text(attr(href url))",
         "auto",
         {"before", "Omega text", "between", "Omega text"}},
        {"over two lines",
         "",
         "target-text(attr(href url))",
         "60pt",
         {"Omega text", "runs on", "between", "Omega text runs on"}},
        {"after a text of its own",
         "",
         "'See: ' target-text(attr(href url))",
         "auto",
         {"See: Omega text", "between", "Omega text"}},
        {"a page after a text of its own",
         "<p>before</p>",
         "'Page ' target-counter(attr(href url), page)",
         "auto",
         {"before", "Page 2", "between", "Omega text"}},
        {"after a blank text of its own",
         "",
         "' ' target-text(attr(href url))",
         "auto",
         {"Omega text", "between", "Omega text"}},
        {"after punctuation of its own",
         "",
         "'\u201c' target-text(attr(href url))",
         "auto",
         {"\u201cOmega text", "between", "Omega text"}},
        {"a page inside punctuation of its own",
         "<p>before</p>",
         "'(' target-counter(attr(href url), page) ')'",
         "auto",
         {"before", "(2)", "between", "Omega text"}},
        {"a right-to-left target",
         "<p>before</p>",
         "target-text(attr(href url))",
         "auto",
         {"before", "שלום עולם טוב", "between", "שלום עולם טוב"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::string target = c.lines.back();
        EXPECT_EQ(
            formatLines(
                std::string(
                    "@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                    "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always } "
                    "div { content: ") +
                    c.content + "; width: " + c.width + " } div::first-letter { color: red }",
                std::string(c.before) + "<div href='#omega'>x</div><p>between</p><h1 id='omega'>" + target + "</h1>"),
            c.lines);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: in a box with a ::first-line as well, the line is laid out from copies of the letter and of the pending text
// inside the ::first-line box, and a re-layout copies them afresh from the letter and text after it: the letter was
// made again from neither, and kept its placeholder beside the whole text ("#2", "#Omega text"). Both letters are
// made again; one split off a text of punctuation alone keeps it.
TEST_F(CssTargets, APendingTextInAFirstLineShowsItsFirstLetterOnce)
{
    struct Case
    {
        const char* content;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"target-counter(attr(href url), page)", "2"},
        {"target-text(attr(href url))", "Omega text"},
        {"' ' target-text(attr(href url))", "Omega text"},
        {"'(' target-counter(attr(href url), page) ')'", "(2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        formatter = nullptr;
        EXPECT_EQ(formatLines(std::string("@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                                          "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt; "
                                          "page-break-before: always } div { content: ") +
                                  c.content + " } div::first-line { color: blue } div::first-letter { color: red }",
                              "<p>before</p><div href='#omega'>x</div><p>between</p><h1 id='omega'>Omega text</h1>"),
                  (std::vector<std::string>{"before", c.line, "between", "Omega text"}));
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: the pending text of a right-to-left box showed only the first letter of its target's text, the rest lost:
// laid out again inside an override of its own, the text kept the one character its placeholder had been read as.
// It is laid out again through the bidi manager, whole, and a re-layout breaks it where it is too long for the line.
// Its ::first-letter, which bidi restructuring put into an override of its own, is made again from the new text.
TEST_F(CssTargets, APendingTextInRightToLeftTextShowsAllOfItsTarget)
{
    struct Case
    {
        const char* name;
        const char* content;
        const char* width;
        const char* more;               // more of the style sheet
        int fillerPages;                // pages between, which are not held
        std::vector<std::string> lines; // the box's lines; the target's text is the last line
    };
    const std::vector<Case> cases = {
        {"a target's text", "target-text(attr(href url))", "auto", "", 0, {"שלום עולם טוב", "שלום עולם טוב"}},
        {"over two lines",
         "target-text(attr(href url))",
         "70pt",
         "",
         0,
         {"שלום עולם טוב", "מאוד", "שלום עולם טוב מאוד"}},
        {"a page of two digits after a text",
         "'עמוד ' target-counter(attr(href url), page) ' ' target-text(attr(href url))",
         "auto",
         "",
         11,
         {"עמוד 13 שלום עולם", "שלום עולם"}}, // the target on page 13
        {"after its first letter",
         "target-text(attr(href url))",
         "auto",
         "div::first-letter { color: red }",
         0,
         {"שלום עולם טוב", "שלום עולם טוב"}},
        {"a left-to-right target after its first letter",
         "target-text(attr(href url))",
         "auto",
         "div::first-letter { color: red }",
         0,
         {"Hello big world", "Hello big world"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        std::string fillers;
        for (int page = 0; page < c.fillerPages; ++page)
            fillers += "<p class='new'>filler</p>";
        std::vector<std::string> expected = {"before"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end() - 1);
        expected.push_back("between");
        expected.push_back(c.lines.back());
        EXPECT_EQ(formatLines(std::string("@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                                          "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt } "
                                          ".new, h1 { page-break-before: always } div { direction: rtl; content: ") +
                                  c.content + "; width: " + c.width + " } " + c.more,
                              "<p>before</p><div href='#omega'>x</div><p>between</p>" + fillers + "<h1 id='omega'>" +
                                  c.lines.back() + "</h1>"),
                  expected);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: in a box whose right-to-left direction it inherits, the pending text was laid out again through the bidi
// manager before its letter was split off again, so that its areas showed the whole text beside the letter
// ("ששלום עולם"). The letter is split off first. The re-layout that the correction reserves evaluates the box's
// content again from the page's region while the target is not laid out: the text keeps what the correction gave
// it (mended: it took the placeholder back, each correction reserved another re-layout, and after 18 of them the
// page was reported as an area overflow).
TEST_F(CssTargets, APendingTextInheritingRightToLeftShowsItsFirstLetterOnce)
{
    struct Case
    {
        const char* content;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"target-text(attr(href url))", "שלום עולם"},
        {"'ראה ' target-text(attr(href url))", "ראה שלום עולם"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        formatter = nullptr;
        EXPECT_EQ(formatLines(std::string("@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                                          "10pt/20pt serif; direction: rtl } p, h1, div { margin: 0 } h1 { font-size: "
                                          "10pt; page-break-before: always } div { content: ") +
                                  c.content + " } div::first-letter { color: red }",
                              "<p>before</p><div href='#omega'>x</div><p>between</p><h1 id='omega'>שלום עולם</h1>"),
                  (std::vector<std::string>{"before", c.line, "between", "שלום עולם"}));
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: the right-to-left text of a later target, in a left-to-right box, took its place in the line with the
// line's level, so its words were drawn from the left in reverse. It is laid out again through the bidi manager,
// which cuts a text of both directions into runs; the pieces it cut show the rest of the text, so that the next
// correction finds it unchanged (compared with the head alone, the text was laid out again beside its pieces at
// each correction, its words many times over with an overflow).
TEST_F(CssTargets, APendingRightToLeftTextInALeftToRightBoxReadsRightToLeft)
{
    struct Case
    {
        const char* target;
        const char* visual; // the box's line, its words from the left
        bool overridden;    // every word of the text reads right to left, not only those of Hebrew letters
    };
    const std::vector<Case> cases = {
        {"שלום עולם", "עולם|שלום", false},
        {"Hello שלום עולם world", "Hello|עולם|שלום|world", false},
        {"\u202Eabc def\u202C", "\u202E|def\u202C|abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        formatter = nullptr;
        load("doc/page.html",
             std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                         "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always "
                         "} div { content: target-text(attr(href url)) }</style></head><body><p>before</p><div "
                         "href='#omega'>x</div><p>between</p><h1 id='omega'>") +
                 c.target + "</h1></body></html>");
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        ASSERT_EQ(pages.size(), 2U);
        const std::vector<Area*> lines = areasNamed(pages.front().get(), name::Line);
        ASSERT_EQ(lines.size(), 3U);
        EXPECT_EQ(visualTextsOf(lines[1]), c.visual);
        std::vector<const Area*> texts;
        collectTexts(lines[1], texts);
        for (const Area* text : texts) {
            const std::string word = utf8(text->getText());
            // A space, or the override's opening mark, which stands at the box's level.
            if (word.find_first_not_of(' ') == std::string::npos || word == "\u202E")
                continue;
            SCOPED_TRACE(word);
            EXPECT_EQ((text->getBidiLevel() & 1) != 0, c.overridden || static_cast<unsigned char>(word[0]) >= 0x80);
        }
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: in the ::first-line of a box whose direction differs from its target's text, the text read in reverse.
// The line laid out again after the first correction formats a new copy of the text, which took the levels its
// source was given while it waited and read as one object; the next correction found its text unchanged and left
// it so, and the source showed the rest of a longer text in reverse on the lines after. The source is levelled
// from its text when its copy is laid out again through the bidi manager, and its copy takes the levels and the
// pieces of that. Mended too: the ::first-letter of an English text in a right-to-left box stood at the right of the
// rest of its word, the re-layout of the line resuming in the box's flow at level 0. Mended as well: with a
// ::first-letter, a text of both directions in a right-to-left box read from the left in logical order, with or
// without a ::first-line: the re-layout from the letter made again took the rest of the line into the letter's run,
// and in a ::first-line the piece left before the letter's cut split a letter of its own off the Hebrew words.
TEST_F(CssTargets, APendingTextInAFirstLineReadsInItsOwnDirection)
{
    struct Case
    {
        const char* direction;
        const char* target;
        const char* visual; // the box's lines, each one's words from the left
        bool firstLetter = false;
        bool firstLine = true;
    };
    const std::vector<Case> cases = {
        {"ltr", "שלום עולם", "עולם|שלום"},
        {"rtl", "Hello world", "Hello|world"},
        {"ltr", "Hello שלום עולם world", "Hello|עולם|שלום|world"},
        {"rtl", "Hello שלום עולם world", "world|עולם|שלום|Hello"},
        {"rtl", "Hello world one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
         "Hello|world|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen"},
        {"ltr", "שלום עולם", "עולם|לום|ש", true},
        {"rtl", "Hello world", "H|ello|world", true},
        {"ltr", "Hello שלום עולם world", "H|ello|עולם|שלום|world", true},
        {"rtl", "Hello שלום עולם world", "world|עולם|שלום|H|ello", true},
        {"rtl", "Hello שלום עולם world", "world|עולם|שלום|H|ello", true, false},
        // The letter stands before the empty head of the text, whose rest the bidi manager moved into the pieces
        // after it: a re-layout splits no second letter off the Latin piece.
        {"ltr", "שלום עולם Hello", "עולם|לום|ש|Hello", true},
        {"ltr", "שלום עולם Hello", "עולם|לום|ש|Hello", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.target + (c.firstLetter ? " letter" : "") +
                     (c.firstLine ? " line" : ""));
        formatter = nullptr;
        load("doc/page.html",
             std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                         "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always "
                         "} div { content: target-text(attr(href url)); direction: ") +
                 c.direction + " }" + (c.firstLine ? " div::first-line { color: blue }" : "") +
                 (c.firstLetter ? " div::first-letter { color: red }" : "") +
                 "</style></head><body><p>before</p><div "
                 "href='#omega'>x</div><p>between</p><h1 id='omega'>" +
                 c.target + "</h1></body></html>");
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        ASSERT_EQ(pages.size(), 2U);
        EXPECT_EQ(visualBetweenBeforeAndBetween(pages.front().get()), c.visual);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: a ::before whose content starts with a text that waits for a later target, in a box with a ::first-line
// and a ::first-letter, kept the letter's placeholder: the letter made again from the corrected text in the box's
// copy was copied afresh from the ::before after the box at the next re-layout, whose letter still showed "#" and
// took the text's first character ("# x y", "#mega x y"), with an overflow reported for the line.
TEST_F(CssTargets, ALetterOfABeforeInAFirstLineShowsTheCorrectedText)
{
    struct Case
    {
        const char* content;
        const char* line;
    };
    const Case cases[] = {
        {"target-counter(attr(href url), page) ' '", "2 x y"},
        {"target-text(attr(href url)) ' '", "Omega x y"},
        {"'p' target-counter(attr(href url), page) ' '", "p2 x y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        formatter = nullptr;
        const std::vector<std::string> lines = formatLines(
            std::string("@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, "
                        "h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always } div::first-line { "
                        "color: blue } div::first-letter { color: red } div::before { content: ") +
                c.content + " }",
            "<div href='#omega'>x y</div><h1 id='omega'>Omega</h1>");
        EXPECT_EQ(lines, (std::vector<std::string>{c.line, "Omega"}));
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: a pending text of both directions that the bidi manager cut into runs at one correction, whose target's
// text changed again (a target whose own text waits, a page count in its ::before), was laid out again whole while
// the pieces of the first cut stayed in the line, its words twice. The pieces leave with their areas first. So they
// do when the new text holds no right-to-left letter and is given in place: the pieces stayed beside it, and the
// line overflowed.
TEST_F(CssTargets, APendingTextCutIntoRunsShowsItsWordsOnceWhenItsTargetChangesAgain)
{
    struct Case
    {
        const char* style;
        const char* visual; // the box's line, its words from the left
    };
    const std::vector<Case> cases = {
        {"div { content: target-text(attr(href url)) } h1 { content: 'Hello שלום עולם world ' "
         "target-text(attr(href url)) }",
         "Hello|עולם|שלום|world|end"},
        {"div { content: target-text(attr(href url), before) } h1::before { content: 'Hello שלום עולם world ' "
         "counter(pages) }",
         "Hello|עולם|שלום|world|3"},
        // Its new text holds no right-to-left letter: the text takes it in place. The placeholder of the page count
        // is not read into it: the text waits for the count.
        {"div { content: target-text(attr(href url), before) } h1::before { content: 'Hello ' counter(pages); "
         "-zu-placeholder-number: 'שלום' }",
         "Hello 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        formatter = nullptr;
        load("doc/page.html",
             std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                         "10pt/20pt serif } p, h1, h2, div { margin: 0 } h1, h2 { font-size: 10pt; "
                         "page-break-before: always } ") +
                 c.style +
                 "</style></head><body><p>before</p><div href='#omega'>x</div><p>between</p><h1 id='omega' "
                 "href='#last'>t</h1><h2 id='last'>end</h2></body></html>");
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        ASSERT_EQ(pages.size(), 3U);
        const std::vector<Area*> lines = areasNamed(pages.front().get(), name::Line);
        ASSERT_EQ(lines.size(), 3U);
        EXPECT_EQ(visualTextsOf(lines[1]), c.visual);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: the source of a ::first-line copy, cut into runs by the bidi manager, is cut once more where the first
// line breaks; the rest of that cut stayed when the target's text changed again, so that the lines after the first
// showed the words of the earlier text after those of the new one, once for each change.
TEST_F(CssTargets, APendingTextLongerThanItsFirstLineShowsItsWordsOnceWhenItsTargetChangesAgain)
{
    const std::string words = "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                              "fifteen sixteen seventeen eighteen nineteen twenty";
    load("doc/page.html",
         "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, "
         "h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always } div { content: "
         "target-text(attr(href url), before) } div::first-line { color: blue } h1::before { content: 'Hello "
         "שלום עולם " +
             words +
             " ' counter(pages) }</style></head><body><p>before</p><div href='#omega'>x</div><p>between</p><h1 "
             "id='omega'>t</h1><p style='page-break-before: always'>last</p></body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_EQ(visualLinesOf(pages.front().get()).size(), 5U);
    std::string expected = "Hello|עולם|שלום|" + words + "|3";
    std::replace(expected.begin(), expected.end(), ' ', '|');
    EXPECT_EQ(visualBetweenBeforeAndBetween(pages.front().get()), expected);
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

// Mended: a pending text whose target's text changed again (a page count in the target's ::before, 502 first and 3
// at the end) kept its first text. The run's last correction ended once a pass left no new re-layout, though a text
// it corrected read a target's text that the same pass corrected after it. And laid out again through the bidi
// manager, the text's area had left its line and nothing of it waited: a box whose lines are laid out again in a flow
// of its own (a right-to-left box) is not evaluated again, and one that is found the empty head that a cut at the
// text's very start leaves (its first run's direction not the box's), which ends the evaluation.
TEST_F(CssTargets, APendingTextShowsItsTargetsLastTextWhenTheTargetChangesAgain)
{
    struct Case
    {
        const char* direction;
        bool firstLine;
        const char* before; // the target's ::before, ahead of the page count
        const char* visual; // the box's lines, each one's words from the left
    };
    const std::vector<Case> cases = {
        {"ltr", false, "Hello world ", "Hello world 3"},
        {"rtl", false, "Hello world ", "Hello|world|3"},
        {"rtl", false, "Hello שלום עולם world ", "world|3|עולם|שלום|Hello"},
        {"rtl", true, "Hello שלום עולם world ", "world|3|עולם|שלום|Hello"},
        {"ltr", false, "שלום עולם one ", "עולם|שלום|one|3"},
        {"ltr", true, "שלום עולם one ", "עולם|שלום|one|3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + (c.firstLine ? " first-line " : " ") + c.before);
        formatter = nullptr;
        load("doc/page.html",
             std::string("<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: "
                         "10pt/20pt serif } p, h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always "
                         "} div { content: target-text(attr(href url), before); direction: ") +
                 c.direction + " }" + (c.firstLine ? " div::first-line { color: blue }" : "") +
                 " h1::before { content: '" + c.before +
                 "' counter(pages) }</style></head><body><p>before</p><div href='#omega'>x</div><p>between</p><h1 "
                 "id='omega'>t</h1><p style='page-break-before: always'>last</p></body></html>");
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        ASSERT_EQ(pages.size(), 3U);
        EXPECT_EQ(visualBetweenBeforeAndBetween(pages.front().get()), c.visual);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// Mended: each paragraph's ::before shows the ::before of the next, and the last one's holds the page count, so that
// each pass of the run's last correction settled one more paragraph: eight passes left the first four with a
// placeholder ("count 501", or no text at all).
TEST_F(CssTargets, AChainOfTargetsThatReadEachOtherShowsTheLastTextThroughout)
{
    constexpr int chain = 12;
    std::string body;
    for (int i = 1; i < chain; ++i)
        body +=
            "<p id='d" + std::to_string(i) + "' href='#d" + std::to_string(i + 1) + "'>p" + std::to_string(i) + "</p>";
    body += "<p id='d" + std::to_string(chain) + "'>p" + std::to_string(chain) +
            "</p><p style='page-break-before: always'>two</p><p style='page-break-before: always'>three</p>";
    const std::vector<std::string> lines = formatLines(
        "@page { size: 300pt 400pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p { margin: 0 } "
        "p[href]::before { content: target-text(attr(href url), before) '/' } "
        "#d" +
            std::to_string(chain) + "::before { content: 'count ' counter(pages) '/' }",
        body);
    ASSERT_EQ(lines.size(), std::size_t(chain + 2));
    for (int i = 1; i <= chain; ++i) {
        std::string expected = "count 3";
        for (int link = i; link <= chain; ++link)
            expected += "/";
        EXPECT_EQ(lines[i - 1], expected + "p" + std::to_string(i));
    }
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

// Mended: a ::before read while it still showed a placeholder, its own page count or the text of a target not laid
// out yet, gave the text that read it for good: "p501" where the count was 2, and two texts that read each other
// kept the placeholders of the first one laid out (".x501 y2 x2"). The reading leaves out what is not known yet and
// waits for it; a text that reads itself round a cycle of targets is never known, and leaves itself out.
TEST_F(CssTargets, ATextThatReadsAPlaceholderWaitsForItsValue)
{
    struct Case
    {
        const char* name;
        const char* css;
        const char* body;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"an earlier target whose ::before waits for the page count",
         "#d::before { content: 'p' counter(pages) '/' }",
         "<p id=d>d</p><p id=c href='#d'>c</p>",
         {"p2/d", "[p2/]c"}},
        {"a later one",
         "#d::before { content: 'p' counter(pages) '/' }",
         "<p id=c href='#d'>c</p><p id=d>d</p>",
         {"[p2/]c", "p2/d"}},
        {"two texts that read each other",
         "#a::before { content: target-text(attr(href url), before) 'x' counter(pages) '/' } "
         "#b::before { content: target-text(attr(href url), before) 'y' counter(pages) '/' }",
         "<p id=a href='#b'>a</p><p id=b href='#a'>b</p>",
         {"y2/x2/a", "x2/y2/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        std::vector<std::string> lines = formatLines(
            std::string("@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p { "
                        "margin: 0 } #c::before { content: '[' target-text(attr(href url), before) ']' } ") +
                c.css,
            std::string(c.body) + "<p style='page-break-before: always'>end</p>");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "end");
        lines.pop_back();
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    }
}

// A reference never resolved shows nothing from its first correction at the end on, and the passes over the pending
// texts end there: counted as a new text at each, it held the run for every pass allowed.
TEST_F(CssTargets, AReferenceNeverResolvedEndsTheLastCorrections)
{
    const std::vector<std::string> lines =
        formatLines("p { margin: 0 } p::before { content: target-text(attr(href url), before) 'x ' }",
                    "<p href='#nowhere'>a</p><p href='#nowhere'>b</p>");
    EXPECT_EQ(lines, (std::vector<std::string>{"x a", "x b"}));
    ASSERT_TRUE(formatter->getContext());
    EXPECT_EQ(formatter->getContext()->m_pendingTextChanges, 2U) << "one change for each text, from its placeholder";
}

// Mended: in a right-to-left box with a ::first-line and a ::first-letter, the letter stands in the override that
// bidi restructuring inserted, whose refinement split it off the placeholder as if the content were final: the box's
// first line showed the element's own text and its pending text never registered to be corrected.
TEST_F(CssTargets, APendingTextInARightToLeftFirstLineWaitsWithItsFirstLetter)
{
    load("doc/page.html",
         "<html><head><style>@page { size: 300pt 200pt; margin: 20pt } body { margin: 0; font: 10pt/20pt serif } p, "
         "h1, div { margin: 0 } h1 { font-size: 10pt; page-break-before: always } div { content: "
         "target-text(attr(href url)); direction: rtl } div::first-line { color: blue } div::first-letter { color: "
         "red }</style></head><body><p>before</p><div href='#omega'>x</div><p>between</p><h1 id='omega'>שלום "
         "עולם</h1></body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_EQ(pages.size(), 2U);
    const std::vector<Area*> lines = areasNamed(pages.front().get(), name::Line);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(visualTextsOf(lines[1]), "עולם|לום|ש");
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

// The deepest nest of areas under `area`, itself not counted.
int nestingDepth(const Area* area)
{
    int deepest = 0;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        deepest = std::max(deepest, 1 + nestingDepth(child));
    return deepest;
}

// Mended: laid out again, a pending text that goes back and forth between two levels, right-to-left words with
// numbers, put each run into an override inside the last one's, whose levels rose by one at each change: the
// numbers stood in the wrong order, and each area asked its baseline of every override around it, each asking
// its own again, so that ten words took seconds to draw. Its runs stand side by side, as in the same text laid
// out directly.
TEST_F(CssTargets, APendingTextOfManyLevelRunsLaysThemSideBySide)
{
    std::string words;
    for (int n = 1; n <= 12; ++n)
        words += (n > 1 ? " שלום" : "שלום") + std::to_string(n);
    load("doc/page.html",
         "<html><head><style>@page { size: 400pt 200pt; margin: 20pt } body { margin: 0; font: 8pt/20pt serif } "
         "p, h1, div { margin: 0 } h1 { font-size: 8pt; page-break-before: always } div { direction: rtl } "
         "div.t { content: target-text(attr(href url)) }</style></head><body><div>" +
             words + "</div><div class='t' href='#omega'>x</div><h1 id='omega'>" + words + "</h1></body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_EQ(pages.size(), 2U);
    const std::vector<Area*> boxLines = areasNamed(pages.front().get(), name::Line);
    ASSERT_EQ(boxLines.size(), 2U);
    EXPECT_EQ(lineText(boxLines[0]), words);
    EXPECT_EQ(lineText(boxLines[1]), words);
    EXPECT_EQ(nestingDepth(boxLines[1]), nestingDepth(boxLines[0]));
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

} // namespace
} // namespace GyrEngine::testing
