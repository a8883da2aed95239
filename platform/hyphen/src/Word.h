// One word of a text as hyphenation sees it: its letters, folded to lower case, with the places they take in the
// text, so that points found on the folded letters map back to offsets of the text.
//
// Zero-width joiners and non-joiners inside a word are no letters: they are skipped, and a soft hyphen is skipped
// too but remembered, since a word that carries soft hyphens keeps the points its author chose. Combining marks are
// letters of the word but not characters of their own: they are not counted against the hyphen minimums, and no
// point falls before one.
#pragma once

#include <unicode/unistr.h>
#include <vector>

namespace GyrHyphen {

using icu::UnicodeString;

// Words longer than this many letters are not hyphenated by patterns: no real word is, and the limit bounds the
// work of pathological input.
inline constexpr int s_longestWord = 250;

inline bool isJoiner(UChar32 c)
{
    return c == 0x200C || c == 0x200D;
}
inline bool isSoftHyphen(UChar32 c)
{
    return c == 0x00AD;
}
// The hyphens that join the words of a compound.
inline bool isHardHyphen(UChar32 c)
{
    return c == u'-' || c == 0x2010 || c == 0x2011;
}
// A letter of any script or a combining mark.
bool isLetterOrMark(UChar32 c);
bool isCombiningMark(UChar32 c);
UChar32 foldLetter(UChar32 c);
// What foldLetter gives an ASCII character, without asking ICU.
inline UChar32 foldAsciiLetter(UChar32 c)
{
    return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c;
}

class Word
{
public:
    // The letters of text[start, end).
    Word(const UnicodeString& text, int start, int end);

    int letterCount() const { return static_cast<int>(m_letters.size()); }
    int start() const { return m_start; }
    int end() const { return m_end; }
    const std::vector<UChar32>& folded() const { return m_folded; }
    // The folded letters as one text: the key of exception lists and of the pattern cache.
    const UnicodeString& key() const { return m_key; }

    // The text offset of a point before letter i (0 < i < letterCount): just after letter i - 1, so that a joiner
    // that followed it stays on the first line.
    int pointOffset(int i) const { return m_letters[i - 1].end; }
    int letterStart(int i) const { return m_letters[i].start; }
    // Characters, marks not counted, before letter i and from letter i on.
    int charactersBefore(int i) const { return m_letters[i].charactersBefore; }
    int charactersFrom(int i) const { return m_characterCount - m_letters[i].charactersBefore; }
    int characterCount() const { return m_characterCount; }
    bool canBreakBefore(int i) const { return i > 0 && i < letterCount() && !m_letters[i].isMark; }

    bool hasSoftHyphen() const { return m_hasSoftHyphen; }
    // Written only in capitals: at least one upper-case letter and no lower-case one.
    bool isCapitalWord() const { return m_isCapitalWord; }

private:
    struct Letter
    {
        int start;
        int end;
        int charactersBefore;
        bool isMark;
    };

    int m_start;
    int m_end;
    std::vector<Letter> m_letters;
    std::vector<UChar32> m_folded;
    UnicodeString m_key;
    int m_characterCount = 0;
    bool m_hasSoftHyphen = false;
    bool m_isCapitalWord = false;
};

} // namespace GyrHyphen
