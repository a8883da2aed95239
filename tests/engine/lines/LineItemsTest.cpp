// The running content amount of a line, as its inline areas open, add their content and close.
#include "FOFixtures.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

struct ItemsLine
{
    ParsedFO parsed;
    ZuPtr<LineArea> line;
    ZuPtr<InlineArea> container; // padding 2pt at its start and end
    ZuPtr<InlineArea> content;   // a leaf of the given width

    explicit ItemsLine(QmLengthRange contentWidth)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block>a<fo:inline>x</fo:inline></fo:block>") + "</fo:root>"))
    {
        AreaTree* tree = parsed.formatter->getAreaTree();
        FObject* block = firstInFlow(parsed);
        line = ZuCommonNS::makeZu<LineArea>(tree, block);
        container = ZuCommonNS::makeZu<InlineArea>(tree, findFO(parsed, ZuCommonNS::name::inline_));
        content = ZuCommonNS::makeZu<InlineArea>(tree, nullptr);
        line->appendChild(container);
        container->appendChild(content);
        content->setIPDimRange(contentWidth);
        content->setFlag(AreaFlag::FixedIPDim); // a leaf of given width, which space resolution keeps
        container->setTrait(fp::padding_start, ZuValue(ZuLength(2.0f)));
        container->setTrait(fp::padding_end, ZuValue(ZuLength(2.0f)));
    }
};

TEST(LineItems, AnInlineIsPlacedAfterItsSpaceAndPaddingAndMeasuredByItsContent)
{
    ItemsLine items(QmLengthRange::fixed(10.0f));
    QmSpace start;
    start.range = QmLengthRange::fixed(3.0f);
    start.init(QmSpace::SSNormal);
    start.discard = false; // retained: the start of the line does not take it away
    items.container->inlineSpace(QmSide_start) = start;

    items.line->addOpenItem(items.container.get());
    EXPECT_EQ(items.container->getPositionRange().value, 5.0f);
    EXPECT_EQ(items.container->getPositionRange().minimum, 5.0f);
    EXPECT_EQ(items.container->getPositionRange().maximum, 5.0f);
    items.line->addOpenItem(items.content.get()); // as a leaf's begin does
    items.line->addContentItem(items.content.get());
    items.line->addCloseItem(items.container.get());
    EXPECT_EQ(items.container->getIPDimRange().value, 10.0f);
    EXPECT_EQ(items.line->contentAmount().value, 17.0f);
    EXPECT_EQ(items.line->contentAmount().maximum, 17.0f);
}

TEST(LineItems, AContainerWhoseContentShrankBelowItsStartIsNotNegative)
{
    ItemsLine items(QmLengthRange::fixed(10.0f));
    items.line->addOpenItem(items.container.get());
    // Its content was taken back (as when a line end is trimmed): the amount stands before the container's start.
    items.container->removeChild(items.content.get());
    items.line->contentAmount() = QmLengthRange::fixed(1.0f);
    items.line->addCloseItem(items.container.get());
    EXPECT_EQ(items.container->getIPDimRange().value, 0.0f);
    EXPECT_EQ(items.container->getIPDimRange().optimum, 0.0f);
    // Pulled back to its start (2), then its end padding.
    EXPECT_EQ(items.line->contentAmount().value, 4.0f);
}

TEST(LineItems, AnUnsetComponentOfTheAmountStaysUnset)
{
    ItemsLine items(QmLengthRange(8.0f, 6.0f, 8.0f, 12.0f));
    items.line->addOpenItem(items.container.get());
    items.line->addOpenItem(items.content.get());
    items.line->contentAmount().maximum = ZuLength::autoLength();
    items.line->addContentItem(items.content.get());
    EXPECT_TRUE(std::isnan(float(items.line->contentAmount().maximum)));
    EXPECT_EQ(items.line->contentAmount().value, 10.0f);
    EXPECT_EQ(items.line->contentAmount().minimum, 8.0f);
}

} // namespace
} // namespace GyrEngine
