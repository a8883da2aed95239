// Text decorations resolved from a text's formatting object and its ancestors, and the layers of text-shadow.
#include "../areas/AreaFixtures.h"
#include "FOFixtures.h"
#include "properties/FPNames.h"
#include "traits/QmTextDecoration.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The decorations that reach the text of the innermost fo:inline of `content`.
struct Decorated
{
    // Declared before `areas`, so it is destroyed after it and the formatting objects outlive the
    // areas made for them.
    ParsedFO parsed;
    AreaFixture areas;
    Area* text = nullptr;

    // Wraps the content in a complete document, attaches one inline area to the inline found last,
    // and resolves the decorations on it. After construction the area already carries the result.
    explicit Decorated(const std::string& content)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(content) + "</fo:root>"))
    {
        FObject* innermost = nullptr;
        // The list is in document order and each hit overwrites the one before, so the last inline
        // wins. That is the innermost one as long as the content nests its inlines and has no
        // later sibling.
        for (const auto& node : parsed.tree()->getDocumentElement()->getElementsByTagName(ZuName(u"inline")))
            innermost = ZuCommonNS::zu_cast<FObject>(node.get());
        text = areas.add(name::Inline, areas.page(1), innermost);
        QmTextDecoration(text).initTextDecoration(name::text_decoration, nullptr, nullptr);
    }
    // Builds a new reader over the same area, so the tests see what was written to the area and
    // not what the resolving object remembered.
    QmTextDecoration decoration() const { return QmTextDecoration(text); }
};

TEST(TextDecoration, TheInnermostObjectDecidesFirst)
{
    // The inline's `no-underline` is met before the block's `underline` and settles the matter.
    // The next check swaps the two values, and again the inline decides.
    EXPECT_FALSE(
        Decorated(
            R"(<fo:block text-decoration="underline">a <fo:inline text-decoration="no-underline">b</fo:inline></fo:block>)")
            .decoration()
            .getUnderlineScore());
    EXPECT_TRUE(
        Decorated(
            R"(<fo:block text-decoration="no-underline">a <fo:inline text-decoration="underline">b</fo:inline></fo:block>)")
            .decoration()
            .getUnderlineScore());
    // `none` on the inline does not stop the block's underline.
    Decorated nested(
        R"(<fo:block text-decoration="underline">a <fo:inline text-decoration="none">b</fo:inline></fo:block>)");
    EXPECT_TRUE(nested.decoration().getUnderlineScore());
    EXPECT_TRUE(nested.text->hasFlag(AreaFlag::TextDecoration));
}

TEST(TextDecoration, SeveralKeywordsAndWhatEachWrites)
{
    // Both keywords of one value must take effect, while the scores that were not named stay off.
    Decorated text(R"(<fo:block><fo:inline text-decoration="overline line-through">b</fo:inline></fo:block>)");
    const QmTextDecoration decoration = text.decoration();
    EXPECT_TRUE(decoration.getOverlineScore());
    EXPECT_TRUE(decoration.getThroughScore());
    EXPECT_FALSE(decoration.getUnderlineScore());
    EXPECT_FALSE(decoration.getBlink());
    EXPECT_EQ(decoration.getOverlineScoreStyle(), name::solid);
    // The position of the underline is written even though no underline was asked for, so its
    // presence does not tell that there is one.
    EXPECT_FALSE(text.text->getAttributeValueNS({}, name::underline_score_position).isNull());
}

TEST(TextDecoration, AFloatKeepsTheDecorationsOutsideIt)
{
    // The float stands between the inline and the underlined block. The ancestors are followed no
    // further than the float, so the underline is not found and the area's flag stays unset.
    Decorated text(
        R"(<fo:block text-decoration="underline"><fo:float><fo:block><fo:inline>b</fo:inline></fo:block></fo:float></fo:block>)");
    EXPECT_FALSE(text.decoration().getUnderlineScore());
    EXPECT_FALSE(text.text->hasFlag(AreaFlag::TextDecoration));
}

TEST(TextShadow, LayersOfLengthsAndAColour)
{
    AreaFixture f;
    Area* text = f.add(name::Inline, f.page(1));
    // The trait holds the whole text, and each call of `getTextShadow` picks one layer by an index
    // from 0. A layer needs two offsets, while blur and colour may be left out.
    text->setTrait(fp::text_shadow, ZuValue(u"1pt 2pt 3pt red, 4pt 5pt, 6pt 7pt -1pt"));
    const QmTextDecoration decoration(text);
    // Green differs from the red in the first layer, so the checks show whether a colour came from
    // the layer or from this argument.
    const ZuColor fallback(0x00FF00u);
    const auto first = decoration.getTextShadow(0, fallback);
    EXPECT_TRUE(first.valid);
    EXPECT_FLOAT_EQ(first.offsetX, 1.0f);
    EXPECT_FLOAT_EQ(first.offsetY, 2.0f);
    EXPECT_FLOAT_EQ(first.blur, 3.0f);
    // The mask keeps the red, green and blue bytes and leaves the top byte out of the comparison.
    EXPECT_EQ(first.color.getColorWord() & 0xFFFFFF, 0xFF0000u);
    const auto second = decoration.getTextShadow(1, fallback);
    EXPECT_FLOAT_EQ(second.offsetX, 4.0f);
    EXPECT_FLOAT_EQ(second.blur, 0.0f);
    EXPECT_EQ(second.color.getColorWord(), fallback.getColorWord());
    const auto third = decoration.getTextShadow(2, fallback);
    EXPECT_FLOAT_EQ(third.offsetX, 6.0f);
    // The third layer gives a blur of -1pt, which is raised to 0. The layer itself and its offsets
    // stay in use.
    EXPECT_FLOAT_EQ(third.blur, 0.0f);
    // Three layers have the indices 0 to 2. An index on either side of them gives a result marked
    // invalid, which is how a caller finds the end.
    EXPECT_FALSE(decoration.getTextShadow(3, fallback).valid);
    EXPECT_FALSE(decoration.getTextShadow(-1, fallback).valid);
}

} // namespace
} // namespace GyrEngine::testing
