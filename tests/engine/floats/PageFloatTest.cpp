// Page and column floats: floats placed at an edge of their reference area, the text laid out again around them,
// and floats that go on to a later column or page.
#include "FloatFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

std::vector<std::string> lineTexts(const Area* page)
{
    std::vector<std::string> texts;
    for (const PlacedLine& line : flowLines(page))
        texts.push_back(line.text);
    return texts;
}

// A before float of the page takes its room (with the separator) at once: the lines after it already see less room.
TEST(PageFloat, ABeforeFloatTakesItsRoomAtOnce)
{
    std::string xml = floatDocument("<fo:block>a1</fo:block><fo:float float=\"before\"><fo:block>Figure</fo:block>"
                                    "</fo:float><fo:block>a2</fo:block><fo:block>a3</fo:block><fo:block>a4</fo:block>");
    const std::string flow = "<fo:flow ";
    xml.insert(xml.find(flow),
               R"(<fo:static-content flow-name="xsl-before-float-separator"><fo:block>Under</fo:block></fo:static-content>)");
    const auto formatted = formatFloats(xml);
    ASSERT_EQ(formatted.pages.size(), 2u);
    EXPECT_EQ(lineTexts(formatted.pages[0]), (std::vector<std::string>{"a1", "a2", "a3", "Figure", "Under"}));
    EXPECT_EQ(lineTexts(formatted.pages[1]), (std::vector<std::string>{"a4"}));
}

} // namespace
} // namespace GyrEngine::testing
