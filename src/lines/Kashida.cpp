/*
 * Scales the font's tatweel advance to a length, then rounds a text's share of the slack down to
 * whole tatweels, with 0 from the first step giving 0 in the second.
 */
#include "lines/Kashida.h"

#include "font/QmFont.h"

#include <climits>
#include <cmath>

namespace GyrEngine::Kashida {

float tatweelWidth(const GyrFont::QmFont* font, ZuCommonNS::ZuLength fontSize)
{
    constexpr UChar32 tatweel = 0x0640;
    if (!font || font->getUnitsPerEm() <= 0)
        return 0.0f;
    const auto info = font->getGlyphIDCacheInfo(tatweel);
    if (info.glyphID == GyrFont::s_noGlyph || info.advance <= 0)
        return 0.0f;
    return float(info.advance) * float(fontSize) / float(font->getUnitsPerEm()) * font->getStretchFactor();
}

int tatweelCount(float slack, float width, float total, float tatweel)
{
    // Written as negated comparisons so that NaN is rejected too.
    if (!(tatweel > ZuCommonNS::ZuLength::tolerance()) || !(total > 0.0f) || !(slack > 0.0f))
        return 0;
    // Slack 30, width 40 of 100 and tatweel 5 give a share of 12, hence 2.
    const double count = std::floor(double(slack) * double(width) / double(total) / double(tatweel));
    if (!(count > 0.0) || count > double(INT_MAX))
        return 0;
    return int(count);
}

} // namespace GyrEngine::Kashida
