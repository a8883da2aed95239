// TextFont: the text part of a text area, its run of text in one font, size and script, with the engine's
// justification rules.
//
// The text library's QmText holds the font, the size, the script and the glyph string; this class adds the run's
// text-justify mode, the size before font-size adjustment and the text splitter's state when the run was made. Its
// width routine is the one place where a glyph range is measured: it shapes the glyph string once, reads the width
// from the shaped run's prefix sums, and attaches the shrink and stretch that justification may use (natural width
// as value and optimum, the fully shrunk and fully grown widths as minimum and maximum).
#pragma once

#include "common/ZuName.h"
#include "text/QmText.h"
#include "traits/QmLengthRange.h"

#include <utility>

namespace GyrEngine {

class TextArea;

// The text-justify-trim bits that FObject::getTextJustifyTrim answers: which gaps of a run may shrink.
namespace JustifyTrim {
inline constexpr int SetByAuto = 0x2;
inline constexpr int Punctuation = 0x4;
inline constexpr int ExceptFullStop = 0x8;
inline constexpr int ExceptMiddleDot = 0x10;
inline constexpr int Kana = 0x20;
inline constexpr int Ideograph = 0x40;
inline constexpr int InterWord = 0x80;
} // namespace JustifyTrim

class TextFont : public GyrText::QmText
{
public:
    // Justifiable spaces (U+0020, and U+00A0 when `withNoBreakSpace`) and zero-width spaces in
    // [start, start + length) of a text; positions past the text count nothing.
    static std::pair<int, int> countJustifiedSpaces(const icu::UnicodeString& text, int start, int length,
                                                    bool withNoBreakSpace);
    // The run spreads justification between its characters: its script is justified so and text-justify is not
    // inter-word.
    bool isCJKDistribute() const;
    // text-justify is inter-character or distribute.
    bool isJustifyInterCharacter() const;
    // How far one gap may grow: 0.1 em for inter-character and CJK-distributed runs, else 0.
    ZuCommonNS::ZuLength getJustifySpace() const;
    // How far one gap may shrink (negative), only in CJK-distributed runs; 0 otherwise.
    ZuCommonNS::ZuLength getJustifyMinimumSpace() const;
    ZuCommonNS::ZuLength getJustifyMinimumSpaceKana() const { return getJustifyMinimumSpace(); }
    ZuCommonNS::ZuLength getJustifyMinimumSpacePunct() const;
    ZuCommonNS::ZuLength getJustifyMinimumSpaceWord() const;
    // How far one inter-word space may grow, in em.
    static float getJustifyMaximumSpaceWordRatio() { return s_maximumSpaceWordRatio; }
    // The width range of the units [start, start + length) of `glyphs` (length -1: to the end) as `area` sets
    // them. `emPitch` sets every code point on the font's em box. `stopPos`, when given, receives -1, or where a
    // run longer than the glyph limit stops measuring, and the width is then the zero range. Shapes `glyphs` first
    // when it is not shaped yet; later measurements of any range read the shaped run's prefix sums.
    QmLengthRange getTextFontWidthRange(const TextArea* area, GyrFont::QmStringWithGlyphInfo* glyphs, int start,
                                        int length, bool emPitch, int* stopPos) const;

    ZuCommonNS::ZuName getTextJustify() const { return m_textJustify; }
    void setTextJustify(ZuCommonNS::ZuName value) { m_textJustify = value; }
    // The font size as specified, before font-size-adjust and the font's own adjustment.
    ZuCommonNS::ZuLength getSpecifiedFontSize() const { return m_specifiedFontSize; }
    void setSpecifiedFontSize(ZuCommonNS::ZuLength size) { m_specifiedFontSize = size; }

private:
    static constexpr float s_justifySpaceRatio = 0.1f;
    static constexpr float s_minimumSpaceRatio = -0.05f;
    static constexpr float s_minimumSpacePunctRatio = -0.5f;
    static constexpr float s_minimumSpaceWordRatio = -0.1f;
    static constexpr float s_maximumSpaceWordRatio = 0.25f;

    // The width flags (pair kerning, sideways glyphs) for a range of `length` units of the area's run.
    int widthFlags(const TextArea* area, int length) const;
    // Shapes `glyphs` once, with the area's variants, features and language, then kerns pairs when asked.
    void substituteGlyphs(const TextArea* area, GyrFont::QmStringWithGlyphInfo& glyphs, int flags) const;

    ZuCommonNS::ZuName m_textJustify;
    ZuCommonNS::ZuLength m_specifiedFontSize = 0.0f;
};

} // namespace GyrEngine
