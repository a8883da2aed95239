// Reads UTF-8 text whole, for exception lists.
#pragma once

#include "hyphen/HyphenationDefs.h"

#include <optional>
#include <string>
#include <string_view>

namespace GyrHyphen {

// Decodes UTF-8 bytes; false when they are not UTF-8.
bool decodeUtf8(std::string_view bytes, UnicodeString& text);

// The text of the file, or the error that says why there is none. `source` names the file in the message.
std::optional<ZuError> readTextFile(const std::string& path, const UnicodeString& source, UnicodeString& text);

} // namespace GyrHyphen
