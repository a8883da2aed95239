// Formatter: one formatting job, as the host sees it.
//
// The host creates a formatter for a formatter type (`create`), parses its document into the formatter's FO
// document, starts the run and pulls finished pages; the engine formats only as far as the page asked for. The
// formatter owns the FO document, the area tree, the formatting context, the settings (the host's, or defaults),
// the queue of errors, the page cursors, the registry of counter styles and the typographic analyzer. The CSS
// formatters derive from it and override its virtual operations.
//
// Errors do not stop a run: they are queued with the area they concern and read between pages. An error tied to an
// area waits until the area's page is finished, so that its message can name the page. Only errors of a fatal
// level are thrown.
#pragma once

#include "common/ZuError.h"
#include "common/ZuMutex.h"
#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"
#include "common/ZuUri.h"
#include "engine/Errors.h"
#include "font/FontTypes.h"
#include "properties/FPName.h"

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <set>
#include <vector>

namespace GyrAnalyzer {
class Analyzer;
}
namespace ZuCommonNS {
class ZuLang;
class ZuNode;
namespace ZuUtil {
class CounterStyle;
}
} // namespace ZuCommonNS

namespace GyrEngine {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuLock;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuUri;

class Area;
class AreaTree;
class FContext;
class FOTree;
class QmSettings;

class Formatter : public ZuRCObject
{
    ZU_DECLARE_TYPE(Formatter, ZuRCObject, 0xD671D814)
public:
    enum class FormatterType : std::int32_t
    {
        Auto = 0,
        Html = 1,
        Xhtml = 2,
        XmlCss = 3,
        XslFo = 4,
        // Formatted exactly as XSL-FO; has no name of its own.
        XslFoUnnamed = 5,
    };

    // A queued error and the area it concerns (null: none).
    struct ErrorWithArea
    {
        ErrorWithArea();
        ErrorWithArea(const ZuError& error, Area* area);
        ErrorWithArea(const ErrorWithArea& other);
        ErrorWithArea& operator=(const ErrorWithArea& other);
        ~ErrorWithArea();

        ZuError error;
        ZuPtr<Area> area;
    };

    // A new formatter (the caller holds its first reference), or null for an unknown type. With no settings the
    // formatter makes a default root container; unless `keepExtraFonts`, fonts that the host's font manager added
    // for an earlier document are dropped.
    static Formatter* create(FormatterType type, QmSettings* settings, bool keepExtraFonts);
    Formatter(QmSettings* settings, bool keepExtraFonts);
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;
    ~Formatter() override;

    static UnicodeString getFormatterTypeString(FormatterType type);
    // Case-sensitive; anything unknown is Auto.
    static FormatterType getFormatterTypeFromString(const UnicodeString& text);

    // --- Virtual operations the CSS formatters override.
    virtual FormatterType getFormatterType() const { return FormatterType::XslFo; }
    virtual FormatterType getParseFormatterType() const { return getFormatterType(); }
    virtual void initFOTree();
    virtual void attachDefaultStyleSheet() {}
    // Starts a run: the cursor then stands at the first page sequence and no page is made yet. The CSS formatters
    // call it with false for a document that turned out to be XSL-FO; the run is the same either way.
    virtual void startFormatting(bool ownDocumentKind = true);
    virtual void attachUserCSS(const ZuUri& uri, bool replace) {}
    virtual void attachUserCSS(std::istream* in) {}
    virtual void attachAuthorCSS(const ZuUri& uri, int origin, const UnicodeString& media) {}
    virtual ZuUri getExternalAuthorCSS() const { return ZuUri(); }
    virtual std::vector<ZuUri> getExternalCSSs() const { return {}; }

    // --- Documents and settings.
    // Loads the host's document into the FO document, on demand. An XSL-FO document is first read once without
    // building nodes, which throws its first well-formedness error as loading throws an unreadable source, and
    // notes the flows that end their page sequence (FOTree::readFlowEnds). A stream is read first only when it
    // can be rewound to where it stood; otherwise its flows load whole when a page sequence looks past them.
    void loadDocument(const UnicodeString& uri);
    void loadDocument(std::istream& in, const UnicodeString& baseUri);
    void setFOTree(FOTree* tree);
    void setAreaTree(AreaTree* tree);
    void setContext(FContext* context);
    FOTree* getFODocument() const { return m_foTree.get(); }
    AreaTree* getAreaTree() const { return m_areaTree.get(); }
    FContext* getContext() const { return m_context.get(); }
    QmSettings* getSettings() const { return m_settings.get(); }
    // The document-level settings when a document configured any, else the host's: where options are read.
    QmSettings* getEffectiveSettings() const;
    // The document-level child settings, made on first use; a document's own configuration loads into it, so each
    // call counts as a change of the options.
    QmSettings* makeSettings2();
    // Hands the child's option groups and font manager to the host's settings and forgets the child.
    void mergeSettings2();
    // Stands for the options the document is formatted with: renewed whenever they may have changed (a new formatter,
    // a new run, a load into the document's own settings) and never given twice, by any formatter, so that work kept
    // under it (a refinement shared between objects) is never taken under other options, even in place or by a
    // later formatter whose settings lie where an earlier one's did.
    std::uint64_t getSettingsSerial() const { return m_settingsSerial; }
    // Tears both trees down under a process-wide lock.
    void clearTrees();

