// PDFSettings: defaults, the getters and setters that obey the version, image profiles, pass-through types and
// imported annotation types.
#include "settings/PDFSettings.h"

#include "common/ZuNames.h"
#include "settings/PDFWords.h"

#include <algorithm>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace GyrEngine {

namespace {

using optionText::trimmed;

// Works on a copy because toLower changes the string in place. The root locale keeps the result
// independent of the machine: under a Turkish locale "GIF" would get a dotless i and no longer
// match "gif".
UnicodeString lowered(const UnicodeString& text)
{
    UnicodeString copy(text);
    return copy.toLower(icu::Locale::getRoot());
}

// Codes above the last, or negative ones, are 0.
template <class T> T codeOrFirst(T code, T last)
{
    // The cast to unsigned lets one comparison cover both ends: -1 becomes 4294967295 and fails
    // like any code that is too large. With a last code of 6, 6 is kept and 7 gives 0.
    return static_cast<std::uint32_t>(code) > static_cast<std::uint32_t>(last) ? T(0) : code;
}

// An unknown word leaves the field as it was, whereas codeOrFirst resets it to 0 for an unknown
// code. The number found is cast unchecked, so the word table passed in must hold codes of the
// field's own enumeration.
template <class T> void setByWord(T& field, const std::vector<OptionWord>& words, const UnicodeString& word)
{
    if (auto code = optionWords::find(words, word, WordMatch::FoldCase))
        field = static_cast<T>(*code);
}

// The annotation types by bit: the word written and, lower-cased, the item recognised.
struct AnnotationType
{
    // A shift count, not a mask: 25 stands for 1 << 25. The highest is 30, so each mask stays
    // positive in a 32-bit int.
    int bit;
    std::u16string_view word;
};
// The order of the rows is the order in which setImportAnnotationTypesEnum writes the words. Bits
// 20 and 27 to 29 have no row, so they are neither read nor written. "All" is a bit like the
// others here and does not switch the rest on.
constexpr AnnotationType s_annotationTypes[] = {
    {0, u"All"},          {1, u"Text"},       {2, u"Link"},
    {3, u"FreeText"},     {4, u"Line"},       {5, u"Square"},
    {6, u"Circle"},       {7, u"Polygon"},    {8, u"PolyLine"},
    {9, u"Highlight"},    {10, u"Underline"}, {11, u"Squiggly"},
    {12, u"StrikeOut"},   {13, u"Stamp"},     {14, u"Caret"},
    {15, u"Ink"},         {16, u"Popup"},     {17, u"FileAttachment"},
    {18, u"Sound"},       {19, u"Movie"},     {21, u"Screen"},
    {22, u"PrinterMark"}, {23, u"TrapNet"},   {24, u"Watermark"},
    {25, u"3D"},          {26, u"RichMedia"}, {30, u"Other"},
};

// Shared by the query and the switch for 3D annotations, so that both recognise the same
// spellings, "3D" and "3d".
bool is3D(const UnicodeString& item)
{
    return item.caseCompare(u"3d", U_FOLD_CASE_DEFAULT) == 0;
}

// Each item is added with a space before it and the final trim drops the first one: "Text" and
// "3D" give " Text 3D", then "Text 3D". No items give an empty text.
UnicodeString joinItems(const std::vector<UnicodeString>& items)
{
    UnicodeString list;
    for (const UnicodeString& item : items)
        list += u" " + item;
    return list.trim();
}

} // namespace

PDFSettings::PDFSettings(const QmSettings*)
{
    init();
}

