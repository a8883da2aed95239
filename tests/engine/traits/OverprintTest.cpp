// Overprint settings: texts in, flags out for the colours about to be drawn.
#include "Utf8.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "traits/QmOverprint.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;

// A lookup that finds no entry returns plain `none`, while an entry that matched also carries
// `nonzero` unless it says `zero`. So `none | nonzero` and `none` are different answers below: the
// first means a matching entry switched overprint off.
constexpr int none = QmOverprint::NoOverprint;
constexpr int stroke = QmOverprint::OverprintStroke;
constexpr int paint = QmOverprint::OverprintPaint;
constexpr int nonzero = QmOverprint::NonzeroMode;

// Lookups go through the colour parser, so a test can store a colour in one spelling and ask for
// it in another, such as `red` and `#FF0000`.
ZuColor color(const char16_t* text)
{
    return ZuCommonNS::ZuParser::parseColor(text).getColorValue();
}

TEST(Overprint, EmptySettings)
{
    for (const char16_t* text : {u"", u"auto", u" AUTO "}) {
        QmOverprint setting;
        // Red is stored first so that the next parse has something to replace. Without this step
        // the checks could not tell a reset from a setting that was empty all along.
        setting.parseOverprint(u"red");
        EXPECT_TRUE(setting.parseOverprint(text));
        EXPECT_TRUE(setting.empty());
        EXPECT_EQ(none, setting.getOverprint(color(u"red")));
    }
    // Keywords need a colour to belong to. With none in the text the parse returns false and
    // stores nothing.
    QmOverprint noColour;
    EXPECT_FALSE(noColour.parseOverprint(u"stroke paint"));
    EXPECT_TRUE(noColour.empty());
}

TEST(Overprint, Entries)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        const char16_t* text;
        bool parsed;
        const char16_t* colour;
        int flags;
    };
    // An entry without keywords means stroke, paint and nonzero. Naming `stroke` or `paint`
    // narrows it to that one, and `zero` takes away only the nonzero flag. In the last row the
    // second entry for red replaces the first, so the result is paint alone and not both.
    const Case cases[] = {
        {u"#FF0000", true, u"red", stroke | paint | nonzero},
        {u"red zero", true, u"#FF0000", stroke | paint},
        {u"Red FULL stroke", true, u"red", stroke},
        {u"rgb(0, 0, 255) paint nonzero", true, u"blue", paint | nonzero},
        {u"blue red paint", false, u"red", paint | nonzero}, // two colours: the later one
        {u"blue red paint", false, u"blue", none},
        {u"green none", true, u"green", none | nonzero},
        {u"bogus, red", false, u"red", stroke | paint | nonzero}, // an entry without a colour is dropped
        {u"red, bogus", false, u"red", stroke | paint | nonzero}, // as the last entry it ends the parse
        {u"red stroke, red paint", true, u"red", paint | nonzero},
    };
    for (const Case& c : cases) {
        // Each row gets a new setting, so entries of one row cannot answer the lookup of the next.
        QmOverprint setting;
        EXPECT_EQ(c.parsed, setting.parseOverprint(c.text)) << utf8(c.text);
        EXPECT_EQ(c.flags, setting.getOverprint(color(c.colour))) << utf8(c.text);
    }
}

TEST(Overprint, Groups)
{
    QmOverprint setting;
    EXPECT_TRUE(setting.parseOverprint(u"K100 stroke, all none"));
    // Black given as RGB and black given as pure K both fall under `K100`, and that group is
    // preferred to `all`, which would give `none | nonzero`.
    EXPECT_EQ(stroke | nonzero, setting.getOverprint(color(u"#000000")));
    EXPECT_EQ(stroke | nonzero, setting.getOverprint(color(u"device-cmyk(0, 0, 0, 1)")));
    EXPECT_EQ(none | nonzero, setting.getOverprint(color(u"#FF0000")));
    EXPECT_EQ(none, setting.getOverprint(color(u"rgba(0, 0, 0, 0.5)"))) << "colours with alpha never overprint";

    QmOverprint separations;
    EXPECT_TRUE(separations.parseOverprint(u"separation stroke, registration paint"));
    EXPECT_EQ(stroke | nonzero, separations.getOverprint(color(u"separation('Gold', 1)")));
    // The separation named `All` takes the `registration` entry when there is one. Further down,
    // with only `separation` set, the same colour falls back to that entry.
    EXPECT_EQ(paint | nonzero, separations.getOverprint(color(u"separation('All', 1)")));
    EXPECT_EQ(none, separations.getOverprint(color(u"#00FF00"))) << "no all group";
    QmOverprint separationsOnly;
    EXPECT_TRUE(separationsOnly.parseOverprint(u"separation stroke"));
    EXPECT_EQ(stroke | nonzero, separationsOnly.getOverprint(color(u"separation('All', 1)")));
}

TEST(Overprint, SeparationsCountByNameNotAlternates)
{
    QmOverprint setting;
    EXPECT_TRUE(setting.parseOverprint(u"separation('Gold', 1, 0, 0.2, 0.8, 0) paint, all stroke"));
    // The alternate colour values differ from the stored ones, and the second lookup has none, yet
    // both match on the name Gold. Silver has no entry of its own and ends in `all`.
    EXPECT_EQ(paint | nonzero, setting.getOverprint(color(u"separation('Gold', 1, 0.5, 0.5, 0.5, 0)")));
    EXPECT_EQ(paint | nonzero, setting.getOverprint(color(u"separation('Gold', 1)")));
    EXPECT_EQ(stroke | nonzero, setting.getOverprint(color(u"separation('Silver', 1)")));
}

TEST(Overprint, StoredColoursWithAlphaAndCopies)
{
    QmOverprint setting;
    EXPECT_TRUE(setting.parseOverprint(u"rgba(255, 0, 0, 0.5) stroke"));
    // The colour with alpha is accepted and stored, so the setting is not empty, but looking up
    // that very colour still yields no overprint.
    EXPECT_FALSE(setting.empty());
    EXPECT_EQ(none, setting.getOverprint(color(u"rgba(255, 0, 0, 0.5)")));

    QmOverprint original;
    original.parseOverprint(u"red stroke");
    QmOverprint copy(original);
    // The source is parsed again after the copy was made. Shared entries would show up as paint in
    // the copy.
    original.parseOverprint(u"red paint");
    EXPECT_EQ(stroke | nonzero, copy.getOverprint(color(u"red"))) << "copies are deep";
    copy = QmOverprint();
    EXPECT_TRUE(copy.empty());
    // Assignment is checked in both directions: an empty setting wipes the target, and a filled
    // one survives the later `clear()` of its source.
    copy = original;
    EXPECT_EQ(paint | nonzero, copy.getOverprint(color(u"red")));
    original.clear();
    EXPECT_TRUE(original.empty());
    EXPECT_FALSE(copy.empty());
}

} // namespace
} // namespace GyrEngine
