// Opening an area: what begin takes from the object that sets the area up, and what a later piece keeps instead.
#include "AreaFixtures.h"
#include "FOFixtures.h"
#include "fotree/FObject.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Checks which flags begin() sets on an area from its setup object and which it leaves unset for a
// later piece or an empty area. The tests share one bordered, padded, coloured and hidden block,
// hang Glyph areas on fixture pages and compare flags after begin(). Members initialise in
// declaration order, so the parse precedes the lookup of the block inside it, and the constructor
// body refines the block before an area uses it.
struct BorderedBlock
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow(R"(<fo:block border="1pt solid" padding="2pt" background-color="yellow")"
                                     R"( kzn:box-sizing="border-box" visibility="hidden">x</fo:block>)") +
                              "</fo:root>");
    FObject* block = firstInFlow(parsed);
    AreaFixture f;

    BorderedBlock() { block->refine(); }
};

TEST(AreaBegin, TheSetupObjectGivesBorderPaddingBackgroundSizingAndVisibility)
{
    BorderedBlock t;
    Area* area = t.f.add(name::Glyph, t.f.page(1), t.block);
    area->begin();
    EXPECT_FALSE(area->isFinished());
    EXPECT_TRUE(area->hasFlag(AreaFlag::Border));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Padding));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Background));
    EXPECT_TRUE(area->hasFlag2(AreaFlag2::BorderBox));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Hidden));
    area->finish();
    EXPECT_TRUE(area->isFinished());
    EXPECT_EQ(area->getVisibility(), name::hidden);
}

TEST(AreaBegin, ALaterPieceKeepsWhatItsCloneCopiedAndAnEmptyAreaTakesNoBorder)
{
    BorderedBlock t;
    Area* first = t.f.add(name::Glyph, t.f.page(1), t.block);
    Area* piece = t.f.add(name::Glyph, t.f.page(2), t.block);
    // Both links are set before begin(). The piece is added bare, not cloned, so Border and
    // Background stay unset: begin() did not take them from the block.
    first->setNextContinued(piece);
    piece->setPreviousContinued(first);
    piece->begin();
    EXPECT_FALSE(piece->isFinished());
    EXPECT_FALSE(piece->hasFlag(AreaFlag::Border));
    EXPECT_FALSE(piece->hasFlag(AreaFlag::Background));

    Area* empty = t.f.add(name::Glyph, t.f.page(1), t.block);
    // Visibility is still taken from the block, so only Hidden is set below.
    empty->setFlag2(AreaFlag2::EmptyArea);
    empty->begin();
    EXPECT_FALSE(empty->hasFlag(AreaFlag::Border));
    EXPECT_FALSE(empty->hasFlag(AreaFlag::Padding));
    EXPECT_FALSE(empty->hasFlag(AreaFlag::Background));
    EXPECT_TRUE(empty->hasFlag(AreaFlag::Hidden));
}

} // namespace
