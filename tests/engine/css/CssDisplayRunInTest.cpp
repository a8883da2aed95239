// Run-in boxes: running into the following block's first line, or becoming a block of their own; and list items'
// marker texts.
#include "CssDisplayFixture.h"
#include "css/DisplayModels.h"
#include "properties/FPNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

const std::string kRunInCss = "h { display: run-in; font-weight: bold } p { display: block } span { display: inline }"
                              "#float { float: left; width: 40pt } #abs { position: absolute }"
                              "#cap { display: table-caption } #both { clear: both } hr { display: block }";

std::vector<std::string> linesOf(const std::vector<PageViewportArea*>& pages)
{
    std::vector<std::string> lines;
    for (PageViewportArea* page : pages)
        for (Area* line : areasNamed(page, name::Line))
            lines.push_back(lineText(line));
    return lines;
}

TEST(CssRunIn, ARunInBeforeAParagraphBeginsItsFirstLine)
{
    ParsedFO parsed = parseCssInFlow(kRunInCss, R"(<h id="h">Head. </h><p id="p">Body text.</p>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    EXPECT_THAT(linesOf(pages), ElementsAre("Head. Body text."));
    auto* model = zu_cast<RunInModel>(cssById(parsed, u"h")->getDisplayModel());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getMergedBlock(), cssById(parsed, u"p"));
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"h")), ElementsAre("Inline"));
    // The paragraph's block holds the line the run-in began.
    Area* line = firstAreaNamed(pages[0], name::Line);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getParentArea()->getFObject(), cssById(parsed, u"p"));
}

// A run-in that becomes a block gives its element a block model in place of its own, in the middle of its own
// before-formatting hook; the replaced model must not be used after it is gone.
TEST(CssRunIn, ARunInThatCannotRunInBecomesABlockOfItsOwn)
{
    const std::pair<const char*, std::string> cases[] = {
        {"nothing after", R"(<h id="h">Head</h>)"},
        {"inline text after", R"(<h id="h">Head</h><span>after</span>)"},
        {"another run-in", R"(<h id="h">Head</h><h>Next</h><p>body</p>)"},
        {"a float", R"(<h id="h">Head</h><p id="float">body</p>)"},
        {"an absolute box", R"(<h id="h">Head</h><p id="abs">body</p>)"},
        {"a caption", R"(<h id="h">Head</h><p id="cap">body</p>)"},
        {"a block inside", R"(<h id="h">Head<hr/></h><p>body</p>)"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        ParsedFO parsed = parseCssInFlow(kRunInCss, content);
        std::vector<PageViewportArea*> pages = formatPages(parsed);
        ASSERT_FALSE(pages.empty());
        XcssElement* h = cssById(parsed, u"h");
        ASSERT_TRUE(h->getDisplayModel());
        EXPECT_EQ(h->getDisplayModel()->getTypeID(), BlockModel::s_typeID);
        std::vector<std::string> names = areaNamesOf(pages[0], h);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Block");
        // A line of its own (a float's lines stand before the flow's first block).
        EXPECT_THAT(linesOf(pages), ::testing::Contains("Head"));
    }
}

// A table cell after the run-in is wrapped in the table it lacks; the run-in looks at the table, which makes no
// lines to run into, and becomes a block: nothing of either is lost (running into the table lost both).
TEST(CssRunIn, ARunInBeforeATablePartSeesTheTableItIsWrappedInAndStaysABlock)
{
    ParsedFO parsed = parseCssInFlow(kRunInCss + " c { display: table-cell }", R"(<h id="h">Head</h><c>cell</c>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_FALSE(pages.empty());
    std::vector<std::string> lines = linesOf(pages);
    std::string all;
    for (const std::string& line : lines)
        all += line;
    EXPECT_NE(all.find("Head"), std::string::npos) << all;
    EXPECT_NE(all.find("cell"), std::string::npos) << all;
    EXPECT_EQ(areasNamed(pages[0], name::TableCell).size(), 1u);
    EXPECT_EQ(cssById(parsed, u"h")->getDisplayModel()->getTypeID(), BlockModel::s_typeID);
}

TEST(CssRunIn, TheBlockTakesTheRunInsClear)
{
    ParsedFO parsed = parseCssInFlow(kRunInCss, R"(<h id="both">Head </h><p id="p">body</p>)");
    formatPages(parsed);
    EXPECT_EQ(cssById(parsed, u"p")->getComputedProperty(fp::clear, nullptr).getNameValue(), name::both);
}

TEST(CssListItems, MarkerTextsOfSymbolStylesAndNone)
{
    ParsedFO parsed = parseCssInFlow("li { display: list-item } #disc { list-style-type: disc }"
                                     "#square { list-style-type: square } #none { list-style-type: none }"
                                     "#string { list-style-type: '>' }",
                                     R"(<li id="disc">a</li><li id="square">b</li><li id="none">c</li>)"
                                     R"(<li id="string">d</li>)");
    formatPages(parsed);
    auto text = [&](const char16_t* id) {
        auto* model = zu_cast<ListItemModel>(cssById(parsed, id)->getDisplayModel());
        return model ? utf8(model->makeMarkerText()) : std::string("no model");
    };
    EXPECT_EQ(text(u"disc"), "\u2022 ");
    EXPECT_EQ(text(u"square"), "\u25AA ");
    EXPECT_EQ(text(u"none"), "");
    EXPECT_EQ(text(u"string"), "");
}

} // namespace
} // namespace GyrEngine::testing
