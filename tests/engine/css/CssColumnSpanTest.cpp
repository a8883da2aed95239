// CSS multi-column boxes that run over several pages, with column spans: the rows of columns above a spanning
// element go on from page to page, the span stands below the last of them, the rows of a box ended in a re-layout
// go on to the pages after, and no line stands on another or below its page's body.
#include "../support/AreaText.h"
#include "CssDocumentFixture.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Pages of 300pt by 200pt with 20pt margins.
const std::string s_pageCss = "@page { size: 300pt 200pt; margin: 20pt } body { font: 10pt serif }"
                              " div.c { columns: 2 } h2 { column-span: all }";

void collectLines(const Area* area, std::vector<const Area*>& lines)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::Line)
            lines.push_back(child);
        else
            collectLines(child, lines);
    }
}

std::vector<const Area*> linesOf(const Area* page)
{
    std::vector<const Area*> lines;
    collectLines(page, lines);
    return lines;
}

// The areas of that name at or below `area`.
int countAreasNamed(const Area* area, ZuName name)
{
    int count = area->getAreaName() == name ? 1 : 0;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        count += countAreasNamed(child, name);
    return count;
}

// The numbered words (w12x) of the pages' lines, counted.
std::map<std::string, int> wordCounts(const std::vector<PageViewportArea*>& pages)
{
    std::map<std::string, int> counts;
    for (const PageViewportArea* page : pages)
        for (const Area* line : linesOf(page)) {
            std::istringstream in(lineText(line));
            for (std::string word; in >> word;) {
                // A list item's first word follows its marker, a footnote's call follows its word.
                word.erase(0, word.find('w'));
                if (const std::size_t end = word.find('x'); end != std::string::npos)
                    word.erase(end + 1);
                if (word.size() > 2 && word.back() == 'x')
                    ++counts[word];
            }
        }
    return counts;
}

// `count` list items of six numbered words each, from word `first` on.
std::string listItems(int count, int first, std::map<std::string, int>& words)
{
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += "<li>";
        for (int j = 0; j < 6; ++j) {
            const std::string word = "w" + std::to_string(first++) + "x";
            words[word] = 1;
            items += (j ? " " : "") + word;
        }
        items += "</li>";
    }
    return items;
}

class CssColumnSpan : public testing_css::CssDocumentFolder
{
protected:
    // Formats the page as formatHtml does, but goes on past the messages queued on the way, as a host does (a
    // float narrower than a word reports its overflow).
    std::vector<PageViewportArea*> formatHtmlPastMessages(const std::string& css, const std::string& body)
    {
        std::vector<PageViewportArea*> pages;
        if (!load("doc/page.html", "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>"))
            return pages;
        formatter->startFormatting();
        for (int guard = 0; guard < 100; ++guard) {
            Area* page = formatter->nextPage();
            if (!page && !formatter->hasError())
                break;
            if (!page) {
                takeErrors();
                continue;
            }
            if (auto* viewport = zu_cast<PageViewportArea>(page))
                pages.push_back(viewport);
        }
        return pages;
    }
};

// Where an area stands on its page: its border rectangle, in the frame of its containing reference area, carried
// through the content rectangles of the reference areas around it, as the page is drawn.
ZuRectT<ZuLength> onPage(const Area* area, const Area* page)
{
    ZuRectT<ZuLength> rect = area->getBorderRect();
    for (const Area* reference = area->getContainingReferenceArea(); reference && reference != page;
         reference = reference->getContainingReferenceArea()) {
        const ZuRectT<ZuLength> content = reference->getContentRect();
        rect = ZuRectT<ZuLength>(rect.left + content.left, rect.top + content.top, rect.right + content.left,
                                 rect.bottom + content.top);
    }
    return rect;
}

// Each page keeps its lines inside its body (from `top` to `foot` on the page) and apart from one another.
void expectLinesApart(const std::vector<PageViewportArea*>& pages, float top = 20.0f, float foot = 180.0f)
{
    for (const PageViewportArea* page : pages) {
        const std::vector<const Area*> lines = linesOf(page);
        for (size_t i = 0; i < lines.size(); ++i) {
            const ZuRectT<ZuLength> a = onPage(lines[i], page);
            EXPECT_GE(float(a.top), top - 0.01f) << lineText(lines[i]);
            EXPECT_LE(float(a.bottom), foot + 0.01f) << lineText(lines[i]) << " on page " << page->getAbsPageNumber();
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const ZuRectT<ZuLength> b = onPage(lines[j], page);
                const bool apart = float(a.bottom) <= float(b.top) + 0.01f || float(b.bottom) <= float(a.top) + 0.01f ||
                                   float(a.right) <= float(b.left) + 0.01f || float(b.right) <= float(a.left) + 0.01f;
                EXPECT_TRUE(apart) << '"' << lineText(lines[i]) << "\" over \"" << lineText(lines[j]) << "\" on page "
                                   << page->getAbsPageNumber();
            }
        }
    }
}

