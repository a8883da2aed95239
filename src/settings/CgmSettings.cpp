// CgmSettings: keys, line styles and ACI files.
#include "settings/CgmSettings.h"

#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuXmlParser.h"
#include "properties/TrueKeyword.h"
#include "settings/OutputOptionForms.h"

#include <cstdlib>

namespace GyrEngine {

using ZuCGMNS::ZuCGMSettings;

namespace name = ZuCommonNS::name;

// Ties the `cgm-settings` element to the library settings object through one shared option table.
// Plain attributes go straight into ZuCGMSettings fields, while `aci` and the `line-style`
// children have their own read and write functions. CgmSettings::load clears the library object,
// applies the environment's ACI file and only then runs the table, so what the element says is
// applied last. Saving and describing go through the same table, which keeps the three in step.
// The struct is a friend of CgmSettings because its lambdas reach m_settings, m_aciPath and
// loadAci.
struct CgmOptionAccess
{
    using Keys = OptionKeys<CgmSettings>;
    using Style = ZuCGMSettings::LineStyle;

    // Every plain CGM option is built alike: the attribute goes into a ZuValue field, with a null
    // default and Save::WhenSet. A new plain option needs only one more line in table().
    static Keys::Key option(std::u16string_view key, ZuValue ZuCGMSettings::*field)
    {
        return Keys::value(key, field, nullptr, Save::WhenSet);
    }

    // The fields of a line style with their attribute names, in field order.
    static constexpr std::pair<std::u16string_view, ZuValue Style::*> s_styleFields[] = {
        {u"index", &Style::index},      {u"pattern", &Style::pattern},  {u"cycle-length", &Style::cycleLength},
        {u"dash-cap", &Style::dashCap}, {u"line-cap", &Style::lineCap}, {u"line-join", &Style::lineJoin},
    };

    static OptionChild<CgmSettings> lineStyles()
    {
        // The entries are name, reader, writer and reset. The reset is null here, so the list has
        // no reset of its own and relies on load() calling clearcgmsettings before the table runs.
        return {u"line-style",
                [](CgmSettings& g, OptionElement& e) {
                    Style style;
                    for (const auto& [attribute, field] : s_styleFields)
                        style.*field = ZuCommonNS::ZuParser::parse(e.attribute(attribute));
                    // Each element appends one style, so the list keeps document order and two
                    // elements with the same index both stay in it.
                    g.m_settings.lineStyles.push_back(std::move(style));
                },
                [](const CgmSettings& g, OptionWriter& w) {
                    for (const Style& style : g.m_settings.lineStyles) {
                        w.startChild(u"line-style");
                        // The first field, `index`, is written even when it is empty; the others
                        // only when they hold a value. A style with just a pattern gets `index`
                        // and `pattern`. Putting another field first in s_styleFields would change
                        // which attribute is always there.
                        bool first = true;
                        for (const auto& [attribute, field] : s_styleFields) {
                            if (first || !(style.*field).isEmpty())
                                w.attribute(attribute, (style.*field).toString());
                            first = false;
                        }
                        w.endElement(u"line-style");
                    }
                },
                nullptr};
    }

