// Pages handed out and freed one by one, as the host does: what later pages still read stays.
#include "../lines/TotalFitFixture.h"
#include "HostPulling.h"
#include "SampleDocuments.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/FOTree.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

std::string textOf(const Area* area)
{
    std::string text;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        text += child->isTextArea() ? utf8(child->getText()) : textOf(child);
    return text;
}

TEST(FreedPages, StaticContentIsFormattedOnEveryPageAfterEarlierPagesWereFreed)
{
    std::string blocks;
    for (int i = 0; i < 12; ++i)
        blocks += "<fo:block space-after=\"40pt\">paragraph</fo:block>";
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                R"( font-family="DejaVu Serif" font-size="10pt"><fo:layout-master-set>)"
                R"(<fo:simple-page-master master-name="p" page-width="200pt" page-height="100pt">)"
                R"(<fo:region-body margin-bottom="20pt"/><fo:region-after extent="20pt"/>)"
                R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
                R"(<fo:static-content flow-name="xsl-region-after"><fo:block>folio <fo:page-number/>)"
                R"(</fo:block></fo:static-content><fo:flow flow-name="xsl-region-body">)" +
                blocks + "</fo:flow></fo:page-sequence></fo:root>");
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    std::vector<std::string> folios;
    for (int guard = 0; guard < 100; ++guard) {
        Area* page = formatter.nextPage();
        if (!page) {
            if (!formatter.hasError())
                break;
            parsed.takeErrors();
            continue;
        }
        const std::string text = textOf(page);
        const auto at = text.find("folio");
        folios.push_back(at == std::string::npos ? std::string() : text.substr(at));
        formatter.setDoneOutput(page);
        formatter.freeDomTreeDoneOutput();
    }
    ASSERT_GE(folios.size(), 5u);
    for (std::size_t i = 0; i < folios.size(); ++i)
        EXPECT_EQ(folios[i], "folio " + std::to_string(i + 1)) << "page " << i + 1;
}

// A document on small pages: static content with the page number, then `flow`.
std::string smallPages(const std::string& flow)
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="DejaVu Serif" font-size="10pt" line-height="12pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="240pt" page-height="60pt">)"
           R"(<fo:region-body margin-bottom="12pt"/><fo:region-after extent="12pt"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:static-content flow-name="xsl-region-after"><fo:block><fo:page-number/></fo:block>)"
           R"(</fo:static-content><fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

// The page nodes the area tree still holds, and how many of them still hold their areas.
struct PagesInTree
{
    int nodes = 0;
    int held = 0;
};

PagesInTree pagesInTree(Formatter& formatter)
{
    PagesInTree pages;
    for (Area* page = formatter.getAreaTree()->getAreaRoot()->getFirstChildArea(); page;
         page = page->getNextSiblingArea()) {
        ++pages.nodes;
        pages.held += page->hasChildNodes() ? 1 : 0;
    }
    return pages;
}

// Pulls the pages as the host does, and each time one is handed out gives every area of every page the tree still
// holds to `look`, each before the areas inside it: a piece on a page still held may go on from a page freed since.
// The number of pages handed out.
int pullLookingAtHeldPages(Formatter& formatter, const std::function<void(const Area&)>& look)
{
    std::function<void(const Area&)> walk = [&](const Area& area) {
        look(area);
        for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
            walk(*child);
    };
    return pullAsHost(formatter, [&](Area&) {
        for (Area* page = formatter.getAreaTree()->getAreaRoot()->getFirstChildArea(); page;
             page = page->getNextSiblingArea())
            walk(*page);
    });
}

// What a handed-out page shows of ids and citations: the ids that start on it, and each citation's id and text.
struct PageRecord
{
    std::vector<std::string> ids;
    std::vector<std::pair<std::string, std::string>> citations;
};

void recordPage(const Area* area, PageRecord& record)
{
    for (int i = 0; i < area->getIDCount(); ++i)
        record.ids.push_back(utf8(area->getID(i).toString()));
    const FObject* fo = area->getFObject();
    if (area->isTextArea() && fo && fo->getFOName() == ZuCommonNS::name::page_number_citation)
        record.citations.emplace_back(utf8(area->getTrait(fp::ref_id).toString()), utf8(area->getText()));
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        recordPage(child, record);
}

