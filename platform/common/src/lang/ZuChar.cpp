/*
 * Classifies characters for width, vertical orientation, line breaking and XML names, and converts
 * half-width and small kana to their full forms. Most answers come from ICU character properties,
 * with tables, ranges and caller overrides where a property does not decide. Nothing is kept
 * between calls. The string conversions look up one character at a time, build a new string and
 * then overwrite the argument with it.
 */
#include "common/ZuChar.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace ZuCommonNS {

namespace {

// Reiwa is newer than some ICU data; it is as wide as Heisei.
UChar32 forWidth(UChar32 c)
{
    return c == 0x32FF ? 0x337B : c;
}

int eastAsianWidth(UChar32 c)
{
    return u_getIntPropertyValue(forWidth(c), UCHAR_EAST_ASIAN_WIDTH);
}

std::uint8_t builtinOrientation(UChar32 c)
{
    switch (u_getIntPropertyValue(c, UCHAR_VERTICAL_ORIENTATION)) {
    case U_VO_UPRIGHT:
        return ZuChar::VOUpright;
    case U_VO_TRANSFORMED_UPRIGHT:
        return ZuChar::VOTransformedUpright;
    case U_VO_TRANSFORMED_ROTATED:
        return ZuChar::VOTransformedRotated;
    default:
        return ZuChar::VORotated;
    }
}

const ZuChar::TR50VO* findOverride(UChar32 c, const ZuChar::TR50VOMap* overrides)
{
    // The result points into the map, so it is good only as long as that entry stays there. Null
    // means that the built-in value applies.
    if (!overrides || overrides->empty())
        return nullptr;
    auto it = overrides->find(c);
    return it == overrides->end() ? nullptr : &it->second;
}

// Half-width katakana and CJK punctuation U+FF61 to U+FF9F, in order, as full-width characters.
constexpr char16_t HalfwidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
// The table is indexed by c - 0xFF61, so a lost entry would shift all that follow it. The range
// holds 63 characters.
static_assert(sizeof HalfwidthKana / sizeof HalfwidthKana[0] == 0xFF9F - 0xFF61 + 1);

// The kana that a following voiced (U+FF9E) or semi-voiced (U+FF9F) sound mark joins with; 0 when it does not.
UChar32 joinSoundMark(UChar32 kana, UChar32 mark)
{
    if (mark == 0xFF9E) {
        // From U+30AB to U+30C8 the voiced kana directly follows its plain one, as U+30AC follows
        // U+30AB; small U+30C3 lies in that range but takes no mark. From U+30CF the kana come in
        // threes, plain, voiced and semi-voiced, and the remainder test picks the plain ones.
        if ((kana >= 0x30AB && kana <= 0x30C8 && kana != 0x30C3) ||
            (kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0))
            return kana + 1;
        // The voiced forms of these three kana do not stand next to them, so each is named.
        if (kana == 0x30A6)
            return 0x30F4;
        if (kana == 0x30EF)
            return 0x30F7;
        if (kana == 0x30F2)
            return 0x30FA;
        return 0;
    }
    // The semi-voiced form is the third of its group: U+30CF gives U+30D1.
    if (mark == 0xFF9F && kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0)
        return kana + 2;
    return 0;
}

struct SmallKana
{
    UChar32 small, full;
};
// Half-width small kana map to half-width full-size ones, such as U+FF67 to U+FF71, so this table
// changes the size of a kana but not its width class.
constexpr SmallKana SmallKanaTable[] = {
    {0x3041, 0x3042},  {0x3043, 0x3044},  {0x3045, 0x3046},  {0x3047, 0x3048},  {0x3049, 0x304A},  {0x3063, 0x3064},
    {0x3083, 0x3084},  {0x3085, 0x3086},  {0x3087, 0x3088},  {0x308E, 0x308F},  {0x3095, 0x304B},  {0x3096, 0x3051},
    {0x30A1, 0x30A2},  {0x30A3, 0x30A4},  {0x30A5, 0x30A6},  {0x30A7, 0x30A8},  {0x30A9, 0x30AA},  {0x30C3, 0x30C4},
    {0x30E3, 0x30E4},  {0x30E5, 0x30E6},  {0x30E7, 0x30E8},  {0x30EE, 0x30EF},  {0x30F5, 0x30AB},  {0x30F6, 0x30B1},
    {0x31F0, 0x30AF},  {0x31F1, 0x30B7},  {0x31F2, 0x30B9},  {0x31F3, 0x30C8},  {0x31F4, 0x30CC},  {0x31F5, 0x30CF},
    {0x31F6, 0x30D2},  {0x31F7, 0x30D5},  {0x31F8, 0x30D8},  {0x31F9, 0x30DB},  {0x31FA, 0x30E0},  {0x31FB, 0x30E9},
    {0x31FC, 0x30EA},  {0x31FD, 0x30EB},  {0x31FE, 0x30EC},  {0x31FF, 0x30ED},  {0xFF67, 0xFF71},  {0xFF68, 0xFF72},
    {0xFF69, 0xFF73},  {0xFF6A, 0xFF74},  {0xFF6B, 0xFF75},  {0xFF6C, 0xFF94},  {0xFF6D, 0xFF95},  {0xFF6E, 0xFF96},
    {0xFF6F, 0xFF82},  {0x1B132, 0x3053}, {0x1B150, 0x3090}, {0x1B151, 0x3091}, {0x1B152, 0x3092}, {0x1B155, 0x30B3},
    {0x1B164, 0x30F0}, {0x1B165, 0x30F1}, {0x1B166, 0x30F2}, {0x1B167, 0x30F3},
};

UChar32 fullsizeKana(UChar32 c)
{
    for (const SmallKana& k : SmallKanaTable)
        if (k.small == c)
            return k.full;
    return c;
}

// The full-width form of one character, or the character itself.
UChar32 zenkakuOf(UChar32 c)
{
    // The space needs its own case: the offset used for the rest of ASCII would turn it into
    // U+FF00 instead of the ideographic space.
    if (c == 0x20)
        return 0x3000;
    // Printable ASCII lies at a fixed distance from its full-width forms: U+0041 becomes U+FF21.
    if (c >= 0x21 && c <= 0x7E)
        return c + 0xFEE0;
    switch (c) {
    case 0xA2:
        return 0xFFE0;
    case 0xA3:
        return 0xFFE1;
    case 0xAC:
        return 0xFFE2;
    case 0xAF:
        return 0xFFE3;
    case 0xA6:
        return 0xFFE4;
    case 0xA5:
        return 0xFFE5;
    case 0x20A9:
        return 0xFFE6;
    default:
        break;
    }
    if (c >= 0xFF61 && c <= 0xFF9F)
        return HalfwidthKana[c - 0xFF61];
    // Half-width Hangul and the half-width forms: their compatibility decompositions are the full-width ones.
    if ((c >= 0xFFA0 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE)) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
        UnicodeString decomposition;
        // If ICU data is unavailable, or the decomposition is not exactly one character, the input
        // is returned unchanged.
        if (U_SUCCESS(status) && nfkc->getDecomposition(c, decomposition) && decomposition.countChar32() == 1)
            return decomposition.char32At(0);
    }
    return c;
}

} // namespace

