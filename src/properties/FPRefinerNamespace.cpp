// Which attributes are properties, and under which name refinement takes them.
#include "common/ZuNames.h"
#include "properties/FPRefiner.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool FPRefiner::refineProperties_ckeckNamespace(bool css, ZuName& namespaceUri, ZuName& localName)
{
    if (namespaceUri == name::ns_xml && localName == name::base) {
        namespaceUri = name::ns_extensions;
        localName = name::base_uri;
        return false;
    }
    if (!css)
        return false;
    // In a CSS document only a few attributes of the markup itself are properties; style comes from the
    // cascade.
    const bool markup = namespaceUri.isEmpty() || namespaceUri == name::ns_xhtml;
    if (markup && localName == name::id) {
        namespaceUri = name::ns_fo;
        return false;
    }
    if (markup && localName == name::lang) {
        namespaceUri = name::ns_xml;
        return false;
    }
    if (namespaceUri == name::ns_xlink && localName == name::href) {
        namespaceUri = name::ns_extensions;
        localName = name::link;
        return false;
    }
    return namespaceUri.isEmpty();
}

} // namespace GyrEngine
