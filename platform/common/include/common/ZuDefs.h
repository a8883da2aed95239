// Basic definitions shared by every header of the common library.
#pragma once

#include <cstdint>
#include <unicode/unistr.h>

namespace ZuCommonNS {

// UTF-16 text is ICU's string everywhere: names, values, messages and documents.
using icu::UnicodeString;

} // namespace ZuCommonNS
