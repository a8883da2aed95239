// Inline boxes: an inline area on the line, flattened when it ends empty; an inline block's viewport with its flow,
// as wide as the line's reference area when its width is auto, and its overflow.
#include "../graphics/GraphicFixture.h"
#include "CssDisplayFixture.h"
#include "areas/FlowReferenceArea.h"
#include "css/DisplayModels.h"
#include "engine/Errors.h"
#include "properties/FPNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;

// Takes the first match in document order on the first page and does not check that it is the sole
// one. `pages.at(0)` throws when there is no page, so the tests assert the page count before
// calling. The id must name an element: an unknown one gives a null `fo`, and the comparison would
// then look for an area made for no object.
Area* onlyAreaOf(const std::vector<PageViewportArea*>& pages, const ParsedFO& parsed, const char16_t* id,
                 ZuName areaName)
{
    const FObject* fo = cssById(parsed, id);
    for (Area* area : areasNamed(pages.at(0), areaName))
        if (area->getFObject() == fo)
            return area;
    return nullptr;
}

// Three spans share one line: `empty` has neither content nor box, `full` has a letter, `boxed`
// has no content but 2pt of padding.
TEST(CssInlineModels, AnEmptyInlineEndsFlatAndAFilledOneKeepsItsHeight)
{
    ParsedFO parsed = parseCssInFlow("p { display: block; font-size: 12pt } span { display: inline }"
                                     "#boxed { padding: 2pt }",
                                     R"(<p>a<span id="empty"/>b<span id="full">c</span><span id="boxed"/></p>)");
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    Area* empty = onlyAreaOf(pages, parsed, u"empty", name::Inline);
    Area* full = onlyAreaOf(pages, parsed, u"full", name::Inline);
    Area* boxed = onlyAreaOf(pages, parsed, u"boxed", name::Inline);
    ASSERT_TRUE(empty && full && boxed);
    // Flattening shows in two places, the area's height and its font-size trait, and both have to
    // be zero.
    EXPECT_EQ(empty->getBPDimRange().value, 0.0f);
    EXPECT_EQ(ZuLength(empty->getTrait(fp::font_size)), 0.0f);
    EXPECT_GT(full->getBPDimRange().value, 0.0f);
    // Padding alone keeps a span from being flattened. Its font-size trait may be absent or hold a
    // real size; zero is the one value that would mean it was flattened.
    EXPECT_TRUE(boxed->getTrait(fp::font_size).isNull() || ZuLength(boxed->getTrait(fp::font_size)) != 0.0f);
    EXPECT_EQ(lineText(firstAreaNamed(pages[0], name::Line)), "abc");
}

TEST(CssInlineModels, AnInlineBlockIsAViewportWithAFlowFittedToItsContentUnlessGiven)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } b { display: inline-block } #narrow { width: 50pt }",
                                     R"(<p>x<b id="auto">in</b>y<b id="narrow">box</b>z</p>)", 300);
    std::vector<PageViewportArea*> pages = formatPages(parsed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_THAT(areaNamesOf(pages[0], cssById(parsed, u"narrow")), ElementsAre("InlineViewport", "FlowRef", "Line"));
    Area* autoFlow = onlyAreaOf(pages, parsed, u"auto", name::FlowRef);
    Area* narrowFlow = onlyAreaOf(pages, parsed, u"narrow", name::FlowRef);
    ASSERT_TRUE(autoFlow && narrowFlow);
    // Laid out in the line's room, then shrunk to the width of its one line.
    Area* autoLine = autoFlow->getFirstChildArea();
    ASSERT_NE(autoLine, nullptr);
    // The page is 300pt wide, so a width under 50pt shows that the flow did not keep the room it
    // was laid out in. The next check ties it exactly to the content of its line.
    EXPECT_LT(autoFlow->getIPDimRange().value, 50.0f);
    EXPECT_NEAR(autoFlow->getIPDimRange().value, autoLine->getContentAmount().value, 0.01);
    EXPECT_NEAR(narrowFlow->getIPDimRange().value, 50.0f, 0.01);
    EXPECT_TRUE(onlyAreaOf(pages, parsed, u"narrow", name::InlineViewport)->hasFlag(AreaFlag::Unbreakable));
}

