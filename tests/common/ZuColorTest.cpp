/*
 * Drives ZuColor through three ways of making a colour: parsing text, passing raw words or numbers
 * to the setters, and passing evaluated ZuValue arguments. Results are mostly judged by the packed
 * word, which holds alpha in the top byte and then red, green and blue. Parsed colours are also
 * written back as text and read again, so the parser and toString have to agree with each other.
 * Separations carry a name, a tint and optional alternates besides the word, and these take part
 * in equality and order.
 */
#include "common/ZuColor.h"

#include "Utf8.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"

#include <gtest/gtest.h>

using namespace ZuCommonNS;

namespace {

// A failed expectation is recorded but does not stop the helper, so the value is still read from
// whatever the parser returned.
ZuColor color(const char16_t* text)
{
    const ZuValue v = ZuParser::parseColor(text);
    EXPECT_TRUE(v.isColor()) << "no colour";
    return v.getColorValue();
}

} // namespace

TEST(ZuColor, EveryKindReadsBackFromItsText)
{
    for (const char16_t* text :
         {u"#ff8000", u"#ff800080", u"rgb(10%, 20, 30, 0.5)", u"hsl(120, 100%, 25%)", u"device-cmyk(0.1,0.2,0.3,0.4)",
          u"device-cmyk(0,0,0,1,#102030)", u"device-gray(0.5)", u"separation('Spot 1', 0.5, 0, 0.5, 1, 0)",
          u"separation('Gold', 0.25, #d4af37)", u"icc-color(#ff0000, 'Fogra', 0, 1, 1, 0)", u"transparent",
          u"currentcolor", u"rebeccapurple"}) {
        const ZuColor c = color(text);
        EXPECT_FALSE(c.isInvalid()) << utf8(UnicodeString(text));
        // The temporary string lives until the end of the full expression, so its buffer stays
        // valid while color() parses it.
        EXPECT_EQ(color(c.toString().getTerminatedBuffer()), c) << utf8(c.toString());
        const ZuValue parsed = ZuParser::parse(c.toString());
        // Transparent and currentcolor are written as keywords, which the general parser types as
        // names. A named colour such as rebeccapurple has to come back as a colour.
        if (c.isNone() || c.isCurrentColor())
            EXPECT_TRUE(parsed.isName()) << "the keywords stay keywords";
        else
            EXPECT_TRUE(parsed.isColor()) << utf8(c.toString());
    }
}

TEST(ZuColor, WordsAndMarkers)
{
    EXPECT_EQ(ZuColor(0x123456u).getColorWord(), 0xFF123456u) << "a bare RGB word is opaque";
    // All bits set is the marker for no colour, not opaque white. The two words after it both mean
    // the current colour, so these values cannot be used as ordinary colours.
    EXPECT_TRUE(ZuColor(0xFFFFFFFFu).isNone());
    EXPECT_TRUE(ZuColor(0xFE000000u).isCurrentColor());
    EXPECT_TRUE(ZuColor(0xFFFFFFFEu).isCurrentColor());
    EXPECT_TRUE(ZuColor().isInvalid());
    EXPECT_TRUE(ZuColor(name::block).isInvalid());
    EXPECT_TRUE(ZuColor(name::transparent).isNone());
    EXPECT_EQ(ZuColor(name::red).getColorWord(), 0xFFFF0000u);
    EXPECT_EQ(ZuColor(ZuName(u"Navy")).getColorWord(), 0xFF000080u) << "colour names ignore case";
    EXPECT_EQ(ZuColor(name::windowtext).getColorWord(), 0xFF000000u);
    EXPECT_EQ(utf8(ZuColor(name::white).toString()), "#FFFFFF");
    EXPECT_EQ(utf8(ZuColor(name::white).toString(true, true)), "#ffffff");
}

TEST(ZuColor, ComponentsAreClamped)
{
    ZuColor c;
    // 300 is cut to 255 (FF), -5 to 0, 128 stays 80 in hex and the alpha of 2.0 is cut to 1, which
    // gives FF FF 00 80.
    c.setRGB(300, -5, 128, 2.0);
    EXPECT_EQ(c.getColorWord(), 0xFFFF0080u);
    c.setHSL(-240, 1, 0.5); // -240 deg is 120 deg: green
    EXPECT_EQ(c.getColorWord(), 0xFF00FF00u);
    // Components are clamped before the word is made: cyan 2 becomes 1 and magenta -1 becomes 0.
    // Red is then 0, green is full, and blue is half of 255, which rounds up to 80 in hex.
    c.setCMYK(2, -1, 0.5, 0);
    EXPECT_EQ(c.getComponents()[0], 1.0f);
    EXPECT_EQ(c.getComponents()[1], 0.0f);
    EXPECT_EQ(c.getColorWord(), 0xFF00FF80u);
    // Too few components and a missing closing parenthesis are both refused, even in a call made
    // for colours only.
    EXPECT_FALSE(ZuParser::parseColor(u"rgb(1, 2)").isColor());
    EXPECT_FALSE(ZuParser::parseColor(u"rgb(1, 2, 3").isColor());
    EXPECT_FALSE(ZuParser::parseColor(u"red blue").isColor()) << "strict: nothing may follow";
    EXPECT_TRUE(ZuParser::parseColor(u"red blue", false).isColor());
}

