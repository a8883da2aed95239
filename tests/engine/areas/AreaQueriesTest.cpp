// Queries that resolve one property of an area's formatting object: overflow, percentage heights, display roles,
// layers, the analyzer switch and the border connection form.
#include "AreaFixtures.h"
#include "FOFixtures.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// An area of the first object in the flow of `content`.
struct FlowArea
{
    // The order of these members matters: they are initialised as declared, and `area` is built
    // from both `parsed` and `areas`. In reverse, the areas are destroyed before the parsed
    // document whose formatting object `area` was given.
    ParsedFO parsed;
    AreaFixture areas;
    Area* area;

    explicit FlowArea(const std::string& content, ZuName kind = name::Block)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(content) + "</fo:root>")),
          area(areas.add(kind, areas.page(1), firstInFlow(parsed)))
    {
    }
};

TEST(AreaQueries, OverflowIsAnErrorWhereTheSettingsAskForIt)
{
    FlowArea plain(R"(<fo:block-container overflow="visible"/>)");
    FObject* fo = plain.area->getFObject();
    EXPECT_EQ(fo->getOverflow(true), name::visible);
    // Setting the flag on the same document and asking again shows that an explicit `visible` is
    // the same answer with and without it, whichever argument is passed.
    plain.parsed.formatter->getSettings()->getFormatterSettings()->members().errorIfOverflow.set(true);
    // XSL-FO keeps visible; auto and unset overflow become errors, hidden stays.
    EXPECT_EQ(fo->getOverflow(true), name::visible);
    EXPECT_EQ(fo->getOverflow(false), name::visible);
    FlowArea automatic(R"(<fo:block-container overflow="auto"/>)");
    // The setting is reached through the formatter of one parsed document, so it is set again for
    // this one.
    automatic.parsed.formatter->getSettings()->getFormatterSettings()->members().errorIfOverflow.set(true);
    EXPECT_EQ(automatic.area->getFObject()->getOverflow(true), name::error_if_overflow);
    // For `auto` the argument decides: true turns it into error_if_overflow under this setting,
    // false leaves it as it was specified.
    EXPECT_EQ(automatic.area->getFObject()->getOverflow(false), name::auto_);
}

TEST(AreaQueries, HeightsThatDependOnTheContainer)
{
    struct Case
    {
        const char* block;
        bool percentage;
    };
    // A percentage counts in the block-progression direction only, and one component such as
    // `.minimum` is enough. An absolute height or an inline percentage does not count.
    const Case cases[] = {
        {R"(<fo:block-container block-progression-dimension="50%"/>)", true},
        {R"(<fo:block-container block-progression-dimension.minimum="10%"/>)", true},
        {R"(<fo:block-container height="30%"/>)", true},
        {R"(<fo:block-container height="100pt"/>)", false},
        {R"(<fo:block-container inline-progression-dimension="50%"/>)", false},
    };
    // The temporary FlowArea lives until the end of the full expression, so its area is still
    // valid during the call.
    for (const Case& c : cases)
        EXPECT_EQ(FlowArea(c.block).area->isPercentageHeight(), c.percentage) << c.block;
}

TEST(AreaQueries, AnXslBlockHasNoDisplayRoleAndIsBlockLevel)
{
    FlowArea block("<fo:block/>");
    // Directly in a viewport it is a block; further in it has no role of its own.
    EXPECT_EQ(block.area->getDisplayRole(), name::block);
    // The inner area shares the formatting object of the outer one, so the different role comes
    // from its place in the tree and not from its properties.
    Area* inner = block.areas.add(name::Block, block.area, block.area->getFObject());
    EXPECT_EQ(inner->getDisplayRole(), name::none);
    EXPECT_TRUE(inner->isBlockLevel());
    EXPECT_TRUE(block.area->isBlockLevel());
    EXPECT_FALSE(block.area->isInlineLevel());
    EXPECT_TRUE(block.area->isInFlowNonPositionedBlockLevel());
    EXPECT_FALSE(block.area->isStackingContext());
    EXPECT_FALSE(block.area->isReplacedElement());
}

