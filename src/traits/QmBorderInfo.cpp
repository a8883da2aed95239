/*
 * Reads a side once, in the constructor, and settles there whether it shows; the getters, the
 * comparison and the per-unit test then answer from the stored members alone.
 */
#include "traits/QmBorderInfo.h"

#include "common/ZuNames.h"
#include "traits/QmBorder.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

QmBorderInfo::QmBorderInfo(const QmBorder* border, QmSide side)
{
    if (!border)
        return;
    const QmBorder::SideBorder read = border->getBorderSide(side);
    m_width = read.width;
    m_style = read.style;
    m_color = read.color;
    // A width equal to the tolerance, or NaN, fails this comparison and so does not show.
    m_visible = float(m_width) > float(ZuLength::tolerance()) && m_style != name::none && m_style != name::hidden;
    // Only the width is cleared: a `hidden` side keeps its style and so still wins in
    // comparePrecedence.
    if (!m_visible)
        m_width = 0.0f;
    m_partial = read.partial;
}

ZuLength QmBorderInfo::getWidth(bool visibleOnly) const
{
    return visibleOnly && !m_visible ? ZuLength(0.0f) : m_width;
}

ZuName QmBorderInfo::getStyle(bool visibleOnly) const
{
    return visibleOnly && !m_visible ? ZuName(name::none) : m_style;
}

ZuColor QmBorderInfo::getColor(bool visibleOnly) const
{
    return visibleOnly && !m_visible ? ZuColor::noColor() : m_color;
}

int QmBorderInfo::comparePrecedence(const QmBorderInfo& other) const
{
    return QmBorder::compareBorderPrecedenceByWidthStyle(m_width, m_style, other.m_width, other.m_style);
}

bool QmBorderInfo::isVisible(int position) const
{
    if (!m_visible)
        return false;
    if (!m_partial)
        return true;
    const int units = static_cast<int>(m_partial->size());
    // With 3 units, -1 becomes 2; -4 becomes -1, which the cast makes a huge index, so at() throws
    // std::out_of_range.
    if (position < 0)
        position += units;
    // A set unit is one where the neighbour's border is drawn over the side.
    return !m_partial->at(static_cast<std::size_t>(position));
}

} // namespace GyrEngine