    static const OptionTable<CgmSettings>& table()
    {
        static const OptionTable<CgmSettings> s_table(
            {
                option(u"output-text", &ZuCGMSettings::outputText),
                option(u"output-text-ext", &ZuCGMSettings::outputTextExt),
                option(u"issue-unknown-element", &ZuCGMSettings::issueUnknownElement),
                option(u"issue-unsupported-element", &ZuCGMSettings::issueUnsupportedElement),
                option(u"default-absolute-line-width-ratio", &ZuCGMSettings::defaultAbsoluteLineWidthRatio),
                option(u"default-absolute-bundled-line-width-ratio",
                       &ZuCGMSettings::defaultAbsoluteBundledLineWidthRatio),
                option(u"default-absolute-hatch-line-width-ratio", &ZuCGMSettings::defaultAbsoluteHatchLineWidthRatio),
                option(u"default-absolute-marker-size-ratio", &ZuCGMSettings::defaultAbsoluteMarkerSizeRatio),
                option(u"default-absolute-bundled-marker-size-ratio",
                       &ZuCGMSettings::defaultAbsoluteBundledMarkerSizeRatio),
                option(u"default-line-cap", &ZuCGMSettings::defaultLineCap),
                option(u"default-edge-cap", &ZuCGMSettings::defaultEdgeCap),
                option(u"default-line-join", &ZuCGMSettings::defaultLineJoin),
                option(u"default-edge-join", &ZuCGMSettings::defaultEdgeJoin),
                option(u"default-mitre-limit", &ZuCGMSettings::defaultMitreLimit),
                option(u"default-restricted-text-type", &ZuCGMSettings::defaultRestrictedTextType),
                option(u"line-terminator-arrowhead", &ZuCGMSettings::lineTerminatorArrowhead),
                option(u"line-terminator-dot", &ZuCGMSettings::lineTerminatorDot),
                option(u"highlight-color", &ZuCGMSettings::highlightColor),
                option(u"highlight-operation", &ZuCGMSettings::highlightOperation),
                option(u"fallback-font", &ZuCGMSettings::fallbackFont),
                Keys::custom(
                    u"aci",
                    [](CgmSettings& g, const OptionValue& v) {
                        // The path is stored before the file is tried and the result of loadAci is
                        // not looked at, so a file that can't be read leaves the load running and
                        // its path is still written by save().
                        g.m_aciPath = v.raw();
                        g.loadAci(g.m_aciPath);
                    },
                    [](const CgmSettings& g) -> std::optional<UnicodeString> {
                        // An empty path gives no value, which leaves the attribute out.
                        if (g.m_aciPath.isEmpty())
                            return std::nullopt;
                        return g.m_aciPath;
                    }),
            },
            {lineStyles()});
        return s_table;
    }
};

// The order matters: clearing later would drop what the ACI files and attributes had set, and
// running the table before the environment's file would let that file be applied over the
// element's own.
void CgmSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    m_settings.clearcgmsettings();
    const char* environment = std::getenv("WebCGM_ACI_File");
    // An unset variable becomes an empty path, which loadAci accepts without doing anything. The
    // path goes into the local call only, not into m_aciPath, so save() doesn't write the
    // environment's file as an `aci` attribute.
    loadAci(environment ? UnicodeString::fromUTF8(environment) : UnicodeString());
    CgmOptionAccess::table().load(*this, *parser, parser->getBaseUri());
}

void CgmSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    CgmOptionAccess::table().save(*this, *serializer, u"cgm-settings");
}

std::vector<OptionDescription> CgmSettings::describeOptions() const
{
    return CgmOptionAccess::table().describe(*this);
}

bool CgmSettings::loadAci(const UnicodeString& path)
{
    if (path.isEmpty())
        return true;
    try {
        // Only ZuCGMError is turned into false; an exception of another type passes through to the
        // caller.
        m_settings.createaci().setApplicationConfigurableItems(ZuCommonNS::ZuUri(path), false);
        return true;
    } catch (const ZuCGMNS::ZuCGMError&) {
        return false;
    }
}

bool CgmSettings::isOutputText() const
{
    ZuName word = m_settings.outputText.getNameValue();
    return isTrueKeyword(word);
}

void CgmSettings::setOutputText(bool on)
{
    // Stored as a keyword name, the form in which isOutputText reads it back.
    m_settings.outputText = ZuValue(on ? ZuName(name::true_) : ZuName(name::false_));
}

const OptionGroupKind& cgmGroupKind()
{
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<CgmSettings>(ZuCommonNS::name::cgm_settings);
    return s_kind;
}

} // namespace GyrEngine
