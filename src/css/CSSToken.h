// CSSToken: one token of a style-sheet text, with its kind, value texts and 1-based place; CSSTokenList keeps the
// tokens an object of the CSS object model was read from.
//
// A token that a list holds is never changed again: the tokenizer makes a new one rather than reuse it.
#pragma once

#include "common/ZuDefs.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

#include <cstdint>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuPtr;

// Where a CSS text starts inside its document (a selector inside its sheet), 1-based; -1 when unknown.
struct CSSTextPosition
{
    std::int32_t line = -1;
    std::int32_t column = -1;
};

// Token kinds. A positive kind is the code unit of a single character that no other kind takes.
enum CSSTokenKind : std::int32_t
{
    tokEnd = -1,
    tokNone = -2,
    tokWhitespace = -3,
    tokComment = -4,
    tokCDO = -5, // "<!--" and "<![CDATA["
    tokCDC = -6, // "-->" and "]]>"
    tokIdent = -7,
    tokAtKeyword = -8,
    tokString = -9,
    tokBadString = -10, // also a bad url(...)
    tokHash = -11,
    tokNumber = -12,
    tokPercentage = -13,
    tokDimension = -14,
    tokUrl = -15,
    tokUnicodeRange = -16,
    tokFunction = -17,
    tokIncludes = -18,       // ~=
    tokDashMatch = -19,      // |=
    tokPrefixMatch = -20,    // ^=
    tokSuffixMatch = -21,    // $=
    tokSubstringMatch = -22, // *=
};

class CSSToken : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSToken, ZuCommonNS::ZuRCObject, 0x476276CC)
public:
    // Back to the state of a new token: kind none, no number, no texts, no place.
    void reset();

    // The offsets (from the text's start) at which each line after the first begins, then the text's length + 1.
    // The first of LF, FF or CR met is the text's line end; CR LF counts as one.
    static void makePosLineNumberArray(const UnicodeString& text, std::vector<std::int32_t>& lineStarts);
    // The 1-based line and column of an offset; nothing changes without a table.
    static void getLineColumnNumberFromPos(std::int32_t offset, std::int32_t* line, std::int32_t* column,
                                           const std::vector<std::int32_t>* lineStarts);
    // Takes the source text of [begin, end) of the text at `textStart`, and the place of `begin` when a table is given.
    void setSupplement(const char16_t* textStart, const char16_t* begin, const char16_t* end,
                       const std::vector<std::int32_t>* lineStarts);

    std::int32_t kind = tokNone;
    double number = 0;
    // The value: a name, a string's content, a unit, a URL (unescaped where escapes occurred).
    UnicodeString text;
    // For numbers, percentages and dimensions: the whole token as written ("10px").
    UnicodeString numberText;
    // The token exactly as written; error messages quote it.
    UnicodeString sourceText;
    std::int32_t line = -1;
    std::int32_t column = -1;
};

class CSSTokenList : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSTokenList, ZuCommonNS::ZuRCObject, 0xF02D4E47)
public:
    void append(CSSToken* token) { tokens.emplace_back(token); }
    std::size_t size() const { return tokens.size(); }
    CSSToken* item(std::size_t i) const { return i < tokens.size() ? tokens[i].get() : nullptr; }

    std::vector<ZuPtr<CSSToken>> tokens;
};

} // namespace GyrEngine
