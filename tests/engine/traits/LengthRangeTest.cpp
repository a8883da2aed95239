// Length ranges, space-specifiers, conditional lengths and lengths per direction: values in, components out.
#include "common/ZuNames.h"
#include "common/ZuValue.h"
#include "traits/QmLengthBpIpDirection.h"
#include "traits/QmLengthConditional.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSpace.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace GyrEngine {

// Ranges print as (value, minimum, optimum, maximum) in failure messages.
void PrintTo(const QmLengthRange& r, std::ostream* out)
{
    *out << "(" << float(r.value) << ", " << float(r.minimum) << ", " << float(r.optimum) << ", " << float(r.maximum)
         << ")";
}

namespace {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

// NaN stands for an `auto` component throughout these tests.
const float nan = std::numeric_limits<float>::quiet_NaN();
// The largest finite float is what getDeviation returns, with the matching sign, when a range has
// no room in the wanted direction.
constexpr float farthest = std::numeric_limits<float>::max();

// Components equal exactly, NaN matching NaN.
bool same(float a, float b)
{
    // NaN compares unequal even to itself, so without the first half an expected auto component
    // could never match.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

::testing::AssertionResult isRange(const QmLengthRange& r, float v, float min, float opt, float max)
{
    // The arguments follow the order of the QmLengthRange constructor: value, minimum, optimum,
    // maximum.
    if (same(r.value, v) && same(r.minimum, min) && same(r.optimum, opt) && same(r.maximum, max))
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    std::ostringstream text;
    PrintTo(r, &text);
    // Returning a result with a text instead of a bool makes a failing EXPECT_TRUE show both
    // ranges.
    return failure << "got " << text.str() << ", expected (" << v << ", " << min << ", " << opt << ", " << max << ")";
}

ZuValue pt(float points)
{
    return ZuValue(ZuLength(points));
}

// An item with the empty name ZuName() is the unnamed item of the compound. It gives the
// components that have no item of their own.
ZuValue compound(std::initializer_list<std::pair<ZuName, ZuValue>> items)
{
    ZuValue value = ZuValue::makeCompound();
    for (const auto& [itemName, item] : items)
        value.setNamedItem(itemName, item);
    return value;
}

TEST(LengthRange, FromValues)
{
    // A single length fills all four components.
    EXPECT_TRUE(isRange(QmLengthRange(pt(4)), 4, 4, 4, 4));
    EXPECT_TRUE(isRange(QmLengthRange(ZuValue()), 0, 0, 0, 0)) << "the empty value is zero here";
    EXPECT_TRUE(isRange(QmLengthRange(ZuValue(name::auto_)), nan, nan, nan, nan));
    // A single negative length is not normalised.
    EXPECT_TRUE(isRange(QmLengthRange(pt(-2)), -2, -2, -2, -2));

    // The maximum copied from the unnamed item is raised to the optimum.
    EXPECT_TRUE(isRange(QmLengthRange(compound({{ZuName(), pt(3)}, {name::optimum, pt(5)}})), 5, 3, 5, 5));
    EXPECT_TRUE(isRange(
        QmLengthRange(compound({{name::minimum, pt(1)}, {name::optimum, pt(2)}, {name::maximum, pt(9)}})), 2, 1, 2, 9))
        << "all three given, the absent unnamed item matters not";
    // Without an unnamed item the components not given are auto, not 0.
    EXPECT_TRUE(isRange(QmLengthRange(compound({{name::maximum, pt(100)}})), nan, nan, nan, 100));
    EXPECT_TRUE(isRange(QmLengthRange(compound({{name::minimum, pt(50)}})), nan, 50, nan, nan));
    // The optimum also sets the value, and because there is an optimum the missing minimum becomes
    // 0. The missing maximum stays auto.
    EXPECT_TRUE(isRange(QmLengthRange(compound({{name::optimum, pt(10)}})), 10, 0, 10, nan));
    EXPECT_TRUE(
        isRange(QmLengthRange(compound({{ZuName(), pt(6)}, {name::minimum, ZuValue(name::auto_)}})), 6, 6, 6, 6))
        << "an item that is no number is not taken";
    // The minimum of 12 lies above the optimum and is brought down to 10. A maximum that is a NaN
    // length stays auto and is not raised to the optimum.
    EXPECT_TRUE(
        isRange(QmLengthRange(compound(
                    {{name::optimum, pt(10)}, {name::minimum, pt(12)}, {name::maximum, ZuValue(ZuLength(nan))}})),
                10, 10, 10, nan));
}

TEST(LengthRange, ValuesRoundTrip)
{
    // A range with four equal components is written as one plain number, not as a compound.
    const ZuValue plain = QmLengthRange::fixed(7).toQmValue();
    EXPECT_TRUE(plain.isReal());
    EXPECT_EQ(7.0f, plain.getLengthValue());

    // The three ranges have a value equal to the optimum, a value different from it, and an auto
    // value beside a set optimum.
    for (const QmLengthRange& range :
         {QmLengthRange(4, 1, 4, 9), QmLengthRange(5, 1, 4, 9), QmLengthRange(nan, 0, 10, nan)}) {
        const ZuValue value = range.toQmValue();
        ASSERT_TRUE(value.isCompound());
        // The unnamed item is written only where the value differs from the optimum, with two
        // autos counting as equal.
        EXPECT_EQ(!same(range.value, range.optimum), value.hasNamedItem(ZuName()));
        // Reading a compound back, the optimum sets the value as well.
        EXPECT_TRUE(isRange(QmLengthRange(value), range.optimum, range.minimum, range.optimum, range.maximum));
    }
}

TEST(LengthRange, Normalize)
{
    struct Case
    {
        QmLengthRange in;
        QmLengthRange out;
    };
    // The optimum is the fixed point: a minimum of 12 comes down to 10 and a maximum of 8 goes up
    // to 10, while the value is left alone. Bounds 0.001 away from the optimum snap to it, and
    // bounds 0.01 away stay.
    const Case cases[] = {
        {{nan, nan, 10, nan}, {nan, 0, 10, nan}}, // the value and an auto maximum stay
        {{1, 12, 10, 8}, {1, 10, 10, 10}},
        {{1, 9.9999999f, 10, 10.0000001f}, {1, 10, 10, 10}},
        {{1, 9.999f, 10, 10.001f}, {1, 10, 10, 10}}, // within the length tolerance
        {{1, 9.99f, 10, 10.01f}, {1, 9.99f, 10, 10.01f}},
        {{3, 1, nan, 2}, {3, 1, nan, 2}}, // nothing without an optimum
    };
    for (const Case& c : cases) {
        // normalize changes the range in place and the table is const, so each row is worked on as
        // a copy.
        QmLengthRange r = c.in;
        r.normalize();
        EXPECT_TRUE(isRange(r, c.out.value, c.out.minimum, c.out.optimum, c.out.maximum));
    }
}

TEST(LengthRange, NormalizeZeroDefault)
{
    struct Case
    {
        QmLengthRange in;
        QmLengthRange out;
    };
    // With an auto value, 0 is taken and then moved into the bounds: up to a minimum of 2, down to
    // a maximum of -2, or left at 0 below a maximum of 4. The old optimum of 7 is overwritten each
    // time, and an auto maximum stays auto.
    const Case cases[] = {
        {{nan, 2, 7, 9}, {2, 2, 2, 9}},           {{nan, nan, 7, -2}, {-2, -2, -2, -2}},
        {{nan, nan, 7, 4}, {0, 0, 0, 4}},         {{nan, nan, nan, nan}, {0, 0, 0, nan}},
        {{3, nan, nan, nan}, {3, nan, nan, nan}}, // a set value: nothing
    };
    for (const Case& c : cases) {
        QmLengthRange r = c.in;
        r.normalizeZeroDefault();
        EXPECT_TRUE(isRange(r, c.out.value, c.out.minimum, c.out.optimum, c.out.maximum));
    }
}

TEST(LengthRange, Arithmetic)
{
    // The sums are 2, 7, 4 and 5; the minimum of 7 is then lowered to the optimum of 4.
    EXPECT_TRUE(isRange(QmLengthRange(1, 2, 3, 4) + QmLengthRange(1, 5, 1, 1), 2, 4, 4, 5)) << "normalised";
    EXPECT_TRUE(isRange(QmLengthRange(1, 2, 3, nan) + QmLengthRange(1, 1, 1, 1), 2, 3, 4, nan));

    // The value stays auto although 5 is added to it, the minimum is 1 + 5, the optimum is lost to
    // the NaN addend, and the maximum is 3 + 5.
    QmLengthRange r(nan, 1, 2, 3);
    r += QmLengthRange(5, 5, nan, 5);
    EXPECT_TRUE(isRange(r, nan, 6, nan, 8)) << "auto stays auto; a NaN addend makes NaN";
    r = QmLengthRange(4, 4, 4, 4);
    // Each component is subtracted from its counterpart, which leaves a maximum of -1 below the
    // minimum of 2. A caller that needs ordered bounds has to normalise afterwards.
    r -= QmLengthRange(1, 2, 3, 5);
    EXPECT_TRUE(isRange(r, 3, 2, 1, -1)) << "not normalised";
}

TEST(LengthRange, Tests)
{
    EXPECT_TRUE(QmLengthRange::fixed(0).isAllZero());
    // An auto component is not zero, so the strict test fails on it and only isAllZeroOrAuto
    // accepts it.
    EXPECT_FALSE(QmLengthRange(0, 0, 0, nan).isAllZero());
    EXPECT_TRUE(QmLengthRange(0, 0, 0, nan).isAllZeroOrAuto());
    EXPECT_FALSE(QmLengthRange(0, 0, 0.5f, nan).isAllZeroOrAuto());
    EXPECT_TRUE(QmLengthRange::allAuto().isAllAuto());
    EXPECT_FALSE(QmLengthRange(nan, nan, 0, nan).isAllAuto());
    // The limit is inclusive and applies to the absolute value, so 0.1 and -0.1 both pass. An auto
    // component fails, as the third check shows.
    EXPECT_TRUE(QmLengthRange(0.1f, -0.1f, 0, 0.05f).isAllAlmostZero(0.1f));
    EXPECT_FALSE(QmLengthRange(0.2f, 0, 0, 0).isAllAlmostZero(0.1f));
    EXPECT_FALSE(QmLengthRange(0, 0, 0, nan).isAllAlmostZero(0.1f));
    // A difference of 0.001 still counts as equal, as in normalize. An auto value makes the range
    // not fixed even when the other three agree.
    EXPECT_TRUE(QmLengthRange(5, 5.001f, 5, 5).isFixed());
    EXPECT_FALSE(QmLengthRange(5, 4, 5, 5).isFixed());
    EXPECT_FALSE(QmLengthRange(nan, 5, 5, 5).isFixed());
}

TEST(LengthRange, Deviation)
{
    // Deviation is the distance from the optimum as a share of the room on that side: (7 - 10) /
    // (10 - 4) is -0.5 and (15 - 10) / (20 - 10) is 0.5. The value component of 0 plays no part.
    const QmLengthRange r(0, 4, 10, 20);
    EXPECT_EQ(-0.5f, r.getDeviation(7));
    EXPECT_EQ(0.5f, r.getDeviation(15));
    EXPECT_EQ(0.0f, r.getDeviation(10));
    // The inverse of getDeviation: 10 - 0.5 * 6 is 7 and 10 + 0.5 * 10 is 15.
    EXPECT_EQ(7.0f, r.getLengthByDeviation(-0.5f));
    EXPECT_EQ(15.0f, r.getLengthByDeviation(0.5f));
    EXPECT_EQ(10.0f, r.getLengthByDeviation(0));

    // The optimum equals the minimum here, so the share would be a division by zero. The result is
    // the largest finite float, not an infinity.
    EXPECT_EQ(-farthest, QmLengthRange(0, 10, 10, 20).getDeviation(5)) << "no room to shrink";
    EXPECT_EQ(farthest, QmLengthRange(0, 4, 10, 10).getDeviation(15)) << "no room to stretch";
    EXPECT_EQ(0.0f, QmLengthRange(0, 4, 10, nan).getDeviation(15)) << "an auto maximum";
    // An auto bound on the side in question, or an auto optimum, gives no scale to measure by, and
    // the deviation is 0.
    EXPECT_EQ(0.0f, QmLengthRange(0, nan, 10, 20).getDeviation(5));
    EXPECT_EQ(0.0f, QmLengthRange(0, 4, nan, 20).getDeviation(5));
    // With no room, or with an auto maximum as in the next check, the length stays at the optimum
    // whatever the deviation.
    EXPECT_EQ(10.0f, QmLengthRange(0, 10, 10, 20).getLengthByDeviation(-1));
    EXPECT_EQ(10.0f, QmLengthRange(0, 4, 10, nan).getLengthByDeviation(2));
}

TEST(LengthRange, LargerAndSmaller)
{
    // Auto on either side gives way to the set number: the value takes 3 and the minimum keeps 1.
    // The other two take the larger of 5 and 6 and of 9 and 2.
    QmLengthRange r(nan, 1, 5, 9);
    r.toLargerEachValue({3, nan, 6, 2});
    EXPECT_TRUE(isRange(r, 3, 1, 6, 9));
    r = QmLengthRange(nan, 1, 5, 9);
    r.toSmallerEachValue({3, nan, 6, 2});
    // Each component is handled by itself, so the maximum of 2 ends up below the optimum of 5;
    // nothing is normalised.
    EXPECT_TRUE(isRange(r, 3, 1, 5, 2));
}

TEST(LengthRange, LimitMinMax)
{
    QmLengthRange r = QmLengthRange::allAuto();
    // An upper limit of 8 also fills the auto value and optimum, while the minimum has no limit
    // and stays auto. The lower limit of 2 below works the same way from the other end.
    r.limitMinMaxValue({0, nan, 0, 8});
    EXPECT_TRUE(isRange(r, 8, nan, 8, 8));
    r = QmLengthRange::allAuto();
    r.limitMinMaxValue({0, 2, 0, nan});
    EXPECT_TRUE(isRange(r, 2, 2, 2, nan));
    // The value 12 and the maximum 20 come down to 10, the minimum 1 goes up to 3, and the optimum
    // 9 already lies between the limits.
    r = QmLengthRange(12, 1, 9, 20);
    r.limitMinMaxValue({99, 3, 99, 10});
    EXPECT_TRUE(isRange(r, 10, 3, 9, 10)) << "the limits' value and optimum are not used";
}

TEST(LengthRange, NonNegative)
{
    // Negative components become 0 and an auto maximum stays auto. The third row is the exception
    // to watch: with a minimum, optimum and maximum that are not negative, a value of -1 is kept.
    const std::pair<QmLengthRange, QmLengthRange> cases[] = {
        {{-1, -3, -2, 5}, {0, 0, 0, 5}},
        {{-1, -3, -2, -1}, {0, 0, 0, 0}},
        {{-1, 2, 3, 4}, {-1, 2, 3, 4}},
        {{1, -3, 2, nan}, {1, 0, 2, nan}},
    };
    for (const auto& [in, out] : cases) {
        QmLengthRange r = in;
        r.toNonNegative();
        EXPECT_TRUE(isRange(r, out.value, out.minimum, out.optimum, out.maximum));
    }
}

TEST(LengthRange, UnionAndIntersection)
{
    // A union takes the smaller minimum and the larger maximum. An auto component is filled from
    // the other range.
    QmLengthRange r(nan, 2, nan, 8);
    r.unionRange({3, 1, 5, 10});
    EXPECT_TRUE(isRange(r, 3, 1, 5, 10));
    // The optimum of 4 stays although the other range has 5: a value or optimum that is already
    // set is not replaced.
    r = QmLengthRange(nan, nan, 4, nan);
    r.unionRange({3, 1, 5, nan});
    EXPECT_TRUE(isRange(r, 3, 1, 4, nan)) << "an auto maximum on both sides stays auto";

    // An intersection takes the larger minimum, 3, and the smaller maximum, 6, and keeps the value
    // and optimum that are set.
    r = QmLengthRange(4, 2, 4, 8);
    r.intersectRange({3, 3, 5, 6});
    EXPECT_TRUE(isRange(r, 4, 3, 4, 6));
    r = QmLengthRange(4, nan, 4, nan);
    r.intersectRange({3, 1, 5, 6});
    EXPECT_TRUE(isRange(r, 4, 1, 4, 6)) << "auto counts as unset, not as unbounded";
    // The larger minimum would be 6, above the optimum of 4, so it ends at 4 and the range stays
    // in order.
    r = QmLengthRange(4, 1, 4, 5);
    r.intersectRange({0, 6, 0, 9});
    EXPECT_TRUE(isRange(r, 4, 4, 4, 5)) << "a minimum above the optimum is brought down again";
}

// --- Spaces.

TEST(Space, KindDefaults)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        QmSpace::SSType kind;
        std::int32_t precedence;
        bool discard, keep, autoConditionality;
    };
    // The kind alone decides these flags and the precedence, since the length passed in is a plain
    // one without precedence or conditionality items.
    const Case cases[] = {
        {QmSpace::SSNormal, 0, true, false, false},
        {QmSpace::SSLineHeight, QmSpace::s_nearForcePrecedence, false, false, false},
        {QmSpace::SSLetterSpacing, QmSpace::s_nearForcePrecedence, true, false, false},
        {QmSpace::SSPunctuationSpace, 0, true, false, false},
        {QmSpace::SSFixed, QmSpace::s_forcePrecedence, false, false, false},
        {QmSpace::SSCssMarginAuto, 0, true, true, true},
        {QmSpace::SSCssMarginKeep, QmSpace::s_nearForcePrecedence, true, true, false},
        {static_cast<QmSpace::SSType>(40), 0, true, false, false}, // an unknown kind is normal
    };
    for (const Case& c : cases) {
        const QmSpace space(pt(3), c.kind);
        EXPECT_EQ(c.precedence, space.precedence) << int(c.kind);
        EXPECT_EQ(c.discard, space.discard) << int(c.kind);
        EXPECT_EQ(c.keep, space.keep) << int(c.kind);
        EXPECT_EQ(c.autoConditionality, space.autoConditionality) << int(c.kind);
        // The kind has no effect on the range: a plain length of 3 fills it the same way in every
        // row.
        EXPECT_TRUE(isRange(space.range, 3, 3, 3, 3));
    }
}