// A long document whose every block has an id and cites a block a few pages on and one far back: the pages are
// freed as they are handed back, so the tree holds a bounded number of them however long the document, and every
// citation still names the page its block starts on, also when that page is long gone.
TEST(FreedPages, IdsCitedForwardsAndBackwardsLeaveFewPagesHeldAndCiteTheRightPages)
{
    constexpr int blocks = 300;
    std::string flow;
    for (int i = 0; i < blocks; ++i)
        flow += "<fo:block id=\"b" + std::to_string(i) + "\">Block " + std::to_string(i) +
                " cites <fo:page-number-citation ref-id=\"b" + std::to_string((i + 7) % blocks) +
                "\"/> and <fo:page-number-citation ref-id=\"b" + std::to_string(i / 3) + "\"/>.</fo:block>";
    HostDocument document =
        loadHostDocument(Formatter::FormatterType::XslFo, smallPages(flow), u"file:///citations.fo");
    Formatter& formatter = *document.formatter;
    std::vector<PageRecord> pages;
    int mostHeld = 0;
    const int handedOut = pullAsHost(formatter, [&](Area& page) {
        pages.emplace_back();
        recordPage(&page, pages.back());
        mostHeld = std::max(mostHeld, pagesInTree(formatter).held);
    });
    ASSERT_EQ(handedOut, int(pages.size()));
    ASSERT_GE(handedOut, 70);
    EXPECT_LE(mostHeld, 20) << "pages are freed as they are handed back";
    EXPECT_EQ(pagesInTree(formatter).nodes, 2) << "the last page and the one the renderer's search stands on are left";

    std::map<std::string, int> firstPage;
    for (int n = 0; n < int(pages.size()); ++n)
        for (const std::string& id : pages[n].ids)
            firstPage.emplace(id, n + 1);
    ASSERT_EQ(firstPage.size(), std::size_t(blocks));
    int citations = 0;
    for (int n = 0; n < int(pages.size()); ++n)
        for (const auto& [id, text] : pages[n].citations) {
            EXPECT_EQ(text, std::to_string(firstPage[id])) << "page " << n + 1 << " citing " << id;
            ++citations;
        }
    EXPECT_EQ(citations, 2 * blocks);
}

// A float taller than the page is reported once for each page it passes the foot of, and the context keeps the
// area of each report, with its object, to tell the pages apart. Freed with its page, the object takes its record
// with it: the records held every such float and its content to the end of the run, long after its page was gone.
TEST(FreedPages, TheReportsOfFloatsTallerThanThePageGoWithTheirObjects)
{
    constexpr int blocks = 30;
    std::string flow;
    for (int i = 0; i < blocks; ++i)
        flow += "<fo:block>Block " + std::to_string(i) +
                R"( <fo:float float="start"><fo:block-container width="40pt" height="80pt"><fo:block>Tall)" +
                std::to_string(i) + "</fo:block></fo:block-container></fo:float> beside it.</fo:block>";
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, smallPages(flow), u"file:///tall.fo");
    Formatter& formatter = *document.formatter;
    std::size_t mostKept = 0;
    int reported = 0;
    const int handedOut = pullPages(
        formatter,
        [&](Area& page) {
            handBack(formatter, page);
            if (const FContext* context = formatter.getContext())
                mostKept = std::max(mostKept, context->m_overflowReportAreas.size());
        },
        [&] {
            while (formatter.hasError())
                reported += formatter.popError().getCode() == std::uint32_t(QmEngineErrorCode::AreaOverflow) ? 1 : 0;
        });
    ASSERT_GE(handedOut, blocks);
    EXPECT_GE(reported, blocks) << "every float is reported";
    ASSERT_NE(formatter.getContext(), nullptr);
    EXPECT_LE(mostKept, 6u) << "the records go with the pages of their floats";
    EXPECT_LE(formatter.getContext()->m_overflowReportAreas.size(), 3u);
}

