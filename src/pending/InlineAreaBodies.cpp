// Provisional: inline areas, until text and inline areas are written: no positions, spaces or baselines.
#include "areas/text/InlineArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

InlineArea::InlineArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy) : NormalArea(document, generatedBy) {}

} // namespace GyrEngine
