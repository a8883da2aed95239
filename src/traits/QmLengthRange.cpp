// Length ranges: construction from property values, arithmetic, tests and the limits of layout.
#include "traits/QmLengthRange.h"

#include "common/ZuNames.h"
#include "common/ZuValue.h"

#include <array>
#include <cmath>
#include <limits>

namespace GyrEngine {

using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;
namespace name = ZuCommonNS::name;

namespace {

// NaN stands for an auto component. An ordering comparison with NaN is false, and the methods
// below build on that, so rewriting a test as its opposite can change what auto does.
bool isSet(float length)
{
    return !std::isnan(length);
}

// The components in their order, for the operations that treat all four alike.
template <class Range> auto components(Range& range)
{
    return std::array{&range.value, &range.minimum, &range.optimum, &range.maximum};
}

} // namespace

ZuLength QmLengthRange::lengthOf(const ZuValue& value)
{
    return value.isEmpty() ? ZuLength(0.0f) : ZuLength(value);
}

QmLengthRange::QmLengthRange(const ZuValue& value)
{
    if (!value.isCompound()) {
        *this = fixed(lengthOf(value));
        return;
    }
    // The unnamed item, when there is one, stands for the components not given; without it they are auto.
    const ZuValue& base = value.getNamedItem(ZuName());
    *this = base.isEmpty() ? allAuto() : fixed(lengthOf(base));
    if (const ZuValue& item = value.getNamedItem(name::minimum); item.isNumber())
        minimum = lengthOf(item);
    // The optimum also becomes the value, in place of the one from the unnamed item; this-> is
    // needed because the parameter has the same name. An item that is not a number leaves both as
    // they were.
    if (const ZuValue& item = value.getNamedItem(name::optimum); item.isNumber())
        optimum = this->value = lengthOf(item);
    if (const ZuValue& item = value.getNamedItem(name::maximum); item.isNumber())
        maximum = lengthOf(item);
    normalize();
}

ZuValue QmLengthRange::toQmValue() const
{
    if (isSet(value) && nearlyEqual(value, minimum) && nearlyEqual(minimum, optimum) && nearlyEqual(optimum, maximum))
        return ZuValue(value);
    ZuValue compound = ZuValue::makeCompound();
    compound.setNamedItem(name::minimum, ZuValue(minimum));
    compound.setNamedItem(name::optimum, ZuValue(optimum));
    compound.setNamedItem(name::maximum, ZuValue(maximum));
    if (!nearlyEqual(value, optimum))
        compound.setNamedItem(ZuName(), ZuValue(value));
    return compound;
}

bool QmLengthRange::isAllZero() const
{
    // An auto component makes this false, since NaN does not equal 0; isAllZeroOrAuto accepts it.
    return value == 0.0f && minimum == 0.0f && optimum == 0.0f && maximum == 0.0f;
}

bool QmLengthRange::isAllZeroOrAuto() const
{
    for (const ZuLength* c : components(*this))
        if (isSet(*c) && *c != 0.0f)
            return false;
    return true;
}

bool QmLengthRange::isAllAuto() const
{
    for (const ZuLength* c : components(*this))
        if (isSet(*c))
            return false;
    return true;
}

bool QmLengthRange::isAllAlmostZero(float tolerance) const
{
    // Tested as not inside the tolerance, so auto fails. A test for outside it would let NaN
    // through.
    for (const ZuLength* c : components(*this))
        if (!(*c >= -tolerance && *c <= tolerance))
            return false;
    return true;
}

bool QmLengthRange::isFixed() const
{
    return isSet(value) && nearlyEqual(value, minimum) && nearlyEqual(minimum, optimum) &&
           nearlyEqual(optimum, maximum);
}

// Position of the length on a scale where the minimum is -1, the optimum 0 and the maximum 1. With
// 8, 10 and 14, a length of 9 gives -1 / 2 = -0.5, 12 gives 2 / 4 = 0.5 and 16 gives 1.5, since
// nothing is clamped. An auto optimum, or an auto limit on the length's side, gives 0.
float QmLengthRange::getDeviation(ZuLength length) const
{
    constexpr float noRoom = std::numeric_limits<float>::max();
    if (!isSet(optimum) || nearlyEqual(length, optimum))
        return 0.0f;
    if (optimum > length) {
        if (!isSet(minimum))
            return 0.0f;
        const float shrink = optimum - minimum;
        return nearlyEqual(shrink, 0.0f) ? -noRoom : (length - optimum) / shrink;
    }
    if (!isSet(maximum))
        return 0.0f;
    const float stretch = maximum - optimum;
    return nearlyEqual(stretch, 0.0f) ? noRoom : (length - optimum) / stretch;
}

ZuLength QmLengthRange::getLengthByDeviation(float deviation) const
{
    if (nearlyEqual(deviation, 0.0f))
        return optimum;
    const ZuLength limit = deviation < 0 ? minimum : maximum;
    if (!isSet(limit))
        return optimum;
    const float span = deviation < 0 ? optimum - minimum : maximum - optimum;
    if (nearlyEqual(span, 0.0f))
        return optimum;
    // Reverses getDeviation: with 8, 10 and 14, -0.5 gives 10 - 0.5 * 2 = 9. A side without room
    // has returned the optimum above, so the huge deviation that getDeviation reports for it is
    // not multiplied.
    return optimum + deviation * span;
}

QmLengthRange& QmLengthRange::toLargerEachValue(const QmLengthRange& other)
{
    auto mine = components(*this);
    auto theirs = components(other);
    // An auto component takes the other range's; an auto one in the other range compares false and
    // replaces nothing that is set.
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!isSet(*mine[i]) || *theirs[i] > *mine[i])
            *mine[i] = *theirs[i];
    return *this;
}

