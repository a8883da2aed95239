// PSSettings: keys and defaults.
#include "settings/PSSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

// Describes the PostScript options once, in a table that ties keys to members of PSSettings, and
// has init, load, save and describeOptions all work through it. A new option thus needs its
// member, its place in the copy constructor and its entry here.
struct PSOptionAccess
{
    static const OptionTable<PSSettings>& table()
    {
        using Keys = OptionKeys<PSSettings>;
        using Output = OutputKeys<PSSettings>;
        // Named apart because the table takes it twice, under its own key and as the target of the
        // alias, so both keys lead to the same member.
        static const auto launch =
            Output::threeState(u"use-launch-for-local-file", &PSSettings::m_useLaunchForLocalFile);
        static const OptionTable<PSSettings> s_table({
            Keys::boolean(u"noembed-font", &PSSettings::m_noEmbedFont, false),
            launch,
            Keys::boolean(u"transparency", &PSSettings::m_transparency, false),
            Keys::alias(u"use-launch-for-relative-uri", launch),
        });
        return s_table;
    }
};

void PSSettings::init()
{
    // The constructor calls this too, so the first PSSettings made also builds the table.
    PSOptionAccess::table().reset(*this);
}

void PSSettings::load(ZuXmlParser* parser)
{
    PSOptionAccess::table().load(*this, *parser, parser->getBaseUri());
}

void PSSettings::save(ZuXmlSerializer* serializer) const
{
    PSOptionAccess::table().save(*this, *serializer, u"ps-settings");
}

std::vector<OptionDescription> PSSettings::describeOptions() const
{
    return PSOptionAccess::table().describe(*this);
}

const OptionGroupKind& psGroupKind()
{
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<PSSettings>(ZuCommonNS::name::ps_settings);
    return s_kind;
}

} // namespace GyrEngine
