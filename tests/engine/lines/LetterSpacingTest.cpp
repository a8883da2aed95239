// Letter spacing is a near-forcing space between letters: whether a block or an inline gives it, every letter
// of a word gets all of it.
#include "TotalFitFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

TEST(LetterSpacing, ABlockSpacesItsLettersAsAnInlineDoes)
{
    const std::string mono = R"(<fo:block font-family="Liberation Mono" )";
    TotalFitDocument plain(mono + ">abcd</fo:block>");
    TotalFitDocument onBlock(mono + R"(letter-spacing="2pt">abcd</fo:block>)");
    TotalFitDocument onInline(mono + R"(><fo:inline letter-spacing="2pt">abcd</fo:inline></fo:block>)");
    ASSERT_EQ(plain.lines.size(), 1u);
    ASSERT_EQ(onBlock.lines.size(), 1u);
    ASSERT_EQ(onInline.lines.size(), 1u);

    const float spread = onInline.lines[0].content - plain.lines[0].content;
    EXPECT_GE(spread, 3 * 2.0f - 0.01f); // at least the three gaps between the four letters
    EXPECT_NEAR(onBlock.lines[0].content, onInline.lines[0].content, 0.01);
}

} // namespace
} // namespace GyrEngine
