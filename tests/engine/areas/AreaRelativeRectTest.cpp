// Relative offsets in the rectangles of an area: they apply once the area's page is closed, whether or not the page
// is ready for the host yet.
#include "AreaFixtures.h"
#include "AreaGeometryFixture.h"
#include "areas/AreaFlags.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// An area whose content waits for a later page, as a citation of a page not yet made does.
class AwaitingArea : public ProbeArea
{
    ZU_DECLARE_TYPE(AwaitingArea, ProbeArea, 0x41774169)
public:
    using ProbeArea::ProbeArea;
    bool hasUnfinishedAreas() const override { return true; }
};

TEST(AreaRelativeRect, OffsetsApplyOnceThePageIsClosedEvenWhileItWaitsForLaterPages)
{
    AreaFixture f;
    Area* page = f.page(1);
    Area* block = f.add(name::Block, page);
    block->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
    block->setTrait(fp::top, ZuValue(ZuLength(5.0f)));
    block->setTrait(fp::left, ZuValue(ZuLength(3.0f)));

    page->setFlag(AreaFlag::Unfinished);
    EXPECT_FLOAT_EQ(block->getContentRect().top, 0.0f);
    EXPECT_FLOAT_EQ(block->getContentRect().left, 0.0f);

    page->setFlag(AreaFlag::Unfinished, false);
    EXPECT_FLOAT_EQ(block->getContentRect().top, 5.0f);
    EXPECT_FLOAT_EQ(block->getContentRect().left, 3.0f);

    // A page that is closed but waits for the end of the document is still laid out where it stands.
    f.root->setFlag(AreaFlag::Unfinished);
    auto waiting = ZuCommonNS::makeZu<AwaitingArea>(f.tree.get());
    page->appendChild(waiting.get());
    ASSERT_FALSE(page->isFinished());
    EXPECT_FLOAT_EQ(block->getContentRect().top, 5.0f);
    EXPECT_FLOAT_EQ(block->getBorderRect().left, 3.0f);
}

// An area answers from its children up to the first that is not an area: an open one past such a child is not asked.
TEST(AreaUnfinished, TheChildrenAskedEndAtTheFirstThatIsNotAnArea)
{
    AreaFixture f;
    Area* page = f.page(1);
    f.add(name::Block, page);
    auto waiting = ZuCommonNS::makeZu<AwaitingArea>(f.tree.get());
    page->appendChild(waiting.get());
    EXPECT_TRUE(page->hasUnfinishedAreas());

    page->insertBefore(f.tree->createTextNode(u"x").get(), waiting.get());
    EXPECT_FALSE(page->hasUnfinishedAreas());

    auto before = ZuCommonNS::makeZu<AwaitingArea>(f.tree.get());
    page->insertBefore(before.get(), page->getFirstChild());
    EXPECT_TRUE(page->hasUnfinishedAreas());
}

} // namespace
} // namespace GyrEngine::testing
