// Provisional: what areas answer through classes that come later. The table part of background set-up answers as
// for an area outside a table; CSS elements have no bookmark label yet; footnote reference
// areas do not yet lay their footnotes out again.
#include "areas/Area.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

namespace GyrEngine {

void Area::finishCssBookmarkTitle() {}

FObject* Area::tableCellBackgroundSetup(FObject* setup) const
{
    return setup;
}

ZuValue Area::cssBookmarkLabel() const
{
    return {};
}

// Footnote reference areas lay their footnotes out again with the numbers of the first layout.
std::optional<int> Area::renumberedFootnoteNumber(bool) const
{
    return std::nullopt;
}

} // namespace GyrEngine
