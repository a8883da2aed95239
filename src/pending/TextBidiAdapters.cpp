// Provisional: the bidi adapter of text nodes, until bidirectional text is written. A text needs none.
#include "fotree/TextFO.h"

namespace GyrEngine {

GyrText::BidiProcIF* TextFO::asBidiProcIF(bool)
{
    return nullptr;
}

} // namespace GyrEngine
