// LineBreakingInfo: how the text of one text area may be broken, read once for the area's total-fit items.
#pragma once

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

    // Fills the fields from the area; a null area leaves them all false.
    void init(const TextArea* area);
};

} // namespace GyrEngine::NewLineBreaking
