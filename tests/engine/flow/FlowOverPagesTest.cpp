// A flow longer than a page, formatted whole: its lines go on page after page below the page's heading, every
// page holding some of them.
#include "FOFixtures.h"
#include "areas/Area.h"
#include "engine/Formatter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

int linesIn(const Area* area)
{
    int lines = area->isLineArea() ? 1 : 0;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        lines += linesIn(child);
    return lines;
}

TEST(FlowOverPages, EachPageTakesTheLinesThatFitAndNoPageIsLeftEmpty)
{
    std::string blocks;
    for (int i = 0; i < 40; ++i)
        blocks += "<fo:block font-size=\"20pt\" line-height=\"24pt\">Line " + std::to_string(i) + "</fo:block>";
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                "><fo:layout-master-set><fo:simple-page-master master-name=\"p\" page-height=\"200pt\" "
                "page-width=\"300pt\"><fo:region-body margin-top=\"20pt\"/><fo:region-before extent=\"20pt\"/>"
                "</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference=\"p\">"
                "<fo:static-content flow-name=\"xsl-region-before\"><fo:block>Head</fo:block>"
                "</fo:static-content><fo:flow flow-name=\"xsl-region-body\">" +
                blocks + "</fo:flow></fo:page-sequence></fo:root>");
    parsed.formatter->startFormatting();
    std::vector<int> linesPerPage;
    for (int guard = 0; guard < 100; ++guard) {
        Area* page = parsed.formatter->nextPage();
        if (!page) {
            if (!parsed.formatter->hasError())
                break;
            parsed.takeErrors();
            continue;
        }
        linesPerPage.push_back(linesIn(page));
    }
    // A heading line on every page, and 24pt lines in the 180pt of the body: seven to a page.
    EXPECT_EQ(linesPerPage, (std::vector<int>{8, 8, 8, 8, 8, 6}));
}

} // namespace
} // namespace GyrEngine::testing
