// Emphasis marks as a run of their own, centred on the text they mark.
#include "areas/kinds/EmphasisArea.h"

namespace GyrEngine {

void EmphasisArea::setStartPosition(const Area* textRun)
{
    const ZuLength start =
        textRun->getPosition(QmSide(QmSide_start)) + 0.5f * (textRun->getIPDimRange().value - getIPDimRange().value);
    setPosition(QmSide(QmSide_start), start);
}

} // namespace GyrEngine
