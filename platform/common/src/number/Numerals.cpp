/*
 * Builds numerals whose letters depend on position. All three writers split the number into
 * groups, two digits for Ethiopic and four for the others, and go from the highest group down,
 * adding a marker for the group's rank. The kansuji writer takes digits as text and can handle
 * numbers beyond 64 bits, while the other two take an unsigned value; signs are left to the
 * caller.
 */
#include "number/Numerals.h"

#include <string>
#include <vector>

namespace ZuCommonNS::numerals {

namespace {

constexpr char16_t DefaultDigits[] = u"〇一二三四五六七八九";
constexpr char16_t DefaultUnits[] = u"十百千万億兆京垓秭穣溝澗正載極";

// k counts code points and i code units, so letters outside the basic plane still fill one slot
// each. Surplus letters are ignored, and U+0000 skips its slot without changing it.
template <std::size_t N> void assignLetters(std::array<UChar32, N>& target, const UnicodeString& letters)
{
    int32_t i = 0;
    for (std::size_t k = 0; k < N && i < letters.length(); ++k, i = letters.moveIndex32(i, 1)) {
        UChar32 c = letters.char32At(i);
        if (c != 0)
            target[k] = c;
    }
}

} // namespace

KansujiLetters::KansujiLetters()
{
    for (std::size_t i = 0; i < 10; ++i)
        digits[i] = DefaultDigits[i];
    for (std::size_t i = 0; i < 15; ++i)
        units[i] = DefaultUnits[i];
}

void KansujiLetters::setDigits(const UnicodeString& letters)
{
    // On a newly built object the earlier digits are the defaults, so kanjiDigits stays true if
    // the given letters match them. Once it is false, writeKansuji writes every one: 10 in
    // full-width digits is １十, not 十.
    auto before = digits;
    assignLetters(digits, letters);
    kanjiDigits = before == digits;
}

void KansujiLetters::setUnits(const UnicodeString& letters)
{
    assignLetters(units, letters);
}

UnicodeString writeKansuji(std::string_view digits, KansujiForm form, const KansujiLetters& letters)
{
    UnicodeString out;
    if (form == KansujiForm::Simple) {
        for (char d : digits)
            out.append(letters.digits[d - '0']);
        return out;
    }
    // Digits that are empty or all zeros leave nothing to group, so a single zero is returned.
    std::size_t start = digits.find_first_not_of('0');
    if (start == std::string_view::npos)
        return UnicodeString(letters.digits[0]);
    digits.remove_prefix(start);
    // Four digits a myriad unit; twelve units reach 10^48.
    const std::size_t groupCount = (digits.size() + 3) / 4;
    // The highest group uses units[2 + g], and the last unit is at index 14, so g may be at most
    // 12. Longer numbers fall back to digit by digit, without their leading zeros.
    if (groupCount > 13)
        return writeKansuji(digits, KansujiForm::Simple, letters);
    // For 12034 there are two groups, "1" and "2034". Grouping gives 一万二〇三四 and readable gives
    // 一万二千三十四.
    for (std::size_t g = groupCount; g-- > 0;) {
        // The digits of group g, the highest group possibly short.
        std::size_t end = digits.size() - g * 4;
        std::size_t begin = end >= 4 ? end - 4 : 0;
        std::string_view group = digits.substr(begin, end - begin);
        // An empty group is skipped together with its unit, so 100000000 is 一億 with no 万.
        if (group.find_first_not_of('0') == std::string_view::npos)
            continue;
        if (form == KansujiForm::Grouping) {
            // Zeros at the front of a group are dropped but inner ones stay: 10034 is 一万三四.
            std::string_view significant = group.substr(group.find_first_not_of('0'));
            for (char d : significant)
                out.append(letters.digits[d - '0']);
        } else {
            for (std::size_t i = 0; i < group.size(); ++i) {
                int d = group[i] - '0';
                std::size_t place = group.size() - 1 - i; // 3 thousands, 2 hundreds, 1 tens, 0 ones
                if (d == 0)
                    continue;
                // The one is kept in the ones place, so 10000 is 一万 even where 1000 is 千.
                bool omitOne = place > 0 && d == 1 && letters.kanjiDigits && !letters.writeOne[place - 1];
                if (!omitOne)
                    out.append(letters.digits[d]);
                if (place > 0)
                    out.append(letters.units[place - 1]);
            }
        }
        if (g > 0)
            out.append(letters.units[2 + g]);
    }
    return out;
}

UnicodeString writeLonghand(std::uint64_t value, LonghandRules rules, const UnicodeString* symbols)
{
    // One array of 16 strings serves all tables; the markers start at index 10 and the group
    // markers at 13.
    const UnicodeString* digitSymbols = symbols;
    const UnicodeString* markers = symbols + 10;      // 十 百 千
    const UnicodeString* groupMarkers = symbols + 13; // 万 亿 万亿
    if (value == 0)
        return digitSymbols[0];
    const bool chinese = rules == LonghandRules::ChineseInformal || rules == LonghandRules::ChineseFormal;
    const bool korean = rules == LonghandRules::KoreanInformal || rules == LonghandRules::KoreanFormal;
    const bool dropOneBeforeMarkers =
        rules == LonghandRules::JapaneseInformal || rules == LonghandRules::KoreanInformal;
    // Chinese informal writes 十 for 10 to 19, and 一十 everywhere else.
    const bool dropLeadingTen = rules == LonghandRules::ChineseInformal && value >= 10 && value <= 19;

    // Lowest group first. The value is used up here, so tests on it must come before this loop.
    // Four groups hold 16 digits; callers must stay within LonghandLimit, as higher digits would
    // be lost.
    unsigned groups[4];
    for (unsigned& g : groups) {
        g = unsigned(value % 10000);
        value /= 10000;
    }
    UnicodeString out;
    bool started = false, pendingZero = false;
    for (int gi = 3; gi >= 0; --gi) {
        unsigned v = groups[gi];
        if (v == 0) {
            pendingZero = started;
            continue;
        }
        const unsigned place[4] = {v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
        for (int p = 0; p < 4; ++p) {
            unsigned d = place[p];
            int power = 3 - p;
            if (d == 0) {
                // Leading zeros do not count, and a zero is written only once another digit
                // follows: Chinese 2005 is 二千零五, and 200 ends after 二百.
                pendingZero = pendingZero || started;
                continue;
            }
            // Chinese marks a run of zeros between digits with one zero; Japanese and Korean leave it out.
            if (pendingZero && chinese)
                out.append(digitSymbols[0]);
            pendingZero = false;
            bool omit = power > 0 && d == 1 && (dropOneBeforeMarkers || (dropLeadingTen && power == 1 && !started));
            if (!omit)
                out.append(digitSymbols[d]);
            if (power > 0)
                out.append(markers[power - 1]);
            started = true;
        }
        if (gi > 0) {
            out.append(groupMarkers[gi - 1]);
            bool lowerGroupsLeft = false;
            for (int lower = gi - 1; lower >= 0; --lower)
                lowerGroupsLeft = lowerGroupsLeft || groups[lower] != 0;
            // Korean separates the groups with a space, but none is left at the end when the lower
            // groups are all zero.
            if (korean && lowerGroupsLeft)
                out.append(u' ');
        }
    }
    return out;
}

UnicodeString writeEthiopic(std::uint64_t value)
{
    // A lone 1 needs its own case, since the loop drops a 1 in the highest group and would return
    // an empty text. Zero has no groups and does give an empty text.
    if (value == 1)
        return UnicodeString(char16_t(0x1369));
    std::vector<unsigned> groups; // two digits each, least significant first
    for (; value > 0; value /= 100)
        groups.push_back(unsigned(value % 100));
    UnicodeString out;
    for (std::size_t i = groups.size(); i-- > 0;) {
        unsigned v = groups[i];
        bool odd = i % 2 == 1;
        // A one is implied before a separator: 100 is ፻ alone, while 101 keeps the one in its last
        // group and is ፻፩.
        bool removeDigits = v == 0 || (v == 1 && (i + 1 == groups.size() || odd));
        if (!removeDigits) {
            if (v / 10)
                out.append(char16_t(0x1371 + v / 10)); // ፲ … ፺
            if (v % 10)
                out.append(char16_t(0x1368 + v % 10)); // ፩ … ፱
        }
        // Odd groups count hundreds and get their sign only if they are not zero. Even groups
        // above the lowest always get ፼, which keeps the rank: 1000000 is ፻፼.
        if (odd && v != 0)
            out.append(char16_t(0x137B)); // ፻
        else if (!odd && i > 0)
            out.append(char16_t(0x137C)); // ፼
    }
    return out;
}

} // namespace ZuCommonNS::numerals
