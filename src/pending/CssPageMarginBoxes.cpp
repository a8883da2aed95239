// Provisional: the page-margin boxes and the note areas of CSS pages come with margin-box making. Until then a
// page gets no margin box, a footnote or side note on a CSS page has the context's current note area, and no
// positioned box's notes move with content.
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

bool XcssPageMaster::deleteAbsolutePositionFootnote(FlowReferenceArea*)
{
    return false;
}

bool XcssPageMaster::deleteAbsolutePositionSidenote(FlowReferenceArea*)
{
    return false;
}

bool XcssPageMaster::deleteAbsolutePositionNote(FlowReferenceArea*, Area*)
{
    return false;
}

} // namespace GyrEngine
