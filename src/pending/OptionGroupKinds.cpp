// Provisional: the option groups whose classes are not written yet (MathML). Their kinds build nothing,
// so a container holds no such group, skips its element when loading and writes nothing for it.
#include "common/ZuNames.h"
#include "settings/OptionGroups.h"

namespace GyrEngine {

namespace {

constexpr OptionGroupKind unbuilt(OptionGroup group, ZuCommonNS::ZuName element)
{
    return {group, element, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}

} // namespace

const OptionGroupKind& mathmlGroupKind()
{
    static constexpr OptionGroupKind s_kind = unbuilt(OptionGroup::MathML, ZuCommonNS::name::mathml_settings);
    return s_kind;
}

} // namespace GyrEngine
