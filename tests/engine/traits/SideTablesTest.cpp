// The side tables cell by cell: where each writing mode puts the relative sides, what each side-qualified name is,
// and how the reference orientations turn sides.
#include "common/ZuNames.h"
#include "traits/QmSide.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuWritingMode;

// Spells a name as UTF-8 for the failure messages. `out` starts empty, so the result holds this
// name and nothing else.
std::string text(ZuName n)
{
    std::string out;
    return n.toString().toUTF8String(out);
}

// The empty side is caught before `getName()` is asked, so a failing check prints `(empty)` and
// not a blank.
std::string text(QmSide side)
{
    return side.isEmpty() ? std::string("(empty)") : text(side.getName());
}

// Before, after, start and end of each writing mode, as absolute sides.
struct ModeRow
{
    ZuWritingMode mode;
    // Within a row the four values are four different absolute sides. The test reads the row in
    // both directions, so a repeated side would give one absolute side two relative answers.
    QmSideEnum before, after, start, end;
};
// The first half of a mode name is the direction within a line and the second is the direction in
// which lines stack. For `tb_rl`, lines run downwards, so start is top and end is bottom, and they
// stack leftwards, so before is right and after is left.
constexpr ModeRow s_modes[] = {
    {ZuWritingMode::lr_tb, QmSide_top, QmSide_bottom, QmSide_left, QmSide_right},
    {ZuWritingMode::rl_tb, QmSide_top, QmSide_bottom, QmSide_right, QmSide_left},
    {ZuWritingMode::tb_rl, QmSide_right, QmSide_left, QmSide_top, QmSide_bottom},
    {ZuWritingMode::bt_rl, QmSide_right, QmSide_left, QmSide_bottom, QmSide_top},
    {ZuWritingMode::lr_bt, QmSide_bottom, QmSide_top, QmSide_left, QmSide_right},
    {ZuWritingMode::rl_bt, QmSide_bottom, QmSide_top, QmSide_right, QmSide_left},
    {ZuWritingMode::tb_lr, QmSide_left, QmSide_right, QmSide_top, QmSide_bottom},
    {ZuWritingMode::bt_lr, QmSide_left, QmSide_right, QmSide_bottom, QmSide_top},
};

TEST(SideTables, EveryWritingModeBothWays)
{
    for (const ModeRow& row : s_modes) {
        // Pairing each relative side with its cell lets one loop body check both directions of the
        // table. For `bt_lr` the pair for start is (start, bottom).
        const std::pair<QmSideEnum, QmSideEnum> pairs[] = {
            {QmSide_before, row.before}, {QmSide_after, row.after}, {QmSide_start, row.start}, {QmSide_end, row.end}};
        for (const auto& [relative, absolute] : pairs) {
            // The mode goes into the failure message as a number, since the loop gives no other
            // hint which row failed.
            const int mode = static_cast<int>(row.mode);
            EXPECT_EQ(QmSide(absolute), QmSide(relative).toAbsolute(row.mode))
                << "mode " << mode << ": " << text(QmSide(relative));
            EXPECT_EQ(QmSide(relative), QmSide(absolute).toRelative(row.mode))
                << "mode " << mode << ": " << text(QmSide(absolute));
            // A side that is already of the wanted kind comes back unchanged, in whatever mode.
            EXPECT_EQ(QmSide(absolute), QmSide(absolute).toAbsolute(row.mode));
            EXPECT_EQ(QmSide(relative), QmSide(relative).toRelative(row.mode));
        }
        EXPECT_TRUE(QmSide().toRelative(row.mode).isEmpty());
    }
    // With a mode value beyond the table a relative side cannot be placed and becomes empty. An
    // absolute side needs no table, so top is still top.
    EXPECT_TRUE(QmSide(QmSide_start).toAbsolute(static_cast<ZuWritingMode>(8)).isEmpty());
    EXPECT_EQ(QmSide(QmSide_top), QmSide(QmSide_top).toAbsolute(static_cast<ZuWritingMode>(8)));
}