// Columns holding several pages of items, then a heading over both columns: the rows of columns above it fill
// page after page, and the heading and the paragraph after it follow the last row (on a page of their own when
// the last row leaves no room for the heading).
TEST_F(CssColumnSpan, ASpanAfterColumnsOfSeveralPagesFollowsTheirLastRow)
{
    for (int items : {39, 30, 12}) {
        SCOPED_TRACE(items);
        formatter = nullptr;
        std::map<std::string, int> words;
        const std::string body =
            "<div class='c'><ul>" + listItems(items, 1, words) + "</ul><h2>w900x</h2><p>w901x w902x w903x</p></div>";
        words.insert({{"w900x", 1}, {"w901x", 1}, {"w902x", 1}, {"w903x", 1}});
        const std::vector<PageViewportArea*> pages = formatHtml(s_pageCss, body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
        // Every page but the last is filled by its row of columns.
        for (size_t p = 0; p + 1 < pages.size(); ++p)
            EXPECT_GE(linesOf(pages[p]).size(), 20u) << "page " << p + 1;
    }
}

// Mended: the flow of a span was fitted to its content, as the flow of a CSS box outside columns is, so that a
// heading over the columns had its background only behind its words, and a span holding a float was narrower than
// the columns by what its lines left free beside the float.
TEST_F(CssColumnSpan, ASpanIsAsWideAsItsColumnSetWhateverItHolds)
{
    const char* spans[] = {"<h2 style='background: yellow'>w900x</h2>",
                           "<h2><span style='float: right; width: 60pt'>w901x w902x</span>w903x w904x w905x</h2>"};
    for (const char* span : spans) {
        SCOPED_TRACE(span);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            formatHtml(s_pageCss, std::string("<div class='c'><p>w1x w2x w3x</p>") + span + "<p>w4x w5x</p></div>");
        ASSERT_EQ(pages.size(), 1u);
        std::vector<const Area*> found;
        addAreasNamed(pages[0], name::SpanRef, found);
        ASSERT_EQ(found.size(), 1u);
        const Area* flow = found[0]->getFirstChildArea();
        ASSERT_NE(flow, nullptr);
        EXPECT_FLOAT_EQ(float(flow->getIPDimRange().value), float(found[0]->getIPDimRange().value));
        EXPECT_TRUE(takeErrors().empty());
    }
}

// Two lists of several pages each around a heading over both columns, and another heading after them: the rows
// after the first heading fill their pages as the rows before it do, not only the room that was left under it.
TEST_F(CssColumnSpan, RowsAfterASpanFillTheFollowingPages)
{
    for (int first : {39, 33, 20}) {
        SCOPED_TRACE(first);
        formatter = nullptr;
        std::map<std::string, int> words;
        const std::string body = "<div class='c'><ul>" + listItems(first, 1, words) + "</ul><h2>w900x</h2><ul>" +
                                 listItems(39, 1000, words) + "</ul><h2>w901x</h2></div>";
        words.insert({{"w900x", 1}, {"w901x", 1}});
        const std::vector<PageViewportArea*> pages = formatHtml(s_pageCss, body);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
        // A page holds two columns of some twelve lines each.
        for (size_t p = 0; p + 1 < pages.size(); ++p)
            EXPECT_GE(linesOf(pages[p]).size(), 16u) << "page " << p + 1;
    }
}

// A block that must not break follows a heading over both columns, and the room left under the heading may be too
// small for it: the block then moves on, and the heading, which keeps with what follows it, goes along above it.
// Mended: a forced page break after the block left it whole in the column under the heading, running past the
// page's foot; the break at the end of the column was taken although the block before it had no room there.
TEST_F(CssColumnSpan, AColumnThatMovesWholeTakesTheSpanItKeepsWithAlong)
{
    std::string block;
    for (int i = 0; i < 40; ++i)
        block += " w" + std::to_string(2000 + i) + "x";
    for (const char* after : {"", "<p style='break-before: page'>w901x</p>"})
        for (int items : {2, 4, 6, 8, 10, 12}) {
            SCOPED_TRACE(std::to_string(items) + " items, then " + after);
            formatter = nullptr;
            std::map<std::string, int> words;
            for (int i = 0; i < 40; ++i)
                words["w" + std::to_string(2000 + i) + "x"] = 1;
            words.insert({{"w899x", 1}, {"w900x", 1}});
            if (*after)
                words["w901x"] = 1;
            const std::string body = "<p>w899x</p><div class='c'><ul>" + listItems(items, 1, words) +
                                     "</ul><h2>w900x</h2><p class='k'>" + block + "</p>" + after + "</div>";
            const std::vector<PageViewportArea*> pages = formatHtml(
                "@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 } div.c { columns: 2 }"
                " h2 { column-span: all; font-size: 12pt; margin: 4pt 0 } p.k { break-inside: avoid; margin: 0 }",
                body);
            EXPECT_EQ(wordCounts(pages), words);
            expectLinesApart(pages);
            // The heading stands right above the block's first line, on its page.
            bool found = false;
            for (const PageViewportArea* page : pages) {
                const std::vector<const Area*> lines = linesOf(page);
                for (size_t i = 0; i + 1 < lines.size(); ++i)
                    if (lineText(lines[i]) == "w900x") {
                        found = true;
                        EXPECT_THAT(lineText(lines[i + 1]), ::testing::StartsWith("w2000x"));
                    }
            }
            EXPECT_TRUE(found);
        }
}

// Every table, row and cell area under `area` answers an extent of its own.
void expectTableExtents(const Area* area)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        const ZuName kind = child->getAreaName();
        if (kind == name::Table || kind == name::TableRow || kind == name::TableCell) {
            const float extent = child->getBPDimRange().value;
            EXPECT_TRUE(extent > 0.0f) << (kind == name::Table      ? "table"
                                           : kind == name::TableRow ? "row"
                                                                    : "cell")
                                       << " of page " << child->getAbsPageNumber() << ": " << extent;
        }
        expectTableExtents(child);
    }
}

// A table with a header row and cells of many lines in two columns: its rows go on from column to column and page
// to page, and each column repeats the header above the rest of the row that goes on there. The cut row reaches
// the foot of its column; it had no extent there, and its lines stood from the table's top, under the header.
TEST_F(CssColumnSpan, ATableCutAtTheFootOfAColumnKeepsItsRowBelowTheHeader)
{
    std::map<std::string, int> words;
    std::string rows;
    for (int r = 0; r < 6; ++r) {
        rows += "<tr><td>";
        for (int i = 0; i < 40; ++i) {
            const std::string word = "w" + std::to_string(100 * r + i) + "x";
            words[word] = 1;
            rows += (i ? " " : "") + word;
        }
        const std::string side = "w" + std::to_string(900 + r) + "x";
        words[side] = 1;
        rows += "</td><td>" + side + "</td></tr>";
    }
    words.insert({{"w996x", 1}, {"w997x", 1}, {"w998x", 1}, {"w999x", 1}});
    const std::string body =
        "<div class='c'><p>w996x w997x w998x w999x</p><table><thead><tr><th>Head</th><th>Side</th></tr></thead>"
        "<tbody>" +
        rows + "</tbody></table></div>";
    const std::vector<PageViewportArea*> pages =
        formatHtml("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                   " div.c { columns: 2 }",
                   body);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(wordCounts(pages), words);
    expectLinesApart(pages);
    // The table pieces, their rows and their cells each have an extent, the cut ones included.
    for (const PageViewportArea* page : pages)
        expectTableExtents(page);
}

