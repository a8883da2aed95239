#include "common/ZuTransMatrix.h"

#include <cmath>

namespace ZuCommonNS {

ZuTransMatrix ZuTransMatrix::rotation(double radians)
{
    const float cs = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    return {cs, sn, -sn, cs, 0, 0};
}

ZuTransMatrix ZuTransMatrix::then(const ZuTransMatrix& n) const
{
    // Apply this, then n: p' = n(this(p)).
    return {n.a * a + n.c * b, n.b * a + n.d * b,       n.a * c + n.c * d,
            n.b * c + n.d * d, n.a * e + n.c * f + n.e, n.b * e + n.d * f + n.f};
}

bool ZuTransMatrix::reverse()
{
    const double det = determinant();
    if (det == 0 || !std::isfinite(det)) {
        *this = ZuTransMatrix();
        return false;
    }
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    const double ie = -(ia * e + ic * f), iff = -(ib * e + id * f);
    *this = ZuTransMatrix(float(ia), float(ib), float(ic), float(id), float(ie), float(iff));
    return true;
}

} // namespace ZuCommonNS
