// Provisional: what page sequences owe to footnotes, floats, spans and side notes:
// none of them exist yet, so none waits, moves or asks for anything.
#include "pagination/FOPageSequence.h"

namespace GyrEngine {

void FOPageSequence::checkMultiColumnSpan(FObject*) {}

void FOPageSequence::makeNewSpanReferenceArea(FObject*) {}

Area* FOPageSequence::generateFootnoteReferenceArea(Area*)
{
    return {};
}

Area* FOPageSequence::generateBeforeFloatReferenceArea(Area*)
{
    return {};
}

bool FOPageSequence::hasBeforeFloatSeparator() const
{
    return {};
}

void FOPageSequence::alignFootnote(Area*) {}

void FOPageSequence::relocateOutOfLineAreas(Area*) {}

void FOPageSequence::intrudeOutOfLineAreas(Area*) {}

bool FOPageSequence::hasUnlocatedOutOfLineAreas(const Area*) const
{
    return {};
}

bool FOPageSequence::hasUnlocatedFloatReferenceArea(const Area*) const
{
    return {};
}

void FOPageSequence::refinishSideNoteAreas(Area*) {}

void FOPageSequence::relocateOutOfLineReferenceAreas(Area*) {}

} // namespace GyrEngine