TEST(Space, InitFillsAutoComponents)
{
    QmSpace space;
    // The set optimum of 4 does not survive: the auto value becomes 0, the optimum follows it, and
    // both bounds follow the optimum.
    space.range = {nan, nan, 4, nan};
    space.init(QmSpace::SSNormal);
    EXPECT_TRUE(isRange(space.range, 0, 0, 0, 0)) << "an auto value takes 0 for value and optimum";

    // The auto minimum of a positive space becomes 0, so it may shrink to nothing, and the auto
    // maximum becomes the optimum. The flag records that the maximum was not given, which
    // assignment uses later.
    space.range = {5, nan, nan, nan};
    space.init(QmSpace::SSNormal);
    EXPECT_TRUE(isRange(space.range, 5, 0, 5, 5));
    EXPECT_TRUE(space.maximumWasAuto);
    EXPECT_EQ(5.0f, space.initialOptimum);

    space.range = {-5, nan, nan, nan};
    space.init(QmSpace::SSNormal);
    EXPECT_TRUE(isRange(space.range, -5, -5, -5, 0)) << "a negative space may grow to zero";
    // The same object is initialised again, so init has to clear the flag when a maximum is given
    // and not merely set it when one is missing.
    space.range = {-5, -6, -5, -4};
    space.init(QmSpace::SSNormal);
    EXPECT_FALSE(space.maximumWasAuto);
}

