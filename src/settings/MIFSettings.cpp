// MIFSettings: keys and the words of their values.
#include "settings/MIFSettings.h"

#include "common/ZuNames.h"
#include "common/ZuXmlParser.h"
#include "settings/OutputOptionForms.h"

namespace GyrEngine {

namespace {

using M = MIFSettings::Members;
using Output = OutputKeys<MIFSettings>;

constexpr std::int32_t code(ZuUnitType unit)
{
    return static_cast<std::int32_t>(unit);
}

const OptionTable<MIFSettings>& table()
{
    static const OptionTable<MIFSettings> s_table({
        Output::choice(u"output-mode", &M::outputMode,
                       {{u"text", MIFSettings::OUTPUT_TEXT},
                        {u"line", MIFSettings::OUTPUT_LINE},
                        {u"block", MIFSettings::OUTPUT_BLOCK}},
                       WordMatch::Lowercase, WordMiss::store(MIFSettings::OUTPUT_TEXT), MIFSettings::OUTPUT_TEXT),
        Output::choice(u"units", &M::units,
                       {{u"cc", code(ZuUnitType::cc)},
                        {u"cm", code(ZuUnitType::cm)},
                        {u"dd", code(ZuUnitType::dd)},
                        {u"in", code(ZuUnitType::in)},
                        {u"mm", code(ZuUnitType::mm)},
                        {u"pc", code(ZuUnitType::pc)},
                        {u"pt", code(ZuUnitType::pt)}},
                       WordMatch::Lowercase, WordMiss::store(code(ZuUnitType::in)), ZuUnitType::in),
        Output::choice(u"char-units", &M::charUnits, {{u"pt", code(ZuUnitType::pt)}, {u"q", code(ZuUnitType::q)}},
                       WordMatch::Lowercase, WordMiss::store(code(ZuUnitType::pt)), ZuUnitType::pt),
        Output::choice(u"image-processing", &M::imageProcessing,
                       {{u"embed", MIFSettings::IMAGE_EMBED}, {u"link", MIFSettings::IMAGE_LINK}}, WordMatch::Exact,
                       WordMiss::keepOld(), MIFSettings::IMAGE_EMBED),
    });
    return s_table;
}

} // namespace

void MIFSettings::load(ZuCommonNS::ZuXmlParser* parser)
{
    table().load(*this, *parser, parser->getBaseUri());
}

void MIFSettings::save(ZuCommonNS::ZuXmlSerializer* serializer) const
{
    table().save(*this, *serializer, u"mif-settings");
}

const OptionGroupKind& mifGroupKind()
{
    static constexpr OptionGroupKind s_kind = makeOptionGroupKind<MIFSettings>(ZuCommonNS::name::mif_settings);
    return s_kind;
}

} // namespace GyrEngine
