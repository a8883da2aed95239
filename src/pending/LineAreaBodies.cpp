// Provisional: line areas, until total fit and overflow handling are written: a line refuses total fit and
// handles no overflow.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"

namespace GyrEngine {






PIStatus LineArea::breakingParagraphsIntoLines()
{
    return PIStatus::UnsupportedArea;
}

std::int64_t LineArea::increaseLbChars(FObject*)
{
    return {};
}

void LineArea::breakingParagraphsIntoLinesIssueError(PIStatus, const Area*) const {}

void LineArea::setParagraphItems(NewLineBreaking::ParagraphItems*) {}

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
