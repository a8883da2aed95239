// How the XML code reaches what a document names: every open goes through the file gate, every reference is
// resolved as ZuUri resolves it. The loader, the catalogs and the entity resolver use nothing else.
#pragma once

#include "common/ZuUri.h"

#include <istream>
#include <memory>

namespace ZuCommonNS::resource {

// `reference` resolved against `base`; an empty base leaves it as it is.
UnicodeString resolveReference(const UnicodeString& base, const UnicodeString& reference);

// Opens what a path or URI names through the file gate; null when it is refused or cannot be read, with the reason
// in `info`.
std::unique_ptr<std::istream> open(const UnicodeString& uri, ZuUri::ContentInfo* info = nullptr);

// The extension of the last path segment, lower-cased and without its dot; empty when none.
UnicodeString extensionOf(const UnicodeString& uri);
// An extension as a caller gives it, with or without its dot, lower-cased and without the dot.
UnicodeString bareExtension(const UnicodeString& extension);

} // namespace ZuCommonNS::resource
