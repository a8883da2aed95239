// What every part of the hyphenation library shares: the error listener and the library's error codes.
#pragma once

#include "common/ZuError.h"

#include <cstdint>

namespace GyrHyphen {

using icu::UnicodeString;
using ZuCommonNS::ZuError;

// Receives each problem met while a pattern file, an exception file or an exception list is read. The context is
// the caller's (the engine passes its formatter). The answer is whether to stop: true abandons the rest of the list
// being read, false goes on with its next entry. A missing listener drops the problem.
using ErrorListener = bool (*)(const ZuError& error, void* context);

// Codes of the errors this library raises. Their level is in their bits, as for every code: the first two are
// errors, the last a warning; none is fatal, so a damaged dictionary never stops formatting.
enum class HyphenErrorCode : std::uint32_t
{
    DictionaryUnreadable = 0x4301, // a pattern or exception file cannot be opened or read
    DictionaryCorrupt = 0x4302,    // a pattern file is not in the pattern format
    EntryIgnored = 0x4203,         // one entry or section of an exception list is skipped
};

} // namespace GyrHyphen
