// Reads UTF-8 text whole, for exception lists.
#pragma once

#include "hyphen/HyphenationDefs.h"

#include <optional>
#include <string>

namespace GyrHyphen {

// The text of the file, or the error that says why there is none. `source` names the file in the message.
std::optional<ZuError> readTextFile(const std::string& path, const UnicodeString& source, UnicodeString& text);

} // namespace GyrHyphen
