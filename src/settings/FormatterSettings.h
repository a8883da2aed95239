// FormatterSettings: the formatter's own option group.
//
// Every general formatting option lives in the record `Members`: page defaults, fonts and languages, CJK and script
// typography, line breaking, hyphenation, resources, network and run. The options are read from and written to the
// `formatter-settings` element of the option-setting file through one OptionTable (settings/FormatterOptionKeys.h),
// whose keys also carry each option's default: `init` puts them all back. Unset options hold sentinels (see
// OptionTable.h) and the getters of QmSettings supply their defaults.
//
// The group also queues the problems met while loading that must not stop the load (a catalog that cannot be
// read); a copy of the group starts with an empty queue.
#pragma once

#include "common/QmLang.h"
#include "common/ZuChar.h"
#include "common/ZuColor.h"
#include "common/ZuError.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuScript.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "common/ZuXmlCatalogs.h"
#include "settings/OptionTable.h"

#include <array>
#include <deque>
#include <map>
#include <set>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::QmLang;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuLang;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuScript;
using ZuCommonNS::ZuUri;
using ZuCommonNS::ZuXmlCatalogs;

// The spaces that one language gives around punctuation, by character: before a start punctuation character, after
// an end punctuation character, between punctuation and a following digit, between a digit and following punctuation.
struct Qm_EUPunctuationSpaces
{
    std::map<char16_t, ZuValue> start;
    std::map<char16_t, ZuValue> end;
    std::map<char16_t, ZuValue> punctuationDigit;
    std::map<char16_t, ZuValue> digitPunctuation;
    friend bool operator==(const Qm_EUPunctuationSpaces&, const Qm_EUPunctuationSpaces&) = default;
};

// The class a quotation mark has in a language.
enum class QuoteType : std::int32_t
{
    None = 0,
    Ambiguous = 1, // opening or closing, as the white space around it decides
    Opening = 2,
    Closing = 3,
};

// The weight a watermark is drawn with: a plain number from 1 to 1000, 700 for `bold`, else 400.
int getWaterMarkFontWeightSub(const ZuValue& weight);

class FormatterSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(FormatterSettings, ZuRCObject, 0x27AC5A24)
public:
    // One barcode application-identifier definition as the file gave it.
    struct GS1_128
    {
        UnicodeString ai;
        UnicodeString format;
        friend bool operator==(const GS1_128&, const GS1_128&) = default;
    };

    // A GS1-128 application identifier as the barcode maker takes it: the number of digits (2 to 4), the digits
    // (0xFF for a wildcard), the minimum and maximum data length (maximum 0: none) and the data type, 'N' or 'X'.
    struct GS1ApplicationIdentifier
    {
        std::uint8_t digitCount = 0;
        std::uint8_t digits[4] = {0, 0, 0, 0};
        std::uint8_t minimumLength = 0;
        std::uint8_t maximumLength = 0;
        char dataType = 0;
        friend bool operator==(const GS1ApplicationIdentifier&, const GS1ApplicationIdentifier&) = default;
    };

    // The media types that the image loading treats as audio, video and flash, in the order they were given.
    struct MultimediaTypes
    {
        std::vector<UnicodeString> audio;
        std::vector<UnicodeString> video;
        std::vector<UnicodeString> flash;
        void clear() { audio.clear(), video.clear(), flash.clear(); }
        friend bool operator==(const MultimediaTypes&, const MultimediaTypes&) = default;
    };

    // Every option value. Each topic of options keeps its fields together under its own heading, in the order the
    // reader follows rather than the order that packs them tightest, at some 70 bytes of padding a settings object.
    struct Members // NOLINT(clang-analyzer-optin.performance.Padding)
    {
        // --- Resources, network and run.
        bool twoPassFormatting = false;
        UnicodeString cssMediaType;
        UnicodeString defaultHtmlCharset;
        ZuName autoFormatterType;
        UnicodeString sRGBText;
        ZuUri sRGBUri;
        ZuUri defaultHtmlCss;
        std::vector<UnicodeString> userStylesheets;
        std::int32_t internetConnectTimeout = -1;
        std::int32_t internetConnectRetries = -1;
        std::int32_t internetConnectBackoff = -1;
        bool ignoreCertificateError = false;
        bool kznFormatterConfig = true;
        std::int32_t descendantOrSelfFiles = 0;
        bool externalEntity = false;
        UnicodeString barcodeOutputDir;
        UnicodeString xmlCatalogText;
        ZuPtr<ZuXmlCatalogs> xmlCatalogs; // shared by copies of the group
        MultimediaTypes multimedia;
        std::vector<GS1_128> gs1Definitions;
        std::vector<GS1ApplicationIdentifier> gs1Identifiers; // the valid definitions, in file order

        // --- Page, fonts and colours.
        QmLang defaultLang;
        QmLang defaultLang2;
        ZuValue defaultPageWidth;
        ZuValue defaultPageHeight;
        ZuValue defaultFontSize;
        ZuValue borderThinWidth;
        ZuValue borderMediumWidth;
        ZuValue borderThickWidth;
        float normalLineHeight = 1.2f;
        float pixelSize = 0.75f; // the length of one px in points
        ZuColor defaultColor;
        UnicodeString defaultColorText;
        float obliqueSkew = 0.0f;
        float boldRatio = 1.0f;
        bool pairKerning = true;
        bool latinLigature = true;
        ZuValue defaultPageMarginTop;
        ZuValue defaultPageMarginRight;
        ZuValue defaultPageMarginBottom;
        ZuValue defaultPageMarginLeft;
        bool useDefaultPageMarginCSS = true;
        bool useDefaultPageMarginXSL = false;
        bool defaultFromPageMasterRegion = false;
        float smallCapsEmulationSize = 0.7f;
        bool smallCapsEmulationXHeight = true;
        bool smallCapsEmulationAlways = false;

        // --- Layout behaviour.
        std::int32_t tableAutoLayoutLimit = 100;
        std::int32_t tableAutoLayoutAlgorithm = 0;
        bool tableIsReferenceArea = false;
        ZuName tableLayout;
        bool justifyRowspanHeight = false;
        // A cell whose content repeats in each of its pieces shows copies of its areas there instead of
        // formatting its content again.
        bool cloneRepeatedCellContent = false;
        bool splittingBlocksSpace = false;
        bool autoBreakFootnote = true;
        bool keepFootnoteAnchor = true;
        bool issueScaleToFit = false;
        bool justifyLeader = false;
        ZuValue overflowLimitBlock;
        ZuValue overflowLimitInline;
        OptionFlag errorIfOverflow;
        bool marginBreak = false;
        bool intrusionDisplace = true;
        ZuName tabOverlapTreatment;
        std::int32_t viewportLengthUnitsMode = 6;
        OptionFlag adjustFirstLetter;
        OptionFlag floatNoneGeneratesBlock;
        OptionFlag mergeFfJust3;
        std::int32_t baselineMode = 6;
        std::int32_t whiteSpaceCollapseMode = option::unsetInt;
        std::int32_t roundingBorderMode = option::unsetInt;
        std::int32_t textDecorationMode = 1;
        std::int32_t textUnderlineMode = 6;
        std::int32_t textShadowPixelPerEm = 100;
        std::int32_t textShadowMinimumDpi = 108;
        bool textShadowBlurCannotEmbedFont = false;
        ZuName familyNameSyntax;
        std::int32_t textNormalization = 4; // an ICU normalization mode: 1 none, 2 NFD, 3 NFKD, 4 NFC, 5 NFKC
        std::int32_t pageNumberCheck = option::unsetInt; // set once at construction: init leaves it
        std::array<UnicodeString, 7> listStyleMarkers;   // in the order of FormatterSettings::s_bulletStyles

        // --- Watermarks and printer marks.
        struct WaterMark
        {
            UnicodeString text;
            UnicodeString fontFamily;
            ZuValue fontWeight;
            ZuName fontStyle;
            ZuValue opacity;
        };
        WaterMark waterMark;
        WaterMark pageMark; // its opacity is never set or read
        float printerMarksLineWidth = 0.24f;
        float printerMarksLineLength = 0.0f;
        float printerMarksZeroMargin = 0.0f;

        // --- CJK and script typography.
        QmLang defaultCJK;
        float kashidaSpace = 1.0f;
        bool jamoLigature = true;
        bool convertDoublePrimeQuotationMark = false;
        bool hangingPunctuationWithTrim = false;
        bool textAutospace = true;
        float punctuationSpacing = 0.5f;
        float textAutospaceWidth = 0.25f;
        UnicodeString appendNonStarterCharacters;
        UnicodeString appendNonEndOfLineCharacters;
        UnicodeString exceptNonStarterCharacters;
        UnicodeString exceptNonEndOfLineCharacters;
        bool nonStarterIdeographicSpace = true;
        std::map<QmLang, Qm_EUPunctuationSpaces> punctuationSpaces;
        std::map<QmLang, std::map<std::int32_t, QuoteType>> quoteTypes;
        std::int32_t fixedWidthSpaceTreatment = 1; // 0 never, 1 when the font lacks the glyph, 2 always
        float thinSpaceWidth = 0.2f;
        float hairSpaceWidth = 0.1f;
        std::int32_t textJustifyMode = 5;
        std::int32_t zwspMode = 6;
        ZuValue defaultLineBreak;
        // Switches with no option key, always on: what automatic text-justify-trim, punctuation-trim and kerning
        // choose, and the automatic kana ligatures.
        bool autoDefaults = true;
        bool kanaLigature = true;

        // --- Script characters, script languages and vertical orientation.
        ZuName verticalUnderlineSide;
        std::int32_t verticalBlockWidthMode = 6;
        UnicodeString rubyAlign;
        bool rubyJustify = false;
        std::int32_t textOrientationMode = 7;
        ZuCommonNS::ZuChar::TR50VOMap verticalOrientations;
        UnicodeString textOrientationText;
        ZuName textOrientationXSL;
        ZuName textOrientationCSS;
        std::map<std::int32_t, ZuScript> scriptChars;
        std::map<ZuScript, QmLang> scriptLanguages;
        UnicodeString verticalColoringText;
        ZuColor verticalColoringVertical;   // characters that have a vertical glyph
        ZuColor verticalColoringNoVertical; // characters without a vertical form
        std::int32_t bidiRevision = -1;

        // --- Output and diagnostics.
        bool warnUnspecifiedProperty = false;
        ZuName displayAlttext;
        bool invalidCombiningMark = true;
        bool reportInvalidCombining = false;
        std::set<std::int32_t> noDispWarnings;
        UnicodeString noDispWarningsText;
        std::int32_t unresolvedInternalDestination = -1;
        OptionFlag responsiveSvgSize;
        OptionFlag hrefPageLink;
        std::int32_t processingPages = 1;
        bool verboseXmlOutput = false;
        bool outputFoTree = false;
        bool outputAreaId = false;

        // --- Total-fit line breaking.
        std::int32_t abbreviationCharacterCount = 3;
        bool avoidWidowWordsCJKPunctuation = false;
        UnicodeString avoidWidowWordsCJKPunctuationText;
        UnicodeString bpilText;
        std::set<ZuLang> bpilLanguages;
        std::set<ZuScript> bpilScripts;
        UnicodeString bpilHighlightText;
        ZuColor bpilHighlightColor;
        std::int32_t bpilPenaltyNonText = option::unsetInt;
        std::int32_t bpilPenaltyInterword = option::unsetInt;
        std::int32_t bpilPenaltyHyphenation = option::unsetInt;
        std::int32_t bpilPenaltyAvoidWidowWords = option::unsetInt;
        std::int32_t bpilPenaltyAvoidWidowWordsWidth = option::unsetInt;
        std::int32_t bpilPenaltyAbbreviationCharacterCount = option::unsetInt;
        std::int32_t bpilDemeritConsecutiveHyphenation = option::unsetInt;
        std::int32_t bpilDemeritIncompatibleFitness = option::unsetInt;
        std::int32_t bpilLoosenessLines = option::unsetInt;
        float bpilWordBreakAllGlueStretch = option::unsetFloat;
        float bpilCJKGlueStretch = option::unsetFloat;
        float bpilCJKGlueStretchBalanced = option::unsetFloat;
        float bpilShrinkAdjustmentRatio = option::unsetFloat;
        float bpilShrinkAvoidWidowWordsRatio = option::unsetFloat;
        float bpilMinimumLineWidth = option::unsetFloat;
        std::int32_t bpilLimitChars = option::unsetInt;
        std::int32_t bpilLimitAreas = option::unsetInt;
        std::int32_t bpilFloatLevel = option::unsetInt;

        // --- Hyphenation.
        UnicodeString hyphenDicPath; // set by the host only: init leaves it
        bool hyphenationOption = true;
        std::int32_t hyphenMin = 0; // 0 false, 1 true, 2 without-exceptions
        // The three language lists keep their text as given; a bogus text was never given.
        UnicodeString doubleHyphenTranslineationText;
        std::set<ZuLang> doubleHyphenTranslineation;
        std::set<ZuLang> hyphenationTeX;
        UnicodeString avoidOrphanSingleWordText;
        std::set<ZuLang> avoidOrphanSingleWord;
        UnicodeString avoidOrphanHyphenText;
        std::set<ZuLang> avoidOrphanHyphen;
        ZuName hyphenationKeepMode;
        UnicodeString hyphenationKeepHighlightText;
        ZuColor hyphenationKeepHighlightColor;

        // --- Unbreakable words.
        // One `unbreakable-words` element as it is written back: the lines it brought and its src attribute.
        struct UnbreakableWords
        {
            UnicodeString text;
            UnicodeString src;
            friend bool operator==(const UnbreakableWords&, const UnbreakableWords&) = default;
        };
        // By the first code point of each line, the lines as lists of words.
        std::map<std::int32_t, std::set<std::vector<UnicodeString>>> unbreakableWordIndex;
        std::vector<UnbreakableWords> unbreakableWords;
        UnicodeString unbreakableWordsHighlightText;
        ZuColor unbreakableWordsHighlightColor;
    };

    // The file-access modes of `descendant-or-self-files`.
    enum FileAccess : std::int32_t
    {
        FILE_ACCESS_ANY = 0,
        FILE_ACCESS_BELOW_DOCUMENT = 1,
        FILE_ACCESS_BELOW_DOCUMENT_NO_NETWORK = 2,
    };

    FormatterSettings() = default;
    // Copies every option; the error queue is not copied and the catalogs object is shared.
    FormatterSettings(const FormatterSettings& other) : ZuRCObject(other), m_members(other.m_members) {}
    FormatterSettings& operator=(const FormatterSettings&) = delete;
    ~FormatterSettings() override = default;

    Members& members() { return m_members; }
    const Members& members() const { return m_members; }

    // Puts every option back to its default, empties the lists and maps, drops the catalogs and the queued errors.
    void init();
    // Sets the default HTML style sheet from the environment, else "html.css" beside the engine library.
    void loadDefaultCSS();

    // Reads the `formatter-settings` element on which the parser stands; relative references resolve against the
    // parser's base URI.
    void load(ZuXmlParser* parser);
    void save(ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // --- The errors queued while loading, first in first out. An empty ZuError (code 0) stands for none.
    bool hasError() const { return !m_errors.empty(); }
    ZuError getError() const { return m_errors.empty() ? ZuError() : m_errors.front(); }
    ZuError popError();
    void pushError(const ZuError& error) { m_errors.push_back(error); }
    void clearError() { m_errors.clear(); }

    // --- Resources, network and run.
    bool isTwoPassFormatting() const { return m_members.twoPassFormatting; }
    const UnicodeString& getCssMediaType() const { return m_members.cssMediaType; }
    const UnicodeString& getDefaultHtmlCharset() const { return m_members.defaultHtmlCharset; }
    ZuName getAutoFormatterType() const { return m_members.autoFormatterType; }
    // Keeps only the HTML and XHTML kinds.
    void setAutoFormatterType(ZuName kind);
    const UnicodeString& getsRGBText() const { return m_members.sRGBText; }
    const ZuUri& getsRGBUri() const { return m_members.sRGBUri; }
    // Ignored for an empty text; otherwise keeps the text and the URI it names from `baseUri`.
    void setsRGB(const UnicodeString& text, const UnicodeString& baseUri);
    const ZuUri& getDefaultHtmlCss() const { return m_members.defaultHtmlCss; }

    int getUserStylesheetsCount() const { return static_cast<int>(m_members.userStylesheets.size()); }
    const UnicodeString& getUserStylesheet(int i) const { return m_members.userStylesheets[static_cast<size_t>(i)]; }
    void clearUserStylesheets() { m_members.userStylesheets.clear(); }
    // A sheet given again moves to the end.
    void addUserStylesheet(const UnicodeString& path);
    // Reads a `usercss` element: one `css` child with a `path` attribute per sheet.
    void loadUserCSS(OptionElement& element);

    void setInternetConnectTimeout(std::int32_t value) { m_members.internetConnectTimeout = value; }
    void setInternetConnectRetries(std::int32_t value) { m_members.internetConnectRetries = value; }
    void setInternetConnectBackoff(std::int32_t value) { m_members.internetConnectBackoff = value; }

    // Reads a catalog file named relative to the option file; a failure is queued and leaves no catalog.
    void loadXmlCatalog(const UnicodeString& text, const UnicodeString& baseUri);

    // Parses one GS1-128 definition: the identifier record when both texts are valid, nothing otherwise.
    static std::optional<GS1ApplicationIdentifier> parseGS1Definition(const UnicodeString& ai,
                                                                      const UnicodeString& format);
    // Appends a definition (kept even when invalid, so it is written back) and registers it when valid.
    void addGS1Definition(const UnicodeString& ai, const UnicodeString& format);

    // --- Page, fonts and colours. Each setter keeps a value only when its rule accepts it.
    // Page size: a positive absolute or px length; a plain number counts as px.
    void setDefaultPageWidth(const ZuValue& value);
    void setDefaultPageHeight(const ZuValue& value);
    // Page margins: as the page size, and also 0 and percentages.
    void setDefaultPageMarginTop(const ZuValue& value);
    void setDefaultPageMarginRight(const ZuValue& value);
    void setDefaultPageMarginBottom(const ZuValue& value);
    void setDefaultPageMarginLeft(const ZuValue& value);
    // Font size and border widths: a positive absolute length; a plain number counts as pt.
    void setDefaultFontSize(const ZuValue& value);
    void setBorderThinWidth(const ZuValue& value);
    void setBorderMediumWidth(const ZuValue& value);
    void setBorderThickWidth(const ZuValue& value);
    // Keeps the text as written and the colour it names (opaque black for one that names none); false and no
    // change for an empty text.
    bool setDefaultColor(const UnicodeString& text);
    void setDefaultLang(const QmLang& language) { m_members.defaultLang = language; }
    void setDefaultLang2(const QmLang& language) { m_members.defaultLang2 = language; }

    // --- Layout behaviour.
    // The seven bullet list styles whose markers the options may replace, in the order they are written.
    static const std::array<ZuName, 7>& bulletStyles();
    // The marker of a bullet list style: the option's text, else the style's own character unless `noDefault`.
    // Empty for any other style.
    UnicodeString getListStyleType(ZuName style, bool noDefault) const;
    void setListStyleType(ZuName style, const UnicodeString& text);

    // --- Watermarks. Stored as given; the getters of QmSettings supply the fallbacks.
    void setUserWatermarkText(const UnicodeString& text) { m_members.waterMark.text = text; }
    void setUserWatermarkFontFamily(const UnicodeString& family) { m_members.waterMark.fontFamily = family; }
    void setUserWatermarkFontWeight(const UnicodeString& weight);
    void setUserWatermarkFontStyle(const UnicodeString& style) { m_members.waterMark.fontStyle = ZuName(style); }
    void setUserWatermarkOpacity(const UnicodeString& opacity);

    // --- CJK and script typography.
    // Stores the CJK language the text splitter associates with `language`.
    void setDefaultCJK(const QmLang& language);
    // Reads a punctuation-space element into the map it names; the first value given for a character wins.
    void loadPunctuationSpace(OptionElement& element, std::map<char16_t, ZuValue> Qm_EUPunctuationSpaces::*map);
    void loadQuoteType(OptionElement& element);

    // --- Script characters, script languages and vertical orientation.
    // One word sets the orientation of XSL-FO documents, a second one that of CSS documents.
    void setTextOrientation(const UnicodeString& text);
    void loadScriptChar(OptionElement& element);
    void loadScriptLanguage(OptionElement& element);
    void loadVerticalOrientation(OptionElement& element);
    void setVerticalColoringText(const UnicodeString& text);

    // --- Output and diagnostics.
    // Adds the codes of a white-space separated list to the suppressed warnings; keeps the text as the option's.
    void addNoDispWarnings(const UnicodeString& text);

    // --- Total-fit line breaking.
    // Four-letter items are scripts, the others languages.
    void setLineBreakingKnuthPlass(const UnicodeString& text);
    void setAbbreviationCharacterCount(std::int32_t count) { m_members.abbreviationCharacterCount = count; }

    // --- Hyphenation.
    void setHyphenDicPath(const UnicodeString& path) { m_members.hyphenDicPath = path; }
    // A comma-separated list of languages; only the set is kept, and the text is rebuilt from it.
    void setHyphenationTeX(const UnicodeString& text);
    UnicodeString getHyphenationTeX() const;

    // --- Unbreakable words.
    // Reads an `unbreakable-words` element, with the lines of the file its src names.
    void loadUnbreakableWords(OptionElement& element);
    // The text directly inside the element the parser stands on, each piece after a line feed; returns once the
    // element has ended.
    static UnicodeString loadUnbreakableWordsSub(ZuXmlParser& parser);

private:
    std::deque<ZuError> m_errors;
    Members m_members;
};

} // namespace GyrEngine