// Starts from a fresh Members, so an option whose default stands in the struct needs no line here.
// Only defaults that differ by profile, or that the struct leaves empty, are set below. The
// passwords and the job options are not among the kept values and are cleared.
void PDFSettings::init()
{
    // The programs and the page scaling are the host's, set once: a reset keeps them.
    Members kept;
    kept.ghostscript = m_members.ghostscript;
    kept.gsAddOptions = m_members.gsAddOptions;
    kept.scalePageWidth = m_members.scalePageWidth;
    kept.scalePageHeight = m_members.scalePageHeight;
    // The kept values must be copied out before this line, which overwrites the whole struct, and
    // the defaults below must follow it or they would be lost.
    m_members = std::move(kept);

    Members& m = m_members;
    // Only the minimum profile departs from the struct's values; the other two keep automatic
    // compression, quality 80, no downsampling and 300 and 450 dpi. The last two numbers are
    // target and threshold: an image above 225 dpi is brought to 150.
    m.colour[PROFILE_MINIMUM] = {COMPRESSION_AUTO2K, 40, DOWNSAMPLING_BICUBIC, 150, 225};
    m.grayscale[PROFILE_MINIMUM] = m.colour[PROFILE_MINIMUM];
    m.monochrome[PROFILE_MINIMUM] = {MONOCHROME_ZLIB, DOWNSAMPLING_BICUBIC, 300, 450};
    // By profile index: current, default, minimum. Read by getPassThroughType these give 63, 63
    // and 0.
    m.passThrough = {u"all", u"all", u"none"};
    m.defaultOutputIntent = u"#OutputConditionIdentifier=CGATS TR 001";
    m.transparencyColorSpace = u"DeviceRGB";
    m.multimediaTreatment = ZuCommonNS::name::embed;
}

// --- The version.

void PDFSettings::setPDFVersion(PDFVERSION version)
{
    // Only the version changes. Options stored under the former version stay, and the getters
    // judge them anew: a printing permission set under PDF 1.7 is hidden under PDF/A and shows
    // again on return to 1.7.
    if (isPDFVersion(version))
        m_members.pdfVersion = version;
}

PDFSettings::PRINTALLOW PDFSettings::getPrintingAllowed(bool raw) const
{
    // The condition reads as (raw || securityAllowed()), so the stored value is answered in either
    // case. Under PDF/X and PDF/A the answer is full printing.
    return raw || securityAllowed() ? m_members.printingAllowed : PRINT_HIGH_RESOLUTION;
}

void PDFSettings::setPrintingAllowed(PRINTALLOW printing)
{
    // The version at the time of the call decides, so the version must be set first. A value
    // refused here is dropped, not held back for a later version.
    if (securityAllowed())
        m_members.printingAllowed = printing;
}

bool PDFSettings::isNoAccessibility(bool raw) const
{
    if (raw)
        return m_members.noAccessibility;
    // Stricter than the other permission getters: PDF/UA allows security settings, but this
    // restriction would shut out assistive technology, so there it is answered as false.
    return securityAllowed() && !isPDFUA(m_members.pdfVersion) && m_members.noAccessibility;
}

PDFSettings::RGBCONVERSION PDFSettings::getRGBConversion(bool raw) const
{
    if (raw || !isSupportCMYKorGrayscaleOnly(m_members.pdfVersion))
        return m_members.colorConversion;
    // Under PDF/X-1a grey is the one stored choice that survives. Every other mode, including no
    // conversion, becomes full CMYK conversion.
    return m_members.colorConversion == RGB_ALL_GRAY ? RGB_ALL_GRAY : RGB_ALL_CMYK;
}

PDFSettings::EMBEDALLFONT PDFSettings::getEmbedAllFonts(bool raw) const
{
    return raw || !isEmbedAllFonts(m_members.pdfVersion) ? m_members.embedAllFonts : EMBED_BASE14;
}

void PDFSettings::setEmbedAllFonts(EMBEDALLFONT mode)
{
    // The unsigned cast also refuses negative modes. Unlike the image setters, a mode out of range
    // keeps the stored one instead of storing 0.
    if (!isEmbedAllFonts(m_members.pdfVersion) && static_cast<std::uint32_t>(mode) <= EMBED_BASE14)
        m_members.embedAllFonts = mode;
}

