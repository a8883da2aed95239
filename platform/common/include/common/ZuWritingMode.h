// A writing mode by its code. The low two bits give the inline-progression direction (0 left to right, 1 right to
// left, 2 top to bottom, 3 bottom to top): bit value 1 reverses the inline direction and bit value 2 makes it
// vertical. Bit value 4 reverses the block direction of the horizontal modes.
#pragma once

#include <cstdint>

namespace ZuCommonNS {

enum class ZuWritingMode : std::uint8_t
{
    lr_tb = 0,
    rl_tb = 1,
    tb_rl = 2,
    bt_rl = 3,
    lr_bt = 4,
    rl_bt = 5,
    tb_lr = 6,
    bt_lr = 7,
};

constexpr bool isRightToLeft(ZuWritingMode mode)
{
    return (static_cast<std::uint8_t>(mode) & 1) != 0;
}

constexpr bool isVertical(ZuWritingMode mode)
{
    return (static_cast<std::uint8_t>(mode) & 2) != 0;
}

// Whether pages, and the pages of a spread, progress from right to left: where lines run right to left (rl-tb,
// rl-bt) or vertical lines follow each other to the left (tb-rl, bt-rl).
constexpr bool pagesProgressRightToLeft(ZuWritingMode mode)
{
    switch (mode) {
    case ZuWritingMode::rl_tb:
    case ZuWritingMode::tb_rl:
    case ZuWritingMode::bt_rl:
    case ZuWritingMode::rl_bt:
        return true;
    default:
        return false;
    }
}

} // namespace ZuCommonNS
