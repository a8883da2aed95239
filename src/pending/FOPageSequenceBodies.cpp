// Provisional: what page sequences owe to column spans: none exists yet, so none asks for anything.
#include "pagination/FOPageSequence.h"

namespace GyrEngine {

void FOPageSequence::checkMultiColumnSpan(FObject*) {}

void FOPageSequence::makeNewSpanReferenceArea(FObject*) {}

} // namespace GyrEngine
