// Bidi resolution of HTML inline boxes: a box that embeds or overrides a direction opens its embedding to the
// resolution, so its text takes the levels of that embedding and the line reads in visual order with no text over
// another.
#include "../containers/ContainerFixture.h"
#include "../css/CssDocumentFixture.h"
#include "BidiFixture.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing_css {
namespace {

using GyrEngine::testing::collectLines;
using GyrEngine::testing::collectTexts;
using GyrEngine::testing::textsFromLeft;
using GyrEngine::testing::visualTextsOf;

struct BoxCase
{
    const char* name;
    const char* body;
    const char* visual; // the first line's words from left to right
    const char* word;   // a word of the box and whether it reads right to left
    bool rightToLeft;
};

// Mended: an inline box's embedding never reached the resolution, so the text of a right-to-left span took only the
// levels its letters imply: its Latin word stood at the paragraph's level, outside the span's run, and was drawn
// over the words before the span.
TEST_F(CssDocumentFolder, AnInlineBoxOpensItsEmbeddingToTheResolution)
{
    const BoxCase cases[] = {
        {"an embedding", R"(<p>A <span dir="rtl">עברית span</span> B</p>)", "A|span|עברית|B", "span", false},
        {"an override", R"(<p>A <bdo dir="rtl">עברית span</bdo> B</p>)", "A|span|עברית|B", "span", true},
        {"an override by style", R"(<p>A <span style="unicode-bidi: bidi-override; direction: rtl">abc</span> B</p>)",
         "A|abc|B", "abc", true},
        {"a left-to-right box in a right-to-left paragraph",
         R"(<p dir="rtl">עברית <span dir="ltr">one two</span> סוף</p>)", "סוף|one|two|עברית", "one", false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        std::vector<const Area*> lines;
        collectLines(pages.front(), lines);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(visualTextsOf(lines.front()), c.visual);
        std::vector<const Area*> texts;
        collectTexts(lines.front(), texts);
        std::sort(texts.begin(), texts.end(), [](const Area* a, const Area* b) {
            return float(a->getPosition(QmSide(QmSide_left))) < float(b->getPosition(QmSide(QmSide_left)));
        });
        for (size_t i = 1; i < texts.size(); ++i)
            EXPECT_GE(float(texts[i]->getPosition(QmSide(QmSide_left))) + 0.01f,
                      float(texts[i - 1]->getPosition(QmSide(QmSide_left))) + texts[i - 1]->getWidth())
                << utf8(texts[i]->getText()) << " stands over " << utf8(texts[i - 1]->getText());
        const auto word =
            std::find_if(texts.begin(), texts.end(), [&](const Area* text) { return utf8(text->getText()) == c.word; });
        ASSERT_NE(word, texts.end());
        EXPECT_EQ(((*word)->getBidiLevel() & 1) != 0, c.rightToLeft);
    }
}

// A block's unicode-bidi acts on its own paragraph: an override, plain or isolating, orders every letter of the
// block's inline content by the block's direction, on every line, and an embedding inside it is not overridden;
// an embedding or an isolate of a block changes nothing. Mended: the override of a block's paragraph was taken for
// content that already stood at its level, so a right-to-left override only set the words from right to left.
TEST_F(CssDocumentFolder, ABlocksUnicodeBidiActsOnItsOwnParagraph)
{
    const struct
    {
        const char* name;
        const char* body;
        std::vector<std::string> lines;
        const char* word; // a word of the block and whether it reads right to left
        bool rightToLeft;
    } cases[] = {
        {"a right-to-left override",
         R"(<p style="direction: rtl; unicode-bidi: bidi-override">abc def</p>)",
         {"def|abc"},
         "abc",
         true},
        {"an override in a right-to-left block",
         R"(<div dir="rtl"><p style="unicode-bidi: bidi-override">abc def</p></div>)",
         {"def|abc"},
         "abc",
         true},
        {"an isolating override",
         R"(<p style="direction: rtl; unicode-bidi: isolate-override">abc def</p>)",
         {"def|abc"},
         "abc",
         true},
        {"a left-to-right override in a right-to-left block",
         R"(<div dir="rtl"><p style="direction: ltr; unicode-bidi: bidi-override">אבג דהו</p></div>)",
         {"אבג|דהו"},
         "אבג",
         false},
        {"an embedding", R"(<p style="direction: rtl; unicode-bidi: embed">abc def</p>)", {"abc|def"}, "abc", false},
        {"an isolate", R"(<p style="direction: rtl; unicode-bidi: isolate">abc def</p>)", {"abc|def"}, "abc", false},
        {"an embedding inside the override",
         R"(<p style="direction: rtl; unicode-bidi: bidi-override">ab <span style="direction: ltr; )"
         R"(unicode-bidi: embed">cd ef</span> gh</p>)",
         {"gh|cd|ef|ab"},
         "cd",
         false},
        {"an override over several lines",
         R"(<p style="direction: rtl; unicode-bidi: bidi-override; width: 60pt">one two three four five six</p>)",
         {"two|one", "four|three", "six|five"},
         "five",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(GyrEngine::testing::visualLinesOf(pages.front()), c.lines);
        std::vector<const Area*> texts;
        collectTexts(pages.front(), texts);
        const auto word =
            std::find_if(texts.begin(), texts.end(), [&](const Area* text) { return utf8(text->getText()) == c.word; });
        ASSERT_NE(word, texts.end());
        EXPECT_EQ(((*word)->getBidiLevel() & 1) != 0, c.rightToLeft);
    }
}

// A bdi is isolated from the text around it: the numbers after it take the direction of the paragraph, not that of
// the bdi's last letters, and without a dir its first strong letter gives its direction. Mended: the default sheet
// had no rule for bdi, so it was a plain inline box, and a bdi with a dir only an embedding.
TEST_F(CssDocumentFolder, ABdiIsIsolatedFromTheTextAroundIt)
{
    const struct
    {
        const char* name;
        const char* body;
        const char* visual;
    } cases[] = {
        {"left-to-right by its first letter", R"(<p dir="rtl">אבג <bdi>abc 12</bdi> 34 דהו</p>)", "דהו|34|abc|12|אבג"},
        {"left-to-right by its dir", R"(<p dir="rtl">אבג <bdi dir="ltr">abc 12</bdi> 34 דהו</p>)", "דהו|34|abc|12|אבג"},
        {"right-to-left by its first letter", R"(<p>abc <bdi>אבג 12</bdi> 34 def</p>)", "abc|12|אבג|34|def"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(GyrEngine::testing::visualLinesOf(pages.front()), std::vector<std::string>{c.visual});
    }
}

// A box whose own text bidi resolution moved into a run of its own holds empty content, the mark that bidi
// reordering and the box's finishing read; a box that lost none of its text does not. Mended: the mark went into
// the bit that says floats narrowed an area, which the walks of a break past side floats read, so the box of the
// moved text, first on its line, was taken for one narrowed.
TEST_F(CssDocumentFolder, ABoxWhoseTextWentIntoARunOfItsOwnHoldsEmptyContent)
{
    const std::vector<PageViewportArea*> pages =
        formatHtml("p { font: 10pt 'DejaVu Sans' }", R"(<p><span><b>אבג</b> abc</span> def</p>)");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(GyrEngine::testing::visualLinesOf(pages.front()), std::vector<std::string>{"אבג|abc|def"});
    int emptied = 0;
    for (const Area* box : GyrEngine::testing::areasNamed(pages.front(), ZuCommonNS::name::Inline)) {
        const Area* first = box->getFirstChildArea();
        const bool holdsTheRun = first && first->getAreaName() == ZuCommonNS::name::Inline;
        SCOPED_TRACE(holdsTheRun ? "the span" : "a box of text");
        EXPECT_EQ(box->hasFlag2(AreaFlag2::EmptyContent), holdsTheRun);
        EXPECT_FALSE(box->hasFlag(AreaFlag::IntrusionAdjusted));
        emptied += holdsTheRun ? 1 : 0;
    }
    EXPECT_EQ(emptied, 1);
}

// A bdo holding blocks overrides the text on either side of them: the copy of the bdo that takes a block and all
// after it goes on in the bdo's override. Mended: the copy took the bdo's properties as they stood once its
// unicode-bidi and dir had been taken off for the resolution, so the text after the second block read "k l".
TEST_F(CssDocumentFolder, ABdoHoldingBlocksOverridesTheTextAfterEachOfThem)
{
    const struct
    {
        const char* name;
        const char* body;
        std::vector<std::string> lines;
    } cases[] = {
        {"a block first",
         R"(<div><bdo dir="rtl"><div>ef gh</div>c d<div>ij</div>k l</bdo> m n</div>)",
         {"ef|gh", "d|c", "ij", "l|k|m|n"}},
        {"an override by style",
         R"(<div><span style="unicode-bidi: bidi-override; direction: rtl"><div>ef</div>c d<div>ij</div>k l</span></div>)",
         {"ef", "d|c", "ij", "l|k"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("div { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        std::vector<const Area*> lines;
        collectLines(pages.front(), lines);
        std::vector<std::string> visual;
        visual.reserve(lines.size());
        for (const Area* line : lines)
            visual.push_back(visualTextsOf(line));
        EXPECT_EQ(visual, c.lines);
    }
}

// A tiny image of the given width, for replaced boxes in a line.
std::string image(int width)
{
    return R"(<img src="data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7" width=")" +
           std::to_string(width) + R"(" height="8">)";
}

// The items of a line from left to right: its texts, each image as [img], each inline block as [its texts].
std::string visualItemsOf(const Area* line)
{
    std::vector<std::pair<float, std::string>> items;
    const auto collect = [&](const auto& self, const Area* area) -> void {
        for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const float left = float(child->getPosition(QmSide(QmSide_left)));
            const FObject* fo = child->getFObject();
            if (child->getAreaName() == ZuCommonNS::name::InlineViewport) {
                std::vector<const Area*> texts;
                collectTexts(child, texts);
                std::string inside;
                for (const Area* text : texts)
                    inside += utf8(text->getText());
                items.emplace_back(left, "[" + inside + "]");
            } else if (fo && fo->getLocalName() == ZuCommonNS::name::img && !fo->isText()) {
                items.emplace_back(left, "[img]");
            } else if (child->isTextArea()) {
                const std::string text = utf8(child->getText());
                if (text.find_first_not_of(' ') != std::string::npos)
                    items.emplace_back(left, text);
            } else {
                self(self, child);
            }
        }
    };
    collect(collect, line);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [left, text] : items)
        out += (out.empty() ? "" : "|") + text;
    return out;
}

// The first line of the first paragraph of a document of 10-point paragraphs, formatted anew.
class CssBidiLines : public CssDocumentFolder
{
protected:
    const Area* firstLineOf(const std::string& css, const std::string& body)
    {
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p { font: 10pt 'DejaVu Sans' } " + css, body);
        std::vector<const Area*> lines;
        if (!pages.empty())
            collectLines(pages.front(), lines);
        const auto line = std::find_if(lines.begin(), lines.end(), [](const Area* each) {
            return each->getFObject() && each->getFObject()->getLocalName() == ZuCommonNS::name::p;
        });
        return line == lines.end() ? nullptr : *line;
    }
};

struct OrderCase
{
    const char* name;
    const char* css;
    std::string body;
    const char* visual; // the first line's items from left to right
};

// Replaced elements and inline blocks stand in their line as one object of the level around them; an element that
// lays nothing out is passed over. Mended: an element of display none ended the run, so the words on either side of
// it were resolved apart and kept their logical order.
TEST_F(CssBidiLines, ReplacedBoxesAndHiddenElementsStandInVisualOrder)
{
    const OrderCase cases[] = {
        {"an override holding an image and an inline block", "",
         "<p>A <span style=\"unicode-bidi: bidi-override; direction: rtl\">ab" + image(10) +
             R"(cd<span style="display: inline-block">ef</span>gh</span> B</p>)",
         "A|gh|[ef]|cd|[img]|ab|B"},
        {"images between right-to-left words", "", "<p>abc " + image(10) + " אבג " + image(12) + " דהו</p>",
         "abc|[img]|דהו|[img]|אבג"},
        {"a hidden element between right-to-left words", "",
         R"(<p>abc אבג <span style="display: none">x</span> דהו</p>)", "abc|דהו|אבג"},
        // Mended as well: a box taken out of the flow ended the run, and the words on either side of it stood in
        // logical order.
        {"a float between right-to-left words", "",
         R"(<p>abc אבג <span style="float: left; width: 20pt">x</span> דהו</p>)", "abc|דהו|אבג"},
        {"a positioned box between right-to-left words", "",
         R"(<p>abc אבג <span style="position: absolute; top: 100pt">x</span> דהו</p>)", "abc|דהו|אבג"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf(c.css, c.body);
        ASSERT_TRUE(line);
        EXPECT_EQ(visualItemsOf(line), c.visual);
    }
}

// The content of an inline block is a paragraph of its own, in the block's direction, which an override around the
// block does not reach: its words and letters keep the order that direction gives them. Mended: the content was
// resolved inside the override, so a right-to-left override reversed the words and letters of an inline block too.
TEST_F(CssBidiLines, AnOverrideDoesNotReachIntoAnInlineBlock)
{
    const struct
    {
        const char* name;
        const char* body;
        const char* inside; // the inline block's words from left to right
        const char* word;   // one of them and whether it reads right to left
        bool rightToLeft;
    } cases[] = {
        {"in a block that overrides",
         R"(<p style="direction: rtl; unicode-bidi: bidi-override">abc <span style="display: inline-block">def ghi</span>)"
         R"( jkl</p>)",
         "def|ghi", "def", false},
        {"right-to-left words in a block that overrides",
         R"(<p style="direction: rtl; unicode-bidi: bidi-override">abc <span style="display: inline-block">אבג דהו</span>)"
         R"( jkl</p>)",
         "דהו|אבג", "אבג", true},
        {"in a bdo", R"(<p>x <bdo dir="rtl">abc <span style="display: inline-block">def ghi</span> jkl</bdo> y</p>)",
         "def|ghi", "def", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf("", c.body);
        ASSERT_TRUE(line);
        const Area* block = nullptr;
        for (const Area* child = line->getFirstChildArea(); child && !block; child = child->getNextSiblingArea()) {
            std::vector<const Area*> around{child};
            for (size_t i = 0; i < around.size() && !block; ++i) {
                if (around[i]->getAreaName() == ZuCommonNS::name::InlineViewport)
                    block = around[i];
                for (const Area* inner = around[i]->getFirstChildArea(); inner; inner = inner->getNextSiblingArea())
                    if (!inner->isLineArea())
                        around.push_back(inner);
            }
        }
        ASSERT_TRUE(block);
        std::vector<const Area*> lines;
        collectLines(block, lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(visualTextsOf(lines.front()), c.inside);
        std::vector<const Area*> texts;
        collectTexts(block, texts);
        const auto word =
            std::find_if(texts.begin(), texts.end(), [&](const Area* text) { return utf8(text->getText()) == c.word; });
        ASSERT_NE(word, texts.end());
        EXPECT_EQ(((*word)->getBidiLevel() & 1) != 0, c.rightToLeft);
    }
}

// A number that begins the content of an inline block or a list marker in right-to-left text keeps its digits from
// left to right, and what follows it in the block stands to its left. Mended: the level of the content was given to
// the override that holds the block's content once the walk had gone past that override, which then looked for the
// content after itself; the digits kept the block's odd level, and the marker of item 12 read "21.".
TEST_F(CssDocumentFolder, ANumberBeginningAnInlineBlockOrAMarkerReadsLeftToRight)
{
    const struct
    {
        const char* name;
        const char* body;
        const char* after; // the text after the number, which stands to its left
    } cases[] = {
        {"a list marker", R"(<ol start="12" dir="rtl"><li>abc</li></ol>)", "."},
        {"an inline block", R"(<p dir="rtl"><span style="display: inline-block">12 34</span> אבג</p>)", "34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml("p, li { font: 10pt 'DejaVu Sans' }", c.body);
        ASSERT_FALSE(pages.empty());
        std::vector<const Area*> texts;
        collectTexts(pages.front(), texts);
        const auto find = [&](const char* text) {
            const auto found = std::find_if(texts.begin(), texts.end(),
                                            [&](const Area* area) { return utf8(area->getText()) == text; });
            return found == texts.end() ? nullptr : *found;
        };
        const Area* number = find("12");
        const Area* after = find(c.after);
        ASSERT_TRUE(number && after);
        EXPECT_EQ(number->getBidiLevel() & 1, 0);
        EXPECT_LT(float(after->getPosition(QmSide(QmSide_left))), float(number->getPosition(QmSide(QmSide_left))));
    }
}

// Generated content of a box that embeds or overrides stands in that embedding as one unit, its content held at the
// unit's level: a ::before of a right-to-left span comes first in the span's order, and generated content in an
// override, of its box or its own, is ordered by the override's direction. Mended: content that its box made after
// the paragraph was resolved took the paragraph's level, outside the box's run, and an override never reached it.
TEST_F(CssBidiLines, GeneratedContentStandsInTheEmbeddingOfItsBox)
{
    struct GeneratedCase
    {
        const char* name;
        const char* css;
        const char* body;
        const char* visual;
        const char* word; // a word of the generated content, and whether it reads right to left
        bool rightToLeft;
    };
    const GeneratedCase cases[] = {
        {"a right-to-left paragraph", "p::before { content: 'Note: ' }", R"(<p dir="rtl">שלום עולם</p>)",
         "עולם|שלום|:|Note", "Note", false},
        {"a right-to-left span", "span::before { content: 'abc ' }", R"(<p>A <span dir="rtl">עברית one</span> B</p>)",
         "A|one|עברית|abc|B", "abc", false},
        {"generated content that overrides",
         "span::before { content: 'abc'; unicode-bidi: bidi-override; direction: rtl }",
         R"(<p>A <span>def</span> B</p>)", "A|abc|def|B", "abc", true},
        {"a bdo", "bdo::before { content: 'abc ' }", R"(<p>X <bdo dir="rtl">def ghi</bdo></p>)", "X|ghi|def|abc", "abc",
         true},
        // Mended: generated content whose box the paragraph's walk met before the box's turn was taken for content
        // of no box at all and lifted out of its override, after the text that follows.
        {"the second bdo of a sentence", "bdo::after { content: 'zz' }",
         R"(<p>S <bdo dir="rtl">abc</bdo> t <bdo dir="rtl">ghi</bdo> u</p>)", "S|zz|abc|t|zz|ghi|u", "zz", true},
        {"a bdo in a span", "bdo::after { content: 'zz' }",
         R"(<p>one <span>x <bdo dir="rtl">abc</bdo> y</span> two</p>)", "one|x|zz|abc|y|two", "zz", true},
        // Mended: generated content of a plain box inside an override was made after the paragraph was resolved and
        // resolved apart; its box was cut there and the rest of the override read in logical order after it.
        {"a span's ::after in a bdo", "span::after { content: 'zz' }",
         R"(<p>A <bdo dir="rtl"><span>def</span> ghi</bdo> B</p>)", "A|ghi|zz|def|B", "zz", true},
        {"a span's ::before in a bdo", "span::before { content: 'zz' }",
         R"(<p>A <bdo dir="rtl">def <span>ghi</span></bdo> B</p>)", "A|ghi|zz|def|B", "zz", true},
        {"an inner box's ::before in an overriding span", "i::before { content: 'zz' }",
         R"(<p>A <span style="unicode-bidi: bidi-override; direction: rtl">def <i>ghi</i> jkl</span> B</p>)",
         "A|jkl|ghi|zz|def|B", "zz", true},
        {"an inner box's ::before in a right-to-left embedding", "i::before { content: 'zz' }",
         R"(<p>A <span style="unicode-bidi: embed; direction: rtl">אבג <i>דהו</i> זחט</span> B</p>)",
         "A|זחט|דהו|zz|אבג|B", "zz", false},
    };
    for (const GeneratedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf(c.css, c.body);
        ASSERT_TRUE(line);
        EXPECT_EQ(visualTextsOf(line), c.visual);
        std::vector<const Area*> texts;
        collectTexts(line, texts);
        const auto word =
            std::find_if(texts.begin(), texts.end(), [&](const Area* text) { return utf8(text->getText()) == c.word; });
        ASSERT_NE(word, texts.end());
        EXPECT_EQ(((*word)->getBidiLevel() & 1) != 0, c.rightToLeft);
    }
}

// A CSS note's call stands in the text as one unit of the level around it, in the note's place, and the words on
// either side of the note are resolved as one paragraph. Mended: the call was made only when the note was laid out,
// after the paragraph had been resolved, and the note ended the run, so that the words before it and after it were
// each resolved alone and a right-to-left sentence around a call read in logical order.
TEST_F(CssBidiLines, ANoteCallStandsInTheRunAroundIt)
{
    const OrderCase cases[] = {
        {"a footnote between right-to-left words", "",
         R"(<p>p שלום <span style="float: footnote">nn</span> עולם q</p>)", "p|עולם|1|שלום|q"},
        {"a footnote right after a word", "", R"(<p>p שלום<span style="float: footnote">nn</span> עולם q</p>)",
         "p|עולם|1|שלום|q"},
        {"a footnote that ends a right-to-left run", "",
         R"(<p>p שלום עולם<span style="float: footnote">nn</span> q</p>)", "p|עולם|שלום|1|q"},
        {"a side note between right-to-left words", "",
         R"(<p>p שלום <span style="float: sidenote">nn</span> עולם q</p>)", "p|עולם|1|שלום|q"},
        {"two footnotes in a right-to-left paragraph", "",
         R"(<p dir="rtl">שלום <span style="float: footnote">a</span> עולם <span style="float: footnote">b</span> x</p>)",
         "x|2|עולם|1|שלום"},
        {"a footnote between left-to-right words", "", R"(<p>one <span style="float: footnote">nn</span> two</p>)",
         "one|1|two"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf(c.css, c.body);
        ASSERT_TRUE(line);
        EXPECT_EQ(visualItemsOf(line), c.visual);
    }
}

// Mended: the anchor of a side note stands first on the line of its call, at the line's left end whatever its
// direction. In a right-to-left paragraph the mirror of a left-to-right run that began with it took the anchor for
// the run's left bound, and the run's words stood to the left of the line, as far as the line is wide, past the page's
// edge. A float's anchor, which takes no room, now bounds no run.
TEST_F(CssBidiLines, ASideNoteLeavesTheRunOfItsCallsLineInTheLine)
{
    const OrderCase cases[] = {
        {"left-to-right words in a right-to-left paragraph", "",
         R"(<p dir="rtl">one two <span style="float: sidenote">nn</span> three</p>)", "one|two|1|three"},
        {"right-to-left words in a right-to-left paragraph", "",
         R"(<p dir="rtl">שלום <span style="float: sidenote">nn</span> עולם</p>)", "עולם|1|שלום"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf(c.css, c.body);
        ASSERT_TRUE(line);
        EXPECT_EQ(visualItemsOf(line), c.visual);
        std::vector<const Area*> texts;
        collectTexts(line, texts);
        for (const Area* text : texts) {
            const float left = float(text->getPosition(QmSide(QmSide_left)));
            EXPECT_GE(left, 0.0f) << utf8(text->getText());
            EXPECT_LE(left + text->getWidth(), float(line->getWidth()) + 0.01f) << utf8(text->getText());
        }
    }
}

// A note in a right-to-left run of a left-to-right paragraph stands in the run's inserted override with its call, but
// its content keeps the direction of its place: the marker reads "1." and the note's words stand at level 0.
TEST_F(CssBidiLines, ANoteInARightToLeftRunKeepsTheDirectionOfItsParagraph)
{
    for (const char* body :
         {R"(<p>p שלום <span class="n">nn</span> עולם q</p>)", R"(<p>p שלום<span class="n">nn</span> עולם q</p>)",
          R"(<p>p שלום <span class="n" style="float: sidenote">nn</span> עולם q</p>)"}) {
        SCOPED_TRACE(body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            formatHtml("p { font: 10pt 'DejaVu Sans' } .n { float: footnote }", body);
        ASSERT_FALSE(pages.empty());
        // Every line, those inside a line too (the marker's).
        std::vector<const Area*> lines;
        const auto collect = [&lines](const Area* area, const auto& self) -> void {
            for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                if (child->isLineArea())
                    lines.push_back(child);
                self(child, self);
            }
        };
        collect(pages.front(), collect);
        int markerLines = 0;
        for (const Area* line : lines) {
            const FObject* fo = line->getFObject();
            if (!fo || fo->getLocalName() == ZuCommonNS::name::p)
                continue;
            if (fo->isA(MarkerPseudoElement::s_typeID)) {
                ++markerLines;
                EXPECT_EQ(visualTextsOf(line), "1|.");
            }
            std::vector<const Area*> texts;
            collectTexts(line, texts);
            for (const Area* text : texts)
                EXPECT_EQ(text->getBidiLevel(), 0) << utf8(text->getText());
        }
        EXPECT_EQ(markerLines, 1);
    }
}

// The texts of a line from left to right, blank ones as '_'.
std::string visualPiecesOf(const Area* line)
{
    std::string out;
    for (const Area* text : textsFromLeft(line)) {
        const std::string piece = utf8(text->getText());
        out += (out.empty() ? "" : "|") + (piece.find_first_not_of(' ') == std::string::npos ? "_" : piece);
    }
    return out;
}

// The space that ends generated content stands where the content puts it, inside the box's override as inside a
// plain span. Mended: the content, resolved as a paragraph of its own, gave its last space the level of a line's
// end, so in a right-to-left override the space went over to the far side of the content.
TEST_F(CssBidiLines, TheLastSpaceOfGeneratedContentKeepsItsPlace)
{
    const struct
    {
        const char* name;
        const char* body;
        const char* visual;
    } cases[] = {
        {"before a span", R"(<p>A <span class="x">word</span> B</p>)", "A|_|x|_|word|_|B"},
        {"before a left-to-right bdo", R"(<p>A <bdo class="x" dir="ltr">word</bdo> B</p>)", "A|_|x|_|word|_|B"},
        {"before a right-to-left bdo", R"(<p>A <bdo class="x" dir="rtl">word</bdo> B</p>)", "A|_|word|_|x|_|B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Area* line = firstLineOf(".x::before { content: 'x ' }", c.body);
        ASSERT_TRUE(line);
        EXPECT_EQ(visualPiecesOf(line), c.visual);
    }
}

// The pieces that a box with an id and generated content is cut into in a right-to-left paragraph carry the box's
// id, and none reports it as a duplicate.
TEST_F(CssBidiLines, ThePiecesOfABoxWithAnIdReportNoDuplicate)
{
    const Area* line = firstLineOf("#t::before { content: 'Before ' } #t::after { content: ' after' }",
                                   R"(<p dir="rtl">שלום <span id="t">English words</span> סוף</p>)");
    ASSERT_TRUE(line);
    EXPECT_NE(visualItemsOf(line).find("English|words"), std::string::npos);
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

} // namespace
} // namespace GyrEngine::testing_css
