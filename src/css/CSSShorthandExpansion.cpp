// Expansion of the CSS shorthands into maps of their longhands: the value is cut into parts, each shorthand's rule
// assigns the parts to its longhands and fills those the value leaves out. Validation then checks each longhand.
#include "common/ZuNameTable.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "css/CSSEvaluator.h"
#include "css/CSSPropertyDeclaration.h"
#include "css/CSSValidator.h"
#include "properties/FPName.h"
#include "properties/FPNames.h"
#include "properties/FPRefiner.h"
#include "properties/FPRefinerShorthandRules.h"

#include <array>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuNameTable;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;

namespace {

using Sides = std::array<ZuName, 4>; // top, right, bottom, left

// A keyword lower-cased and without the engine's vendor prefix; the empty name for any other value.
ZuName normalizedKeyword(const ZuValue& value)
{
    if (!value.isName())
        return {};
    UnicodeString text = ZuNameTable::getSharedNameString(value.getNameValue());
    text.toLower(icu::Locale::getRoot());
    FPName::removeZuprefix(text);
    return ZuName::find(text);
}

// The 22 border styles: the keywords of the side styles.
bool isBorderStyleName(ZuName keyword)
{
    return fp::border_top_style.takesEnumToken(keyword);
}

bool isBorderWidthName(ZuName keyword)
{
    return keyword == name::thin || keyword == name::medium || keyword == name::thick;
}

// A CSS-wide keyword in any case and with or without the vendor prefix, or an inheriting property function: a
// whole value that every longhand takes unchanged.
bool isInheritKeywordOrPropFunc(const ZuValue& value)
{
    return shorthand::isInheritKeywordOrPropFunc(value.isName() ? ZuValue(normalizedKeyword(value)) : value);
}

bool isColorValue(const ZuValue& value)
{
    return value.isColor();
}

bool isSlash(const ZuValue& value)
{
    return value.isDelimiter(u'/');
}

// A number without a unit is no size: in `700 12px Arial` the 700 is left for font() to take as
// the weight, and 12px is the size.
bool isFontSize(const ZuValue& value)
{
    if (value.isNumber())
        return value.isLength() || value.isPercent();
    return value.isName() && fp::font_size.takesEnumToken(value.getNameValue());
}

// caption, icon, menu and the other system fonts: the keywords of the font shorthand.
bool isSystemFont(ZuName keyword)
{
    return fp::font.takesEnumToken(keyword);
}

// The rawString unit marks text that has not been taken apart; expandShorthandProperty tests for
// the same unit to decide whether a value must be cut into parts.
ZuValue rawText(const UnicodeString& text)
{
    return ZuValue(text, ZuUnitType::rawString);
}

// One slot of a rule: filled at most once.
struct Slot
{
    ZuValue value;
    // Tells a part given in the source from a default: the rules write defaults straight into
    // `value` and leave this false.
    bool filled = false;

    // False when the slot was filled already.
    bool fill(const ZuValue& part)
    {
        if (filled)
            return false;
        value = part;
        filled = true;
        return true;
    }
};

// The expansion of one value: its parts, the map being filled and the rules.
class ShorthandRules
{
public:
    // The map is held by reference and filled in place, so it must outlive this object.
    ShorthandRules(ZuName namespaceUri, std::vector<ZuValue> parts, ZuValue& map)
        : m_namespaceUri(namespaceUri), m_parts(std::move(parts)), m_map(map)
    {
    }

    // The rules, one per shorthand family; each answers false when the value does not fit.
    bool fourSides(const Sides& longhands);
    bool border(ZuName shorthand);
    bool borderRadius();
    bool borderClip(const ZuValue& whole);
    bool beforeAndAfter(ZuName before, ZuName after);
    bool font();
    bool listStyle();
    bool textDecoration();
    bool textEmphasis();
    bool columns();
    bool writingMode();
    bool background();

private:
    std::size_t count() const { return m_parts.size(); }
    // Does not check the index. part(0) and part(count() - 1) rely on there being at least one
    // part, which expandShorthandProperty makes sure of before it creates the rules.
    const ZuValue& part(std::size_t i) const { return m_parts[i]; }
    // Such a value counts when it is the single part; the rules that ask then give it to each of
    // their longhands.
    bool oneInheritLike() const { return count() == 1 && isInheritKeywordOrPropFunc(part(0)); }
    void set(ZuName longhand, const ZuValue& value) { m_map.setNamedItem(longhand, value); }
    ZuValue initialOf(ZuName longhand) const
    {
        // Asks the property itself, in the namespace being expanded, so the rules need not repeat
        // its initial value.
        FPName property;
        property.construct(m_namespaceUri, longhand, true);
        return property.getInitialValue();
    }

