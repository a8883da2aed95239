// FObject::InitialLetters: the values of the initial-letters properties of a block, as parsed from its computed
// values: the letters' size (lines or a length), how many lines they sink into, how many more lines keep the indent
// beside them, and how their leading punctuation is set.
//
// The parsers never report. Read normally, false means "no initial letters" (or no leading-punctuation settings);
// in strict mode, as the refiner validates an explicit value, false means the value is invalid.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuNPtr.h"
#include "common/ZuValue.h"
#include "fotree/FObject.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace GyrEngine {

class TextArea;

struct FObject::InitialLetters
{
    // Bits of leadingPunctFlags.
    enum LeadingPunctFlag : std::uint32_t
    {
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
    bool parse(const ZuCommonNS::ZuValue& value, bool strict);
    // The three leading-punctuation values; each true when valid.
    bool getInitialLettersLeadingPunct(const ZuCommonNS::ZuValue& value);
    bool getInitialLettersLeadingPunctPosition(const ZuCommonNS::ZuValue& value);
    bool getInitialLettersLeadingPunctShift(const ZuCommonNS::ZuValue& value);
    // Reads the three leading-punctuation properties of `fo`. With `reread` the object is refined first, and
    // punctuation that hangs or intrudes turns off the object's own hanging and trimming of punctuation.
    bool readLeadingPunctuation(FObject& fo, bool reread);
};

// FObject::InitialLettersInfo: how deployed initial letters are laid out, worked out from their values by
// makeInitialLettersInfo and turned into the properties of the objects that hold them. The object that holds the
// letters (the inline container in XSL-FO, the outer holder box in CSS) owns it. Lengths are in points.
struct FObject::InitialLettersInfo
{
    float sizeLines = 0.0f;      // N: the letters' size as a number of lines
    std::int32_t sinkLines = 0;  // S: the lines the letters sink into
    std::int32_t extraLines = 0; // further lines beside the letters; InitialLetters::AllLines for all of them
    float fontSize = 0.0f;
    float letterHeight = 0.0f; // cap height at fontSize (the ascent for em-box scripts, the size for a graphic)
    // The letters' font height (ascent and descent) at fontSize: the line of text letters is as high, without
    // leading, so that their baseline lies their ascent below the top of their box, where `offset` expects it.
    float fontHeight = 0.0f;
    float width = 0.0f; // the letters' box across the line: leading punctuation and letters, or the given width
    bool widthGiven = false;
    bool vertical = false;
    bool measureByAdvance = false; // upright vertical letters: the size follows the character's advance
    bool emBox = false;            // an em-box script: measured by the ascent rather than the cap height
    bool graphic = false;
    bool joiningScript = false; // a zero width joiner keeps the joining forms across the cut
    bool lowercase = false;
    float offset = 0.0f;        // where the letters' box sits in the block direction (its container's padding-before)
    float baseFontSize = 0.0f;  // F: the paragraph's font size
    ZuLength lineHeight = 0.0f; // L: the line pitch beside the letters
    float baseAscent = 0.0f;    // A: the paragraph font's ascent at F
    float rise = 0.0f;          // how far the letters reach above the first line (the paragraph's padding-before)
    ZuLength descentGap = 0.0f; // how far the letters reach below the baseline of their last sunk line
    float savedTextIndent = 0.0f;
    ZuCommonNS::ZuValue savedFirstOnPageIndent;
    std::int32_t addedSinkLines = 0; // lines that finishing the letters' box added to the sink
    // The objects of the letters' structure, all in the tree that holds the owner: the block container and the
    // block that hold the letters, the paragraph block beside them and the object whose text gave the letters.
    ZuCommonNS::ZuNPtr<FObject> blockContainer;
    ZuCommonNS::ZuNPtr<FObject> paragraphBlock;
    ZuCommonNS::ZuNPtr<FObject> lettersBlock;
    ZuCommonNS::ZuNPtr<FObject> lettersParent;
    UnicodeString leadingPunctText;
    float leadingPunctWidth = 0.0f;
    std::uint32_t leadingPunctFlags = 0;
    UnicodeString lettersText;
    UnicodeString restText; // the rest of the letters' text node

    // The number of lines that the paragraph's text indent applies to: "all" beside every line, else `lines`;
    // without an argument the sunk and the extra lines.
    ZuCommonNS::ZuValue getTextIndentLinesValue(std::int32_t lines) const;
    ZuCommonNS::ZuValue getTextIndentLinesValue() const;

    // The real extents of the letters' glyphs in `text`, from their outlines: the highest point above the baseline
    // and the lowest below it, both positive. When the last glyph reaches past its advance on the end side and
    // `size` and `overhang` are given, `overhang` is that reach plus `offset` (never more than 0) and `size` grows by
    // it. False when the text has no glyph to measure.
    bool getMaxGlyphAscentDescent(const TextArea& text, float& ascent, float& descent, float* size, float* overhang,
                                  float offset) const;
};

// What an object keeps of its initial letters: the record of its answer and the layout of the letters it holds.
struct FObject::InitialLettersState
{
    InitialLetters* record = nullptr;
    bool hasLetters = false;
    // Set until the property is read, and again when it may have changed.
    bool evaluateAgain = true;
    std::unique_ptr<InitialLettersInfo> info;
};

} // namespace GyrEngine
