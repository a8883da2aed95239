// Provisional: footnote stacking, until footnotes are written: footnotes stack as blocks.
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"

namespace GyrEngine {

ZuName FootnoteArea::getFootnoteStacking() const
{
    return ZuCommonNS::name::block;
}

ZuLength FootnoteArea::getInlineStartOffset() const
{
    return 0.0f;
}

} // namespace GyrEngine
