// A block that asks to vanish when it would be the first content of its page.
#include "FOFixtures.h"
#include "StackingFixture.h"
#include "areas/RegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/UnknownArea.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Builds a region inside a viewport by hand and parses one block that carries the suppress
// property, so the tests can put areas before it as they need.
struct FirstOnPageTest : StackingTest
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" +
                              inFlow("<fo:block kzn:suppress-if-first-on-page='true'>rule</fo:block>") + "</fo:root>");
    // Found in the parsed tree above, so parsed must stay declared before it: members are
    // initialised in that order.
    FObject* rule = findFO(parsed, ZuName(u"block"));
    ZuPtr<RegionViewportArea> viewport = ZuCommonNS::makeZu<RegionViewportArea>(document.get(), nullptr);
    ZuPtr<RegionReferenceArea> region = ZuCommonNS::makeZu<RegionReferenceArea>(document.get(), nullptr);

    FirstOnPageTest() { viewport->appendChild(region.get()); }

    // Each call appends another area for the same formatting object at the end of the region.
    BlockArea* ruleBlock()
    {
        auto area = ZuCommonNS::makeZu<BlockArea>(document.get(), rule);
        region->appendChild(area.get());
        return area.get(); // NOLINT(clang-analyzer-cplusplus.NewDelete): the region holds the block
    }
    static bool isSuppressed(const Area* area) { return isTrueKeyword(area->getTrait(fp::suppressed).getNameValue()); }
};

TEST_F(FirstOnPageTest, ABlockAtTheTopOfARegionVanishesAndSoDoesTheNextOne)
{
    BlockArea* first = ruleBlock();
    // Space before the block, so the test can see that vanishing sets it to zero too.
    first->setBlockSpace(QmSide(QmSide_before), spaceOf(12.0f));
    first->checkSuppressIfFirstOnPage();
    EXPECT_TRUE(isSuppressed(first));
    EXPECT_TRUE(first->hasFlag(AreaFlag::Hidden));
    // The maximum is zero, so the block cannot grow back.
    EXPECT_FLOAT_EQ(first->getBPDimRange().maximum, 0.0f);
    EXPECT_FLOAT_EQ(first->getSpace(QmSide(QmSide_before)).range.value, 0.0f);

    BlockArea* second = ruleBlock();
    EXPECT_TRUE(second->isFirstOnPage()); // a vanished block is no content before it
}

TEST_F(FirstOnPageTest, ABlockAfterContentStays)
{
    // An ordinary block in the region first, so the rule block no longer leads the page.
    block(region.get());
    BlockArea* after = ruleBlock();
    after->checkSuppressIfFirstOnPage();
    EXPECT_FALSE(isSuppressed(after));
}

TEST_F(FirstOnPageTest, OutOfLineAreasBeforeItDoNotCount)
{
    // An anchor and a footnote reference stand before the block, yet it still counts as first.
    for (ZuName kind : {name::BlockAnchor, name::FootnoteRef})
        region->appendChild(ZuCommonNS::makeZu<UnknownArea>(document.get(), kind).get());
    EXPECT_TRUE(ruleBlock()->isFirstOnPage());
}

} // namespace
} // namespace GyrEngine::testing