    // --- Pages (the run itself).
    Area* nextPage();
    Area* getPage(int n) const;
    bool hasNextPage() const;
    Area* getPageForRender(int n);
    int getTotalPages(bool volume) const;
    int getTotalPagesForRenderer(bool volume) const;
    void abortFormatting();
    void setDoneFormatting(bool renderingError);
    bool isDoneFormatting() const;
    bool isRenderingError() const;
    void setDoneOutput(Area* page);
    // Forgets the page last pulled (an area tree read from a file has other pages).
    void dropCurrentPage();
    Area* getAreaFromID(ZuName id) const;
    void setIdAreaMap(ZuName id, Area* area);
    void prepareTwoPassFormatting(int pass);
    void freeAreaAndFO(Area* area, bool freeFO);
    void freeDomTree(ZuCommonNS::ZuNode* node);
    void freeDomTreeDoneOutput();

    // Options the host sets for a run.
    bool isKeepOutput() const { return m_keepOutput; }
    void setKeepOutput(bool keep) { m_keepOutput = keep; }
    // The pass of a run: its only pass, or the first or the second of two (prepareTwoPassFormatting).
    static constexpr int s_onlyPass = 0;
    static constexpr int s_firstPass = 1;
    static constexpr int s_secondPass = 2;
    int getPassMode() const { return m_passMode; }
    bool isFirstPass() const { return m_passMode == s_firstPass; }
    bool isSecondPass() const { return m_passMode == s_secondPass; }
    int getOutputVolumeMode() const { return m_outputVolumeMode; }
    void setOutputVolumeMode(int mode) { m_outputVolumeMode = mode; }
    int getInitialPageNumber() const { return m_initialPageNumber; }
    void setInitialPageNumber(int number) { m_initialPageNumber = number; }
    int getVolumeNumber() const { return m_volumeNumber; }
    void setVolumeNumber(int number) { m_volumeNumber = number; }
    // Pages per output volume; 0 when volumes are not split by page count.
    int getPagesPerVolume() const { return m_pagesPerVolume; }
    void setPagesPerVolume(int pages) { m_pagesPerVolume = pages; }

    // The identifier of a repeated table header or footer: the first pass of a two-pass run records each new one,
    // the second takes them back in the same order (and makes a fresh one once the record is used up).
    UnicodeString takeHeaderFooterId();

    // --- Errors.
    // Completes the location, throws a fatal error, drops what the run's mode silences, and queues the rest.
    void issueError(const ZuError& error, Area* area = nullptr, bool force = false);
    // Queues without any filtering.
    void pushError(const ZuError& error, Area* area = nullptr);
    bool hasError() const;
    // The first ready error (with the page suffix when it has an area), or an empty error.
    ZuError getError() const;
    ZuError popError();
    void clearError();

    // Properties already reported as unspecified or ambiguous, each reported once per formatter.
    std::set<FPName>& getReportedUnspecified() { return m_reportedUnspecified; }

    // --- Messages.
    static UnicodeString generateErrorMessage(QmEngineErrorCode code, const UnicodeString& arg1,
                                              const UnicodeString& arg2, const UnicodeString& arg3);
    // Double quotes become apostrophes, unless the text already holds an apostrophe.
    static UnicodeString apostropheString(const UnicodeString& text);

