// QmBorderInfo: one resolved border as a value, read once from a border owner's side: its width, style and colour,
// whether it shows at all, and, for a table cell's collapsed side, the stretches where a neighbour's border is drawn
// instead. The collapsed-border picture of a cell (QmBorderInfoAdjacent) is made of these.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "traits/QmSide.h"

#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;

class QmBorder;

class QmBorderInfo
{
public:
    // No border: width 0, no style, the default colour, not visible.
    QmBorderInfo() = default;
    // The border of `side` as `border` answers it (the empty record for a null border). A border that is not wider
    // than the length tolerance, or whose style is `none` or `hidden`, is not visible and counts as 0 wide.
    QmBorderInfo(const QmBorder* border, QmSide side);

    // The stored values; with `visibleOnly` a border that does not show answers 0, `none` and no colour.
    ZuLength getWidth(bool visibleOnly) const;
    ZuName getStyle(bool visibleOnly) const;
    ZuColor getColor(bool visibleOnly) const;
    // 1 when this border wins over `other` by width and style, -1 when it loses, 0 on a tie.
    int comparePrecedence(const QmBorderInfo& other) const;
    // Whether the border shows at all.
    bool isVisible() const { return m_visible; }
    // Whether it shows at one unit (row or column) of its side: not where a neighbour's border is drawn. A negative
    // position counts from the end (-1 is the last unit); it must lie inside the side's units.
    bool isVisible(int position) const;
    // The cell's record of the units that a neighbour draws, owned by the cell area; null when the side is whole.
    const std::vector<bool>* getPartial() const { return m_partial; }

private:
    ZuLength m_width = 0.0f;
    ZuName m_style;
    ZuColor m_color;
    bool m_visible = false;
    const std::vector<bool>* m_partial = nullptr;
};

} // namespace GyrEngine
