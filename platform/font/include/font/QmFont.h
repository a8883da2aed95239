// A font as the engine uses it: a face at a weight and style, a horizontal stretch, and horizontal or vertical
// setting. Fonts are made and owned by a QmFontManager and live as long as it; two requests that come to the same
// face, weight, style, stretch and direction give the same QmFont, so fonts compare by address.
//
// A vertical font is named "@" and its family; it shapes with the face's vertical forms and knows its horizontal
// twin. Metrics are in font units unless they say they are ratios of the em. Widths are in points at a size.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "font/FS_FontInfo.h"

#include <memory>

namespace GyrFont {

struct FontWords;
class KeptWords;
class QmFontManager;
class QmStringWithGlyphInfo;
struct ShapeOptions;

class QmFont : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmFont, ZuCommonNS::ZuRCObject, 0x516D466E) // "QmFn"
public:
    struct Spec
    {
        int weight = 400;
        FontStyle style = FontStyle::Normal;
        float stretch = 1.0f; // horizontal scale: 0.5 ultra-condensed, 2 ultra-expanded
        bool vertical = false;

        friend bool operator==(const Spec&, const Spec&) = default;
    };

    // `face` null makes the stand-in font used when the system has no font at all: it has no glyphs and measures
    // every character as half an em. The font keeps the words it shapes in `keptWords`, shared with the other fonts
    // of its manager; without it, in a cache of its own.
    QmFont(QmFontManager* manager, ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> face, const Spec& spec,
           QmFont* horizontalTwin, std::shared_ptr<KeptWords> keptWords = nullptr);
    ~QmFont() override;

    // The family name, "@" and the family for a vertical font.
    const UnicodeString& getName() const noexcept { return m_name; }
    const UnicodeString& getFamilyName() const noexcept;
    bool isVertical() const noexcept { return m_spec.vertical; }
    // The horizontal font of a vertical one; the font itself otherwise.
    QmFont* getHorizontalFont() const noexcept { return m_horizontal ? m_horizontal : const_cast<QmFont*>(this); }
    QmFontManager* getFontManager() const noexcept { return m_manager; }
    ZuFontService_NS::FS_FontInfo* getFontInfo() const noexcept { return m_face.get(); }

    int getWeight() const noexcept { return m_spec.weight; }
    FontStyle getStyle() const noexcept { return m_spec.style; }
    // The font-style keyword of the font: normal, italic, oblique or backslant.
    ZuCommonNS::ZuName getStyleName() const;
    float getStretchFactor() const noexcept { return m_spec.stretch; }
    // The em box as a fraction of the font size; 1 for every font here.
    float getEmRatio() const noexcept { return 1.0f; }
    // Italic or bold that the face does not have and that renderers must slant or embolden.
    bool isSyntheticItalic() const noexcept { return m_syntheticItalic; }
    bool isSyntheticBold() const noexcept { return m_syntheticBold; }
    bool isSyntheticStyle() const noexcept { return m_syntheticItalic || m_syntheticBold; }

    // Metrics in font units. The ascent-side extent is getAscent() - getAscentCorrection(), likewise for the descent.
    int getUnitsPerEm() const noexcept;
    int getAscent() const noexcept;
    int getDescent() const noexcept;
    int getAscentCorrection() const noexcept { return 0; }
    int getDescentCorrection() const noexcept { return 0; }
    // Ratios of the em; 0 when the face has no such height.
    float getCapHeight() const noexcept;
    float getXHeight() const noexcept;

    // Glyphs of single characters.
    GlyphIDCacheInfo getGlyphIDCacheInfo(UChar32 ch) const;
    bool hasGlyph(UChar32 ch) const { return getGlyphIDCacheInfo(ch).glyphID != s_noGlyph; }
    // The vertical advance of a glyph in font units.
    int getGlyphHeightRaw(std::uint16_t glyph) const noexcept;
    bool hasGSUBFeature(FS_Tag feature, FS_Tag script, FS_Tag language) const noexcept;

    // The characters of `text` that this font has glyphs for, in order; empty when it has none.
    UnicodeString getAvailableString(const UnicodeString& text) const;
    // The characters of `text` that any font can show: control characters only with `keepControls`, white space
    // only with `keepSpaces`, default-ignorable characters never.
    static UnicodeString getAvailableString(const UnicodeString& text, bool keepControls, bool keepSpaces);

    // Shapes the whole text of `glyphs` with this font's face. Short texts are shaped once per font and options:
    // later strings of the same text share the first one's glyphs.
    void shape(QmStringWithGlyphInfo& glyphs, const ShapeOptions& options) const;

    // The width of a text at `size` points, with ligatures, and with kerning when `flags` ask for it.
    ZuCommonNS::ZuLength getTextWidth1(ZuCommonNS::ZuLength size, const UnicodeString& text, int flags = 0) const;
    // The width of the units [start, start + length) of a glyph string (length -1: to the end), shaping it first
    // when it is not shaped with this font's face. `flags` are TextWidthFlag bits. When `stopPos` is given it
    // receives -1, or the glyph limit when the range runs past it, and the width then covers the range up to there.
    ZuCommonNS::ZuLength getTextWidth2(ZuCommonNS::ZuLength size, QmStringWithGlyphInfo* glyphs, int start, int length,
                                       int* stopPos, int flags) const;
    // The advance of one character at `size` points.
    ZuCommonNS::ZuLength getCharWidth(ZuCommonNS::ZuLength size, UChar32 ch) const;

private:
    struct Caches;

    QmFontManager* m_manager;
    ZuCommonNS::ZuPtr<ZuFontService_NS::FS_FontInfo> m_face;
    Spec m_spec;
    QmFont* m_horizontal; // the horizontal twin of a vertical font; the manager owns both
    UnicodeString m_name;
    bool m_syntheticItalic = false;
    bool m_syntheticBold = false;
    std::unique_ptr<Caches> m_caches;
    std::shared_ptr<KeptWords> m_keptWords;
    FontWords* m_words;
};

} // namespace GyrFont
