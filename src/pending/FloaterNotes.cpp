// Provisional: the footnotes and side notes of CSS pages, until CSS pages give their note flows and the note areas
// exist: the note's content is laid out where it stands, so nothing of it is lost.
#include "pagination/Floater.h"

namespace GyrEngine {

bool Floater::startFootnote()
{
    return false;
}

void Floater::endFootnote() {}

bool Floater::startSidenote()
{
    return false;
}

void Floater::endSidenote() {}

} // namespace GyrEngine
