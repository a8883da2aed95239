// CSS page masters and page making: which @page master each page gets, and the page's geometry.
#include "../graphics/GraphicFixture.h"
#include "AreaText.h"
#include "CssDocumentFixture.h"
#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "common/ZuTreeIterator.h"
#include "css/CSSCounter.h"
#include "css/CSSPageRule.h"
#include "css/CSSStyleDeclaration.h"
#include "css/StyleSheetList.h"
#include "css/XcssPseudoElement.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerPass.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <sstream>

namespace GyrEngine::testing_css {
namespace {

namespace name = ZuCommonNS::name;

class CssPages : public CssDocumentFolder
{
protected:
    // Formats the page written with the style sheet given and answers its pages.
    std::vector<PageViewportArea*> format(const std::string& css, const std::string& body)
    {
        std::vector<PageViewportArea*> pages = formatHtml(css, body);
        document = zu_cast<XcssDocument>(formatter->getFODocument());
        return pages;
    }

    static float points(const ZuValue& value) { return float(ZuLength(value)); }
    static XcssPageMaster* masterOf(const Area* page) { return zu_cast<XcssPageMaster>(page->getFOPageMaster()); }
    XcssPageMasterSet* set() const { return document->getPageMasterSet(); }
    // The first area of the page, in document order, that passes the test; null when none does.
    template <typename Test> static const Area* firstAreaWhere(Area* page, Test test)
    {
        ZuCommonNS::ZuTreeIterator walk(page, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
        while (ZuNode* node = walk.nextNode())
            if (const auto* area = zu_cast<Area>(node); area && test(*area))
                return area;
        return nullptr;
    }

    XcssDocument* document = nullptr;
};

std::string paragraphs(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<p>Line " + std::to_string(i) + "</p>";
    return text;
}

TEST_F(CssPages, AnHtmlDocumentGetsPagesOfTheSizeAndMarginsItsPageRuleGives)
{
    const std::vector<PageViewportArea*> pages =
        format("@page { size: 240pt 135pt; margin: 30pt 20pt 40pt 50pt } body { margin: 0; font: 10pt/20pt serif }"
               " p { margin: 0 }",
               paragraphs(8));
    ASSERT_GE(pages.size(), 2u) << "eight lines of 20pt do not fit a page area 65pt high";
    EXPECT_FLOAT_EQ(float(pages[0]->getIPDimRange().value), 240.0f);
    EXPECT_FLOAT_EQ(float(pages[0]->getBPDimRange().value), 135.0f);
    Area* region = pages[0]->getFirstChildArea()->getFirstChildArea();
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->getAreaName(), name::PageRegionViewport);
    EXPECT_FLOAT_EQ(float(region->getIPDimRange().value), 170.0f);
    EXPECT_FLOAT_EQ(float(region->getBPDimRange().value), 65.0f);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i]->getAbsPageNumber(), int(i) + 1);
        EXPECT_EQ(masterOf(pages[i])->pageNumber, int(i) + 1) << "each page has its own copy of the master";
        EXPECT_EQ(set()->getPageMasterForPage(int(i) + 1), masterOf(pages[i]));
    }
}