    bool readKeywordsAndColour(bool (*listed)(ZuName), bool decoration, UnicodeString& keywords, Slot& colour,
                               Slot& style) const;

    ZuName m_namespaceUri;
    std::vector<ZuValue> m_parts;
    ZuValue& m_map;
};

// The CSS shorthands and their rules; the other shorthands wait for refinement.
struct ShorthandEntry
{
    ZuName shorthand;
    // `whole` is the value before it was cut, for rules that do not work on the parts, such as
    // border-clip. The lambdas in the table capture nothing, so they convert to plain function
    // pointers.
    bool (*rule)(ShorthandRules& rules, ZuName shorthand, const ZuValue& whole);
};

bool borderRule(ShorthandRules& rules, ZuName shorthand, const ZuValue&)
{
    return rules.border(shorthand);
}

// Null means that the name is no CSS shorthand, and isCSSShorthand is built on that. A new
// shorthand needs an entry in this table, and a border-like one also a row in border().
const ShorthandEntry* findShorthand(ZuName shorthand)
{
    using R = ShorthandRules;
    static const ShorthandEntry s_table[] = {
        {name::border_color,
         [](R& r, ZuName, const ZuValue&) {
             return r.fourSides({name::border_top_color, name::border_right_color, name::border_bottom_color,
                                 name::border_left_color});
         }},
        {name::border_style,
         [](R& r, ZuName, const ZuValue&) {
             return r.fourSides({name::border_top_style, name::border_right_style, name::border_bottom_style,
                                 name::border_left_style});
         }},
        {name::border_width,
         [](R& r, ZuName, const ZuValue&) {
             return r.fourSides({name::border_top_width, name::border_right_width, name::border_bottom_width,
                                 name::border_left_width});
         }},
        {name::margin,
         [](R& r, ZuName, const ZuValue&) {
             return r.fourSides({name::margin_top, name::margin_right, name::margin_bottom, name::margin_left});
         }},
        {name::padding,
         [](R& r, ZuName, const ZuValue&) {
             return r.fourSides({name::padding_top, name::padding_right, name::padding_bottom, name::padding_left});
         }},
        {name::border, borderRule},
        {name::border_top, borderRule},
        {name::border_right, borderRule},
        {name::border_bottom, borderRule},
        {name::border_left, borderRule},
        {name::border_before, borderRule},
        {name::border_after, borderRule},
        {name::border_start, borderRule},
        {name::border_end, borderRule},
        {name::column_rule, borderRule},
        {name::border_radius, [](R& r, ZuName, const ZuValue&) { return r.borderRadius(); }},
        {name::border_clip, [](R& r, ZuName, const ZuValue& whole) { return r.borderClip(whole); }},
        {name::cue, [](R& r, ZuName, const ZuValue&) { return r.beforeAndAfter(name::cue_before, name::cue_after); }},
        {name::pause,
         [](R& r, ZuName, const ZuValue&) { return r.beforeAndAfter(name::pause_before, name::pause_after); }},
        {name::font, [](R& r, ZuName, const ZuValue&) { return r.font(); }},
        {name::list_style, [](R& r, ZuName, const ZuValue&) { return r.listStyle(); }},
        {name::text_decoration, [](R& r, ZuName, const ZuValue&) { return r.textDecoration(); }},
        {name::text_emphasis, [](R& r, ZuName, const ZuValue&) { return r.textEmphasis(); }},
        {name::columns, [](R& r, ZuName, const ZuValue&) { return r.columns(); }},
        {name::writing_mode, [](R& r, ZuName, const ZuValue&) { return r.writingMode(); }},
        {name::background, [](R& r, ZuName, const ZuValue&) { return r.background(); }},
    };
    for (const ShorthandEntry& entry : s_table)
        if (entry.shorthand == shorthand)
            return &entry;
    return nullptr;
}

bool ShorthandRules::background()
{
    // The refiner's answer has the opposite sense, true for failure, hence the negation.
    return !FPRefiner::expandBackgroundShorthand(m_parts, m_namespaceUri, m_map);
}

// One to four values for top, right, bottom and left, the missing ones taken from the opposite side.
bool ShorthandRules::fourSides(const Sides& longhands)
{
    // The row is the number of values less one, the column the side, and the entry the index of
    // the part to use. `1px 2px 3px` takes row 2, {0, 1, 2, 1}: top 1px, right 2px, bottom 3px,
    // and left 2px from the right side.
    static constexpr std::size_t s_source[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 1, 2, 1}, {0, 1, 2, 3}};
    if (count() > 4)
        return false;
    for (std::size_t side = 0; side < 4; ++side)
        set(longhands[side], part(s_source[count() - 1][side]));
    return true;
}

