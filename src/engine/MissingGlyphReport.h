// Reports of characters that a text's font cannot show, takes from a fallback font, or whose small capitals or
// italic it has to emulate.
//
// Each finding becomes one message in the formatter's queue, at the level the font manager's options give the kind
// (below 1: not reported at all). A missing or fallback glyph is reported once per font and character unless the
// manager is told to report every time; an emulation once per font and kind, always.
#pragma once

#include "engine/Errors.h"
#include "font/QmFontManager.h"

#include <vector>

namespace GyrEngine {

class FObject;

// `fo` is the object whose text is set; `ch` is not read for the two emulation kinds.
void reportMissingGlyph(FObject* fo, GyrFont::QmFont* font, UChar32 ch, GyrFont::QmFontManager::ReportGlyphType kind);

// The codes of these reports with their wording ({0} the font, {1} the code point, {2} the character), for the
// reference pages: the reports word themselves, outside the message table.
std::vector<ErrorMessagePiece> glyphReportMessages();

} // namespace GyrEngine
