// Provisional: sunk initial letters come with initial letters. Until then a first letter that has initial letters
// holds its letter as a plain first letter does, without sinking beside the lines of its block.
#include "css/FirstLetterPseudoElement.h"

namespace GyrEngine {

void FirstLetterPseudoElement::buildSunkLetterBoxes(ZuPtr<ZuNode> letter, XcssElement*, bool)
{
    appendChild(letter.get());
    settled = true;
}

} // namespace GyrEngine