TEST(Space, PrecedenceAndConditionalityFromValues)
{
    // `force` lifts a normal space from precedence 0 to the forcing one.
    const QmSpace forced(compound({{ZuName(), pt(2)}, {name::precedence, ZuValue(name::force)}}), QmSpace::SSNormal);
    EXPECT_EQ(QmSpace::s_forcePrecedence, forced.precedence);
    const QmSpace letter(compound({{ZuName(), pt(2)}, {name::precedence, ZuValue(name::force)}}),
                         QmSpace::SSLetterSpacing);
    EXPECT_EQ(QmSpace::s_nearForcePrecedence, letter.precedence) << "near-force is not raised by force";
    const QmSpace nearForce(compound({{name::precedence, ZuValue(name::near_force)}}), QmSpace::SSNormal);
    EXPECT_EQ(QmSpace::s_nearForcePrecedence, nearForce.precedence);
    // A number replaces the precedence of the kind outright, even the forcing one that SSFixed
    // starts with.
    const QmSpace numbered(compound({{name::precedence, ZuValue(std::int32_t(7))}}), QmSpace::SSFixed);
    EXPECT_EQ(7, numbered.precedence);

    struct Case
    {
        ZuValue conditionality;
        bool discard, keep, autoConditionality;
    };
    // The kind used below starts with all three flags set, so each row shows which of them its
    // keyword clears. `keep` implies discard, and `auto` implies both keep and discard.
    const Case cases[] = {
        {ZuValue(name::retain), false, false, false},
        {ZuValue(name::discard), true, false, false},
        {ZuValue(name::keep), true, true, false},
        {ZuValue(name::auto_), true, true, true},
    };
    for (const Case& c : cases) {
        const QmSpace space(compound({{ZuName(), pt(1)}, {name::conditionality, c.conditionality}}),
                            QmSpace::SSCssMarginAuto);
        EXPECT_EQ(c.discard, space.discard);
        EXPECT_EQ(c.keep, space.keep);
        EXPECT_EQ(c.autoConditionality, space.autoConditionality);
    }
    // Another keyword is conditional and leaves keep and auto as the kind set them.
    const QmSpace other(compound({{name::conditionality, ZuValue(name::none)}}), QmSpace::SSLineHeight);
    EXPECT_TRUE(other.discard);
    EXPECT_FALSE(other.keep);
}

