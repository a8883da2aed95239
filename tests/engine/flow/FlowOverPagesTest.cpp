// A flow longer than a page, formatted whole: its lines go on page after page below the page's heading, every
// page holding some of them.
#include "../containers/ContainerFixture.h"
#include "AreaText.h"
#include "FOFixtures.h"
#include "areas/Area.h"
#include "engine/Formatter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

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

// A box taller than any page goes to a page of its own and overflows it; what follows goes on to the next page.
// (Where only the border of an enclosing block stood before the box, the break at its top was refused on the fresh
// page, and so was every later one: everything after the box was laid out past the end of that page.)
TEST(FlowOverPages, ABoxTallerThanAnyPageOverflowsItsPageAndTheRestGoesOn)
{
    auto table = [](const std::string& row, const std::string& cell, const std::string& content) {
        return "<fo:table><fo:table-body><fo:table-row" + row + "><fo:table-cell" + cell + ">" + content +
               "</fo:table-cell></fo:table-row></fo:table-body></fo:table>";
    };
    const std::string tall = R"(<fo:block-container height="3000pt"><fo:block>tall</fo:block></fo:block-container>)";
    const std::pair<const char*, std::string> cases[] = {
        {"a block container", tall},
        {"a block container in a bordered block", R"(<fo:block border="1pt solid">)" + tall + "</fo:block>"},
        {"a padded block", R"(<fo:block border="1pt solid" padding-before="3000pt">tall</fo:block>)"},
        {"a tall row", table(R"( height="3000pt")", "", "<fo:block>tall</fo:block>")},
        {"a padded cell", table("", R"( padding-before="2000pt")", "<fo:block>tall</fo:block>")},
        {"a block container in a cell", table("", "", tall)},
    };
    for (const auto& [what, box] : cases) {
        SCOPED_TRACE(what);
        ParsedFO parsed = parseFO(pageDocument("<fo:block>Before</fo:block>" + box +
                                               "<fo:block>After</fo:block><fo:block>After again</fo:block>"));
        parsed.formatter->startFormatting();
        std::vector<std::string> texts;
        for (int guard = 0; guard < 10; ++guard) {
            Area* page = parsed.formatter->nextPage();
            if (!page)
                break;
            texts.push_back(lineText(page));
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"Before", "tall", "AfterAfter again"}));
    }
}

} // namespace
} // namespace GyrEngine::testing
