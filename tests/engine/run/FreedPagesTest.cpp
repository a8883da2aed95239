// Pages handed out and freed one by one, as the host does: what later pages still read stays.
#include "../lines/TotalFitFixture.h"
#include "areas/PageViewportArea.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

std::string textOf(const Area* area)
{
    std::string text;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        text += child->isTextArea() ? utf8(child->getText()) : textOf(child);
    return text;
}

TEST(FreedPages, StaticContentIsFormattedOnEveryPageAfterEarlierPagesWereFreed)
{
    std::string blocks;
    for (int i = 0; i < 12; ++i)
        blocks += "<fo:block space-after=\"40pt\">paragraph</fo:block>";
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                R"( font-family="DejaVu Serif" font-size="10pt"><fo:layout-master-set>)"
                R"(<fo:simple-page-master master-name="p" page-width="200pt" page-height="100pt">)"
                R"(<fo:region-body margin-bottom="20pt"/><fo:region-after extent="20pt"/>)"
                R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
                R"(<fo:static-content flow-name="xsl-region-after"><fo:block>folio <fo:page-number/>)"
                R"(</fo:block></fo:static-content><fo:flow flow-name="xsl-region-body">)" +
                blocks + "</fo:flow></fo:page-sequence></fo:root>");
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    std::vector<std::string> folios;
    for (int guard = 0; guard < 100; ++guard) {
        Area* page = formatter.nextPage();
        if (!page) {
            if (!formatter.hasError())
                break;
            parsed.takeErrors();
            continue;
        }
        const std::string text = textOf(page);
        const auto at = text.find("folio");
        folios.push_back(at == std::string::npos ? std::string() : text.substr(at));
        formatter.setDoneOutput(page);
        formatter.freeDomTreeDoneOutput();
    }
    ASSERT_GE(folios.size(), 5u);
    for (std::size_t i = 0; i < folios.size(); ++i)
        EXPECT_EQ(folios[i], "folio " + std::to_string(i + 1)) << "page " << i + 1;
}

} // namespace
} // namespace GyrEngine
