// Side floats in columns balanced above a span: a float stays with its anchor and the lines laid out beside it.
#include "FloatFixture.h"
#include "areas/LineArea.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Two columns above a span, a side float 39pt high anchored in the first paragraph's first lines.
std::string balancedColumnsWithAFloat()
{
    return std::string("<fo:root") + foNamespaces +
           R"( font-family="Liberation Serif" font-size="8pt" line-height="12pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="280pt" page-height="360pt" margin="18pt">)"
           R"(<fo:region-body margin-top="30pt" margin-bottom="18pt" column-count="2" column-gap="14pt"/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:flow flow-name="xsl-region-body"><fo:block>bokudi filadi keledi melidi dolodi muludi )"
           R"(<fo:float float="start"><fo:block-container width="50pt" height="39pt"><fo:block>kemadi</fo:block>)"
           R"(</fo:block-container>)"
           "</fo:float> penadi fanedi binidi zonodi runudi depadi kopedi tepidi nupodi gupudi goradi teredi zaridi"
           R"(</fo:block><fo:block span="all">nurodi lurudi pesadi</fo:block></fo:flow></fo:page-sequence></fo:root>)";
}

// Mended: the two columns above the span are balanced at a target of half their text, 36pt; a float anchored in
// the second line reaches below it, to 63pt, and went on to the next column, while no break may fall beside it
// below the target, so the first column kept all six lines, the four below the anchor narrowed for the float, and
// the float stood alone at the top of the second column. It stays in the first column, below its anchor's line and
// beside the lines it narrows.
TEST(BalancedSideFloat, AFloatPastTheBalancingTargetStaysBesideTheLinesItNarrows)
{
    const auto formatted = formatFloats(balancedColumnsWithAFloat());
    ASSERT_EQ(formatted.pages.size(), 1u);
    const auto floats = areasNamed(formatted.pages[0], name::RelativeFloat);
    ASSERT_EQ(floats.size(), 1u);
    const Area* floatArea = floats[0];
    const Area* anchor = floatArea->getAnchorArea();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(columnOf(floatArea), columnOf(anchor));
    const Area* anchorLine = anchor->getContainingLineArea();
    ASSERT_NE(anchorLine, nullptr);
    // Below the anchor's line, by that line's half-leading.
    EXPECT_GE(pageTop(floatArea), pageBottom(anchorLine) - 0.01f);
    EXPECT_LE(pageTop(floatArea), pageBottom(anchorLine) + 2.0f);
    int narrowed = 0;
    for (const Area* line : areasNamed(formatted.pages[0], name::Line)) {
        if (columnOf(line) != 1 || !(float(line->getIntrusionAdjustment(QmSide_start)) > 0.0f))
            continue;
        ++narrowed;
        EXPECT_GE(pageTop(line), pageTop(floatArea) - 0.5f);
        EXPECT_LE(pageTop(line), pageBottom(floatArea) + 0.5f);
    }
    EXPECT_GE(narrowed, 3);
    const auto words = allWords(formatted);
    for (const char* word : {"bokudi", "kemadi", "zaridi", "pesadi"})
        EXPECT_EQ(std::count(words.begin(), words.end(), std::string(word)), 1) << word;
}

} // namespace
} // namespace GyrEngine::testing
