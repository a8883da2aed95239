// LineBreakingInfo: how the text of one text area may be broken, read once for the area's total-fit items.
#pragma once

#include "common/ZuName.h"

namespace GyrEngine {
class TextArea;
}

namespace GyrEngine::NewLineBreaking {

struct LineBreakingInfo
{
    bool upright = false;          // set upright in vertical writing
    bool noHyphenation = false;    // hyphenation is not applied
    bool uprightBreakable = false; // upright text that may still break where the rules allow
    // Latin text that breaks between any two characters: the character iterator decides and the space between
    // characters becomes glue (word-break break-all).
    bool charBreak = false;
    bool skipWordRules = false; // no numeric, exception-word or single-word rules
    bool keepNonSpaces = false; // word-break keep-non-spaces
    bool unbreakable = false;

    // Fills the fields from the area; a null area leaves them all false. `wordBreak`, when given, is the area's
    // word-break as the run of text areas it belongs to reads it once for all of them.
    void init(const TextArea* area, const ZuCommonNS::ZuName* wordBreak = nullptr);
};

} // namespace GyrEngine::NewLineBreaking
