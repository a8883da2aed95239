// The numeral systems that no symbol list expresses: Japanese numerals by form, the Chinese, Japanese and Korean
// longhand numerals, and the Ethiopic numerals. Shared by the counter styles and the number formatting.
#pragma once

#include "common/ZuDefs.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ZuCommonNS::numerals {

enum class KansujiForm
{
    Simple,
    Grouping,
    Readable
};

// The letters of Japanese numerals: ten digits, then 十百千 and the twelve myriad units from 万.
struct KansujiLetters
{
    std::array<UChar32, 10> digits;
    std::array<UChar32, 15> units;
    bool kanjiDigits = true;        // the digit letters are the default ones
    std::array<bool, 3> writeOne{}; // write 一 before 十, 百, 千 all the same

    KansujiLetters();
    // Letters taken from a text in order; U+0000 or a missing letter keeps the default.
    void setDigits(const UnicodeString& letters);
    void setUnits(const UnicodeString& letters);
};

// `digits`: ASCII digits without sign; leading zeros are dropped except in the simple form.
UnicodeString writeKansuji(std::string_view digits, KansujiForm form, const KansujiLetters& letters);

enum class LonghandRules
{
    ChineseInformal,
    ChineseFormal,
    JapaneseInformal,
    JapaneseFormal,
    KoreanInformal,
    KoreanFormal
};

// The largest value the longhand numerals write: four groups of four digits.
constexpr std::uint64_t LonghandLimit = 9999999999999999ULL;

// `symbols`: the ten digits, 十百千 (or their formal forms) and the three group markers.
UnicodeString writeLonghand(std::uint64_t value, LonghandRules rules, const UnicodeString* symbols);

// Ethiopic numerals of a value of 1 or more.
UnicodeString writeEthiopic(std::uint64_t value);

} // namespace ZuCommonNS::numerals