bool PDFSettings::isErrorOnEmbedFault(bool raw) const
{
    PDFVERSION v = m_members.pdfVersion;
    // Two separate flags lie behind this getter: PDF/X and PDF/UA use the conformance flag, on by
    // default, while PDF/A and plain PDF use the embedding flag, off by default.
    if (!raw && (isPDFX(v) || isPDFUA(v)))
        return m_members.errorOnPdfxFault;
    return m_members.errorOnEmbedFault;
}

void PDFSettings::setErrorOnEmbedFault(bool on)
{
    if (!isPDFX(m_members.pdfVersion) && !isPDFUA(m_members.pdfVersion))
        m_members.errorOnEmbedFault = on;
}

bool PDFSettings::isTaggedPDF(bool raw) const
{
    if (raw)
        return m_members.taggedPdf;
    // Tested before the version's need for tags, so a version based on PDF 1.3 is untagged
    // whatever else holds.
    if (getPDFBaseVersion(m_members.pdfVersion) == PDF13)
        return false;
    return isNeedTagged(m_members.pdfVersion) || m_members.taggedPdf;
}

void PDFSettings::setTaggedPDF(bool on)
{
    // Under PDF 1.3 this overwrites the stored flag with false, where other setters leave the old
    // value alone. Moving to a later version afterwards does not bring the flag back.
    m_members.taggedPdf = getPDFBaseVersion(m_members.pdfVersion) != PDF13 && on;
}

bool PDFSettings::isEmbedStdOutputIntent(bool check) const
{
    PDFVERSION v = m_members.pdfVersion;
    if (!check)
        return m_members.embedStdOutputIntent;
    // The range relies on the numbering of the enumeration: 107 to 111 are exactly the X-4 and X-5
    // versions. PDFX3_2003, at 106, falls through to the stored flag.
    if (isPDFA(v) || (v >= PDFX4_2010 && v <= PDFX5pg_2010))
        return true;
    return isPDFX(v) && m_members.embedStdOutputIntent;
}

void PDFSettings::setUserPassword(const UnicodeString& password)
{
    // An empty password is stored like any other and so clears the former one. Switching to PDF/A
    // later does not erase what is stored.
    if (securityAllowed())
        m_members.userPassword = password;
}

void PDFSettings::setOwnerPassword(const UnicodeString& password)
{
    if (securityAllowed())
        m_members.ownerPassword = password;
}

// --- Image profiles.

PDFSettings::IMAGECOMPRESSION PDFSettings::getImageCompression(CompressionProfileType p) const
{
    // profile() turns any other number into 0, which keeps the index inside the three-element
    // array; the accessors below all index this way.
    return m_members.colour[profile(p)].compression;
}
void PDFSettings::setImageCompression(IMAGECOMPRESSION compression, CompressionProfileType p)
{
    // A code out of range stores automatic compression, not the profile's default: in the minimum
    // profile 7 replaces COMPRESSION_AUTO2K with COMPRESSION_AUTO.
    m_members.colour[profile(p)].compression = codeOrFirst(compression, COMPRESSION_KEEPLZW2K);
}
void PDFSettings::setImageCompression(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.colour[profile(p)].compression, pdfWords::compression, word);
}
int PDFSettings::getJPEGQuality(CompressionProfileType p) const
{
    return m_members.colour[profile(p)].jpegQuality;
}
void PDFSettings::setJPEGQuality(int quality, CompressionProfileType p)
{
    m_members.colour[profile(p)].jpegQuality = std::clamp(quality, 1, 100);
}
PDFSettings::IMAGEDOWNSAMPLING PDFSettings::getImageDownSampling(CompressionProfileType p) const
{
    return m_members.colour[profile(p)].downsampling;
}
void PDFSettings::setImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p)
{
    m_members.colour[profile(p)].downsampling = codeOrFirst(method, DOWNSAMPLING_SUBSAMPLING);
}
void PDFSettings::setImageDownSampling(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.colour[profile(p)].downsampling, pdfWords::downsampling, word);
}
int PDFSettings::getImageDownSamplingTarget(CompressionProfileType p) const
{
    return m_members.colour[profile(p)].target;
}
void PDFSettings::setImageDownSamplingTarget(int dpi, CompressionProfileType p)
{
    // Target and threshold are clamped separately and never compared with each other, so the
    // caller keeps the threshold at or above the target.
    m_members.colour[profile(p)].target = std::clamp(dpi, 9, 2400);
}
int PDFSettings::getImageDownSamplingDPI(CompressionProfileType p) const
{
    return m_members.colour[profile(p)].threshold;
}
void PDFSettings::setImageDownSamplingDPI(int dpi, CompressionProfileType p)
{
    m_members.colour[profile(p)].threshold = std::clamp(dpi, 9, 24000);
}

