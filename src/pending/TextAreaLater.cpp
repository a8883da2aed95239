// Provisional: what text areas do for features of later issues. Glyph orientation in vertical and turned text
// answers as plain horizontal text; character spacing between runs adds nothing; emphasis marks make nothing and
// move nothing under ruby; no page-number reference inside an area formatted again is reset.
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"

namespace GyrEngine {

int TextArea::getGlyphOrientation() const
{
    return 0;
}

bool TextArea::checkGlyphOrientationAndUpright(int) const
{
    return false;
}

bool TextArea::checkGlyphOrientationAndNeedEmPitch(int) const
{
    return false;
}

bool TextArea::isUprightText(int) const
{
    return true;
}

int TextArea::getTR50MVO(int) const
{
    return 0;
}

int TextArea::getTR50SVO(int) const
{
    return 0;
}


void TextArea::setCharSpace(TextArea*, bool) {}

bool TextArea::makeEmphasisArea()
{
    return false;
}

void TextArea::adjustEmphasisMarksUnderRuby() {}

} // namespace GyrEngine