// The page's reference orientation turns its reference area a quarter at a time and swaps its dimensions.
TEST_F(CssPages, AReferenceOrientationTurnsThePageReferenceArea)
{
    struct Case
    {
        const char* orientation;
        int turned;
        float width, height;
    } cases[] = {{"-90", 270, 100, 200}, {"45", 90, 100, 200}, {"44", 0, 200, 100}, {"180", 180, 200, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        formatter = nullptr;
        const auto pages = format(
            std::string("@page { size: 200pt 100pt; -kzn-reference-orientation: ") + c.orientation + " }", "<p>x</p>");
        ASSERT_EQ(pages.size(), 1u);
        Area* reference = pages[0]->getFirstChildArea();
        EXPECT_EQ(reference->getReferenceOrientation(), c.turned);
        EXPECT_FLOAT_EQ(reference->getWidth(), c.width);
        EXPECT_FLOAT_EQ(reference->getHeight(), c.height);
        EXPECT_FLOAT_EQ(pages[0]->getWidth(), 200.0f) << "the page itself stays upright";
    }
}

// A given width takes its room from the margins: the left margin first, else the right one, else both halves.
TEST_F(CssPages, AGivenPageAreaWidthResolvesTheMarginsLeftFirst)
{
    struct Case
    {
        const char* margins;
        float left, right;
    } cases[] = {
        {"margin-left: 30mm; margin-right: 5mm", 30.0f, 80.0f},
        {"margin-left: auto; margin-right: 20mm", 90.0f, 20.0f},
        {"margin-left: auto; margin-right: auto", 55.0f, 55.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margins);
        formatter = nullptr;
        const auto pages =
            format(std::string("@page { size: 210mm 297mm; width: 100mm; ") + c.margins + " }", "<p>x</p>");
        ASSERT_EQ(pages.size(), 1u);
        XcssPageMaster* master = masterOf(pages[0]);
        constexpr float mm = 72.0f / 25.4f;
        EXPECT_NEAR(points(master->getComputedProperty(fp::margin_left, nullptr)), c.left * mm, 0.01f);
        EXPECT_NEAR(points(master->getComputedProperty(fp::margin_right, nullptr)), c.right * mm, 0.01f);
    }
}

// The page area's width is known: automatic margins of a block of given width share what it leaves.
TEST_F(CssPages, AutoMarginsPlaceABlockOfGivenWidthInThePageArea)
{
    struct Case
    {
        const char* margins;
        float left; // of the block, in the page area
    };
    for (const Case& c : {Case{"margin: 0 auto", 50.0f}, Case{"margin-left: auto", 100.0f},
                          Case{"margin-left: auto; margin-right: 20pt", 80.0f}, Case{"margin: 0", 0.0f}}) {
        SCOPED_TRACE(c.margins);
        formatter = nullptr;
        const std::vector<PageViewportArea*> pages =
            format(std::string("@page { size: 200pt 100pt; margin: 20pt } body { margin: 0 } p { width: 60pt; ") +
                       c.margins + " }",
                   "<p>x</p>");
        ASSERT_EQ(pages.size(), 1u);
        const Area* block = firstAreaWhere(pages[0], [](const Area& area) {
            return area.getAreaName() == name::Block && area.getFObject() &&
                   area.getFObject()->getLocalName() == ZuName(u"p");
        });
        ASSERT_NE(block, nullptr);
        EXPECT_NEAR(float(ZuLength(block->getFObject()->getComputedProperty(fp::start_indent, nullptr))), c.left, 0.01);
    }
}

TEST_F(CssPages, FirstLeftAndRightMastersApplyToTheirPages)
{
    const auto pages = format("@page { size: 200pt 100pt; margin: 10pt } @page :first { margin-top: 40pt }"
                              " @page :left { margin-left: 30pt } body { margin: 0; font: 10pt/20pt serif }"
                              " p { margin: 0 }",
                              paragraphs(12));
    ASSERT_GE(pages.size(), 3u);
    auto top = [&](std::size_t i) { return points(masterOf(pages[i])->getComputedProperty(fp::margin_top, nullptr)); };
    auto left = [&](std::size_t i) {
        return points(masterOf(pages[i])->getComputedProperty(fp::margin_left, nullptr));
    };
    EXPECT_FLOAT_EQ(top(0), 40.0f);
    EXPECT_EQ(masterOf(pages[0])->getPagePosition(), name::first);
    EXPECT_FLOAT_EQ(top(1), 10.0f) << "the first-page master is not merged into later pages";
    EXPECT_FLOAT_EQ(left(1), 30.0f) << "page 2 of a left-to-right document is a left page";
    EXPECT_FLOAT_EQ(left(2), 10.0f);
}

// The refiner reads left and right page breaks of CSS elements by the page progression of their page maker.
TEST_F(CssPages, CssElementsReadThePageProgressionOfTheirPageMaker)
{
    const auto pages = format("@page { size: 200pt 100pt }", "<p>One</p>");
    ASSERT_EQ(pages.size(), 1u);
    const XcssElement* p = find(u"p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pageMakerWritingMode(*p), std::optional(ZuWritingMode::lr_tb));
    AreaRoot* root = pages[0]->getAreaRoot();
    root->setFlags((root->getFlags() & ~AreaFlag::WritingModeMask) |
                   (static_cast<std::uint32_t>(ZuWritingMode::rl_tb) << AreaFlag::WritingModeShift));
    EXPECT_EQ(pageMakerWritingMode(*p), std::optional(ZuWritingMode::rl_tb));
}

// The pages of a document are made in the writing mode of its root, or of its body when that sets one: the page
// maker reads it, and so do the page masters and their boxes.
TEST_F(CssPages, PagesAreMadeInTheWritingModeOfTheRootOrTheBody)
{
    struct Case
    {
        const char* css;
        const char* body;
        ZuWritingMode mode;
    };
    const Case cases[] = {
        {"", "<p>One</p>", ZuWritingMode::lr_tb},
        {"html { direction: rtl }", "<p>One</p>", ZuWritingMode::rl_tb},
        {"html { writing-mode: vertical-rl }", "<p>One</p>", ZuWritingMode::tb_rl},
        {"body { direction: rtl }", "<p>One</p>", ZuWritingMode::rl_tb},
        // A paragraph's own direction is no page's.
        {"p { direction: rtl }", "<p>One</p>", ZuWritingMode::lr_tb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.css);
        formatter = nullptr;
        const auto pages =
            format(std::string("@page { size: 200pt 100pt; @top-left { content: 'x' } }") + c.css, c.body);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0]->getWritingMode(), c.mode);
        EXPECT_EQ(pageMakerWritingMode(*find(u"p")), std::optional(c.mode));
        EXPECT_EQ(masterOf(pages[0])->getWritingMode(), c.mode);
    }
}