    // --- Services.
    // The product, its version, release and platform, as written into the files the engine saves.
    static UnicodeString getGenerator();
    // The engine's four-part version, "7,0,0,0".
    static const char* getVersionText();
    bool appendCounterStyle(ZuName name, const ZuCommonNS::ZuUtil::CounterStyle& style);
    ZuName appendAnonymousCounterStyle(const ZuCommonNS::ZuUtil::CounterStyle& style);
    const ZuCommonNS::ZuUtil::CounterStyle* getCounterStyle(ZuName name) const;
    // The resolver of fallback styles that counter styles call while formatting; `formatter` is the Formatter.
    static const ZuCommonNS::ZuUtil::CounterStyle* fallbackStyleGetter(ZuName name, void* formatter);
    // A registered counter style named by the format text, else the format's numbering tokens.
    UnicodeString formatNumber(long long value, const UnicodeString& format, const UnicodeString& groupingSeparator,
                               int groupingSize, const ZuCommonNS::ZuLang& lang, ZuName letterValue);
    // Registers a font of the document with the font manager: its index, or -1 (reported unless `quiet`).
    int appendFont(const UnicodeString& family, const UnicodeString& source, int weight, int style,
                   ZuFontService_NS::FS_FontFileType type, bool quiet);
    // Whether the document may read `uri` under the file-access option; a refusal is queued when `report`.
    bool checkDescendantOrSelf(const ZuUri& uri, bool report, const ZuUri& base);
    void analyzePage(const Area* page);

    // --- Input-type detection, before a formatter is created.
    static FormatterType readFormatterType(std::istream& in, const ZuUri::ContentInfo* info,
                                           const UnicodeString& extension);
    static FormatterType readFormatterType(const UnicodeString& path);
    static FormatterType decideFormatterType(std::istream& doc, const ZuUri::ContentInfo* docInfo,
                                             const UnicodeString& docExtension, const UnicodeString& docUri,
                                             std::istream* xslt, const ZuUri::ContentInfo* xsltInfo,
                                             const UnicodeString& xsltExtension, const UnicodeString& xsltUri,
                                             UnicodeString* styleSheetHref);
    static FormatterType decideFormatterType(std::istream& doc, const ZuUri::ContentInfo* docInfo,
                                             const UnicodeString& docExtension, const UnicodeString& xsltUri,
                                             const UnicodeString& docUri, UnicodeString* styleSheetHref);
    static FormatterType decideFormatterTypeUri(const UnicodeString& docUri, const UnicodeString& xsltUri,
                                                UnicodeString* contentType, UnicodeString* styleSheetHref);

    // CSS members, read and written by the CSS formatters and the style-sheet instructions of HTML documents.
    UnicodeString m_preferredStyleSheetTitle;
    ZuUri m_userStyleSheetUri;
    UnicodeString m_viewMode;

protected:
    // Forgets the pages last handed out by nextPage and getPageForRender, as a new run starts.
    void releaseHandedOutPages();

private:
    class ErrorQueue;
    class CounterStyles;
    // The document's preferred style-sheet processing instruction, when it has one.
    struct PreferredStyleSheet
    {
        bool found = false;
        bool isCss = false;
        UnicodeString href;
    };
    static PreferredStyleSheet findPreferredStyleSheet(std::istream& doc, const ZuUri::ContentInfo* info,
                                                       const UnicodeString& extension, const UnicodeString& baseUri);
    static Formatter* makeCssFormatter(QmSettings* settings, bool keepExtraFonts);
    void renewSettingsSerial();

    ZuPtr<Area> m_currentPage;
    ZuPtr<AreaTree> m_areaTree;
    ZuPtr<FOTree> m_foTree;
    ZuPtr<FContext> m_context;
    ZuPtr<QmSettings> m_settings;
    ZuPtr<QmSettings> m_documentSettings;
    std::uint64_t m_settingsSerial = 0;
    std::unique_ptr<ErrorQueue> m_errors;
    bool m_keepOutput = false;
    ZuPtr<Area> m_renderPage;
    // The page that `getPage` found last, where its next walk starts.
    mutable ZuPtr<Area> m_foundPage;
    int m_passMode = s_onlyPass;
    std::vector<UnicodeString> m_headerFooterIds;
    int m_headerFooterIdIndex = 0;
    std::set<FPName> m_reportedUnspecified;
    int m_outputVolumeMode = 0;
    int m_pagesPerVolume = 0;
    int m_initialPageNumber = 1;
    int m_volumeNumber = 1;
    std::unique_ptr<CounterStyles> m_counterStyles;
    std::vector<ZuPtr<ZuRCObject>> m_deferredObjects;
    ZuPtr<GyrAnalyzer::Analyzer> m_analyzer;
};

// Releases the process-wide tables (the PANTONE colour names, the property definitions' values and keyword lists).
// For the host, once it is done with the engine; nothing in the engine calls it.
void cleanupEngine();

} // namespace GyrEngine