TEST(SideTables, OppositesAndTurns)
{
    // Both sides of a pair are of the same kind: an opposite never crosses from relative to
    // absolute.
    const std::pair<QmSideEnum, QmSideEnum> opposites[] = {{QmSide_before, QmSide_after},
                                                           {QmSide_start, QmSide_end},
                                                           {QmSide_top, QmSide_bottom},
                                                           {QmSide_left, QmSide_right}};
    for (const auto& [a, b] : opposites) {
        EXPECT_EQ(QmSide(b), QmSide(a).toOpposite());
        EXPECT_EQ(QmSide(a), QmSide(b).toOpposite());
        // A half turn equals the opposite for relative sides as well, although quarter turns do
        // not move them.
        EXPECT_EQ(QmSide(b), QmSide(a).rotate(180));
    }
    EXPECT_TRUE(QmSide().toOpposite().isEmpty());

    struct Turn
    {
        // `by90` and `by270` are where `side` ends up after a rotation by that many degrees.
        QmSideEnum side, by90, by270;
    };
    // The two columns undo each other: 90 takes top to left, and the row for left shows 270 taking
    // it back to top. Start stands for the relative sides, which neither quarter turn moves.
    const Turn turns[] = {
        {QmSide_top, QmSide_left, QmSide_right},    {QmSide_left, QmSide_bottom, QmSide_top},
        {QmSide_bottom, QmSide_right, QmSide_left}, {QmSide_right, QmSide_top, QmSide_bottom},
        {QmSide_start, QmSide_start, QmSide_start},
    };
    for (const Turn& t : turns) {
        EXPECT_EQ(QmSide(t.by90), QmSide(t.side).rotate(90)) << text(QmSide(t.side));
        EXPECT_EQ(QmSide(t.by270), QmSide(t.side).rotate(270)) << text(QmSide(t.side));
        // Angles are matched exactly and not reduced to a full circle. So -90 does not act as 270
        // and -180 does not act as 180, and a caller has to pass 90, 180 or 270 to get a turn.
        for (int other : {0, 45, -90, 360, -180})
            EXPECT_EQ(QmSide(t.side), QmSide(t.side).rotate(other));
    }
}

TEST(SideTables, SideQualifiedNames)
{
    // The empty name marks a cell for which no side-qualified name exists.
    const ZuName no{};
    struct Family
    {
        ZuName base;
        // The position in this array is the numeric value of the side, because the loop casts the
        // index to a side. Reordering the cells or the enumerators would break the match.
        ZuName names[8]; // before, after, start, end, top, bottom, left, right
        // What is left after the side is taken out of one of the names. It is listed separately
        // from `base` although the two agree in every row here.
        ZuName removedBase;
    };
    // Families with four empty cells exist for one kind of side only: precedence and region for
    // the relative sides, position and border clip for the absolute ones.
    const Family families[] = {
        {name::border_color,
         {name::border_before_color, name::border_after_color, name::border_start_color, name::border_end_color,
          name::border_top_color, name::border_bottom_color, name::border_left_color, name::border_right_color},
         name::border_color},
        {name::border_style,
         {name::border_before_style, name::border_after_style, name::border_start_style, name::border_end_style,
          name::border_top_style, name::border_bottom_style, name::border_left_style, name::border_right_style},
         name::border_style},
        {name::border_width,
         {name::border_before_width, name::border_after_width, name::border_start_width, name::border_end_width,
          name::border_top_width, name::border_bottom_width, name::border_left_width, name::border_right_width},
         name::border_width},
        {name::border_precedence,
         {name::border_before_precedence, name::border_after_precedence, name::border_start_precedence,
          name::border_end_precedence, no, no, no, no},
         name::border_precedence},
        {name::padding,
         {name::padding_before, name::padding_after, name::padding_start, name::padding_end, name::padding_top,
          name::padding_bottom, name::padding_left, name::padding_right},
         name::padding},
        {name::region,
         {name::region_before, name::region_after, name::region_start, name::region_end, no, no, no, no},
         name::region},
        {name::position,
         {no, no, no, no, name::top_position, name::bottom_position, name::left_position, name::right_position},
         name::position},
        {name::border_clip,
         {no, no, no, no, name::border_clip_top, name::border_clip_bottom, name::border_clip_left,
          name::border_clip_right},
         name::border_clip},
    };
    for (const Family& family : families) {
        for (int side = 0; side < 8; ++side) {
            const QmSide s(static_cast<QmSideEnum>(side));
            const ZuName qualified = family.names[side];
            // This runs for empty cells too, so asking for a name that does not exist must yield
            // the empty name and not some neighbour's.
            EXPECT_EQ(qualified, s.concatName(family.base)) << text(family.base) << " " << text(s);
            // An empty name is shared by several sides and cannot be read back to one, so the
            // reverse checks apply to real names only.
            if (qualified.isEmpty())
                continue;
            EXPECT_EQ(s, QmSide::getSideFromName(qualified)) << text(qualified);
            EXPECT_EQ(family.removedBase, QmSide::removeSideFromName(qualified)) << text(qualified);
        }
    }

    // Spaces and margins are one family; a margin name gives the margin base, a space name the space base.
    const ZuName spaces[] = {name::space_before, name::space_after,   name::space_start, name::space_end,
                             name::margin_top,   name::margin_bottom, name::margin_left, name::margin_right};
    for (int side = 0; side < 8; ++side) {
        const QmSide s(static_cast<QmSideEnum>(side));
        EXPECT_EQ(spaces[side], s.concatName(name::space));
        EXPECT_EQ(spaces[side], s.concatName(name::margin));
        // The relative sides come before `QmSide_top` in the numbering. The indices 0 to 3 are
        // therefore the space names and 4 to 7 the margin names.
        EXPECT_EQ(side < QmSide_top ? name::space : name::margin, QmSide::removeSideFromName(spaces[side]));
    }
    // Relative margin names are accepted as input in two spellings, such as `margin-block-start`
    // and `margin-before`. They are never produced: building a name for a relative side gives the
    // space name.
    const std::pair<ZuName, QmSideEnum> logicalMargins[] = {
        {name::margin_block_start, QmSide_before}, {name::margin_block_end, QmSide_after},
        {name::margin_inline_start, QmSide_start}, {name::margin_inline_end, QmSide_end},
        {name::margin_before, QmSide_before},      {name::margin_after, QmSide_after},
        {name::margin_start, QmSide_start},        {name::margin_end, QmSide_end}};
    for (const auto& [margin, side] : logicalMargins) {
        EXPECT_EQ(QmSide(side), QmSide::getSideFromName(margin));
        EXPECT_EQ(name::margin, QmSide::removeSideFromName(margin));
        // The mode has no influence here, since the margin names are relative already. The call
        // only changes the family, for example from `margin_end` to `space_end`.
        EXPECT_EQ(QmSide(side).concatName(name::space), QmSide::toRelativeName(margin, ZuWritingMode::rl_bt));
    }

    // The relative offsets are traits: named from a side, never read back as one.
    EXPECT_EQ(name::top_relative_offset, QmSide(QmSide_top).concatName(name::relative_position));
    EXPECT_EQ(name::left_relative_offset, QmSide(QmSide_left).concatName(name::relative_position));
    // Of the absolute sides, bottom has no offset name, in contrast to top and left above.
    EXPECT_TRUE(QmSide(QmSide_bottom).concatName(name::relative_position).isEmpty());
    EXPECT_TRUE(QmSide::getSideFromName(name::left_relative_offset).isEmpty());
    EXPECT_TRUE(QmSide::removeSideFromName(name::left_relative_offset).isEmpty());
    // A name without a side yields the empty name and not the name itself, so callers must not
    // take the result as a base unchecked.
    EXPECT_TRUE(QmSide::removeSideFromName(name::font_size).isEmpty());
    EXPECT_TRUE(QmSide().concatName(name::padding).isEmpty());
}

