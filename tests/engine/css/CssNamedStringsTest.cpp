// Named strings, running elements and bookmark labels: what string-set assigns, what string() and element() show
// in the margin boxes of each page, and the titles of CSS bookmarks.
#include "AreaText.h"
#include "CssDocumentFixture.h"
#include "areas/kinds/MarginRegionViewportArea.h"
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"

namespace GyrEngine::testing_css {
namespace {

namespace name = ZuCommonNS::name;
using GyrEngine::testing::lineText;

// Pages with room for three lines of 20pt, and margin boxes of the same font.
const std::string s_pages = "@page { size: 300pt 110pt; margin: 20pt; font: 10pt/20pt 'Liberation Mono' }"
                            "body { margin: 0; font: 10pt/20pt 'Liberation Mono'; widows: 1; orphans: 1 }"
                            "p, h1 { margin: 0; font: 10pt/20pt 'Liberation Mono' } .new { page-break-before: always }";

class CssNamedStrings : public CssDocumentFolder
{
protected:
    // The text of a margin box of a page; "-" when the page has no such box.
    static std::string boxText(const PageViewportArea* page, const char* box)
    {
        for (Area* child = page->getFirstChildArea()->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* viewport = ZuCommonNS::zu_cast<MarginRegionViewportArea>(child))
                if (ZuCommonNS::zu_cast<XcssPageMarginMaster>(viewport->getFORegion())->getRegionName() ==
                    ZuName(UnicodeString::fromUTF8(box)))
                    return lineText(viewport);
        return "-";
    }
    // The texts a box shows on every page.
    static std::vector<std::string> boxTexts(const std::vector<PageViewportArea*>& pages, const char* box)
    {
        std::vector<std::string> texts;
        texts.reserve(pages.size());
        for (const PageViewportArea* page : pages)
            texts.push_back(boxText(page, box));
        return texts;
    }
    static std::string text(const NamedStringMap& map, const char* stringName)
    {
        auto it = map.find(ZuName(UnicodeString::fromUTF8(stringName)));
        return it == map.end() ? "none" : utf8(it->second.value.toString());
    }
};

using Texts = std::vector<std::string>;

TEST_F(CssNamedStrings, StringSetAssignsWhatItsPartsGive)
{
    const auto pages =
        formatHtml(s_pages + "#a { string-set: title content() } #b { string-set: x 'one', y 'two' attr(id) }"
                             "#c { string-set: empty } #d { counter-increment: c; string-set: chapter before }"
                             "#d::before { content: counter(c) '. ' } #e { string-set: initial first-letter }",
                   "<h1 id='a'>Alpha<span>!</span></h1><p id='b'>b</p><p id='c'>c</p><p id='d'>Delta</p>"
                   "<p id='e'>Echo</p>");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(text(byId(u"a")->rare().lastStringSet, "title"), "'Alpha!'");
    const XcssElement* b = byId(u"b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(text(b->rare().lastStringSet, "x"), "'one'");
    EXPECT_EQ(b->rare().lastStringSet.at(ZuName(u"y")).value.getArrayCount(), 2);
    EXPECT_EQ(b->rare().lastStringSet.at(ZuName(u"y")).element, b);
    const auto* c = byId(u"c");
    EXPECT_EQ(c->rare().lastStringSet.at(ZuName(u"empty")).value.getArrayCount(), 0);
    // The ::before part records the pseudo-element, which resolves it later.
    const auto* d = byId(u"d");
    const NamedStringInfo& chapter = d->rare().lastStringSet.at(ZuName(u"chapter"));
    EXPECT_TRUE(ZuCommonNS::zu_cast<BeforePseudoElement>(chapter.element) != nullptr);
    const auto* e = byId(u"e");
    EXPECT_EQ(text(e->rare().lastStringSet, "initial"), "'E'");
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

// A title in the middle of page 2: the start of the page still has the old title, its first and last
// assignment the new one, and first-except shows nothing where the name is assigned.
TEST_F(CssNamedStrings, StringShowsTheValueAtThePositionAsked)
{
    const auto pages = formatHtml(
        s_pages + ".t { string-set: title content() }"
                  "@page { @top-left { content: string(title, start) } @top-center { content: string(title) }"
                  " @top-right { content: string(title, last) }"
                  " @bottom-left { content: '[' string(title, first-except) ']' } }",
        "<p class='t'>Alpha</p><p>a1</p><p>a2</p><p>b1</p><p class='t'>Beta</p><p>b2</p>"
        "<p class='new'>c1</p>");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(boxTexts(pages, "top-left"), (Texts{"Alpha", "Alpha", "Beta"}));
    EXPECT_EQ(boxTexts(pages, "top-center"), (Texts{"Alpha", "Beta", "Beta"}));
    EXPECT_EQ(boxTexts(pages, "top-right"), (Texts{"Alpha", "Beta", "Beta"}));
    EXPECT_EQ(boxTexts(pages, "bottom-left"), (Texts{"[]", "[]", "[Beta]"}));
}

// In a name's own value string() reads the value the name had before: each heading adds an x.
TEST_F(CssNamedStrings, AStringSetThatNamesItselfEnds)
{
    const auto pages =
        formatHtml(s_pages + "h1 { string-set: a string(a) 'x' } @page { @top-left { content: string(a) } }",
                   "<h1>One</h1><h1 class='new'>Two</h1>");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(boxTexts(pages, "top-left"), (Texts{"x", "xx"}));
}

TEST_F(CssNamedStrings, RunningElementsLeaveTheFlowAndShowInTheMargin)
{
    const auto pages = formatHtml(s_pages + ".head { position: running(header) } .bad { position: running(header) x }"
                                            "@page { @top-left { content: element(header) }"
                                            " @top-right { content: element(header, first-except) } }",
                                  "<div class='head' id='alpha'>Alpha</div><p>one</p><p class='new'>two</p>"
                                  "<p class='new'>three</p><div class='head'>Beta</div><p>four</p>");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(boxTexts(pages, "top-left"), (Texts{"Alpha", "Alpha", "Beta"}));
    // Suppressed on the page where the element is assigned: the box is empty, and dropped.
    EXPECT_EQ(boxTexts(pages, "top-right"), (Texts{"-", "Alpha", "-"}));
    // The running elements are not in the page's flow.
    EXPECT_EQ(lineText(pages[0]->getFirstChildArea()->getFirstChildArea()), "one");
    EXPECT_TRUE(byId(u"alpha")->getRunningId() == ZuName(u"header"));
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
}

TEST_F(CssNamedStrings, ARunningPositionIsExactlyRunningOfAName)
{
    formatHtml(s_pages + "#x { position: running(header) x } #y { position: running() }",
               "<p id='x'>x</p><p id='y'>y</p>");
    for (const char16_t* id : {u"x", u"y"}) {
        const XcssElement* element = byId(id);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(element->getRunningId().isEmpty());
    }
}

// A running element that sets a named string is shown on every page, and each copy is dropped for the next one:
// the named strings it set must not keep naming the dropped copies (run under the sanitize preset).
TEST_F(CssNamedStrings, NamedStringsOfDroppedRunningCopiesStayReadable)
{
    const auto pages = formatHtml(s_pages + ".head { position: running(header); string-set: section content() }"
                                            "@page { @top-left { content: element(header) }"
                                            " @top-right { content: string(section) } }"
                                            "h1 { string-set: section content() }",
                                  "<div class='head'>Head</div><h1>One</h1><p class='new'>two</p>"
                                  "<p class='new'>three</p><p class='new'>four</p>");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(boxTexts(pages, "top-left"), (Texts{"Head", "Head", "Head", "Head"}));
    EXPECT_EQ(boxTexts(pages, "top-right"), (Texts{"One", "One", "One", "One"}));
}

// A forward citation has the headings laid out again, and each then records, on entry, the title the other one
// assigned: the two keep each other alive, and must still go when the document does.
TEST_F(CssNamedStrings, HeadingsThatKeepEachOthersTitleGoWithTheDocument)
{
    formatHtml("@page { size: 100pt } h1 { string-set: title content() }"
               " a::after { content: target-counter(attr(href), page) }",
               "<p><a href='#two'>see</a></p><h1 id='one'>One</h1><h1 id='two'>Two</h1>");
    const ZuPtr<XcssElement> one(byId(u"one"));
    const ZuPtr<XcssElement> two(byId(u"two"));
    ASSERT_TRUE(one && two);
    formatter = nullptr;
    EXPECT_EQ(one->getRefCount(), 1);
    EXPECT_EQ(two->getRefCount(), 1);
}

TEST_F(CssNamedStrings, BookmarkLabelsGiveTheTitleOfTheElementsBookmark)
{
    formatHtml(s_pages + "#a { bookmark-label: content(text) } #b { bookmark-label: 'Part ' content(before) }"
                         "#b::before { counter-increment: n; content: counter(n) '. ' }"
                         "#c::before { content: content(before) 'x' } #c { bookmark-label: content(before) }",
               "<h1 id='a'>  Alpha  <span>one</span> </h1><h1 id='b'>Beta</h1><h1 id='c'>Gamma</h1>");
    auto label = [&](const char16_t* id) {
        XcssElement* element = byId(id);
        return element ? utf8(element->getBookmarkLabel()) : std::string("no element");
    };
    EXPECT_EQ(label(u"a"), "Alpha one");
    // The ::before content is evaluated in place, for the element itself.
    EXPECT_EQ(label(u"b"), "Part 1.");
    // A content that names its own pseudo-element is read once.
    EXPECT_EQ(label(u"c"), "x");
}

// A finished area of an outline item keeps its bookmark title, so that the title outlives the element and its
// later changes; an area of no outline level keeps none.
TEST_F(CssNamedStrings, AFinishedAreaKeepsItsBookmarkTitle)
{
    load("doc/page.html",
         "<html><head><style>" + s_pages +
             "h1 { bookmark-level: 1; bookmark-label: 'Part ' content(text) } p { bookmark-level: none }"
             "</style></head><body><h1>Alpha</h1><p>text</p></body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_EQ(pages.size(), 1u);
    std::map<std::string, std::string> titles; // by the element of each block
    std::vector<Area*> open{pages.front().get()};
    while (!open.empty()) {
        Area* area = open.back();
        open.pop_back();
        if (area->getAreaName() == name::Block && area->getFObject()) {
            const ZuValue& stored = area->getAttributeValueNS({}, fp::outline_title.toName());
            titles[utf8(area->getFObject()->getLocalName().toString())] =
                stored.isNull() ? "-" : utf8(stored.toString());
        }
        for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            open.push_back(child);
    }
    EXPECT_EQ(titles["h1"], "Part Alpha");
    EXPECT_EQ(titles["p"], "-");
}

// A quoted comma is a value, not the comma that ends an assignment.
TEST_F(CssNamedStrings, AQuotedCommaIsPartOfTheValue)
{
    const auto pages = formatHtml(s_pages + "#a { string-set: sep ',' 'x', other 'y' }", "<p id='a'>a</p>");
    ASSERT_FALSE(pages.empty());
    const XcssElement* a = byId(u"a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->rare().lastStringSet.count(ZuName(u"sep")), 1u);
    EXPECT_EQ(a->rare().lastStringSet.at(ZuName(u"sep")).value.getArrayCount(), 2);
    EXPECT_EQ(text(a->rare().lastStringSet, "other"), "'y'");
}

} // namespace
} // namespace GyrEngine::testing_css
