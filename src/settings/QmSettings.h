// QmSettings: the container through which every part of the engine reads options.
//
// A root container (no parent) comes fully initialised: a font manager, an image loader and every option group at
// its defaults. A child container (made by the formatter for a document's own configuration) starts empty and
// answers every question from its parent chain; loading an element of the option-setting file into it first copies
// the group from the chain (copy on write), so a child never changes its parent. A document's configuration may
// tighten the host's limits but never loosen them, and never names a program to run or a folder to write to: a
// child loses whatever such values it loaded.
//
// The parent must outlive its children: a child keeps a plain pointer. The container takes no lock; loading and
// formatting with the same container must not overlap.
#pragma once

#include "common/ZuError.h"
#include "common/ZuLength.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuSizeT.h"
#include "common/ZuUri.h"
#include "engine/Errors.h"
#include "settings/FormatterSettings.h"
#include "settings/OptionGroups.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <unicode/uversion.h>
#include <utility>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrFont {
class QmFont;
class QmFontManager;
} // namespace GyrFont
namespace GyrGraphic {
class QmGraphicLoader;
}
namespace ZuCommonNS {
class QmLang;
class ZuScript;
} // namespace ZuCommonNS

namespace GyrEngine {

class Area;
class QmHyphenation;
using ZuCommonNS::ZuXmlParser;
using ZuCommonNS::ZuXmlSerializer;

class QmSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(QmSettings, ZuRCObject, 0x75DEDE50)
public:
    // With no parent the container initialises itself at once; with one it stays empty.
    explicit QmSettings(QmSettings* parent = nullptr);
    QmSettings(const QmSettings&) = delete;
    QmSettings& operator=(const QmSettings&) = delete;
    ~QmSettings() override;

    QmSettings* getParent() const { return m_parent; }
    // The last container of the parent chain.
    const QmSettings* getRoot() const;
    QmSettings* getRoot();

    // Creates whatever is missing (font manager, formatter group, image loader, the other groups) and puts the
    // formatter group back to its defaults, the default style sheet included.
    void init();

    // --- Option groups. A group is this container's own or, when it holds none, its nearest ancestor's.
    ZuRCObject* findGroup(OptionGroup group) const;
    ZuRCObject* ownGroup(OptionGroup group) const { return m_groups[index(group)].get(); }
    void setGroup(OptionGroup group, ZuRCObject* object) { m_groups[index(group)] = object; }
    // The group of class G (which names its OptionGroup as `s_optionGroup`).
    template <class G> G* getGroup() const { return static_cast<G*>(findGroup(G::s_optionGroup)); }
    FormatterSettings* getFormatterSettings() const
    {
        return static_cast<FormatterSettings*>(findGroup(OptionGroup::Formatter));
    }

    // --- Font manager and image loader.
    // This container's own font manager or the nearest ancestor's.
    GyrFont::QmFontManager* getFontManager() const;
    GyrFont::QmFontManager* getOwnFontManager() const { return m_fontManager.get(); }
    void setOwnFontManager(GyrFont::QmFontManager* manager);
    // Replaces this container's own font manager by a new one built on it.
    void initFontManager();
    // Installs a font manager in the root (null: a new one built on the root's) and hands it to the image loader.
    void setFontManager(GyrFont::QmFontManager* manager);
    // The root's image loader.
    GyrGraphic::QmGraphicLoader* getGraphicLoader() const;
    // Installs an image loader in the root (null: a fresh one) and gives it the root's font manager.
    void setGraphicLoader(GyrGraphic::QmGraphicLoader* loader);

    // --- One image as a document. An XSL-FO document that shows the image on a page of `pageSize`, scaled to fit;
    // and the image's kind (0 when it cannot be read) and intrinsic size, which a host asks first for the page size.
    UnicodeString makeGraphicFO(const ZuUri& uri, ZuCommonNS::ZuSizeT<ZuCommonNS::ZuLength> pageSize,
                                bool withFontSize) const;
    int getGraphicInfo(const ZuUri& uri, ZuCommonNS::ZuSizeT<ZuCommonNS::ZuLength>& size,
                       const UnicodeString& contentType) const;

    // --- Hyphenation engines, loaded by the host once the options are in; none until then.
    struct Hyphenation;
    void loadHyphenation(void* errorContext = nullptr);
    void clearHyphenation();

    // --- The option-setting file. Failures are thrown as ZuError: a wrong root element (14337), malformed XML, a
    // file that cannot be read. With `init` the container is reset first; without, only the options in the file
    // change.
    void loadSettings(const UnicodeString& uri, bool init);
    void loadSettings(std::istream& in, bool init, const UnicodeString& baseUri);
    void saveSettings(const UnicodeString& path) const;
    void saveSettings(std::ostream& out) const;

