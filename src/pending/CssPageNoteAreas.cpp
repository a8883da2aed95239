// Provisional: the note areas of CSS pages, made by a nested run over the page's note-area master, come with the
// placement of CSS notes. Until then a footnote or side note on a CSS page goes into the context's current note area.
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"

namespace GyrEngine {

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
