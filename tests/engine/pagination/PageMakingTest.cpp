// Page making through whole runs: the pages of a sequence, their numbers, masters and areas, and the pages that
// a master without a place for the flow, or a sequence without flows, leads to.
#include "PaginationFixtures.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Formats the whole document; answers the pages of the area tree.
std::vector<PageViewportArea*> formatAll(ParsedFO& parsed)
{
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    for (int guard = 0; guard < 1000 && formatter.nextPage(); ++guard) {
    }
    std::vector<PageViewportArea*> pages;
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* page = zu_cast<PageViewportArea>(child))
            pages.push_back(page);
    return pages;
}

std::string pageMaster(const std::string& name, const std::string& regions = "<fo:region-body/>")
{
    return "<fo:simple-page-master master-name=\"" + name + "\" page-width=\"600pt\" page-height=\"800pt\" "
           "margin-top=\"10pt\" margin-bottom=\"20pt\" margin-left=\"30pt\" margin-right=\"40pt\">" + regions +
           "</fo:simple-page-master>";
}

} // namespace

TEST(PageMaking, AOnePageSequenceGetsItsPageAndAreas)
{
    ParsedFO parsed = parseFO(pagedDocument(pageMaster("A"), R"(master-reference="A")",
                                            R"(<fo:flow flow-name="xsl-region-body"><fo:block>Text</fo:block></fo:flow>)"));
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    for (const ZuError& error : parsed.takeErrors())
        ADD_FAILURE() << error.getCode();
    ASSERT_EQ(pages.size(), 1u);
    PageViewportArea* page = pages[0];
    EXPECT_EQ(page->getPageNumber(), 1);
    EXPECT_EQ(page->getAbsPageNumber(), 1);
    EXPECT_FALSE(page->hasFlag(AreaFlag::HasPrevious));
    Area* reference = page->getFirstChildArea();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->getAreaName(), name::PageRef);
    EXPECT_FLOAT_EQ(reference->getIPDimValue(), 530.0f);
    EXPECT_FLOAT_EQ(reference->getBPDimValue(), 770.0f);
}