    // --- Errors queued while loading, this container's first, then its ancestors'.
    bool hasError() const;
    ZuError getError() const;
    ZuError popError();
    void clearError();

    // --- Installation: the default style sheet, break iterators and the report of the files in use.
    // One line per file: the option file (when given), the font configuration, the hyphenation dictionaries and
    // the default HTML style sheet; a file that does not exist is shown between angle brackets.
    UnicodeString getSystemFiles(const ZuUri& optionFile) const;
    // The hyphenation dictionary folder the host set, or the environment's; empty when neither says.
    UnicodeString getHyphenDicPath() const;

    // The line-break iterator of a language (English for one without a language), shared through the root, which
    // owns it; null when ICU has none.
    icu::BreakIterator* getBreakIterator(const ZuCommonNS::QmLang& language);
    icu::BreakIterator* getBreakIterator(const ZuCommonNS::ZuScript& script);
    // The character-break iterator of a language, shared the same way.
    icu::BreakIterator* getCharBreakIterator(const ZuCommonNS::QmLang& language);

    // --- Resources, network and run.
    std::int32_t getInternetConnectTimeout() const { return formatter().internetConnectTimeout; }
    std::int32_t getInternetConnectRetries() const { return formatter().internetConnectRetries; }
    std::int32_t getInternetConnectBackoff() const { return formatter().internetConnectBackoff; }
    void setupUriContentInfo(ZuUri::ContentInfo& info) const;
    bool isIgnoreCertificateError() const { return formatter().ignoreCertificateError; }
    bool isKznFormatterConfig() const { return formatter().kznFormatterConfig; }
    // Writes into the group the chain answers with: on a child without its own group, the parent's.
    void setKznFormatterConfig(bool on) { getFormatterSettings()->members().kznFormatterConfig = on; }
    // 0 any file, 1 only files below the document's folder, 2 the same and no network.
    std::int32_t getDescendantOrSelfFiles() const { return formatter().descendantOrSelfFiles; }
    bool isExternalEntity() const { return formatter().externalEntity; }
    ZuXmlCatalogs* getXmlCatalog() const { return formatter().xmlCatalogs.get(); }

    // --- Options that property values fall back on (initial values, keywords, reports).
    // The keyword table-layout takes initially (auto or fixed); the empty name when not set.
    ZuName getTableLayout() const;
    // The keyword that replaces text-orientation's auto.
    ZuName getTextOrientation(bool isCSS) const;
    // The default font family list: the initial value of the font-family properties.
    UnicodeString getDefaultFontFamily() const;
    // Whether font-family items go unchecked ("family-name-syntax"; by default loose for XSL-FO only).
    bool isLooseFamilyNameSyntax(bool isCSS) const;
    // "verbose-xml-output": computed values are written back onto the elements.
    bool isVerboseXmlOutput() const;
    // "normal-line-height": the factor that line-height normal stands for.
    float getNormalLineHeight() const;
    // "default-color": the initial colour.
    ZuValue getDefaultColor() const;
    // "warn-unspecified-property": report properties that had to take an engine default.
    bool isWarnUnspecifiedProperty() const;
    // "text-kashida-space".
    double getTextKashidaSpace() const;
    // "overflow-limit-block" and "overflow-limit-inline": the overflow tolerated before it is reported as such.
    ZuValue getOverflowLimitBlock() const;
    ZuValue getOverflowLimitInline() const;
    // The length of one CSS pixel in points (72/"pxpi"; 0.75 by default).
    float getCssPixelSize() const { return formatter().pixelSize; }
    // "default-font-size": the font size keyword medium stands for.
    ZuValue getDefaultFontSize() const { return formatter().defaultFontSize; }
    // "border-thin-width", "border-medium-width", "border-thick-width".
    ZuValue getBorderThinWidth() const { return formatter().borderThinWidth; }
    ZuValue getBorderMediumWidth() const { return formatter().borderMediumWidth; }
    ZuValue getBorderThickWidth() const { return formatter().borderThickWidth; }
    // "default-lang".
    const ZuCommonNS::QmLang& getDefaultLanguage() const { return formatter().defaultLang; }

    // --- Formatter options. Each getter reads the group the chain finds and applies the option's fallback. Options
    // without a rule of their own are read from getFormatterSettings()->members().

    // Page, fonts and colours.
    // The default page size in points, a px value taken at the group's pixel size.
    float getDefaultPageWidth() const;
    float getDefaultPageHeight() const;
    // The colour of a text; opaque black for an empty text, one that names no colour, or no colour.
    static ZuColor checkDefaultColor(const UnicodeString& text);
    // The emulated small capitals' size: the font's x-height over its cap height when asked to, else the option.
    float getSmallCapsEmulationSize(const GyrFont::QmFont* font) const;
    bool setDefaultFontFamily(const UnicodeString& family);
    bool setGenericFontFamily(ZuName generic, const UnicodeString& family);
    bool setGenericFontFamilyEx(ZuName generic, ZuName family, ZuCommonNS::ZuScript script);

