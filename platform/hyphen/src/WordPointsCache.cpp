/*
 * Decides when remembered points may serve a new question: both hyphen flags and the seven limits
 * compared here must agree. The hash covers only the word's units, so this comparison alone keeps
 * apart the answers for one word under different limits.
 */
#include "WordPointsCache.h"

namespace GyrHyphen {

bool WordPointsCache::Question::operator==(const Question& other) const
{
    const HyphenationLimits& a = limits;
    const HyphenationLimits& b = other.limits;
    return hyphenBefore == other.hyphenBefore && hyphenAfter == other.hyphenAfter &&
           a.remainCount == b.remainCount && a.pushCount == b.pushCount &&
           a.minimumWordLength == b.minimumWordLength && a.hyphenateHyphenatedWords == b.hyphenateHyphenatedWords &&
           a.hyphenateCapitalWords == b.hyphenateCapitalWords && a.remainFromDictionary == b.remainFromDictionary &&
           a.pushFromDictionary == b.pushFromDictionary;
}

} // namespace GyrHyphen
