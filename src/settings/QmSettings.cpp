// QmSettings: the container, its groups and the option-setting file.
#include "settings/QmSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "common/ZuXmlSerializer.h"
#include "common/ZuXmlUtil.h"
#include "engine/Errors.h"
#include "engine/Formatter.h"
#include "font/QmFontManager.h"

#include <istream>
#include <ostream>
#include <unicode/brkiter.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuXmlUtil;

namespace {

// The groups in the order the container creates them, after the formatter group.
constexpr OptionGroup s_creationOrder[] = {OptionGroup::PDF,    OptionGroup::TEXT, OptionGroup::XSLT,
                                           OptionGroup::MathML, OptionGroup::SVG,  OptionGroup::MIF,
                                           OptionGroup::CGM,    OptionGroup::PS,   OptionGroup::Analyzer};

// The groups in the order the file writes them, after the formatter options and the fonts.
constexpr OptionGroup s_saveOrder[] = {OptionGroup::PDF,  OptionGroup::PS,   OptionGroup::MathML,
                                       OptionGroup::SVG,  OptionGroup::MIF,  OptionGroup::CGM,
                                       OptionGroup::TEXT, OptionGroup::XSLT, OptionGroup::Analyzer};

// Holds the option groups and the font manager in containers chained by m_parent, and reads and
// writes them as one XML file. A lookup takes the nearest container that owns the group, so a
// child starts empty and sees its parent's options until a load gives it a copy of its own. Groups
// are handled through their OptionGroupKind, whose functions create, copy, reset, load, save and
// restrict them; some may be null and are tested before use. Loading runs from loadSettings
// through doLoad to loadGroup or loadFontSettings, and a child is then held to its parent's
// limits.
bool isSettingsNamespace(ZuName ns)
{
    // Elements with no namespace are accepted as well, which is also how doSave writes the root.
    return ns.isEmpty() || ns == name::ns_settings;
}

// The parser options every option file is read with: namespaces, entities, no white-space text, processing
// instructions, and XML or HTML told from the source.
ZuPtr<ZuXmlParser> makeParser()
{
    ZuPtr<ZuXmlParser> parser = ZuXmlUtil::createXmlParser();
    for (int feature :
         {ZuXmlParser::FEATURE_NAMESPACES, ZuXmlParser::FEATURE_ENTITIES, ZuXmlParser::FEATURE_IGNORE_WHITESPACE,
          ZuXmlParser::FEATURE_PROCESSING_INSTRUCTIONS, ZuXmlParser::FEATURE_SNIFF_KIND})
        parser->setFeature(feature, true);
    return parser;
}

} // namespace

// --- The formatter group's kind.

const OptionGroupKind& formatterGroupKind()
{
    static constexpr OptionGroupKind s_kind{
        OptionGroup::Formatter,
        name::formatter_settings,
        [](const QmSettings*) -> ZuRCObject* { return new FormatterSettings(); },
        [](const ZuRCObject& group) -> ZuRCObject* {
            return new FormatterSettings(static_cast<const FormatterSettings&>(group));
        },
        [](ZuRCObject& group) { static_cast<FormatterSettings&>(group).init(); },
        [](ZuRCObject& group, ZuXmlParser& parser) { static_cast<FormatterSettings&>(group).load(&parser); },
        [](const ZuRCObject& group, ZuXmlSerializer& serializer) {
            static_cast<const FormatterSettings&>(group).save(&serializer);
        },
        [](ZuRCObject& child, const ZuRCObject& parent) {
            // Limits that the document's own configuration may only tighten, and the folder it may not choose.
            auto& own = static_cast<FormatterSettings&>(child).members();
            const auto& host = static_cast<const FormatterSettings&>(parent).members();
            // The larger number is the tighter limit here: with 1 at the host and 0 in the
            // document the result is 1, while 2 in the document stays 2.
            own.descendantOrSelfFiles = std::max(own.descendantOrSelfFiles, host.descendantOrSelfFiles);
            // Joined by "and", a permission holds only if both sides grant it, so a document can
            // switch it off but not on.
            own.externalEntity = own.externalEntity && host.externalEntity;
            own.ignoreCertificateError = own.ignoreCertificateError && host.ignoreCertificateError;
            own.barcodeOutputDir = host.barcodeOutputDir;
        },
        [](const ZuRCObject& group) { return static_cast<const FormatterSettings&>(group).describeOptions(); },
    };
    return s_kind;
}

