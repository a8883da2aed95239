#include "WordPointsCache.h"

namespace GyrHyphen {

bool WordPointsCache::Key::operator==(const Key& other) const
{
    const HyphenationLimits& a = limits;
    const HyphenationLimits& b = other.limits;
    return hyphenBefore == other.hyphenBefore && hyphenAfter == other.hyphenAfter &&
           a.remainCount == b.remainCount && a.pushCount == b.pushCount &&
           a.minimumWordLength == b.minimumWordLength && a.hyphenateHyphenatedWords == b.hyphenateHyphenatedWords &&
           a.hyphenateCapitalWords == b.hyphenateCapitalWords && a.remainFromDictionary == b.remainFromDictionary &&
           a.pushFromDictionary == b.pushFromDictionary && units == other.units;
}

size_t WordPointsCache::KeyHash::operator()(const Key& key) const
{
    // The limits rarely differ between two questions: the word's units make the hash.
    return size_t(key.units.hashCode());
}

} // namespace GyrHyphen