// A width, a style and a colour, in any order, each at most once.
bool ShorthandRules::border(ZuName shorthand)
{
    // The type of each part decides its slot, so `red thin solid` and `thin solid red` come out
    // alike. A second part for a filled slot fails the whole value: `1px 2px solid` is refused at
    // 2px.
    Slot width;
    Slot style;
    Slot colour;
    if (oneInheritLike()) {
        width.fill(part(0));
        style.fill(part(0));
        colour.fill(part(0));
    } else {
        for (const ZuValue& value : m_parts) {
            bool placed;
            if (isColorValue(value))
                placed = colour.fill(value);
            else if (value.isNumber())
                placed = width.fill(value);
            else if (value.isName()) {
                // The normalized keyword only sorts the part into its slot; the slot keeps the
                // value as written.
                const ZuName keyword = normalizedKeyword(value);
                if (isBorderWidthName(keyword))
                    placed = width.fill(value);
                else if (isBorderStyleName(keyword))
                    placed = style.fill(value);
                else
                    placed = colour.fill(value); // a colour name
            } else {
                // Strings, delimiters and whatever else is neither colour, number nor name.
                placed = false;
            }
            if (!placed)
                return false;
        }
    }
    // The top border's initial width and style stand in for every side, and for column-rule too.
    // The colour gets no default, so that it can be left out of the map.
    if (!width.filled)
        width.value = initialOf(name::border_top_width);
    if (!style.filled)
        style.value = initialOf(name::border_top_style);

    struct Longhands
    {
        ZuName shorthand, width, style, colour;
    };
    // The first four rows must stay the physical sides, because `border` sets its longhands
    // through the indices 0 to 3.
    static constexpr Longhands s_sides[] = {
        {name::border_top, name::border_top_width, name::border_top_style, name::border_top_color},
        {name::border_right, name::border_right_width, name::border_right_style, name::border_right_color},
        {name::border_bottom, name::border_bottom_width, name::border_bottom_style, name::border_bottom_color},
        {name::border_left, name::border_left_width, name::border_left_style, name::border_left_color},
        {name::border_before, name::border_before_width, name::border_before_style, name::border_before_color},
        {name::border_after, name::border_after_width, name::border_after_style, name::border_after_color},
        {name::border_start, name::border_start_width, name::border_start_style, name::border_start_color},
        {name::border_end, name::border_end_width, name::border_end_style, name::border_end_color},
        {name::column_rule, name::column_rule_width, name::column_rule_style, name::column_rule_color},
    };
    if (shorthand == name::border) {
        for (std::size_t side = 0; side < 4; ++side) {
            set(s_sides[side].width, width.value);
            set(s_sides[side].style, style.value);
        }
        // Without a colour the colour longhands keep their cascaded values.
        if (colour.filled)
            for (std::size_t side = 0; side < 4; ++side)
                set(s_sides[side].colour, colour.value);
        return true;
    }
    // Each shorthand that findShorthand sends here, other than border, has its own row. A name
    // without one would pass through the loop and answer true with nothing set.
    for (const Longhands& side : s_sides) {
        if (side.shorthand != shorthand)
            continue;
        set(side.width, width.value);
        set(side.style, style.value);
        if (colour.filled)
            set(side.colour, colour.value);
    }
    return true;
}

