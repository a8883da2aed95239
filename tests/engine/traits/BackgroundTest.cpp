// Background layers of an area: the lists built from its traits, their defaults, clip boxes and positions.
#include "../areas/AreaFixtures.h"
#include "FOFixtures.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// A block of an fo:block, whose traits not stored on the area are the block's initial values.
struct BackgroundFixture : AreaFixture
{
    // Must stay declared before the block: members are initialised in declaration order, and the
    // block is built from the first object in this parsed flow.
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("<fo:block/>") + "</fo:root>");
    Area* block = add(name::Block, page(1), firstInFlow(parsed));

    // Gives the block a 300 by 300 point box and stores the traits before asking for the
    // background, so the lists are built from the finished traits. The images are initialised
    // last, just before the tests query the layers.
    QmBackground& layers(std::initializer_list<std::pair<FPName, ZuValue>> traits)
    {
        block->setIPDim(300.0f);
        block->setBPDim(300.0f);
        for (const auto& [trait, value] : traits)
            block->setTrait(trait, value);
        block->setFlag(AreaFlag::Background);
        QmBackground* background = block->getBackground();
        background->initGraphicImage();
        return *background;
    }
};

TEST(Background, NoneIsOneLayerWithoutAnImage)
{
    // The keyword none still makes a layer. Code that needs an image must therefore ask
    // hasBackgroundImage or check for null, since a layer count above zero does not prove that
    // there is one.
    BackgroundFixture f;
    QmBackground& background = f.layers({{fp::background_image, ZuValue(ZuName(name::none))}});
    EXPECT_EQ(background.getLayersCount(), 1);
    EXPECT_EQ(background.getGraphicImage(0), nullptr);
    EXPECT_FALSE(background.hasBackgroundImage());
}

TEST(Background, ShortListsRepeatOverTheLayers)
{
    BackgroundFixture f;
    QmBackground& background = f.layers({
        {fp::background_image, ZuValue(u"url(a.png), url(b.png), url(c.png)")},
        {fp::background_repeat, ZuValue(u"no-repeat, repeat-x")},
    });
    // The images alone fix the number of layers at three. The two repeat items are spread over
    // them, so layer 2 takes no-repeat again.
    ASSERT_EQ(background.getLayersCount(), 3);
    EXPECT_EQ(background.getRepeatX(0), name::no_repeat);
    // The single word repeat-x stands for both axes: repeat across and no-repeat down.
    EXPECT_EQ(background.getRepeatY(1), name::no_repeat);
    EXPECT_EQ(background.getRepeatX(1), name::repeat);
    EXPECT_EQ(background.getRepeatX(2), name::no_repeat);
    // Past the last layer the image is null but the lists wrap.
    EXPECT_EQ(background.getGraphicImage(5), nullptr);
    // The index wraps over the three filled layers: 5 mod 3 is 2, which gives no-repeat. Wrapping
    // over the two written items would give 5 mod 2, which is 1, and so repeat.
    EXPECT_EQ(background.getRepeatX(5), background.getRepeatX(2));
    EXPECT_EQ(f.block->isBackgroundRepeatPaginate(0), false);
}

TEST(Background, ATwoWordRepeatGivesEachAxisItsWord)
{
    struct Case
    {
        const char16_t* repeat;
        ZuName x;
        ZuName y;
    };
    // In the second case repeat-x is the first of two words, so it gives only the horizontal
    // value, repeat, and the second word decides the vertical one.
    const Case cases[] = {
        {u"no-repeat repeat", name::no_repeat, name::repeat},
        {u"repeat-x repeat", name::repeat, name::repeat},
        {u"round space", name::round, name::space},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps the traits and layers of one case out of the next.
        BackgroundFixture f;
        QmBackground& background = f.layers({
            {fp::background_image, ZuValue(u"url(a.png)")},
            {fp::background_repeat, ZuValue(c.repeat)},
        });
        EXPECT_EQ(background.getRepeatX(0), c.x);
        EXPECT_EQ(background.getRepeatY(0), c.y);
    }
}

TEST(Background, ImagesWithoutACommaAreOneLayer)
{
    BackgroundFixture f;
    // Without a comma both addresses belong to one item, and its text is kept whole.
    QmBackground& background = f.layers({{fp::background_image, ZuValue(u"url(a.png) url(b.png)")}});
    EXPECT_EQ(background.getLayersCount(), 1);
    EXPECT_EQ(background.getImageValue(0).toString(), UnicodeString(u"url(a.png) url(b.png)"));
}

TEST(Background, DefaultsOfAnXslArea)
{
    BackgroundFixture f;
    QmBackground& background = f.layers({{fp::background_image, ZuValue(ZuName(name::none))}});
    EXPECT_EQ(background.getContentType(0), UnicodeString(u"auto"));
    EXPECT_EQ(background.getClip(0), name::padding_box);
    // Setters do not wrap as the repeat getters do: with one layer, index 3 is refused with an
    // exception.
    EXPECT_THROW(background.setContentWidth(3, 10.0f), std::out_of_range);
}

TEST(Background, PositionsAgainstTheOriginBoxLessTheImage)
{
    struct Case
    {
        const char16_t* position;
        float offset;
    };
    // A 100 pt wide image in a 300 pt wide padding box.
    const Case cases[] = {
        {u"right 10pt", 190}, {u"25%", 50}, {u"center 10pt", 100}, {u"left 10pt", 10}, {u"right", 200},
    };
    for (const Case& c : cases) {
        BackgroundFixture f;
        QmBackground& background = f.layers({
            {fp::background_image, ZuValue(u"url(a.png)")},
            {fp::background_content_width, ZuValue(ZuLength(100.0f))},
            {fp::background_position_horizontal, ZuValue(c.position)},
        });
        // Passing false asks for the horizontal axis, the one whose trait was set above.
        EXPECT_FLOAT_EQ(background.getPosition(false, 0), c.offset);
    }
}

TEST(Background, ContentWidthsAreWrittenBackAsTheirTrait)
{
    BackgroundFixture f;
    QmBackground& background = f.layers({{fp::background_image, ZuValue(u"url(a.png), url(b.png)")}});
    // Setting one layer rewrites the whole trait. Layer 0 was never given a width, so it is
    // written as auto to keep 20pt in second place.
    background.setContentWidth(1, 20.0f);
    EXPECT_EQ(f.block->getTrait(fp::background_content_width).toString(), UnicodeString(u"auto,20pt"));
    EXPECT_FLOAT_EQ(background.getContentWidth(1).getLengthValue(), 20.0f);
}

} // namespace
} // namespace GyrEngine::testing