// An odd-page break after a block with an id makes a blank page, which the id's last area moves to: once that page
// is finished it is freed like any other, and so is the page before it.
TEST(FreedPages, ABlankPageThatAnIdEndsOnIsFreedOnceFinished)
{
    std::string flow;
    for (int i = 0; i < 8; ++i)
        flow += "<fo:block id=\"s" + std::to_string(i) + "\"" + (i ? " break-before=\"odd-page\"" : "") + ">Section " +
                std::to_string(i) + " ends <fo:page-number-citation-last ref-id=\"s" + std::to_string(i) +
                "\"/>.</fo:block>";
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, smallPages(flow), u"file:///sections.fo");
    Formatter& formatter = *document.formatter;
    std::vector<std::string> lastPages;
    const int handedOut = pullAsHost(formatter, [&](Area& page) {
        const std::string text = textOf(&page);
        if (const auto at = text.find("ends "); at != std::string::npos)
            lastPages.push_back(text.substr(at + 5, text.find('.', at) - at - 5));
    });
    ASSERT_EQ(handedOut, 15);
    EXPECT_EQ(pagesInTree(formatter).nodes, 2) << "the blank pages and the pages before them are freed";
    ASSERT_EQ(lastPages.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lastPages[i], std::to_string(2 * i + (i < 7 ? 2 : 1))) << "section " << i;
}

// Left pages of an HTML document are narrower than right ones, so each page's flow is flagged for the re-layout a
// new width asks for. Once a page is finished the flag is down: the first page, never flagged, is freed like the
// rest rather than kept with the flagged page after it to the end of the run.
TEST(FreedPages, HtmlPagesOfChangingWidthAreFreedOnceFinished)
{
    std::string paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs += "<p>Paragraph " + std::to_string(i) + " fills a line or two of the small page.</p>";
    HostDocument document = loadHostDocument(
        Formatter::FormatterType::Html,
        "<html><head><style>@page { size: 200pt 100pt; margin: 10pt } @page :left { margin-left: 30pt }"
        "</style></head><body>" +
            paragraphs + "</body></html>",
        u"file:///pages.html");
    Formatter& formatter = *document.formatter;
    int mostHeld = 0;
    const int handedOut =
        pullAsHost(formatter, [&](Area&) { mostHeld = std::max(mostHeld, pagesInTree(formatter).held); });
    ASSERT_GE(handedOut, 15);
    EXPECT_LE(mostHeld, 4);
    EXPECT_EQ(pagesInTree(formatter).nodes, 2) << "the first page is freed too";
}

// The cells of a table in the tree once every page is pulled: the cells of pages already freed have left it.
std::vector<const FObject*> elementsInTree(Formatter& formatter, ZuName localName)
{
    std::vector<const FObject*> elements;
    for (ZuNode* node = formatter.getFODocument(); node; node = nextInDocument(node))
        if (auto* fo = zu_cast<FObject>(node); fo && fo->getLocalName() == localName)
            elements.push_back(fo);
    return elements;
}

std::vector<const FObject*> cellsInTree(Formatter& formatter)
{
    return elementsInTree(formatter, ZuCommonNS::name::td);
}

// The elements of an HTML table go with their pages, as the objects of a flow do, unless the document may still read
// them: kept output, or a selector that counts or matches the siblings before its element (which would find fewer).
// Cells of the last page, which is never freed, stay.
TEST(FreedPages, TheCellsOfAnHtmlTableGoWithTheirPagesUnlessTheirSiblingsAreRead)
{
    std::string rows;
    for (int i = 0; i < 60; ++i)
        rows += "<tr><td>row " + std::to_string(i) + "</td><td>cell</td></tr>";
    struct Case
    {
        const char* label;
        const char* css;
        bool keepOutput;
        bool freed;
    };
    for (const Case& c : {
             Case{"freed", "", false, true},
             Case{"output kept", "", true, false},
             Case{"rows counted", "tr:nth-child(even) { background-color: #EEE }", false, false},
             Case{"rows counted from the last", "tr:nth-last-child(2) { background-color: #EEE }", false, true},
             Case{"cells after cells", "td + td { font-style: italic }", false, false},
             Case{"cells among cells", "td:only-of-type { color: red }", false, false},
         }) {
        SCOPED_TRACE(c.label);
        HostDocument document = loadHostDocument(
            Formatter::FormatterType::Html,
            "<html><head><style>@page { size: 200pt 100pt; margin: 10pt } td { border: 1pt solid; padding: 1pt }" +
                std::string(c.css) + "</style></head><body><table>" + rows + "</table></body></html>",
            u"file:///rows.html");
        Formatter& formatter = *document.formatter;
        formatter.setKeepOutput(c.keepOutput);
        ASSERT_GE(pullAsHost(formatter, [](Area&) {}), 5);
        const std::vector<const FObject*> cells = cellsInTree(formatter);
        if (!c.freed) {
            EXPECT_EQ(cells.size(), 120u);
            continue;
        }
        // The cells of the last page stay whole, the table's last cell among them. (Whether a cell holds answers
        // of its own is no sign: a read that the shared answers of like cells serve keeps none in the cell.)
        ASSERT_GE(cells.size(), 2u);
        EXPECT_LT(cells.size(), 40u);
        EXPECT_EQ(ZuCommonNS::UnicodeString(u"cell"), cells.back()->getInnerTextEx(false)) << "a cell of the last page";
        EXPECT_EQ(ZuCommonNS::UnicodeString(u"row 59"), cells[cells.size() - 2]->getInnerTextEx(false));
    }
}

