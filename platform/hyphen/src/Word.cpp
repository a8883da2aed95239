/*
 * Turns a range of UTF-16 text into letters that remember their offsets, and folds them into a
 * lookup key. The constructor does all the work in one pass over the range and then builds the key
 * from the folded letters; the accessors only read what it stored.
 */
#include "Word.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace GyrHyphen {

bool isCombiningMark(UChar32 c)
{
    // U_GET_GC_MASK gives a single bit for the character's general category, so one AND tests all
    // three mark categories.
    return (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
}

bool isLetterOrMark(UChar32 c)
{
    // The second test is needed because some marks, such as the Devanagari virama, are not
    // alphabetic in Unicode.
    return u_isUAlphabetic(c) || isCombiningMark(c);
}

UChar32 foldLetter(UChar32 c)
{
    // The simple mapping gives one character for one, which keeps the folded letters in step with
    // the letters of the text.
    return u_tolower(c);
}

Word::Word(const UnicodeString& text, int start, int end) : m_start(start), m_end(end)
{
    const char16_t* units = text.getBuffer();
    const int length = text.length();
    m_letters.reserve(size_t(end - start));
    m_folded.reserve(size_t(end - start));
    bool hasUpper = false;
    bool hasLower = false;
    // Joiners and soft hyphens leave no entry, so an index names the same letter in m_letters and
    // m_folded. For "co", a soft hyphen and "op" from offset 0, the letters start at 0, 1, 3 and
    // 4; pointOffset(2) is 2 and letterStart(2) is 3.
    for (int i = start; i < end;) {
        // An ASCII character is a letter of its own, folded and told upper or lower case without asking ICU.
        if (units[i] < 0x80) {
            const char16_t c = units[i];
            const bool upper = c >= u'A' && c <= u'Z';
            m_letters.push_back({i, i + 1, m_characterCount, false});
            ++m_characterCount;
            m_folded.push_back(foldAsciiLetter(c));
            hasUpper = hasUpper || upper;
            hasLower = hasLower || (c >= u'a' && c <= u'z');
            ++i;
            continue;
        }
        UChar32 c;
        int next = i;
        U16_NEXT(units, next, length, c);
        if (isSoftHyphen(c)) {
            m_hasSoftHyphen = true;
        } else if (!isJoiner(c)) {
            bool isMark = isCombiningMark(c);
            // The count is stored before it is raised, and a mark does not raise it: "e", a
            // combining acute and "a" store 0, 1 and 1, with a total of 2.
            m_letters.push_back({i, next, m_characterCount, isMark});
            if (!isMark)
                ++m_characterCount;
            m_folded.push_back(foldLetter(c));
            hasUpper = hasUpper || u_isUUppercase(c);
            hasLower = hasLower || u_isULowercase(c);
        }
        i = next;
    }
    // Digits and uncased letters set neither flag, so "R2" is a capital word and "22" is not.
    m_isCapitalWord = hasUpper && !hasLower;
    // The key is written in place at once: a word's folded letters take at most two units each.
    char16_t* key = m_key.getBuffer(int(m_folded.size()) * 2);
    int keyLength = 0;
    // ICU returns null when it cannot provide the buffer; the key is then appended letter by
    // letter. After a successful getBuffer, releaseBuffer must set the length before the string is
    // used again.
    if (key) {
        for (UChar32 folded : m_folded)
            U16_APPEND_UNSAFE(key, keyLength, folded);
        m_key.releaseBuffer(keyLength);
    } else {
        for (UChar32 folded : m_folded)
            m_key.append(folded);
    }
}

} // namespace GyrHyphen
