// The quotation marks that preparing a text for break analysis replaces by the conventions of its language.
#pragma once

#include <unicode/unistr.h>

namespace GyrEngine {

// Whether `text` holds a quotation mark. Without one, LineArea::preprocessText gives the text back as it is,
// whatever the language, which then need not be known.
bool holdsQuotationMark(const icu::UnicodeString& text);

} // namespace GyrEngine
