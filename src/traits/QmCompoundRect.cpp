// Compound rectangles: canonical order, merging, trimming and the queries of side-float placement.
#include "traits/QmCompoundRect.h"

#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using Rect = QmCompoundRect::Rect;
namespace name = ZuCommonNS::name;

namespace {

// Canonical order: by top edge, then by left edge.
bool yComp(const Rect& p, const Rect& q)
{
    // The comparison is exact because sorting needs a consistent order: with a tolerance, p could
    // tie with q and q with a third rectangle while p and the third differ.
    return p.top < q.top || (p.top == q.top && p.left < q.left);
}

bool hasArea(const Rect& r)
{
    // Overlaps are built with max and min, so rectangles that do not meet yield a right edge left
    // of the left one, or a bottom above the top. A negative size therefore means no overlap, and
    // zero means they merely touch.
    return r.getWidth() > 0 && r.getHeight() > 0;
}

bool nearly(float a, float b)
{
    return ZuLength::nearlyEqual(a, b);
}

// b lies right of a with the same top and bottom.
bool sideBySide(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.bottom == b.bottom && b.left == a.right;
}

// b lies right below a with the same left and right edges.
bool stacked(const Rect& a, const Rect& b)
{
    return a.left == b.left && a.right == b.right && b.top == a.bottom;
}

Rect mapped(const ZuCommonNS::ZuTransMatrix& m, const Rect& r)
{
    float x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
    m.apply(x1, y1);
    m.apply(x2, y2);
    // A mirror swaps the corners, so the edges are sorted again: top 10 and bottom 30 flipped in y
    // become -10 and -30, stored as top -30 and bottom -10.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

} // namespace

QmCompoundRect& QmCompoundRect::operator=(const Rect& rect)
{
    m_rects.assign(1, rect);
    return *this;
}

bool QmCompoundRect::operator==(const QmCompoundRect& other) const
{
    // Covering the same area is not enough: one region cut up in two different ways compares
    // unequal.
    return m_rects == other.m_rects;
}

bool QmCompoundRect::isSequential() const
{
    if (m_rects.empty())
        return false;
    bool row = true;
    bool column = true;
    const Rect& first = m_rects.front();
    for (std::size_t i = 1; i < m_rects.size(); ++i) {
        const Rect& before = m_rects[i - 1];
        const Rect& r = m_rects[i];
        row = row && r.top == first.top && r.bottom == first.bottom && r.left == before.right;
        column = column && r.left == first.left && r.right == first.right && r.top == before.bottom;
    }
    return row || column;
}

Rect QmCompoundRect::getOuterRect() const
{
    if (m_rects.empty())
        return {};
    Rect outer = m_rects.front();
    for (std::size_t i = 1; i < m_rects.size(); ++i) {
        const Rect& r = m_rects[i];
        outer.left = std::min({float(outer.left), float(r.left), float(r.right)});
        outer.right = std::max({float(outer.right), float(r.left), float(r.right)});
        outer.top = std::min({float(outer.top), float(r.top), float(r.bottom)});
        outer.bottom = std::max({float(outer.bottom), float(r.top), float(r.bottom)});
    }
    return outer;
}

Rect QmCompoundRect::getInnerRect(ZuLength width, bool mirrored) const
{
    const auto tallestWideEnough = [width](const std::vector<Rect>& rects) -> const Rect* {
        const Rect* best = nullptr;
        for (const Rect& r : rects)
            if (ZuLength::fitsWithin(width, r.getWidth()) && (!best || r.getHeight() > best->getHeight()))
                best = &r;
        return best;
    };
    if (!mirrored || m_rects.empty()) {
        const Rect* chosen = tallestWideEnough(m_rects);
        return chosen ? *chosen : Rect();
    }
    // Choose in the region turned upside down, then turn the choice back, so that the answer is a rectangle of
    // this region.
    const ZuCommonNS::ZuTransMatrix upsideDown(1, 0, 0, -1, 0, 0);
    // `translate` sorts the turned copy, which puts the lower rectangle first: tops 0 and 50, both
    // 20 tall, become -20 and -70. The strict height comparison then keeps that one on a tie. The
    // flip is its own inverse, so the same matrix turns the choice back.
    QmCompoundRect turned = *this;
    turned.translate(upsideDown);
    const Rect* chosen = tallestWideEnough(turned.m_rects);
    return chosen ? mapped(upsideDown, *chosen) : Rect();
}

ZuLength QmCompoundRect::getClearPosition(ZuLength extent) const
{
    Rect run;
    for (const Rect& r : m_rects) {
        // Relies on canonical order: tops do not decrease along the list, so once one lies below y
        // = 0 no later one touches it.
        if (!nearly(r.top, 0.0f))
            return ZuLength::autoLength();
        // A gap starts a new run, and the empty initial `run` is replaced the same way. With
        // extent 40, stretches 0 to 30 and 30 to 50 join and give 0; were the second 35 to 50, the
        // answer would be NaN.
        if (!hasArea(run) || !nearly(r.left, run.right))
            run = r;
        else
            run.right = r.right;
        if (ZuLength::fitsWithin(extent, run.getWidth()))
            return run.left;
    }
    return ZuLength::autoLength();
}

void QmCompoundRect::inflate(ZuLength dx, ZuLength dy)
{
    if (m_rects.empty() || (!(dx > 0) && !(dy > 0)))
        return;
    // Taken before the loop, so edges already moved do not change which ones count as outer. With
    // dx 2, neighbours 0 to 10 and 10 to 30 become -2 to 10 and 10 to 32.
    const Rect outer = getOuterRect();
    for (Rect& r : m_rects) {
        if (dx > 0) {
            if (r.left == outer.left)
                r.left -= dx;
            if (r.right == outer.right)
                r.right += dx;
        }
        if (dy > 0) {
            if (r.top == outer.top)
                r.top -= dy;
            if (r.bottom == outer.bottom)
                r.bottom += dy;
        }
    }
}

bool QmCompoundRect::trim(ZuCommonNS::ZuName side)
{
    const bool horizontalSide = side == name::top || side == name::bottom;
    if (!horizontalSide && side != name::left && side != name::right)
        return false;
    for (;;) {
        if (m_rects.empty())
            return false;
        if (m_rects.size() == 1)
            return true;
        const Rect a = m_rects[0];
        const Rect b = m_rects[1];
        std::vector<Rect> merged;
        if (sideBySide(a, b) || stacked(a, b)) {
            merged.emplace_back(a.left, a.top, b.right, b.bottom);
        } else if (horizontalSide) {
            if (a.right == b.left) {
                // The band common to both, across both.
                const Rect band(a.left, std::max(a.top, b.top), b.right, std::min(a.bottom, b.bottom));
                // For x 0 to 10, y 0 to 20 beside x 10 to 30, y 5 to 40, the band is x 0 to 30, y
                // 5 to 20. Without a common band both rectangles are dropped.
                if (hasArea(band))
                    merged.push_back(band);
            } else if (b.top == a.bottom) {
                // On equal widths the lower one, b, is kept.
                merged.push_back(a.getWidth() > b.getWidth() ? a : b);
            } else {
                return false;
            }
        } else {
            if (b.top == a.bottom) {
                // The column common to both, down both.
                const Rect column(std::max(a.left, b.left), a.top, std::min(a.right, b.right), b.bottom);
                if (hasArea(column))
                    merged.push_back(column);
            } else if (a.right == b.left) {
                merged.push_back(a.getHeight() > b.getHeight() ? a : b);
            } else {
                return false;
            }
        }
        // Two rectangles give way to one or none, so the list shrinks in each round and the loop
        // ends.
        m_rects.erase(m_rects.begin(), m_rects.begin() + 2);
        m_rects.insert(m_rects.begin(), merged.begin(), merged.end());
    }
}

void QmCompoundRect::normalize()
{
    std::stable_sort(m_rects.begin(), m_rects.end(), yComp);
    // Each merge stretches the second rectangle over the first and steps on; the used-up ones are
    // erased together at the end. Merging stops at the first pair that does not line up, and later
    // pairs that would are left apart.
    std::size_t first = 0;
    while (m_rects.size() - first >= 2) {
        const Rect& a = m_rects[first];
        Rect& b = m_rects[first + 1];
        if (stacked(a, b))
            b.top = a.top;
        else if (sideBySide(a, b))
            b.left = a.left;
        else
            break;
        ++first;
    }
    m_rects.erase(m_rects.begin(), m_rects.begin() + static_cast<std::ptrdiff_t>(first));
}

bool QmCompoundRect::intersectRect(const Rect& rect, ZuLength tolerance)
{
    if (m_rects.empty())
        return false;
    std::vector<Rect> kept;
    kept.reserve(m_rects.size());
    for (const Rect& r : m_rects) {
        const Rect common(std::max(r.left, rect.left), std::max(r.top, rect.top), std::min(r.right, rect.right),
                          std::min(r.bottom, rect.bottom));
        if (hasArea(common) && common.getWidth() > tolerance && common.getHeight() > tolerance)
            kept.push_back(common);
    }
    m_rects = std::move(kept);
    // Clipping can change the order: tops 0 and 5 cut at 5 become equal, and then the left edge
    // decides.
    normalize();
    return !m_rects.empty();
}

bool QmCompoundRect::translate(const ZuCommonNS::ZuTransMatrix& matrix)
{
    if (m_rects.empty())
        return false;
    if (matrix.isIdentity())
        return true;
    for (Rect& r : m_rects)
        r = mapped(matrix, r);
    normalize();
    return !m_rects.empty();
}

bool QmCompoundRect::excludeRect(const Rect& rect)
{
    if (m_rects.empty())
        return false;
    std::vector<Rect> pieces;
    pieces.reserve(m_rects.size() + 3);
    for (const Rect& q : m_rects) {
        const Rect i(std::max(q.left, rect.left), std::max(q.top, rect.top), std::min(q.right, rect.right),
                     std::min(q.bottom, rect.bottom));
        if (!hasArea(i)) {
            pieces.push_back(q);
            continue;
        }
        // Top and bottom pieces take the full width, left and right ones just the height of the
        // cut, so the pieces do not overlap. A square of 100 with 40 to 60 cut out on both axes
        // leaves 100 by 40 above and below, and 40 by 20 on either side.
        if (i.top > q.top)
            pieces.emplace_back(q.left, q.top, q.right, i.top);
        if (i.left > q.left)
            pieces.emplace_back(q.left, i.top, i.left, i.bottom);
        if (q.right > i.right)
            pieces.emplace_back(i.right, i.top, q.right, i.bottom);
        if (q.bottom > i.bottom)
            pieces.emplace_back(q.left, i.bottom, q.right, q.bottom);
    }
    m_rects = std::move(pieces);
    normalize();
    return !m_rects.empty();
}

} // namespace GyrEngine
