/*
 * Fills in a token's source text and place, and creates the token lists of CSS primitives on first
 * use. One pass over a text yields a table of line starts, which is then searched for each offset,
 * so the table must come from the same text as the offsets. Without a table a token keeps its text
 * but gets no place.
 */
#include "css/CSSToken.h"

#include "css/CSSPrimitive.h"

#include <algorithm>

namespace GyrEngine {

void CSSToken::reset()
{
    kind = tokNone;
    number = 0;
    text.remove();
    numberText.remove();
    sourceText.remove();
    line = -1;
    column = -1;
}

void CSSToken::makePosLineNumberArray(const UnicodeString& text, std::vector<std::int32_t>& lineStarts)
{
    lineStarts.clear();
    const std::int32_t length = text.length();
    char16_t lineEnd = 0;
    for (std::int32_t k = 0; k < length; ++k) {
        const char16_t c = text.charAt(k);
        // The first line end met fixes the kind for the whole text; other kinds later count as
        // ordinary characters.
        if (lineEnd == 0 && (c == u'\n' || c == u'\f' || c == u'\r'))
            lineEnd = c;
        if (lineEnd == 0 || c != lineEnd)
            continue;
        if (c == u'\r' && k + 1 < length && text.charAt(k + 1) == u'\n')
            lineStarts.push_back(++k + 1);
        else
            lineStarts.push_back(k + 1);
    }
    lineStarts.push_back(length + 1);
}

void CSSToken::getLineColumnNumberFromPos(std::int32_t offset, std::int32_t* line, std::int32_t* column,
                                          const std::vector<std::int32_t>* lineStarts)
{
    if (!lineStarts)
        return;
    // The line is the first whose start lies past the offset; the search keeps tokenizing linear.
    std::int32_t foundLine = -1;
    std::int32_t foundColumn = -1;
    if (!lineStarts->empty()) {
        auto after = std::upper_bound(lineStarts->begin(), lineStarts->end(), offset);
        if (after == lineStarts->end())
            --after;
        const auto index = after - lineStarts->begin();
        foundLine = static_cast<std::int32_t>(index) + 1;
        foundColumn = offset - (index == 0 ? 0 : (*lineStarts)[static_cast<std::size_t>(index) - 1]) + 1;
    }
    // An empty table writes -1 to both.
    if (line)
        *line = foundLine;
    if (column)
        *column = foundColumn;
}

void CSSToken::setSupplement(const char16_t* textStart, const char16_t* begin, const char16_t* end,
                             const std::vector<std::int32_t>* lineStarts)
{
    // An empty range leaves the old source text in place.
    if (end > begin)
        sourceText.setTo(begin, static_cast<std::int32_t>(end - begin));
    if (lineStarts)
        getLineColumnNumberFromPos(static_cast<std::int32_t>(begin - textStart), &line, &column, lineStarts);
}

void CSSPrimitive::setupPreTokens()
{
    if (!preTokens)
        preTokens = ZuCommonNS::makeZu<CSSTokenList>();
}

void CSSPrimitive::setupTokens()
{
    if (!tokens)
        tokens = ZuCommonNS::makeZu<CSSTokenList>();
}

void CSSPrimitive::setupPostTokens()
{
    if (!postTokens)
        postTokens = ZuCommonNS::makeZu<CSSTokenList>();
}

} // namespace GyrEngine
