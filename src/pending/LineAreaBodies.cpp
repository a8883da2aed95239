// Provisional: line areas, until lines, break search and total fit are written: a line takes no items,
// never breaks and refuses total fit.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/QmLang.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"

namespace GyrEngine {




int LineArea::checkExceptionWord(const UnicodeString&, int, ZuCommonNS::QmLang)
{
    return {};
}

bool LineArea::tryHyphenation(const TextArea*, ZuLength, const QmLengthRange&, int, int, UnicodeString&, UnicodeString&,
                              QmLengthRange&, const HyphenationTraitInfo&) const
{
    return {};
}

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
