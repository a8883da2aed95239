// Provisional: the justification rules of text runs, until text areas are written: no gap grows or
// shrinks.
#include "areas/text/TextFont.h"

namespace GyrEngine {

std::pair<int, int> TextFont::countJustifiedSpaces(const icu::UnicodeString&, int, int, bool)
{
    return {};
}

bool TextFont::isCJKDistribute() const
{
    return {};
}

bool TextFont::isJustifyInterCharacter() const
{
    return {};
}

ZuCommonNS::ZuLength TextFont::getJustifySpace() const
{
    return {};
}

ZuCommonNS::ZuLength TextFont::getJustifyMinimumSpace() const
{
    return {};
}

ZuCommonNS::ZuLength TextFont::getJustifyMinimumSpacePunct() const
{
    return {};
}

ZuCommonNS::ZuLength TextFont::getJustifyMinimumSpaceWord() const
{
    return {};
}

QmLengthRange TextFont::getTextFontWidthRange(const TextArea*, GyrFont::QmStringWithGlyphInfo*, int, int, bool,
                                              int*) const
{
    return {};
}

} // namespace GyrEngine