// A paragraph that cites a footnote stays while its note does, for the note reads its properties through it, and
// goes with the note: the paragraphs of pages freed are gone, though each of their notes was freed after them.
TEST(FreedPages, ParagraphsCitingFootnotesGoWithTheirNotes)
{
    std::string paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs += "<p>Paragraph " + std::to_string(i) + " calls<span class=\"fn\">Note " + std::to_string(i) +
                      ".</span> a note.</p>";
    HostDocument document = loadHostDocument(
        Formatter::FormatterType::Html,
        "<html><head><style>@page { size: 200pt 100pt; margin: 10pt } .fn { float: footnote }</style></head><body>" +
            paragraphs + "</body></html>",
        u"file:///notes.html");
    Formatter& formatter = *document.formatter;
    ASSERT_GE(pullAsHost(formatter, [](Area&) {}), 10);
    const std::vector<const FObject*> left = elementsInTree(formatter, ZuCommonNS::name::p);
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.size(), 10u);
    EXPECT_EQ(0u, utf8(left.back()->getInnerTextEx(false)).find("Paragraph 59 ")) << "the last paragraph stays";
}

// Running words `w<kind><n>x`, n from `first` to `last`.
std::string words(char kind, int first, int last)
{
    std::string text;
    for (int n = first; n <= last; ++n)
        text += (n > first ? " w" : "w") + std::string(1, kind) + std::to_string(n) + "x";
    return text;
}

std::string listItem(int number, const std::string& body)
{
    return "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>z" + std::to_string(number) +
           ".</fo:block></fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>" + body +
           "</fo:block></fo:list-item-body></fo:list-item>";
}

std::string footnote(const std::string& attributes, const std::string& body)
{
    return "<fo:footnote" + attributes + "><fo:inline font-size=\"6pt\">*</fo:inline><fo:footnote-body><fo:block>" +
           body + "</fo:block></fo:footnote-body></fo:footnote>";
}

