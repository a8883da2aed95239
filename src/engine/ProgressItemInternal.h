// What the cursor's own source files share and nobody else uses: the two kinds of area that item walks pass over
// as if they were not there, and the side of an item's edge.
#pragma once

#include "areas/Area.h"
#include "areas/text/InlineArea.h"
#include "engine/ProgressItem.h"
#include "traits/QmSide.h"
#include "traits/QmSpace.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace GyrEngine::progress {

// Whether a line area is the empty line that CSS white-space processing leaves: no height, and only empty inline
// areas of no height.
bool isEmptyCssLine(const Area* line);
// The same for any area, asked at every step into an area: nearly every area is no line.
inline bool isEmptySkipLineArea(const Area* area)
{
    return area->isLineArea() && isEmptyCssLine(area);
}
// An empty anchor, wrapper, index-range start or inline area: nothing of it takes room.
bool isEmptySkipArea(const Area* area);
// The side an edge item stands on: before or start for an open item, after or end otherwise.
inline QmSide edgeSide(const ProgressItem& item)
{
    const bool open = item.getType() == ProgressItem::ItemType::Open;
    if (item.isInline())
        return open ? QmSide_start : QmSide_end;
    return open ? QmSide_before : QmSide_after;
}
// An area whose generating object marks it suppressed (the suppression trait).
inline bool isSuppressed(const Area* area)
{
    return area->hasFlag2(AreaFlag2::Skipped);
}

// Where the content of a block or inline area starts in its owner; zero for other areas.
const QmLengthRange& positionRange(const Area* area);
// Moves where the content of a block or inline area starts; other areas have no such position.
void setPositionRange(Area* area, const QmLengthRange& range);
// The leading (space-before or space-start) or trailing space of an area in the cursor's direction. The cursor
// asks this at nearly every step along a line: an inline area answers from its own spaces.
inline QmSpace edgeSpace(const Area* area, bool inlineDirection, bool leading)
{
    if (inlineDirection) {
        if (const auto* inlineArea = ZuCommonNS::zu_cast<InlineArea>(area))
            return inlineArea->inlineSpace(leading ? QmSide_start : QmSide_end);
        return area->getSpace(leading ? QmSide_start : QmSide_end);
    }
    return area->getSpace(leading ? QmSide_before : QmSide_after);
}
// getItemDim of an edge item whose space the caller has read as `space`.
QmLengthRange edgeDim(const ProgressItem& item, const QmSpace& space);
// The two CSS margin kinds.
inline bool isCssMarginSpace(const QmSpace& space)
{
    return space.kind == QmSpace::SSCssMarginAuto || space.kind == QmSpace::SSCssMarginKeep;
}

// The keep at `at` in a text prepared for break analysis, where the line-break rules leave the decision to the
// line-break iterator: `keep` at a boundary, Forbidden elsewhere; without an iterator only a place after white
// space is a boundary.
KeepStrength keepAtTextBoundary(icu::BreakIterator* lines, const UnicodeString& prepared, int at, KeepStrength keep);

} // namespace GyrEngine::progress
