// The points of each word an engine was asked about, as offsets from the word's start.
//
// The line breakers ask for the points of a text area's words together with the words around it, once for each
// area and again for each trial line, so a book asks about the same words many times over. What a word gets depends
// only on its own units, the engine, the limits and whether a hard hyphen touches it on either side; a document's
// own exception dictionary is not part of the key, so its questions are answered afresh.
#pragma once

#include "common/ZuMutex.h"
#include "hyphen/HyphenatePosition.h"
#include "hyphen/HyphenationLimits.h"

#include <unicode/unistr.h>
#include <unordered_map>
#include <vector>

namespace GyrHyphen {

class WordPointsCache
{
public:
    struct Key
    {
        icu::UnicodeString units;
        HyphenationLimits limits;
        bool hyphenBefore = false;
        bool hyphenAfter = false;

        bool operator==(const Key& other) const;
    };

    // Appends the points of the word that `key` names to `positions`, moved to start at `offset`; `compute` makes
    // them (offsets from the word's start) the first time the word is asked about.
    template <class Compute>
    void append(const Key& key, int offset, std::vector<HyphenatePosition>& positions, Compute compute)
    {
        ZuCommonNS::ZuScopedLock lock(m_lock);
        auto known = m_points.find(key);
        if (known == m_points.end()) {
            if (m_points.size() >= s_rememberedWords)
                m_points.clear();
            known = m_points.emplace(key, compute()).first;
        }
        for (const HyphenatePosition& point : known->second) {
            positions.push_back(point);
            positions.back().position += offset;
        }
    }

private:
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };

    // Beyond this many words the memory is cleared and filled again: results stay the same, memory stays bounded.
    static constexpr size_t s_rememberedWords = 1 << 17;

    ZuCommonNS::ZuMutex m_lock;
    std::unordered_map<Key, std::vector<HyphenatePosition>, KeyHash> m_points;
};

} // namespace GyrHyphen
