// The page, region and body areas of a page: their sizes and offsets from the master's margins, extents,
// precedence and reference orientation.
#include "PaginationFixtures.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "pagination/PaginationValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Formats small documents and compares the areas of their first page with sizes worked out by hand
// from the master. A helper runs the formatter to the end, then walks from the area root to the
// page, its reference area and the region viewports below it, which the tests pick out by index.
// The tests go from the page inwards: the margins, the turning of regions, the way side regions
// share the corners, and the nesting inside the body. One test needs no page and checks only the
// rounding of orientations.
const QmSide s_start(QmSide_start), s_end(QmSide_end), s_before(QmSide_before), s_after(QmSide_after);

// The first page of a document whose master has these attributes and regions.
struct FirstPage
{
    // Kept beside the pointers because they lead into the area tree reached through its formatter.
    ParsedFO parsed;
    Area* page = nullptr;
    Area* reference = nullptr;
    // In tree order, which for the masters used here is body, before, start, end. A test that adds
    // or leaves out a region must shift its indexes to match.
    std::vector<Area*> viewports;
};

// The attributes and regions are pasted into the markup unchanged. Any area that is missing leaves
// its pointer null and the viewports empty, so the tests assert these before using them.
FirstPage firstPage(const std::string& masterAttributes, const std::string& regions,
                    const std::string& sequenceAttributes = "")
{
    FirstPage result;
    result.parsed = parseFO(pagedDocument("<fo:simple-page-master master-name=\"A\" " + masterAttributes + ">" +
                                              regions + "</fo:simple-page-master>",
                                          R"(master-reference="A" )" + sequenceAttributes,
                                          R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
    // Every page is made before the tree is read, though only the first is looked at.
    while (formatter.nextPage()) {
    }
    Area* root = formatter.getAreaTree()->getAreaRoot();
    result.page = root ? root->getFirstChildArea() : nullptr;
    result.reference = result.page ? result.page->getFirstChildArea() : nullptr;
    for (Area* child = result.reference ? result.reference->getFirstChildArea() : nullptr; child;
         child = child->getNextSiblingArea())
        result.viewports.push_back(child);
    return result;
}

// The margins leave a reference area of 600 - 30 - 40 = 530pt by 800 - 10 - 20 = 770pt, the
// numbers from which the later tests start.
const char* s_page = R"(page-width="600pt" page-height="800pt" margin-top="10pt" margin-bottom="20pt" )"
                     R"(margin-left="30pt" margin-right="40pt")";

} // namespace

TEST(PageAreas, ReferenceOrientationsRoundToAQuarterTurn)
{
    // Whole turns drop out, so 630 gives 270. A half step rounds away from zero: 45 goes up to 90,
    // while -45 goes to -90 and so to 270.
    const std::pair<int, int> cases[] = {{0, 0},  {-90, 270}, {270, 270}, {630, 270}, {45, 90},
                                         {44, 0}, {-45, 270}, {180, 180}, {360, 0}};
    for (const auto& [given, normal] : cases)
        EXPECT_EQ(normalizeReferenceOrientation(given), normal) << given;
}

TEST(PageAreas, ThePageReferenceAreaIsThePageLessTheMastersMargins)
{
    FirstPage upright = firstPage(s_page, "<fo:region-body/>");
    ASSERT_NE(upright.reference, nullptr);
    EXPECT_FLOAT_EQ(upright.page->getIPDimValue(), 600.0f);
    EXPECT_FLOAT_EQ(upright.page->getBPDimValue(), 800.0f);
    EXPECT_FLOAT_EQ(upright.reference->getIPDimValue(), 530.0f);
    EXPECT_FLOAT_EQ(upright.reference->getBPDimValue(), 770.0f);

    // A quarter turn swaps the two dimensions of the reference area: its lines now run along the
    // 770pt.
    FirstPage turned = firstPage(std::string(s_page) + R"( reference-orientation="90")", "<fo:region-body/>");
    ASSERT_NE(turned.reference, nullptr);
    EXPECT_FLOAT_EQ(turned.reference->getIPDimValue(), 770.0f);
    EXPECT_FLOAT_EQ(turned.reference->getBPDimValue(), 530.0f);
    EXPECT_EQ(turned.reference->getReferenceOrientation(), 90);
}

// A region's reference area takes the region's own orientation where the page sequence takes its orientation from
// the region, and the page sequence's otherwise; turned a quarter, its inline and block dimensions are exchanged, and
// the flow's blocks are as wide as the turned region is long.
TEST(PageAreas, ARegionsReferenceAreaIsTurnedByTheOrientationItTakes)
{
    const std::string regions =
        R"(<fo:region-body margin="10pt" reference-orientation="90"/><fo:region-before extent="30pt" )"
        R"(reference-orientation="-90"/><fo:region-start extent="50pt" reference-orientation="180"/>)";
    struct Case
    {
        const char* name;
        std::string sequence;
        int body, before, start; // the orientation of each region's reference area
    };
    // The first value needs the raw string delimiter x, because its own text holds a closing
    // parenthesis followed by a quote, which would end a plain raw string. In the second case the
    // regions' own orientations must have no effect.
    const Case cases[] = {
        {"from the regions", R"x(reference-orientation="from-page-master-region()")x", 90, 270, 180},
        {"from the page sequence", "", 0, 0, 0},
        {"from a turned page sequence", R"(reference-orientation="180")", 180, 180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstPage page = firstPage(s_page, regions, c.sequence);
        ASSERT_EQ(page.viewports.size(), 3u);
        const int expected[3] = {c.body, c.before, c.start};
        for (int i = 0; i < 3; ++i) {
            Area* viewport = page.viewports[i];
            Area* region = viewport->getFirstChildArea();
            ASSERT_NE(region, nullptr);
            EXPECT_EQ(region->getReferenceOrientation(), expected[i]) << i;
            // Only 90 and 270 exchange the dimensions; at 180 the region keeps those of its
            // viewport.
            const bool quarter = expected[i] == 90 || expected[i] == 270;
            EXPECT_FLOAT_EQ(region->getIPDimValue(), quarter ? viewport->getBPDimValue() : viewport->getIPDimValue())
                << i;
            EXPECT_FLOAT_EQ(region->getBPDimValue(), quarter ? viewport->getIPDimValue() : viewport->getBPDimValue())
                << i;
        }
        // Four steps down from the body viewport: region, main reference area, column, normal
        // flow. The first child of the flow is then the block.
        Area* flow =
            page.viewports[0]->getFirstChildArea()->getFirstChildArea()->getFirstChildArea()->getFirstChildArea();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(flow->getFirstChildArea(), nullptr);
        // The body margin of 10pt on each side leaves 530 - 20 = 510pt by 770 - 20 = 750pt. Turned
        // by 90, the block takes the 750pt as its width.
        EXPECT_FLOAT_EQ(flow->getFirstChildArea()->getIPDimValue(), c.body % 180 ? 750.0f : 510.0f);
    }
}

TEST(PageAreas, SideRegionsTakeTheirExtentAndGiveWayByPrecedence)
{
    const std::string sides = R"(<fo:region-start extent="50pt"/><fo:region-end extent="50pt"/>)";
    FirstPage yielding = firstPage(s_page, R"(<fo:region-body/><fo:region-before extent="30pt"/>)" + sides);
    ASSERT_EQ(yielding.viewports.size(), 4u);
    Area* before = yielding.viewports[1];
    EXPECT_FLOAT_EQ(before->getBPDimValue(), 30.0f);
    // Without precedence the before region is set in by 50pt at both ends, which leaves 530 - 100
    // = 430pt, and the start region keeps the full 770pt.
    EXPECT_FLOAT_EQ(before->getPosition(s_start), 50.0f);
    EXPECT_FLOAT_EQ(before->getPosition(s_end), 50.0f);
    EXPECT_FLOAT_EQ(before->getIPDimValue(), 430.0f);
    Area* start = yielding.viewports[2];
    EXPECT_FLOAT_EQ(start->getPosition(s_before), 0.0f) << "a before region without precedence gives way";
    EXPECT_FLOAT_EQ(start->getBPDimValue(), 770.0f);

    FirstPage leading =
        firstPage(s_page, R"(<fo:region-body/><fo:region-before extent="30pt" precedence="true"/>)" + sides);
    ASSERT_EQ(leading.viewports.size(), 4u);
    // With precedence the corners change hands: the before region spans all 530pt, and the start
    // region begins 30pt down and is 770 - 30 = 740pt long.
    EXPECT_FLOAT_EQ(leading.viewports[1]->getPosition(s_start), 0.0f);
    EXPECT_FLOAT_EQ(leading.viewports[1]->getIPDimValue(), 530.0f);
    EXPECT_FLOAT_EQ(leading.viewports[2]->getPosition(s_before), 30.0f);
    EXPECT_FLOAT_EQ(leading.viewports[2]->getBPDimValue(), 740.0f);
}

TEST(PageAreas, AnExtentBelowBorderAndPaddingIsNothingBeforeAndNegativeAtTheStart)
{
    FirstPage page = firstPage(s_page, R"(<fo:region-body/><fo:region-before extent="4pt" padding="5pt"/>)"
                                       R"(<fo:region-start extent="4pt" padding="5pt"/>)");
    ASSERT_EQ(page.viewports.size(), 3u);
    // Padding of 5pt on two sides takes 10pt from an extent of 4pt. The before region stops at 0,
    // while the start region keeps the difference of -6, so the two must not be assumed to follow
    // one rule.
    EXPECT_FLOAT_EQ(page.viewports[1]->getBPDimValue(), 0.0f);
    EXPECT_FLOAT_EQ(page.viewports[2]->getIPDimValue(), -6.0f);
}

TEST(PageAreas, TheBodyIsTheReferenceAreaLessItsMarginsAndHoldsAColumnAndItsFlow)
{
    // The same 10pt margin as in the orientation test, here unturned, so 510pt by 750pt.
    FirstPage page = firstPage(s_page, R"(<fo:region-body margin="10pt"/>)");
    ASSERT_EQ(page.viewports.size(), 1u);
    Area* body = page.viewports[0];
    EXPECT_FLOAT_EQ(body->getIPDimValue(), 510.0f);
    EXPECT_FLOAT_EQ(body->getBPDimValue(), 750.0f);
    Area* region = body->getFirstChildArea();
    ASSERT_NE(region, nullptr);
    // The names checked from here on fix the nesting that the orientation test walks through
    // without looking: main reference area, column, normal flow. A column area stands there even
    // though the master states no column count.
    Area* main = region->getFirstChildArea();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getAreaName(), name::MainRef);
    Area* column = main->getFirstChildArea();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getAreaName(), name::ColumnRef);
    Area* flow = column->getFirstChildArea();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getAreaName(), name::NormalFlowRef);
}
