#pragma once
// What an object's properties give the font switches of every text it makes (FObject::getSharedFontSwitches).
#include "font/FS_FontFeatureSettings.h"
#include "text/QmText.h"

#include <cstdint>
#include <utility>

namespace GyrEngine {

struct ObjectFontSwitches
{
    std::uint16_t kerningMode = 0;                      // as FObject::getKerningMode answers it
    std::uint32_t japaneseGlyphTag = 0;                 // getJapaneseGlyphTag
    std::pair<std::uint32_t, int> alternateGlyph{0, 0}; // getAlternateGlyph
    GyrText::QmText::FontVariants variants;             // what getFontVariants sets in variants that hold none
    ZuFontService_NS::FS_FontFeatureSettings features;  // what getFontFeatureSettings sets in settings that hold none
    bool featuresAccepted = false;                      // and what it answers then
};

} // namespace GyrEngine
