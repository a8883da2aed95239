// Provisional: the kinds of area whose classes come with later subsystems (ruby). Until its class exists, such a name
// makes an area that carries the name; each subsystem adds its row to AreaTree::createArea and takes its name out
// of this list.
#include "areas/AreaTree.h"

#include "areas/UnknownArea.h"
#include "common/ZuNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

ZuPtr<Area> AreaTree::createLaterArea(ZuName areaName, FObject* fo)
{
    switch (areaName) {
    case name::Ruby:
    case name::RubyBase:
    case name::RubyContainer:
    case name::RubyText:
        return ZuPtr<Area>(new UnknownArea(this, areaName, fo));
    default:
        return nullptr;
    }
}

} // namespace GyrEngine
