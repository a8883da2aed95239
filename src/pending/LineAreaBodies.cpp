// Provisional: line areas, until overflow handling is written: a line handles no overflow.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"

namespace GyrEngine {

ZuLength LineArea::getLineContentTextWidth(ZuLength* fixedWidth, ZuLength* maxIPDim, ZuLength* maxBPDim) const
{
    return {};
}

int LineArea::getSpaceCount(QmSpace::SSType kind) const
{
    return 0;
}

bool LineArea::replaceOverflow()
{
    return false;
}

bool LineArea::condenseOverflow()
{
    return false;
}

} // namespace GyrEngine
