// Provisional: what the flow's break search and split ask of the footnotes of CSS pages and the settings of
// repeated cells, until those are written: no CSS footnote shares the flow, and a repeated cell formats its
// content again.
#include "areas/AbsoluteReferenceArea.h"
#include "common/ZuNames.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool QmSettings::isCloneRepeatedCellContent() const
{
    return false;
}

} // namespace GyrEngine
