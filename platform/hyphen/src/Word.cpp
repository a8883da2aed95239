#include "Word.h"

#include <unicode/uchar.h>

namespace GyrHyphen {

bool isCombiningMark(UChar32 c)
{
    return (U_GET_GC_MASK(c) & (U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ME_MASK)) != 0;
}

bool isLetterOrMark(UChar32 c)
{
    return u_isUAlphabetic(c) || isCombiningMark(c);
}

UChar32 foldLetter(UChar32 c)
{
    return u_tolower(c);
}

Word::Word(const UnicodeString& text, int start, int end) : m_start(start), m_end(end)
{
    bool hasUpper = false;
    bool hasLower = false;
    for (int i = start; i < end;) {
        UChar32 c = text.char32At(i);
        int next = text.moveIndex32(i, 1);
        if (isSoftHyphen(c)) {
            m_hasSoftHyphen = true;
        } else if (!isJoiner(c)) {
            bool isMark = isCombiningMark(c);
            m_letters.push_back({i, next, m_characterCount, isMark});
            if (!isMark)
                ++m_characterCount;
            UChar32 folded = foldLetter(c);
            m_folded.push_back(folded);
            m_key.append(folded);
            hasUpper = hasUpper || u_isUUppercase(c);
            hasLower = hasLower || u_isULowercase(c);
        }
        i = next;
    }
    m_isCapitalWord = hasUpper && !hasLower;
}

} // namespace GyrHyphen
