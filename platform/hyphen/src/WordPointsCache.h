// The points of each word an engine was asked about, as offsets from the word's start.
//
// The line breakers ask for the points of each text area's words together with the words of the areas around it,
// and a book uses the same words again and again, so it asks about each word many times over. What a word gets
// depends only on its own units, the engine, the limits and whether a hard hyphen touches it on either side; a
// document's own exception dictionary is not part of the key, so its questions are answered afresh.
//
// The memory is bounded in words and in their length: a word of more units than the patterns hyphenate letters is
// answered afresh each time, so that no run of letters, however long, is copied into it.
#pragma once

#include "Word.h"
#include "common/ZuMutex.h"
#include "hyphen/HyphenatePosition.h"
#include "hyphen/HyphenationLimits.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace GyrHyphen {

class WordPointsCache
{
public:
    // What a word's points depend on besides its units: every limit, and whether a hard hyphen touches the word.
    struct Question
    {
        HyphenationLimits limits;
        bool hyphenBefore = false;
        bool hyphenAfter = false;

        bool operator==(const Question&) const = default;
    };

    // Appends the points of the word `units` to `positions`, moved to start at `offset`; `compute` makes them
    // (offsets from the word's start) the first time the word is asked about, and each time for a word too long to
    // remember.
    template <class Compute>
    void append(std::u16string_view units, const Question& question, int offset,
                std::vector<HyphenatePosition>& positions, Compute compute)
    {
        if (units.size() > size_t(s_longestWord)) {
            appendMoved(compute(), offset, positions);
            return;
        }
        ZuCommonNS::ZuScopedLock lock(m_lock);
        auto known = m_points.find(KeyView{units, question});
        if (known == m_points.end()) {
            if (m_points.size() >= s_rememberedWords)
                m_points.clear();
            known = m_points.emplace(Key{std::u16string(units), question}, compute()).first;
        }
        appendMoved(known->second, offset, positions);
    }

    // How many words are remembered.
    size_t size() const
    {
        ZuCommonNS::ZuScopedLock lock(m_lock);
        return m_points.size();
    }

private:
    static void appendMoved(const std::vector<HyphenatePosition>& points, int offset,
                            std::vector<HyphenatePosition>& positions)
    {
        for (const HyphenatePosition& point : points) {
            positions.push_back(point);
            positions.back().position += offset;
        }
    }

    struct Key
    {
        std::u16string units;
        Question question;
    };
    // A key to look up with, reading the word in place.
    struct KeyView
    {
        std::u16string_view units;
        const Question& question;
    };
    struct KeyHash
    {
        using is_transparent = void;
        size_t operator()(const Key& key) const { return hash(key.units); }
        size_t operator()(const KeyView& key) const { return hash(key.units); }
        // The limits rarely differ between two questions: the word's units make the hash.
        static size_t hash(std::u16string_view units) { return std::hash<std::u16string_view>()(units); }
    };
    struct KeyEqual
    {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a.units == b.units && a.question == b.question; }
        bool operator()(const KeyView& a, const Key& b) const { return a.units == b.units && a.question == b.question; }
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
    };

    // Beyond this many words the memory is cleared and filled again: results stay the same, memory stays bounded.
    static constexpr size_t s_rememberedWords = 1 << 17;

    mutable ZuCommonNS::ZuMutex m_lock;
    std::unordered_map<Key, std::vector<HyphenatePosition>, KeyHash, KeyEqual> m_points;
};

} // namespace GyrHyphen