QmLengthRange& QmLengthRange::toSmallerEachValue(const QmLengthRange& other)
{
    auto mine = components(*this);
    auto theirs = components(other);
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (!isSet(*mine[i]) || *theirs[i] < *mine[i])
            *mine[i] = *theirs[i];
    return *this;
}

QmLengthRange& QmLengthRange::limitMinMaxValue(const QmLengthRange& limits)
{
    const auto lowerTo = [](ZuLength& c, ZuLength limit) {
        if (!isSet(c) || c > limit)
            c = limit;
    };
    const auto raiseTo = [](ZuLength& c, ZuLength limit) {
        if (!isSet(c) || c < limit)
            c = limit;
    };
    // The maximum is applied before the minimum, so the minimum wins where the limits cross: a
    // fixed 10 with a largest length of 5 and a smallest of 8 falls to 5 and is then raised to 8.
    if (const ZuLength top = limits.maximum; isSet(top)) {
        lowerTo(value, top);
        if (minimum > top) // an auto minimum has no bound to exceed
            minimum = top;
        lowerTo(optimum, top);
        lowerTo(maximum, top);
    }
    if (const ZuLength bottom = limits.minimum; isSet(bottom)) {
        raiseTo(value, bottom);
        raiseTo(minimum, bottom);
        raiseTo(optimum, bottom);
        if (maximum < bottom) // an auto maximum stays unbounded
            maximum = bottom;
    }
    return *this;
}

void QmLengthRange::toNonNegative()
{
    // Written as a negation so that an auto minimum leaves here too; the value and the optimum are
    // then not looked at.
    if (!(minimum < 0.0f))
        return;
    // The whole range lies below zero, so it collapses to 0. An auto maximum fails the test and
    // stays auto.
    if (maximum < 0.0f) {
        *this = fixed(0.0f);
        return;
    }
    minimum = 0.0f;
    if (value < 0.0f)
        value = 0.0f;
    if (optimum < 0.0f)
        optimum = 0.0f;
}

// The limits of a union or an intersection are chosen by the caller; the optimum and the value are only filled in.
void QmLengthRange::combineWith(const QmLengthRange& other, bool takeMinimum, bool takeMaximum)
{
    if (!isSet(minimum) || takeMinimum)
        minimum = other.minimum;
    if (!isSet(maximum) || takeMaximum)
        maximum = other.maximum;
    if (!isSet(optimum))
        optimum = other.optimum;
    if (!isSet(value))
        value = other.value;
    normalize();
}

void QmLengthRange::unionRange(const QmLengthRange& other)
{
    // Both comparisons are made before combineWith changes a limit. Limits 2 to 6 with 4 to 9 give
    // 2 to 9; an auto limit of the other range compares false and does not replace a known one.
    const bool lowerMinimum = other.minimum < minimum;
    const bool higherMaximum = other.maximum > maximum;
    combineWith(other, lowerMinimum, higherMaximum);
}

void QmLengthRange::intersectRange(const QmLengthRange& other)
{
    const bool higherMinimum = other.minimum > minimum;
    const bool lowerMaximum = other.maximum < maximum;
    combineWith(other, higherMinimum, lowerMaximum);
}

void QmLengthRange::normalizeZeroDefault()
{
    if (isSet(value))
        return;
    // A set minimum is taken, else a negative maximum, which 0 would exceed, else 0. With an auto
    // minimum, a maximum of -3 gives -3 and one of 5 gives 0. The maximum itself is not changed.
    ZuLength chosen = 0.0f;
    if (isSet(minimum))
        chosen = minimum;
    else if (maximum < 0.0f)
        chosen = maximum;
    value = optimum = chosen;
    minimum = chosen;
}

} // namespace GyrEngine