TEST(Space, ValuesRoundTrip)
{
    QmSpace space(compound({{name::minimum, pt(1)},
                            {name::optimum, pt(2)},
                            {name::maximum, pt(4)},
                            {name::conditionality, ZuValue(name::keep)}}),
                  QmSpace::SSCssMarginKeep);
    const ZuValue value = space.toQmValue();
    EXPECT_EQ(ZuValue(name::keep), value.getNamedItem(name::conditionality));
    EXPECT_EQ(ZuValue(name::near_force), value.getNamedItem(name::precedence));
    EXPECT_FALSE(value.hasNamedItem(ZuName())) << "the value equals the optimum";
    // Read back as SSNormal, which by itself has precedence 0 and no keep, so both must come from
    // the written items and not from the kind.
    const QmSpace back(value, QmSpace::SSNormal);
    EXPECT_TRUE(isRange(back.range, 2, 1, 2, 4));
    EXPECT_EQ(QmSpace::s_nearForcePrecedence, back.precedence);
    EXPECT_TRUE(back.keep);

    // The value now differs from the optimum of 2, so the unnamed item has to appear. With all
    // three conditionality flags cleared, the keyword written is `retain`.
    space.range.value = 3;
    space.precedence = QmSpace::s_forcePrecedence;
    space.autoConditionality = false;
    space.keep = false;
    space.discard = false;
    const ZuValue moved = space.toQmValue();
    EXPECT_EQ(3.0f, moved.getNamedItem(ZuName()).getLengthValue());
    EXPECT_EQ(ZuValue(name::force), moved.getNamedItem(name::precedence));
    EXPECT_EQ(ZuValue(name::retain), moved.getNamedItem(name::conditionality));

    // Suppression overrides what the space holds: the components are written as 0 and
    // getLengthRange returns zeros as well.
    space.suppressed = true;
    const ZuValue zero = space.toQmValue();
    EXPECT_EQ(0.0f, zero.getNamedItem(name::maximum).getLengthValue());
    EXPECT_EQ(0.0f, zero.getNamedItem(name::optimum).getLengthValue());
    EXPECT_FALSE(zero.hasNamedItem(ZuName())) << "a suppressed space writes no value";
    EXPECT_TRUE(space.getLengthRange().isAllZero());
}

