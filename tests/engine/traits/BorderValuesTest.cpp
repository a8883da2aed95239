// The border mix-in's value parsers: thickness lists, wave forms and corner rounding by style.
#include "common/ZuNames.h"
#include "traits/QmBorder.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;

// A border that belongs to no area: the parsers need none.
struct LooseBorder : QmBorder
{
};

// Reads exactly count entries, so the array must hold at least that many.
std::vector<double> numbers(const ZuValue* values, int count)
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(values[i].getRealValue());
    return out;
}

TEST(BorderThicknesses, AutoRepeatsAndAShortListRepeatsItsLast)
{
    struct Case
    {
        const char16_t* text;
        int count;
        bool ok;
        std::vector<double> values;
    };
    // In the first case auto takes over the 1 before it; alone, it gives 0.25 in all four places.
    // Surplus numbers are dropped, so only 1 and 2 of four are used, and a short list carries its
    // last number, 0.5, to the end.
    const Case cases[] = {
        {u"1 auto", 3, true, {1, 1, 1}},
        {u"auto", 4, true, {0.25, 0.25, 0.25, 0.25}},
        {u"1 2 3 4", 2, true, {1, 2}},
        {u"2 0.5", 4, true, {2, 0.5, 0.5, 0.5}},
    };
    LooseBorder border;
    for (const Case& c : cases) {
        // The caller provides the room: the parser gets a bare pointer and fills count entries, so
        // the array is made exactly that long.
        std::vector<ZuValue> out(std::size_t(c.count));
        ASSERT_EQ(border.getBorderThicknesses(ZuValue(c.text), out.data(), c.count), c.ok);
        EXPECT_EQ(numbers(out.data(), c.count), c.values);
    }
}

TEST(BorderThicknesses, UnusableListsAreRefused)
{
    LooseBorder border;
    // Each line is refused for one reason: a negative number, a blank text, a word after a good
    // number, no places to fill, and a null value.
    ZuValue out[3];
    EXPECT_FALSE(border.getBorderThicknesses(ZuValue(u"-1"), out, 3));
    EXPECT_FALSE(border.getBorderThicknesses(ZuValue(u"   "), out, 3));
    EXPECT_FALSE(border.getBorderThicknesses(ZuValue(u"1 solid"), out, 3));
    EXPECT_FALSE(border.getBorderThicknesses(ZuValue(u"1"), out, 0));
    EXPECT_FALSE(border.getBorderThicknesses(ZuValue(), out, 3));
}

TEST(BorderWaveForm, TokensReplaceTheDefaultsInOrder)
{
    LooseBorder border;
    QmBorder::BorderWaveForm form;
    // One token replaces only the first member; the other two keep their defaults, 0.125 and 0.5.
    ASSERT_TRUE(border.getBorderWaveForm(ZuValue(u"4"), &form));
    EXPECT_EQ(form.first.getRealValue(), 4);
    EXPECT_EQ(form.second.getRealValue(), 0.125);
    EXPECT_EQ(form.third.getRealValue(), 0.5);

    // The form is reused on purpose: its first member goes from 4 back to the default 6, so
    // nothing carries over from the last call. Each auto keeps its default, and the fourth token
    // is ignored.
    ASSERT_TRUE(border.getBorderWaveForm(ZuValue(u"auto auto 1 9"), &form));
    EXPECT_EQ(form.first.getRealValue(), 6);
    EXPECT_EQ(form.second.getRealValue(), 0.125);
    EXPECT_EQ(form.third.getRealValue(), 1);

    // A negative member fails, and what was read before it stays.
    EXPECT_FALSE(border.getBorderWaveForm(ZuValue(u"3 -2"), &form));
    // Only the 3 was read. The third member is 0.5 again, not the 1 from the call before, which
    // shows that the defaults are written before the tokens are parsed.
    EXPECT_EQ(form.first.getRealValue(), 3);
    EXPECT_EQ(form.second.getRealValue(), 0.125);
    EXPECT_EQ(form.third.getRealValue(), 0.5);
}

TEST(BorderRounding, DotsAnswerFalseAndWavesStaySquare)
{
    // The mode decides how a corner is treated: 0 goes with the false answer that getBorderRadius
    // gives for dotted sides, and -1 with the zero radius it gives for waves.
    for (ZuName style : {name::dotted, name::dashed, name::dot_dash, name::dot_dot_dash})
        EXPECT_EQ(QmBorder::getRoundingBorderMode(style), 0);
    for (ZuName style : {name::wave, name::double_wave, name::wavy, name::double_wavy})
        EXPECT_EQ(QmBorder::getRoundingBorderMode(style), -1);
    // Other styles answer 1, and so does the empty name, so a side without a style does not
    // prevent rounding.
    for (ZuName style : {ZuName(name::solid), ZuName(name::none), ZuName()})
        EXPECT_EQ(QmBorder::getRoundingBorderMode(style), 1);
}

} // namespace
} // namespace GyrEngine
