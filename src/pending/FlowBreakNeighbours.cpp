// Provisional: what the flow's break search and split ask of footnotes, the relocation of out-of-line areas and
// the settings of repeated cells, until those are written: no footnote is kept with its citation or carried over,
// nothing out of line is relocated at a break, and a repeated cell formats its content again.
#include "areas/AbsoluteReferenceArea.h"
#include "common/ZuNames.h"
#include "pagination/FOPageSequence.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

bool AbsoluteReferenceArea::hasFootNoteArea(const Area*) const
{
    return false;
}

bool QmSettings::isCloneRepeatedCellContent() const
{
    return false;
}

bool FOPageSequence::relocateOutOfLineAreas(Area*, Area*, bool, bool, bool)
{
    return false;
}

} // namespace GyrEngine