TEST(Space, AssignmentKeepsTheStretch)
{
    // The stretch of this space is its maximum less its optimum, 5 - 2 = 3, and it is what the
    // assignment below carries over.
    QmSpace target(compound({{name::minimum, pt(1)}, {name::optimum, pt(2)}, {name::maximum, pt(5)}}),
                   QmSpace::SSNormal);
    QmSpace source;
    source.range = {4, nan, nan, nan};
    source.init(QmSpace::SSNormal); // the auto maximum becomes the optimum
    ASSERT_TRUE(source.maximumWasAuto);
    // Assignment is not a plain copy: because the maximum of the source was auto, the target gets
    // the new optimum plus its own old stretch, 4 + 3 = 7.
    target = source;
    EXPECT_TRUE(isRange(target.range, 4, 0, 4, 7)) << "4 plus the old stretch of 3";

    // A space made from a plain length has a set maximum, so assigning it takes the maximum as it
    // is and drops the old stretch.
    QmSpace plain(pt(6), QmSpace::SSNormal);
    target = plain;
    EXPECT_TRUE(isRange(target.range, 6, 6, 6, 6));
    // Copy construction has no earlier stretch to keep, so the maximum stays 4. Swapping a
    // construction for an assignment can thus change the result.
    const QmSpace copy(source); // a copy is plain
    EXPECT_TRUE(isRange(copy.range, 4, 0, 4, 4));
}

