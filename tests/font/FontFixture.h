// Shared helpers of the font tests: a manager over the installed fonts and HarfBuzz's own answer for a text.
#pragma once

#include "common/ZuValue.h"
#include "font/QmFontManager.h"
#include "font/QmStringWithGlyphInfo.h"

#include <gtest/gtest.h>
#include <hb.h>
#include <ostream>
#include <string>
#include <vector>

// Lets test messages and failed comparisons show texts.
namespace U_ICU_NAMESPACE {
inline std::ostream& operator<<(std::ostream& out, const UnicodeString& text)
{
    std::string utf8;
    return out << text.toUTF8String(utf8);
}
} // namespace U_ICU_NAMESPACE

namespace FontTest {

using namespace GyrFont;
using icu::UnicodeString;

inline ZuCommonNS::ZuValue normalStretch()
{
    return ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"normal"));
}

// A font of an installed family, failing the test when the family is not installed.
inline QmFont* installedFont(QmFontManager& manager, const char16_t* family, int weight = 400, int writingMode = 0)
{
    QmFont* font = manager.createFont(family, weight, 0, writingMode, normalStretch(), true);
    EXPECT_NE(font, nullptr) << "font not installed";
    return font;
}

// What HarfBuzz alone makes of a text in the face of a font: glyph ids in drawing order and the sum of advances.
struct Reference
{
    std::vector<unsigned int> glyphs;
    long advance = 0;
};

inline Reference shapeWithHarfBuzz(const QmFont& font, const UnicodeString& text, bool kerning, bool ligatures)
{
    std::string path;
    font.getFontInfo()->getFilePath().toUTF8String(path);
    hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
    hb_face_t* face = hb_face_create(blob, unsigned(font.getFontInfo()->getFaceIndex()));
    hb_font_t* hbFont = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.getBuffer()), text.length(), 0, text.length());
    hb_buffer_guess_segment_properties(buffer);
    hb_feature_t features[] = {
        {HB_TAG('k', 'e', 'r', 'n'), kerning ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('l', 'i', 'g', 'a'), ligatures ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), ligatures ? 1u : 0u, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(hbFont, buffer, features, 3);
    unsigned int count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    Reference reference;
    for (unsigned int i = 0; i < count; ++i) {
        reference.glyphs.push_back(info[i].codepoint);
        reference.advance += position[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(hbFont);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return reference;
}

// The glyphs of a shaped string, cluster by cluster in text order.
inline std::vector<unsigned int> glyphsOf(const QmStringWithGlyphInfo& glyphs)
{
    std::vector<unsigned int> all;
    for (int unit = 0; unit < glyphs.length(); ++unit)
        for (const ShapedGlyph& g : glyphs.getClusterGlyphs(unit))
            all.push_back(g.glyphID);
    return all;
}

} // namespace FontTest
