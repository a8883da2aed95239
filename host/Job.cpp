#include "Job.h"

#include "DocumentOutline.h"
#include "Messages.h"
#include "PageDrawer.h"
#include "PdfDocument.h"
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "common/ZuFileGate.h"
#include "common/ZuNames.h"
#include "common/ZuUri.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlUtil.h"
#include "css/StyleSheetPI.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace GyrHost {

using GyrEngine::Area;
using GyrEngine::AreaTree;
using GyrEngine::Formatter;
using GyrEngine::QmSettings;
using icu::UnicodeString;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuUri;

namespace {

UnicodeString utf16(const std::string& text)
{
    return UnicodeString::fromUTF8(text);
}

// The input as a URI: a local path becomes an absolute file URI, so that what it names resolves from its folder.
std::optional<ZuUri> documentUri(const std::string& input)
{
    ZuUri uri(utf16(input));
    if (!uri.isValid())
        return std::nullopt;
    if (!uri.isLocalFile())
        return uri;
    std::string path = uri.getLocalPathBytes();
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    ZuUri local = ZuUri::fromLocalPath(resolved.get());
    if (!local.isFileExists())
        return std::nullopt;
    return local;
}

// Whether the input is a saved area tree: a document whose root element is in the area-tree namespace.
bool isAreaTreeFile(const ZuUri& uri)
{
    try {
        ZuPtr<ZuCommonNS::ZuXmlParser> parser = ZuCommonNS::ZuXmlUtil::createXmlParser();
        parser->setFeature(ZuCommonNS::ZuXmlParser::FEATURE_NAMESPACES);
        parser->parse(uri.toString());
        for (int event = parser->next(); event != ZuCommonNS::ZuXmlParser::EVENT_END_DOCUMENT; event = parser->next())
            if (event == ZuCommonNS::ZuXmlParser::EVENT_START_ELEMENT)
                return parser->getNamespaceUri() == ZuCommonNS::name::ns_area_tree;
    } catch (const ZuError&) {
        // Not well-formed XML (or not XML at all): the formatter reports what it makes of it.
    }
    return false;
}

// The area-tree file being written: the area root with its attributes when the first page comes, then each page
// as it is drawn, then the end. It is written beside its path under a temporary name and takes the path only
// when complete, so that a run that stops leaves whatever was there before untouched.
class AreaTreeOutput
{
public:
    explicit AreaTreeOutput(std::string path) : m_path(std::move(path))
    {
        const std::string::size_type slash = m_path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
        std::string pattern = folder + "." + name + ".XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw std::runtime_error("cannot write beside " + m_path + ": " + std::strerror(errno));
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_temporaryPath = pattern;
    }
    AreaTreeOutput(const AreaTreeOutput&) = delete;
    AreaTreeOutput& operator=(const AreaTreeOutput&) = delete;
    ~AreaTreeOutput()
    {
        if (!m_committed)
            std::remove(m_temporaryPath.c_str());
    }

    void addPage(AreaTree& tree, Area& page)
    {
        if (m_tree != &tree) {
            // A fresh tree (the drawing pass of a two-pass run) starts the file again.
            m_tree = &tree;
            tree.startSaving(UnicodeString::fromUTF8(m_temporaryPath));
        }
        tree.saveChildElement(&page);
    }

    // Closes the file (throwing ZuError when it did not all arrive) and moves it to its path.
    void commit()
    {
        if (!m_tree)
            return;
        m_tree->closeDocumentElement();
        if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0)
            throw std::runtime_error("cannot write " + m_path + ": " + std::strerror(errno));
        m_committed = true;
    }

private:
    std::string m_path;
    std::string m_temporaryPath;
    AreaTree* m_tree = nullptr;
    bool m_committed = false;
};

class Run
{
public:
    Run(const JobOptions& options, Messages& messages) : m_options(options), m_messages(messages) {}

