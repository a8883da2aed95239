// PSSettings: the options of PostScript output, which the host's PostScript renderer reads: font embedding,
// transparency, and whether links to local files become launch actions (a switch that may stay unset).
#pragma once

#include "common/ZuRCObject.h"
#include "settings/OptionGroups.h"
#include "settings/OptionTable.h"

namespace GyrEngine {

using ZuCommonNS::ZuRCObject;

class PSSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(PSSettings, ZuRCObject, 0xC5B522CF)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::PS;

    PSSettings() { init(); }
    PSSettings(const PSSettings& other)
        : ZuRCObject(other), m_useLaunchForLocalFile(other.m_useLaunchForLocalFile), m_noEmbedFont(other.m_noEmbedFont),
          m_transparency(other.m_transparency)
    {
    }
    PSSettings& operator=(const PSSettings&) = delete;
    ~PSSettings() override = default;

    void init();
    // Reads the `ps-settings` element on which the parser stands.
    void load(ZuXmlParser* parser);
    void save(ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    bool isNoEmbedFont() const { return m_noEmbedFont; }
    void setNoEmbedFont(bool on) { m_noEmbedFont = on; }
    bool isTransparency() const { return m_transparency; }
    void setTransparency(bool on) { m_transparency = on; }
    // Unset until a file or the host says.
    const OptionFlag& getUseLaunchForLocalFile() const { return m_useLaunchForLocalFile; }
    void setUseLaunchForLocalFile(bool on) { m_useLaunchForLocalFile.set(on); }

private:
    friend struct PSOptionAccess;
    OptionFlag m_useLaunchForLocalFile;
    bool m_noEmbedFont = false;
    bool m_transparency = false;
};

const OptionGroupKind& psGroupKind();

} // namespace GyrEngine