PDFSettings::IMAGECOMPRESSION PDFSettings::getGrayscaleImageCompression(CompressionProfileType p) const
{
    return m_members.grayscale[profile(p)].compression;
}
void PDFSettings::setGrayscaleImageCompression(IMAGECOMPRESSION compression, CompressionProfileType p)
{
    // Grayscale has its own array. init copies the colour values into it for the minimum profile,
    // but later changes to one do not reach the other.
    m_members.grayscale[profile(p)].compression = codeOrFirst(compression, COMPRESSION_KEEPLZW2K);
}
void PDFSettings::setGrayscaleImageCompression(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.grayscale[profile(p)].compression, pdfWords::compression, word);
}
int PDFSettings::getGrayscaleJPEGQuality(CompressionProfileType p) const
{
    return m_members.grayscale[profile(p)].jpegQuality;
}
void PDFSettings::setGrayscaleJPEGQuality(int quality, CompressionProfileType p)
{
    m_members.grayscale[profile(p)].jpegQuality = std::clamp(quality, 1, 100);
}
PDFSettings::IMAGEDOWNSAMPLING PDFSettings::getGrayscaleImageDownSampling(CompressionProfileType p) const
{
    return m_members.grayscale[profile(p)].downsampling;
}
void PDFSettings::setGrayscaleImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p)
{
    m_members.grayscale[profile(p)].downsampling = codeOrFirst(method, DOWNSAMPLING_SUBSAMPLING);
}
void PDFSettings::setGrayscaleImageDownSampling(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.grayscale[profile(p)].downsampling, pdfWords::downsampling, word);
}
int PDFSettings::getGrayscaleImageDownSamplingTarget(CompressionProfileType p) const
{
    return m_members.grayscale[profile(p)].target;
}
void PDFSettings::setGrayscaleImageDownSamplingTarget(int dpi, CompressionProfileType p)
{
    m_members.grayscale[profile(p)].target = std::clamp(dpi, 9, 2400);
}
int PDFSettings::getGrayscaleImageDownSamplingDPI(CompressionProfileType p) const
{
    return m_members.grayscale[profile(p)].threshold;
}
void PDFSettings::setGrayscaleImageDownSamplingDPI(int dpi, CompressionProfileType p)
{
    m_members.grayscale[profile(p)].threshold = std::clamp(dpi, 9, 24000);
}