TEST(ZuColor, AlphaBlackAndSeparations)
{
    EXPECT_TRUE(color(u"#ff000080").hasAlpha());
    EXPECT_FALSE(color(u"#ff0000").hasAlpha());
    EXPECT_FALSE(ZuColor::noColor().hasAlpha());
    EXPECT_TRUE(color(u"device-cmyk(0,0,0,1)").isK100());
    EXPECT_TRUE(color(u"black").isK100());
    // A little cyan is enough to lose the pure black state, although black itself is still 1.
    EXPECT_FALSE(color(u"device-cmyk(0.1,0,0,1)").isK100());

    ZuColor spot = color(u"separation('Gold', 0.5, 0, 0.2, 0.8, 0, #d4af37)");
    EXPECT_TRUE(spot.isSeparation());
    EXPECT_EQ(spot.getSeparationFlags(), ZuColor::rgbAlternateGiven | ZuColor::tintGiven | ZuColor::cmykAlternateGiven);
    ZuColor bare = color(u"separation('Gold', 0.5)");
    // The deletions must take away the values and their flags too, or the comparison with the
    // colour parsed without alternates would fail.
    spot.deleteSeparationRGB();
    spot.deleteSeparationCMYK();
    EXPECT_EQ(spot, bare) << "without alternates only the colourant and tint count";
    EXPECT_TRUE(color(u"separation('All', 1)").isRegistrationName());
    // The colourant is still 'Gold', so here the registration state comes from the adjusted flags
    // and not from the name 'All'.
    spot.adjustSeparationFlags(false, true, false, true);
    EXPECT_TRUE(spot.isRegistrationName());
}

TEST(ZuColor, OrderIsByTheWordFirst)
{
    EXPECT_TRUE(ZuColor(0x000001u) < ZuColor(0x000002u));
    // The two separations differ only in their colourant, so the name has to settle the order. The
    // checks ask for a strict order: one direction holds, the other does not, and a colour is not
    // less than itself.
    const ZuColor a = color(u"separation('A', 1)");
    const ZuColor b = color(u"separation('B', 1)");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(a < a);
}

TEST(ZuColor, FromEvaluatedArguments)
{
    ZuColor c;
    // 50% of 255 is 127.5, which rounds to 80 in hex, and the empty fourth value leaves the colour
    // opaque.
    EXPECT_TRUE(c.setRGB(ZuValue(255), ZuValue(50.0, ZuUnitType::percent), ZuValue(0), ZuValue()));
    EXPECT_EQ(c.getColorWord(), 0xFFFF8000u);
    // A colour may stand in the first place with green and blue left empty. The alpha argument
    // then applies to it: 0.5 becomes 80 in the top byte.
    EXPECT_TRUE(c.setRGB(ZuValue(ZuColor(name::red)), ZuValue(), ZuValue(), ZuValue(0.5)));
    EXPECT_EQ(c.getColorWord(), 0x80FF0000u);
    const ZuColor before = c;
    EXPECT_FALSE(c.setRGB(ZuValue(name::auto_), ZuValue(1), ZuValue(2), ZuValue()));
    // The three components are good and only the alpha is not, so nothing may be stored before the
    // last argument has been checked.
    EXPECT_FALSE(c.setRGB(ZuValue(1), ZuValue(2), ZuValue(3), ZuValue(name::auto_)));
    EXPECT_EQ(c, before) << "a failed call leaves the colour";

    // Half a turn is 180 degrees, which at full saturation and half lightness is cyan.
    EXPECT_TRUE(c.setHSL(ZuValue(0.5, ZuUnitType::turn), ZuValue(100, ZuUnitType::percent),
                         ZuValue(50, ZuUnitType::percent), ZuValue()));
    EXPECT_EQ(c.getColorWord(), 0xFF00FFFFu);
    // A length is no angle, so a hue in points makes the call fail.
    EXPECT_FALSE(c.setHSL(ZuValue(10, ZuUnitType::pt), ZuValue(1), ZuValue(1), ZuValue()));

    // 100% counts as 1, so the result is the same pure black that plain numbers give.
    EXPECT_TRUE(c.setCMYK(ZuValue(0), ZuValue(0), ZuValue(0), ZuValue(100, ZuUnitType::percent), ZuValue()));
    EXPECT_TRUE(c.isK100());
    EXPECT_FALSE(c.setCMYK(ZuValue(0), ZuValue(0), ZuValue(0), ZuValue(u"x"), ZuValue()));
    EXPECT_EQ(ZuColor(ZuValue(name::navy)).getColorWord(), 0xFF000080u);
    EXPECT_TRUE(ZuColor(ZuValue(3, ZuUnitType::pt)).isInvalid());
}
