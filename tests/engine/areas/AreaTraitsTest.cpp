// Trait storage and lookup, ids, colours and fonts of areas.
#include "AreaFixtures.h"
#include "FOFixtures.h"
#include "common/ZuColor.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuColor;

namespace {

TEST(AreaTraits, ReferenceOrientationGoesToTheNearestQuarterTurnOnAbsoluteAreasOnly)
{
    AreaFixture f;
    struct Case
    {
        int given;
        int field;
    };
    for (Case c : {Case{-90, 270}, Case{45, 90}, Case{44, 0}, Case{-45, 0}, Case{-46, 270}, Case{360, 0}}) {
        Area* viewport = f.add(name::RegionViewport, nullptr);
        viewport->setTrait(fp::reference_orientation, ZuValue(std::int32_t(c.given)));
        EXPECT_EQ(viewport->getReferenceOrientation(), c.field) << c.given;
        EXPECT_EQ(viewport->getAttributeValueNS({}, name::reference_orientation).getIntegerValue(), c.given);
    }
    Area* block = f.add(name::Block, nullptr);
    block->setTrait(fp::reference_orientation, ZuValue(std::int32_t(90)));
    EXPECT_EQ(block->getReferenceOrientation(), 0);
}

TEST(AreaTraits, WritingModeSetsTheCodeAndIsAnsweredByItWhenNotStored)
{
    AreaFixture f;
    Area* stored = f.add(name::Block, nullptr);
    stored->setTrait(fp::writing_mode, ZuValue(name::tb));
    EXPECT_TRUE(stored->isVerticalWritingMode());
    EXPECT_EQ(ZuName(stored->getTrait(fp::writing_mode)), name::tb);
    EXPECT_EQ(ZuName(stored->getTrait(fp::block_progression_direction)), name::right_to_left);

    Area* derived = f.add(name::Block, nullptr);
    derived->setWritingMode(ZuWritingMode::tb_rl);
    EXPECT_EQ(ZuName(derived->getTrait(fp::writing_mode)), name::tb_rl);
    EXPECT_EQ(ZuName(derived->getTrait(fp::direction)), name::ltr);
    derived->setBPDim(30.0f);
    derived->setIPDim(10.0f);
    EXPECT_FLOAT_EQ(derived->getTrait(fp::width).getLengthValue(), 30.0f);
    EXPECT_FLOAT_EQ(derived->getTrait(fp::height).getLengthValue(), 10.0f);
}

TEST(AreaTraits, StoredTraitsMirrorIntoTheFlagWords)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    area->setTrait(fp::padding_before, ZuValue(ZuLength(2.0f)));
    area->setTrait(fp::border_before_width, ZuValue(ZuLength(1.0f)));
    area->setTrait(fp::background_color, ZuValue(ZuColor::fromRGB(255, 0, 0)));
    area->setTrait(fp::box_shadow, ZuValue(name::none));
    area->setTrait(fp::visibility, ZuValue(name::hidden));
    area->setTrait(fp::is_link, ZuValue(name::true_));
    area->setTrait(fp::suppressed, ZuValue(name::yes));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Padding));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Border));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Background));
    EXPECT_TRUE(area->hasFlag(AreaFlag::SpecialBorder));
    EXPECT_TRUE(area->hasFlag(AreaFlag::Hidden));
    EXPECT_TRUE(area->isLink());
    EXPECT_TRUE(area->hasFlag2(AreaFlag2::Skipped));
    area->setTrait(fp::is_link, ZuValue(name::false_));
    EXPECT_FALSE(area->isLink());
    area->setTrait(fp::visibility, ZuValue(name::visible));
    EXPECT_FALSE(area->hasFlag(AreaFlag::Hidden));
}

TEST(AreaTraits, WithoutAnObjectOnlyFontDefaultsRemainAndTheCurrentColourIsNull)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    EXPECT_EQ(area->getTrait(fp::font_weight).getIntegerValue(), 400);
    EXPECT_EQ(ZuName(area->getTrait(fp::font_style)), name::normal);
    EXPECT_TRUE(area->getTrait(fp::color).isNull());
    area->setTrait(fp::color, ZuValue(ZuColor::currentColor()));
    EXPECT_TRUE(area->getAttributeValueNS({}, name::color).isNull());
}

TEST(AreaTraits, TheCurrentColourIsTheObjectsColour)
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(R"(<fo:block color="red"/>)") + "</fo:root>");
    FObject* block = firstInFlow(parsed);
    ASSERT_NE(block, nullptr);
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr, block);
    area->setTrait(fp::border_before_color, ZuValue(ZuColor::currentColor()));
    EXPECT_EQ(area->getAttributeValueNS({}, name::border_before_color).getColorValue(), ZuColor::fromRGB(255, 0, 0));
    EXPECT_EQ(area->getColor(), ZuColor::fromRGB(255, 0, 0));
}

// A trait read again is answered from the thread's last answer while that stands: a write above reaches it, and a
// current colour is still taken of the object's colour, not given as it was kept.
TEST(AreaTraits, ATraitReadAgainSeesAWriteAboveAndTakesTheCurrentColourEachTime)
{
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces + ">" +
                inFlow(R"(<fo:block color="red" font-family="Serif"><fo:inline/></fo:block>)") + "</fo:root>");
    FObject* block = firstInFlow(parsed);
    FObject* inlineObject = findFO(parsed, name::inline_);
    AreaFixture f;
    Area* area = f.add(name::Inline, nullptr, inlineObject);
    auto family = [&] { return area->getTrait(fp::font_family).toString(); };

    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    EXPECT_EQ(family(), UnicodeString(u"Serif"));
    block->setExplicitProperty(fp::font_family, ZuValue(UnicodeString(u"Sans")));
    EXPECT_EQ(family(), UnicodeString(u"Sans"));
    EXPECT_EQ(family(), UnicodeString(u"Sans"));

    inlineObject->setComputedProperty(fp::border_before_color, ZuValue(ZuColor::currentColor()));
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(area->getTrait(fp::border_before_color).getColorValue(), ZuColor::fromRGB(255, 0, 0)) << read;
}