PDFSettings::MONOCHROMECOMPRESSION PDFSettings::getMonochromeImageCompression(CompressionProfileType p) const
{
    return m_members.monochrome[profile(p)].compression;
}
void PDFSettings::setMonochromeImageCompression(MONOCHROMECOMPRESSION compression, CompressionProfileType p)
{
    // MONOCHROME_NONE is the last code here, not the first, so a code out of range such as 5 gives
    // CCITT4 rather than no compression.
    m_members.monochrome[profile(p)].compression = codeOrFirst(compression, MONOCHROME_NONE);
}
void PDFSettings::setMonochromeImageCompression(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.monochrome[profile(p)].compression, pdfWords::monochrome, word);
}
PDFSettings::IMAGEDOWNSAMPLING PDFSettings::getMonochromeImageDownSampling(CompressionProfileType p) const
{
    return m_members.monochrome[profile(p)].downsampling;
}
void PDFSettings::setMonochromeImageDownSampling(IMAGEDOWNSAMPLING method, CompressionProfileType p)
{
    m_members.monochrome[profile(p)].downsampling = codeOrFirst(method, DOWNSAMPLING_SUBSAMPLING);
}
void PDFSettings::setMonochromeImageDownSampling(const UnicodeString& word, CompressionProfileType p)
{
    setByWord(m_members.monochrome[profile(p)].downsampling, pdfWords::downsampling, word);
}
int PDFSettings::getMonochromeImageDownSamplingTarget(CompressionProfileType p) const
{
    return m_members.monochrome[profile(p)].target;
}
void PDFSettings::setMonochromeImageDownSamplingTarget(int dpi, CompressionProfileType p)
{
    m_members.monochrome[profile(p)].target = std::clamp(dpi, 9, 2400);
}
int PDFSettings::getMonochromeImageDownSamplingDPI(CompressionProfileType p) const
{
    return m_members.monochrome[profile(p)].threshold;
}
void PDFSettings::setMonochromeImageDownSamplingDPI(int dpi, CompressionProfileType p)
{
    m_members.monochrome[profile(p)].threshold = std::clamp(dpi, 9, 24000);
}

bool PDFSettings::isCompressContentStream(CompressionProfileType p) const
{
    return m_members.compressContentStream[profile(p)];
}
void PDFSettings::setCompressContentStream(bool on, CompressionProfileType p)
{
    m_members.compressContentStream[profile(p)] = on;
}
bool PDFSettings::isCompressObjectStream(CompressionProfileType p) const
{
    return m_members.compressObjectStream[profile(p)];
}
void PDFSettings::setCompressObjectStream(bool on, CompressionProfileType p)
{
    m_members.compressObjectStream[profile(p)] = on;
}
int PDFSettings::getDecimalPartDigits(CompressionProfileType p) const
{
    return m_members.decimalPartDigits[profile(p)];
}
void PDFSettings::setDecimalPartDigits(int digits, CompressionProfileType p)
{
    // Stored as given, without the clamping that the image setters apply.
    m_members.decimalPartDigits[profile(p)] = digits;
}

// --- Pass-through types.

void PDFSettings::setPassThrough(const UnicodeString& text, CompressionProfileType p)
{
    // Since an empty text is ignored, passing nothing through has to be asked for with "none". The
    // words are not checked here; getPassThroughType skips those it does not know.
    UnicodeString list = trimmed(text);
    if (!list.isEmpty())
        m_members.passThrough[profile(p)] = list;
}

UnicodeString PDFSettings::getPassThrough(CompressionProfileType p) const
{
    return m_members.passThrough[profile(p)];
}

// Order matters, as each item acts on the bits gathered so far: "all -gif" gives 63, then 62,
// while "-gif all" gives 0, then 63. Unknown items change nothing.
int PDFSettings::getPassThroughType(const UnicodeString& text)
{
    // The words must be in lower case, because the items are lowered first and then matched
    // exactly.
    static const std::initializer_list<OptionWord> s_types = {
        {u"gif", PASS_GIF},           {u"tif", PASS_TIFF},        {u"tiff", PASS_TIFF},
        {u"png", PASS_PNG},           {u"jpg", PASS_JPEG},        {u"jpeg", PASS_JPEG},
        {u"jpg2k", PASS_JPEG2000},    {u"jpeg2k", PASS_JPEG2000}, {u"jpg2000", PASS_JPEG2000},
        {u"jpeg2000", PASS_JPEG2000}, {u"jbig2", PASS_JBIG2}};
    int types = 0;
    for (UnicodeString item : optionWords::splitItems(text, u' ')) {
        item = lowered(item);
        bool negated = item.startsWith(u"-");
        if (negated)
            item.remove(0, 1);
        // "all" and "none" replace the bits instead of adding to them, so they discard whatever
        // stood before: "png none jpg" gives 4, 0 and then 8. Negated, each acts as the other.
        if (item == u"all")
            types = negated ? 0 : PASS_ALL;
        else if (item == u"none")
            types = negated ? PASS_ALL : 0;
        else if (auto bit = optionWords::find(s_types, item, WordMatch::Exact))
            types = negated ? types & ~*bit : types | *bit;
    }
    return types;
}