// A float that starts the columns of a page, the first paragraph having filled the page before: the columns there
// could not be cut at the foot of the page they started on, and the page after held them in one column that ran far
// below its foot, where the words were lost from sight. After a paragraph of either length, alone or after a float
// cut over two columns, every word stays on its page once.
TEST_F(CssColumnSpan, AFloatThatStartsAPageOfColumnsLeavesItsTextOnThePages)
{
    struct Case
    {
        int firstFloat; // words of a float before the first paragraph, none for 0
        int paragraph;
    };
    for (const Case c : {Case{0, 100}, Case{0, 110}, Case{17, 77}, Case{5, 77}}) {
        SCOPED_TRACE(std::to_string(c.firstFloat) + " " + std::to_string(c.paragraph));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<div class='c'>";
        if (c.firstFloat)
            body += "<div class='f'>" + take(c.firstFloat) + "</div>";
        body += "<p>" + take(c.paragraph) + "</p>";
        body += "<div class='f'>" + take(5) + "</div>";
        body += "<p>" + take(90) + "</p></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtmlPastMessages("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                                   " div.c { columns: 2 } div.f { float: left; width: 50pt; border: 1px solid }",
                                   body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// Balanced columns above a heading over both columns, their set standing in the body's block: the balancing that
// lets a first column run on a little past its share ran it past the page's foot, one item of two lines too far,
// since only a set standing right in the page's flow was held to its room there. The heading opens a block or
// stands alone.
TEST_F(CssColumnSpan, BalancedColumnsAboveASpanEndAtThePageFoot)
{
    for (const bool inBlock : {true, false}) {
        SCOPED_TRACE(inBlock ? "in a block" : "alone");
        formatter = nullptr;
        std::map<std::string, int> words;
        const std::string items = listItems(13, 0, words);
        const std::string tail = "<h2>w78x w79x</h2><p>w80x w81x w82x</p>";
        words.insert({{"w78x", 1}, {"w79x", 1}, {"w80x", 1}, {"w81x", 1}, {"w82x", 1}});
        std::string body = "<div class='c'><ul>" + items;
        body += inBlock ? "</ul><div>" + tail + "</div>" : "</ul>" + tail;
        body += "</div>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                       " div.c { columns: 2 } h2 { column-span: all; font-size: 12pt; margin: 4pt 0 }",
                       body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A float and a paragraph after a paragraph that fills the first page, then a heading over both columns and a
// paragraph: the piece of the set that went on with the float stood at the first page's foot with no room (the
// re-layout reserved for the float held the page's cut back), and its row above the heading, found no break there,
// stood in one column far past the next page's foot. The page is cut before such a piece first.
TEST_F(CssColumnSpan, ARowAboveASpanMovesOffAFullPageWithItsFloat)
{
    for (int paragraph : {80, 100, 120}) {
        SCOPED_TRACE(paragraph);
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<div class='c'><p>" + take(paragraph) + "</p>";
        body += "<div class='f'>" + take(5) + "</div>";
        body += "<p>" + take(40) + "</p>";
        body += "<h2>" + take(1) + "</h2>";
        body += "<p>" + take(20) + "</p></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtmlPastMessages("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                                   " div.c { columns: 2 } h2 { column-span: all; font-size: 12pt; margin: 4pt 0 }"
                                   " div.f { float: left; width: 50pt; border: 1px solid }",
                                   body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A float that starts the second page's columns after a paragraph cut over the first page, then a paragraph of
// sixty words and a heading over both columns: the second column of that page ran a line past its foot, and the
// heading's row began with the paragraph's last two lines on the next page. Every line stays on its page.
TEST_F(CssColumnSpan, ARowAboveASpanAfterAFloatEndsAtThePageFoot)
{
    for (const char* side : {"left", "right"})
        for (int paragraph : {121, 122, 123}) {
            SCOPED_TRACE(std::string(side) + " " + std::to_string(paragraph));
            formatter = nullptr;
            std::map<std::string, int> words;
            NumberedWords take(words);
            std::string body = "<div class='c'><p>" + take(paragraph) + "</p>";
            body += "<div class='f'>" + take(5) + "</div>";
            body += "<p>" + take(60) + "</p>";
            body += "<h2>" + take(1) + "</h2>";
            body += "<p>" + take(5) + "</p></div>";
            const std::vector<PageViewportArea*> pages =
                formatHtmlPastMessages("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                                       " div.c { columns: 2 } h2 { column-span: all; font-size: 12pt; margin: 4pt 0 }"
                                       " div.f { float: " +
                                           std::string(side) + "; width: 50pt; border: 1px solid }",
                                       body);
            ASSERT_GE(pages.size(), 2u);
            EXPECT_EQ(wordCounts(pages), words);
            expectLinesApart(pages);
        }
}

// A box of two columns whose end is reached again in a re-layout for its floats, when its columns already fill the
// first page and its footnotes, lists and last float need more than the room left there. `beforeLastFloat` stands
// in the box before its last float.
std::string boxEndedInAReLayout(NumberedWords& take, const std::string& beforeLastFloat)
{
    auto note = [&](int count) { return "<span class='fn'>" + take(count) + "</span> "; };
    auto box = [&](const std::string& style, int count) {
        return "<span style='" + style + "'>" + take(count) + "</span> ";
    };
    std::string body = "<div style='columns: 2; column-gap: 12pt'><p>" + take(12) + note(2) + take(60) + " " +
                       box("float: top; -zu-float-move: next; width: 135pt; height: 120pt", 3) + take(2) + note(15) +
                       take(2) + " " + box("float: bottom; width: 95pt; height: 120pt", 2) + take(110) + "</p>";
    body += "<p style='break-inside: avoid'>" + take(2) + "</p><p>" + take(2) + "</p>";
    body += "<p>" + take(10) + note(2) + take(59) + "</p>";
    body += "<ol><li>" + take(12) + note(3) + take(3) + "</li><li>" + take(2) + note(3) + take(3) + "</li></ol>";
    body += "<ol><li>" + take(2) + "</li><li>" + take(2) + "</li><li>" + take(2) + "<ol><li>" + take(2) + note(2) +
            take(3) + "</li><li style='break-inside: avoid'>" + take(2) + note(2) + take(27) + "</li><li>" + take(2) +
            "</li><li style='break-inside: avoid'>" + take(2) + "</li></ol></li></ol>";
    body += beforeLastFloat;
    body += "<div style='float: bottom; width: 131pt; height: 40pt'>" + take(3) + "</div></div>";
    return body;
}

const char* const s_reLayoutSheet =
    "@page { size: 420pt 595pt; margin: 36pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif' }"
    " p { margin: 0 0 4pt 0 } ol { margin: 0 0 4pt 0; padding-left: 20pt }"
    " .fn { float: footnote; font-size: 8pt; line-height: 10pt }";

// Page breaks are held in a re-layout, so the continuation of the columns stood on the first page below them, was
// cut for the little room left there and went on whole to the next page, where a second continuation of no extent
// held all the rest in its first column, drawn past the foot of the page and over the footnotes. The columns of the
// continuation are cut for the room of a page and fill the next page within its body.
TEST_F(CssColumnSpan, TheColumnsOfABoxEndedInAReLayoutGoOnWithinThePagesAfter)
{
    std::map<std::string, int> words;
    NumberedWords take(words, 100);
    const std::string body = boxEndedInAReLayout(take, "");
    const std::vector<PageViewportArea*> pages = formatHtmlPastMessages(s_reLayoutSheet, body);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(wordCounts(pages), words);
    expectLinesApart(pages, 36.0f, 559.0f);
}

// The same box with a block taller than a page that may not break before its last float: a continuation held on
// the first page and measured at the top of a page takes nothing even so. It is the last measured there; measured
// so, every continuation after it took nothing too and handed all on to the next, hundreds of them.
TEST_F(CssColumnSpan, AContinuationThatTakesNothingAtThePageTopIsTheLastMeasuredThere)
{
    std::map<std::string, int> words;
    NumberedWords take(words, 100);
    const std::string tall = "<div style='height: 540pt; break-inside: avoid; border: 1px solid'>" + take(2) + "</div>";
    const std::string body = boxEndedInAReLayout(take, tall);
    const std::vector<PageViewportArea*> pages = formatHtmlPastMessages(s_reLayoutSheet, body);
    ASSERT_GE(pages.size(), 2u);
    EXPECT_LE(pages.size(), 6u);
    EXPECT_EQ(wordCounts(pages), words);
    int pieces = 0;
    for (const PageViewportArea* page : pages)
        pieces += countAreasNamed(page, ZuCommonNS::name::MultiColumnRef);
    EXPECT_LE(pieces, 8);
}

// A column float that goes on to the next column lays that column out again, and page breaks are held in that
// layout: the pieces of the box past the first page stayed on it, measured at its top, and nothing moved them on,
// so the whole box stood on the first page, its pages one over the other. They go on to the pages after.
TEST_F(CssColumnSpan, AColumnFloatSentOnLeavesTheRestOfItsBoxToThePagesAfter)
{
    struct Case
    {
        const char* boxStyle;
        const char* floatStyle;
        int before;
    };
    const Case cases[] = {
        {"", "-zu-float: top column; -zu-float-move: next", 0},
        {"", "-zu-float: top; -zu-float-move: next", 12},
        {"direction: rtl; columns: 3", "-zu-float: top column; -zu-float-move: auto-move", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floatStyle);
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = std::string("<div class='c' style='") + c.boxStyle + "'><p>" + take(c.before) +
                           " <span style='" + c.floatStyle + "; width: 60pt'>" + take(6) + "</span> " + take(200) +
                           "</p></div>";
        const std::vector<PageViewportArea*> pages = formatHtmlPastMessages(s_pageCss, body);
        EXPECT_GE(pages.size(), 3u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A box of columns inside a column of a box of columns (or of a body in columns) too long for that column: its
// pieces after the first were cut for the room left below the first in the same column, none, and went on into
// the next columns of the box around as they stood, of no height, their lines one over the other. Each piece
// takes the room of a whole column of the box around and stands in a column of its own, also where a body in
// columns stands around both boxes.
TEST_F(CssColumnSpan, ABoxOfColumnsInAColumnGoesOnInTheColumnsAfter)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        int bodyColumns;
        const char* outer;
        int words;
        size_t pages;
    };
    const Case cases[] = {
        {0, "<div style='columns: 3; column-gap: 10pt'>", 60, 1},
        {0, "<div style='columns: 3; column-gap: 10pt'>", 200, 3},
        {3, "", 60, 1},
        {2, "<div style='columns: 2; column-gap: 8pt; border: 1pt solid; font-size: 5pt'>", 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bodyColumns) + c.outer + std::to_string(c.words));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        const std::string inner =
            "<div style='columns: 2; column-gap: 6pt; border: 1pt solid'><p>" + take(c.words) + "</p></div>";
        const std::string body = *c.outer ? std::string(c.outer) + inner + "</div>" : inner;
        const std::string css =
            s_pageCss +
            (c.bodyColumns ? " body { columns: " + std::to_string(c.bodyColumns) + "; column-gap: 10pt }" : "");
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        EXPECT_EQ(pages.size(), c.pages);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A box of columns that ends inside a column of a box (or body) of columns, before that box balances its own: its
// columns stand evened out, taller than the balancing target of the column around. Cut there, its last column alone
// was cut for the target, the columns before it kept their extent, and the pieces past its count stood in one set
// after it, one row over another (20 words: two pairs of lines; 80 words: one). Within the room the page leaves, the
// box stays whole, and the box around takes it as it stands.
TEST_F(CssColumnSpan, AnEndedBoxOfColumnsInAColumnBeingBalancedStaysWhole)
{
    struct Case
    {
        bool bodyColumns;
        int words;
        size_t pages;
    };
    const Case cases[] = {{false, 20, 1}, {false, 80, 2}, {true, 20, 1}, {true, 80, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bodyColumns) + " " + std::to_string(c.words));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        const std::string inner =
            "<div style='columns: 2; column-gap: 6pt; border: 1pt solid'><p>" + take(c.words) + "</p></div>";
        const std::string body =
            c.bodyColumns ? inner : "<div style='columns: 3; column-gap: 10pt'>" + inner + "</div>";
        const std::string css = s_pageCss + (c.bodyColumns ? " body { columns: 3; column-gap: 10pt }" : "");
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        EXPECT_EQ(pages.size(), c.pages);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A box of columns whose own text fills the first page before a box of columns inside it begins: the piece past
// the page's columns, whose split was held for a re-layout of its first column, was laid out below the full page,
// with no room, all its content in its first column, the inner box's columns one over the other there; evened out,
// that column was as high as its content, so that the piece, moved on whole, was taken for one already cut and the
// next page kept it as it stood. The piece is cut into the columns of the pages it goes on to.
TEST_F(CssColumnSpan, APieceOfABoxOfColumnsLaidOutWithNoRoomIsCutOnItsPage)
{
    struct Case
    {
        int lead;
        int inner;
        size_t pages;
    };
    const Case cases[] = {
        {0, 100, 3},
        {0, 400, 7},
        {80, 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lead) + " " + std::to_string(c.inner));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        // The lead, then the outer box of columns with the inner one at its end.
        std::string body = c.lead ? "<p>" + take(c.lead) + "</p>" : "";
        body += "<div style='columns: 3; column-gap: 10pt'><p>" + take(80) + "</p>";
        body += "<div style='columns: 2; column-gap: 6pt; border: 1pt solid'><p>" + take(c.inner) + "</p></div>";
        body += "</div>";
        const std::vector<PageViewportArea*> pages = formatHtml(s_pageCss, body);
        EXPECT_EQ(pages.size(), c.pages);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// The same inner box with a heading over its columns, its first row longer than a column of the box around: the
// span change cut the row's pieces past the first for the room left under the piece before in that column, none,
// so that each piece of the box went on a line high, a few words a page, for as many pages again. The pieces take
// the room of a whole column of the box around, and the heading and the rows after it follow in the next columns.
TEST_F(CssColumnSpan, ASpanInABoxOfColumnsInAColumnFollowsRowsOfWholeColumns)
{
    struct Case
    {
        int bodyColumns;
        int before;
        int after;
        size_t pages;
    };
    const Case cases[] = {
        {0, 60, 60, 2},
        {0, 100, 200, 6},
        {2, 100, 200, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bodyColumns) + " " + std::to_string(c.before));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 1);
        const std::string inner = "<div style='columns: 2; column-gap: 6pt; border: 1pt solid'><p>" + take(c.before) +
                                  "</p><h2 style='font-size: 10pt; margin: 2pt 0'>" + take(3) + "</h2><p>" +
                                  take(c.after) + "</p></div>";
        const std::string content = "<p>" + take(5) + "</p>" + inner + "<p>" + take(10) + "</p>";
        const std::string body =
            c.bodyColumns ? content : "<div style='columns: 2; column-gap: 10pt'>" + content + "</div>";
        const std::string css =
            s_pageCss +
            (c.bodyColumns ? " body { columns: " + std::to_string(c.bodyColumns) + "; column-gap: 10pt }" : "");
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        EXPECT_EQ(pages.size(), c.pages);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// Short rows between headings over the inner columns, where a heading ends the first column of the box around: the
// row under it, with no room left there, found no break, was cut off into a new piece at the top of that column
// and left whole, all in its first inner column, past the foot of the column around. It is split again there.
TEST_F(CssColumnSpan, ARowCutOffBelowASpanInABoxOfColumnsInAColumnIsSplitAgain)
{
    for (int bodyColumns : {0, 2}) {
        SCOPED_TRACE(bodyColumns);
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 1);
        std::string inner = "<div style='columns: 2; column-gap: 6pt; border: 1pt solid'>";
        for (int row = 0; row < 2; ++row)
            inner += "<p>" + take(30) + "</p><h2 style='font-size: 10pt; margin: 2pt 0'>" + take(3) + "</h2>";
        inner += "<p>" + take(40) + "</p></div>";
        const std::string content = "<p>" + take(5) + "</p>" + inner + "<p>" + take(10) + "</p>";
        const std::string body =
            bodyColumns ? content : "<div style='columns: 2; column-gap: 10pt'>" + content + "</div>";
        const std::string css = s_pageCss + (bodyColumns ? " body { columns: 2; column-gap: 10pt }" : "");
        const std::vector<PageViewportArea*> pages = formatHtml(css, body);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
    }
}

// A heading over both columns that asks for a page break before it: the break is made where something stands on
// the page before it, and is already made where nothing does (the first content of the document, or of a page
// that a break before the box began). Mended: a box that opened with such a heading left its page blank.
TEST_F(CssColumnSpan, AForcedBreakBeforeASpanIsMadeOnlyAfterContent)
{
    const std::string heading = "<h2 style='break-before: page'>w900x</h2>";
    const struct
    {
        std::string body;
        size_t pages;
        size_t headingPage;
    } cases[] = {
        {"<div class='c'>" + heading + "<p>w901x</p></div>", 1, 1},
        {"<p>w1x</p><div class='c'>" + heading + "<p>w901x</p></div>", 2, 2},
        {"<p>w1x</p><div class='c' style='break-before: page'>" + heading + "<p>w901x</p></div>", 2, 2},
        {"<div class='c'><p>w1x</p>" + heading + "<p>w901x</p></div>", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages = formatHtml(s_pageCss, c.body);
        ASSERT_EQ(pages.size(), c.pages);
        for (size_t p = 0; p < pages.size(); ++p) {
            std::string text;
            for (const Area* line : linesOf(pages[p]))
                text += lineText(line) + " ";
            EXPECT_NE(text.find('w'), std::string::npos) << "page " << p + 1 << " is blank";
            EXPECT_EQ(text.find("w900x") != std::string::npos, p + 1 == c.headingPage) << "page " << p + 1;
        }
    }
}

// A start float in the last line of a paragraph over both columns that runs on to the next page, and a footnote
// opening the spanning paragraph after it. Mended: the float of the page's footnote area, made for the footnote's
// call, took the span check of a float of the flow, found no span and closed the span there: the row of columns it
// opened cut the paragraph's float out of the span, to be made again beside its anchor by a re-layout that never
// came, and the float was lost.
TEST_F(CssColumnSpan, TheFootnoteAreaOfACallOpeningASpanLeavesTheSpanAndItsFloatsAsTheyStand)
{
    for (const int paragraph : {120, 140}) {
        SCOPED_TRACE(paragraph);
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<div class='c'><p class='s'>" + take(paragraph);
        body += " <span class='f'>" + take(1) + "</span></p>";
        body += "<p class='s'> <span class='n'>" + take(2) + "</span></p></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                       " div.c { columns: 2 } p.s { column-span: all; margin: 0 } span.f { float: left }"
                       " span.n { float: footnote }",
                       body);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        EXPECT_EQ(countAreasNamed(pages[1], name::RelativeFloat), 1);
        EXPECT_EQ(countAreasNamed(pages[1], name::ColumnRef), 0) << "no row of columns between the spans";
        expectLinesApart(pages);
    }
}

// Rows of one-word paragraphs in two columns, then a paragraph over both columns that ends the box and has no room
// left at the page's foot (orphans and widows hold its lines together): it goes on whole to the next page. Mended:
// the span's search found no break and marked only a plain column as not fitting, and the box's split, asking the
// span's keep once it had set the span at the top of its set, found it kept with the row above; the span stood past
// the foot.
TEST_F(CssColumnSpan, ASpanEndingTheBoxWithNoRoomAtTheFootGoesOnToTheNextPage)
{
    struct Case
    {
        int paragraphs;
        int spanLines;
        const char* spanMargin;
    };
    for (const Case c : {Case{24, 2, "0"}, Case{20, 3, "6pt"}, Case{26, 2, "0"}}) {
        SCOPED_TRACE(std::to_string(c.paragraphs) + " paragraphs, " + std::to_string(c.spanLines) + " lines");
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<div class='c'>";
        for (int i = 0; i < c.paragraphs; ++i)
            body += "<p>" + take(1) + "</p>";
        std::string span;
        for (int i = 0; i < c.spanLines; ++i)
            span += (i ? "<br>" : "") + take(1);
        const std::string last = "w" + std::to_string(c.paragraphs + c.spanLines - 1) + "x";
        body += "<p class='s' style='margin-top: " + std::string(c.spanMargin) + "'>" + span + "</p></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; line-height: 12pt;"
                       " margin: 0 } div.c { columns: 2 } p { margin: 0 } p.s { column-span: all }",
                       body);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages);
        const std::vector<const Area*> second = linesOf(pages[1]);
        ASSERT_EQ(second.size(), size_t(c.spanLines));
        EXPECT_EQ(lineText(second.back()), last);
    }
}

// A paragraph that must not break, then a paragraph over both columns: empty, its margin takes it past the foot and
// it shows nothing; after the longer paragraph it starts below the foot, under a row that already runs past it,
// empty or with words of its own. In no case does it go on alone: moved, it left a page blank, or the row it left
// behind stood past the foot.
TEST_F(CssColumnSpan, ASpanShowingNothingOrUnderARowPastTheFootDoesNotGoOnAlone)
{
    for (const auto& [paragraph, spanWords] : {std::pair{22, 0}, std::pair{25, 0}, std::pair{25, 2}}) {
        SCOPED_TRACE(std::to_string(paragraph) + " words, span of " + std::to_string(spanWords));
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 1000);
        std::string body = "<p style='break-after: avoid'>" + take(6) + "</p>";
        body += "<div class='c'><p class='k'>" + take(paragraph) + "</p><p class='s'>" + take(spanWords) + "</p></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 300pt 280pt; margin: 30pt } body { margin: 0; font-family: 'DejaVu Serif';"
                       " font-size: 11pt; line-height: 1.5 } p { margin: 0 0 3pt 0 } div.c { columns: 2 }"
                       " p.k { break-inside: avoid } p.s { column-span: all }",
                       body);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 30.0f, 250.0f);
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_FALSE(linesOf(pages[p]).empty()) << "page " << p + 1 << " is blank";
    }
}

// A table in the body's columns below a heading over them, its columns balanced on the page after: a cell cut in a
// column before the last was given half of what it held, whatever room the column had left below the rows above it,
// and ran past the page's foot, footer and all; the body's columns stand in the document's block, which hid the page
// from the cell's search. With a footer and without, each cell stays on its page.
TEST_F(CssColumnSpan, ACellCutInTheColumnsBelowASpanStaysWithinThePage)
{
    for (const bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "with a footer" : "without a footer");
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<h3>" + take(22) + "</h3><table style='width: 100%'>";
        if (footer)
            body += "<tfoot><tr><td>Foot</td></tr></tfoot>";
        body += "<tbody>";
        for (const int count : {3, 7, 10, 8, 10, 1})
            body += "<tr><td>" + take(count) + "</td></tr>";
        body += "</tbody></table>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 156pt 250pt; margin: 24pt } body { margin: 0; columns: 3; column-gap: 10pt;"
                       " font: 11pt/16.5pt 'Liberation Serif' } h3 { column-span: all; margin: 2pt 0; font-size: 12pt }"
                       " td { border: 0.5pt solid; padding: 1pt }",
                       body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 24.0f, 226.0f);
    }
}

// Mended: a box of its own (a block viewport: overflow hidden, or a change of direction) carried from the first page
// into the balanced row above a span was laid out again whole in the first column of the next page, but the row was
// balanced to the extent of the piece cut there before: the first column took half of that and the last one the
// rest, its lines down over the span.
TEST_F(CssColumnSpan, ABoxOfItsOwnCarriedIntoARowAboveASpanIsBalancedWhole)
{
    for (const char* box : {"overflow: hidden", "direction: rtl"}) {
        for (const int count : {130, 160}) {
            SCOPED_TRACE(std::string(box) + ", " + std::to_string(count) + " words");
            formatter = nullptr;
            std::map<std::string, int> words;
            NumberedWords take(words);
            const std::string body = "<div class='c'><div style='" + std::string(box) + "'><p>" + take(count) +
                                     "</p></div><h2>" + take(3) + "</h2></div>";
            const std::vector<PageViewportArea*> pages =
                formatHtml("@page { size: 300pt 200pt; margin: 20pt } body { font-size: 10pt; margin: 0 }"
                           " div.c { columns: 2; column-fill: balance } h2 { column-span: all; font-size: 10pt }",
                           body);
            ASSERT_GE(pages.size(), 2u);
            EXPECT_EQ(wordCounts(pages), words);
            expectLinesApart(pages);
        }
    }
}

// Mended: a box of its own in a body in columns, cut at the foot of a page and laid out again from there (a footnote
// of the span below it moved the span on), kept the extent of the piece its first cut left on that page: the rows
// above the span measured that piece alone, so its second column was never cut, and its lines ran down over the
// span, whose own cut was then measured against that row, and past the page's foot, where the span's middle was lost.
TEST_F(CssColumnSpan, ABoxOfItsOwnLaidOutAgainAboveASpanIsCutInEachColumn)
{
    for (const char* box : {"direction: rtl", "overflow: hidden"}) {
        SCOPED_TRACE(box);
        formatter = nullptr;
        // Words of the width the case was found with: wb1000x on.
        std::map<std::string, int> words;
        NumberedWords take(words, 1000, "wb");
        const std::string body = "<div style='" + std::string(box) + "'><p>" + take(23) + " <span class='fn'>" +
                                 take(3) + "</span> " + take(274) + "</p></div><div class='s'>" + take(62) +
                                 " <span class='fn'>" + take(14) + "</span> " + take(66) + " <span class='fn'>" +
                                 take(18) + "</span></div>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 420pt 300pt; margin: 50pt 56pt } body { margin: 0; columns: 2; column-gap: 6pt;"
                       " font: 10pt/13pt 'Liberation Sans' } .fn { float: footnote } div.s { column-span: all }",
                       body);
        EXPECT_GE(pages.size(), 5u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 50.0f, 250.0f);
    }
}

// Mended: a bottom float taller than the page, sent on from a page of columns whose footnote took room from it, then
// the rest of a paragraph and a heading over both columns. The column the float waited in went on whole to the next
// page, still holding the float as sent on, and the row's cut above the heading passed it to the second column: the
// first stood empty and the float ran down over the page number in the bottom right margin box. Carried to a page
// without notes, the float stands at the head of the first column, past the foot as it must.
TEST_F(CssColumnSpan, AFloatTallerThanThePageCarriedToAPageWithoutNotesStandsInTheFirstColumn)
{
    for (const int after : {20, 60}) {
        SCOPED_TRACE(after);
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        std::string body = "<p>" + take(59) + "<span class='fn'>" + take(10) + "</span></p>";
        const std::string floatText = take(300);
        body += "<div class='f'>" + floatText + "</div><p>" + take(after) + "</p>";
        body += "<div class='s'>" + take(40) + "</div>";
        const std::vector<PageViewportArea*> pages = formatHtmlPastMessages(
            "@page { size: 300pt 400pt; margin: 30pt; @bottom-right { content: counter(page) } }"
            " body { margin: 0; font-size: 10pt; line-height: 12pt; columns: 2; column-gap: 10pt }"
            " .fn { float: footnote } div.f { float: bottom } div.s { column-span: all }",
            body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        const std::string first = floatText.substr(0, floatText.find(' '));
        int found = 0;
        for (const PageViewportArea* page : pages)
            for (const Area* line : linesOf(page))
                if (lineText(line).rfind(first + " ", 0) == 0) {
                    ++found;
                    EXPECT_EQ(page->getAbsPageNumber(), 2);
                    EXPECT_LT(float(onPage(line, page).left), 150.0f) << "the float stands in the second column";
                }
        EXPECT_EQ(found, 1);
    }
}

// Mended: a column float taller than the page in a paragraph over all the columns, at the head of the page. Its
// anchor stood below the paragraph's top margin, past the room the float left, so the float went on to the next page,
// the anchor's paragraph with it, margin and all, and so on page after page: the pages before it stood empty (with a
// page float of the paragraph, until the re-layouts were given up). The float stays on the first page, overflowing.
TEST_F(CssColumnSpan, AColumnFloatTallerThanThePageInASpanStaysOnTheFirstPage)
{
    for (const char* pageFloat : {"", "<span style='-zu-float: bottom page'> </span>"}) {
        SCOPED_TRACE(*pageFloat ? "with a page float" : "alone");
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words);
        const std::string floatText = take(200);
        const std::string body = "<p style='column-span: all'><span style='-zu-float: top column'>" + floatText +
                                 "</span> " + pageFloat + "</p><p>" + take(3) + "</p>";
        const std::vector<PageViewportArea*> pages =
            formatHtmlPastMessages("@page { size: 300pt 200pt; margin: 20pt } body { font: 10pt/12pt serif;"
                                   " columns: 2 } p { margin: 11pt 0 }",
                                   body);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(wordCounts(pages), words);
        EXPECT_LE(pages.size(), 2u);
        const std::string first = floatText.substr(0, floatText.find(' '));
        bool found = false;
        for (const Area* line : linesOf(pages.front()))
            found = found || lineText(line).rfind(first + " ", 0) == 0;
        EXPECT_TRUE(found) << "the float does not start on the first page";
    }
}

// A body in two columns whose list goes on to the next page, where a paragraph over both columns follows it and a
// page float of that paragraph stands at the page's head. Mended: the row of columns there, measured while its set
// still stood unsized past the page's foot, took the room that after floats leave its flow as less than none, came
// out a point high, and the paragraph stood over the list's lines. The row is as tall as its lines, also where the
// page's bottom margin is taller than the float, so that the unsized set stands past the foot but not past the page.
TEST_F(CssColumnSpan, ARowGoingOnAboveASpanUnderAPageFloatIsAsTallAsItsLines)
{
    for (const int bottomMargin : {27, 40}) {
        SCOPED_TRACE(bottomMargin);
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 100);
        std::string body = "<p style='font-size: 11pt'><span style='-zu-float: top page'>" + take(27) + "</span> ";
        body += take(22) + "</p>" + take(27) + " <span style='-zu-float: top column'>" + take(41) + "</span> ";
        body += take(16) + "<p>" + take(1) + "</p>" + take(1) + "<p>" + take(1) + "</p><ul>" + take(18) + "</ul>";
        body += "<p style='margin: 0 0 11pt 0; column-span: all'>" + take(1) + " <span style='float: top'>" + take(10);
        body += "</span></p>";
        const std::vector<PageViewportArea*> pages = formatHtml(
            "@page { size: 360pt 240pt; margin: 27pt 28pt " + std::to_string(bottomMargin) +
                "pt } body { margin: 0; font: 10pt/1.4 'Liberation Sans'; column-count: 2 } ul { padding-left: "
                "20pt }",
            body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 27.0f, 240.0f - bottomMargin);
    }
}