// A vertical root block stacks its body's lines from the right: it is as wide as they are with the body's margin
// before them, and runs the height of the page area.
TEST_F(CssPages, AVerticalRootBlockIsAsWideAsItsBodysLines)
{
    const auto pages = format("@page { size: 200pt 100pt; margin: 10pt } html { writing-mode: vertical-rl }"
                              " body { margin: 0 6pt 0 0; font: 10pt/12pt serif } p { margin: 0 }",
                              "<p>One</p><p>Two</p>");
    ASSERT_EQ(pages.size(), 1u);
    const Area* root = firstAreaWhere(
        pages[0], [this](const Area& a) { return a.getAreaName() == name::Block && a.getFObject() == find(u"html"); });
    const Area* body = firstAreaWhere(
        pages[0], [this](const Area& a) { return a.getAreaName() == name::Block && a.getFObject() == find(u"body"); });
    ASSERT_TRUE(root && body);
    EXPECT_NEAR(body->getWidth(), 24.0f, 0.01f);
    EXPECT_NEAR(root->getWidth(), 30.0f, 0.01f) << "the body's lines and its margin";
    EXPECT_NEAR(root->getHeight(), 80.0f, 0.01f);
    EXPECT_NEAR(root->getPagePosition().first + root->getWidth(), 190.0f, 0.01f) << "from the right";
}

// The formatter's default page margins fill the sides of a CSS page that no rule gives a margin, unless they are
// switched off for CSS pages.
TEST_F(CssPages, DefaultPageMarginsFillTheSidesThatNoPageRuleGives)
{
    struct Case
    {
        const char* page;
        bool useDefaults;
        float top, left;
    };
    const Case cases[] = {
        {"", true, 36, 18},
        {"margin-left: 5pt", true, 36, 5},
        {"margin: 2pt", true, 2, 2},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        formatter = nullptr;
        make();
        FormatterSettings::Members& options = formatter->getEffectiveSettings()->getFormatterSettings()->members();
        options.useDefaultPageMarginCSS = c.useDefaults;
        options.defaultPageMarginTop = ZuValue(ZuLength(36));
        options.defaultPageMarginLeft = ZuValue(ZuLength(18));
        // In place of the sheet of HTML, which gives every page its margins.
        options.defaultHtmlCss = ZuCommonNS::ZuUri(UnicodeString::fromUTF8("file://" + write("plain.css", "")));
        formatter->attachDefaultStyleSheet();
        const auto pages = format(std::string("@page { size: 200pt 100pt; ") + c.page + " }", "<p>One</p>");
        ASSERT_EQ(pages.size(), 1u);
        const XcssPageMaster* master = masterOf(pages[0]);
        EXPECT_FLOAT_EQ(points(master->getComputedProperty(fp::margin_top, nullptr)), c.top);
        EXPECT_FLOAT_EQ(points(master->getComputedProperty(fp::margin_left, nullptr)), c.left);
    }
}

// Recto and verso are sides of the document's page progression, not of the breaking element's own direction.
TEST_F(CssPages, RectoAndVersoFollowTheDocumentsPageProgression)
{
    const std::string css = "@page { size: 200pt 100pt; margin: 10pt } body { margin: 0 }";
    struct Case
    {
        const char* body;
        std::size_t pages;
    };
    const Case cases[] = {
        {"<p>One</p><div style='page-break-before: recto'>Two</div>", 3u},
        {"<p>One</p><div dir='rtl' style='page-break-before: recto'>Two</div>", 3u},
        {"<p>One</p><div dir='rtl' style='page-break-before: verso'>Two</div>", 2u},
    };
    for (const Case& c : cases) {
        formatter = nullptr;
        EXPECT_EQ(format(css, c.body).size(), c.pages) << c.body;
    }
}

// The body's overflow applies to the page, also when the body needs a viewport for another reason (its columns):
// that viewport does not clip.
TEST_F(CssPages, TheViewportOfABodyWithColumnsDoesNotTakeTheOverflowThatAppliesToThePage)
{
    const auto pages = format(
        "@page { size: 200pt 200pt; margin: 10pt } body { margin: 0; columns: 2; overflow: hidden }", "<p>One</p>");
    ASSERT_FALSE(pages.empty());
    const Area* viewport = firstAreaWhere(pages[0], [](const Area& area) {
        const auto* owner = zu_cast<XcssElement>(area.getFObject());
        return area.getAreaName() == name::BlockViewport && owner && owner->isBody();
    });
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->getTrait(fp::overflow).getNameValue(), name::visible);
}

// A running element named for a table cell's repeated marker becomes the marker of the cell it stands in.
TEST_F(CssPages, ARunningRepeatedMarkerBecomesItsCellsMarker)
{
    const auto pages = format("@page { size: 200pt 200pt; margin: 10pt }"
                              " .m { position: running(table-cell-repeated-marker) }",
                              "<table><tr><td><div class='m'>cont.</div>One</td></tr></table>");
    ASSERT_FALSE(pages.empty());
    const auto* cell = zu_cast<TableCellArea>(
        firstAreaWhere(pages[0], [](const Area& area) { return zu_cast<TableCellArea>(&area) != nullptr; }));
    ASSERT_NE(cell, nullptr);
    const auto* marker = zu_cast<XcssElement>(cell->getRepeatedMarker());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getClassName(), UnicodeString(u"m"));
}

