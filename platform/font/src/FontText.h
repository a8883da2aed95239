// Text helpers of the font library: paths of font sources and family lists.
#pragma once

#include "common/ZuDefs.h"

#include <string>
#include <vector>

namespace GyrFont {

using icu::UnicodeString;

// The local path of a font source: a plain path, or a file URI with its escapes decoded. Empty for any other URI.
std::string localPathOf(const UnicodeString& source);

// The names of a font-family value: split at commas outside quotes, quotes removed, blanks trimmed, empty names
// dropped. Each name tells whether it was quoted (a quoted name is never a generic family).
struct FamilyName
{
    UnicodeString name;
    bool quoted = false;
};
std::vector<FamilyName> splitFamilyList(const UnicodeString& family);

// A key for comparing family names: case folded, blanks kept.
UnicodeString familyKey(const UnicodeString& name);

} // namespace GyrFont
