// Box sides: the writing-mode tables, the side-qualified names and their inverses.
#include "traits/QmSide.h"

#include "common/ZuNames.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuWritingMode;

// Properties that must hold for every mode are looped over this list, so a new writing mode has to
// be added here to be covered.
constexpr ZuWritingMode s_modes[] = {ZuWritingMode::lr_tb, ZuWritingMode::rl_tb, ZuWritingMode::tb_rl,
                                     ZuWritingMode::bt_rl, ZuWritingMode::lr_bt, ZuWritingMode::rl_bt,
                                     ZuWritingMode::tb_lr, ZuWritingMode::bt_lr};

TEST(QmSide, RelativeAndAbsoluteSidesAreInverse)
{
    // In `rl_bt` lines run from right to left, so start is the right side. In `bt_rl` they run
    // upwards, so the top is where a line ends. In `tb_rl` lines stack from right to left, which
    // puts before on the right.
    EXPECT_EQ(QmSide(QmSide_start).toAbsolute(ZuWritingMode::rl_bt), QmSide(QmSide_right));
    EXPECT_EQ(QmSide(QmSide_top).toRelative(ZuWritingMode::bt_rl), QmSide(QmSide_end));
    EXPECT_EQ(QmSide(QmSide_before).toAbsolute(ZuWritingMode::tb_rl), QmSide(QmSide_right));
    for (ZuWritingMode mode : s_modes) {
        // The loop counts from before to end and so depends on the four relative sides having
        // consecutive values.
        for (int side = QmSide_before; side <= QmSide_end; ++side) {
            const QmSide relative(static_cast<QmSideEnum>(side));
            EXPECT_EQ(relative.toRelative(mode), relative);
            // Going to absolute and back must return the same side, which holds only if no two
            // relative sides share an absolute side in a mode.
            EXPECT_EQ(relative.toAbsolute(mode).toRelative(mode), relative);
            EXPECT_TRUE(relative.toAbsolute(mode).isAbsolute());
        }
        EXPECT_EQ(QmSide(QmSide_left).toAbsolute(mode), QmSide(QmSide_left));
    }
    // The sides are numbered 0 to 7, so 8 becomes the empty side. An empty side stays empty when
    // converted, and a mode value out of range gives an empty side too.
    EXPECT_TRUE(QmSide(static_cast<QmSideEnum>(8)).isEmpty());
    EXPECT_TRUE(QmSide().toAbsolute(ZuWritingMode::lr_tb).isEmpty());
    EXPECT_TRUE(QmSide(QmSide_top).toRelative(static_cast<ZuWritingMode>(9)).isEmpty());
}

TEST(QmSide, RotationTurnsOnlyByTheThreeOrientations)
{
    // A half turn swaps before and after, but a quarter turn leaves relative sides alone. Absolute
    // sides move counter-clockwise: top to left, left to bottom. The angle -90 is not read as 270
    // and changes nothing.
    EXPECT_EQ(QmSide(QmSide_before).rotate(180), QmSide(QmSide_after));
    EXPECT_EQ(QmSide(QmSide_before).rotate(90), QmSide(QmSide_before));
    EXPECT_EQ(QmSide(QmSide_top).rotate(90), QmSide(QmSide_left));
    EXPECT_EQ(QmSide(QmSide_left).rotate(90), QmSide(QmSide_bottom));
    EXPECT_EQ(QmSide(QmSide_top).rotate(270), QmSide(QmSide_right));
    EXPECT_EQ(QmSide(QmSide_top).rotate(-90), QmSide(QmSide_top));
}

TEST(QmSide, NamesOfSides)
{
    for (int side = 0; side < 8; ++side) {
        const QmSide s(static_cast<QmSideEnum>(side));
        // Space and margin share one set of names, so either base gives the same result for a
        // side.
        EXPECT_EQ(s.concatName(name::space), s.concatName(name::margin));
        EXPECT_EQ(QmSide::getSideFromName(s.concatName(name::border_width)), s);
    }
    EXPECT_EQ(QmSide(QmSide_before).concatName(name::border_width), name::border_before_width);
    // Precedence has names for the relative sides only, so an absolute side gives the empty name.
    EXPECT_EQ(QmSide(QmSide_top).concatName(name::border_precedence), ZuName());
    EXPECT_EQ(QmSide::removeSideFromName(name::margin_top), name::margin);
    EXPECT_EQ(QmSide::removeSideFromName(name::space_before), name::space);
    EXPECT_EQ(QmSide::getSideFromName(name::margin_inline_end), QmSide(QmSide_end));
    // These names contain side words but do not qualify a box side, so no side may be read from
    // them.
    EXPECT_TRUE(QmSide::getSideFromName(name::top_relative_offset).isEmpty());
    EXPECT_TRUE(QmSide::getSideFromName(name::border_top_left_radius).isEmpty());
}

TEST(QmSide, RelativeAndAbsoluteNames)
{
    // A margin becomes a space on the way to a relative name. In `tb_rl` the left side is after,
    // hence `padding_after`. In `tb_lr` lines stack horizontally, so a width, here even a maximum,
    // maps to the block progression dimension.
    EXPECT_EQ(QmSide::toRelativeName(name::margin_top, ZuWritingMode::lr_tb), name::space_before);
    EXPECT_EQ(QmSide::toRelativeName(name::padding_left, ZuWritingMode::tb_rl), name::padding_after);
    EXPECT_EQ(QmSide::toRelativeName(name::max_width, ZuWritingMode::tb_lr), name::block_progression_dimension);
    EXPECT_EQ(QmSide::toRelativeName(name::width, ZuWritingMode::lr_tb), name::inline_progression_dimension);
    // Dimensions convert in one direction only: one that is already relative has no relative name
    // to give, and `height` below has no absolute one. Side names differ in this, as a relative
    // side name is its own relative name.
    EXPECT_EQ(QmSide::toRelativeName(name::block_progression_dimension, ZuWritingMode::lr_tb), ZuName());
    EXPECT_EQ(QmSide::toRelativeName(name::left_position, ZuWritingMode::lr_tb), ZuName());
    EXPECT_EQ(QmSide::toAbsoluteName(name::height, ZuWritingMode::lr_tb), ZuName());
    EXPECT_EQ(QmSide::toAbsoluteName(name::space_before, ZuWritingMode::lr_tb), name::margin_top);
    EXPECT_EQ(QmSide::toAbsoluteName(name::margin_block_start, ZuWritingMode::tb_rl), name::margin_right);
    EXPECT_EQ(QmSide::toAbsoluteName(name::border_before_precedence, ZuWritingMode::lr_tb), ZuName());
    EXPECT_EQ(QmSide::toAbsoluteName(name::inline_progression_dimension, ZuWritingMode::tb_rl), name::height);
    // Whatever absolute padding the start side lands on in a mode, converting back in that same
    // mode must find start again.
    for (ZuWritingMode mode : s_modes)
        EXPECT_EQ(QmSide::toRelativeName(QmSide::toAbsoluteName(name::padding_start, mode), mode), name::padding_start);
}

} // namespace
} // namespace GyrEngine