// Horizontal radii, then after a slash vertical ones, each group one to four values for the four corners.
bool ShorthandRules::borderRadius()
{
    std::array<ZuValue, 4> horizontal;
    std::array<ZuValue, 4> vertical;
    // The number of values seen in each group, horizontal and then vertical; it decides which
    // corners the next value sets.
    std::size_t counts[2] = {0, 0};
    std::size_t group = 0;
    for (const ZuValue& value : m_parts) {
        if (isSlash(value)) {
            // A second slash is an error.
            if (group == 1)
                return false;
            group = 1;
            continue;
        }
        if (value.isNumber() && value.getRealValue() < 0)
            return false;
        // In `10px 20px / 5px` 10px fills all horizontal corners, then 20px replaces top-right and
        // bottom-left; after the slash 5px fills all vertical ones. Top-left becomes `10px 5px`
        // and top-right `20px 5px`.
        std::array<ZuValue, 4>& corners = group == 0 ? horizontal : vertical;
        // top-left, top-right, bottom-right, bottom-left: the first sets all four, the second the right-hand
        // diagonal, the third bottom-right, the fourth bottom-left.
        switch (counts[group]++) {
        case 0:
            corners.fill(value);
            break;
        case 1:
            corners[1] = corners[3] = value;
            break;
        case 2:
            corners[2] = value;
            break;
        case 3:
            corners[3] = value;
            break;
        default:
            // A fifth value in one group.
            return false;
        }
    }
    // A slash must be followed by at least one vertical radius, so `10px /` is refused.
    if (group == 1 && counts[1] == 0)
        return false;
    static constexpr ZuName s_corners[] = {name::border_top_left_radius, name::border_top_right_radius,
                                           name::border_bottom_right_radius, name::border_bottom_left_radius};
    for (std::size_t corner = 0; corner < 4; ++corner) {
        if (group == 0) {
            set(s_corners[corner], horizontal[corner]);
            continue;
        }
        // The two radii are joined as text and parsed again, which gives the longhand one value
        // that holds both.
        const UnicodeString pair = horizontal[corner].toCssText() + u' ' + vertical[corner].toCssText();
        set(s_corners[corner], ZuParser::parse(pair, ZuParser::numbersAndColors, ZuTokenizer::css));
    }
    return true;
}

// Each side takes the whole value as text.
bool ShorthandRules::borderClip(const ZuValue& whole)
{
    const ZuValue text = rawText(whole.toString());
    for (ZuName side :
         {name::border_clip_top, name::border_clip_right, name::border_clip_bottom, name::border_clip_left})
        set(side, text);
    return true;
}

// With one value count() - 1 is 0 and both sides get it; with two, the second goes to the after
// side.
bool ShorthandRules::beforeAndAfter(ZuName before, ZuName after)
{
    if (count() > 2)
        return false;
    set(before, part(0));
    set(after, part(count() - 1));
    return true;
}

