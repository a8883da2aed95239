// Text helpers of the font library: family lists and family names.
#pragma once

#include "common/ZuDefs.h"

#include <string>
#include <vector>

namespace GyrFont {

using icu::UnicodeString;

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
