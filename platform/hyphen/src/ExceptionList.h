// Exception words, whose points are given one by one and replace what the patterns say, and words that must not
// end a line.
//
// The exception-list format, shared by exception files and by the exception elements of a document:
//
//     # A comment runs from "#" to the end of the line.
//     hy-phen-ation ta-ble      Entries are separated by white space. A hyphen character marks each point;
//     present                   an entry without one is a word that is never hyphenated.
//     [non-end-of-line]         A section line: the entries after it are words that must not end a line.
//     a i                       (Only an engine's side file may have this section.)
//     [exceptions]              Back to exception words.
//
// The text is UTF-8 in files. The hyphen characters are "-" unless the reader is given others. Entries are matched
// without regard to case, and a later entry for a word replaces an earlier one.
#pragma once

#include "Word.h"
#include "hyphen/HyphenationDefs.h"

#include <functional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace GyrHyphen {

class ExceptionList
{
public:
    bool hasExceptions() const { return !m_exceptions.empty(); }
    bool hasNonEolWords() const { return !m_nonEolWords.empty(); }

    // The points of an exception word (before which letters), or null when the word is not one.
    const std::vector<int>* find(const Word& word) const;
    // The length in UTF-16 units of the longest exception word at `position` of `text`, 0 when there is none.
    int longestAt(const UnicodeString& text, int position) const;
    bool isNonEolWord(const UnicodeString& word) const;

    void addException(const Word& word, std::vector<int> points);
    void addNonEolWord(const UnicodeString& word);

    struct ReadOptions
    {
        UnicodeString source;      // names the list in messages
        UnicodeString hyphenChars; // the characters that mark points; "-" when empty
        bool allowNonEolWords = false;
        std::function<bool(UChar32)> isWordChar;
        // Receives each problem; answers whether to stop reading.
        std::function<bool(const ZuError&)> report;
    };
    // Reads one list in the format above; false when the report asked to stop.
    bool read(const UnicodeString& text, const ReadOptions& options);

private:
    struct KeyHash
    {
        size_t operator()(const UnicodeString& key) const { return size_t(key.hashCode()); }
    };

    std::unordered_map<UnicodeString, std::vector<int>, KeyHash> m_exceptions;
    // The distinct letter counts of the exception words, longest first, for longestAt.
    std::set<int, std::greater<int>> m_exceptionLengths;
    std::unordered_set<UnicodeString, KeyHash> m_nonEolWords;
};

} // namespace GyrHyphen