std::uint8_t ZuChar::getTR50MVO(UChar32 c, const TR50VOMap* overrides)
{
    // An entry may override only one of the two orientations; VONone in the field asked for falls
    // through to the built-in value.
    if (const TR50VO* o = findOverride(c, overrides); o && o->mvo != VONone)
        return o->mvo;
    return builtinOrientation(c);
}

std::uint8_t ZuChar::getTR50SVO(UChar32 c, const TR50VOMap* overrides)
{
    if (const TR50VO* o = findOverride(c, overrides); o && o->svo != VONone)
        return o->svo;
    std::uint8_t mixed = builtinOrientation(c);
    // Only the built-in value is turned upright here. An override of VORotated has already been
    // returned as it is, and both transformed values pass through.
    return mixed == VORotated ? std::uint8_t(VOUpright) : mixed;
}

bool ZuChar::isNoVerticalChar(UChar32 c)
{
    return builtinOrientation(c) == VORotated;
}

bool ZuChar::isZenkaku(UChar32 c)
{
    // Ambiguous and neutral widths match neither this test nor isHalf, so a false answer from one
    // does not imply true from the other. U+03B1, which is ambiguous, fails both.
    int width = eastAsianWidth(c);
    return width == U_EA_FULLWIDTH || width == U_EA_WIDE;
}

bool ZuChar::isHalf(UChar32 c)
{
    int width = eastAsianWidth(c);
    return width == U_EA_HALFWIDTH || width == U_EA_NARROW;
}

bool ZuChar::isCurrencySymbol(UChar32 c)
{
    return u_charType(c) == U_CURRENCY_SYMBOL;
}

bool ZuChar::isNonStarterJIS(UChar32 c)
{
    // These iteration marks have a different line break class from the small kana, so the property
    // test below would miss them.
    switch (c) {
    case 0x3005: // 々
    case 0x303B: // 〻
    case 0x309D: // ゝ
    case 0x309E: // ゞ
    case 0x30FD: // ヽ
    case 0x30FE: // ヾ
        return true;
    default:
        // Small kana and the prolonged sound marks.
        return u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_CONDITIONAL_JAPANESE_STARTER;
    }
}

