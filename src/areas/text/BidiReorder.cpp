// The visual order of a line: after the line is laid out in logical order, the runs of its areas at or above each
// level are mirrored, from level 1 (above the line's base) up (rule L2 of the Unicode Bidirectional Algorithm), and
// so is the content of inline areas inside a mirrored run. Areas keep their place in the area tree: only their
// positions on the line change.
#include "areas/AreaFlags.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "common/ZuWritingMode.h"
#include "traits/QmSide.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The start and end sides of the inline progression, as absolute sides: top and bottom in vertical modes.
struct InlineSides
{
    QmSide start;
    QmSide end;

    explicit InlineSides(ZuWritingMode mode)
        : start(ZuCommonNS::isVertical(mode) ? QmSide_top : QmSide_left),
          end(ZuCommonNS::isVertical(mode) ? QmSide_bottom : QmSide_right)
    {
    }
};

int levelOf(const Area* area, int fallback)
{
    const auto* bidi = zu_cast<BidiOverrideArea>(area);
    return bidi ? bidi->getBidiLevel() : fallback;
}

int baseLevelOf(const Area* container)
{
    if (const auto* bidi = zu_cast<BidiOverrideArea>(container); bidi && bidi->getBidiLevel() != 0)
        return bidi->getBidiLevel();
    return ZuCommonNS::isRightToLeft(container->getWritingMode()) ? 1 : 0;
}

// An inline whose content is empty (or holds only one such inline) takes no part in a run's bounds.
bool isEmptyArea(const Area* area)
{
    if (!area->hasFlag2(AreaFlag2::EmptyContent))
        return false;
    const Area* child = area->getFirstChildArea();
    return !child || (!child->getNextSiblingArea() && isEmptyArea(child));
}

Area* lastChildAreaOf(const Area* area)
{
    Area* last = area->getFirstChildArea();
    for (Area* next = last ? last->getNextSiblingArea() : nullptr; next; next = next->getNextSiblingArea())
        last = next;
    return last;
}

float spaceOn(const Area* area, QmSide side)
{
    const QmSpace space = area->getSpace(side);
    const float length = space.range.value;
    return space.suppressed || std::isnan(length) ? 0.0f : length;
}

// Shifts an area, and the content of a plain inline area with it, towards the end side.
void moveArea(Area* area, const InlineSides& sides, float distance)
{
    const float start = area->getPosition(sides.start);
    const float end = area->getPosition(sides.end);
    area->setPosition(sides.start, start + distance);
    area->setPosition(sides.end, end - distance);
    if (!area->isInline() || area->isTextArea() || area->isReferenceArea())
        return;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        moveArea(child, sides, distance);
}

// Mirrors the run of siblings from `first` to `last` inside the span they cover together: each area's start
// border edge lands where its end border edge was, measured from the other end of the span.
void reverseArea(Area* first, Area* last, const InlineSides& sides)
{
    const auto outerEdge = [](const Area* area, QmSide side) {
        return float(area->getPosition(side)) - float(area->getBorderPlusPadding(side)) - spaceOn(area, side);
    };
    const float spanStart = std::min(outerEdge(first, sides.start), outerEdge(last, sides.start));
    const float spanEnd = std::min(outerEdge(first, sides.end), outerEdge(last, sides.end));
    for (Area* area = first; area; area = area->getNextSiblingArea()) {
        if (first != last) {
            float startEdge = area->getBorderPlusPadding(sides.start);
            float endEdge = area->getBorderPlusPadding(sides.end);
            if (area->isCSS()) {
                startEdge += spaceOn(area, sides.start);
                endEdge += spaceOn(area, sides.end);
            }
            const float start = float(area->getPosition(sides.start)) - startEdge;
            const float end = float(area->getPosition(sides.end)) - endEdge;
            moveArea(area, sides, (spanStart - spanEnd) + (end - start));
        }
        if (area->isInline() && !area->isTextArea())
            if (Area* child = area->getFirstChildArea())
                reverseArea(child, lastChildAreaOf(area), sides);
        if (area == last)
            break;
    }
}

// One pass at `level` over the children of `container`, or, without a level, passes from the level above the
// container's base up until one mirrors nothing. True when some run was mirrored.
bool reorderBidiSub(Area* container, const InlineSides& sides, int level)
{
    const int base = baseLevelOf(container);
    // No resolved level lies deeper than this; a level read from elsewhere cannot make the passes go on for ever.
    constexpr int deepestLevel = 126;
    for (int at = level != 0 ? level : base + 1; at <= deepestLevel; ++at) {
        bool reversed = false;
        for (Area* child = container->getFirstChildArea(); child;) {
            Area* next = child->getNextSiblingArea();
            if (isEmptyArea(child)) {
                child = next;
                continue;
            }
            if (levelOf(child, base) < at) {
                const ZuName areaName = child->getAreaName();
                if (areaName == name::BidiOverride || areaName == name::Inline)
                    reversed = reorderBidiSub(child, sides, at) || reversed;
                child = next;
                continue;
            }
            // A run: the following areas at this level or above, empty ones included but never at its end.
            Area* last = child;
            for (; next && (isEmptyArea(next) || levelOf(next, base) >= at); next = next->getNextSiblingArea())
                if (!isEmptyArea(next))
                    last = next;
            reverseArea(child, last, sides);
            reversed = true;
            child = next;
        }
        if (level != 0 || !reversed)
            return reversed;
    }
    return level == 0;
}

} // namespace

void Bidi::reorderBidi(Area* line)
{
    if (line)
        reorderBidiSub(line, InlineSides(line->getWritingMode()), 0);
}

} // namespace GyrEngine
