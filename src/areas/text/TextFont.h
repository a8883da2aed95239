// TextFont: the font part of a text area.
//
// The text library's run (font, size, script and glyph string) with the engine's justification rules: how far one
// gap between characters or words may grow or shrink, as multiples of the em, and the width range of a stretch of
// the run's glyphs (natural width as value and optimum, the fully shrunk and fully grown widths as minimum and
// maximum).
#pragma once

#include "common/ZuName.h"
#include "text/QmText.h"
#include "traits/QmLengthRange.h"

#include <utility>

namespace GyrEngine {

class TextArea;

class TextFont : public GyrText::QmText
{
public:
    // Justifiable spaces and zero-width spaces in [start, start + length) of a text.
    static std::pair<int, int> countJustifiedSpaces(const icu::UnicodeString& text, int start, int length,
                                                    bool withNoBreakSpace);
    bool isCJKDistribute() const;
    bool isJustifyInterCharacter() const;
    ZuCommonNS::ZuLength getJustifySpace() const;
    ZuCommonNS::ZuLength getJustifyMinimumSpace() const;
    ZuCommonNS::ZuLength getJustifyMinimumSpaceKana() const { return getJustifyMinimumSpace(); }
    ZuCommonNS::ZuLength getJustifyMinimumSpacePunct() const;
    ZuCommonNS::ZuLength getJustifyMinimumSpaceWord() const;
    static float getJustifyMaximumSpaceWordRatio() { return 0.25f; }
    // The width range of glyphs [start, start + length) of `glyphs` set as `area`; `stopPos`, when given,
    // receives where measuring stopped.
    QmLengthRange getTextFontWidthRange(const TextArea* area, GyrFont::QmStringWithGlyphInfo* glyphs, int start,
                                        int length, bool emPitch, int* stopPos) const;

    ZuCommonNS::ZuName getTextJustify() const { return m_textJustify; }
    void setTextJustify(ZuCommonNS::ZuName value) { m_textJustify = value; }

private:
    ZuCommonNS::ZuName m_textJustify;
};

} // namespace GyrEngine