// Style, variant and weight may come in any order before the size. The size ends the loop: an
// optional slash and line height follow it, and whatever remains is the family list. `italic 700
// 12px/14px Arial` gives style italic, weight 700, size 12px, line height 14px and family `Arial`.
bool ShorthandRules::font()
{
    static constexpr ZuName s_longhands[] = {name::font_style, name::font_variant, name::font_weight,
                                             name::font_size,  name::line_height,  name::font_family};
    // The order must match s_longhands, since a slot's number is also the index of its longhand
    // there.
    enum : std::size_t
    {
        style,
        variant,
        weight,
        size,
        lineHeight,
        family,
        slotCount
    };
    std::array<Slot, slotCount> slots;

    // The two longhands without a slot, font-size-adjust and font-stretch, inherit along with the
    // others.
    if (oneInheritLike()) {
        for (ZuName longhand : s_longhands)
            set(longhand, part(0));
        set(name::font_size_adjust, part(0));
        set(name::font_stretch, part(0));
        return true;
    }

    bool systemFont = false;
    for (std::size_t i = 0; i < count(); ++i) {
        const ZuValue& value = part(i);
        const ZuName keyword = value.getNameValue();
        // A slot filled twice is an error, unless a system font has switched the slot rules off.
        auto fill = [&](std::size_t slot) { return slots[slot].fill(value) || systemFont; };
        // Tested before the keywords, because the size is the turning point: what stands after it
        // is read by position and no longer by type.
        if (isFontSize(value)) {
            if (systemFont)
                continue;
            if (!fill(size))
                return false;
            std::size_t next = i + 1;
            if (next < count() && isSlash(part(next))) {
                // A slash with nothing behind it has no line height to give.
                if (next + 1 >= count())
                    return false;
                slots[lineHeight].fill(part(next + 1));
                // Steps over the slash and the line height, so the families begin at i + 3;
                // without a slash they begin at i + 1.
                next += 2;
            }
            UnicodeString families;
            for (; next < count(); ++next) {
                const ZuValue& name = part(next);
                if (name.isDelimiter()) {
                    // A delimiter is joined on without a space before it, while each name gets
                    // one. The parts `Arial`, `,` and `serif` thus become `Arial, serif`.
                    families += static_cast<UChar32>(name.getIntegerValue());
                    continue;
                }
                if (!families.isEmpty())
                    families += u' ';
                // Quoted names keep their quotes, so a comma or space inside one is not mistaken
                // for part of the list when the text is read again.
                families +=
                    name.isString() && name.getUnit() == ZuUnitType::quotedString ? name.toCssText() : name.toString();
            }
            if (!families.isEmpty())
                slots[family].fill(rawText(families));
            break;
        }
        // Any number without a unit counts as a weight; its range is not checked here.
        if (value.isPlainNumber() || keyword == name::bold || keyword == name::bolder || keyword == name::lighter) {
            if (!fill(weight))
                return false;
        } else if (keyword == name::italic || keyword == name::oblique || keyword == name::backslant) {
            if (!fill(style))
                return false;
        } else if (keyword == name::small_caps) {
            if (!fill(variant))
                return false;
        } else if (keyword == name::normal) {
            // Stands for the initial value of whichever slot it would fill.
        } else if (isSystemFont(keyword)) {
            // System fonts are not resolved: every slot they would give is left empty.
            for (Slot& slot : slots)
                slot = Slot{};
            // From here on sizes and further names are passed over, and a slot filled twice is no
            // longer an error.
            systemFont = true;
        } else if (!(value.isName() && systemFont)) {
            return false;
        }
    }

    // Size and family are the two parts that a font value must have, unless it names a system
    // font.
    if (!systemFont && (!slots[size].filled || !slots[family].filled))
        return false;
    // `bold 12px Arial` gets the initial style, variant and line height here. Size and family have
    // no default: after a system font their slots are still empty, and that is how the loop below
    // passes them to the map.
    for (std::size_t slot : {style, variant, weight, lineHeight})
        if (!slots[slot].filled)
            slots[slot].value = initialOf(s_longhands[slot]);
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        set(s_longhands[slot], slots[slot].value);
    set(name::font_size_adjust, ZuValue(ZuName(name::none)));
    set(name::font_stretch, ZuValue(ZuName(name::normal)));
    return true;
}

// `none` may mean the marker type or the image, and which one shows only once the other parts are
// known. The first `none` therefore fills both slots if they are free, and a real value may still
// replace it.
bool ShorthandRules::listStyle()
{
    Slot type;
    Slot position;
    Slot image;
    const ZuValue none{ZuName(name::none)};
    // True for a slot that a real value may take: an empty one, or one that holds just a
    // provisional `none`.
    auto holdsOnlyNone = [](const Slot& slot) {
        return !slot.filled || (slot.value.isName() && slot.value.getNameValue() == name::none);
    };
    if (oneInheritLike()) {
        for (ZuName longhand : {name::list_style_type, name::list_style_position, name::list_style_image})
            set(longhand, part(0));
        return true;
    }
    for (const ZuValue& value : m_parts) {
        const ZuName keyword = value.getNameValue();
        if (keyword == name::none) {
            // In `none square` the type first becomes none and is then replaced by square, while
            // the image stays none. In `square none` the type is already taken, so the none goes
            // to the image.
            if (!type.filled) {
                type.fill(none);
                if (!image.filled)
                    image.fill(none);
            } else if (!image.fill(none)) {
                return false;
            }
        } else if (keyword == name::inside || keyword == name::outside) {
            if (!position.fill(value))
                return false;
        } else if (value.isName()) {
            // Names that are not keywords of the other two longhands count as the type, so the
            // name of a counter style is accepted as well.
            if (!holdsOnlyNone(type))
                return false;
            // The slot is replaced as a whole, since fill() would refuse one that already holds
            // `none`.
            type = Slot{value, true};
        } else {
            // Whatever is not a name, such as a url(), is taken for the image.
            if (!holdsOnlyNone(image))
                return false;
            image = Slot{value, true};
        }
    }
    set(name::list_style_type, type.filled ? type.value : initialOf(name::list_style_type));
    set(name::list_style_position, position.filled ? position.value : initialOf(name::list_style_position));
    set(name::list_style_image, image.filled ? image.value : initialOf(name::list_style_image));
    return true;
}

