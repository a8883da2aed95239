// Page-margin boxes of CSS pages: which boxes a page gets, where they stand, how a side is shared out between
// boxes whose length waits for their content, and what their content sees.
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

// Pages of 300pt by 200pt with margins of 40pt, one line of text.
const std::string s_page = "@page { size: 300pt 200pt; margin: 40pt; font: 10pt/20pt serif }"
                           "body { margin: 0; font: 10pt/20pt serif } p { margin: 0 }";

class CssMarginBoxes : public CssDocumentFolder
{
protected:
    static Area* pageReference(const PageViewportArea* page) { return page->getFirstChildArea(); }

    // The margin viewports of a page, by box name.
    static std::map<std::string, MarginRegionViewportArea*> boxesOf(const PageViewportArea* page)
    {
        std::map<std::string, MarginRegionViewportArea*> boxes;
        for (Area* child = pageReference(page)->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* viewport = zu_cast<MarginRegionViewportArea>(child)) {
                const auto* master = zu_cast<XcssPageMarginMaster>(viewport->getFORegion());
                std::string boxName;
                boxes[master->getRegionName().toString().toUTF8String(boxName)] = viewport;
            }
        return boxes;
    }
    // Where a box's content stands on the page: left, top, width and height.
    static std::vector<float> placeOf(const MarginRegionViewportArea* box)
    {
        return {float(box->getPosition(QmSide(QmSide_left))), float(box->getPosition(QmSide(QmSide_top))),
                box->getWidth(), box->getHeight()};
    }
    static std::string textOf(const MarginRegionViewportArea* box) { return lineText(box); }
};

TEST_F(CssMarginBoxes, CornersFillTheirCornersAndSideBoxesShareTheirSide)
{
    const auto pages = formatHtml(s_page + "@page { @top-left-corner { content: 'C' }"
                                           " @top-left { content: 'L'; width: 100pt } @top-center { content: 'M' }"
                                           " @left-middle { content: 'S'; height: 30pt } @bottom-right { content: 'R' }"
                                           " @right-top { content: 'T' } }",
                                  "<p>Body</p>");
    ASSERT_EQ(pages.size(), 1u);
    auto boxes = boxesOf(pages[0]);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(placeOf(boxes["top-left-corner"]), (std::vector<float>{0, 0, 40, 40}));
    // A given width within half the side, beside an auto centre, keeps its length.
    EXPECT_EQ(placeOf(boxes["top-left"]), (std::vector<float>{40, 0, 100, 40}));
    // The centre keeps the same distance from both ends, the larger neighbour's length.
    EXPECT_EQ(placeOf(boxes["top-center"]), (std::vector<float>{140, 0, 20, 40}));
    EXPECT_EQ(placeOf(boxes["left-middle"]), (std::vector<float>{0, 85, 40, 30}));
    // Alone on its side, an end box reaches from the far end of the side.
    EXPECT_EQ(placeOf(boxes["bottom-right"]), (std::vector<float>{40, 160, 220, 40}));
    EXPECT_EQ(placeOf(boxes["right-top"]), (std::vector<float>{260, 40, 40, 120}));
    EXPECT_EQ(textOf(boxes["top-center"]), "M");
    EXPECT_TRUE(takeCodes().empty());
}

TEST_F(CssMarginBoxes, OnlyBoxesWithContentAreMade)
{
    const auto pages = formatHtml(s_page + "@page { @top-left { content: none; border: solid 1pt }"
                                           " @top-center { content: normal } @top-right { color: red }"
                                           " @bottom-left { content: '' } @bottom-right { content: ''; width: 50pt }"
                                           " @bottom-center { content: 'x' } }",
                                  "<p>Body</p>");
    ASSERT_EQ(pages.size(), 1u);
    const auto boxes = boxesOf(pages[0]);
    // Empty content of auto width measures nothing and is dropped; with a width the box stays, empty.
    std::vector<std::string> names;
    names.reserve(boxes.size());
    for (const auto& [boxName, box] : boxes)
        names.push_back(boxName);
    EXPECT_EQ(names, (std::vector<std::string>{"bottom-center", "bottom-right"}));
}