    // Layout behaviour.
    int getPageNumberCheckLevel() const;
    bool isErrorIfOverflow() const { return formatter().errorIfOverflow.valueOr(false); }
    bool isAdjustFirstLetter() const { return formatter().adjustFirstLetter.valueOr(true); }
    bool isFloatNoneGenerateBlock() const { return formatter().floatNoneGeneratesBlock.valueOr(true); }
    bool isMergeFfJust3() const { return formatter().mergeFfJust3.valueOr(true); }
    int getWhiteSpaceCollapseMode() const { return option::valueOr(formatter().whiteSpaceCollapseMode, 7); }
    // The unset sentinel itself while unset.
    int getRoundingBorderMode() const { return formatter().roundingBorderMode; }

    // Watermarks, as stored.
    UnicodeString getUserWatermarkText() const { return formatter().waterMark.text; }
    UnicodeString getUserWatermarkFontFamily() const { return formatter().waterMark.fontFamily; }
    UnicodeString getUserWatermarkFontWeight() const { return formatter().waterMark.fontWeight.toString(); }
    UnicodeString getUserWatermarkFontStyle() const { return formatter().waterMark.fontStyle.toString(); }
    UnicodeString getUserWatermarkOpacity() const { return formatter().waterMark.opacity.toString(); }
    // Watermarks, for drawing.
    bool hasWaterMarkText() const { return !formatter().waterMark.text.isEmpty(); }
    UnicodeString getWaterMarkText() const { return formatter().waterMark.text; }
    UnicodeString getWaterMarkFontFamily() const;
    int getWaterMarkFontWeight() const;
    ZuName getWaterMarkFontStyle() const;
    // A number in (0, 1]; 0 when none is given.
    double getWaterMarkOpacity() const;
    UnicodeString getPageMarkText() const { return formatter().pageMark.text; }
    UnicodeString getPageMarkFontFamily() const { return formatter().pageMark.fontFamily; }
    int getPageMarkFontWeight() const;
    ZuName getPageMarkFontStyle() const { return formatter().pageMark.fontStyle; }

    // CJK and script typography.
    // What a text area measures a punctuation space with.
    struct SpaceMetrics
    {
        float fontSize = 0;
        const GyrFont::QmFont* font = nullptr;
        // The width in points of a text set in the area.
        std::function<float(const UnicodeString&)> textWidth;
    };
    // A punctuation-space value as a length in points for the area; NaN when it gives no length that is not
    // negative.
    float getEUSpace(const ZuValue& value, const SpaceMetrics& area) const;
    // The space the options give a character of a language; 0 for a language they do not list.
    float getEUSpace(const QmLang& language, char16_t c, const SpaceMetrics& area,
                     std::map<char16_t, ZuValue> Qm_EUPunctuationSpaces::*table) const;
    // The class the options give a quotation mark in a language, -1 when they give none.
    int getQuoteType(const QmLang& language, int codePoint) const;
    bool isJamoLigature() const { return formatter().jamoLigature; }

    // Script characters and vertical orientation.
    int getTextOrientationMode() const { return formatter().textOrientationMode; }
    const ZuCommonNS::ZuChar::TR50VOMap* getVOMap() const { return &formatter().verticalOrientations; }

    // Output and diagnostics.
    bool isNoDispWarning(unsigned short code) const { return formatter().noDispWarnings.count(code) != 0; }
    // The code unresolved internal destinations are reported with; 0 for none.
    QmEngineErrorCode getUnresolvedInternalDestinationError() const;
    bool isOutputAreaId() const { return formatter().outputAreaId; }
    bool isResponsiveSvgSize() const { return formatter().responsiveSvgSize.valueOr(false); }
    bool isHrefPageLink() const { return formatter().hrefPageLink.valueOr(false); }

