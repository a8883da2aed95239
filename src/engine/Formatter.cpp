// Formatter: creation by type, the documents and settings it holds, and tear-down.
#include "engine/Formatter.h"

#include "analyzer/Analyzer.h"
#include "areas/AreaTree.h"
#include "common/ZuNames.h"
#include "common/ZuUUID.h"
#include "common/ZuXmlParser.h"
#include "engine/FContext.h"
#include "engine/FormatterParts.h"
#include "font/QmFontManager.h"
#include "fotree/FOTree.h"
#include "settings/QmSettings.h"

#include <atomic>
#include <mutex>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// Builds a formatter for a requested type, ties its settings, analyzer and two trees to it, and
// takes them apart again. Creation picks the class first, then gives the object its FO tree and
// sets up that tree's parser before handing it out. Options are read from the document's own
// settings when there are any, else from the host's, and the serial is renewed when either may
// have changed. Tear-down discards the context's saves first, because they keep the trees alive.
struct TypeName
{
    Formatter::FormatterType type;
    const char16_t* text;
};

// In the order in which a text is compared.
constexpr TypeName s_typeNames[] = {
    {Formatter::FormatterType::XmlCss, u"XML+CSS"},
    {Formatter::FormatterType::Html, u"HTML"},
    {Formatter::FormatterType::Xhtml, u"XHTML"},
    {Formatter::FormatterType::XslFo, u"XSL-FO"},
};

// The document kind that the parser of each formatter type expects.
ZuXmlParser::DocumentKind documentKindOf(Formatter::FormatterType type, const QmSettings* settings)
{
    using Kind = ZuXmlParser::DocumentKind;
    switch (type) {
    // Auto gives the automatic kind unless the options name xhtml; null settings or null options
    // count as not naming it.
    case Formatter::FormatterType::Auto: {
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        bool xhtml = options && options->getAutoFormatterType() == name::xhtml;
        return xhtml ? Kind::xhtml : Kind::automatic;
    }
    case Formatter::FormatterType::Html:
        return Kind::html;
    case Formatter::FormatterType::Xhtml:
        return Kind::xhtml;
    case Formatter::FormatterType::XmlCss:
    case Formatter::FormatterType::XslFo:
    case Formatter::FormatterType::XslFoUnnamed:
        return Kind::xml;
    }
    return Kind::automatic;
}

// Relies on the enumerator order: Auto (0) to XmlCss (3) count as CSS, XslFo (4) and XslFoUnnamed
// (5) do not, so a new type must be numbered on the right side of 3.
bool isCssType(Formatter::FormatterType type)
{
    return static_cast<int>(type) <= static_cast<int>(Formatter::FormatterType::XmlCss);
}

// The last settings serial given, by any formatter of the process.
std::atomic<std::uint64_t> s_settingsSerials{0};

} // namespace

Formatter* Formatter::create(FormatterType type, QmSettings* settings, bool keepExtraFonts)
{
    // An integer cast to the type may lie outside 0 to 5; it is turned away before anything is
    // allocated.
    if (static_cast<int>(type) < 0 || static_cast<int>(type) > static_cast<int>(FormatterType::XslFoUnnamed))
        return nullptr;
    ZuPtr<Formatter> formatter(isCssType(type) ? makeCssFormatter(settings, keepExtraFonts)
                                               : new Formatter(settings, keepExtraFonts));
    // Virtual, so it runs on the finished object: called from the base constructor, it would not
    // reach a derived override.
    formatter->initFOTree();
    if (ZuXmlParser* parser = formatter->m_foTree ? formatter->m_foTree->getParser() : nullptr) {
        // With null settings this still sees the default container made by the constructor, while
        // the charset below comes from the host's settings only.
        parser->setDocumentKind(documentKindOf(type, formatter->getEffectiveSettings()));
        if (settings)
            if (const FormatterSettings* options = settings->getFormatterSettings())
                parser->setDefaultHtmlCharset(options->getDefaultHtmlCharset());
    }
    if (isCssType(type))
        formatter->attachDefaultStyleSheet();
    return formatter.detach();
}

Formatter::Formatter(QmSettings* settings, bool keepExtraFonts)
    : m_errors(std::make_unique<ErrorQueue>()), m_counterStyles(std::make_unique<CounterStyles>())
{
    if (!settings) {
        m_settings = new QmSettings();
    } else {
        m_settings = settings;
        if (!keepExtraFonts)
            if (GyrFont::QmFontManager* fonts = settings->getFontManager())
                fonts->deleteExtraFontManager();
    }
    m_areaTree = new AreaTree(this);
    // Needs m_settings assigned already, because the analyzer reads its options from this
    // formatter while it is being made.
    m_analyzer = new GyrAnalyzer::Analyzer(this);
    renewSettingsSerial();
}

