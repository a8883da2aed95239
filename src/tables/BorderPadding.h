// BorderPadding: the border style, colour and width, the padding and the override state of the four relative sides
// of a table cell. A cell's formatting object holds the record its properties give; each cell area holds the one
// that collapsed-border resolution settled for it. Sides are QmSideEnum numbers 0 to 3 (before, after, start, end);
// the setters that say so take -1 for all four.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuNames.h"
#include "traits/QmSide.h"

#include <array>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;

class BorderPadding
{
public:
    // How much of a side a neighbour's border replaces.
    enum class Overridden : int
    {
        NotOverridden = 0,
        PartlyOverridden = 1,
        WhollyOverridden = 2,
    };

    // The side's style is neither unset nor `none` and its width is above 0.
    bool hasBorder(QmSideEnum side) const;

    ZuName getBorderStyle(QmSideEnum side) const { return m_borderStyle[index(side)]; }
    ZuColor getBorderColor(QmSideEnum side) const { return m_borderColor[index(side)]; }
    // The side's own width, without the widths of neighbours that override parts of it.
    ZuLength getOwnBorderWidth(QmSideEnum side) const { return m_borderWidth[index(side)]; }
    // NaN when the side's width is NaN; else the larger of its own width and the partial width.
    ZuLength getBorderWidth(QmSideEnum side) const;
    ZuLength getPadding(QmSideEnum side) const { return m_padding[index(side)]; }
    Overridden getOverridden(QmSideEnum side) const { return m_overridden[index(side)]; }
    ZuLength getPartialWidth(QmSideEnum side) const { return m_partialWidth[index(side)]; }
    // The side's part record when the side is partly overridden and the record is not empty; else null.
    const std::vector<bool>* getPartialOverridden(QmSideEnum side) const;

    // Side -1 stores all four.
    void setBorderStyle(int side, ZuName style);
    void setBorderColor(int side, ZuColor color);
    void setBorderWidth(int side, ZuLength width);
    void setPadding(int side, ZuLength padding);
    void setBorder(int side, ZuName style, ZuColor color, ZuLength width);
    void setOverridden(int side, Overridden state);
    // Marks one side partly overridden and copies the parts (one per row or column spanned, in table order).
    void setOverridden(QmSideEnum side, const std::vector<bool>& parts);
    void setPartialWidth(QmSideEnum side, ZuLength width);

    // Every field the same (a NaN length equals nothing, so a record holding one is never the same as another).
    bool operator==(const BorderPadding& other) const = default;

private:
    static std::size_t index(QmSideEnum side) { return static_cast<std::size_t>(side) & 3; }

    // A fresh record: no border style, the default colour, no width, no padding, nothing overridden.
    std::array<ZuName, 4> m_borderStyle{ZuCommonNS::name::none, ZuCommonNS::name::none, ZuCommonNS::name::none,
                                        ZuCommonNS::name::none};
    std::array<ZuColor, 4> m_borderColor{};
    std::array<ZuLength, 4> m_borderWidth{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<ZuLength, 4> m_padding{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<Overridden, 4> m_overridden{};
    std::array<std::vector<bool>, 4> m_partialOverridden;
    std::array<ZuLength, 4> m_partialWidth{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace GyrEngine
