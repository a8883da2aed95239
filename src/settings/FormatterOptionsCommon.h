// Key builders that several formatter option topics share.
#pragma once

#include "settings/FormatterOptionKeys.h"

namespace GyrEngine::formatterOptions {

// A highlight colour: the text as written and the colour it names. It starts as the invalid colour, which
// highlights nothing; a text that names no colour reads as no colour.
OptionKey<FormatterSettings> highlightColour(std::u16string_view name, UnicodeString M::*text, ZuColor M::*colour);

} // namespace GyrEngine::formatterOptions