    ExitStatus execute()
    {
        std::optional<ZuUri> uri = documentUri(m_options.input);
        if (!uri) {
            m_messages.fatal("cannot read " + m_options.input);
            return ExitStatus::NothingWritten;
        }
        loadSettings();
        const bool savedTree = isAreaTreeFile(*uri);
        if (!makeFormatter(*uri, savedTree))
            return ExitStatus::NothingWritten;
        if (!savedTree) {
            m_formatter->loadDocument(uri->toString());
            // The sheets that the document's processing instructions name, before the document's own links.
            if (m_formatter->getFormatterType() != Formatter::FormatterType::XslFo)
                GyrEngine::StyleSheetPI::applyCSSStyleSheetPI(m_formatter.get(), uri->toString(), uri->toString(),
                                                              UnicodeString(), UnicodeString());
            reportErrors();
            if (m_twoPass)
                formatWithoutOutput();
        }
        std::unique_ptr<PdfDocument> pdf;
        if (!m_options.output.empty())
            pdf = std::make_unique<PdfDocument>(m_options.output);
        if (!m_options.areaTree.empty())
            m_areaTreeOutput = std::make_unique<AreaTreeOutput>(m_options.areaTree);
        int pages = 0;
        if (savedTree) {
            pages = drawSavedTree(*uri, pdf.get());
        } else {
            m_formatter->startFormatting();
            pages = pullPages(pdf.get(), m_options.analyze);
        }
        m_messages.finish();
        if (pages == 0) {
            m_messages.fatal("the document made no page");
            return ExitStatus::NothingWritten;
        }
        if (m_areaTreeOutput)
            m_areaTreeOutput->commit();
        if (pdf) {
            if (const Area* root = m_formatter->getAreaTree() ? m_formatter->getAreaTree()->getAreaRoot() : nullptr)
                writeDocumentOutline(*pdf, *root, m_drawer.getPageTitle());
            pdf->commit();
        }
        m_finished = true;
        return m_messages.errorCount() ? ExitStatus::WrittenWithErrors : ExitStatus::Written;
    }

    ~Run()
    {
        // A run that stops half-way leaves saved contexts that only an abort lets go.
        if (m_formatter && !m_finished)
            m_formatter->abortFormatting();
    }

private:
    void loadSettings()
    {
        m_settings = new QmSettings();
        if (!m_options.settings.empty())
            m_settings->loadSettings(
                documentUri(m_options.settings).value_or(ZuUri(utf16(m_options.settings))).toString(), true);
        GyrEngine::FormatterSettings* formatting = m_settings->getFormatterSettings();
        for (const std::string& sheet : m_options.userStyleSheets)
            formatting->addUserStylesheet(utf16(sheet));
        m_twoPass = m_options.twoPass || formatting->isTwoPassFormatting();
        m_messages.setHidden(formatting->members().noDispWarnings);
        m_settings->loadHyphenation();
        while (m_settings->hasError())
            m_messages.report(m_settings->popError());
    }

    // The type of a document the user gave no type for. The sniff answers HTML for XHTML too; a formatter of the
    // automatic type then leaves the syntax to its parser, which reads an .xhtml file as XML and an .html file as HTML
    // by the same extension and media type that the sniff went by.
    static Formatter::FormatterType sniffedType(const ZuUri& uri)
    {
        Formatter::FormatterType type = Formatter::readFormatterType(uri.getLocalPath());
        return type == Formatter::FormatterType::Html ? Formatter::FormatterType::Auto : type;
    }

