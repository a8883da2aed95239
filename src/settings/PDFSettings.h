// PDFSettings: the options of PDF output, which the host's PDF renderer reads: the PDF version and the standard it
// conforms to, tagging, font embedding, security, three image compression profiles, pass-through image types,
// colour conversion, the output intent, imported annotation types and a set of limits and switches.
//
// Several getters answer what the current version imposes rather than the stored value (PDF/A allows no
// permissions, PDF/X-1a converts every colour, ...); with `raw` true they answer the stored value. The setters that
// obey the version ignore what it forbids. The passwords are kept for the renderer only: they are never saved.
// A document's own configuration may not name the programs and job options that EPS conversion runs: the group's
// kind puts the host's back (see pdfGroupKind).
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuValue.h"
#include "settings/OptionGroups.h"
#include "settings/OptionTable.h"
#include "traits/QmOverprint.h"

#include <array>
#include <map>
#include <unicode/unistr.h>

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuValue;

class QmSettings;

class PDFSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(PDFSettings, ZuRCObject, 0x0F09F31D)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::PDF;

    enum PDFVERSION : std::int32_t
    {
        PDF13 = 0,
        PDF14 = 1,
        PDF15 = 2,
        PDF16 = 3,
        PDF17 = 4,
        PDF20 = 10,
        PDFX1a_2001 = 101,
        PDFX3_2002 = 103,
        PDFX1a_2003 = 104,
        PDFX2_2003 = 105,
        PDFX3_2003 = 106,
        PDFX4_2010 = 107,
        PDFX4p_2010 = 108,
        PDFX5g_2010 = 109,
        PDFX5n_2010 = 110,
        PDFX5pg_2010 = 111,
        PDFA1a_2005 = 200,
        PDFA1b_2005 = 400,
        PDFA2a_2011 = 601,
        PDFA2b_2011 = 602,
        PDFA2u_2011 = 603,
        PDFA3a_2012 = 604,
        PDFA3b_2012 = 605,
        PDFA3u_2012 = 606,
        // PDF/A-2 and PDF/A-3 on a chosen version: 600 + 10 * family + base, family 3 (2a) to 8 (3u), base 1 to 4.
        PDF14A2a_2011 = 631,
        PDF17A3u_2012 = 684,
        PDF15UA1_2014 = 1002,
        PDF16UA1_2014 = 1003,
        PDF17UA1_2014 = 1004,
    };
    enum EMBEDALLFONT : std::int32_t
    {
        EMBED_NONE = 0,
        EMBED_ALL = 1,
        EMBED_BASE14 = 2,
    };
    enum PRINTALLOW : std::int32_t
    {
        PRINT_NONE = 0,
        PRINT_LOW_RESOLUTION = 1,
        PRINT_HIGH_RESOLUTION = 2,
    };
    enum RGBCONVERSION : std::int32_t
    {
        RGB_NONE = 0,
        RGB_BLACK_TO_CMYK = 1,
        RGB_GRAY_TO_CMYK = 2,
        RGB_ALL_GRAY = 3,
        RGB_ALL_CMYK = 4,
    };
    enum IMAGECOMPRESSION : std::int32_t
    {
        COMPRESSION_AUTO = 0,
        COMPRESSION_JPEG = 1,
        COMPRESSION_ZLIB = 2,
        COMPRESSION_JPEG2000 = 3,
        COMPRESSION_KEEPLZW = 4,
        COMPRESSION_AUTO2K = 5,
        COMPRESSION_KEEPLZW2K = 6,
    };
    enum IMAGEDOWNSAMPLING : std::int32_t
    {
        DOWNSAMPLING_NONE = 0,
        DOWNSAMPLING_AVERAGE = 1,
        DOWNSAMPLING_BICUBIC = 2,
        DOWNSAMPLING_SUBSAMPLING = 3,
    };
    enum MONOCHROMECOMPRESSION : std::int32_t
    {
        MONOCHROME_CCITT4 = 0,
        MONOCHROME_CCITT3 = 1,
        MONOCHROME_RUNLENGTH = 2,
        MONOCHROME_ZLIB = 3,
        MONOCHROME_NONE = 4,
    };
    // The current profile (keys without suffix), the default profile ("-default") and the minimum ("-minimum").
    enum CompressionProfileType : std::int32_t
    {
        PROFILE_CURRENT = 0,
        PROFILE_DEFAULT = 1,
        PROFILE_MINIMUM = 2,
    };
    enum EncryptionLevel : std::int32_t
    {
        ENCRYPT_40RC4 = 0,
        ENCRYPT_128RC4 = 1,
        ENCRYPT_128AES = 2,
        ENCRYPT_256AES = 3,
    };
    enum EPSProcessor : std::int32_t
    {
        EPS_NONE = 0,
        EPS_DISTILLER = 1,
        EPS_GHOSTSCRIPT = 2,
    };
    // The bits of getPassThroughType.
    enum PassThroughType : std::int32_t
    {
        PASS_GIF = 1,
        PASS_TIFF = 2,
        PASS_PNG = 4,
        PASS_JPEG = 8,
        PASS_JPEG2000 = 16,
        PASS_JBIG2 = 32,
        PASS_ALL = 63,
    };

    // Colour and grayscale images of one profile; resolutions in dots per inch (above the threshold, images are
    // downsampled to the target).
    struct ColourImages
    {
        IMAGECOMPRESSION compression = COMPRESSION_AUTO;
        std::int32_t jpegQuality = 80;
        IMAGEDOWNSAMPLING downsampling = DOWNSAMPLING_NONE;
        std::int32_t target = 300;
        std::int32_t threshold = 450;
    };
    struct MonochromeImages
    {
        MONOCHROMECOMPRESSION compression = MONOCHROME_CCITT4;
        IMAGEDOWNSAMPLING downsampling = DOWNSAMPLING_NONE;
        std::int32_t target = 1200;
        std::int32_t threshold = 1800;
    };

    // Every option, each named by the key that reads it. The fields stand by topic, in the order the reader follows
    // rather than the order that packs them tightest, as in the formatter settings.
    struct Members // NOLINT(clang-analyzer-optin.performance.Padding)
    {
        EMBEDALLFONT embedAllFonts = EMBED_ALL;
        bool errorOnMissingGlyph = false;
        UnicodeString embedFonts; // the embed-font children, joined by ","
        bool errorOnEmbedFault = false;
        UnicodeString embedFontEncoding;
        std::int32_t embedSubsetFontPercentage = 100;
        UnicodeString userPassword;
        UnicodeString ownerPassword;
        EncryptionLevel encryptionLevel = ENCRYPT_128RC4;
        bool encryptMetadata = true;
        bool noChanging = false;
        bool noContentCopying = false;
        bool noAddingOrChangingComments = false;
        bool noFillForm = false;
        bool noAccessibility = false;
        bool noAssembleDoc = false;
        PRINTALLOW printingAllowed = PRINT_HIGH_RESOLUTION;
        std::array<ColourImages, 3> colour;
        bool imageColorProfile = true;
        bool transparency = true;
        std::array<ColourImages, 3> grayscale;
        std::array<MonochromeImages, 3> monochrome;
        std::array<bool, 3> compressContentStream = {true, true, true};
        std::array<bool, 3> compressObjectStream = {true, true, true};
        std::array<UnicodeString, 3> passThrough;
        bool useLaunchForLocalFile = true;
        RGBCONVERSION colorConversion = RGB_NONE;
        PDFVERSION pdfVersion = PDF15;
        UnicodeString defaultOutputIntent;
        bool acceptAllOutputIntent = true;
        bool errorOnPdfxFault = true;
        bool taggedPdf = false;
        bool errorOnTaggedPdfFault = false;
        bool importTaggedPdf = false;
        bool epsProcessorGiven = false;
        EPSProcessor epsProcessor = EPS_NONE;
        UnicodeString ghostscript;
        UnicodeString gsAddOptions;
        UnicodeString joboptions;
        ZuValue scalePageWidth; // a length or percentage; empty when not set
        ZuValue scalePageHeight;
        bool linearized = false;
        bool pageLabels = true;
        bool newTaggingMode = false;
        std::map<UnicodeString, UnicodeString> tagRoleMap; // derived tag name to base tag name
        bool allowJavascript = true;
        UnicodeString overprint;    // the overprint rules as written
        QmOverprint overprintRules; // and as parsed from that text
        std::int32_t realValueLimit = 2;
        bool realValueLimitModify = false;
        ZuName multimediaTreatment; // empty when not set
        UnicodeString creator;
        UnicodeString producer;
        bool reversePage = false;
        bool embedStdOutputIntent = false;
        UnicodeString importAnnotationTypes; // type names separated by spaces
        UnicodeString transparencyColorSpace;
        std::array<std::int32_t, 3> decimalPartDigits = {5, 5, 3};
        std::int32_t pagesMaxKids = 10;
        std::int32_t xmpPadding = 2000;
        bool removeIVSFromBookmark = false;
        OptionFlag embedLowerPdfInUpperMajorVersion;
        OptionFlag allowDeprecatedAnnotation;
        OptionFlag checkTagRelationship;
        bool drawTestBorder = false;
    };

    explicit PDFSettings(const QmSettings* owner = nullptr);
    PDFSettings(const PDFSettings& other)
        : ZuRCObject(other), m_members(other.m_members), m_gatheredFonts(other.m_gatheredFonts)
    {
    }
    PDFSettings& operator=(const PDFSettings&) = delete;
    ~PDFSettings() override = default;

    // Every default back, except the Ghostscript program, its options and the page scaling, which are kept.
    void init();
    // Reads the `pdf-settings` element on which the parser stands, with its `embed-font` and `tag-role-map`
    // children. Attributes are read in document order, so a key that the version rules decide is read under the
    // version set before it.
    void load(ZuXmlParser* parser);
    // Writes the element; the passwords are never written.
    void save(ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    Members& members() { return m_members; }
    const Members& members() const { return m_members; }

    // --- The version and what it imposes.
    // Ignores a value that is no version.
    void setPDFVersion(PDFVERSION version);
    PDFVERSION getPDFVersion() const { return m_members.pdfVersion; }
    // The version a text names ("PDF/X-4", "pdf1.7", "PDF1.6/A-3u:2012"), or nothing.
    static std::optional<PDFVERSION> readPDFVersion(const UnicodeString& text);

    bool isLinearize(bool raw = false) const { return m_members.linearized; }
    void setLinearize(bool on) { m_members.linearized = on; }
    PRINTALLOW getPrintingAllowed(bool raw = false) const;
    // Stored only where the version allows security settings.
    void setPrintingAllowed(PRINTALLOW printing);
    bool isNoChanging(bool raw = false) const { return permission(m_members.noChanging, raw); }
    bool isNoContentCopying(bool raw = false) const { return permission(m_members.noContentCopying, raw); }
    bool isNoAddingOrChangingComments(bool raw = false) const
    {
        return permission(m_members.noAddingOrChangingComments, raw);
    }
    bool isNoFillForm(bool raw = false) const { return permission(m_members.noFillForm, raw); }
    bool isNoAssembleDoc(bool raw = false) const { return permission(m_members.noAssembleDoc, raw); }
    bool isNoAccessibility(bool raw = false) const;
    RGBCONVERSION getRGBConversion(bool raw = false) const;
    void setRGBConversion(RGBCONVERSION mode) { m_members.colorConversion = mode; }
    EMBEDALLFONT getEmbedAllFonts(bool raw = false) const;
    // Ignored under PDF/X, PDF/A and PDF/UA, and for a mode above 2.
    void setEmbedAllFonts(EMBEDALLFONT mode);
    bool isErrorOnEmbedFault(bool raw = false) const;
    // Ignored under PDF/X and PDF/UA.
    void setErrorOnEmbedFault(bool on);
    bool isTaggedPDF(bool raw = false) const;
    // Stores false under a version on PDF1.3.
    void setTaggedPDF(bool on);
    // With `check`, what the version decides: always under PDF/A and PDF/X-4 and -5, never outside PDF/X and
    // PDF/A, the stored flag under the other PDF/X versions.
    bool isEmbedStdOutputIntent(bool check = false) const;

    // --- Passwords and encryption, for the renderer.
    const UnicodeString& getUserPassword() const { return m_members.userPassword; }
    const UnicodeString& getOwnerPassword() const { return m_members.ownerPassword; }
    // Both are kept only where the version allows security settings.
    void setUserPassword(const UnicodeString& password);
    void setOwnerPassword(const UnicodeString& password);
    EncryptionLevel getEncryptionLevel() const { return m_members.encryptionLevel; }
    bool isEncryptMetadata() const { return m_members.encryptMetadata; }
    void setEncryptMetadata(bool on) { m_members.encryptMetadata = on; }

    // --- Image profiles. A profile other than 1 and 2 is profile 0.
    IMAGECOMPRESSION getImageCompression(CompressionProfileType p = PROFILE_CURRENT) const;
    // A code above 6, or negative, stores 0.
    void setImageCompression(IMAGECOMPRESSION compression, CompressionProfileType p = PROFILE_CURRENT);
    // The word in any case; an unknown word changes nothing.
    void setImageCompression(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    int getJPEGQuality(CompressionProfileType p = PROFILE_CURRENT) const;
    // Clamped to 1 to 100.
    void setJPEGQuality(int quality, CompressionProfileType p = PROFILE_CURRENT);
    IMAGEDOWNSAMPLING getImageDownSampling(CompressionProfileType p = PROFILE_CURRENT) const;
    void setImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p = PROFILE_CURRENT);
    void setImageDownSampling(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    int getImageDownSamplingTarget(CompressionProfileType p = PROFILE_CURRENT) const;
    // Clamped to 9 to 2400.
    void setImageDownSamplingTarget(int dpi, CompressionProfileType p = PROFILE_CURRENT);
    int getImageDownSamplingDPI(CompressionProfileType p = PROFILE_CURRENT) const;
    // Clamped to 9 to 24000.
    void setImageDownSamplingDPI(int dpi, CompressionProfileType p = PROFILE_CURRENT);

    IMAGECOMPRESSION getGrayscaleImageCompression(CompressionProfileType p = PROFILE_CURRENT) const;
    void setGrayscaleImageCompression(IMAGECOMPRESSION compression, CompressionProfileType p = PROFILE_CURRENT);
    void setGrayscaleImageCompression(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    int getGrayscaleJPEGQuality(CompressionProfileType p = PROFILE_CURRENT) const;
    void setGrayscaleJPEGQuality(int quality, CompressionProfileType p = PROFILE_CURRENT);
    IMAGEDOWNSAMPLING getGrayscaleImageDownSampling(CompressionProfileType p = PROFILE_CURRENT) const;
    void setGrayscaleImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p = PROFILE_CURRENT);
    void setGrayscaleImageDownSampling(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    int getGrayscaleImageDownSamplingTarget(CompressionProfileType p = PROFILE_CURRENT) const;
    void setGrayscaleImageDownSamplingTarget(int dpi, CompressionProfileType p = PROFILE_CURRENT);
    int getGrayscaleImageDownSamplingDPI(CompressionProfileType p = PROFILE_CURRENT) const;
    void setGrayscaleImageDownSamplingDPI(int dpi, CompressionProfileType p = PROFILE_CURRENT);

    MONOCHROMECOMPRESSION getMonochromeImageCompression(CompressionProfileType p = PROFILE_CURRENT) const;
    // A code above 4, or negative, stores 0.
    void setMonochromeImageCompression(MONOCHROMECOMPRESSION compression, CompressionProfileType p = PROFILE_CURRENT);
    void setMonochromeImageCompression(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    IMAGEDOWNSAMPLING getMonochromeImageDownSampling(CompressionProfileType p = PROFILE_CURRENT) const;
    void setMonochromeImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p = PROFILE_CURRENT);
    void setMonochromeImageDownSampling(const UnicodeString& word, CompressionProfileType p = PROFILE_CURRENT);
    int getMonochromeImageDownSamplingTarget(CompressionProfileType p = PROFILE_CURRENT) const;
    void setMonochromeImageDownSamplingTarget(int dpi, CompressionProfileType p = PROFILE_CURRENT);
    int getMonochromeImageDownSamplingDPI(CompressionProfileType p = PROFILE_CURRENT) const;
    void setMonochromeImageDownSamplingDPI(int dpi, CompressionProfileType p = PROFILE_CURRENT);

    bool isCompressContentStream(CompressionProfileType p = PROFILE_CURRENT) const;
    void setCompressContentStream(bool on, CompressionProfileType p = PROFILE_CURRENT);
    bool isCompressObjectStream(CompressionProfileType p = PROFILE_CURRENT) const;
    void setCompressObjectStream(bool on, CompressionProfileType p = PROFILE_CURRENT);
    int getDecimalPartDigits(CompressionProfileType p = PROFILE_CURRENT) const;
    void setDecimalPartDigits(int digits, CompressionProfileType p = PROFILE_CURRENT);

    // --- Image types passed through unchanged.
    // Trimmed; an empty text changes nothing.
    void setPassThrough(const UnicodeString& text, CompressionProfileType p = PROFILE_CURRENT);
    UnicodeString getPassThrough(CompressionProfileType p = PROFILE_CURRENT) const;
    // The PassThroughType bits a list names: items "all", "none", "gif", "tif", "png", "jpeg", "jpeg2000", "jbig2"
    // and their spellings, each negated by a leading "-", applied from left to right.
    static int getPassThroughType(const UnicodeString& text);

    // --- Annotation types imported from embedded PDF pages.
    // The bits of the types the list names; a type named twice counts once.
    int getImportAnnotationTypesEnum() const;
    void setImportAnnotationTypesEnum(int bits);
    bool isImport3DAnnotation() const;
    void setImport3DAnnotation(bool on);

    // --- Programs, limits and the rest.
    const UnicodeString& getGhostscript() const { return m_members.ghostscript; }
    const UnicodeString& getGsAddOptions() const { return m_members.gsAddOptions; }
    const UnicodeString& getJoboptions() const { return m_members.joboptions; }
    EPSProcessor getEPSProcessor() const { return m_members.epsProcessor; }
    // Trimmed; an empty text is stored too.
    void setGhostscript(const UnicodeString& path);
    void setGsAddOptions(const UnicodeString& options);
    void setJoboptions(const UnicodeString& path);
    bool isNewTaggingMode() const { return m_members.newTaggingMode; }
    const std::map<UnicodeString, UnicodeString>& getRoleMap() const { return m_members.tagRoleMap; }
    // The overprint rules the renderer applies, parsed from the text.
    const QmOverprint& getOverprint() const { return m_members.overprintRules; }
    const UnicodeString& getOverprintText() const { return m_members.overprint; }
    // Keeps the text and parses the rules anew from it; a text that does not parse keeps what of it did.
    void setOverprint(const UnicodeString& text);
    // The largest real number that PDF content may hold: 32767, 2^31 or 2^63 by the code 1, 2 or 3; else 0.
    float getRealValueLimit() const;
    // The option when above 1, else 0.
    int getPagesMaxKids() const { return m_members.pagesMaxKids > 1 ? m_members.pagesMaxKids : 0; }
    int getXmpPadding() const { return m_members.xmpPadding; }

    // --- What a version is and implies.
    // One of the values of the enumeration.
    static bool isPDFVersion(PDFVERSION version);
    // "PDF1.4" for a value that is no version.
    static const char* getPDFVersionStr(PDFVERSION version);
    // The plain version underneath; a value that is no version gives itself.
    static PDFVERSION getPDFBaseVersion(PDFVERSION version);
    // The part of the standard (X-1a: 1, A-3: 3, UA-1: 1); 0 for plain PDF and values that are no version.
    static int getPDFVersionPart(PDFVERSION version);
    // "A", "B", "U", "P", "G", "N", "PG" or empty.
    static const char* getPDFVersionConformance(PDFVERSION version);
    static bool isPDFX(PDFVERSION version);
    static bool isPDFA(PDFVERSION version);
    static bool isPDFUA(PDFVERSION version);
    // Passwords, encryption and permissions apply: neither PDF/X nor PDF/A.
    static bool isControlPermission(PDFVERSION version) { return !isPDFX(version) && !isPDFA(version); }
    static bool isSupportSignature(PDFVERSION version) { return isControlPermission(version); }
    static bool isSupportCMYKorGrayscaleOnly(PDFVERSION version)
    {
        return version == PDFX1a_2001 || version == PDFX1a_2003;
    }
    static bool isSupportImageColorProfile(PDFVERSION version);
    static bool isSupportTransparency(PDFVERSION version);
    static bool isUnicodeTextRequired(PDFVERSION version);
    static bool isNeedTagged(PDFVERSION version);
    static bool isEmbedAllFonts(PDFVERSION version) { return isPDFX(version) || isPDFA(version) || isPDFUA(version); }

private:
    friend struct PdfOptionAccess;
    bool securityAllowed() const { return isControlPermission(m_members.pdfVersion); }
    bool permission(bool stored, bool raw) const { return raw ? stored : securityAllowed() && stored; }
    static std::size_t profile(CompressionProfileType p)
    {
        return p == PROFILE_DEFAULT || p == PROFILE_MINIMUM ? p : 0;
    }

    Members m_members;
    UnicodeString m_gatheredFonts; // while an element is read
};

const OptionGroupKind& pdfGroupKind();

} // namespace GyrEngine
