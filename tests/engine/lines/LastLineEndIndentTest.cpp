// The last-line end indent narrows only the last line of a paragraph: a line that is split gives it back once.
#include "TotalFitFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

TEST(LastLineEndIndent, OnlyTheLastLineIsNarrowedAndNoLineOverflows)
{
    for (const char* language : {"en", "none"}) { // broken as a whole and line by line
        TotalFitDocument doc(std::string(R"(<fo:block font-family="Liberation Mono" text-align="justify" language=")") +
                                 language +
                                 R"(" last-line-end-indent="30pt">aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj)"
                                 " kkkk llll mmmm nnnn oooo pppp</fo:block>",
                             160);
        ASSERT_GE(doc.lines.size(), 3u) << language;
        for (std::size_t i = 0; i + 1 < doc.lines.size(); ++i)
            EXPECT_NEAR(doc.lines[i].width, 160.0f, 0.01) << language << ": " << doc.lines[i].text;
        EXPECT_NEAR(doc.lines.back().width, 130.0f, 0.01) << language;
    }
}

} // namespace
} // namespace GyrEngine