TEST(Space, TrimmingSpace)
{
    // On letter spacing the trim is added to the space, 2 - 1 = 1, while the auto minimum stays
    // auto. The kind changes to that of the trim and the space is no longer discarded.
    QmSpace letter(pt(2), QmSpace::SSLetterSpacing);
    letter.range.minimum = nan;
    letter.setTrimmingSpace(-1, QmSpace::SSPunctuationTrim);
    EXPECT_TRUE(isRange(letter.range, 1, nan, 1, 1));
    EXPECT_EQ(QmSpace::SSPunctuationTrim, letter.kind);
    EXPECT_FALSE(letter.discard);
    EXPECT_EQ(2.0f, letter.initialOptimum) << "the initial optimum stays";

    QmSpace normal(compound({{name::minimum, pt(1)}, {name::optimum, pt(2)}, {name::maximum, pt(5)}}),
                   QmSpace::SSNormal);
    // On a normal space the trim replaces the length: value, optimum and minimum become 3, and the
    // maximum is 3 plus the old maximum of 5.
    normal.setTrimmingSpace(3, QmSpace::SSPunctuationTrim);
    EXPECT_TRUE(isRange(normal.range, 3, 3, 3, 8)) << "a widening keeps the old maximum as stretch";
    EXPECT_EQ(3.0f, normal.initialOptimum);

    // For a negative trim the old minimum of -4 is kept because it is smaller than -3, and the
    // maximum follows the trim.
    normal = QmSpace(compound({{name::minimum, pt(-4)}, {name::optimum, pt(2)}}), QmSpace::SSNormal);
    normal.setTrimmingSpace(-3, QmSpace::SSPunctuationTrim);
    EXPECT_TRUE(isRange(normal.range, -3, -4, -3, -3)) << "a narrowing keeps the smaller old minimum";

    // Line height and fixed spaces refuse the trim altogether, so the kind has to stay as well as
    // the range.
    for (const QmSpace::SSType kind : {QmSpace::SSLineHeight, QmSpace::SSFixed}) {
        QmSpace other(pt(2), kind);
        other.setTrimmingSpace(1, QmSpace::SSPunctuationTrim);
        EXPECT_TRUE(isRange(other.range, 2, 2, 2, 2));
        EXPECT_EQ(kind, other.kind);
    }
    // A trim of 0 changes nothing, not even the kind.
    QmSpace untouched(pt(2), QmSpace::SSWordSpacing);
    untouched.setTrimmingSpace(0, QmSpace::SSPunctuationTrim);
    EXPECT_EQ(QmSpace::SSWordSpacing, untouched.kind);
}