const OptionGroupKind& optionGroupKind(OptionGroup group)
{
    switch (group) {
    case OptionGroup::Formatter:
        return formatterGroupKind();
    case OptionGroup::PDF:
        return pdfGroupKind();
    case OptionGroup::TEXT:
        return textGroupKind();
    case OptionGroup::XSLT:
        return xsltGroupKind();
    case OptionGroup::MathML:
        return mathmlGroupKind();
    case OptionGroup::SVG:
        return svgGroupKind();
    case OptionGroup::MIF:
        return mifGroupKind();
    case OptionGroup::CGM:
        return cgmGroupKind();
    case OptionGroup::PS:
        return psGroupKind();
    case OptionGroup::Analyzer:
        return analyzerGroupKind();
    }
    // Reached only by a value that matches no case; a reference has to be returned even then.
    return formatterGroupKind();
}

// --- Construction.

QmSettings::QmSettings(QmSettings* parent) : m_parent(parent)
{
    // Only a root fills itself. A child owns nothing yet and finds its groups and font manager
    // through the parent.
    if (!parent)
        init();
}

QmSettings::~QmSettings()
{
    clearHyphenation();
    // Groups go in the reverse order of their numbers, and before the graphic loader and the font
    // manager.
    for (int i = s_optionGroupCount - 1; i >= 0; --i)
        m_groups[i] = nullptr;
    // The loader was made with the font manager, so it is released first.
    m_graphicLoader = nullptr;
    m_fontManager = nullptr;
}

const QmSettings* QmSettings::getRoot() const
{
    const QmSettings* settings = this;
    while (settings->m_parent)
        settings = settings->m_parent;
    return settings;
}

QmSettings* QmSettings::getRoot()
{
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<QmSettings*>(std::as_const(*this).getRoot());
}

void QmSettings::init()
{
    // init may run again, from doLoad, so what already exists is kept and only what is missing is
    // made. On a container with a parent it creates objects of its own, which from then on hide
    // the parent's.
    if (!m_fontManager) {
        m_fontManager = new GyrFont::QmFontManager(nullptr);
        m_fontManager->setGenericFontFamilyDefaults();
        m_fontManager->collectFontServiceError();
    }
    if (!ownGroup(OptionGroup::Formatter))
        setGroup(OptionGroup::Formatter, formatterGroupKind().create(this));
    auto* formatter = static_cast<FormatterSettings*>(ownGroup(OptionGroup::Formatter));
    // The formatter group is put back to its defaults on each call, whether it was just made or
    // not. The other groups are only created below if missing; doLoad resets existing ones itself.
    formatter->init();
    formatter->loadDefaultCSS();
    // Must follow the creation of the font manager, which the loader is given.
    if (!m_graphicLoader)
        m_graphicLoader = makeGraphicLoader(m_fontManager);
    for (OptionGroup group : s_creationOrder) {
        const OptionGroupKind& kind = optionGroupKind(group);
        if (!ownGroup(group) && kind.create)
            setGroup(group, kind.create(this));
    }
}

ZuRCObject* QmSettings::findGroup(OptionGroup group) const
{
    // The object found may belong to a parent, so a change made through it reaches every container
    // that inherits it. Code that wants to change only this container must copy the group first,
    // as loadGroup does.
    for (const QmSettings* settings = this; settings; settings = settings->m_parent)
        if (ZuRCObject* object = settings->ownGroup(group))
            return object;
    return nullptr;
}

// --- Font manager.

GyrFont::QmFontManager* QmSettings::getFontManager() const
{
    for (const QmSettings* settings = this; settings; settings = settings->m_parent)
        if (settings->m_fontManager)
            return settings->m_fontManager.get();
    return nullptr;
}

void QmSettings::setOwnFontManager(GyrFont::QmFontManager* manager)
{
    // Affects this container alone. With null, getFontManager looks to the parent again.
    m_fontManager = manager;
}

void QmSettings::initFontManager()
{
    // Holds the old manager while the new one is built on it and the loader is switched over; the
    // assignment to m_fontManager could otherwise release it too early.
    ZuPtr<GyrFont::QmFontManager> old = m_fontManager;
    ZuPtr<GyrFont::QmFontManager> fresh(new GyrFont::QmFontManager(old.get()));
    fresh->setGenericFontFamilyDefaults();
    fresh->setBarcodeTextFont(UnicodeString());
    m_fontManager = fresh;
    // The loader was given the previous manager and has to be told of the new one.
    if (m_graphicLoader)
        giveFontManagerToGraphicLoader();
}

void QmSettings::setFontManager(GyrFont::QmFontManager* manager)
{
    // The manager is installed at the root whichever container is called, so a container with a
    // nearer manager of its own goes on using that one.
    QmSettings* root = getRoot();
    // Null does not remove the manager: a new one is built on the root's present one, which is why
    // the new one is made before the assignment.
    ZuPtr<GyrFont::QmFontManager> installed =
        manager ? ZuPtr<GyrFont::QmFontManager>(manager)
                : ZuPtr<GyrFont::QmFontManager>(new GyrFont::QmFontManager(root->m_fontManager.get()));
    root->m_fontManager = installed;
    root->giveFontManagerToGraphicLoader();
}

