// Provisional: the page-margin boxes and the note areas of CSS pages come with margin-box making. Until then a
// page gets no margin box, and a footnote or side note on a CSS page goes into the context's current note area.
#include "css/RootManager.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"

namespace GyrEngine {

void RootManager::makePageMarginBoxes(FContext&) {}

Area* XcssPageMaster::makeFootnoteArea()
{
    FContext* context = getFContext();
    return context ? context->getCurrentFootnoteArea() : nullptr;
}

Area* XcssPageMaster::makeSidenoteArea()
{
    FContext* context = getFContext();
    return context ? context->getCurrentSidenoteArea() : nullptr;
}

} // namespace GyrEngine