    bool makeFormatter(const ZuUri& uri, bool savedTree)
    {
        Formatter::FormatterType type = Formatter::getFormatterTypeFromString(utf16(m_options.type));
        if (savedTree)
            type = Formatter::FormatterType::XslFo; // it formats nothing: it owns the tree and hears its errors
        else if (type == Formatter::FormatterType::Auto && uri.isLocalFile())
            type = sniffedType(uri);
        m_formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, m_settings.get(), false));
        if (!m_formatter) {
            m_messages.fatal("no formatter for the document type " + m_options.type);
            return false;
        }
        const GyrEngine::FormatterSettings* formatting = m_settings->getFormatterSettings();
        for (int i = 0; i < formatting->getUserStylesheetsCount(); ++i)
            m_formatter->attachUserCSS(ZuUri(formatting->getUserStylesheet(i)), false);
        return true;
    }

    // The first pass of a two-pass run: every page is made and handed back as the drawing pass would, its messages
    // shown, and nothing drawn.
    void formatWithoutOutput()
    {
        m_formatter->prepareTwoPassFormatting(Formatter::s_firstPass);
        m_formatter->startFormatting();
        pullPages(nullptr, false);
        m_formatter->prepareTwoPassFormatting(Formatter::s_secondPass);
    }

    // Pulls every page and draws it into `pdf`, when there is one, as soon as the engine counts it ready, and
    // analyses it when asked; answers how many there were.
    int pullPages(PdfDocument* pdf, bool analyze)
    {
        int drawn = 0;
        auto drawReady = [&] {
            int ready = m_formatter->getTotalPagesForRenderer(false);
            while (drawn < ready) {
                Area* page = m_formatter->getPageForRender(drawn + 1);
                if (!page)
                    break;
                if (pdf)
                    m_drawer.drawPage(*pdf, *page);
                if (m_areaTreeOutput)
                    m_areaTreeOutput->addPage(*m_formatter->getAreaTree(), *page);
                if (analyze)
                    analyzePage(*page);
                ++drawn;
                m_formatter->setDoneOutput(page);
                m_messages.showPageCount(drawn);
            }
            if (!m_formatter->isKeepOutput())
                m_formatter->freeDomTreeDoneOutput();
        };
        while (nextPage())
            drawReady();
        m_formatter->setDoneFormatting(false);
        drawReady();
        reportErrors();
        return drawn;
    }

    // Draws the pages of a saved area tree as they are read, each freed once drawn; answers how many there were.
    int drawSavedTree(const ZuUri& uri, PdfDocument* pdf)
    {
        // What the tree names (its images) passes the file-access limit that a document at its place would.
        const auto mode =
            ZuCommonNS::ZuFileAccess::modeFromOption(m_formatter->getEffectiveSettings()->getDescendantOrSelfFiles());
        ZuCommonNS::ZuFileGate::Scope gate(ZuCommonNS::ZuFileAccess(mode, uri));
        ZuPtr<AreaTree> tree = ZuCommonNS::makeZu<AreaTree>(m_formatter.get());
        m_formatter->setAreaTree(tree.get());
        tree->load(uri.toString());
        reportErrors();
        int drawn = 0;
        Area* root = tree->getAreaRoot();
        for (Area* page = root->getFirstChildArea(); page;) {
            Area* next = page->getNextSiblingArea();
            if (page->getAreaName() == ZuCommonNS::name::PageViewport) {
                if (pdf)
                    m_drawer.drawPage(*pdf, *page);
                if (m_areaTreeOutput)
                    m_areaTreeOutput->addPage(*tree, *page);
                if (m_options.analyze)
                    analyzePage(*page);
                m_messages.showPageCount(++drawn);
            }
            root->removeChild(page);
            page = next;
        }
        reportErrors();
        return drawn;
    }

    // The checks keep state from page to page, so pages come here in page order; a finding rated fatal ends the run.
    void analyzePage(const Area& page)
    {
        m_formatter->analyzePage(&page);
        reportErrors();
    }

    // The next finished page, null at the end. The engine also answers null when an error is ready; the error is
    // reported and pulling goes on.
    Area* nextPage()
    {
        for (;;) {
            Area* page = m_formatter->nextPage();
            bool reported = reportErrors();
            if (page || !reported)
                return page;
        }
    }

    bool reportErrors()
    {
        bool any = false;
        while (m_formatter->hasError()) {
            m_messages.report(m_formatter->popError());
            any = true;
        }
        return any;
    }

    const JobOptions& m_options;
    Messages& m_messages;
    // Declared first, so that the fonts it opened outlive the formatter and any PDF being finished.
    PageDrawer m_drawer;
    ZuPtr<QmSettings> m_settings;
    ZuPtr<Formatter> m_formatter;
    std::unique_ptr<AreaTreeOutput> m_areaTreeOutput;
    bool m_twoPass = false;
    bool m_finished = false;
};

} // namespace

ExitStatus runJob(const JobOptions& options)
{
    Messages::Options shown;
    shown.quiet = options.quiet;
    shown.counter = ::isatty(STDERR_FILENO) != 0;
    shown.documentName = options.input;
    if (std::optional<ZuUri> uri = documentUri(options.input)) {
        shown.documentUri = uri->getText();
        if (uri->isLocalFile())
            shown.documentPath = uri->getLocalPathBytes();
    }
    Messages messages(std::move(shown));
    ExitStatus status = ExitStatus::NothingWritten;
    try {
        status = Run(options, messages).execute();
    } catch (const ZuError& error) {
        messages.report(error);
    } catch (const std::exception& error) {
        messages.fatal(error.what());
    }
    messages.finish();
    GyrEngine::cleanupEngine();
    return status;
}

} // namespace GyrHost
