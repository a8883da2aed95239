// QmSide: one side of a box, relative to the writing mode (before, after, start, end) or absolute (top, bottom,
// left, right).
//
// Every trait that exists per side (borders, padding, spaces and margins, region names, positions) is reached
// through a side: layout turns the side it works on into the other family with the area's writing mode, and forms
// the side-qualified property name from a base name (`border-width` and before give `border-before-width`). A side
// is a small value, one name id; the empty name is the empty side, which every conversion answers for an input
// that is no side or has no mapping. Layout asks sides for their number and family all the time, so a side keeps
// its number beside its name.
#pragma once

#include "common/ZuName.h"
#include "common/ZuRectT.h"
#include "common/ZuWritingMode.h"

#include <cstdint>

namespace GyrEngine {

// The eight sides in their fixed order; table-cell records number the relative sides the same way.
enum QmSideEnum : int
{
    QmSide_before = 0,
    QmSide_after = 1,
    QmSide_start = 2,
    QmSide_end = 3,
    QmSide_top = 4,
    QmSide_bottom = 5,
    QmSide_left = 6,
    QmSide_right = 7,
};

class QmSide
{
public:
    constexpr QmSide() noexcept = default;
    // Any number outside 0 to 7 gives the empty side.
    QmSide(QmSideEnum side) noexcept
    {
        if (side >= 0 && side < 8) {
            m_name = s_names[side];
            m_index = static_cast<std::int8_t>(side);
        }
    }
    // The side a name names (`before`, `top`, ...); the empty side for any other name.
    explicit QmSide(ZuCommonNS::ZuName name) noexcept;

    ZuCommonNS::ZuName getName() const noexcept { return m_name; }
    bool isEmpty() const noexcept { return m_name.isEmpty(); }
    bool isRelative() const noexcept { return m_index >= 0 && m_index < QmSide_top; }
    bool isAbsolute() const noexcept { return m_index >= QmSide_top; }
    // The side's number in QmSideEnum order; -1 for the empty side.
    int getIndex() const noexcept { return m_index; }

    // The relative side that an absolute one stands for in the writing mode; relative sides are answered as they
    // are.
    QmSide toRelative(ZuCommonNS::ZuWritingMode mode) const noexcept
    {
        return m_index < QmSide_top ? *this : absoluteToRelative(mode);
    }
    // The absolute side of a relative one; absolute sides are answered as they are.
    QmSide toAbsolute(ZuCommonNS::ZuWritingMode mode) const noexcept;
    QmSide toOpposite() const noexcept;
    // The side after turning the box by a reference orientation in degrees: 180 gives the opposite side, 90 and
    // 270 turn the absolute sides a quarter; relative sides and every other orientation stay.
    QmSide rotate(int orientation) const noexcept;

    // The side-qualified name made of a base property name and this side; the empty name when the pair does not
    // exist.
    ZuCommonNS::ZuName concatName(ZuCommonNS::ZuName base) const noexcept;

    // The side of a side-qualified name; the empty side for other names.
    static QmSide getSideFromName(ZuCommonNS::ZuName name) noexcept;
    // The base of a side-qualified name (`border-top-width` gives `border-width`); the empty name for other names.
    static ZuCommonNS::ZuName removeSideFromName(ZuCommonNS::ZuName name) noexcept;
    // The relative twin of an absolute name (`margin-top` in lr-tb gives `space-before`); widths and heights give
    // the progression dimension of their direction; names without a relative form give the empty name.
    static ZuCommonNS::ZuName toRelativeName(ZuCommonNS::ZuName name, ZuCommonNS::ZuWritingMode mode) noexcept;
    // The absolute twin of a relative name; names without an absolute form give the empty name.
    static ZuCommonNS::ZuName toAbsoluteName(ZuCommonNS::ZuName name, ZuCommonNS::ZuWritingMode mode) noexcept;

    friend bool operator==(QmSide a, QmSide b) noexcept { return a.m_name == b.m_name; }

private:
    // The names of the sides in QmSideEnum order.
    static const ZuCommonNS::ZuName s_names[8];

    QmSide absoluteToRelative(ZuCommonNS::ZuWritingMode mode) const noexcept;

    ZuCommonNS::ZuName m_name;
    std::int8_t m_index = -1; // the number of m_name in QmSideEnum order, -1 for the empty side
};

// The absolute side that a relative side stands on in a writing mode; absolute sides stay as they are.
inline QmSideEnum absoluteSide(ZuCommonNS::ZuWritingMode mode, QmSideEnum side) noexcept
{
    return QmSideEnum(QmSide(side).toAbsolute(mode).getIndex());
}

// How far `inner`'s edge on an absolute side stands inside `outer`'s edge on that side (negative where it stands
// outside); 0 for any other side.
template <class T>
float insetOnSide(const ZuCommonNS::ZuRectT<T>& outer, const ZuCommonNS::ZuRectT<T>& inner, QmSideEnum side)
{
    switch (side) {
    case QmSide_left:
        return inner.left - outer.left;
    case QmSide_top:
        return inner.top - outer.top;
    case QmSide_right:
        return outer.right - inner.right;
    case QmSide_bottom:
        return outer.bottom - inner.bottom;
    default:
        return 0.0f;
    }
}

} // namespace GyrEngine