// A long footnote cited in a page's last column is cut below its citation and fills the pages after it, leaving their
// text less room than a line, while the list item after its citation has begun beside it. By the time the item goes
// on, the page of its first lines has been handed out and freed: its later piece still goes on from there, and the
// re-layouts of the pages the footnote fills resume inside it rather than lay the item out again from its start. The
// footnote's words run on past the list's numbers so that it fills enough pages for the item's first page to be
// freed while it waits.
TEST(FreedPages, AListItemGoingOnFromAFreedPageIsNotLaidOutAgainFromItsStart)
{
    const std::string masters =
        std::string(threeSizesPageMasters) + "</fo:repeatable-page-master-alternatives></fo:page-sequence-master>";
    const std::string list =
        R"(<fo:list-block provisional-distance-between-starts="24pt">)" + listItem(1, words('l', 212, 234)) +
        listItem(2, words('l', 235, 236)) +
        listItem(3, words('l', 237, 253) + footnote("", words('f', 254, 475) + words('f', 611, 760))) +
        listItem(4, words('l', 476, 510) + footnote("", words('f', 511, 527))) + listItem(5, words('l', 528, 552)) +
        listItem(6, words('l', 553, 585)) + listItem(7, words('l', 586, 610)) + "</fo:list-block>";
    const std::string document = std::string("<fo:root") + foNamespaces +
                                 R"( font-family="Liberation Sans" font-size="11pt" line-height="1.3">)"
                                 "<fo:layout-master-set>" +
                                 masters +
                                 R"(</fo:layout-master-set><fo:page-sequence master-reference="seq">)"
                                 R"(<fo:flow flow-name="xsl-region-body"><fo:block>)" +
                                 words('b', 1, 211) + "</fo:block>" + list + "</fo:flow></fo:page-sequence></fo:root>";
    HostDocument host = loadHostDocument(Formatter::FormatterType::XslFo, document, u"file:///list.fo");
    std::map<std::string, std::vector<int>> pagesOf;
    int pageNumber = 0;
    const std::regex word("w[a-z][0-9]+x");
    const int handedOut = pullAsHost(*host.formatter, [&](Area& page) {
        ++pageNumber;
        const std::string text = textOf(&page);
        for (auto at = std::sregex_iterator(text.begin(), text.end(), word); at != std::sregex_iterator(); ++at)
            pagesOf[at->str()].push_back(pageNumber);
    });
    // The footnote starts beside its citation, and the item goes on past the pages it fills.
    ASSERT_TRUE(pagesOf.count("wl253x") && pagesOf.count("wf254x") && pagesOf.count("wl476x") &&
                pagesOf.count("wl510x"));
    EXPECT_EQ(pagesOf.at("wf254x").front(), pagesOf.at("wl253x").front());
    EXPECT_GE(pagesOf.at("wl510x").front() - pagesOf.at("wl476x").front(), 4);
    EXPECT_GE(handedOut, 10);
    EXPECT_EQ(pagesOf.size(), std::size_t(760));
    for (const auto& [token, pages] : pagesOf)
        EXPECT_EQ(pages.size(), 1u) << token << " first on page " << pages.front();
}

// Each piece of a paragraph and of a table row on a page after the first still goes on from earlier content once
// the pages of its earlier pieces are freed: its first word is not the first of its block or row.
TEST(FreedPages, PiecesAfterAFreedPageStillGoOnFromEarlierContent)
{
    const std::string flow = "<fo:block>" + words('p', 1, 100) +
                             "</fo:block><fo:table><fo:table-body><fo:table-row><fo:table-cell><fo:block>" +
                             words('r', 1, 100) +
                             "</fo:block></fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    HostDocument host = loadHostDocument(Formatter::FormatterType::XslFo, smallPages(flow), u"file:///pieces.fo");
    const std::regex firstWord("w[a-z][0-9]+x");
    int pieces = 0;
    const int handedOut = pullLookingAtHeldPages(*host.formatter, [&](const Area& area) {
        const ZuName kind = area.getAreaName();
        if (kind != ZuCommonNS::name::Block && kind != ZuCommonNS::name::TableRow)
            return;
        const std::string text = textOf(&area);
        if (std::smatch word; std::regex_search(text, word, firstWord)) {
            const bool first = word.str() == "wp1x" || word.str() == "wr1x";
            EXPECT_EQ(area.hasFlag(AreaFlag::HasPrevious), !first) << utf8(kind.toString()) << " at " << word.str();
            pieces += first ? 0 : 1;
        }
    });
    ASSERT_GE(handedOut, 8);
    EXPECT_GT(pieces, handedOut) << "pieces were looked at";
}

