// The side tables: which side a writing mode puts where, and the side-qualified property names.
#include "traits/QmSide.h"

#include "common/ZuNames.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuWritingMode;

namespace {

// The absolute sides of before, after, start and end, one row per writing mode in code order.
constexpr QmSideEnum s_absoluteOf[8][4] = {
    {QmSide_top, QmSide_bottom, QmSide_left, QmSide_right}, // lr-tb
    {QmSide_top, QmSide_bottom, QmSide_right, QmSide_left}, // rl-tb
    {QmSide_right, QmSide_left, QmSide_top, QmSide_bottom}, // tb-rl
    {QmSide_right, QmSide_left, QmSide_bottom, QmSide_top}, // bt-rl
    {QmSide_bottom, QmSide_top, QmSide_left, QmSide_right}, // lr-bt
    {QmSide_bottom, QmSide_top, QmSide_right, QmSide_left}, // rl-bt
    {QmSide_left, QmSide_right, QmSide_top, QmSide_bottom}, // tb-lr
    {QmSide_left, QmSide_right, QmSide_bottom, QmSide_top}, // bt-lr
};

// The relative sides of top, bottom, left and right: the inverse of the table above.
constexpr QmSideEnum s_relativeOf[8][4] = {
    {QmSide_before, QmSide_after, QmSide_start, QmSide_end}, // lr-tb
    {QmSide_before, QmSide_after, QmSide_end, QmSide_start}, // rl-tb
    {QmSide_start, QmSide_end, QmSide_after, QmSide_before}, // tb-rl
    {QmSide_end, QmSide_start, QmSide_after, QmSide_before}, // bt-rl
    {QmSide_after, QmSide_before, QmSide_start, QmSide_end}, // lr-bt
    {QmSide_after, QmSide_before, QmSide_end, QmSide_start}, // rl-bt
    {QmSide_start, QmSide_end, QmSide_before, QmSide_after}, // tb-lr
    {QmSide_end, QmSide_start, QmSide_before, QmSide_after}, // bt-lr
};

struct SideFamily
{
    ZuName base;
    std::array<ZuName, 8> names; // in QmSideEnum order; the empty name where the pair does not exist
    bool invertible;             // whether getSideFromName and removeSideFromName know these names
};

constexpr ZuName none{};

constexpr SideFamily s_families[] = {
    {name::border_color,
     {name::border_before_color, name::border_after_color, name::border_start_color, name::border_end_color,
      name::border_top_color, name::border_bottom_color, name::border_left_color, name::border_right_color},
     true},
    {name::border_style,
     {name::border_before_style, name::border_after_style, name::border_start_style, name::border_end_style,
      name::border_top_style, name::border_bottom_style, name::border_left_style, name::border_right_style},
     true},
    {name::border_width,
     {name::border_before_width, name::border_after_width, name::border_start_width, name::border_end_width,
      name::border_top_width, name::border_bottom_width, name::border_left_width, name::border_right_width},
     true},
    {name::border_precedence,
     {name::border_before_precedence, name::border_after_precedence, name::border_start_precedence,
      name::border_end_precedence, none, none, none, none},
     true},
    {name::padding,
     {name::padding_before, name::padding_after, name::padding_start, name::padding_end, name::padding_top,
      name::padding_bottom, name::padding_left, name::padding_right},
     true},
    // Spaces and margins are one family: the relative sides are the spaces, the absolute ones the margins.
    {name::space,
     {name::space_before, name::space_after, name::space_start, name::space_end, name::margin_top, name::margin_bottom,
      name::margin_left, name::margin_right},
     true},
    {name::margin,
     {name::space_before, name::space_after, name::space_start, name::space_end, name::margin_top, name::margin_bottom,
      name::margin_left, name::margin_right},
     true},
    {name::region,
     {name::region_before, name::region_after, name::region_start, name::region_end, none, none, none, none},
     true},
    {name::position,
     {none, none, none, none, name::top_position, name::bottom_position, name::left_position, name::right_position},
     true},
    // The offsets of relative positioning are traits, not side-qualified properties.
    {name::relative_position,
     {none, none, none, none, name::top_relative_offset, none, name::left_relative_offset, none},
     false},
    {name::border_clip,
     {none, none, none, none, name::border_clip_top, name::border_clip_bottom, name::border_clip_left,
      name::border_clip_right},
     true},
};

// The logical margin names, which name relative sides of the margin family: the CSS spellings and the extension
// properties margin-before, -after, -start and -end, another spelling of the same four.
struct LogicalMargin
{
    ZuName name;
    QmSideEnum side;
};
constexpr LogicalMargin s_logicalMargins[] = {
    {name::margin_block_start, QmSide_before}, {name::margin_block_end, QmSide_after},
    {name::margin_inline_start, QmSide_start}, {name::margin_inline_end, QmSide_end},
    {name::margin_before, QmSide_before},      {name::margin_after, QmSide_after},
    {name::margin_start, QmSide_start},        {name::margin_end, QmSide_end},
};

struct SideOfName
{
    int side = -1;
    ZuName base;
};

// The tables by name, the first entry of a name winning: property names are turned into sides for every
// declaration the cascade applies and every border a cell draws, too often to scan the tables each time.
const std::unordered_map<std::uint32_t, SideOfName>& sidesByName()
{
    static const std::unordered_map<std::uint32_t, SideOfName> index = [] {
        std::unordered_map<std::uint32_t, SideOfName> sides;
        for (const LogicalMargin& margin : s_logicalMargins)
            sides.try_emplace(margin.name, SideOfName{margin.side, ZuCommonNS::name::margin});
        for (const SideFamily& family : s_families) {
            if (!family.invertible)
                continue;
            for (int side = 0; side < 8; ++side) {
                if (family.names[side].isEmpty())
                    continue;
                // The shared space and margin row answers the base that matches the family of the side.
                ZuName base = family.base;
                if (base == ZuCommonNS::name::space || base == ZuCommonNS::name::margin)
                    base = side < QmSide_top ? ZuCommonNS::name::space : ZuCommonNS::name::margin;
                sides.try_emplace(family.names[side], SideOfName{side, base});
            }
        }
        return sides;
    }();
    return index;
}

SideOfName findSideOfName(ZuName name) noexcept
{
    if (name.isEmpty())
        return {};
    const auto& sides = sidesByName();
    const auto found = sides.find(name);
    return found == sides.end() ? SideOfName{} : found->second;
}

int modeIndex(ZuWritingMode mode) noexcept
{
    const int code = static_cast<int>(mode);
    return code >= 0 && code < 8 ? code : -1;
}

} // namespace