// The selection itself, on the rule masters: scores decide, and an only page falls back to the default master
// when only a last-page rule exists.
TEST_F(CssPages, TheBestMasterOfAPageFollowsItsScores)
{
    format("@page { margin: 1pt } @page :first { margin: 2pt } @page chapter { margin: 3pt }"
           " @page :last { margin: 4pt } @page a, b:first { margin: 5pt }",
           "<p>x</p>");
    XcssPageMasterSet* masters = set();
    ASSERT_NE(masters, nullptr);
    auto pick = [&](ZuName pageName, ZuName position) {
        ZuName n = pageName, p = position, side = name::odd, blank = name::any;
        XcssPageMaster* master = masters->getPageMaster(n, p, side, blank, false, false, nullptr);
        return master ? points(master->getComputedProperty(fp::margin_top, nullptr)) : -1.0f;
    };
    EXPECT_FLOAT_EQ(pick(ZuName(), name::first), 2.0f);
    EXPECT_FLOAT_EQ(pick(ZuName(), name::rest), 1.0f);
    EXPECT_FLOAT_EQ(pick(ZuName(u"chapter"), name::first), 3.0f) << "the named master beats the unnamed :first";
    EXPECT_FLOAT_EQ(pick(ZuName(), name::only), 1.0f) << ":last takes an only page by position alone";
    EXPECT_FLOAT_EQ(pick(ZuName(u"a"), name::rest), 5.0f);
    EXPECT_FLOAT_EQ(pick(ZuName(u"b"), name::first), 5.0f) << "one rule recorded on both of its selectors";
    EXPECT_FLOAT_EQ(pick(ZuName(u"b"), name::rest), 1.0f);
}

// Page rules count where the sheet that holds them applies: inside @media and @import only for the run's media.
TEST_F(CssPages, PageRulesOfOtherMediaDoNotApply)
{
    write("doc/screen.css", "@page { margin-bottom: 3pt }");
    write("doc/print.css", "@page { margin-right: 4pt }");
    const auto pages =
        format("@import url(screen.css) screen; @import url(print.css) print;"
               " @page { margin-top: 20pt; margin-left: 20pt } @media screen { @page { margin-top: 1pt } }"
               " @media print { @page { margin-left: 2pt } }",
               "<p>x</p>");
    ASSERT_EQ(pages.size(), 1u);
    auto margin = [&](FPName side) { return points(masterOf(pages[0])->getComputedProperty(side, nullptr)); };
    EXPECT_FLOAT_EQ(margin(fp::margin_top), 20.0f);
    EXPECT_FLOAT_EQ(margin(fp::margin_left), 2.0f);
    EXPECT_FLOAT_EQ(margin(fp::margin_right), 4.0f);
    EXPECT_NEAR(margin(fp::margin_bottom), 20.0f * 72.0f / 25.4f, 0.01f) << "the default sheet's, not the screen's";
}

// The masters hold the rules recorded on them, so a page made after the document dropped its sheets still
// merges live declarations.
TEST_F(CssPages, MastersKeepTheirRulesWhenTheSheetsAreDropped)
{
    format("@page { margin: 7pt } @page :first { margin-top: 9pt }", "<p>x</p>");
    XcssPageMasterSet* masters = set();
    ASSERT_NE(masters, nullptr);
    document->getStyleSheets()->items.clear();
    ZuName n, p(name::first), side(name::odd), blank(name::any);
    XcssPageMaster* copy = masters->getPageMaster(n, p, side, blank, false, true, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->forUse);
    EXPECT_FLOAT_EQ(points(copy->getComputedProperty(fp::margin_top, nullptr)), 9.0f);
    EXPECT_FLOAT_EQ(points(copy->getComputedProperty(fp::margin_left, nullptr)), 7.0f);
    for (const ZuPtr<CSSPageRule>& rule : copy->rules)
        EXPECT_FALSE(rule->style->declarations.empty());
}

// The end-of-document probe for a last-page master answers rule masters and must leave them in the set.
TEST_F(CssPages, TheLastPageProbeOfAOnePageDocumentKeepsTheRuleMasters)
{
    const auto pages = format("@page :first { margin-top: 9pt }", "<p>x</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(masterOf(pages[0])->getPagePosition(), name::first);
    int ruleMasters = 0;
    for (ZuNode* child = set()->getFirstChild(); child; child = child->getNextSibling())
        if (auto* master = zu_cast<XcssPageMaster>(child); master && !master->forUse)
            ++ruleMasters;
    EXPECT_EQ(ruleMasters, 2) << "the default master and the :first master";
}

// A page background of several PDF pages shown a page at a time owes the document a page for each of them.
TEST_F(CssPages, APaginatedPdfBackgroundMakesAPageForEachOfItsPages)
{
    struct Case
    {
        int backgroundPages;
        const char* repeat;
        std::size_t pages;
    } cases[] = {{3, "paginate", 3u}, {1, "paginate", 1u}, {3, "no-repeat", 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.backgroundPages) + " " + c.repeat);
        formatter = nullptr;
        write("doc/background.pdf", testing::pdfDocument(c.backgroundPages));
        const auto pages = format(std::string("@page { size: 200pt 100pt; margin: 10pt;"
                                              " background-image: url(background.pdf); background-repeat: ") +
                                      c.repeat + " }",
                                  "<p>x</p>");
        EXPECT_EQ(pages.size(), c.pages);
    }
}

