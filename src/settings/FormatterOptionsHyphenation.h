// The pair of hyphenation engines a settings container owns once the host has loaded them.
#pragma once

#include "common/ZuPtr.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

struct QmSettings::Hyphenation
{
    // Built on the optional hyphenator; null when the HyphenationOption switch was off.
    ZuPtr<QmHyphenation> optional;
    // Built on the TeX-pattern hyphenator: the languages of hyphenation-TeX, or every language without the other.
    ZuPtr<QmHyphenation> texPatterns;
};

} // namespace GyrEngine