// A table whose rows cite footnotes, then a list, a float and a box of side floats: a re-layout there takes the flow
// back as far as the page and cuts its links to later pieces. Each piece a re-layout leaves standing is cut on both
// sides, so no piece names as its neighbour one that no longer names it back, and would name a freed area once the
// page of the other one went (the tree of pages done was then freed through such a dangling link, and the run died).
TEST(FreedPages, APieceARelayoutCutsOffNamesNoNeighbourThatLeftIt)
{
    const std::string document =
        R"fo(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions" font-family="DejaVu Sans">)fo"
        R"fo(<fo:layout-master-set><fo:simple-page-master master-name="m0" margin="34pt"><fo:region-body/>)fo"
        R"fo(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="m0">)fo"
        R"fo(<fo:flow flow-name="xsl-region-body"><fo:table table-layout="fixed" width="100%" space-after="6pt">)fo"
        R"fo(<fo:table-header><fo:table-cell><fo:block>th4w2</fo:block></fo:table-cell></fo:table-header>)fo"
        R"fo(<fo:table-body><fo:table-row><fo:table-cell><fo:block>tc4w8 <fo:block-container width="85pt">)fo"
        R"fo(<fo:block>sf4w2 sf4w3 sf4w4 sf4w5 sf4w6 sf4w7 sf4w8 sf4w9 sf4w10 sf4w11 sf4w12 sf4w13 sf4w14 sf4w15 sf4w16 sf4w17 sf4w18</fo:block>)fo"
        R"fo(</fo:block-container> tc4w13</fo:block></fo:table-cell></fo:table-row><fo:table-row><fo:table-cell>)fo"
        R"fo(<fo:block> <fo:footnote><fo:inline> </fo:inline><fo:footnote-body><fo:block>fn6w12</fo:block>)fo"
        R"fo(</fo:footnote-body></fo:footnote> </fo:block></fo:table-cell><fo:table-cell><fo:block> <fo:footnote>)fo"
        R"fo(<fo:inline> </fo:inline><fo:footnote-body><fo:block>fn7w10</fo:block></fo:footnote-body>)fo"
        R"fo(</fo:footnote> tc10w3 tc10w4 tc10w5 tc10w6 tc10w7 tc10w8 tc10w9 tc10w10 tc10w11 tc10w12 tc10w13 fl5w2 fl5w3 fl5w4 fl5w5 fl5w6 fl5w7 fl5w8 fl5w9 fl5w10 fl5w11 fl5w12 fl5w13 fl5w14 fl5w15 fl5w16 tc10w14</fo:block>)fo"
        R"fo(</fo:table-cell></fo:table-row></fo:table-body></fo:table><fo:block>p6w2</fo:block>)fo"
        R"fo(<fo:list-block space-after="4pt"><fo:list-item><fo:list-item-label></fo:list-item-label>)fo"
        R"fo(<fo:list-item-body start-indent="body-start()">)fo"
        R"fo(<fo:block>p7w4 p7w5 p7w6 p7w7 p7w8 p7w9 p7w10 p7w11 p7w12 <fo:float float="before">)fo"
        R"fo(<fo:block>fl7w12</fo:block></fo:float> p7w13 p7w14 p7w15 p7w16 p7w17 p7w18</fo:block>)fo"
        R"fo(</fo:list-item-body></fo:list-item><fo:list-item><fo:list-item-label></fo:list-item-label>)fo"
        R"fo(<fo:list-item-body start-indent="body-start()">)fo"
        R"fo(<fo:block font-size="14pt">li2w1 li2w2 li2w3 li2w4 li2w5 li2w6 li2w7 li2w8 li2w9 li2w10 li2w11 li2w12</fo:block>)fo"
        R"fo(</fo:list-item-body></fo:list-item></fo:list-block><fo:block-container>)fo"
        R"fo(<fo:block>bc1w1 bc1w2 bc1w3 bc1w4 bc1w5 bc1w6  bc1w7 bc1w8 bc1w9 bc1w10 bc1w11 bc1w12 bc1w13 <fo:float float="end">)fo"
        R"fo(<fo:block-container width="92pt" height="97pt"></fo:block-container></fo:float> bc1w26</fo:block>)fo"
        R"fo(<fo:block>  <fo:float float="start" kzn:float-move="next"></fo:float> <fo:footnote>)fo"
        R"fo(<fo:inline> </fo:inline><fo:footnote-body></fo:footnote-body></fo:footnote> </fo:block>)fo"
        R"fo(</fo:block-container><fo:block break-before="page"> </fo:block></fo:flow></fo:page-sequence>)fo"
        R"fo(<fo:page-sequence master-reference="m0"><fo:flow flow-name="xsl-region-body">)fo"
        R"fo(<fo:table space-after="6pt"><fo:table-body><fo:table-cell padding="2pt">)fo"
        R"fo(<fo:block>   <fo:inline> </fo:inline>   </fo:block></fo:table-cell></fo:table-body></fo:table>)fo"
        R"fo(<fo:table table-layout="fixed" width="100%" border-collapse="separate"><fo:table-body><fo:table-row>)fo"
        R"fo(<fo:table-cell border="0.5pt solid black" padding="2pt"><fo:block> <fo:inline> </fo:inline> </fo:block>)fo"
        R"fo(</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell border="0.5pt solid black" padding="2pt">)fo"
        R"fo(</fo:table-cell></fo:table-row><fo:table-row><fo:table-cell border="0.5pt solid black" padding="2pt">)fo"
        R"fo(<fo:block>     <fo:inline> </fo:inline> </fo:block></fo:table-cell></fo:table-row><fo:table-row>)fo"
        R"fo(<fo:table-cell></fo:table-cell><fo:table-cell border="0.5pt solid black" padding="2pt">)fo"
        R"fo(<fo:block>  16 tc45w4 tc45w5 tc45w6 tc45w7 tc45w8 tc45w9 tc45w10 tc45w11 tc45w12</fo:block>)fo"
        R"fo(</fo:table-cell></fo:table-row></fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>)fo";
    HostDocument host = loadHostDocument(Formatter::FormatterType::XslFo, document, u"file:///relayout-cut.fo");
    int links = 0;
    const int handedOut = pullLookingAtHeldPages(*host.formatter, [&](const Area& area) {
        if (const Area* previous = area.getPreviousContinued()) {
            EXPECT_EQ(previous->getNextContinued(), &area) << "area " << area.getAreaId() << "'s previous piece";
            ++links;
        }
        if (const Area* next = area.getNextContinued()) {
            EXPECT_EQ(next->getPreviousContinued(), &area) << "area " << area.getAreaId() << "'s next piece";
        }
    });
    EXPECT_GE(handedOut, 3);
    EXPECT_GT(links, 0) << "pieces were looked at";
}

