// Provisional: the initial letters of blocks, until initial letters are written. No block carries any, and no
// block stops the sinking of a letter, of which there is none.
#include "fotree/elements/FOBlock.h"

namespace GyrEngine {

void FOBlock::redeployInitialLettersFO(const InitialLetters&, bool) {}

bool FOBlock::isInitialLettersBarrier(const InitialLetterSinking&) const
{
    return false;
}

} // namespace GyrEngine