// --- Imported annotation types.

int PDFSettings::getImportAnnotationTypesEnum() const
{
    // Words that match no row are skipped. "Text 3d" gives 2 + 33554432 = 33554434.
    int bits = 0;
    for (const UnicodeString& item : optionWords::splitItems(m_members.importAnnotationTypes, u' '))
        for (const AnnotationType& type : s_annotationTypes)
            if (item.caseCompare(optionText::fromView(type.word), U_FOLD_CASE_DEFAULT) == 0)
                bits |= 1 << type.bit; // a type named twice is still named
    return bits;
}

void PDFSettings::setImportAnnotationTypesEnum(int bits)
{
    // The list is rebuilt from the table, so former words that match no row are lost, as are bits
    // without a row. 6 gives "Text Link" and 0 empties the list.
    std::vector<UnicodeString> words;
    for (const AnnotationType& type : s_annotationTypes)
        if (bits & (1 << type.bit))
            words.push_back(optionText::fromView(type.word));
    m_members.importAnnotationTypes = joinItems(words);
}

bool PDFSettings::isImport3DAnnotation() const
{
    auto items = optionWords::splitItems(m_members.importAnnotationTypes, u' ');
    return std::any_of(items.begin(), items.end(), is3D);
}

void PDFSettings::setImport3DAnnotation(bool on)
{
    auto items = optionWords::splitItems(m_members.importAnnotationTypes, u' ');
    bool named = std::any_of(items.begin(), items.end(), is3D);
    // Appending leaves the rest of the text as written, unknown words included. The trim serves
    // the empty list, where " 3D" would otherwise keep its leading space.
    if (on && !named)
        m_members.importAnnotationTypes = trimmed(m_members.importAnnotationTypes + u" 3D");
    else if (!on && named) {
        // Removes every occurrence, so that a list such as "3D Text 3d" ends as "Text" and
        // isImport3DAnnotation then answers false.
        std::erase_if(items, is3D);
        m_members.importAnnotationTypes = joinItems(items);
    }
}

// --- Programs and limits.

void PDFSettings::setGhostscript(const UnicodeString& path)
{
    m_members.ghostscript = trimmed(path);
}

void PDFSettings::setGsAddOptions(const UnicodeString& options)
{
    m_members.gsAddOptions = trimmed(options);
}

void PDFSettings::setJoboptions(const UnicodeString& path)
{
    // Unlike the Ghostscript path and options, this value does not survive init.
    m_members.joboptions = trimmed(path);
}

void PDFSettings::setOverprint(const UnicodeString& text)
{
    // The text and the parsed rules must change together. Writing the text through members() alone
    // would leave getOverprint answering the old rules.
    m_members.overprint = text;
    m_members.overprintRules.parseOverprint(text);
}

float PDFSettings::getRealValueLimit() const
{
    // The limits 2^31 and 2^63 are powers of two, which a float holds exactly; 2147483647 would be
    // rounded to 2147483648. The option is 2 by default, so the usual answer is 2147483648.
    switch (m_members.realValueLimit) {
    case 1:
        return 32767.0f;
    case 2:
        return 2147483648.0f;
    case 3:
        return 9223372036854775808.0f;
    default:
        return 0.0f;
    }
}

} // namespace GyrEngine