// Keywords of a list, gathered as text, beside one colour; text-decoration also takes one style and passes over
// blinking, which is not drawn.
bool ShorthandRules::readKeywordsAndColour(bool (*listed)(ZuName), bool decoration, UnicodeString& keywords,
                                           Slot& colour, Slot& style) const
{
    // The keyword list is asked before the border styles, so a keyword known to both, such as
    // `none` in text-decoration, goes to the lines. `underline overline dotted red` gives the text
    // `underline overline`, the style dotted and the colour red.
    for (const ZuValue& value : m_parts) {
        const ZuName keyword = normalizedKeyword(value);
        bool placed = true;
        if (isColorValue(value)) {
            placed = colour.fill(value);
        } else if (!value.isName()) {
            placed = false;
        } else if (listed(keyword)) {
            if (!keywords.isEmpty())
                keywords += u' ';
            // The list gets the normalized keyword, in lower case and without the prefix, whereas
            // style and colour keep the value as written.
            keywords += keyword.toString();
        } else if (decoration && isBorderStyleName(keyword)) {
            placed = style.fill(value);
        } else if (decoration && (keyword == name::blink || keyword == name::no_blink)) {
            // passed over
        } else {
            // A name that matches nothing else ends up here, so a second unknown name makes the
            // value fail.
            placed = colour.fill(value); // a colour name
        }
        if (!placed)
            return false;
    }
    return true;
}

bool ShorthandRules::textDecoration()
{
    // The line longhand gets its value as raw text here too, as it does when keywords are listed.
    if (oneInheritLike()) {
        set(name::text_decoration_line, rawText(part(0).toString()));
        set(name::text_decoration_color, part(0));
        set(name::text_decoration_style, part(0));
        return true;
    }
    auto isLine = [](ZuName keyword) {
        return keyword == name::none || keyword == name::underline || keyword == name::overline ||
               keyword == name::line_through || keyword == name::no_underline || keyword == name::no_overline ||
               keyword == name::no_line_through;
    };
    // Stays empty when the value names no line, and the initial value is then used: `red` alone
    // sets the colour and resets line and style. A missing colour becomes currentcolor, unlike in
    // border(), where the colour longhands are left out of the map.
    UnicodeString lines;
    Slot colour;
    Slot style;
    if (!readKeywordsAndColour(isLine, true, lines, colour, style))
        return false;
    set(name::text_decoration_line,
        rawText(lines.isEmpty() ? initialOf(name::text_decoration_line).toString() : lines));
    set(name::text_decoration_color, colour.filled ? colour.value : ZuValue(ZuName(name::currentcolor)));
    set(name::text_decoration_style, style.filled ? style.value : initialOf(name::text_decoration_style));
    return true;
}

bool ShorthandRules::textEmphasis()
{
    if (oneInheritLike()) {
        set(name::text_emphasis_style, rawText(part(0).toString()));
        set(name::text_emphasis_color, part(0));
        return true;
    }
    auto isEmphasisStyle = [](ZuName keyword) { return fp::text_emphasis_style.takesEnumToken(keyword); };
    UnicodeString styles;
    Slot colour;
    // Needed for the call alone: with `decoration` false readKeywordsAndColour does not fill the
    // style slot.
    Slot unused;
    if (!readKeywordsAndColour(isEmphasisStyle, false, styles, colour, unused))
        return false;
    set(name::text_emphasis_style,
        rawText(styles.isEmpty() ? initialOf(name::text_emphasis_style).toString() : styles));
    set(name::text_emphasis_color, colour.filled ? colour.value : ZuValue(ZuName(name::currentcolor)));
    return true;
}

bool ShorthandRules::columns()
{
    Slot width;
    // Hides the member count() for the rest of this method.
    Slot count;
    if (oneInheritLike()) {
        width.fill(part(0));
        count.fill(part(0));
    } else {
        for (const ZuValue& value : m_parts) {
            bool placed;
            // The unit tells the two apart: in `12em 3` the length is the column width and the
            // bare number the column count.
            if (value.isNumber() && value.isLength())
                placed = width.fill(value);
            else if (value.isPlainNumber())
                placed = count.fill(value);
            else if (value.isName() && value.getNameValue() == name::auto_)
                placed = width.fill(value) || count.fill(value);
            else
                placed = false;
            if (!placed)
                return false;
        }
    }
    // Stands for whatever was not given: `12em` alone leaves the count at auto.
    const ZuValue autoValue{ZuName(name::auto_)};
    set(name::column_width, width.filled ? width.value : autoValue);
    set(name::column_count, count.filled ? count.value : autoValue);
    return true;
}