// The last page group's force-page-count adds the blank pages it asks for at the end, the last of them made from
// the last-page master. A last page made again that no longer holds its content is given up for a page of the
// rest, and the blank pages follow that.
TEST_F(CssPages, ForcePageCountAddsBlankPagesAtTheEnd)
{
    struct Case
    {
        const char* count;
        int paragraphs;
        const char* lastPageTop;
        std::size_t pages, contentPages;
    } cases[] = {
        {"even", 1, "10pt", 2u, 1u}, {"even", 8, "10pt", 2u, 2u}, {"odd", 8, "10pt", 3u, 2u},
        {"auto", 1, "10pt", 1u, 1u}, {"even", 8, "20pt", 4u, 2u}, {"odd", 8, "20pt", 3u, 2u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " " + std::to_string(c.paragraphs) + " " + c.lastPageTop);
        formatter = nullptr;
        const auto pages = format(std::string("@page { size: 200pt 100pt; margin: 10pt; force-page-count: ") + c.count +
                                      " } @page :last { margin-top: " + c.lastPageTop +
                                      " } body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }",
                                  paragraphs(c.paragraphs));
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_EQ(masterOf(pages.back())->getPagePosition(), name::last);
        for (std::size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i]->isBlankPage(), i >= c.contentPages) << "page " << i + 1;
    }
}