// --- Errors.

bool QmSettings::hasError() const
{
    // One error anywhere up the chain is enough, so a child also reports its parents' errors.
    for (const QmSettings* settings = this; settings; settings = settings->m_parent)
        if (const FormatterSettings* group = settings->getFormatterSettings(); group && group->hasError())
            return true;
    return false;
}

ZuError QmSettings::getError() const
{
    const FormatterSettings* group = getFormatterSettings();
    ZuError error = group ? group->getError() : ZuError();
    // The nearest error wins; the parent is asked only when there is none here.
    if (error.isEmpty() && m_parent)
        return m_parent->getError();
    return error;
}

ZuError QmSettings::popError()
{
    FormatterSettings* group = getFormatterSettings();
    ZuError error = group ? group->popError() : ZuError();
    // Takes an error from one level only, the nearest that has one, so repeated calls work their
    // way up the chain.
    if (error.isEmpty() && m_parent)
        return m_parent->popError();
    return error;
}

void QmSettings::clearError()
{
    // Clears the parents as well, because hasError looks at the whole chain and would otherwise
    // still be true.
    for (QmSettings* settings = this; settings; settings = settings->m_parent)
        if (FormatterSettings* group = settings->getFormatterSettings())
            group->clearError();
}

// --- Network.

void QmSettings::setupUriContentInfo(ZuUri::ContentInfo& info) const
{
    info.timeout = getInternetConnectTimeout();
    info.retries = getInternetConnectRetries();
    info.backoff = getInternetConnectBackoff();
    info.ignoreCertificateErrors = isIgnoreCertificateError();
}

// --- The option-setting file.

void QmSettings::loadSettings(const UnicodeString& uri, bool init)
{
    ZuPtr<ZuXmlParser> parser = makeParser();
    // A failure to parse leaves before doLoad, so the options are untouched if it is raised here.
    parser->parse(ZuUri(uri).toString());
    doLoad(*parser, init, uri);
}

void QmSettings::loadSettings(std::istream& in, bool init, const UnicodeString& baseUri)
{
    ZuPtr<ZuXmlParser> parser = makeParser();
    parser->parse(in, baseUri);
    // A stream has no file name to show, so the message for a wrong root element gets an empty
    // one.
    doLoad(*parser, init, UnicodeString());
}

void QmSettings::doLoad(ZuXmlParser& parser, bool init, const UnicodeString& fileText)
{
    if (init) {
        // Creates what is missing and resets the formatter, but leaves the values of the other
        // existing groups, hence the loop that follows.
        this->init();
        for (OptionGroup group : {OptionGroup::PDF, OptionGroup::TEXT, OptionGroup::XSLT, OptionGroup::MathML,
                                  OptionGroup::SVG, OptionGroup::MIF, OptionGroup::CGM}) {
            const OptionGroupKind& kind = optionGroupKind(group);
            if (ZuRCObject* object = findGroup(group); object && kind.reset)
                kind.reset(*object);
        }
        // The new manager is built on the one in use, and the loader, if there is one, is switched
        // to it.
        initFontManager();
    }

    // A document's own configuration is held to the host's limits however reading it ends: a file that breaks off
    // after its first groups must not leave what they loosened in force.
    struct HostLimits
    {
        QmSettings& settings;
        // Runs on every way out of doLoad once the guard exists, including the fatal error thrown
        // for a wrong root element.
        ~HostLimits()
        {
            // restrictToParent reads m_parent without a test, so a root must not get there.
            if (settings.m_parent)
                settings.restrictToParent();
        }
    } hostLimits{*this};

    while (!parser.isEnd()) {
        if (parser.next() != ZuXmlParser::EVENT_START_ELEMENT)
            continue;
        if (parser.getDepth() == 1) {
            ZuName ns = parser.getNamespaceUri();
            // The root element may also stand in the extensions namespace; the elements below it
            // may not.
            bool isRoot = parser.getLocalName() == name::formatter_config &&
                          (isSettingsNamespace(ns) || ns == name::ns_extensions);
            // A file with another root is refused as a whole, before any group is read from it.
            if (!isRoot)
                ZuError(toCode(QmEngineErrorCode::InvalidOptionSettingFile),
                        Formatter::generateErrorMessage(QmEngineErrorCode::InvalidOptionSettingFile, fileText, {}, {}))
                    .throwFatalError();
        } else if (parser.getDepth() == 2 && isSettingsNamespace(parser.getNamespaceUri())) {
            ZuName element = parser.getLocalName();
            // The fonts are no option group: they belong to the font manager and have no
            // OptionGroupKind.
            if (element == name::font_settings) {
                loadFontSettings(parser);
                continue;
            }
            // An element that fits no kind is passed over without an error.
            for (int i = 0; i < s_optionGroupCount; ++i) {
                const OptionGroupKind& kind = optionGroupKind(static_cast<OptionGroup>(i));
                if (element == kind.element) {
                    loadGroup(kind, parser);
                    break;
                }
            }
        }
    }

    // The host's own options are published to every fetch of the process. A document's configuration keeps its
    // network options to its own formatter's fetches (`setupUriContentInfo`): published, they would outlive the
    // document and reach every other formatter.
    if (m_parent)
        return;
    ZuUri::setInternetConnectTimeout(getInternetConnectTimeout());
    // A negative number is not published, so the process keeps the value it has; zero is published
    // like any other number.
    if (getInternetConnectRetries() >= 0)
        ZuUri::setInternetConnectRetries(getInternetConnectRetries());
    if (getInternetConnectBackoff() >= 0)
        ZuUri::setInternetConnectBackoff(getInternetConnectBackoff());
}

