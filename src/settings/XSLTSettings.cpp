// XSLTSettings: keys, parameters and style sheets.
#include "settings/XSLTSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

namespace {

// Uses find because operator[] would add an entry for a missing key and cannot be used on a const
// table. A key stored with empty text gives the same answer as a missing one.
UnicodeString lookUp(const XSLTSettings::Table& table, const UnicodeString& key)
{
    auto found = table.find(key);
    return found == table.end() ? UnicodeString() : found->second;
}

} // namespace

// A friend of XSLTSettings; both the table's functions and restrictToHost touch its private
// fields.
struct XsltOptionAccess
{
    static const OptionTable<XSLTSettings>& table()
    {
        using G = XSLTSettings;
        using Keys = OptionKeys<G>;
        using Output = OutputKeys<G>;
        static const OptionTable<G> s_table(
            {
                Keys::text(u"command", &G::m_command, {}, Save::WhenSet),
                Output::written(u"param-option", &G::m_paramOption, {}, Save::WhenSet),
                Keys::boolean(u"xinclude", &G::m_xinclude, false, Save::WhenTrue),
            },
            {
                {u"param",
                 [](G& g, OptionElement& e) {
                     UnicodeString name = e.attribute(u"name");
                     // A `param` without a name is dropped instead of being stored under the empty
                     // key. When a name comes twice, the later value wins: `a` with 1 and then 2
                     // leaves 2.
                     if (!name.isEmpty())
                         g.setParam(name, e.attribute(u"value"));
                 },
                 [](const G& g, OptionWriter& w) {
                     // The table is an ordered map, so parameters are written in the order of
                     // their names, not in the order they were read or set.
                     for (const auto& [name, value] : g.m_params)
                         w.child(u"param", {{u"name", name}, {u"value", value}});
                 },
                 [](G& g) { g.m_params.clear(); }},
                {u"stylesheet",
                 [](G& g, OptionElement& e) {
                     UnicodeString ns = e.attribute(u"ns");
                     if (!ns.isEmpty())
                         g.setStylesheet(ns, e.attribute(u"href"));
                 },
                 [](const G& g, OptionWriter& w) {
                     // An entry with an empty `href` is not written. findStylesheet answers empty
                     // text for it just as for an unknown namespace, so lookups in a fresh group
                     // that reads the file back give the same results.
                     for (const auto& [ns, href] : g.m_stylesheets)
                         if (!href.isEmpty())
                             w.child(u"stylesheet", {{u"ns", ns}, {u"href", href}});
                 },
                 // A reset keeps the style sheets.
                 nullptr},
            });
        return s_table;
    }

    // A document's own configuration names no transformer to run and no arguments for it.
    static void restrictToHost(ZuRCObject& child, const ZuRCObject& parent)
    {
        // Both casts are unchecked, so both objects must be XSLTSettings. The host's command and
        // option text are copied even when empty, which clears whatever the document gave.
        // Parameters, style sheets and the XInclude switch stay the document's own.
        auto& own = static_cast<XSLTSettings&>(child);
        const auto& host = static_cast<const XSLTSettings&>(parent);
        own.m_command = host.m_command;
        own.m_paramOption = host.m_paramOption;
    }
};

void XSLTSettings::init()
{
    XsltOptionAccess::table().reset(*this);
}

void XSLTSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    // There is no call to init here. Children go in through setParam and setStylesheet, which
    // replace an entry with the same key and leave the others alone.
    XsltOptionAccess::table().load(*this, *parser, parser->getBaseUri());
}

void XSLTSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    XsltOptionAccess::table().save(*this, *serializer, u"xslt-settings");
}

std::vector<OptionDescription> XSLTSettings::describeOptions() const
{
    return XsltOptionAccess::table().describe(*this);
}

UnicodeString XSLTSettings::getParam(const UnicodeString& name) const
{
    return lookUp(m_params, name);
}

UnicodeString XSLTSettings::findStylesheet(const UnicodeString& namespaceUri) const
{
    return lookUp(m_stylesheets, namespaceUri);
}

const OptionGroupKind& xsltGroupKind()
{
    // The kind is constexpr, so it can only hold something known at compile time, such as the
    // address of this static function.
    static constexpr OptionGroupKind s_kind =
        makeOptionGroupKind<XSLTSettings>(ZuCommonNS::name::xslt_settings, &XsltOptionAccess::restrictToHost);
    return s_kind;
}

} // namespace GyrEngine