// Footnotes number on from page to page; a page that resets their counter numbers them anew, also the calls that
// the flow carried over from the page before, where they were numbered first.
TEST_F(CssPages, FootnotesNumberOnAcrossPagesUnlessAPageResetsThem)
{
    const std::string notes = "<p>One<span class='fn'>A</span></p><p>Two<span class='fn'>B</span></p><p>Three</p>"
                              "<p>Four<span class='fn'>C</span></p><p>Five<span class='fn'>D</span></p>"
                              "<p>Six<span class='fn'>E</span></p><p>Seven</p><p>Eight<span class='fn'>F</span></p>";
    struct Case
    {
        const char* reset;
        std::vector<std::string> pages;
    } cases[] = {
        {"", {"1.A2.B3.COne1Two2ThreeFour3", "4.D5.E6.FFive4Six5SevenEight6"}},
        {"counter-reset: footnote", {"1.A2.B3.COne1Two2ThreeFour3", "1.D2.E3.FFive1Six2SevenEight3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reset);
        formatter = nullptr;
        const auto pages = format(std::string("@page { size: 200pt 140pt; margin: 10pt; ") + c.reset +
                                      " } body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }"
                                      " .fn { float: footnote; font-size: 8pt; line-height: 10pt }",
                                  notes);
        std::vector<std::string> texts; // the notes at the foot of a page come first in its areas
        texts.reserve(pages.size());
        for (const PageViewportArea* page : pages)
            texts.push_back(testing::lineText(page));
        EXPECT_EQ(texts, c.pages);
    }
}

// A page made again (here the last page, from its last-page master) counts as it did the first time: its copy
// takes over the counters of the copy it replaces instead of stepping them once more.
TEST_F(CssPages, APageMadeAgainCountsOnce)
{
    const auto pages =
        format("@page { size: 200pt 120pt; margin: 30pt; counter-increment: c } @page :last { margin-top: 40pt }"
               " body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }",
               paragraphs(5));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(masterOf(pages[1])->getPagePosition(), name::last) << "the last page was made again";
    for (int i = 0; i < 2; ++i) {
        const CSSCounter* counter = masterOf(pages[i])->getCurrentCSSCounter(ZuName(u"c"));
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->value, i + 1);
    }
}

// The page pass over a finished page starts from the counters its master took, its own step included, so a page
// whose note call still waits for text leaves the master's count as it was (boxes made later read it).
TEST_F(CssPages, ThePagePassCountsThePageMastersStepOnce)
{
    const auto pages =
        format("@page { size: 200pt 120pt; margin: 30pt; counter-increment: c }"
               " body { margin: 0; font: 10pt/20pt serif } p { margin: 0; page-break-before: always }"
               " .fn { float: footnote } .fn::footnote-call { content: counter(footnote) '/' counter(pages) }",
               "<p>One</p><p>Two<span class='fn'>note</span></p><p>Three</p>");
    ASSERT_EQ(pages.size(), 3u);
    const Area* callArea = firstAreaWhere(pages[1], [](const Area& area) {
        return area.isInline() && zu_cast<FootnoteCallPseudoElement>(area.getFObject());
    });
    ASSERT_NE(callArea, nullptr);
    // The call waits for text once more, as it did before the last page was known.
    auto* call = zu_cast<XcssElement>(callArea->getFObject());
    call->rareToWrite().pendingContentValues[name::content] = call->getExplicitProperty(fp::content);
    call->pendingInCallOrMarker = true;
    XcssElement::correctCounterAtPage(pages[1]);
    const CSSCounter* counter = masterOf(pages[1])->getCurrentCSSCounter(ZuName(u"c"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value, 2);
    const CSSCounter* seen = call->getCurrentCSSCounter(ZuName(u"c"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->value, 2) << "the call sees the count of its page";
}

// Nested rules make the masters of margin boxes and note areas below the master of their own @page rule, and a
// page's copy carries them with their names.
TEST_F(CssPages, NestedMarginRulesMakeChildMastersOfTheirPageRuleOnly)
{
    const auto pages =
        format("@page :first { @top-center { content: 'x' } @foo { color: red } @footnote { margin: 0 } }"
               " @page { @bottom-left { content: 'y' } }",
               "<p>x</p>");
    ASSERT_EQ(pages.size(), 1u);
    const ZuName topCenter(u"top-center"), bottomLeft(u"bottom-left");
    ZuName n, p(name::first), side(name::any), blank(name::any);
    XcssPageMaster* first = set()->getPageMaster(n, p, side, blank, true, false, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->getPageMarginMaster(topCenter), nullptr);
    EXPECT_EQ(first->getPageMarginMaster(bottomLeft), nullptr);
    EXPECT_EQ(first->getPageMarginMaster(ZuName(u"foo")), nullptr) << "an unknown nested rule is ignored";
    EXPECT_NE(first->getPageFootnoteMaster(), nullptr);
    XcssPageMaster* copy = masterOf(pages[0]);
    EXPECT_NE(copy->getPageMarginMaster(topCenter), nullptr);
    EXPECT_NE(copy->getPageMarginMaster(bottomLeft), nullptr) << "the default master's boxes are merged in";
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

// Content that moves to the next page takes along the notes of a positioned box whose calls it holds: the first
// such note and every note after it leave the box's note area.
TEST(CssPageNotes, ContentMovingOnTakesItsPositionedBoxNotesAlong)
{
    ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(nullptr);
    auto viewport = ZuCommonNS::makeZu<AbsoluteViewportArea>(tree.get(), nullptr);
    auto note = ZuCommonNS::makeZu<BlockArea>(tree.get(), nullptr);
    viewport->appendChild(note.get());
    auto moved = ZuCommonNS::makeZu<FlowReferenceArea>(tree.get(), nullptr);
    auto stays = ZuCommonNS::makeZu<BlockArea>(tree.get(), nullptr);
    auto goes = ZuCommonNS::makeZu<BlockArea>(tree.get(), nullptr);
    moved->appendChild(goes.get());
    std::vector<ZuPtr<FootnoteArea>> notes;
    for (Area* anchor :
         {static_cast<Area*>(stays.get()), static_cast<Area*>(goes.get()), static_cast<Area*>(stays.get())}) {
        notes.push_back(ZuCommonNS::makeZu<FootnoteArea>(tree.get(), nullptr));
        notes.back()->setAnchorArea(anchor);
        note->appendChild(notes.back().get());
    }
    EXPECT_FALSE(XcssPageMaster::deleteAbsolutePositionNote(moved.get(), nullptr));
    ASSERT_TRUE(XcssPageMaster::deleteAbsolutePositionNote(moved.get(), note.get()));
    EXPECT_EQ(note->getFirstChildArea(), notes[0].get());
    EXPECT_EQ(note->getLastChildArea(), notes[0].get()) << "the moved call's note and the ones after it are gone";

    // A note area that belongs to no positioned box is left alone.
    auto plain = ZuCommonNS::makeZu<BlockArea>(tree.get(), nullptr);
    auto kept = ZuCommonNS::makeZu<FootnoteArea>(tree.get(), nullptr);
    kept->setAnchorArea(goes.get());
    plain->appendChild(kept.get());
    EXPECT_FALSE(XcssPageMaster::deleteAbsolutePositionNote(moved.get(), plain.get()));
    EXPECT_EQ(plain->getFirstChildArea(), kept.get());
}

} // namespace
} // namespace GyrEngine::testing_css

namespace GyrEngine::testing_css {
namespace {

class CssDocumentStart : public CssDocumentFolder
{
protected:
    // The area tree of the document formatted, as its file has it.
    std::string savedAreaTree()
    {
        const std::vector<ZuPtr<Area>> pages = formatHeldPages();
        std::ostringstream out;
        if (!pages.empty())
            formatter->getAreaTree()->save(out, pages.front()->getAreaRoot());
        return out.str();
    }
};

// The area root keeps the document's language, which its root element gives, and refuses a document that needs a
// later engine.
TEST_F(CssDocumentStart, TheAreaRootTakesTheLanguageAndVersionOfTheRootElement)
{
    struct Case
    {
        const char* name;
        const char* text;
        Formatter::FormatterType type;
    } cases[] = {
        {"doc/page.xml",
         "<?xml version='1.0'?><?xml-stylesheet type='text/css' href='data:text/css,doc{display:block}'?>"
         "<doc xml:lang='fr-CA'><p>Bonjour</p></doc>",
         Formatter::FormatterType::XmlCss},
        {"doc/page.html", "<html lang='fr-CA'><body><p>Bonjour</p></body></html>", Formatter::FormatterType::Html},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formatter = nullptr;
        load(c.name, c.text, c.type);
        const std::string saved = savedAreaTree();
        const std::string root = saved.substr(0, saved.find("<PageViewport"));
        EXPECT_NE(root.find(" language=\"fr\""), std::string::npos) << root;
        EXPECT_NE(root.find(" country=\"CA\""), std::string::npos) << root;
    }

    formatter = nullptr;
    load("doc/page.html", "<html><head><style>html { -kzn-required-version: '9.0' }</style></head>"
                          "<body><p>x</p></body></html>");
    unsigned code = 0;
    try {
        formatHeldPages();
    } catch (const ZuCommonNS::ZuError& error) {
        code = error.getCode();
    }
    EXPECT_EQ(code, unsigned(QmEngineErrorCode::RequiresLaterVersion));
}

// A document asked to list its page range writes its first and last page number on the area root.
TEST_F(CssDocumentStart, TheAreaRootListsThePageRangeOfADocumentThatAsksForIt)
{
    load("doc/page.html", "<html><head><style>html { -kzn-page-range: true } p { page-break-after: always }</style>"
                          "</head><body><p>x</p><p>y</p></body></html>");
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(utf8(pages.front()->getAreaRoot()->getAttributeValueNS({}, fp::page_range.toName()).toString()), "1 2");
}

// Html documents under one top element are formatted one after the other, each as a document of its own: its pages
// from its own page rules, its text styled by its own sheets only, its title not shown, its range recorded, and
// the last page group's page count forced at the end of the output only.
TEST_F(CssDocumentStart, EachHtmlDocumentUnderATopElementIsADocumentOfItsOwn)
{
    const auto html = [](const std::string& style, const std::string& body) {
        return "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>Title</title><style>html { -kzn-page-range:"
               " true } body { margin: 0; font: 10pt/12pt serif } " +
               style + "</style></head><body>" + body + "</body></html>";
    };
    load("doc/book.xml",
         "<?xml version='1.0'?><book>" +
             html("@page { size: 200pt 100pt; margin: 10pt; force-page-count: even } p { font-size: 14pt }",
                  "<p>One</p>") +
             html("@page { size: 250pt 100pt; margin: 10pt }", "<p>Two</p><p style='page-break-before: always'>"
                                                               "Three</p>") +
             html("", "<p>Four</p>") + "<note>Not a document</note></book>",
         Formatter::FormatterType::XmlCss);
    const std::vector<ZuPtr<Area>> pages = formatHeldPages();

    struct Page
    {
        float width;
        std::string text;
        float fontSize;
    };
    std::vector<Page> seen;
    for (const ZuPtr<Area>& page : pages) {
        Page shown{page->getWidth(), {}, 0.0f};
        ZuCommonNS::ZuTreeIterator walk(page.get(), ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
        while (ZuNode* node = walk.nextNode())
            if (const auto* area = zu_cast<Area>(node); area && area->isTextArea()) {
                shown.text += testing::lineText(area->getParentArea());
                shown.fontSize = float(ZuLength(area->getTrait(fp::font_size)));
                break;
            }
        seen.push_back(shown);
    }
    ASSERT_EQ(seen.size(), 4u);
    const std::vector<Page> expected = {{200, "One", 14}, {250, "Two", 10}, {250, "Three", 10}, {595.28f, "Four", 10}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].width, expected[i].width, 0.5f);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].fontSize, expected[i].fontSize);
    }
    EXPECT_EQ(utf8(pages.front()->getAreaRoot()->getAttributeValueNS({}, fp::page_range.toName()).toString()),
              "1 1 2 3 4 4");
}

// A box taller than any page goes on the page after the content before it and overflows it there, whole; what
// follows it goes on to the next page. (Breaking at the top of the box, before its first line or first row, moved
// the same content from page to page without end.)
TEST_F(CssPages, ABoxTallerThanAnyPageOverflowsOnePageAndTheContentAfterItGoesOn)
{
    struct Case
    {
        const char* what;
        const char* box;
    };
    const Case cases[] = {
        {"a bordered block", R"(<div style="height: 3000px; border: 1px solid">tall</div>)"},
        {"a padded cell", R"(<table border="1"><tr><td style="padding-top: 2000px">tall</td><td>b</td></tr></table>)"},
        {"a tall block in a cell",
         R"(<table border="1"><tr><td><div style="height: 3000px">tall</div></td></tr></table>)"},
        {"a cell padding past any number", R"(<table cellpadding="1e30"><tr><td>tall</td></tr></table>)"},
        {"a table in a padded cell",
         R"(<table border="1"><tr><td><table border="1"><tr><td style="padding-top: 2000px">tall</td></tr></table>)"
         R"(</td></tr></table>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PageViewportArea*> pages =
            format("@page { size: 200pt 300pt; margin: 20pt } body { margin: 0 } p { margin: 0 }",
                   std::string("<p>Before</p>") + c.box + "<p>After</p>");
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(testing::lineText(pages[0]), "Before");
        EXPECT_NE(testing::lineText(pages[1]).find("tall"), std::string::npos);
        EXPECT_EQ(testing::lineText(pages[2]), "After");
    }
}

// A paragraph after one on a named page is given a page break for the change of page name while that page is in
// use. When its start then stands on a page of its own page name, the break is spent: laid out again there after
// the text before it went on beside a float with a footnote, or moved there with the last lines before it, whose
// footnote took the room. Kept, the break put the paragraph alone on a third page, an empty one for an empty
// paragraph.
TEST_F(CssPages, APageNameBreakIsSpentWhereTheElementStartsOnAPageOfItsName)
{
    const std::string words = " " + testing::wordRun("w", 0, 27);
    const std::string note = " " + testing::wordRun("n", 0, 29);
    struct Case
    {
        const char* what;
        std::string before;
    };
    const Case cases[] = {
        {"laid out again beside a float",
         words + "<span style='float: right; width: 60pt'>f1 f2 f3 f4 f5 f6 f7 f8 f9 <span class='fn'>" + note +
             "</span></span>"},
        {"moved on with the lines before it", words + "<span class='fn'>" + note + "</span>"},
    };
    for (const Case& c : cases)
        for (const std::string last : {"<p></p>", "<p>End</p>"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + last);
            formatter = nullptr;
            const auto pages =
                format("@page { size: 200pt 150pt; margin: 10pt } body { margin: 0; font: 10pt/20pt serif }"
                       " p { margin: 0 } .fn { float: footnote; font-size: 8pt; line-height: 10pt }",
                       "<p style='page: wide'>One</p>" + c.before + last);
            EXPECT_EQ(pages.size(), 2u);
            if (pages.size() < 2)
                continue;
            EXPECT_EQ(utf8(masterOf(pages[0])->getMasterName().toString()), "wide");
            EXPECT_EQ(utf8(masterOf(pages[1])->getMasterName().toString()), "");
            const std::string text = testing::lineText(pages[1]);
            EXPECT_NE(text.find("w27"), std::string::npos) << text;
            if (last != "<p></p>") {
                EXPECT_NE(text.find("End"), std::string::npos) << text;
            }
        }
}

// A paragraph whose own style breaks the page or the column before it keeps that break where the break for its
// change of page name would be spent, moved on with the lines before it: it still stands alone on the next page.
// (Spent there, the break took the paragraph's own with it, and the paragraph followed the lines before it, in the
// same column for a column break of its own.)
TEST_F(CssPages, AnElementsOwnBreakStandsWhereItsPageNameBreakIsSpent)
{
    const std::string note = " " + testing::wordRun("n", 0, 29);
    struct Case
    {
        const char* own;
        const char* body;
        int lastWord;
    };
    for (const Case& c : {Case{"page-break-before: always", "", 27}, Case{"break-before: page", "", 27},
                          Case{"break-before: column", " columns: 2; column-fill: auto", 43}}) {
        SCOPED_TRACE(c.own);
        formatter = nullptr;
        const auto pages = format("@page { size: 200pt 150pt; margin: 10pt } body { margin: 0; font: 10pt/20pt serif;" +
                                      std::string(c.body) +
                                      " } p { margin: 0 } .fn { float: footnote; font-size: 8pt; line-height: 10pt }",
                                  "<p style='page: wide'>One</p> " + testing::wordRun("w", 0, c.lastWord) +
                                      "<span class='fn'>" + note + "</span><p style='" + c.own + "'>End</p>");
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_NE(testing::lineText(pages[1]).find("w" + std::to_string(c.lastWord)), std::string::npos);
        EXPECT_EQ(testing::lineText(pages[2]), "End");
        EXPECT_EQ(utf8(masterOf(pages[2])->getMasterName().toString()), "");
    }
}

// A page named for a paragraph's page name, while its break for the change of name still stood, is filled by the
// content before it (here a side float going on from the page before): that page does not spend the break, and the
// paragraph still stands on a page of its name. Spent there, it went on to an unnamed page after it.
TEST_F(CssPages, APageNamedForAnElementThatTheContentBeforeItFillsDoesNotSpendItsBreak)
{
    std::string side;
    for (int i = 81; i < 152; ++i)
        side += " sf1w" + std::to_string(i);
    std::string text;
    for (int i = 24; i < 44; ++i)
        text += " p1w" + std::to_string(i);
    const auto pages = format("@page { size: 500pt 300pt; margin: 45pt 57pt; @footnote { font-size: 7pt; line-height: "
                              "9pt } } @page wide { size: 595pt 420pt } body { font: 10pt/1.4 'DejaVu Serif' }"
                              " .fn { float: footnote }",
                              "<span style='float: right; width: 105pt'>" + side + "</span>" + text +
                                  " p2w1 p2w2 p2w3<p style='page: wide'>p3w1 <span class='fn'> </span> "
                                  "<span class='fn'> </span></p>");
    const auto holding = std::find_if(pages.begin(), pages.end(), [](const PageViewportArea* page) {
        return testing::lineText(page).find("p3w1") != std::string::npos;
    });
    ASSERT_NE(holding, pages.end());
    EXPECT_EQ(utf8(masterOf(*holding)->getMasterName().toString()), "wide");
}

} // namespace
} // namespace GyrEngine::testing_css
