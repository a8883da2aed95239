// A two-dimensional affine transform of six single-precision numbers a, b, c, d, e, f (in this order), mapping
// (x, y) to (a·x + c·y + e, b·x + d·y + f). e and f are lengths in points. The default is the identity.
#pragma once

#include "common/ZuRectT.h"

namespace ZuCommonNS {

class ZuTransMatrix
{
public:
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    constexpr ZuTransMatrix() = default;
    constexpr ZuTransMatrix(float a_, float b_, float c_, float d_, float e_, float f_)
        : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_)
    {
    }

    static ZuTransMatrix translation(float tx, float ty) { return {1, 0, 0, 1, tx, ty}; }
    static ZuTransMatrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise in a y-up frame, clockwise on a page whose y grows downwards.
    static ZuTransMatrix rotation(double radians);

    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    double determinant() const { return double(a) * d - double(b) * c; }

    // This transform followed by `next`: (this * next)(p) = next(this(p)).
    ZuTransMatrix then(const ZuTransMatrix& next) const;
    ZuTransMatrix& operator*=(const ZuTransMatrix& next) { return *this = then(next); }
    friend ZuTransMatrix operator*(const ZuTransMatrix& first, const ZuTransMatrix& next) { return first.then(next); }

    // Inverts the transform in place; a singular one becomes the identity and the answer is false.
    bool reverse();

    void apply(float& x, float& y) const
    {
        const float nx = a * x + c * y + e;
        y = b * x + d * y + f;
        x = nx;
    }
    // The bounding box of the transformed corners.
    template <class T> ZuRectT<T> apply(const ZuRectT<T>& r) const;

    friend bool operator==(const ZuTransMatrix& l, const ZuTransMatrix& r)
    {
        return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.e == r.e && l.f == r.f;
    }
    friend bool operator!=(const ZuTransMatrix& l, const ZuTransMatrix& r) { return !(l == r); }
};

template <class T> ZuRectT<T> ZuTransMatrix::apply(const ZuRectT<T>& r) const
{
    float xs[4] = {float(r.left), float(r.right), float(r.right), float(r.left)};
    float ys[4] = {float(r.top), float(r.top), float(r.bottom), float(r.bottom)};
    for (int i = 0; i < 4; ++i)
        apply(xs[i], ys[i]);
    float l = xs[0], t = ys[0], rr = xs[0], bb = ys[0];
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, xs[i]);
        rr = std::max(rr, xs[i]);
        t = std::min(t, ys[i]);
        bb = std::max(bb, ys[i]);
    }
    return ZuRectT<T>(T(l), T(t), T(rr), T(bb));
}

} // namespace ZuCommonNS
