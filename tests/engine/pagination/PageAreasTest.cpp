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

const QmSide s_start(QmSide_start), s_end(QmSide_end), s_before(QmSide_before), s_after(QmSide_after);

// The first page of a document whose master has these attributes and regions.
struct FirstPage
{
    ParsedFO parsed;
    Area* page = nullptr;
    Area* reference = nullptr;
    std::vector<Area*> viewports;
};

FirstPage firstPage(const std::string& masterAttributes, const std::string& regions)
{
    FirstPage result;
    result.parsed = parseFO(pagedDocument(
        "<fo:simple-page-master master-name=\"A\" " + masterAttributes + ">" + regions + "</fo:simple-page-master>",
        R"(master-reference="A")", R"(<fo:flow flow-name="xsl-region-body"><fo:block>a</fo:block></fo:flow>)"));
    Formatter& formatter = *result.parsed.formatter;
    formatter.startFormatting();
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

const char* s_page = R"(page-width="600pt" page-height="800pt" margin-top="10pt" margin-bottom="20pt" )"
                     R"(margin-left="30pt" margin-right="40pt")";

} // namespace

TEST(PageAreas, ReferenceOrientationsRoundToAQuarterTurn)
{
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

    FirstPage turned = firstPage(std::string(s_page) + R"( reference-orientation="90")", "<fo:region-body/>");
    ASSERT_NE(turned.reference, nullptr);
    EXPECT_FLOAT_EQ(turned.reference->getIPDimValue(), 770.0f);
    EXPECT_FLOAT_EQ(turned.reference->getBPDimValue(), 530.0f);
    EXPECT_EQ(turned.reference->getReferenceOrientation(), 90);
}

TEST(PageAreas, SideRegionsTakeTheirExtentAndGiveWayByPrecedence)
{
    const std::string sides = R"(<fo:region-start extent="50pt"/><fo:region-end extent="50pt"/>)";
    FirstPage yielding = firstPage(s_page, R"(<fo:region-body/><fo:region-before extent="30pt"/>)" + sides);
    ASSERT_EQ(yielding.viewports.size(), 4u);
    Area* before = yielding.viewports[1];
    EXPECT_FLOAT_EQ(before->getBPDimValue(), 30.0f);
    EXPECT_FLOAT_EQ(before->getPosition(s_start), 50.0f);
    EXPECT_FLOAT_EQ(before->getPosition(s_end), 50.0f);
    EXPECT_FLOAT_EQ(before->getIPDimValue(), 430.0f);
    Area* start = yielding.viewports[2];
    EXPECT_FLOAT_EQ(start->getPosition(s_before), 0.0f) << "a before region without precedence gives way";
    EXPECT_FLOAT_EQ(start->getBPDimValue(), 770.0f);

    FirstPage leading =
        firstPage(s_page, R"(<fo:region-body/><fo:region-before extent="30pt" precedence="true"/>)" + sides);
    ASSERT_EQ(leading.viewports.size(), 4u);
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
    EXPECT_FLOAT_EQ(page.viewports[1]->getBPDimValue(), 0.0f);
    EXPECT_FLOAT_EQ(page.viewports[2]->getIPDimValue(), -6.0f);
}

TEST(PageAreas, TheBodyIsTheReferenceAreaLessItsMarginsAndHoldsAColumnAndItsFlow)
{
    FirstPage page = firstPage(s_page, R"(<fo:region-body margin="10pt"/>)");
    ASSERT_EQ(page.viewports.size(), 1u);
    Area* body = page.viewports[0];
    EXPECT_FLOAT_EQ(body->getIPDimValue(), 510.0f);
    EXPECT_FLOAT_EQ(body->getBPDimValue(), 750.0f);
    Area* region = body->getFirstChildArea();
    ASSERT_NE(region, nullptr);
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