bool ShorthandRules::writingMode()
{
    struct Mode
    {
        ZuName keyword, direction, blockProgression;
    };
    // The older keywords set both the inline direction and the block progression: `tb-rl` gives
    // ltr and rl. The last three rows have an empty direction.
    static constexpr Mode s_modes[] = {
        {name::lr_tb, name::ltr, name::tb},        {name::rl_tb, name::rtl, name::tb},
        {name::tb_rl, name::ltr, name::rl},        {name::tb_lr, name::ltr, name::lr},
        {name::bt_rl, name::rtl, name::rl},        {name::bt_lr, name::rtl, name::lr},
        {name::horizontal_tb, ZuName(), name::tb}, {name::vertical_rl, ZuName(), name::rl},
        {name::vertical_lr, ZuName(), name::lr},
    };
    if (count() != 1 || !part(0).isName())
        return false;
    for (const Mode& mode : s_modes) {
        if (mode.keyword != part(0).getNameValue())
            continue;
        // With horizontal-tb, vertical-rl and vertical-lr the direction is left out of the map, so
        // the shorthand does not override a direction set elsewhere.
        if (!mode.direction.isEmpty())
            set(name::direction, ZuValue(mode.direction));
        set(name::block_progression, ZuValue(mode.blockProgression));
        return true;
    }
    return false;
}

} // namespace

// The local name alone decides; the namespace is not looked at.
bool CSSValidator::isCSSShorthand(const FPName& property)
{
    return findShorthand(property.getLocalName()) != nullptr;
}

// Replaces the declaration's value by the map of its longhands. False means that there was no
// value or that it does not fit the shorthand, and the declaration is then left as it was.
bool CSSValidator::expandShorthandProperty(CSSPropertyDeclaration* declaration)
{
    if (!declaration || declaration->value.isNull())
        return false;
    // A map of longhands, or a function or colour value, is whole already.
    if (declaration->value.isCompound() && declaration->value.getNamedValueMap() &&
        !declaration->value.getNamedValueMap()->empty())
        return true;
    const ZuValue expanded = expandShorthandProperty(name::ns_css, declaration->name, declaration->value);
    if (expanded.isNull())
        return false;
    // For a property that is no shorthand the value itself comes back. If it is no compound it
    // stays in place, and the answer is still true.
    if (expanded.isCompound())
        declaration->value = expanded;
    return true;
}

// Returns the map of longhands, or NULL_VALUE when the value does not fit. A property that is no
// shorthand, and a value that yields no parts, come back unchanged, so callers must be ready for a
// result that is not a map.
ZuValue CSSValidator::expandShorthandProperty(ZuName namespaceUri, ZuName property, ZuValue value)
{
    FPName shorthand;
    shorthand.construct(namespaceUri, property, true);
    if (!isCSSShorthand(shorthand))
        return value;

    std::vector<ZuValue> parts;
    const bool rawText = value.isString() && value.getUnit() == ZuUnitType::rawString;
    // Raw text and lists are cut by the evaluator; any other value is a single part already.
    if (rawText || (value.isList() && value.getArrayCount() > 0)) {
        CSSEvaluator evaluator(m_formatter);
        evaluator.setNameForMessages(property);
        evaluator.decomposePropertyValue(shorthand, value, &parts, true);
    } else {
        parts.push_back(value);
    }
    // The rules read part(0) without a check, so they must not be reached with an empty list.
    if (parts.empty())
        return value;
    // inherit stands for the whole value, never beside other parts.
    if (parts.size() >= 2)
        for (const ZuValue& part : parts)
            if (part.isName() && (part.getNameValue() == name::inherit || part.getNameValue() == name::unset))
                return ZuValue::NULL_VALUE;

    ZuValue map = ZuValue::makeCompound();
    // The parts are moved into the rules, so `parts` is not to be used after this line.
    ShorthandRules rules(namespaceUri, std::move(parts), map);
    // findShorthand cannot answer null here, because isCSSShorthand has already found the same
    // local name above.
    if (!findShorthand(shorthand.getLocalName())->rule(rules, shorthand.getLocalName(), value))
        return ZuValue::NULL_VALUE;
    return map;
}

} // namespace GyrEngine
