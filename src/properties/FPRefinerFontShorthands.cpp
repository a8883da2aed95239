// The two shorthands with a grammar of their own: font, whose components are told apart by kind and keyword up to
// the size, after which the rest is the family list; and background-position, whose keywords and offsets are
// placed on a horizontal and a vertical position for each comma-separated layer.
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/FPRefinerShorthandRules.h"

namespace GyrEngine::shorthand {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuUnitType;
using Position = QmBackground::Position;

namespace {

// A font size: a percentage or a length, except grid units, which measure columns and not type.
bool isFontSize(const ZuValue& value)
{
    // A bare number such as 700 is not a size; expandFont takes it as the weight.
    return value.isNumber() && (value.isPercent() || (value.isLength() && value.getUnit() != ZuUnitType::gr));
}

bool isSystemFont(ZuName keyword)
{
    // Any of these keywords stands for a complete font, so expandFont fills every slot from it at
    // once.
    switch (keyword) {
    case name::caption:
    case name::icon:
    case name::menu:
    case name::message_box:
    case name::small_caption:
    case name::status_bar:
        return true;
    default:
        return false;
    }
}

bool isFontSizeKeyword(ZuName keyword)
{
    // Both the fixed steps and the relative larger and smaller count as a size, and so end the
    // part of the shorthand that is read by keyword.
    switch (keyword) {
    case name::xx_small:
    case name::x_small:
    case name::small:
    case name::medium:
    case name::large:
    case name::x_large:
    case name::xx_large:
    case name::xxx_large:
    case name::xxx_small:
    case name::larger:
    case name::smaller:
        return true;
    default:
        return false;
    }
}

// The family list as one text: words joined by blanks, punctuation joined directly ("Times New Roman, serif").
ZuValue joinFamily(const std::vector<ZuValue>& components, std::size_t first)
{
    UnicodeString text;
    for (std::size_t i = first; i < components.size(); ++i) {
        const ZuValue& c = components[i];
        // No blank goes before a delimiter, but the word after it brings its own, which is how the
        // blank after a comma arises.
        if (c.isDelimiter()) {
            text += static_cast<UChar32>(c.getCharacterValue());
            continue;
        }
        if (!text.isEmpty())
            text += u' ';
        text += c.toString();
    }
    return ZuValue(text, ZuUnitType::rawString);
}

} // namespace

// Reads from left to right. Up to the size the order is free and each component finds its slot by
// kind; the size fixes the rest, an optional slash with the line height and then the family.
// Problems set m_error, but the longhands are still passed to set.
void Expansion::expandFont()
{
    // The first six entries must keep the order of the Slot enumerators, because a slot number
    // indexes this array. The last two have no slot and are set separately.
    static constexpr ZuName longhands[] = {name::font_style,       name::font_variant, name::font_weight,
                                           name::font_size,        name::line_height,  name::font_family,
                                           name::font_size_adjust, name::font_stretch};
    if (count() == 1 && wholeIsInheritLike()) {
        for (ZuName longhand : longhands)
            set(longhand, m_whole);
        return;
    }

    enum Slot
    {
        style,
        variant,
        weight,
        size,
        lineHeight,
        family,
        slotCount
    };
    ZuValue slots[slotCount];
    bool systemFont = false;
    // After a system font later values are ignored without an error. Otherwise a repeat is an
    // error: in "bold 700" the weight stays bold.
    const auto fill = [&](Slot slot, const ZuValue& c) {
        if (systemFont)
            return;
        if (!slots[slot].isNull())
            m_error = true; // the first value stays
        else
            slots[slot] = c;
    };

    for (std::size_t k = 0; k < m_components.size(); ++k) {
        const ZuValue& c = m_components[k];
        const ZuName keyword = c.getNameValue();
        const bool sizeStep = isFontSize(c) || (c.isName() && isFontSizeKeyword(keyword));
        if (!sizeStep) {
            if (c.isPlainNumber())
                fill(weight, c);
            else if (c.isNumber())
                m_error = true;
            else if (!c.isName())
                m_error = true;
            else if (isSystemFont(keyword)) {
                // Replaces every slot, including those filled by components before the keyword.
                for (int slot = style; slot < slotCount; ++slot)
                    slots[slot] = m_evaluator.evalSystemFont(keyword, longhands[slot]);
                systemFont = true;
            } else if (keyword == name::italic || keyword == name::oblique || keyword == name::backslant)
                fill(style, c);
            else if (keyword == name::bold || keyword == name::bolder || keyword == name::lighter)
                fill(weight, c);
            else if (keyword == name::small_caps)
                fill(variant, c);
            // any other keyword, normal among them, says nothing
            continue;
        }

        if (systemFont)
            continue;
        if (!slots[size].isNull())
            m_error = true;
        else
            slots[size] = c;
        std::size_t familyStart = k + 1;
        // A slash counts only when a component follows it. In "12pt/14pt serif" the size is at 0,
        // the line height at 2, and the family starts at 3.
        if (k + 2 < m_components.size() && m_components[k + 1].isDelimiter(u'/')) {
            slots[lineHeight] = m_components[k + 2];
            familyStart = k + 3;
        }
        if (familyStart < m_components.size())
            slots[family] = joinFamily(m_components, familyStart);
        break; // nothing after the size is read again
    }

    // A shorthand also resets what it does not mention, so these four fall back to normal. Size
    // and family have no such default and must be given.
    for (Slot slot : {style, variant, weight, lineHeight})
        if (slots[slot].isNull())
            slots[slot] = ZuValue(name::normal);
    if (!systemFont && (slots[size].isNull() || slots[family].isNull()))
        m_error = true;

    for (int slot = style; slot < slotCount; ++slot)
        set(longhands[slot], slots[slot]);
    set(name::font_size_adjust, ZuValue(name::none));
    set(name::font_stretch, ZuValue(name::normal));
}

// Places an offset when both axes already hold something; the component just before it decides the
// axis. In "right 10px bottom 20px" the 20px follows bottom and becomes the vertical offset.
void multipleBackGroundHelper(ZuName previous, Position& vertical, Position& horizontal, const ZuValue& value,
                              bool& error)
{
    switch (previous) {
    case name::left:
    case name::right:
        horizontal.m_offset = value;
        return;
    case name::top:
    case name::bottom:
        vertical.m_offset = value;
        return;
    case 0:
        // No name came just before, so an earlier offset may sit on the wrong axis. It moves to
        // the axis that has a keyword but no offset, and the new value takes its place: "left 10px
        // 20px" ends as left 10px horizontally and 20px vertically.
        if (horizontal.m_keyword == name::center) {
            error = true;
        } else if (!horizontal.hasKeyword() && !vertical.hasOffset()) {
            vertical.m_offset = horizontal.m_offset;
            horizontal.m_offset = value;
        } else if (!vertical.hasKeyword() && !horizontal.hasOffset()) {
            horizontal.m_offset = vertical.m_offset;
            vertical.m_offset = value;
        } else {
            error = true;
        }
        return;
    default:
        error = true;
        return;
    }
}

// Offsets fill the horizontal axis first and the vertical one second. A first offset after a lone
// vertical keyword, as in "top 10%", is an error.
void PositionPlacement::offset(const ZuValue& value)
{
    if (horizontal.isEmpty()) {
        if (vertical.isEmpty())
            horizontal = value;
        else
            error = true;
    } else if (vertical.isEmpty()) {
        vertical = value;
    } else {
        multipleBackGroundHelper(previous, vertical, horizontal, value, error);
    }
}

void PositionPlacement::horizontalKeyword(ZuName keyword)
{
    if (horizontal.isEmpty()) {
        horizontal.m_keyword = keyword;
    } else if (horizontal.m_keyword == name::center && vertical.isEmpty()) {
        vertical.m_keyword = name::center;
        horizontal.m_keyword = keyword;
    } else {
        error = true;
    }
}

void PositionPlacement::verticalKeyword(ZuName keyword)
{
    if (vertical.hasKeyword()) {
        error = true;
    } else if (vertical.isEmpty()) {
        vertical.m_keyword = keyword;
    } else if (horizontal.m_keyword == name::center || horizontal.hasOffset()) {
        error = true;
    } else {
        // The offset read first belongs to the horizontal side after all: "10% top".
        horizontal.m_offset = vertical.m_offset;
        // Cleared only after the move, or the offset would count on both axes: "left 10px top"
        // means left 10px and plain top.
        vertical.m_offset = ZuValue();
        vertical.m_keyword = keyword;
    }
}

// The keyword fits either axis, so it takes the horizontal one if free, then the vertical one.
// With both in use it is accepted only right after an offset, when that offset can move to the
// other axis's keyword.
void PositionPlacement::center()
{
    if (horizontal.isEmpty()) {
        horizontal.m_keyword = name::center;
    } else if (vertical.isEmpty()) {
        vertical.m_keyword = name::center;
    } else if (!previous.isEmpty()) {
        error = true;
    } else if (!horizontal.hasKeyword()) {
        if (vertical.hasOffset()) {
            error = true;
        } else {
            vertical.m_offset = horizontal.m_offset;
            horizontal.m_offset = ZuValue();
            horizontal.m_keyword = name::center;
        }
    } else if (horizontal.m_keyword == name::center || vertical.hasKeyword() || horizontal.hasOffset()) {
        error = true;
    } else {
        // In "left 10px center" the 10px was held as vertical; it moves to left, and center takes
        // the vertical axis.
        horizontal.m_offset = vertical.m_offset;
        vertical.m_offset = ZuValue();
        vertical.m_keyword = name::center;
    }
}

// Each layer has one entry in both vectors, kept at equal length. Only the last entry is being
// filled; a comma opens the next.
void Expansion::expandBackgroundPosition()
{
    std::vector<Position> horizontal(1), vertical(1);
    ZuName previous;

    if (count() == 1 && wholeIsInheritLike()) {
        horizontal[0] = m_whole;
        vertical[0] = m_whole;
    } else {
        for (const ZuValue& c : m_components) {
            // Bound anew for every component, because a comma makes emplace_back run, which may
            // move the elements. After that h, v and place must not be used in the same pass.
            PositionPlacement place{horizontal.back(), vertical.back(), previous, m_error};
            Position& h = horizontal.back();
            Position& v = vertical.back();
            const ZuName keyword = c.getNameValue();
            if (c.isDelimiter(u',')) {
                horizontal.emplace_back();
                vertical.emplace_back();
            } else if (c.isDelimiter()) {
                m_error = true;
            } else if (isOffset(c) || (m_css && isPlainText(c))) {
                // This test must precede the general number test below, which rejects any number
                // that is not an offset.
                place.offset(c);
            } else if (c.isNumber()) {
                m_error = true;
            } else if (c.isList()) {
                // A list, whose terms are still to be summed, takes the first free axis and skips
                // the placement rules; with both axes in use it is an error.
                if (c.getArrayCount() == 0)
                    m_error = true;
                else if (h.isEmpty())
                    h.m_offset = c;
                else if (v.isEmpty())
                    v.m_offset = c;
                else
                    m_error = true;
            } else if (keyword == name::left || keyword == name::right) {
                place.horizontalKeyword(keyword);
            } else if (keyword == name::top || keyword == name::bottom) {
                place.verticalKeyword(keyword);
            } else if (keyword == name::center) {
                place.center();
            } else {
                m_error = true;
            }
            // Empty after an offset, which is what the placement rules rely on to tell an offset
            // from a keyword.
            previous = keyword;
        }
    }
    // One bad layer discards the whole shorthand: neither longhand is set.
    if (m_error)
        return;

    UnicodeString horizontalText, verticalText;
    for (std::size_t layer = 0; layer < horizontal.size(); ++layer) {
        Position& h = horizontal[layer];
        Position& v = vertical[layer];
        // The axis left out is centred, so "top" alone becomes center horizontally. A layer with
        // both axes empty is not filled in.
        if (h.isEmpty() && !v.isEmpty())
            h.m_keyword = name::center;
        if (v.isEmpty() && !h.isEmpty())
            v.m_keyword = name::center;
        // The separators keep the two texts in step: "left top, 10% 20%" puts left and 10% in the
        // horizontal text, top and 20% in the vertical one.
        if (layer > 0) {
            horizontalText += u',';
            verticalText += u',';
        }
        horizontalText += h.toString();
        verticalText += v.toString();
    }
    set(name::background_position_horizontal, ZuValue(horizontalText, ZuUnitType::rawString));
    set(name::background_position_vertical, ZuValue(verticalText, ZuUnitType::rawString));
}

} // namespace GyrEngine::shorthand