constinit const ZuName QmSide::s_names[8] = {name::before, name::after,  name::start, name::end,
                                             name::top,    name::bottom, name::left,  name::right};

QmSide::QmSide(ZuName sideName) noexcept
{
    for (int side = 0; side < 8; ++side)
        if (s_names[side] == sideName && !sideName.isEmpty()) {
            m_name = sideName;
            m_index = static_cast<std::int8_t>(side);
        }
}

QmSide QmSide::absoluteToRelative(ZuWritingMode mode) const noexcept
{
    const int index = getIndex();
    const int row = modeIndex(mode);
    return row < 0 ? QmSide() : QmSide(s_relativeOf[row][index - QmSide_top]);
}

QmSide QmSide::toAbsolute(ZuWritingMode mode) const noexcept
{
    const int index = getIndex();
    if (index < 0 || index >= QmSide_top)
        return *this;
    const int row = modeIndex(mode);
    return row < 0 ? QmSide() : QmSide(s_absoluteOf[row][index]);
}

QmSide QmSide::toOpposite() const noexcept
{
    const int index = getIndex();
    return index < 0 ? QmSide() : QmSide(static_cast<QmSideEnum>(index ^ 1));
}

QmSide QmSide::rotate(int orientation) const noexcept
{
    // Only these three orientations turn a side; -90 and the like are left as they are.
    if (orientation == 180)
        return toOpposite();
    if ((orientation != 90 && orientation != 270) || !isAbsolute())
        return *this;
    // A quarter turn, counter-clockwise for 90: top, left, bottom, right in a ring.
    static constexpr QmSideEnum ring[] = {QmSide_top, QmSide_left, QmSide_bottom, QmSide_right};
    const int step = orientation == 90 ? 1 : 3;
    for (int i = 0; i < 4; ++i)
        if (QmSide(ring[i]) == *this)
            return QmSide(ring[(i + step) % 4]);
    return *this;
}

ZuName QmSide::concatName(ZuName base) const noexcept
{
    const int index = getIndex();
    if (index < 0)
        return {};
    for (const SideFamily& family : s_families)
        if (family.base == base)
            return family.names[index];
    return {};
}

QmSide QmSide::getSideFromName(ZuName name) noexcept
{
    const SideOfName found = findSideOfName(name);
    return found.side < 0 ? QmSide() : QmSide(static_cast<QmSideEnum>(found.side));
}

ZuName QmSide::removeSideFromName(ZuName name) noexcept
{
    return findSideOfName(name).base;
}

ZuName QmSide::toRelativeName(ZuName propertyName, ZuWritingMode mode) noexcept
{
    const bool vertical = ZuCommonNS::isVertical(mode);
    switch (propertyName) {
    case name::height:
    case name::max_height:
    case name::min_height:
        return vertical ? name::inline_progression_dimension : name::block_progression_dimension;
    case name::width:
    case name::max_width:
    case name::min_width:
        return vertical ? name::block_progression_dimension : name::inline_progression_dimension;
    default:
        break;
    }
    const SideOfName found = findSideOfName(propertyName);
    if (found.side < 0)
        return {};
    return QmSide(static_cast<QmSideEnum>(found.side)).toRelative(mode).concatName(found.base);
}

ZuName QmSide::toAbsoluteName(ZuName propertyName, ZuWritingMode mode) noexcept
{
    const bool vertical = ZuCommonNS::isVertical(mode);
    switch (propertyName) {
    case name::block_progression_dimension:
    case name::logical_height:
        return vertical ? name::width : name::height;
    case name::inline_progression_dimension:
    case name::logical_width:
        return vertical ? name::height : name::width;
    case name::max_logical_height:
        return vertical ? name::max_width : name::max_height;
    case name::max_logical_width:
        return vertical ? name::max_height : name::max_width;
    case name::min_logical_height:
        return vertical ? name::min_width : name::min_height;
    case name::min_logical_width:
        return vertical ? name::min_height : name::min_width;
    default:
        break;
    }
    const SideOfName found = findSideOfName(propertyName);
    if (found.side < 0)
        return {};
    return QmSide(static_cast<QmSideEnum>(found.side)).toAbsolute(mode).concatName(found.base);
}

} // namespace GyrEngine
