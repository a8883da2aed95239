// Provisional: line areas, until overflow handling and the unbreakable words of total fit are written: a line
// handles no overflow and marks no word.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"

namespace GyrEngine {

bool LineArea::markUnbreakableWordAtBreakPos()
{
    return {};
}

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
