// Names the CSS element code shares: properties resolved as a CSS element stores them, and the type ids of the
// element classes that are told apart before their classes exist.
#pragma once

#include "common/ZuNames.h"
#include "common/ZuObjectBase.h"
#include "properties/FPName.h"

namespace GyrEngine {

// The property of a local name in the CSS vocabulary, the XSL-FO one and the extension one.
// The counter of the document's page count, which the names table lacks.
inline ZuCommonNS::ZuName pagesCounterName()
{
    static const ZuCommonNS::ZuName s_pages(u"pages");
    return s_pages;
}

inline FPName cssPropertyName(ZuCommonNS::ZuName local)
{
    FPName property;
    property.construct(ZuCommonNS::name::ns_css, local, true);
    return property;
}

inline FPName foPropertyName(ZuCommonNS::ZuName local)
{
    FPName property;
    property.construct(ZuCommonNS::name::ns_fo, local, false);
    return property;
}

inline FPName extensionPropertyName(ZuCommonNS::ZuName local)
{
    FPName property;
    property.construct(ZuCommonNS::name::ns_extensions, local, true);
    return property;
}

namespace CssTypeId {
inline constexpr ZuCommonNS::ZuTypeID xhtmlElement = 0x5125B260;
inline constexpr ZuCommonNS::ZuTypeID markerPseudoElement = 0x9E537389; // also the footnote and sidenote markers
inline constexpr ZuCommonNS::ZuTypeID footnoteMarkerPseudoElement = 0xAE0B8D3A;
inline constexpr ZuCommonNS::ZuTypeID footnoteCallPseudoElement = 0x6EAE4C3F;
inline constexpr ZuCommonNS::ZuTypeID sidenoteCallPseudoElement = 0x0CB22FE8;
inline constexpr ZuCommonNS::ZuTypeID firstLinePseudoElement = 0x46847E95;
inline constexpr ZuCommonNS::ZuTypeID pageMasterSet = 0x040FF778;
inline constexpr ZuCommonNS::ZuTypeID pageMarginMaster = 0x82D5C933;
inline constexpr ZuCommonNS::ZuTypeID pageFootnoteMaster = 0xBB8AB354;
inline constexpr ZuCommonNS::ZuTypeID pageSidenoteMaster = 0x15062AA5;
} // namespace CssTypeId

} // namespace GyrEngine
