// MIFSettings: keys and the words of their values.
#include "settings/MIFSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

namespace {

using M = MIFSettings::Members;
using Output = OutputKeys<MIFSettings>;

// Built on the first call and shared by load, save and describeOptions, so the key, words, field
// and default of an option are stated once for all three. A new option needs a field in Members
// and a row here.
const OptionTable<MIFSettings>& table()
{
    // The fallbacks for an unlisted word, text, in and pt, equal the initial values in Members and
    // have to change together with them. The image option is given keepOld instead of a fallback
    // word. Units enter the word lists as codes through unitCode, while their default is passed as
    // the enum value.
    static const OptionTable<MIFSettings> s_table({
        Output::choice(u"output-mode", &M::outputMode,
                       {{u"text", MIFSettings::OUTPUT_TEXT},
                        {u"line", MIFSettings::OUTPUT_LINE},
                        {u"block", MIFSettings::OUTPUT_BLOCK}},
                       WordMatch::Lowercase, WordMiss::store(MIFSettings::OUTPUT_TEXT), MIFSettings::OUTPUT_TEXT),
        Output::choice(u"units", &M::units,
                       {{u"cc", unitCode(ZuUnitType::cc)},
                        {u"cm", unitCode(ZuUnitType::cm)},
                        {u"dd", unitCode(ZuUnitType::dd)},
                        {u"in", unitCode(ZuUnitType::in)},
                        {u"mm", unitCode(ZuUnitType::mm)},
                        {u"pc", unitCode(ZuUnitType::pc)},
                        {u"pt", unitCode(ZuUnitType::pt)}},
                       WordMatch::Lowercase, WordMiss::store(unitCode(ZuUnitType::in)), ZuUnitType::in),
        Output::choice(u"char-units", &M::charUnits,
                       {{u"pt", unitCode(ZuUnitType::pt)}, {u"q", unitCode(ZuUnitType::q)}}, WordMatch::Lowercase,
                       WordMiss::store(unitCode(ZuUnitType::pt)), ZuUnitType::pt),
        Output::choice(u"image-processing", &M::imageProcessing,
                       {{u"embed", MIFSettings::IMAGE_EMBED}, {u"link", MIFSettings::IMAGE_LINK}}, WordMatch::Exact,
                       WordMiss::keepOld(), MIFSettings::IMAGE_EMBED),
    });
    return s_table;
}

} // namespace

// Does not call init, so a caller that wants the defaults underneath has to reset the group first.
void MIFSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    table().load(*this, *parser, parser->getBaseUri());
}

void MIFSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    table().save(*this, *serializer, u"mif-settings");
}

std::vector<OptionDescription> MIFSettings::describeOptions() const
{
    return table().describe(*this);
}

// The kind is a compile-time constant with static storage, so the returned reference stays valid
// for the whole run.
const OptionGroupKind& mifGroupKind()
{
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<MIFSettings>(ZuCommonNS::name::mif_settings);
    return s_kind;
}

} // namespace GyrEngine
