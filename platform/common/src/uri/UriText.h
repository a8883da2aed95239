// Text helpers shared by the URI sources: escaping, decoding and canonical paths.
#pragma once

#include "common/ZuUri.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZuCommonNS::uritext {

std::string toLower(std::string text);
// The escaped URI text of a text of the given kind.
std::string toUriText(const UnicodeString& text, ZuUriKind kind);
// Percent escapes decoded; a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);
// A local path made absolute against the current folder, without touching the file system otherwise.
std::string absoluteLocalPath(const std::string& path);
// The canonical form of a local path: absolute, with "." and ".." resolved and the links of its existing part
// followed. None for a path that cannot be a file name (an embedded NUL).
std::optional<std::string> canonicalPath(const std::string& path);
// `path` is `folder` or lies below it, both canonical; whole components are compared.
bool isWithin(const std::string& path, const std::string& folder);

} // namespace ZuCommonNS::uritext
