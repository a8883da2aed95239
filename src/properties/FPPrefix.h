// The prefixes under which a property is resolved or written, and their namespaces.
//
// FPName keeps the prefix of the form a property came from: the XSL-FO one, the extension prefix kzn (in XSL-FO)
// or its CSS form (written "-zu-", "-kzn-" accepted), the CSS one, the XML one, the internal one, or a foreign
// vendor prefix such as "-moz-" as a name of its own.
#pragma once

#include "common/ZuNames.h"

namespace GyrEngine::FPPrefix {

namespace name = ZuCommonNS::name;

inline constexpr ZuCommonNS::ZuName FO = name::fo;
inline constexpr ZuCommonNS::ZuName EXTENSION = name::kzn;
inline constexpr ZuCommonNS::ZuName EXTENSION_CSS = name::_kzn_;
inline constexpr ZuCommonNS::ZuName CSS = name::css;
inline constexpr ZuCommonNS::ZuName XML = name::xml;
inline constexpr ZuCommonNS::ZuName INTERNAL = name::internal;

// The engine's vendor prefix in CSS, and the one accepted before standard CSS names.
inline constexpr char16_t CSS_VENDOR_PREFIX[] = u"-zu-";
inline constexpr char16_t EPUB_VENDOR_PREFIX[] = u"-epub-";

} // namespace GyrEngine::FPPrefix
