// What the starts of a run share: the file-access limit of the run's document, and the version check, apart so
// that it can be tried against other engine versions.
#pragma once

#include "common/ZuFileGate.h"

#include <unicode/unistr.h>

namespace GyrEngine {

class Formatter;

// The file-access limit of the formatter's document, under which every call that formats runs.
ZuCommonNS::ZuFileAccess documentAccess(const Formatter& formatter);

// Reads up to four unsigned numbers separated by "," or "." (blanks allowed around them) into version[0..3],
// which it clears first; answers the index of the last number read (0 when one or none was read).
int getVersionsInfo(const char* text, int* version);

// The required version as the refusal names it ("7.1"), or empty when an engine of `engineVersion` accepts a
// document that requires `required`.
icu::UnicodeString refusedVersion(const char* engineVersion, const icu::UnicodeString& required);

} // namespace GyrEngine