TEST(SideTables, NamesAcrossWritingModes)
{
    struct Case
    {
        ZuName name;
        ZuWritingMode mode;
        // The results expected from `toRelativeName` and `toAbsoluteName` for this name and mode.
        // An empty name means that there is no such counterpart.
        ZuName relative, absolute;
    };
    const ZuName no{};
    // In `bt_rl` lines run upwards, so `space_end` lies at the top and becomes `margin_top`. In
    // `tb_rl` height runs along the line, so `min_height` gives the inline dimension and its
    // minimum part is dropped. The logical sizes go the other way and keep it: `min_logical_width`
    // in `bt_lr` is `min_height`.
    const Case cases[] = {
        {name::padding_left, ZuWritingMode::tb_rl, name::padding_after, name::padding_left},
        {name::border_top_color, ZuWritingMode::bt_lr, name::border_end_color, name::border_top_color},
        {name::margin_right, ZuWritingMode::rl_tb, name::space_start, name::margin_right},
        {name::space_end, ZuWritingMode::bt_rl, name::space_end, name::margin_top},
        {name::region_before, ZuWritingMode::tb_lr, name::region_before, no},
        {name::right_position, ZuWritingMode::lr_tb, no, name::right_position},
        {name::border_clip_left, ZuWritingMode::tb_rl, no, name::border_clip_left},
        {name::min_height, ZuWritingMode::tb_rl, name::inline_progression_dimension, no},
        {name::min_height, ZuWritingMode::lr_bt, name::block_progression_dimension, no},
        {name::logical_width, ZuWritingMode::tb_lr, no, name::height},
        {name::max_logical_height, ZuWritingMode::lr_tb, no, name::max_height},
        {name::min_logical_width, ZuWritingMode::bt_lr, no, name::min_height},
        {name::font_size, ZuWritingMode::lr_tb, no, no},
    };
    for (const Case& c : cases) {
        // Both conversions start from the same name, so a row also shows which of the two
        // directions a name supports.
        EXPECT_EQ(c.relative, QmSide::toRelativeName(c.name, c.mode)) << text(c.name);
        EXPECT_EQ(c.absolute, QmSide::toAbsoluteName(c.name, c.mode)) << text(c.name);
    }
}

} // namespace
} // namespace GyrEngine