TEST_F(CssMarginBoxes, BoxesTakeDefaultAlignmentsWhereTheirRulesGiveNone)
{
    struct Case
    {
        const char* rules;
        const char* box;
        ZuName textAlign, displayAlign;
        const char* documentRules = "";
    } cases[] = {
        {"@top-left { content: 'a' }", "top-left", name::start, name::center},
        {"@top-right { content: 'a' }", "top-right", name::end, name::center},
        {"@left-bottom { content: 'a' }", "left-bottom", name::center, name::after},
        {"@bottom-left-corner { content: 'a' }", "bottom-left-corner", name::end, name::center},
        // A box of its own direction or writing mode takes the defaults of that writing mode.
        {"@top-left { content: 'a'; direction: rtl }", "top-left", name::end, name::center},
        {"@top-right { content: 'a'; direction: rtl }", "top-right", name::start, name::center},
        {"@top-left { content: 'a'; writing-mode: vertical-rl }", "top-left", name::center, name::after},
        // So does every box of a right-to-left document.
        {"@top-left-corner { content: 'a' }", "top-left-corner", name::start, name::center, "html { direction: rtl }"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        formatter = nullptr;
        const auto pages = formatHtml(s_page + c.documentRules + "@page { " + c.rules + " }", "<p>Body</p>");
        ASSERT_EQ(pages.size(), 1u);
        MarginRegionViewportArea* box = boxesOf(pages[0])[c.box];
        ASSERT_NE(box, nullptr);
        FObject* master = box->getFORegion();
        EXPECT_EQ(master->getComputedProperty(fp::text_align, nullptr).getNameValue(), c.textAlign);
        EXPECT_EQ(master->getComputedProperty(fp::display_align, nullptr).getNameValue(), c.displayAlign);
    }
    // A box's own alignment stays.
    formatter = nullptr;
    const auto pages = formatHtml(s_page + "@page { @top-right { content: 'a'; text-align: center } }", "<p>B</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(
        boxesOf(pages[0])["top-right"]->getFORegion()->getComputedProperty(fp::text_align, nullptr).getNameValue(),
        ZuName(name::center));
}

TEST_F(CssMarginBoxes, EveryBoxShowsTheNumberOfItsOwnPage)
{
    const auto pages = formatHtml(s_page + "@page { @top-left { content: 'p' counter(page) }"
                                           " @bottom-right { content: counter(page, lower-roman) } }"
                                           "p { page-break-after: always }",
                                  "<p>One</p><p>Two</p>");
    ASSERT_EQ(pages.size(), 2u);
    auto first = boxesOf(pages[0]), second = boxesOf(pages[1]);
    EXPECT_EQ(textOf(first["top-left"]), "p1");
    EXPECT_EQ(textOf(first["bottom-right"]), "i");
    EXPECT_EQ(textOf(second["top-left"]), "p2");
    EXPECT_EQ(textOf(second["bottom-right"]), "ii");
}

TEST_F(CssMarginBoxes, APageNumberStopsAtTheLimitInsteadOfWrapping)
{
    const auto pages = formatHtml(s_page + "@page { @top-left { content: counter(page) } }"
                                           "body { counter-reset: page 2147483646 } p { page-break-after: always }",
                                  "<p>One</p><p>Two</p><p>Three</p>");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(textOf(boxesOf(pages[1])["top-left"]), "2147483647");
    EXPECT_EQ(textOf(boxesOf(pages[2])["top-left"]), "2147483647");
    EXPECT_EQ(pages[2]->getPageNumber(), 2147483647);
}

// A start box of given width leaves half the side to a centre box, which counts with its extras even while its
// own width waits for its content; without a centre box it may take the whole side.
TEST_F(CssMarginBoxes, AGivenLengthLeavesHalfTheSideToTheCentreBox)
{
    struct Case
    {
        const char* centre;
        float startWidth;
    } cases[] = {
        {"", 150.0f},
        {"@top-center { content: 'M' }", 110.0f},
        {"@top-center { content: 'M'; padding: 0 5pt }", 105.0f},
        {"@top-center { content: 'M'; width: 40pt }", 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        formatter = nullptr;
        const auto pages =
            formatHtml(s_page + "@page { @top-left { content: 'L'; width: 150pt } " + c.centre + " }", "<p>Body</p>");
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_FLOAT_EQ(boxesOf(pages[0])["top-left"]->getWidth(), c.startWidth);
    }
}

// What a box counts stays on its page: the document's counters go on as if the page had no boxes.
TEST_F(CssMarginBoxes, ACounterABoxStepsDoesNotReachTheDocument)
{
    const auto pages =
        formatHtml(s_page + "@page { @top-center { content: counter(c); counter-increment: c 10 } }"
                            "body { counter-reset: c } p { counter-increment: c; page-break-after: always }"
                            "p::before { content: counter(c) ' ' }",
                   "<p>a</p><p>b</p><p>c</p>");
    ASSERT_EQ(pages.size(), 3u);
    std::vector<std::string> texts;
    for (const auto& p : formatter->getFODocument()->getDocumentElement()->getElementsByTagName(ZuName(u"p")))
        texts.push_back(utf8(zu_cast<XcssElement>(p.get())->getSelfText(false)));
    EXPECT_EQ(texts, (std::vector<std::string>{"1 a", "2 b", "3 c"}));
}

// Boxes of auto width share their side in proportion to what their content measures.
TEST_F(CssMarginBoxes, AutoWidthsShareTheSideByTheirContent)
{
    const auto pages = formatHtml(s_page + "@page { @top-left { content: 'ab' } @top-right { content: 'abcdef' } }"
                                           "@page { font: 10pt/20pt 'Liberation Mono' }",
                                  "<p>Body</p>");
    ASSERT_EQ(pages.size(), 1u);
    auto boxes = boxesOf(pages[0]);
    const std::vector<float> left = placeOf(boxes["top-left"]), right = placeOf(boxes["top-right"]);
    EXPECT_NEAR(left[2] + right[2], 220.0f, 0.01f) << "together they fill the side";
    EXPECT_NEAR(right[2] / left[2], 3.0f, 0.01f);
    EXPECT_NEAR(left[0], 40.0f, 0.01f);
    EXPECT_NEAR(right[0] + right[2], 260.0f, 0.01f);

    // With a centre box the two side boxes take the same length and the centre stays in the middle.
    formatter = nullptr;
    const auto centred = formatHtml(s_page + "@page { font: 10pt/20pt 'Liberation Mono';"
                                             " @top-left { content: 'ab' } @top-center { content: 'abcd' }"
                                             " @top-right { content: 'abcdef' } }",
                                    "<p>Body</p>");
    ASSERT_EQ(centred.size(), 1u);
    boxes = boxesOf(centred[0]);
    const std::vector<float> l = placeOf(boxes["top-left"]), c = placeOf(boxes["top-center"]),
                             r = placeOf(boxes["top-right"]);
    EXPECT_NEAR(l[2], r[2], 0.01f);
    EXPECT_NEAR(c[0] + c[2] * 0.5f, 150.0f, 0.01f);
    EXPECT_GE(c[0] + 0.01f, l[0] + l[2]);
}

// A start box of given width pushed to the centre by an auto margin leaves its length open, beside an end box of
// auto length that its own placement left fixed: the end box keeps a length of its own.
TEST_F(CssMarginBoxes, ABoxOfFixedPlaceKeepsItsLengthWhenItsNeighbourIsShared)
{
    const auto pages = formatHtml(s_page + "@page { font: 10pt/20pt 'Liberation Mono';"
                                           " @top-left { content: 'ab'; width: 60pt; margin-left: auto }"
                                           " @top-right { content: 'abcdef' } }",
                                  "<p>Body</p>");
    ASSERT_EQ(pages.size(), 1u);
    auto boxes = boxesOf(pages[0]);
    EXPECT_GT(placeOf(boxes["top-right"])[2], 30.0f);
    EXPECT_GT(placeOf(boxes["top-left"])[2], 0.0f);
    EXPECT_EQ(textOf(boxes["top-right"]), "abcdef");
}

// A reference orientation turns a box's content a quarter at a time: halves away from zero, then 0 to 270.
TEST_F(CssMarginBoxes, AReferenceOrientationTurnsTheBoxToAQuarter)
{
    struct Case
    {
        const char* orientation;
        int turned;
    } cases[] = {{"-90", 270}, {"45", 90}, {"44", 0}, {"-45", 270}, {"360", 0}, {"180", 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        formatter = nullptr;
        const auto pages = formatHtml(
            s_page + "@page { @top-center { content: 'x'; -kzn-reference-orientation: " + c.orientation + " } }",
            "<p>Body</p>");
        ASSERT_EQ(pages.size(), 1u);
        MarginRegionViewportArea* box = boxesOf(pages[0])["top-center"];
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getFirstChildArea()->getReferenceOrientation(), c.turned);
    }
}

// A content value of several items is no invalid value, in a margin box or in the flow.
TEST_F(CssMarginBoxes, ContentOfSeveralItemsIsAcceptedWherever)
{
    const auto pages = formatHtml(s_page + "@page { @top-left { content: 'a' counter(page) 'b' } }"
                                           "h1 { counter-increment: x } h1::before { content: 'a' counter(x) 'b' }"
                                           "p::after { content: ' q' attr(title) }",
                                  "<h1>Head</h1><p title='t'>para</p>");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{});
    EXPECT_EQ(textOf(boxesOf(pages[0])["top-left"]), "a1b");
    EXPECT_EQ(utf8(find(u"h1")->getSelfText(false)), "a1bHead");
    EXPECT_EQ(utf8(find(u"p")->getSelfText(false)), "para qt");
}

} // namespace
} // namespace GyrEngine::testing_css
