// The font manager of a settings object: chooses the font for a text, per character when the first choice lacks a
// glyph; keeps the generic families per script, the default family, the fonts that documents add, the report levels
// of missing and emulated glyphs, and its own option element.
//
// Promises: selection never answers null (a system without fonts gets a stand-in font that has no glyphs), the same
// request answers the same font, and answers are cached. A manager made from a base starts with a copy of the base's
// options and sees the base's added fonts behind its own. Every member may be called from several threads.
#pragma once

#include "common/ZuError.h"
#include "common/ZuMutex.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuScript.h"
#include "font/QmFont.h"

#include <cstdint>
#include <memory>
#include <unicode/locid.h>
#include <unicode/uscript.h>
#include <utility>
#include <vector>

namespace ZuCommonNS {
class ZuValue;
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrFont {

class QmFontManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmFontManager, ZuCommonNS::ZuRCObject, 0x516D464D) // "QmFM"
public:
    // How far selection may go for a character the chosen family lacks.
    enum FallbackLevel : int
    {
        // The first family of the list that exists (or the default family), whatever it covers.
        FallbackNone = 0,
        // The first family of the list that has the character.
        FallbackFamilies = 1,
        // Then the generic families of the script and the default family.
        FallbackGeneric = 2,
        // Then any installed font that has the character.
        FallbackFull = 3,
    };
    enum ReportGlyphType : int
    {
        MissingGlyph = 0,
        FallbackGlyph = 1,
        EmulatedSmallCaps = 2,
        EmulatedItalic = 3,
    };

    explicit QmFontManager(QmFontManager* base = nullptr);
    ~QmFontManager() override;

    // Initialises the system's font configuration once per process (the file named by KLQ70_64_FONT_CONFIGFILE when
    // set). Called before every run; cheap after the first call.
    static void initFont();

    // Selection. `family` is a font-family value as text: names, quoted or not, and generic families, separated by
    // commas. The writing mode is vertical when its bit of value 2 is set. `ch` 0xFFFF asks for no particular
    // character. `strictCoverage` makes even FallbackNone skip families that lack `ch`. `variant` (the callers pass
    // none) selects no other faces.
    QmFont* selectFontEx(const UnicodeString& family, int writingMode, ZuCommonNS::ZuScript script,
                         const icu::Locale& lang, UChar32 ch, FallbackLevel level, int weight, ZuCommonNS::ZuName style,
                         const ZuCommonNS::ZuValue& stretch, ZuCommonNS::ZuName variant, bool strictCoverage);
    // A number that stands while every request of selectFontEx answers the font it answered last: it moves when the
    // cached answers are forgotten (a family, generic family or font added or set, the cache full, here or in a base)
    // and is never the number of another manager. Callers keep answers of selection under it.
    std::uint64_t getSelectionGeneration() const;
    // A font of one family, or of one face named by its full or PostScript name; a name beginning with "@" asks for
    // the vertical font. `exactFamily` refuses a stand-in and answers null when the name is not installed or added;
    // otherwise the default family stands in. `style` is a FontStyle value, `stretch` a font-stretch value.
    QmFont* createFont(const UnicodeString& family, int weight, int style, int writingMode,
                       const ZuCommonNS::ZuValue& stretch, bool exactFamily);

    // The horizontal scale of a font-stretch value: a keyword (condensed 0.75 ...), a percentage, or a plain factor;
    // 1 for anything else.
    static float getFontStretchRatio(const ZuCommonNS::ZuValue& stretch);
    // The FontStyle of a font-style keyword; Normal for anything else.
    static int name2style(ZuCommonNS::ZuName style);

