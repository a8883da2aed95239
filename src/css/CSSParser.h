// CSSParser: reads CSS style sheets into the CSS object model.
//
// Only the identifier test is declared so far; the parser itself comes with the style-sheet subsystem.
#pragma once

#include "common/ZuDefs.h"

namespace GyrEngine {

class CSSParser
{
public:
    // Whether the word is a CSS identifier (a font-family word, a custom name): an optional "-" (or "--"), then a
    // letter, "_", a non-ASCII character or an escape, then those, digits and "-".
    static bool checkIdent(ZuCommonNS::UnicodeString& word);
};

} // namespace GyrEngine
