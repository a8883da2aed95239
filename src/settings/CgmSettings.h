// CgmSettings: the options with which CGM graphics are read. They live in the CGM library's settings object, which
// the image loading hands to the image library; the group adds the path of an application-configurable-items
// (ACI) file.
//
// Every `cgm-settings` element replaces all the library options an earlier one set. Its ACI files are applied in
// order: the one the environment variable WebCGM_ACI_File names, then the one of the element's `aci` attribute.
#pragma once

#include "cgm/ZuCGMSettings.h"
#include "common/ZuRCObject.h"
#include "settings/OptionGroups.h"

namespace ZuCommonNS {
class ZuXmlParser;
class ZuXmlSerializer;
} // namespace ZuCommonNS

namespace GyrEngine {

using icu::UnicodeString;
using ZuCommonNS::ZuRCObject;

class CgmSettings : public ZuRCObject
{
    ZU_DECLARE_TYPE(CgmSettings, ZuRCObject, 0xB877F5B4)
public:
    static constexpr OptionGroup s_optionGroup = OptionGroup::CGM;

    CgmSettings() { init(); }
    // A fresh library object and the ACI path: loading into the copy reads into a cleared object anyway.
    CgmSettings(const CgmSettings& other) : ZuRCObject(other), m_aciPath(other.m_aciPath) {}
    CgmSettings& operator=(const CgmSettings&) = delete;
    ~CgmSettings() override = default;

    // The library's defaults; the ACI path stays.
    void init() { m_settings.init(); }
    // Reads the `cgm-settings` element on which the parser stands, with its `line-style` children.
    void load(ZuCommonNS::ZuXmlParser* parser);
    void save(ZuCommonNS::ZuXmlSerializer* serializer) const;
    // The option keys and child elements, with their values in this group as defaults.
    std::vector<OptionDescription> describeOptions() const;

    // Applies an ACI file to the library settings; true for an empty path or a file that was read, false when the
    // library could not read it (nothing else happens then).
    bool loadAci(const UnicodeString& path);
    const UnicodeString& getAciPath() const { return m_aciPath; }

    // The "output-text" option is the keyword true or yes.
    bool isOutputText() const;
    void setOutputText(bool on);

    ZuCGMNS::ZuCGMSettings& members() { return m_settings; }
    const ZuCGMNS::ZuCGMSettings& members() const { return m_settings; }

private:
    friend struct CgmOptionAccess;
    ZuCGMNS::ZuCGMSettings m_settings;
    UnicodeString m_aciPath;
};

const OptionGroupKind& cgmGroupKind();

} // namespace GyrEngine
