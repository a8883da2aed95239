// Arithmetic and comparison of values.
//
// Units decide what can be computed. Same units combine as they are; absolute lengths, angles, times, frequencies
// and resolutions of different units meet in the normal unit of their kind (points, degrees, ...); a plain number
// scales any quantity; a percentage scales a quantity by its hundredth. Anything else, a null operand, a list, a
// name or a text, gives the null value, and so does a division or remainder by zero.
#include "ZuValueBody.h"
#include "common/ZuValue.h"

#include <cmath>
#include <limits>

namespace ZuCommonNS {

namespace {

using Kind = ZuValue::Kind;

// A number with a unit, or nothing.
struct Quantity
{
    double value = 0;
    ZuUnitType unit = ZuUnitType::none;
    // True for an integer operand, so that a whole result can go back to an integer.
    bool integral = false;
};

// Leaves q untouched and returns false for a value that is no number; the operators turn that into
// null or false.
bool asQuantity(const ZuValue& v, Quantity& q)
{
    if (!v.isNumber())
        return false;
    q.value = ZuValueAccess::number(v);
    q.unit = v.getUnit();
    q.integral = v.getKind() == Kind::integer;
    return true;
}

bool isPlain(ZuUnitType u)
{
    return u == ZuUnitType::number || u == ZuUnitType::none;
}

// Two quantities of one kind with convertible units, brought to a common unit. Same units stay as they are.
bool commonUnit(Quantity& a, Quantity& b)
{
    if (a.unit == b.unit)
        return true;
    // Number and none both mean a bare count, so 2 without a unit and 2 as a number meet as
    // numbers.
    if (isPlain(a.unit) && isPlain(b.unit)) {
        a.unit = b.unit = ZuUnitType::number;
        return true;
    }
    const ZuUnitKind kind = getUnitKind(a.unit);
    if (kind != getUnitKind(b.unit))
        return false;
    // A unit without a fixed factor to the normal one gives NaN, and the pair is then refused.
    // Both operands are still unchanged at this point.
    const double fa = normalUnitFactor(a.unit), fb = normalUnitFactor(b.unit);
    if (std::isnan(fa) || std::isnan(fb))
        return false;
    const ZuUnitType normal = getNormalUnit(a.unit);
    a.value *= fa;
    b.value *= fb;
    a.unit = b.unit = normal;
    // A converted value may have a fraction, so it no longer counts as an integer.
    a.integral = b.integral = false;
    return true;
}

// Picks the representation of a result. Integers 6 / 3 give the integer 2, but 7 / 2 gives the
// real 3.5 and 2147483647 + 1 the real 2147483648. The range is tested before the cast because
// casting a double outside it is undefined; NaN fails the comparisons and stays real.
ZuValue make(double value, ZuUnitType unit, bool integral)
{
    if (integral && value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max() && value == std::trunc(value))
        return ZuValue(static_cast<std::int32_t>(value), unit);
    return ZuValue(value, unit);
}

enum class Op
{
    add,
    subtract,
    multiply,
    divide,
    remainder
};

ZuValue compute(const ZuValue& left, const ZuValue& right, Op op)
{
    Quantity a, b;
    if (!asQuantity(left, a) || !asQuantity(right, b))
        return ZuValue();
    // Taken before commonUnit clears the flags: integers 1in + 36pt become 72 + 36 and give the
    // integer 108pt.
    const bool integral = a.integral && b.integral;
    switch (op) {
    case Op::add:
    case Op::subtract: {
        if (!commonUnit(a, b))
            return ZuValue();
        return make(op == Op::add ? a.value + b.value : a.value - b.value, a.unit, integral);
    }
    case Op::multiply: {
        // A plain right operand keeps the left unit; two plain ones give a number even where
        // neither had a unit.
        if (isPlain(b.unit))
            return make(a.value * b.value, isPlain(a.unit) ? ZuUnitType::number : a.unit, integral);
        if (isPlain(a.unit))
            return make(a.value * b.value, b.unit, integral);
        // The percentage on the right is tried first, so 50% * 50% is 50 * 50 / 100 = 25%. The
        // result stays real even when both operands are integers.
        if (b.unit == ZuUnitType::percent)
            return ZuValue(a.value * b.value / 100, a.unit);
        if (a.unit == ZuUnitType::percent)
            return ZuValue(a.value * b.value / 100, b.unit);
        return ZuValue();
    }
    case Op::divide: {
        if (b.value == 0 || std::isnan(b.value))
            return ZuValue();
        if (isPlain(b.unit))
            return make(a.value / b.value, isPlain(a.unit) ? ZuUnitType::number : a.unit, integral);
        // A quantity divided by a convertible one is a bare ratio, as in 1in / 36pt = 72 / 36 = 2.
        // A plain number divided by a quantity has no unit to express it and gives null.
        if (isPlain(a.unit) || !commonUnit(a, b))
            return ZuValue();
        return make(a.value / b.value, ZuUnitType::number, integral);
    }
    case Op::remainder: {
        if (b.value == 0 || std::isnan(b.value))
            return ZuValue();
        if (isPlain(b.unit))
            return make(std::fmod(a.value, b.value), isPlain(a.unit) ? ZuUnitType::number : a.unit, integral);
        // Both are read before commonUnit overwrites a.unit, since the result goes back to the
        // dividend's unit: 1in % 50pt is 72 mod 50 = 22pt, then 22 / 72, about 0.306in. std::fmod
        // takes the sign of the dividend, so -7 % 3 is -1.
        const ZuUnitType unit = a.unit;
        const double factor = normalUnitFactor(unit);
        if (isPlain(a.unit) || !commonUnit(a, b))
            return ZuValue();
        double r = std::fmod(a.value, b.value);
        if (a.unit != unit) // brought to the normal unit: back to the dividend's
            r /= factor;
        return make(r, unit, integral);
    }
    }
    return ZuValue();
}

// Applies f to the number and keeps the unit. A real stays real even when f makes it whole: floor
// of 2.7pt is the real 2pt.
ZuValue mapNumber(const ZuValue& v, double (*f)(double))
{
    Quantity q;
    if (!asQuantity(v, q))
        return ZuValue();
    return make(f(q.value), q.unit, q.integral);
}

} // namespace

ZuValue& ZuValue::operator+=(const ZuValue& right)
{
    // The result is complete before it is assigned, so a value may be added to itself. The other
    // compound operators work the same way.
    return *this = compute(*this, right, Op::add);
}

ZuValue& ZuValue::operator-=(const ZuValue& right)
{
    return *this = compute(*this, right, Op::subtract);
}

ZuValue& ZuValue::operator*=(const ZuValue& right)
{
    return *this = compute(*this, right, Op::multiply);
}

ZuValue& ZuValue::operator/=(const ZuValue& right)
{
    return *this = compute(*this, right, Op::divide);
}

ZuValue& ZuValue::operator%=(const ZuValue& right)
{
    return *this = compute(*this, right, Op::remainder);
}

// Negates a number, or a list item by item, going down into nested lists. An item that is neither
// becomes null but keeps its place, so the count of items stays the same.
ZuValue ZuValue::operator-() const
{
    if (const ListBody* list = ZuValueAccess::list(*this)) {
        ZuValue negated = makeList();
        auto* items = ZuValueAccess::list(negated);
        for (const ZuValue& item : list->items)
            items->items.push_back(-item); // NOLINT(clang-analyzer-core.CallAndMessage): a new list has its body
        return negated;
    }
    // The smallest integer has no positive counterpart in 32 bits; it is left to the next case,
    // which gives the real 2147483648.
    if (m_kind == Kind::integer && isNumber() && m_integer != std::numeric_limits<std::int32_t>::min())
        return ZuValue(-m_integer, m_unit);
    if (m_kind == Kind::integer && isNumber())
        return ZuValue(-double(m_integer), m_unit);
    if (m_kind == Kind::real)
        return ZuValue(-m_real, m_unit);
    return ZuValue();
}

ZuValue ZuValue::abs() const
{
    if (m_kind == Kind::real)
        return ZuValue(std::fabs(m_real), m_unit);
    return mapNumber(*this, [](double x) { return std::fabs(x); });
}

ZuValue ZuValue::floor() const
{
    return mapNumber(*this, [](double x) { return std::floor(x); });
}

ZuValue ZuValue::ceiling() const
{
    return mapNumber(*this, [](double x) { return std::ceil(x); });
}

ZuValue ZuValue::round() const
{
    // Halves go towards positive infinity: round(-2.5) is -2.
    return mapNumber(*this, [](double x) { return std::floor(x + 0.5); });
}

// Numbers compare by quantity, not by representation: the integer 1 equals the real 1.0, and 1in
// equals 72pt. Other values need the same kind and unit.
bool operator==(const ZuValue& a, const ZuValue& b)
{
    using Kind = ZuValue::Kind;
    // Colours come first because a colour can be held as an integer or as a compound; comparing
    // kinds first would separate equal colours.
    if (a.isColor() || b.isColor())
        return a.isColor() && b.isColor() && a.getColorValue() == b.getColorValue();
    if (a.isNumber() && b.isNumber()) {
        Quantity qa, qb;
        asQuantity(a, qa);
        asQuantity(b, qb);
        if (!commonUnit(qa, qb))
            return false;
        return qa.value == qb.value;
    }
    if (a.getKind() != b.getKind() || a.getUnit() != b.getUnit())
        return false;
    switch (a.getKind()) {
    case Kind::null:
        return true;
    case Kind::integer: // delimiters
        return ZuValueAccess::integer(a) == ZuValueAccess::integer(b);
    case Kind::name:
        return a.getNameValue() == b.getNameValue();
    case Kind::string: {
        const UnicodeString &ta = *ZuValueAccess::text(a), &tb = *ZuValueAccess::text(b);
        // A bogus text equals only another bogus one, so it differs from an empty text.
        return ta.isBogus() == tb.isBogus() && ta == tb;
    }
    case Kind::list: {
        const auto &ia = ZuValueAccess::list(a)->items, &ib = ZuValueAccess::list(b)->items;
        return ia == ib;
    }
    case Kind::compound:
        // Values sharing a body are equal without a look at their entries; otherwise the maps are
        // compared by content. Objects, in contrast, are equal only when they are the same object.
        return ZuValueAccess::body(a) == ZuValueAccess::body(b) ||
               *ZuValueAccess::compound(a)->map == *ZuValueAccess::compound(b)->map;
    case Kind::object:
        return a.getRCObject() == b.getRCObject();
    case Kind::real:
        break;
    }
    return false;
}

// Orders numbers with convertible units. For other pairs both a < b and b < a are false, so a
// false result does not mean that b is less or equal.
bool operator<(const ZuValue& a, const ZuValue& b)
{
    Quantity qa, qb;
    if (!asQuantity(a, qa) || !asQuantity(b, qb) || !commonUnit(qa, qb))
        return false;
    return qa.value < qb.value;
}

} // namespace ZuCommonNS
