// The typesetting rules of a language: which punctuation may hang outside the line.
//
// Stops and commas hang at a line's end; opening brackets and quotation marks at a line's start; closing brackets
// and quotation marks at the end of a paragraph's last line. Which quotation marks open and which close depends on
// the language ("„…“" in German, "“…”" in English, "«…»" in French); a language without rules of its own counts
// every initial and final quotation mark on both sides. In text of a CJK script a half-width comma or full stop is
// set in a full-width box and does not hang.
#pragma once

#include "common/ZuLang.h"
#include "common/ZuScript.h"

namespace ZuCommonNS {

class QmLang : public ZuLang
{
public:
    using ZuLang::ZuLang;
    QmLang() = default;
    QmLang(const ZuLang& language) : ZuLang(language) {}

    // May hang before the start of a line.
    bool isHangingStartChar(UChar32 c, ZuScript script) const;
    // May hang after the end of any line: stops and commas.
    bool isHangingEndChar(UChar32 c, ZuScript script) const;
    // May hang after the end of the last line of a paragraph: closing brackets and quotation marks.
    bool isHangingLastChar(UChar32 c, ZuScript script) const;
};

} // namespace ZuCommonNS
