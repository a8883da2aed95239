// Provisional: the bidi state of blocks, until bidirectional text is written. Every block stands at level 0 and
// carries nothing over.
#include "areas/text/Bidi.h"

namespace GyrEngine {

int Bidi::pushResetEmbedLevel(FObject*)
{
    return 0;
}

void Bidi::popResetEmbedLevel(FObject*) {}

void Bidi::succeedBidi(GyrText::BidiElement*) {}

} // namespace GyrEngine