// A box of columns in a table cell is laid out whole before its row is cut at the page's foot. Mended: the last
// column of the first page had no room of its own there (the row has no height yet), so it was not cut, and the
// rest that the row's cut took on stood in one column on the next page, unsized: the page took it for empty and its
// lines ran hundreds of points past the foot. Each page now cuts the rest into its own columns (a rest that fits
// in one column of the last page stays there), and a third column never stands over the first. Below a
// paragraph, or beside a short cell, the first page holds less than the others; at the top of the page as much.
TEST_F(CssColumnSpan, ABoxOfColumnsInATableCellIsCutIntoTheColumnsOfEachPage)
{
    struct Case
    {
        int before;
        bool cellBeside;
        bool leftFloat;
        int words = 200;
    };
    for (const Case c :
         {Case{0, false, false}, Case{30, false, false}, Case{30, true, false}, Case{30, false, true},
          Case{60, false, true}, Case{90, false, true}, Case{30, false, false, 100}, Case{90, false, true, 60}}) {
        SCOPED_TRACE(std::to_string(c.before) + (c.cellBeside ? " beside a cell" : "") +
                     (c.leftFloat ? " with a left float" : "") + ", " + std::to_string(c.words) + " words");
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 100);
        std::string body = c.before ? "<p>" + take(c.before) + "</p>" : std::string();
        body += "<table style='border-collapse: collapse; width: 100%'><tr>";
        if (c.cellBeside)
            body += "<td style='padding: 0; width: 50%'>" + take(2) + "</td>";
        body += "<td style='padding: 0'><div class='s'>";
        if (c.leftFloat)
            body += "<div style='float: left; width: 40pt'>" + take(6) + "</div>";
        body += take(c.words) + "</div></td></tr></table>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 360pt 240pt; margin: 27pt 28pt } body { margin: 0; font: 10pt/1.4 "
                       "'Liberation Sans' } .s { column-count: 2 }",
                       body);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 27.0f, 213.0f);
        // The piece of the box on every page but the last fills both of its columns, the first as far down as the
        // second. (Joined again on a page it did not fit, a rest that was balanced when it went on kept the amount
        // of its first column's share, and the page's cut left that column half empty: 7 lines beside 13.)
        for (size_t i = 0; i + 1 < pages.size(); ++i) {
            std::map<int, float> ends;
            for (const Area* line : linesOf(pages[i]))
                if (const auto* column = zu_cast<Area>(line->getAncestorByName(name::ColumnRef))) {
                    float& end = ends[int(float(onPage(column, pages[i]).left))];
                    end = std::max(end, float(onPage(line, pages[i]).bottom));
                }
            EXPECT_EQ(ends.size(), 2u) << "page " << i + 1;
            if (ends.size() == 2) {
                EXPECT_GE(ends.begin()->second, ends.rbegin()->second - 0.01f) << "page " << i + 1;
            }
        }
        // The last page balances the rest over both columns, whether or not it would fit in one: their lines end
        // at most a line apart.
        std::map<int, float> ends;
        for (const Area* line : linesOf(pages.back()))
            if (const auto* column = zu_cast<Area>(line->getAncestorByName(name::ColumnRef))) {
                float& end = ends[int(float(onPage(column, pages.back()).left))];
                end = std::max(end, float(onPage(line, pages.back()).bottom));
            }
        EXPECT_EQ(ends.size(), 2u);
        if (ends.size() == 2) {
            EXPECT_LE(std::fabs(ends.begin()->second - ends.rbegin()->second), 14.01f);
        }
    }
}

