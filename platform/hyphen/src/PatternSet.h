// The loaded patterns of one pattern file, and the points they give each word.
//
// The pattern library answers for a word with odd numbers between its letters; this class hands it the word's
// folded letters in the file's character set, keeps only the points (the hyphen minimums are the caller's, so the
// library is told to apply none of its own), turns respellings into what they change on either side of the point,
// and remembers the answer for each word, since a book asks about the same words again and again.
#pragma once

#include "Charset.h"
#include "PatternFile.h"
#include "Word.h"
#include "common/ZuMutex.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct _HyphenDict; // NOLINT(bugprone-reserved-identifier): the pattern library names it so

namespace GyrHyphen {

// What a word becomes on either side of a point that respells it: the last `removed` letters before the point
// vanish, `preBreak` follows what remains, and `postBreak` begins the next line. Folded, like the patterns.
struct Respelling
{
    int removed = 0;
    UnicodeString preBreak;
    UnicodeString postBreak;
};

// A point before letter `letter` of a word.
struct WordPoint
{
    int letter = 0;
    const Respelling* respelling = nullptr; // null for a plain point
};

// The pattern library builds its tables of a file's patterns when the first word is hyphenated: a document whose
// lines are broken one by one asks for the engine of its language to read the words it may hold, but may hyphenate
// none of them.
class PatternSet
{
public:
    explicit PatternSet(PatternFile file);
    ~PatternSet();
    PatternSet(const PatternSet&) = delete;
    PatternSet& operator=(const PatternSet&) = delete;

    int leftHyphenMin() const { return m_leftHyphenMin; }
    int rightHyphenMin() const { return m_rightHyphenMin; }
    // Whether the patterns spell words with this folded letter.
    bool spells(UChar32 folded) const;

    // The points of a word, in order, with no hyphen minimum applied beyond one letter on either side.
    std::vector<WordPoint> points(const Word& word) const;

private:
    struct KeyHash
    {
        size_t operator()(const UnicodeString& key) const { return size_t(key.hashCode()); }
    };

    std::vector<WordPoint> hyphenate(const Word& word) const;
    // The library's tables, built on the first call; null only when no stream could be opened on the patterns.
    _HyphenDict* dictionary() const;
    std::optional<WordPoint> respelledPoint(const Word& word, int start, int cut, const char* spelling) const;
    const Respelling* keep(Respelling respelling) const;

    // Beyond this many words the memory is cleared and filled again: results stay the same, memory stays bounded.
    static constexpr size_t s_rememberedWords = 1 << 17;

    // The checked patterns until the library has read them, then the library's tables. Both under m_lock.
    mutable std::string m_patternText;
    mutable bool m_loaded = false;
    mutable _HyphenDict* m_dictionary = nullptr;
    std::unique_ptr<Charset> m_charset;
    int m_leftHyphenMin = 0;
    int m_rightHyphenMin = 0;
    std::vector<UChar32> m_alphabet;

    mutable ZuCommonNS::ZuMutex m_lock;
    mutable std::unordered_map<UnicodeString, std::vector<WordPoint>, KeyHash> m_remembered;
    // Respellings are few (a pattern file has a handful), so each distinct one is kept once, at a stable address.
    mutable std::deque<Respelling> m_respellings;
};

} // namespace GyrHyphen
