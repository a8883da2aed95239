// One loaded face of a font file: its names, style, metrics in font units, character coverage and glyph extents.
//
// A face is loaded once and shared by every font that uses it (its weights emulated, its stretches, its vertical
// twin). Loading checks the file: a file that is missing, unreadable or no font gives a ZuError, never a face that
// fails later. All queries are safe from several threads.
#pragma once

#include "common/ZuError.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "font/FontTypes.h"

#include <memory>
#include <string_view>

namespace ZuFontService_NS {

class FS_FontInfo : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(FS_FontInfo, ZuCommonNS::ZuRCObject, 0x46534649) // "FSFI"
public:
    // Loads face `faceIndex` of an installed font file, given by its local path (TrueType, OpenType, a collection,
    // WOFF or WOFF2). On failure answers null and fills `error` with FontErrorCode::FileUnreadable or FileCorrupt.
    // Files that a document names are read through the common library's file gate and handed to openData.
    static ZuCommonNS::ZuPtr<FS_FontInfo> open(const UnicodeString& path, int faceIndex, ZuCommonNS::ZuError& error);
    // The same from the bytes of a file; `name` only names the font in the error.
    static ZuCommonNS::ZuPtr<FS_FontInfo> openData(std::string bytes, int faceIndex, const UnicodeString& name,
                                                   ZuCommonNS::ZuError& error);
    ~FS_FontInfo() override;

    const UnicodeString& getFamilyName() const noexcept;
    const UnicodeString& getStyleName() const noexcept;
    const UnicodeString& getFullName() const noexcept;
    const UnicodeString& getPostScriptName() const noexcept;
    // The local path of an installed font's file; empty for a face opened from a document's bytes (openData).
    const UnicodeString& getFilePath() const noexcept;
    int getFaceIndex() const noexcept;
    // The bytes of the font the face was opened from, a WOFF or WOFF2 file unpacked: what a renderer hands FreeType
    // for a face that has no path. They live as long as the face.
    std::string_view getFontData() const noexcept;
    // The CSS weight (100 to 900) and whether the face is italic or oblique by design.
    int getWeight() const noexcept;
    bool isItalic() const noexcept;

    int getUnitsPerEm() const noexcept;
    // Ascent above and descent below the baseline, both positive, in font units.
    int getAscent() const noexcept;
    int getDescent() const noexcept;
    int getLineGap() const noexcept;
    // Cap height and x-height in font units, measured from the glyphs of H and x when the font does not say.
    int getCapHeight() const noexcept;
    int getXHeight() const noexcept;
    // A factor on the font size that this face asks for; 1 for every face loaded here.
    float getFontSizeAdjust() const noexcept { return 1.0f; }
    // A shift of the baseline as a fraction of the font size; 0 for every face loaded here.
    float getBaselindAdjust() const noexcept { return 0.0f; }

    // The glyph of a character from the face's character map, GyrFont::s_noGlyph when it has none.
    std::uint16_t getGlyphID(UChar32 ch) const noexcept;
    bool hasGlyph(UChar32 ch) const noexcept { return getGlyphID(ch) != GyrFont::s_noGlyph; }
    std::int32_t getHorizontalAdvance(std::uint16_t glyph) const noexcept;
    // The vertical advance from the face's vertical metrics, or ascent plus descent when it has none.
    std::int32_t getVerticalAdvance(std::uint16_t glyph) const noexcept;
    // True when the face substitutes a vertical form for the character's glyph (its vert or vrt2 feature).
    bool hasVerticalGlyph(UChar32 ch) const;
    // False for a glyph the face does not have.
    bool getGlyphDrawInfo(std::uint16_t glyph, FS_GlyphDrawInfo& info) const noexcept;
    // True when the face's substitution table has the feature for the script and language system (0 for the default
    // language system; a script the face does not list falls back to its default script).
    bool hasGSUBFeature(FS_Tag feature, FS_Tag script, FS_Tag language) const noexcept;

    // The shaping face of HarfBuzz, for the font library's own shaping code.
    struct Impl;
    const Impl& impl() const noexcept { return *m_impl; }

private:
    explicit FS_FontInfo(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace ZuFontService_NS