// A table row cut across two pages, a side float in its first cell and a side note in its second: the side note
// takes the flow back as far as the page, and the row's piece on the later page goes with that page. It still names
// the row's earlier piece as it goes and is finished as the piece that follows it: cut first, it was finished as a
// first piece, and the side float of the first cell was lost.
TEST(FreedPages, ARowPieceTakenBackWithItsPageLosesNoSideFloatOfItsRow)
{
    const std::string document =
        R"(<!DOCTYPE html><html><style>@page { size: 360pt 240pt; margin: 30pt 51pt; @sidenote { float: end; )"
        R"(width: 46pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } } )"
        R"(body { font: 10pt/14pt 'DejaVu Sans' } .sn { float: sidenote }</style>p1w19 p1w20  p1w22 p1w23 p1w24 )"
        R"(p1w25 p1w26 p1w27 p1w28 p1w29 p1w30 p1w31 p1w32 p1w33 p1w34 p1w35 p1w36 p1w37 p1w38 p1w39 p1w40 p1w41 )"
        R"(p1w42 p1w43 p1w44 p1w45 p1w46 p1w47 p1w48 p1w49li2w1 li2w2 li2w3 li2w4 li2w5 li2w6 li2w7 li2w8 li2w9 )"
        R"(li2w10<table><td>tc1w1 tc1w2 <span style="float: start; width: 61pt">sf3w1 sf3w2 sf3w3 sf3w4 sf3w5 )"
        R"(sf3w6</span> tc1w5 tc1w6 tc1w7 tc1w8 tc1w9 tc1w10</td><td>tc2w12 <span class="sn"> </span> tc2w16 )"
        R"(tc2w17 tc2w18 tc2w19 tc2w20 tc2w21 tc2w22 tc2w23 tc2w24  tc2w25 tc2w26</td></table></html>)";
    HostDocument host = loadHostDocument(Formatter::FormatterType::Html, document, u"file:///relayout-row.html");
    std::string text;
    const int handedOut = pullAsHost(*host.formatter, [&](Area& page) { text += textOf(&page) + " "; });
    EXPECT_GE(handedOut, 2);
    // The text of lines runs on without spaces between them; none of these words begins another.
    for (const std::string word : {"sf3w1", "sf3w2", "sf3w3", "sf3w4", "sf3w5", "sf3w6", "tc1w2", "tc2w26"}) {
        int count = 0;
        for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            ++count;
        EXPECT_EQ(count, 1) << word << " in: " << text;
    }
}

} // namespace
} // namespace GyrEngine