void QmSettings::loadGroup(const OptionGroupKind& kind, ZuXmlParser& parser)
{
    // A group already owned is loaded in place, so a second element for the same group adds to
    // what the first one set.
    ZuRCObject* own = ownGroup(kind.group);
    if (!own) {
        ZuRCObject* inherited = findGroup(kind.group);
        // A group that is never copied (the XSLT options) is loaded only by a container that owns one.
        if (!inherited || !kind.copy)
            return;
        // The copy starts from the inherited values and takes the changes, so that the parent's
        // group is not altered by a child's file.
        setGroup(kind.group, kind.copy(*inherited));
        own = ownGroup(kind.group);
    }
    if (kind.load)
        kind.load(*own, parser);
}

void QmSettings::loadFontSettings(ZuXmlParser& parser)
{
    // As with the groups, a child gets its own manager, built on the inherited one, before
    // anything is changed. Loading into the inherited one would change the host's fonts.
    if (!m_fontManager)
        m_fontManager = new GyrFont::QmFontManager(getFontManager());
    optionParsing::forEachAttribute(parser, [&](std::u16string_view name, const UnicodeString& value) {
        // A font configuration file names folders that the font service then reads outside the file-access check,
        // so a document's own configuration keeps the host's.
        if (m_parent && name == u"font-config")
            return;
        m_fontManager->loadAttribute(optionText::fromView(name), value);
    });
}

void QmSettings::restrictToParent()
{
    for (int i = 0; i < s_optionGroupCount; ++i) {
        auto group = static_cast<OptionGroup>(i);
        const OptionGroupKind& kind = optionGroupKind(group);
        ZuRCObject* own = ownGroup(group);
        // findGroup starts at the parent, so the limit comes from the nearest container above that
        // owns the group.
        ZuRCObject* host = m_parent->findGroup(group);
        // A group that is merely inherited needs no check, as it is the host's own object. Kinds
        // without a restrict function have no limits to hold.
        if (own && host && kind.restrict)
            kind.restrict(*own, *host);
    }
}

void QmSettings::saveSettings(const UnicodeString& path) const
{
    ZuPtr<ZuXmlSerializer> serializer = ZuXmlUtil::createXmlSerializer();
    serializer->open(path);
    doSave(*serializer);
    serializer->close();
}

void QmSettings::saveSettings(std::ostream& out) const
{
    ZuPtr<ZuXmlSerializer> serializer = ZuXmlUtil::createXmlSerializer();
    serializer->open(out);
    doSave(*serializer);
    serializer->close();
}

void QmSettings::doSave(ZuXmlSerializer& serializer) const
{
    serializer.setFeature(ZuXmlSerializer::FEATURE_GENERATOR_COMMENT, true);
    serializer.setGenerator(Formatter::getGenerator());
    serializer.startDocument();
    serializer.text(u"\n");
    // Written without a namespace, which doLoad accepts for the root and for the groups.
    serializer.startElement(ZuName(), name::formatter_config);
    serializer.text(u"\n");

    if (const FormatterSettings* formatter = getFormatterSettings())
        formatter->save(&serializer);
    // The effective manager is saved, even if it is a parent's.
    if (const GyrFont::QmFontManager* fonts = getFontManager()) {
        optionParsing::startElement(serializer, u"font-settings");
        for (const auto& [name, value] : fonts->saveAttributes())
            serializer.attribute(ZuName(), ZuName(name), value);
        optionParsing::endElement(serializer, u"font-settings");
        optionParsing::lineFeed(serializer);
    }
    for (OptionGroup group : s_saveOrder) {
        const OptionGroupKind& kind = optionGroupKind(group);
        // findGroup rather than ownGroup, so a child writes inherited groups too and its file
        // holds the options in force, not just its differences from the parent.
        if (const ZuRCObject* object = findGroup(group); object && kind.save)
            kind.save(*object, serializer);
    }

    serializer.endElement();
    serializer.text(u"\n");
    serializer.endDocument();
}

} // namespace GyrEngine