void Formatter::renewSettingsSerial()
{
    // fetch_add returns the value before the addition, so the first serial is 0 + 1 = 1. Relaxed
    // order is enough: only uniqueness matters, and no other data is published through the
    // counter.
    m_settingsSerial = s_settingsSerials.fetch_add(1, std::memory_order_relaxed) + 1;
}

Formatter::~Formatter()
{
    // Saves held by flows and objects hold the context, whose cursor holds the tree that holds them: dropped
    // unrestored, they let both go. A column a flow carries over holds the flow's page sequence in the same way.
    if (m_context) {
        m_context->discardSaves();
        m_context->dropCarriedColumns();
    }
    clearError();
    m_analyzer = nullptr;
    m_deferredObjects.clear();
}

UnicodeString Formatter::getFormatterTypeString(FormatterType type)
{
    // Auto and XslFoUnnamed have no entry in the table, so both come out as AUTO.
    for (const TypeName& name : s_typeNames)
        if (name.type == type)
            return UnicodeString(name.text);
    return UnicodeString(u"AUTO");
}

Formatter::FormatterType Formatter::getFormatterTypeFromString(const UnicodeString& text)
{
    for (const TypeName& name : s_typeNames)
        if (text == UnicodeString(name.text))
            return name.type;
    return FormatterType::Auto;
}

void Formatter::initFOTree()
{
    setFOTree(new FOTree(nullptr));
}

void Formatter::setFOTree(FOTree* tree)
{
    if (m_foTree.get() == tree)
        return;
    m_foTree = tree;
    if (tree)
        tree->setFormatter(this);
}

void Formatter::setAreaTree(AreaTree* tree)
{
    if (m_areaTree.get() == tree)
        return;
    m_areaTree = tree;
    if (tree)
        tree->setFormatter(this);
}

void Formatter::setContext(FContext* context)
{
    m_context = context;
}

QmSettings* Formatter::getEffectiveSettings() const
{
    return m_documentSettings ? m_documentSettings.get() : m_settings.get();
}

QmSettings* Formatter::makeSettings2()
{
    if (!m_documentSettings)
        m_documentSettings = new QmSettings(m_settings.get());
    renewSettingsSerial();
    return m_documentSettings.get();
}

void Formatter::mergeSettings2()
{
    if (!m_documentSettings)
        return;
    // From here options come from the host's settings again, so the old serial must not outlive
    // the merge. Without child settings nothing changes and the serial stays.
    renewSettingsSerial();
    // The analyzer's options stay with the document: the analyzer read them when the formatter was made.
    for (OptionGroup group :
         {OptionGroup::Formatter, OptionGroup::PDF, OptionGroup::TEXT, OptionGroup::XSLT, OptionGroup::MathML,
          OptionGroup::SVG, OptionGroup::MIF, OptionGroup::CGM, OptionGroup::PS}) {
        // Only a group the child owns replaces the host's: a child with just PDF options swaps
        // that one and leaves the other eight alone.
        ZuRCObject* own = m_documentSettings->ownGroup(group);
        if (own && own != m_settings->ownGroup(group))
            m_settings->setGroup(group, own);
    }
    GyrFont::QmFontManager* fonts = m_documentSettings->getOwnFontManager();
    if (fonts && fonts != m_settings->getOwnFontManager())
        m_settings->setOwnFontManager(fonts);
    m_documentSettings = nullptr;
}

void Formatter::clearTrees()
{
    static ZuLock s_clearTreesLock;
    ZuCommonNS::ZuScopedLock hold(s_clearTreesLock);
    if (m_context) {
        m_context->discardSaves();
        m_context->dropCarriedColumns();
    }
    // The context and the page pointers go before the trees, so that none of them keeps an area or
    // node alive. Afterwards the tree getters return null until new trees are set.
    m_context = nullptr;
    m_currentPage = nullptr;
    m_renderPage = nullptr;
    m_foundPage = nullptr;
    if (m_areaTree) {
        m_areaTree->deleteAllChildNodes();
        m_areaTree = nullptr;
    }
    if (m_foTree) {
        m_foTree->deleteAllChildNodes();
        m_foTree = nullptr;
    }
}

UnicodeString Formatter::takeHeaderFooterId()
{
    // If the first pass recorded three identifiers, the second pass's first three calls return
    // them by index 0 to 2, and a fourth falls through to a fresh one that is not recorded.
    if (isSecondPass() && m_headerFooterIdIndex < static_cast<int>(m_headerFooterIds.size()))
        return m_headerFooterIds[static_cast<std::size_t>(m_headerFooterIdIndex++)];
    // A second pass that repeats more headers than the first one recorded gets fresh identifiers for the rest.
    UnicodeString id = ZuCommonNS::ZuUUID().toString(ZuCommonNS::ZuUUID::Upper);
    if (isFirstPass())
        m_headerFooterIds.push_back(id);
    return id;
}

void Formatter::analyzePage(const Area* page)
{
    if (m_analyzer)
        m_analyzer->analyzePage(page, this);
}

} // namespace GyrEngine
