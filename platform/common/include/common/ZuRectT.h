// An axis-aligned rectangle of any coordinate type; the engine's is ZuRectT<ZuLength>.
//
// It holds left, top, right and bottom; y grows downwards. An empty rectangle has no area (right <= left or
// bottom <= top); NaN coordinates make every test false, as they do for lengths.
#pragma once

#include <algorithm>

namespace ZuCommonNS {

template <class T> struct ZuRectT
{
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr ZuRectT() = default;
    constexpr ZuRectT(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    static constexpr ZuRectT fromSize(T x, T y, T width, T height) { return ZuRectT(x, y, x + width, y + height); }

    constexpr T getWidth() const { return right - left; }
    constexpr T getHeight() const { return bottom - top; }
    constexpr bool isEmpty() const { return !(right > left) || !(bottom > top); }

    constexpr bool contains(T x, T y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool contains(const ZuRectT& r) const
    {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }
    // True when the interiors overlap; rectangles that only touch do not.
    constexpr bool intersects(const ZuRectT& r) const
    {
        return r.left < right && left < r.right && r.top < bottom && top < r.bottom;
    }
    // The common part; an empty rectangle when there is none.
    constexpr ZuRectT intersection(const ZuRectT& r) const
    {
        ZuRectT out(std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom));
        return out.isEmpty() ? ZuRectT() : out;
    }
    // The smallest rectangle holding both; an empty operand does not count.
    constexpr ZuRectT united(const ZuRectT& r) const
    {
        if (r.isEmpty())
            return *this;
        if (isEmpty())
            return r;
        return ZuRectT(std::min(left, r.left), std::min(top, r.top), std::max(right, r.right),
                       std::max(bottom, r.bottom));
    }
    constexpr void offset(T dx, T dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void inflate(T dx, T dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }

    friend constexpr bool operator==(const ZuRectT& a, const ZuRectT& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend constexpr bool operator!=(const ZuRectT& a, const ZuRectT& b) { return !(a == b); }
};

} // namespace ZuCommonNS
