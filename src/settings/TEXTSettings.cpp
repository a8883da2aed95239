// TEXTSettings: keys, defaults and the end-of-line marker.
#include "settings/TEXTSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

// A friend of TEXTSettings, because its functions read and clear the private fields directly.
// Values from a file go in through the public setters and so follow the same rules as values set
// by the host.
struct TextOptionAccess
{
    static const OptionTable<TEXTSettings>& table()
    {
        using Keys = OptionKeys<TEXTSettings>;
        static const OptionTable<TEXTSettings> s_table({
            Keys::custom(
                u"encoding", [](TEXTSettings& g, const OptionValue& v) { g.setEncoding(v.raw()); },
                [](const TEXTSettings& g) -> std::optional<UnicodeString> {
                    // An unset encoding is reported as no value, not as the "UTF-8" that
                    // getEncoding answers by default, so the default does not turn into an
                    // explicit choice.
                    if (g.m_encoding.isEmpty())
                        return std::nullopt;
                    return g.m_encoding;
                },
                [](TEXTSettings& g) { g.m_encoding.remove(); }),
            Keys::custom(
                u"eol-marker", [](TEXTSettings& g, const OptionValue& v) { g.setEolMarker(v.raw()); },
                [](const TEXTSettings& g) -> std::optional<UnicodeString> {
                    if (g.m_eolMarker.isEmpty())
                        return std::nullopt;
                    return g.m_eolMarker.toString();
                },
                [](TEXTSettings& g) { g.m_eolMarker = ZuName(); }),
        });
        return s_table;
    }
};

// Leaves both fields empty through the reset functions in the table, so a key added there is also
// reset here.
void TEXTSettings::init()
{
    TextOptionAccess::table().reset(*this);
}

void TEXTSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    TextOptionAccess::table().load(*this, *parser, parser->getBaseUri());
}

void TEXTSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    TextOptionAccess::table().save(*this, *serializer, u"text-settings");
}

std::vector<OptionDescription> TEXTSettings::describeOptions() const
{
    return TextOptionAccess::table().describe(*this);
}

UnicodeString TEXTSettings::getEncoding(bool raw) const
{
    // Only the raw form tells an unset encoding from one set to "UTF-8".
    if (!raw && m_encoding.isEmpty())
        return UnicodeString(u"UTF-8");
    return m_encoding;
}

ZuName TEXTSettings::getEolMarker(bool raw) const
{
    if (raw)
        return m_eolMarker;
    // The empty name of an unset marker matches none of the three, so it takes the `lf` fallback
    // as well.
    bool known = m_eolMarker == name::cr || m_eolMarker == name::crlf || m_eolMarker == name::lf;
    return known ? m_eolMarker : ZuName(name::lf);
}

void TEXTSettings::setEolMarker(const UnicodeString& marker)
{
    UnicodeString lowered(marker);
    // The root locale keeps the result independent of the locale the process runs in: "CRLF"
    // becomes "crlf" everywhere.
    lowered.toLower(icu::Locale::getRoot());
    // Empty text has to be handled before the word test, which would ignore it and leave the old
    // marker in place.
    if (lowered.isEmpty()) {
        m_eolMarker = ZuName();
        return;
    }
    ZuName word = ZuName::find(lowered);
    // Any other word keeps the earlier marker: after "crlf", the text "unix" still leaves `crlf`.
    if (word == name::cr || word == name::crlf || word == name::lf)
        m_eolMarker = word;
}

const OptionGroupKind& textGroupKind()
{
    // No function for taking values over from a parent group is given here, unlike in the SVG and
    // XSLT kinds.
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<TEXTSettings>(ZuCommonNS::name::text_settings);
    return s_kind;
}

} // namespace GyrEngine
