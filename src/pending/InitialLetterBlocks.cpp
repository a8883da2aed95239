// Provisional: moving initial letters into an object of their own, until that is written. A block keeps its letters
// in its text.
#include "fotree/elements/FOBlock.h"

namespace GyrEngine {

void FOBlock::redeployInitialLettersFO(const InitialLetters&, bool) {}

} // namespace GyrEngine
