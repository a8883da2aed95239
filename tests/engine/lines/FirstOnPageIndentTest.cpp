// The text indent of a block that is the first content of its page: text-indent-if-first-on-page takes the place of
// text-indent there, and only there.
#include "TotalFitFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

TEST(FirstOnPageIndent, OnlyTheFirstLineOfTheFirstBlockOnAPageTakesIt)
{
    // Pages of six lines, blocks of three: the first and the third block begin their pages.
    const std::string paragraph = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp";
    struct Row
    {
        const char* value;
        float width; // the width of the first line of a block that begins its page
    };
    for (const Row& row : {Row{"40pt", 160.0f}, Row{"20%", 160.0f}, Row{"auto", 190.0f}, Row{"none", 190.0f}}) {
        std::string content;
        for (int i = 0; i < 4; ++i)
            content += std::string(R"(<fo:block font-family="Liberation Mono" line-height="12pt" text-indent="10pt")") +
                       " kzn:text-indent-if-first-on-page=\"" + row.value + "\">" + paragraph + "</fo:block>";
        TotalFitDocument doc(content, 200, "", 72);
        ASSERT_EQ(doc.lines.size(), 12u) << row.value;
        std::vector<float> firstLines;
        std::vector<float> otherLines;
        for (const FormattedLine& line : doc.lines)
            (line.area->isFirstLine() ? firstLines : otherLines).push_back(line.width);
        ASSERT_EQ(firstLines.size(), 4u) << row.value;
        EXPECT_NEAR(firstLines[0], row.width, 0.01) << row.value;
        EXPECT_NEAR(firstLines[1], 190.0f, 0.01) << row.value;
        EXPECT_NEAR(firstLines[2], row.width, 0.01) << row.value;
        EXPECT_NEAR(firstLines[3], 190.0f, 0.01) << row.value;
        for (float width : otherLines)
            EXPECT_NEAR(width, 200.0f, 0.01) << row.value;
    }
}

} // namespace
} // namespace GyrEngine