TEST(Space, TextSpace)
{
    // The text space is added component by component: 2 + 1 for value and optimum, 2 + 0 for the
    // minimum. The auto maximum stays auto although 3 is added, and kind and precedence become
    // those of word spacing.
    QmSpace word(pt(2), QmSpace::SSNormal);
    word.range.maximum = nan;
    word.addTextSpace(compound({{name::minimum, pt(0)}, {name::optimum, pt(1)}, {name::maximum, pt(3)}}),
                      QmSpace::SSWordSpacing);
    EXPECT_TRUE(isRange(word.range, 3, 2, 3, nan));
    EXPECT_EQ(QmSpace::SSWordSpacing, word.kind);
    EXPECT_EQ(QmSpace::s_nearForcePrecedence, word.precedence);

    // A line height space takes no text space: range and kind stay as they were.
    QmSpace line(pt(2), QmSpace::SSLineHeight);
    line.addTextSpace(pt(5), QmSpace::SSLetterSpacing);
    EXPECT_TRUE(isRange(line.range, 2, 2, 2, 2));
    EXPECT_EQ(QmSpace::SSLineHeight, line.kind);
}

// --- Conditional lengths and lengths per direction.

TEST(LengthConditional, FromValues)
{
    // The second argument is the discard flag to use when the value has no conditionality item.
    const QmLengthConditional empty(ZuValue(), false);
    EXPECT_EQ(0.0f, empty.length);
    EXPECT_FALSE(empty.discard) << "the caller's default";
    const QmLengthConditional plain(pt(3), true);
    EXPECT_EQ(3.0f, plain.length);
    EXPECT_TRUE(plain.discard);
    // The `length` item wins over the unnamed one, 4 over 2, and the conditionality item wins over
    // the default passed in.
    const QmLengthConditional retained(
        compound({{ZuName(), pt(2)}, {name::length, pt(4)}, {name::conditionality, ZuValue(name::retain)}}), true);
    EXPECT_EQ(4.0f, retained.length);
    EXPECT_FALSE(retained.discard);
    // A compound with neither a length nor an unnamed item has length 0.
    const QmLengthConditional discarded(compound({{name::conditionality, ZuValue(name::discard)}}), false);
    EXPECT_EQ(0.0f, discarded.length);
    EXPECT_TRUE(discarded.discard);

    QmLengthConditional width = retained;
    // Written before the width is suppressed, so reading it back further down still gives 4.
    ZuValue value = width.toQmValue();
    EXPECT_EQ(4.0f, value.getNamedItem(name::length).getLengthValue());
    EXPECT_EQ(ZuValue(name::retain), value.getNamedItem(name::conditionality));
    width.suppressed = true;
    EXPECT_EQ(0.0f, width.toQmValue().getNamedItem(name::length).getLengthValue());
    // The default passed is true, so the false result can only come from the written `retain`.
    const QmLengthConditional back(value, true);
    EXPECT_EQ(4.0f, back.length);
    EXPECT_FALSE(back.discard);
}

TEST(LengthBpIpDirection, FromValues)
{
    // A plain length holds for both directions.
    const QmLengthBpIpDirection both(pt(2));
    EXPECT_EQ(2.0f, both.blockProgression);
    EXPECT_EQ(2.0f, both.inlineProgression);
    // With no unnamed item to fall back on, the direction not given is 0.
    const QmLengthBpIpDirection one(compound({{name::inline_progression_direction, pt(5)}}));
    EXPECT_EQ(0.0f, one.blockProgression);
    EXPECT_EQ(5.0f, one.inlineProgression);
    // The unnamed item stands in only for the direction without its own item: inline takes 1,
    // block keeps its 3.
    const QmLengthBpIpDirection two(compound({{ZuName(), pt(1)}, {name::block_progression_direction, pt(3)}}));
    EXPECT_EQ(3.0f, two.blockProgression);
    EXPECT_EQ(1.0f, two.inlineProgression);
    // Braces are needed here: with parentheses this line would declare a function instead of an
    // object.
    const QmLengthBpIpDirection none{ZuValue()};
    EXPECT_EQ(0.0f, none.blockProgression);
}

} // namespace
} // namespace GyrEngine