// A box of columns in a table cell spanning two rows, cut over three pages: every word stands once, within the
// pages. The set of the box's second piece took the room the cell leaves it with the cell's last row beside it, so
// the rest going on from there was never balanced: it stood in one column, as high as its content, on a page that
// saw it fit and cut nothing, its lines past the foot.
TEST_F(CssColumnSpan, ABoxOfColumnsInACellSpanningRowsIsCutIntoTheColumnsOfEachPage)
{
    for (const int before : {0, 30}) {
        SCOPED_TRACE(std::to_string(before) + " words before");
        formatter = nullptr;
        std::map<std::string, int> words;
        NumberedWords take(words, 100);
        std::string body = before ? "<p>" + take(before) + "</p>" : std::string();
        body += "<table style='border-collapse: collapse; width: 100%'><tr><td rowspan='2' style='padding: 0'>"
                "<div class='s'>" +
                take(400) + "</div></td><td style='padding: 0; width: 30%'>" + take(2) +
                "</td></tr><tr><td style='padding: 0'>" + take(2) + "</td></tr></table>";
        const std::vector<PageViewportArea*> pages =
            formatHtml("@page { size: 360pt 240pt; margin: 27pt 28pt } body { margin: 0; font: 10pt/1.4 "
                       "'Liberation Sans' } .s { column-count: 2 }",
                       body);
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(wordCounts(pages), words);
        expectLinesApart(pages, 27.0f, 213.0f);
    }
}

} // namespace
} // namespace GyrEngine::testing
