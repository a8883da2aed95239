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

#include "common/ZuError.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "common/ZuXmlCatalogs.h"
#include "settings/OptionTable.h"

#include <deque>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuUri;
using ZuCommonNS::ZuXmlCatalogs;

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

    // Every option value. Each topic of options keeps its fields together under its own heading.
    struct Members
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
        bool externalEntity = true;
        UnicodeString barcodeOutputDir;
        UnicodeString xmlCatalogText;
        ZuPtr<ZuXmlCatalogs> xmlCatalogs; // shared by copies of the group
        MultimediaTypes multimedia;
        std::vector<GS1_128> gs1Definitions;
        std::vector<GS1ApplicationIdentifier> gs1Identifiers; // the valid definitions, in file order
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

private:
    std::deque<ZuError> m_errors;
    Members m_members;
};

} // namespace GyrEngine
