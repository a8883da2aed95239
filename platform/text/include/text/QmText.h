#pragma once
// The text part of a text run: its font (not owned), the size it is set at, its script and its glyph string
// (held in place, made on first use: every run has one, and a block of its own would cost an allocation per run).
// Glyph substitution shapes the glyph string with the OpenType features that the run's font variants and
// feature settings ask for; kashida insertion stretches Arabic words with tatweels. The predicates below classify
// scripts for the producer of text runs and for character spacing.

#include <common/QmLang.h>
#include <common/ZuError.h>
#include <common/ZuLength.h>
#include <common/ZuName.h>
#include <common/ZuScript.h>
#include <cstdint>
#include <font/QmStringWithGlyphInfo.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace GyrFont {
class QmFont;
} // namespace GyrFont

namespace ZuFontService_NS {
class FS_FontFeatureSettings;
}

namespace GyrText {

// The codes of what the text library reports. Their level bits (code & 0x380) make them warnings.
enum class TextErrorCode : std::uint32_t
{
    InvalidCombiningMark = 0x5E20, // "Combining mark without a base character: {0}"
};

class QmText
{
public:
    // The font variants of a run: its ligature and kerning switches and the font-variant keywords with their
    // arguments, in the order they were given.
    class FontVariants
    {
    public:
        enum Ligature : std::uint8_t
        {
            LatinLigatures = 1,
            KanaLigatures = 2,
            JamoLigatures = 4
        };
        enum Kerning : std::uint8_t
        {
            PairKerning = 1,
            ContextualKerning = 2
        };

        std::uint8_t getLigatures() const { return m_ligatures; }
        void setLigatures(std::uint8_t switches) { m_ligatures = switches; }
        std::uint8_t getKerning() const { return m_kerning; }
        void setKerning(std::uint8_t switches) { m_kerning = switches; }

        // A keyword of font-variant (small-caps, styleset, jis90, ...) with its arguments; `normal` clears them.
        void setValue(ZuCommonNS::ZuName name, const std::vector<int>& arguments);
        void setValue(ZuCommonNS::ZuName name, int argument) { setValue(name, std::vector<int>{argument}); }
        bool hasValue(ZuCommonNS::ZuName name) const;
        // Whether any keyword has been set.
        bool isSet() const { return !m_values.empty(); }
        // Whether capitals are asked for: small-caps or all-small-caps.
        bool hasSmallCaps() const;
        bool hasAllSmallCaps() const;
        // The OpenType features the keywords stand for; small capitals are left out when they are emulated.
        void addFeatures(ZuFontService_NS::FS_FontFeatureSettings& features, bool withoutSmallCaps) const;

        friend bool operator==(const FontVariants&, const FontVariants&) = default;

    private:
        std::uint8_t m_ligatures = 0;
        std::uint8_t m_kerning = 0;
        std::vector<std::pair<ZuCommonNS::ZuName, std::vector<int>>> m_values;
    };

    // Switches of glyphSubstitution. A combining mark without a base is always set on a dotted circle, as the
    // shaper does.
    enum SubstitutionFlag : int
    {
        EmulatedSmallCaps = 0x80,            // small capitals are emulated: the font's are not asked for
        ReportInvalidCombiningMarks = 0x400, // a combining mark without a base is reported
        Shape = 0x800,
    };

    QmText();
    QmText(const QmText& other);
    QmText& operator=(const QmText& other);
    virtual ~QmText();

    GyrFont::QmFont* getFont() const { return m_font; }
    void setFont(GyrFont::QmFont* font) { m_font = font; }
    ZuCommonNS::ZuLength getFontSize() const { return m_fontSize; }
    void setFontSize(ZuCommonNS::ZuLength size) { m_fontSize = size; }
    ZuCommonNS::ZuScript getScript() const { return m_script; }
    void setScript(ZuCommonNS::ZuScript script) { m_script = script; }

    // The glyph string, made on first use.
    GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo();
    const GyrFont::QmStringWithGlyphInfo* getTextWithGlyphInfo() const { return m_glyphs ? &*m_glyphs : nullptr; }
    icu::UnicodeString getText() const;
    // A new text with the glyph string's option bits; the glyphs are made again when next measured.
    void setText(const icu::UnicodeString& text, int options = 0);
    // Keeps the code units [start, start + length) of the run, or takes them from `source`.
    void truncateText(int start, int length, const GyrFont::QmStringWithGlyphInfo* source);
    // Makes this text part a copy of `source`: font, size, script and glyph string.
    void clone(const QmText& source);

    // Shapes `glyphs` (null: this run's) in the run's font. Answers false when there is no font to shape with;
    // what deserves a report is left in `error` (code 0 when nothing).
    bool glyphSubstitution(GyrFont::QmStringWithGlyphInfo* glyphs, int flags, ZuCommonNS::ZuError& error,
                           const FontVariants& variants, const ZuFontService_NS::FS_FontFeatureSettings& features,
                           const ZuCommonNS::QmLang& lang);
    // Inserts `count` tatweels (U+0640) into the Arabic words of `glyphs` (null: this run's), spread over the
    // places where two letters join. False, with the text unchanged, when it has no such place.
    bool insertKashida(int count, GyrFont::QmStringWithGlyphInfo* glyphs, const ZuCommonNS::QmLang& lang);
    bool isKashidaPossible() const;
    static bool isKashidaPossible(const icu::UnicodeString& text);

    // Scripts whose letters join or reorder, so that zero-width joiners and the language system matter.
    static bool isIndependentScript(ZuCommonNS::ZuScript script);
    // Scripts whose letters count as alphabetic next to ideographs for automatic spacing.
    static bool isJAutoSpaceScript(ZuCommonNS::ZuScript script);
    // Scripts whose glyphs may be turned one by one (glyph-orientation-horizontal).
    static bool isGlyphOrientationPossible(ZuCommonNS::ZuScript script);
    // The OpenType script and language-system tags of a language written in a script (0 for the default system).
    static std::pair<std::uint32_t, std::uint32_t> getLanguageSystemTag(const ZuCommonNS::QmLang& lang,
                                                                        ZuCommonNS::ZuScript script);

private:
    GyrFont::QmFont* m_font = nullptr;
    ZuCommonNS::ZuLength m_fontSize = 0;
    ZuCommonNS::ZuScript m_script{USCRIPT_COMMON};
    std::optional<GyrFont::QmStringWithGlyphInfo> m_glyphs;
};

} // namespace GyrText
