// The shorthands that set one property per side or corner of a box: margin, padding, the border families, the
// border lines, border-radius, bleed and crop offsets, border parts and border-spacing.
//
// A side is left alone when the object already says something about it another way: its relative twin is
// specified, or the border line of that side is. A single value on an XSL-FO object goes to the relative sides,
// on a CSS element to the absolute ones.
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerShorthandRules.h"
#include "traits/QmSide.h"

namespace GyrEngine::shorthand {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;

namespace {

// The absolute sides in the order of the four-value rule, and the relative sides in the order borders list them.
constexpr QmSideEnum s_fourValueSides[4] = {QmSide_top, QmSide_right, QmSide_bottom, QmSide_left};
constexpr QmSideEnum s_relativeSides[4] = {QmSide_before, QmSide_after, QmSide_start, QmSide_end};

// Which component each of top, right, bottom and left takes, by the number of components.
constexpr int s_fourValueRule[4][4] = {
    {0, 0, 0, 0},
    {0, 1, 0, 1},
    {0, 1, 2, 1},
    {0, 1, 2, 3},
};

// The border-line shorthand of an absolute side.
ZuName borderLineOf(QmSide side)
{
    switch (side.getIndex()) {
    case QmSide_top:
        return name::border_top;
    case QmSide_right:
        return name::border_right;
    case QmSide_bottom:
        return name::border_bottom;
    case QmSide_left:
        return name::border_left;
    default:
        return {};
    }
}

QmSideEnum sideOfBorderLine(ZuName shorthand)
{
    switch (shorthand) {
    case name::border_top:
        return QmSide_top;
    case name::border_right:
        return QmSide_right;
    case name::border_bottom:
        return QmSide_bottom;
    default:
        return QmSide_left;
    }
}

bool isBorderWidthKeyword(ZuName keyword)
{
    return keyword == name::thin || keyword == name::medium || keyword == name::thick;
}

ZuValue zeroAsPoints(const ZuValue& value)
{
    return isUnitlessZero(value) ? ZuValue(ZuLength(0)) : value;
}

} // namespace

void Expansion::writeFourSides(const ZuName (&sides)[4], int limit, bool (Expansion::*skip)(ZuName) const)
{
    const int used = std::min(count(), limit);
    for (int side = 0; side < 4; ++side) {
        const ZuName longhand = sides[side];
        if (!(this->*skip)(longhand))
            set(longhand, component(s_fourValueRule[used - 1][side]));
    }
    if (count() > limit)
        m_error = true;
}

bool Expansion::skipCorresponding(ZuName longhand) const
{
    return hasCorresponding(m_host, m_mode, FPName(longhand));
}

bool Expansion::skipBorderSide(ZuName longhand) const
{
    const ZuName line = borderLineOf(QmSide::getSideFromName(longhand));
    return (!line.isEmpty() && m_host.hasExplicitProperty(FPName(line))) || skipCorresponding(longhand);
}

void Expansion::expandMargin()
{
    static constexpr ZuName margins[4] = {name::margin_top, name::margin_right, name::margin_bottom, name::margin_left};
    if (count() > 1 || m_css) {
        writeFourSides(margins, 4, &Expansion::skipNothing);
        return;
    }
    // One value on an XSL-FO object: the margins that the writing mode puts on the relative sides, unless the
    // object gives that side's space or indent.
    const bool vertical = isVertical();
    const bool rightToLeft = isRightToLeft();
    struct Side
    {
        ZuName margin;
        FPName given;
        FPName indent;
    };
    const Side sides[4] = {
        {vertical ? name::margin_right : name::margin_top, fp::space_before, FPName()},
        {vertical ? name::margin_left : name::margin_bottom, fp::space_after, FPName()},
        {vertical      ? name::margin_top
         : rightToLeft ? name::margin_right
                       : name::margin_left,
         fp::space_start, fp::start_indent},
        {vertical      ? name::margin_bottom
         : rightToLeft ? name::margin_left
                       : name::margin_right,
         fp::space_end, fp::end_indent},
    };
    for (const Side& side : sides) {
        const bool given = m_host.hasExplicitProperty(side.given) ||
                           (side.indent.isResolved() && m_host.hasExplicitProperty(side.indent));
        if (!given)
            set(side.margin, component(0));
    }
}

void Expansion::expandPadding()
{
    if (count() == 1) {
        for (int side = 0; side < 4; ++side) {
            const QmSide target(m_css ? s_fourValueSides[side] : s_relativeSides[side]);
            set(target.concatName(name::padding), component(0));
        }
        return;
    }
    static constexpr ZuName paddings[4] = {name::padding_top, name::padding_right, name::padding_bottom,
                                           name::padding_left};
    writeFourSides(paddings, 4, &Expansion::skipCorresponding);
}

void Expansion::expandBorderSides(ZuName base)
{
    if (count() == 1) {
        for (int side = 0; side < 4; ++side) {
            const QmSide target(m_css ? s_fourValueSides[side] : s_relativeSides[side]);
            set(target.concatName(base), component(0));
        }
        return;
    }
    ZuName sides[4];
    for (int side = 0; side < 4; ++side)
        sides[side] = QmSide(s_fourValueSides[side]).concatName(base);
    writeFourSides(sides, 4, &Expansion::skipBorderSide);
}

void Expansion::expandBorderLine(ZuName shorthand)
{
    ZuValue width, style, colour;
    if (count() == 1 && wholeIsInheritLike()) {
        width = style = colour = m_whole;
    } else {
        const FPName styles(fp::border_top_style);
        for (const ZuValue& c : m_components) {
            ZuValue* slot = nullptr;
            if (c.isColor() && (c.getKind() == ZuValue::Kind::integer || c.getNamedValueMap()))
                slot = &colour;
            else if (c.isNumber())
                slot = &width;
            else if (c.isName()) {
                const ZuName keyword = c.getNameValue();
                // An outline's style may also be auto, which no border takes (nor any colour).
                const bool isStyle =
                    styles.takesEnumToken(keyword) || (shorthand == name::outline && keyword == name::auto_);
                slot = isStyle ? &style : isBorderWidthKeyword(keyword) ? &width : &colour;
            }
            if (!slot || !slot->isNull()) {
                m_error = true; // no slot fits, or the slot is taken: the first value stays
                continue;
            }
            *slot = c;
        }
    }

    struct Slot
    {
        const ZuValue& value;
        ZuName base;
    };
    const Slot slots[3] = {{width, name::border_width}, {style, name::border_style}, {colour, name::border_color}};
    for (const Slot& slot : slots) {
        if (slot.value.isNull())
            continue;
        switch (shorthand) {
        case name::border:
            for (QmSideEnum side : s_relativeSides)
                set(QmSide(side).concatName(slot.base), slot.value);
            break;
        case name::outline:
        case name::change_bar: {
            const bool outline = shorthand == name::outline;
            const ZuName longhand =
                slot.base == name::border_width   ? (outline ? name::outline_width : name::change_bar_width)
                : slot.base == name::border_style ? (outline ? name::outline_style : name::change_bar_style)
                                                  : (outline ? name::outline_color : name::change_bar_color);
            set(longhand, slot.value);
            break;
        }
        default: { // border-top, border-right, border-bottom, border-left: that side, unless its twin is given
            const ZuName longhand = QmSide(sideOfBorderLine(shorthand)).concatName(slot.base);
            if (!skipCorresponding(longhand))
                set(longhand, slot.value);
            break;
        }
        }
    }
}

void Expansion::expandBorderRadius()
{
    static constexpr ZuName corners[4] = {name::border_top_left_radius, name::border_top_right_radius,
                                          name::border_bottom_left_radius, name::border_bottom_right_radius};
    // Both radii of an elliptical corner travel together in the whole value.
    const ZuValue& value = count() == 1 ? component(0) : m_whole;
    for (ZuName corner : corners)
        set(corner, value);
    if (count() > 2)
        m_error = true;
}

void Expansion::expandBorderParts(ZuName shorthand)
{
    // The side properties parse the text themselves.
    const UnicodeString text = m_whole.toString();
    for (QmSideEnum side : s_fourValueSides)
        set(QmSide(side).concatName(shorthand), ZuValue(text, ZuUnitType::rawString));
}

void Expansion::expandBorderSpacing()
{
    const ZuValue inlineSpacing = zeroAsPoints(component(0));
    const ZuValue blockSpacing = count() >= 2 ? zeroAsPoints(component(1)) : inlineSpacing;
    ZuValue separation = ZuValue::makeCompound();
    separation.setNamedItem(name::inline_progression_direction, inlineSpacing);
    separation.setNamedItem(name::block_progression_direction, blockSpacing);
    set(name::border_separation, separation);
    if (count() > 2)
        m_error = true;
}

} // namespace GyrEngine::shorthand