TEST(AreaQueries, LayersAnalyzeAndBorderConnection)
{
    FlowArea block("<fo:block/>");
    EXPECT_EQ(block.area->getLayerName(), UnicodeString());
    block.area->setTrait(fp::layer, ZuValue(u"notes"));
    EXPECT_EQ(block.area->getLayerName(), UnicodeString(u"notes"));
    EXPECT_EQ(block.area->getBorderConnectionForm(), name::mixed);

    // The trait is set twice on one area: the answer has to follow the latest value, not the one
    // found by the first query.
    block.area->setTrait(fp::analyze, ZuValue(ZuName(name::true_)));
    EXPECT_TRUE(block.area->getAnalyze());
    block.area->setTrait(fp::analyze, ZuValue(ZuName(name::false_)));
    EXPECT_FALSE(block.area->getAnalyze());
}

TEST(AreaQueries, ACondensedOverflowIsAnErrorOnlyWhereItsLimitSaysSo)
{
    FlowArea block(R"(<fo:block-container overflow="condense"/>)");
    Area* area = block.area;
    area->setTrait(fp::overflow, ZuValue(ZuName(name::condense)));
    area->setTrait(fp::condense_method, ZuValue(ZuName(name::font_size)));
    area->setTrait(fp::font_size_condense_limit, ZuValue(u"6pt hidden error-if-overflow"));
    EXPECT_TRUE(area->isErrorIfOverflow());
    // The limit stays as it was and only the method changes. The font size limit, with its
    // error-if-overflow, therefore counts only while font size is what gets condensed.
    area->setTrait(fp::condense_method, ZuValue(ZuName(name::letter_spacing)));
    EXPECT_FALSE(area->isErrorIfOverflow());
}

} // namespace
} // namespace GyrEngine::testing

namespace GyrEngine::testing {
namespace {

TEST(AreaClip, AViewportClipsToItsClipInTheFrameOfItsContent)
{
    // The raw string needs the X delimiter because the clip value ends in `)"`, which would close
    // a plain raw string early.
    FlowArea viewport(R"X(<fo:block-container clip="rect(auto, auto, auto, auto)" padding="5pt"/>)X",
                      ZuCommonNS::name::AbsoluteViewport);
    Area* area = viewport.area;
    ASSERT_TRUE(area->isViewportArea());
    area->setIPDim(100.0f);
    area->setBPDim(50.0f);
    for (FPName side : {fp::padding_before, fp::padding_after, fp::padding_start, fp::padding_end})
        area->setTrait(side, ZuValue(ZuLength(5.0f)));
    // With all edges auto the clip is the border rectangle, measured from the content corner: the
    // 5pt padding gives -5 at left and top, 100 + 5 = 105 at right and 50 + 5 = 55 at bottom.
    const ZuAreaRect clip = area->getClipRect();
    EXPECT_FLOAT_EQ(clip.left, -5.0f);
    EXPECT_FLOAT_EQ(clip.top, -5.0f);
    EXPECT_FLOAT_EQ(clip.right, 105.0f);
    EXPECT_FLOAT_EQ(clip.bottom, 55.0f);

    // XSL-FO reads rect() as inset(): each edge measured inward from its own side of the border rectangle.
    FlowArea edges(R"X(<fo:block-container clip="rect(5pt, 10pt, 15pt, 20pt)"/>)X", ZuCommonNS::name::AbsoluteViewport);
    edges.area->getFObject()->refine();
    edges.area->setIPDim(100.0f);
    edges.area->setBPDim(50.0f);
    for (FPName side : {fp::padding_before, fp::padding_after, fp::padding_start, fp::padding_end})
        edges.area->setTrait(side, ZuValue(ZuLength(5.0f)));
    // The values run top, right, bottom, left, starting from the border rectangle (-5, -5, 105,
    // 55): left -5 + 20 = 15, top -5 + 5 = 0, right 105 - 10 = 95, bottom 55 - 15 = 40.
    EXPECT_EQ(edges.area->getClipRect(), ZuAreaRect(15, 0, 95, 40));

    FlowArea block("<fo:block/>");
    // An area that is no viewport answers a rectangle whose right and bottom lie before its left
    // and top, which cannot be confused with a clip of zero size.
    EXPECT_EQ(block.area->getClipRect(), ZuAreaRect(0, 0, -1, -1));
}

} // namespace
} // namespace GyrEngine::testing
