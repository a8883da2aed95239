// Character classes that layout asks about: XML names, the widths and classes of the Japanese and CJK line-breaking
// rules, vertical orientation (UAX #50), and the full-width and kana conversions of text transforms.
//
// All classifications come from ICU's character properties, with the few corrections written here. U+32FF SQUARE ERA
// NAME REIWA is read as U+337B SQUARE ERA NAME HEISEI wherever a width is looked up.
#pragma once

#include "common/ZuDefs.h"

#include <cstdint>
#include <map>

namespace ZuCommonNS {

class ZuChar
{
public:
    ZuChar() = delete;

    // Vertical orientation classes, as UAX #50 answers and as the settings override them.
    enum VerticalOrientation : std::uint8_t
    {
        VONone = 0,                  // no override: the built-in class holds
        VOUpright = 0x01,            // "U"
        VORotated = 0x02,            // "R"
        VOTransformedUpright = 0x40, // "V" (Tu): a vertical form, else upright
        VOTransformedRotated = 0x82, // (Tr): a vertical form, else rotated
    };
    // The orientation classes of one code point for `upright` (SVO) and `mixed` (MVO) text orientation.
    struct TR50VO
    {
        std::uint8_t svo = VONone;
        std::uint8_t mvo = VONone;
        friend bool operator==(TR50VO a, TR50VO b) { return a.svo == b.svo && a.mvo == b.mvo; }
    };
    using TR50VOMap = std::map<std::int32_t, TR50VO>;

    // The class for mixed orientation: UAX #50 Vertical_Orientation, unless `overrides` sets one.
    static std::uint8_t getTR50MVO(UChar32 c, const TR50VOMap* overrides = nullptr);
    // The class for upright orientation: what is rotated in mixed text stands upright, what has a vertical form keeps
    // it; unless `overrides` sets one.
    static std::uint8_t getTR50SVO(UChar32 c, const TR50VOMap* overrides = nullptr);
    // Has no vertical form and is set sideways in vertical text.
    static bool isNoVerticalChar(UChar32 c);

    // East Asian Width F or W.
    static bool isZenkaku(UChar32 c);
    // East Asian Width H or Na.
    static bool isHalf(UChar32 c);
    static bool isCurrencySymbol(UChar32 c);
    // The spaces of fixed width: U+2000 to U+200A, U+202F, U+205F and U+3000. Asked of nearly every word of a text,
    // as are the controls below: written here, where the character most often asked, one below U+2000, is answered
    // without a call.
    static bool isFixedWidthSpaceChar(UChar32 c)
    {
        return c >= 0x2000 && (c <= 0x200A || c == 0x202F || c == 0x205F || c == 0x3000);
    }
    // Invisible controls of no width: joiners, marks of direction, the byte-order mark, word joiner and its kin.
    static bool isZeroWidthControl(UChar32 c)
    {
        return c >= 0x200B &&
               (c <= 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF);
    }
    // Characters that the strict Japanese rules keep from starting a line and looser rules let start one: small
    // kana, prolonged sound marks and iteration marks.
    static bool isNonStarterJIS(UChar32 c);

    enum class InseparableRule
    {
        Unicode = 1, // pairs of the line-break class IN: leaders and ellipses
        JIS = 2,     // also the Japanese doubled dashes: "——", "――"
    };
    // The code point at `index` and the one after it may not be parted by a line break.
    static bool isInseparableCharEx(const UnicodeString& text, int32_t index, InseparableRule rule);
    // Whether `c` may begin a pair that isInseparableCharEx holds together, by either rule: nothing before the em
    // dash does (the first inseparable character is U+2024), so the letters and spaces of most text need no look.
    static constexpr bool mayBeginInseparable(UChar32 c) { return c >= 0x2014; }
    static bool isInseparableCharEx(const UnicodeString& text, int32_t index, int rule)
    {
        return isInseparableCharEx(text, index, static_cast<InseparableRule>(rule));
    }

    // A letter of the basic Latin alphabet, a to z in either case.
    static constexpr bool isBasicLatinLetter(UChar32 c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    // A basic Latin letter or one of the digits 0 to 9: nearly every character of plain text, which line breaking
    // answers for without asking ICU.
    static constexpr bool isBasicLatinLetterOrDigit(UChar32 c)
    {
        return isBasicLatinLetter(c) || (c >= u'0' && c <= u'9');
    }

    // A code point that starts a user-perceived character: a grapheme base (letters, digits, punctuation, spaces).
    static bool isGraphemeCluster(UChar32 c);
    // Empty, or only XML white space.
    static bool isEmptyOrWhitespace(const UnicodeString& text);
    static bool isXmlWhitespace(UChar32 c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }

    // XML names without colons.
    static bool isNCNameStartChar(UChar32 c);
    static bool isNCNameChar(UChar32 c);
    static bool isNCNameStr(const UnicodeString& text);
    // Characters that an XML 1.0 or 1.1 document may hold.
    static bool isValidChar(UChar32 c);
    static bool isValidChar11(UChar32 c);

    // Full-width forms in place: ASCII and the space, half-width katakana (a following sound mark joined with its
    // kana), and the half-width symbols.
    static void toZenkaku(UnicodeString& text);
    // The full-width form of a half-width katakana or CJK punctuation character U+FF61 to U+FF9F; others unchanged.
    static UChar32 toZenkakuKana(UChar32 c);
    // Small kana made full-size in place.
    static void toFullsizeKana(UnicodeString& text);
};

} // namespace ZuCommonNS