bool ZuChar::isInseparableCharEx(const UnicodeString& text, int32_t index, InseparableRule rule)
{
    if (index < 0 || index >= text.length())
        return false;
    UChar32 first = text.char32At(index);
    if (!mayBeginInseparable(first))
        return false;
    // Steps by code point, so a surrogate pair counts as one character. The last character of the
    // text has no partner and is never inseparable.
    int32_t next = text.moveIndex32(index, 1);
    if (next >= text.length())
        return false;
    UChar32 second = text.char32At(next);
    // This holds under every rule and for unlike characters too: U+2025 followed by U+2026 stays
    // together.
    if (u_getIntPropertyValue(first, UCHAR_LINE_BREAK) == U_LB_INSEPARABLE &&
        u_getIntPropertyValue(second, UCHAR_LINE_BREAK) == U_LB_INSEPARABLE)
        return true;
    // The JIS rule adds pairs of the same character. Dashes need it because their line break class
    // is not the inseparable one; U+2014 followed by U+2015 still may be split.
    if (rule != InseparableRule::JIS || first != second)
        return false;
    switch (first) {
    case 0x2014: // —— em dashes
    case 0x2015: // ―― horizontal bars
    case 0x2025: // ‥‥
    case 0x2026: // ……
    case 0x2E3A: // two-em dash
    case 0x2E3B: // three-em dash
        return true;
    default:
        return false;
    }
}

bool ZuChar::isGraphemeCluster(UChar32 c)
{
    // Looks at a single code point, not a whole cluster: a combining mark such as U+0301 is not a
    // base and gives false.
    return u_hasBinaryProperty(c, UCHAR_GRAPHEME_BASE);
}

bool ZuChar::isEmptyOrWhitespace(const UnicodeString& text)
{
    // An empty text never enters the loop and so counts as whitespace.
    for (int32_t i = 0; i < text.length(); ++i)
        if (!isXmlWhitespace(text.charAt(i)))
            return false;
    return true;
}

bool ZuChar::isNCNameStartChar(UChar32 c)
{
    // The colon is left out, as a name here has no prefix. The gaps are deliberate exclusions,
    // such as U+00D7, U+00F7 and U+037E, and unpaired surrogates fall outside the ranges too.
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool ZuChar::isNCNameChar(UChar32 c)
{
    return isNCNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool ZuChar::isNCNameStr(const UnicodeString& text)
{
    if (text.isEmpty())
        return false;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        // The first character has the stricter test: "a1" passes, "1a" does not.
        if (i == 0 ? !isNCNameStartChar(c) : !isNCNameChar(c))
            return false;
    }
    return true;
}

bool ZuChar::isValidChar(UChar32 c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

bool ZuChar::isValidChar11(UChar32 c)
{
    // Unlike isValidChar, this accepts the control characters from U+0001 to U+001F; U+0000 fails
    // both.
    return (c >= 0x1 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void ZuChar::toZenkaku(UnicodeString& text)
{
    UnicodeString out;
    for (int32_t i = 0; i < text.length();) {
        UChar32 c = text.char32At(i);
        i = text.moveIndex32(i, 1);
        UChar32 full = zenkakuOf(c);
        // The index already stands on the following character here. The range stops before the
        // sound marks, so a mark never serves as the base of another.
        if (c >= 0xFF61 && c <= 0xFF9D && i < text.length()) {
            if (UChar32 joined = joinSoundMark(full, text.charAt(i))) {
                full = joined;
                // The mark went into the joined kana and must not be written again: U+FF76 U+FF9E
                // becomes the single U+30AC. After U+FF71, which joins with nothing, the mark is
                // converted by itself to U+309B.
                ++i;
            }
        }
        out.append(full);
    }
    text = out;
}

UChar32 ZuChar::toZenkakuKana(UChar32 c)
{
    // With one character there is no following mark to join, so voiced kana come out as two
    // characters if a caller converts a text this way.
    return c >= 0xFF61 && c <= 0xFF9F ? UChar32(HalfwidthKana[c - 0xFF61]) : c;
}

void ZuChar::toFullsizeKana(UnicodeString& text)
{
    UnicodeString out;
    // Going by code point matters, since the table also has small kana above U+FFFF, such as
    // U+1B132.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        out.append(fullsizeKana(text.char32At(i)));
    text = out;
}

} // namespace ZuCommonNS