// Both boxes have the same geometry, a 30pt block in a box 10pt high, so the content runs 20pt
// past the box either way. The two runs differ in the overflow value alone.
TEST(CssInlineModels, AnInlineBlockReportsContentPastItsHeightOnlyWhenAskedTo)
{
    const std::string css = "p { display: block } b { display: inline-block; width: 60pt; height: 10pt }"
                            "i { display: block; height: 30pt } #report { overflow: error-if-overflow }"
                            "#clip { overflow: hidden }";
    for (const char* id : {"report", "clip"}) {
        SCOPED_TRACE(id);
        ParsedFO parsed = parseCssInFlow(css, std::string("<p>x<b id=\"") + id + "\"><i>tall</i></b></p>");
        std::vector<ZuError> errors;
        formatPages(parsed, &errors);
        int reports = 0;
        // The comparison adds 1 for a matching error and 0 otherwise, so errors with other codes
        // do not disturb the count.
        for (const ZuError& error : errors)
            reports += error.getCode() == unsigned(QmEngineErrorCode::AreaOverflow);
        // The id is a `const char*`, so it is wrapped in a string to compare the text and not the
        // pointers.
        EXPECT_EQ(reports, std::string(id) == "report" ? 1 : 0);
    }
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

// An element whose content is an image shows it, or, when the image cannot be loaded, its own children.
TEST(CssReplacedContent, ABrokenImageGivesWayToTheChildrenAndAGoodOneSkipsThem)
{
    const std::string good = R"(<p>a<o id="o">fallback</o>b</p>)";
    const std::string css = "p { display: block } o { display: inline } ";
    ParsedFO loaded = parseCssInFlow(css + "#o { content: url(\"" + std::string(pngImage()) + "\") }", good);
    std::vector<PageViewportArea*> pages = formatPages(loaded);
    ASSERT_EQ(pages.size(), 1u);
    // The exact list also shows that no text area was made for the element itself; the line
    // reading "ab" confirms that "fallback" was left out.
    EXPECT_THAT(areaNamesOf(pages[0], cssById(loaded, u"o")), ElementsAre("GraphicViewport", "Graphic"));
    EXPECT_EQ(lineText(firstAreaNamed(pages[0], name::Line)), "ab");

    ParsedFO broken = parseCssInFlow(css + "#o { content: url(\"missing-image.png\") }", good);
    pages = formatPages(broken);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(areasNamed(pages[0], name::Graphic).empty());
    EXPECT_EQ(lineText(firstAreaNamed(pages[0], name::Line)), "afallbackb");

    // With no children there is nothing to fall back to, so this element keeps a graphic area
    // where the previous one had none.
    ParsedFO empty = parseCssInFlow(css + "#o { content: url(\"missing-image.png\") }", R"(<p>a<o id="o"/>b</p>)");
    pages = formatPages(empty);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(areasNamed(pages[0], name::Graphic).size(), 1u); // the placeholder of the broken image stays
}

TEST(CssBlockModelsInInlines, AStaticBlockInARelativelyPositionedInlineMovesWithIt)
{
    ParsedFO parsed = parseCssInFlow("p { display: block } s { display: inline; position: relative; top: 5pt }"
                                     "i { display: block }",
                                     R"(<p><s id="s">a<i id="i">b</i></s></p>)");
    // The pages are not looked at; the checks read the block's computed properties once formatting
    // has run.
    formatPages(parsed);
    XcssElement* block = cssById(parsed, u"i");
    // No rule gives `i` a position or an offset. Both values come from the inline around it, whose
    // `top: 5pt` has to reach the block for the two to move together.
    EXPECT_EQ(block->getComputedProperty(fp::relative_position, nullptr).getNameValue(), name::relative);
    EXPECT_EQ(ZuLength(block->getComputedProperty(fp::top, nullptr)), 5.0f);
}

} // namespace
} // namespace GyrEngine::testing