    // Total-fit line breaking.
    // Whether lines of the language break by total fit when their `line-break` leaves it to the options.
    bool isLineBreakingKnuthPlass(const ZuLang& language) const;
    ZuColor getLineBreakingKnuthPlasstHighlightColor() const { return formatter().bpilHighlightColor; }
    int getPenaltyNonText() const { return option::valueOr(formatter().bpilPenaltyNonText, 50); }
    int getPenaltyInterword() const { return option::valueOr(formatter().bpilPenaltyInterword, 50); }
    int getPenaltyHyphenation() const { return option::valueOr(formatter().bpilPenaltyHyphenation, 100); }
    // What is added to the penalty of a break that would leave a paragraph's last word on a line of its own, and to
    // each break within the width that the options keep together at its end, when the options give no other.
    static constexpr int defaultPenaltyAvoidWidowWords = 1000;
    static constexpr int defaultPenaltyAvoidWidowWordsWidth = 800;
    int getPenaltyAvoidWidowWords() const
    {
        return option::valueOr(formatter().bpilPenaltyAvoidWidowWords, defaultPenaltyAvoidWidowWords);
    }
    int getPenaltyAvoidWidowWordsWidth() const
    {
        return option::valueOr(formatter().bpilPenaltyAvoidWidowWordsWidth, defaultPenaltyAvoidWidowWordsWidth);
    }
    int getPenaltyAbbreviationCharacterCount() const
    {
        return option::valueOr(formatter().bpilPenaltyAbbreviationCharacterCount, 1000);
    }
    double getDemeritConsecutiveHyphenation() const
    {
        return option::valueOr(formatter().bpilDemeritConsecutiveHyphenation, 3000);
    }
    double getDemeritIncompatibleFitness() const
    {
        return option::valueOr(formatter().bpilDemeritIncompatibleFitness, 3000);
    }
    int getLoosenessLines() const { return option::valueOr(formatter().bpilLoosenessLines, 0); }
    double getWordBreakAllGlueStretch() const
    {
        return option::valueOr(formatter().bpilWordBreakAllGlueStretch, 0.01f);
    }
    // A negative stretch is unlimited: the largest double.
    double getCJKGlueStretch(bool balanced) const;
    // A ratio within 0 to 1, else 0.1 when avoiding widow words and 0.5 otherwise.
    float getShirinkAdjustmentRatio(bool avoidWidowWords) const;
    float getBpilMinimumLineWidth() const;
    int getBpilLimitChars() const;
    int getBpilLimitAreas() const;
    int getBpilFloatLevel() const { return option::valueOr(formatter().bpilFloatLevel, 3); }
    int getAbbreviationCharacterCount() const;

    // Hyphenation.
    // The engine that hyphenates a language: the TeX-pattern engine for the languages of hyphenation-TeX or when the
    // optional one is switched off, else the optional one; null before loadHyphenation.
    QmHyphenation* getHyphenator(const QmLang& language) const;
    bool isDoubleHyphenTranslineation(const ZuLang& language) const;
    bool isAvoidSingleWordsEndOfLine(const ZuLang& language) const;
    bool isAvoidOrphansHyphen(const ZuLang& language) const;
    // `line` inside a relatively positioned float, else the option's keyword.
    ZuName getHyphenationKeepMode(const Area* area) const;
    // A repeated table cell shows copies of its areas instead of formatting its content again.
    bool isCloneRepeatedCellContent() const;
    ZuColor getHyphenationKeepHighlightColor() const { return formatter().hyphenationKeepHighlightColor; }

    // Unbreakable words.
    // The length in UTF-16 units of the listed word or phrase that starts at `start`, 0 when none does; `end` below
    // 1 is the end of the text.
    int checkUnbreakableWords(const UnicodeString& text, int start, int end) const;
    bool hasUnbreakableWords() const { return !formatter().unbreakableWordIndex.empty(); }
    ZuColor getUnbreakableWordsHighlightColor() const { return formatter().unbreakableWordsHighlightColor; }

private:
    static constexpr std::size_t index(OptionGroup group) { return static_cast<std::size_t>(group); }
    const FormatterSettings::Members& formatter() const { return getFormatterSettings()->members(); }

    void doLoad(ZuXmlParser& parser, bool init, const UnicodeString& fileText);
    void doSave(ZuXmlSerializer& serializer) const;
    // Reads one element beneath the root into its group, copying the group into this container first.
    void loadGroup(const OptionGroupKind& kind, ZuXmlParser& parser);
    void loadFontSettings(ZuXmlParser& parser);
    // Puts the parent's values back where this child's loaded ones would loosen a limit.
    void restrictToParent();
    static ZuPtr<ZuRCObject> makeGraphicLoader(GyrFont::QmFontManager* fontManager);
    void giveFontManagerToGraphicLoader();

    ZuPtr<GyrFont::QmFontManager> m_fontManager;
    ZuPtr<ZuRCObject> m_graphicLoader;
    Hyphenation* m_hyphenation = nullptr;
    ZuPtr<ZuRCObject> m_groups[s_optionGroupCount];
    // By language and region subtag; filled at the root only.
    using BreakIteratorCache = std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::BreakIterator>>;
    BreakIteratorCache m_lineBreakIterators;
    BreakIteratorCache m_charBreakIterators;
    QmSettings* m_parent = nullptr;
};

} // namespace GyrEngine