TEST(AreaTraits, PiecesAndTheirPositionsAnswerFromTheArea)
{
    AreaFixture f;
    Area* first = f.add(name::Block, f.root.get());
    Area* second = f.add(name::Block, f.root.get());
    first->setNextContinued(second);
    second->setPreviousContinued(first);
    EXPECT_EQ(ZuName(first->getTrait(fp::is_first)), name::true_);
    EXPECT_EQ(ZuName(first->getTrait(fp::is_last)), name::false_);
    EXPECT_EQ(ZuName(second->getTrait(fp::is_first)), name::false_);
    EXPECT_EQ(ZuName(second->getTrait(fp::area_class)), name::xsl_normal);
    EXPECT_EQ(ZuName(second->getTrait(fp::is_reference_area)), name::false_);
}

TEST(AreaTraits, TextsLinesAndLaterPiecesAreNoBookmarks)
{
    AreaFixture f;
    for (ZuName kind : {name::Text, name::Line}) {
        Area* area = f.add(kind, nullptr);
        EXPECT_EQ(area->getTrait(fp::outline_level).getIntegerValue(), 0);
        EXPECT_TRUE(area->getTrait(fp::outline_level).isNumber());
    }
    Area* block = f.add(name::Block, nullptr);
    EXPECT_TRUE(block->getTrait(fp::outline_level).isNull()); // no object to ask
}

TEST(AreaTraits, XmlIdAndIdAreTwoAttributes)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    area->setTrait(fp::xml_id, ZuValue(u"x"));
    area->setTrait(fp::id, ZuValue(u"y"));
    EXPECT_EQ(utf8(area->getTrait(fp::xml_id).toString()), "x");
    EXPECT_EQ(utf8(area->getTrait(fp::id).toString()), "y");
}

TEST(AreaIds, TheSetOrdersByNameAndTheTraitByArrival)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    // Interned in this order, so the first has the smaller number although its text sorts last.
    ZuName first(u"zz-area-id-first");
    ZuName second(u"aa-area-id-second");
    EXPECT_TRUE(area->setID(first));
    EXPECT_FALSE(area->setID(first));
    EXPECT_TRUE(area->getTrait(fp::id).isName());
    EXPECT_TRUE(area->setID(second));
    EXPECT_EQ(utf8(area->getTrait(fp::id).toString()), "zz-area-id-first aa-area-id-second");
    EXPECT_EQ(area->getID(0), first);
    EXPECT_EQ(area->getID(1), second);
    EXPECT_EQ(area->getID(2), ZuName());
    EXPECT_EQ(area->getID(-1), ZuName());

    area->clearIDs();
    EXPECT_EQ(area->getIDCount(), 0);
    EXPECT_TRUE(area->getIDs().empty());
    EXPECT_EQ(utf8(area->getTrait(fp::id).toString()), "zz-area-id-first aa-area-id-second");
    EXPECT_TRUE(area->setID(second));
    EXPECT_EQ(ZuName(area->getTrait(fp::id)), second);
}

TEST(AreaColors, TextThatIsNotExactlyOneColourStaysText)
{
    EXPECT_TRUE(Area::parseColor(u"red", nullptr, false).isColor());
    EXPECT_TRUE(Area::parseColor(u"blue", nullptr, false).isColor());
    ZuValue two = Area::parseColor(u"red blue", nullptr, false);
    EXPECT_TRUE(two.isString());
    EXPECT_EQ(utf8(two.getStringValue()), "red blue");
}

TEST(AreaColors, AStrokeNeedsAWidthAndAColour)
{
    AreaFixture f;
    Area* area = f.add(name::Text, nullptr);
    ZuColor color;
    area->setTrait(fp::text_stroke_width, ZuValue(ZuLength(1.0f)));
    area->setTrait(fp::text_stroke_color, ZuValue(ZuColor::noColor()));
    EXPECT_EQ(area->getTextStroke(color), 0.0f);
    EXPECT_TRUE(color.isNone());
    area->setTrait(fp::text_stroke_color, ZuValue(ZuColor::fromRGB(0, 0, 255)));
    EXPECT_EQ(area->getTextStroke(color), 1.0f);
    EXPECT_TRUE(area->hasTextStroke());
    area->setTrait(fp::text_stroke_width, ZuValue(ZuLength(0.0f)));
    EXPECT_FALSE(area->hasTextStroke());
}

TEST(AreaFonts, ALoadedAreaAndAZeroWeightSelectFromTheTraits)
{
    AreaFixture f;
    Area* area = f.add(name::Block, nullptr);
    area->setTrait(fp::font_weight, ZuValue(std::int32_t(0)));
    area->setTrait(fp::font_family, ZuValue(u"serif"));
    EXPECT_NE(area->getFont(true), nullptr);
    EXPECT_EQ(area->getExplicitLang().getLanguage(), UnicodeString());
}

} // namespace
