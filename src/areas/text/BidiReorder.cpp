// The visual order of a line: after the line is laid out in logical order, the runs of its areas at or above each
// level are mirrored, from level 1 (above the line's base) up (rule L2 of the Unicode Bidirectional Algorithm), and
// so is the content of inline areas inside a mirrored run. Areas keep their place in the area tree: only their
// positions on the line change.
#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/kinds/BidiOverrideArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "common/ZuWritingMode.h"
#include "traits/QmSide.h"
#include "traits/QmSpace.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The line being put in visual order: the start and end sides of its inline progression, as absolute sides (top and
// bottom in vertical modes), and where its areas stand along it. An inline area with no line area between it and
// this line stands on it, and its position is read and written against the line directly: on a line of inlines
// nested deep, looking for the line from each area at each read would cost as much as the nesting is deep.
class VisualLine
{
public:
    VisualLine(const LineArea* line, ZuWritingMode mode)
        : start(ZuCommonNS::isVertical(mode) ? QmSide_top : QmSide_left),
          end(ZuCommonNS::isVertical(mode) ? QmSide_bottom : QmSide_right), m_line(line)
    {
    }

    const QmSide start;
    const QmSide end;

    // An area's position; `onLine` when it stands on the line.
    float position(const Area* area, QmSide side, bool onLine) const
    {
        if (const InlineArea* inlineArea = m_line && onLine ? zu_cast<InlineArea>(area) : nullptr)
            return inlineArea->getPositionOnLine(*m_line, side);
        return area->getPosition(side);
    }

    void setPosition(Area* area, QmSide side, float length, bool onLine) const
    {
        if (InlineArea* inlineArea = m_line && onLine ? zu_cast<InlineArea>(area) : nullptr)
            inlineArea->setPositionOnLine(*m_line, side, length);
        else
            area->setPosition(side, length);
    }

    // Whether the children of an area stand on the line.
    static bool childrenOnLine(const Area* area, bool onLine) { return onLine && !area->isLineArea(); }

private:
    const LineArea* m_line; // null when the areas are not put in order on a line area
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

// The anchor of a float taken into the line: it stands at the line's left end whatever the line's direction, and
// takes no room there, so it takes no part in a run's bounds either.
bool isFloatAnchor(const Area* area)
{
    return area->getAreaName() == name::InlineAnchor && area->hasFlag(AreaFlag::AnchorsFloat) &&
           !area->getFirstChildArea() && !(area->getIPDimRange().value > 0.0f);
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

// Shifts an area towards the end side.
void shiftArea(Area* area, const VisualLine& line, float distance, bool onLine)
{
    const float start = line.position(area, line.start, onLine);
    const float end = line.position(area, line.end, onLine);
    line.setPosition(area, line.start, start + distance, onLine);
    line.setPosition(area, line.end, end - distance, onLine);
}

// How far an area is shifted by the mirrors above it: the content of a plain inline area moves with it, while the
// content of a text or reference area stays where it is.
struct Shift
{
    float distance = 0.0f;
    bool moved = false; // some mirror above moved the area, even by nothing

    Shift plus(float more) const { return {distance + more, true}; }
};

// Mirrors the run of siblings from `first` to `last` inside the span they cover together: each area's start
// border edge lands where its end border edge was, measured from the other end of the span. `inherited` is the shift
// that the mirrors of the areas around the run have given them and not yet applied: a mirror reads only the
// distances between siblings, which a shift they share leaves as they are, so each area is shifted once, by the sum
// of what moves it, and a run nested deep costs no more than its areas. `onLine` when the run stands on the line.
void reverseArea(Area* first, Area* last, const VisualLine& line, Shift inherited, bool onLine)
{
    const auto outerEdge = [&](const Area* area, QmSide side) {
        return line.position(area, side, onLine) - float(area->getBorderPlusPadding(side)) - spaceOn(area, side);
    };
    // The span is bounded by the areas that take room on the line: one bounded by a float's anchor at the line's
    // left end put the text of a right-to-left line's run as far left of the line as the anchor stood from it.
    const Area* from = first;
    while (from != last && isFloatAnchor(from))
        from = from->getNextSiblingArea();
    const Area* to = last;
    while (to != from && isFloatAnchor(to))
        to = to->getPreviousSiblingArea();
    const float spanStart = std::min(outerEdge(from, line.start), outerEdge(to, line.start));
    const float spanEnd = std::min(outerEdge(from, line.end), outerEdge(to, line.end));
    for (Area* area = first; area; area = area->getNextSiblingArea()) {
        Shift shift = inherited;
        if (first != last) {
            float startEdge = area->getBorderPlusPadding(line.start);
            float endEdge = area->getBorderPlusPadding(line.end);
            if (area->isCSS()) {
                startEdge += spaceOn(area, line.start);
                endEdge += spaceOn(area, line.end);
            }
            const float start = line.position(area, line.start, onLine) - startEdge;
            const float end = line.position(area, line.end, onLine) - endEdge;
            shift = shift.plus((spanStart - spanEnd) + (end - start));
        }
        if (shift.moved)
            shiftArea(area, line, shift.distance, onLine);
        if (area->isInline() && !area->isTextArea())
            if (Area* child = area->getFirstChildArea())
                reverseArea(child, lastChildAreaOf(area), line, area->isReferenceArea() ? Shift{} : shift,
                            VisualLine::childrenOnLine(area, onLine));
        if (area == last)
            break;
    }
}

// One pass at `level` over the children of `container`, or, without a level, passes from the level above the
// container's base up until one mirrors nothing. True when some run was mirrored. The container is the line or an
// inline on it.
bool reorderBidiSub(Area* container, const VisualLine& line, int level)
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
                    reversed = reorderBidiSub(child, line, at) || reversed;
                child = next;
                continue;
            }
            // A run: the following areas at this level or above, empty ones included but never at its end.
            Area* last = child;
            for (; next && (isEmptyArea(next) || levelOf(next, base) >= at); next = next->getNextSiblingArea())
                if (!isEmptyArea(next))
                    last = next;
            reverseArea(child, last, line, Shift{}, true);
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
        reorderBidiSub(line, VisualLine(zu_cast<LineArea>(line), line->getWritingMode()), 0);
}

} // namespace GyrEngine