    // Families.
    bool setDefaultFontFamily(const UnicodeString& family);
    UnicodeString getDefaultFontFamily() const;
    // `generic` is serif, sans-serif, monospace, cursive, fantasy or fallback; anything else is refused (false).
    bool setGenericFontFamily(ZuCommonNS::ZuName generic, const UnicodeString& family);
    // The same for one script; `replace` false keeps a family already set for that script.
    bool setGenericFontFamilyEx(ZuCommonNS::ZuName generic, const UnicodeString& family, ZuCommonNS::ZuScript script,
                                const icu::Locale& lang, bool replace);
    bool setGenericFontFamilyEx(ZuCommonNS::ZuName generic, ZuCommonNS::ZuName family, ZuCommonNS::ZuScript script,
                                const icu::Locale& lang, bool replace)
    {
        return setGenericFontFamilyEx(generic, family.toString(), script, lang, replace);
    }
    // The family set for a generic name and script (then for any script); empty when none is set.
    UnicodeString getGenericFontFamily(ZuCommonNS::ZuName generic, ZuCommonNS::ZuScript script) const;
    // Forgets the generic families set so far: the system's choices apply again.
    void setGenericFontFamilyDefaults();
    // True when a generic family is set for the script itself.
    bool checkScript2Fonts(ZuCommonNS::ZuScript script) const;

    // Fonts of the document. appendFont reads a font file (a path, or a file, data or http(s) URI) through the file
    // gate and registers it under `family`; answers its index, or -1 with the reason kept as this manager's error.
    int appendFont(const UnicodeString& family, const UnicodeString& source, int weight, int style,
                   ZuFontService_NS::FS_FontFileType type);
    // Registers an installed font under another family name.
    int appendLocalFont(QmFont* font, const UnicodeString& family, int weight, int style);
    // True when `name` names an installed or added font (family, full or PostScript name); `familyName` then receives
    // the family it belongs to.
    bool checkFontExists(const UnicodeString& name, UnicodeString* familyName = nullptr) const;
    // Forgets the fonts documents added.
    void deleteExtraFontManager();

    // Missing and emulated glyph reports. A level below 1 reports nothing.
    int getMissingGlyphLevel() const;
    int getFallbackGlyphLevel() const;
    int getEmulatedSmallCapsLevel() const;
    int getEmulatedItalicLevel() const;
    bool isReportEveryTime() const;
    void setMissingGlyphLevel(int level);
    void setFallbackGlyphLevel(int level);
    void setEmulatedSmallCapsLevel(int level);
    void setEmulatedItalicLevel(int level);
    void setReportEveryTime(bool everyTime);
    // Records the pair; true when it was not recorded before.
    bool setMissingGlyph(const QmFont* font, UChar32 ch);
    bool setEmulatedGlyph(const QmFont* font, ReportGlyphType kind);

    // Whether text areas may take single missing glyphs from another font, and the fallback setting that selection
    // compares with 5 (above 5, selection for a character checks coverage even without fallback).
    bool isGlyphFallback() const;
    void setGlyphFallback(bool fallback);
    int getFallbackSetting() const;
    void setFallbackSetting(int setting);

    // The font configuration file this manager was told about (its option element), and the font of barcode texts.
    UnicodeString getFontConfigPath() const;
    void setFontConfigPath(const UnicodeString& path);
    UnicodeString getBarcodeTextFont() const;
    void setBarcodeTextFont(const UnicodeString& family);

    // The option element, font-settings. `load` reads the element the parser stands on: its attributes in no
    // namespace, then its generic-family children (generic, script, family), which set a generic family for one
    // script; it leaves the parser on the element's end. An unknown attribute or a value that does not parse leaves
    // its option alone. `save` writes the element, followed by a line feed.
    void load(ZuCommonNS::ZuXmlParser& parser);
    void save(ZuCommonNS::ZuXmlSerializer& serializer) const;
    // One attribute of the element: false for an unknown name or a value that does not parse. The attributes in the
    // order `save` writes them.
    bool loadAttribute(const UnicodeString& name, const UnicodeString& value);
    std::vector<std::pair<UnicodeString, UnicodeString>> saveAttributes() const;

    // Errors of font loading, oldest first.
    bool hasError() const;
    ZuCommonNS::ZuError popError();
    // Drops the queued errors; `all` also the ones the font service collected before.
    void clearError(bool all);
    // Moves the errors of the process-wide font service (an unusable configuration) into this manager's queue.
    void collectFontServiceError();

private:
    struct State;
    class Selection;

    void pushError(ZuCommonNS::ZuError error);
    // Forgets the cached answers when a base's have moved since they were made: selection also reads the fonts
    // added to the bases.
    void followBase() const;

    ZuCommonNS::ZuPtr<QmFontManager> m_base;
    mutable ZuCommonNS::ZuMutex m_lock;
    std::unique_ptr<State> m_state;
};

} // namespace GyrFont
