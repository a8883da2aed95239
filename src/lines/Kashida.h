// Kashida: how much of a justified line's slack Arabic text takes as tatweels (U+0640).
//
// The slack of a line is shared among the text areas that can take kashida, in proportion to their widths; each
// takes whole tatweels only. A font without a tatweel, or with one of no width, takes none: there is nothing to
// fill the slack with.
#pragma once

#include "common/ZuLength.h"

namespace GyrFont {
class QmFont;
}

namespace GyrEngine::Kashida {

// The width of one tatweel of the font at the size, condensed or expanded with the font; 0 when it has none.
float tatweelWidth(const GyrFont::QmFont* font, ZuCommonNS::ZuLength fontSize);

// The whole tatweels that a text `width` wide takes of `slack`, when the texts still to be served are `total`
// wide; 0 when the tatweel has no width or there is nothing to share.
int tatweelCount(float slack, float width, float total, float tatweel);

} // namespace GyrEngine::Kashida
