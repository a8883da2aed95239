// FObject::InitialLetters: the values of the initial-letters properties of a block, as parsed from its computed
// values: the letters' size (lines or a length), how many lines they sink into, how many more lines keep the indent
// beside them, and how their leading punctuation is set.
//
// The parsers never report. Read normally, false means "no initial letters" (or no leading-punctuation settings);
// in strict mode, as the refiner validates an explicit value, false means the value is invalid.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuValue.h"
#include "fotree/FObject.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace GyrEngine {

struct FObject::InitialLetters
{
    // Bits of leadingPunctFlags.
    enum LeadingPunctFlag : std::uint32_t {
        Italic = 0x01,
        Hang = 0x02,
        Intrude = 0x04,
        ShiftBaseline = 0x08,
        ShiftBefore = 0x10,
        ShiftMiddle = 0x20,
        ShiftAfter = 0x40,
        ShiftKeywords = ShiftBaseline | ShiftBefore | ShiftMiddle | ShiftAfter,
    };
    // extraLines for letters whose indent runs beside every line of the paragraph.
    static constexpr std::int32_t AllLines = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t Unset = std::numeric_limits<std::int32_t>::min();

    InitialLetters() { clearInitialLettersLeadingPunctuation(); }

    // A number of lines when sizeUnit is a plain number, else a length in points.
    float size = 0.0f;
    ZuCommonNS::ZuUnitType sizeUnit = ZuCommonNS::ZuUnitType::number;
    // The lines the letters sink into, a whole number; NaN leaves it to the letters' layout (a size by length).
    float sink = 0.0f;
    std::int32_t extraLines = 0;
    ZuCommonNS::ZuColor leadingPunctColor;
    // 0 hides the leading punctuation.
    float leadingPunctSize = 0.0f;
    float leadingPunctPosition = 0.0f;
    float leadingPunctShift = 0.0f;
    std::uint32_t leadingPunctFlags = 0;

    bool isSizeInLines() const { return sizeUnit == ZuCommonNS::ZuUnitType::number; }

    void clearInitialLettersLeadingPunctuation();
    bool isInitialLettersLeadingPunctuation() const;

    // The initial-letters value; true when it describes initial letters (strict: when it is valid). "normal" and
    // the empty value leave the record as it is.
    bool parse(ZuCommonNS::ZuValue value, bool strict);
    // The three leading-punctuation values; each true when valid.
    bool getInitialLettersLeadingPunct(ZuCommonNS::ZuValue value);
    bool getInitialLettersLeadingPunctPosition(ZuCommonNS::ZuValue value);
    bool getInitialLettersLeadingPunctShift(ZuCommonNS::ZuValue value);
    // Reads the three leading-punctuation properties of `fo`. With `reread` the object is refined first, and
    // punctuation that hangs or intrudes turns off the object's own hanging and trimming of punctuation.
    bool readLeadingPunctuation(FObject& fo, bool reread);
};

// What an object keeps of its initial letters: the record of its answer, and the records it made for others.
struct FObject::InitialLettersState
{
    InitialLetters* record = nullptr;
    bool hasLetters = false;
    // Set until the property is read, and again when it may have changed.
    bool evaluateAgain = true;
    std::vector<InitialLetters*> records;
};

} // namespace GyrEngine
