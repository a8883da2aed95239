// MIFSettings: the options of MIF output, which the host's MIF renderer reads: the output mode, the length units of
// the file and of characters, and whether images are embedded or linked. Every option always has a value.
#pragma once

#include "common/ZuRCObject.h"
#include "common/ZuUnitType.h"
#include "settings/OptionGroups.h"

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using ZuCommonNS::ZuRCObject;
using ZuCommonNS::ZuUnitType;

class MIFSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(MIFSettings, ZuRCObject, 0x9CA3E19C)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::MIF;

    enum OutputMode : std::int32_t
    {
        OUTPUT_TEXT = 0,
        OUTPUT_LINE = 1,
        OUTPUT_BLOCK = 2,
    };
    enum ImageProcessing : std::int32_t
    {
        IMAGE_EMBED = 0,
        IMAGE_LINK = 1,
    };

    struct Members
    {
        OutputMode outputMode = OUTPUT_TEXT;
        ZuUnitType units = ZuUnitType::in;
        ZuUnitType charUnits = ZuUnitType::pt;
        ImageProcessing imageProcessing = IMAGE_EMBED;
    };

    MIFSettings() { init(); }
    MIFSettings(const MIFSettings& other) : ZuRCObject(other), m_members(other.m_members) {}
    MIFSettings& operator=(const MIFSettings&) = delete;
    ~MIFSettings() override = default;

    void init() { m_members = Members(); }
    // Reads the `mif-settings` element on which the parser stands.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    Members& members() { return m_members; }
    const Members& members() const { return m_members; }

private:
    Members m_members;
};

const OptionGroupKind& mifGroupKind();

} // namespace GyrEngine
