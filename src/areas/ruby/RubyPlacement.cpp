// Placing a ruby's annotations: each spread over its base by its alignment, wide ones taking the room over their
// neighbours before the containers are pushed apart, containers grown to hold what still sticks out, the overhang
// onto the text before the ruby, and last the base text placed in containers that grew.
#include "areas/AreaFlags.h"
#include "areas/ruby/RubyArea.h"
#include "areas/ruby/RubyContainerArea.h"
#include "areas/ruby/RubyTextArea.h"
#include "areas/text/TextArea.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool hasEdge(RubyAlign align, RubyAlign edge)
{
    // The edge is a value within the mask, and the distribution bits share the same word, so the
    // masked part is compared as a whole.
    return (align & RubyAlignBits::EdgeMask) == edge;
}

} // namespace

void RubyArea::RubyOffsetSpace::getRubyOffsetSpace(RubyAlign align, int count, ZuLength extra,
                                                   ZuLength maximumEdgeSpace)
{
    using namespace RubyAlignBits;
    // Whichever case applies, start, end and the `count - 1` gaps between characters add up to
    // `extra`. Later steps rely on this when they move an annotation by adding to one end what
    // they take from the other.
    start = 0.0f;
    end = 0.0f;
    between = 0.0f;
    const RubyAlign distribution = align & DistributionMask;
    const auto byEdge = [&] {
        if (hasEdge(align, Start))
            end = extra;
        else if (hasEdge(align, End))
            start = extra;
        else
            start = end = extra * 0.5f;
    };
    // A negative `extra` means the text is wider than its base. Characters are not squeezed
    // together then; the excess sticks out instead. With -6, a distributing alignment gives -3 on
    // both sides, and a start alignment gives 0 and -6.
    if (count < 1 || extra < 0.0f) {
        if (distribution)
            start = end = extra * 0.5f;
        else
            byEdge();
        return;
    }
    // A single character has no gap to widen, and dividing by `count - 1` would divide by zero, so
    // it goes to the edge rule.
    if (distribution == DistributeLetter && count > 1) {
        between = extra / float(count - 1);
    } else if (distribution == DistributeSpace || distribution == LineEdge) {
        between = extra / float(count);
        start = end = between * 0.5f;
        // Edge space above the maximum goes back between the characters. For 3 characters and 12
        // extra, the gaps are 4 and the edges 2; with a maximum of 1, the gaps become (12 - 2) / 2
        // = 5.
        if (count > 1 && start > maximumEdgeSpace) {
            start = end = maximumEdgeSpace;
            between = (extra - maximumEdgeSpace * 2.0f) / float(count - 1);
        }
    } else {
        byEdge();
    }
}

// --- Small steps on the records.

ZuLength RubyArea::annotationEm(std::size_t index) const
{
    // A container without an annotation has an em of zero, so the limits that keep one em over the
    // base ask nothing of it.
    const RubyTextArea* text = m_containerInfos[index].text;
    return text ? text->rubyEm : ZuLength(0.0f);
}

ZuLength RubyArea::containerPosition(std::size_t index) const
{
    return m_containerInfos[index].container->getPosition(QmSide(QmSide_start));
}

ZuLength RubyArea::containerWidth(std::size_t index) const
{
    return m_containerInfos[index].container->getIPDimRange().value;
}

void RubyArea::setContainerWidth(std::size_t index, ZuLength width)
{
    RubyContainerArea* container = m_containerInfos[index].container;
    // The fixed range and the flag are set together. Neither the containers after this one nor its
    // reference area move, so callers shift those themselves.
    container->setIPDimRange(QmLengthRange::fixed(width));
    container->setFlag(AreaFlag::FixedIPDim);
}

void RubyArea::moveContainer(std::size_t index, ZuLength delta)
{
    RubyContainerArea* container = m_containerInfos[index].container;
    container->setPosition(QmSide(QmSide_start), container->getPosition(QmSide(QmSide_start)) + delta);
}

void RubyArea::moveContainersFrom(std::size_t index, ZuLength delta)
{
    // An index just past the last record moves nothing, and callers use this when they pass the
    // container after the last one.
    for (std::size_t i = index; i < m_containerInfos.size(); ++i)
        moveContainer(i, delta);
}

void RubyArea::placeAnnotation(std::size_t index)
{
    const RubyContainerInfo& info = m_containerInfos[index];
    setTextPosition(info.firstText, info.offsetSpace.start, 0.0f);
}

// --- The second half of the layout.

void RubyArea::placeAnnotations()
{
    // The order of the steps matters. Collisions and overflow are settled first in offsets and
    // container positions, the gaps this leaves are then turned into container widths, and only
    // after that can the overhang, the base and the ruby's own width be worked out. At least one
    // record is needed, as the steps use the first and last one without a test.
    bool anyWide = false;
    for (RubyContainerInfo& info : m_containerInfos) {
        const ZuLength extra = info.baseWidth - info.textWidth;
        anyWide = anyWide || extra < 0.0f;
        info.offsetSpace.getRubyOffsetSpace(info.align, info.textCount, extra,
                                            info.text ? info.text->maximumEdgeSpace : ZuLength::autoLength());
        setTextPosition(info.firstText, info.offsetSpace.start, info.offsetSpace.between);
    }
    // Without an annotation wider than its base, no two annotations can overlap, so the three
    // collision steps are skipped.
    if (anyWide) {
        // Each pass moves annotations into free room. The second starts from what the first left
        // behind, and what neither could settle is solved by moving the containers themselves.
        bool resolved = true;
        resolveCollisionsBackwards(resolved);
        if (!resolved && !resolveCollisionsForwards())
            pushOverlapsApart();
    }
    moveLeadingOverflow();
    moveTrailingOverflow();
    growContainers();
    applyStartSideOverhang();
    arrangeBaseTextPosition();
    settleWidth();
}

// Works through the neighbouring pairs from the last to the first. Two annotations overlap when
// the end offset of the first and the start offset of the second add up to less than zero. A pair
// that finds no room clears `all`, and the rest are still tried.
void RubyArea::resolveCollisionsBackwards(bool& all)
{
    for (std::size_t c = m_containerInfos.size() - 1; c >= 1; --c) {
        const std::size_t p = c - 1;
        RubyOffsetSpace& cur = m_containerInfos[c].offsetSpace;
        RubyOffsetSpace& prev = m_containerInfos[p].offsetSpace;
        if (!(cur.start + prev.end < 0.0f))
            continue;
        // The later annotation sticks out towards the earlier one itself, so it has no spare room
        // at its start to give.
        if (cur.start < 0.0f) {
            all = false;
            continue;
        }
        // The later annotation has to start where the earlier one ends: an end offset of -4 asks
        // for a start offset of 4.
        ZuLength target = -prev.end;
        ZuLength lead = 0.0f;
        if (p != 0 && hasEdge(m_containerInfos[p].align, RubyAlignBits::Start) && target > 0.0f && prev.start < 0.0f) {
            // An annotation aligned to the start that was shifted back earlier is brought home to
            // the start of its base if the next one can make way. With offsets -1 and -4, `lead`
            // is 1 and the next annotation is asked to start at 5 instead of 4.
            const ZuLength t = prev.start + prev.end;
            if (annotationEm(c) >= -t) {
                lead = prev.end - t;
                target = -t;
            }
        }
        if (!rubyIntrusionNext(int(c), target, false)) {
            // The second try settles for less and keeps one em of the annotation over its own
            // base. The overlap that remains is handled below.
            target = m_containerInfos[c].baseWidth - annotationEm(c);
            if (!rubyIntrusionNext(int(c), target, false)) {
                all = false;
                continue;
            }
        }
        // The part of the overlap that was not resolved, negative when the move fell short. With
        // an end offset of -4 and a target cut to 2 it is -2. The first container stays and all
        // those after it move on by 2; any other moves back by 2 itself, which carries the overlap
        // to the pair the loop takes next.
        const ZuLength rest = target + prev.end;
        if (rest != 0.0f) {
            prev.end = prev.end - rest;
            if (p == 0) {
                moveContainersFrom(c, lead - rest);
            } else {
                prev.start = prev.start + rest;
                moveContainer(p, rest - lead);
            }
            if (lead != 0.0f)
                if (TextArea* text = m_containerInfos[p].firstText)
                    setTextPosition(text, text->getPosition(QmSide(QmSide_start)) + lead, 0.0f);
        }
    }
}

bool RubyArea::resolveCollisionsForwards()
{
    bool all = true;
    for (std::size_t i = 0; i + 1 < m_containerInfos.size(); ++i) {
        RubyOffsetSpace& cur = m_containerInfos[i].offsetSpace;
        RubyOffsetSpace& next = m_containerInfos[i + 1].offsetSpace;
        if (!(next.start + cur.end < 0.0f))
            continue;
        // The mirror of the backward pass: an annotation that sticks out at its own end cannot
        // make way by moving back.
        if (cur.end < 0.0f) {
            all = false;
            continue;
        }
        ZuLength target = -next.start;
        if (!rubyIntrusionPrev(int(i), target, false)) {
            target = m_containerInfos[i].baseWidth - annotationEm(i);
            if (!rubyIntrusionPrev(int(i), target, false)) {
                all = false;
                continue;
            }
        }
        // A start offset of -4 with a target cut to 2 leaves -2, so the next container moves on by
        // 2. Its end offset drops by the same amount, which hands the overlap to the following
        // pair; the last container has none, so its end is left alone.
        const ZuLength rest = target + next.start;
        if (rest != 0.0f) {
            next.start = next.start - rest;
            if (i + 1 != m_containerInfos.size() - 1)
                next.end = next.end + rest;
            moveContainer(i + 1, -rest);
        }
    }
    return all;
}

void RubyArea::pushOverlapsApart()
{
    ZuLength sum = 0.0f;
    for (std::size_t i = 0; i + 1 < m_containerInfos.size(); ++i) {
        const ZuLength overlap = m_containerInfos[i + 1].offsetSpace.start + m_containerInfos[i].offsetSpace.end;
        // The sum carries on, because each container has to move by all the overlaps before it.
        // Overlaps of 2 and 3 move the second container by 2 and the third by 5. The offsets stay
        // as they were, and growContainers reads them together with the new gaps.
        if (overlap < 0.0f)
            sum = sum - overlap;
        if (sum > 0.0f)
            moveContainer(i + 1, sum);
    }
}

// Positions in the two overflow passes are taken from the ruby's start, like the records' widths.
void RubyArea::moveLeadingOverflow()
{
    const ZuLength origin = getPosition(QmSide(QmSide_start));
    ZuLength prevEnd = 0.0f;
    for (std::size_t i = 0; i < m_containerInfos.size(); ++i) {
        const RubyContainerInfo& info = m_containerInfos[i];
        const ZuLength oldStart = info.offsetSpace.start;
        const ZuLength position = containerPosition(i) - origin;
        // Only the first annotation, or one with a gap before its container, is looked at.
        // Otherwise what sticks out lies over the neighbouring base and needs no room of its own.
        if (oldStart < 0.0f && (i == 0 || prevEnd < position)) {
            ZuLength target = 0.0f;
            if (rubyIntrusionNext(int(i), target, true)) {
                // The annotation has moved later within its container by what stuck out, so
                // pulling the container back by the same amount leaves the annotation in place and
                // closes the gap. The first container stays, as it sits at the ruby's start.
                if (i != 0)
                    moveContainersFrom(i, oldStart);
                prevEnd = prevEnd + info.baseWidth;
                continue;
            }
        }
        prevEnd = position + info.baseWidth;
    }
}

void RubyArea::moveTrailingOverflow()
{
    // Runs from the last container to the first, since pulling the following ones back must not
    // disturb containers still to be looked at.
    for (std::size_t i = m_containerInfos.size(); i-- > 0;) {
        const RubyContainerInfo& info = m_containerInfos[i];
        const ZuLength oldEnd = info.offsetSpace.end;
        if (!(oldEnd < 0.0f))
            continue;
        const bool last = i + 1 == m_containerInfos.size();
        if (!last && !(containerPosition(i) + info.baseWidth < containerPosition(i + 1)))
            continue;
        // A target of zero asks for an annotation that ends with its base. If it can move back
        // that far, the containers after it close up by what had stuck out.
        ZuLength target = 0.0f;
        if (rubyIntrusionPrev(int(i), target, true))
            moveContainersFrom(i + 1, oldEnd);
    }
}

void RubyArea::growContainers()
{
    const std::size_t count = m_containerInfos.size();
    const ZuLength firstStart = m_containerInfos.front().offsetSpace.start;
    if (firstStart < 0.0f) {
        // An annotation that starts at -3 widens a container of 10 to 13. The reference area moves
        // in by 3, so the base stays under the same part of the annotation, and all later
        // containers move on by 3.
        const ZuLength grow = -firstStart;
        setContainerWidth(0, containerWidth(0) + grow);
        if (Area* reference = m_containerInfos.front().containerReference)
            reference->setPosition(QmSide(QmSide_start), reference->getPosition(QmSide(QmSide_start)) + grow);
        moveContainersFrom(1, grow);
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // What the earlier steps left between two containers is given to the one whose annotation
        // needs it, so that the containers touch again.
        const ZuLength gap = containerPosition(i + 1) - (containerPosition(i) + containerWidth(i));
        if (!(gap > 0.0f))
            continue;
        const RubyOffsetSpace& cur = m_containerInfos[i].offsetSpace;
        const RubyOffsetSpace& next = m_containerInfos[i + 1].offsetSpace;
        Area* nextReference = m_containerInfos[i + 1].containerReference;
        if (next.start >= 0.0f) {
            setContainerWidth(i, containerWidth(i) + gap);
        } else if (cur.end < 0.0f) {
            // Both annotations stick out into the gap, so each container takes its own part. With
            // offsets of -2 and -3, the first grows by 2, and the second grows by 3, moves back by
            // 3 and sets its reference area at 3, which keeps its base in place.
            setContainerWidth(i, containerWidth(i) - cur.end);
            setContainerWidth(i + 1, containerWidth(i + 1) - next.start);
            moveContainer(i + 1, next.start);
            if (nextReference)
                nextReference->setPosition(QmSide(QmSide_start), -next.start);
        } else {
            setContainerWidth(i + 1, containerWidth(i + 1) + gap);
            moveContainer(i + 1, -gap);
            if (nextReference)
                nextReference->setPosition(QmSide(QmSide_start), gap);
        }
    }
    // Nothing in the ruby follows the last container, so growing it is enough.
    const ZuLength lastEnd = m_containerInfos.back().offsetSpace.end;
    if (lastEnd < 0.0f)
        setContainerWidth(count - 1, containerWidth(count - 1) - lastEnd);
}

void RubyArea::applyStartSideOverhang()
{
    RubyContainerInfo& first = m_containerInfos.front();
    if (first.offsetSpace.start > 0.0f)
        return;
    // The value from an earlier layout must not stay, since several early returns follow and later
    // steps add it into their widths.
    m_startOverhang.applied = 0.0f;
    const bool center = hasEdge(m_align, RubyAlignBits::Center);
    if (!center && !hasEdge(m_align, RubyAlignBits::End))
        return;
    ZuLength allowed = getStartSideOverhang(getFObject());
    if (!(allowed > 0.0f))
        return;

    if (center) {
        // A ruby with a single container, or whose first base has fewer than two characters, may
        // push the whole excess out before the base. With more containers and a longer first base,
        // only what already sticks out there may go.
        const ZuLength limit = m_containerInfos.size() == 1 || first.baseCount < 2
                                   ? ZuLength(m_totalInfo.textWidth - m_totalInfo.baseWidth)
                                   : ZuLength(-first.offsetSpace.start);
        allowed = std::min(allowed, limit);
        if (!(allowed > 0.0f))
            return;
        ZuLength a = -allowed;
        // The call may raise `a` to keep one em over the base, so its result is what gets applied,
        // not the amount first allowed.
        if (!rubyOverhangStart(0, a) || !(a < 0.0f))
            return;
        m_startOverhang.applied = a;
        // With a base of 10, a container of 16 and `a` at -4, the container shrinks to 12 and the
        // base sits at 1. The annotation is then placed at -5 from the reference area, which is 4
        // before the container.
        const ZuLength width = std::max<ZuLength>(a + containerWidth(0), first.baseWidth);
        setContainerWidth(0, width);
        const ZuLength referenceOffset = (width - first.baseWidth) * 0.5f;
        if (first.containerReference)
            first.containerReference->setPosition(QmSide(QmSide_start), referenceOffset);
        setTextPosition(first.firstText, a - referenceOffset, 0.0f);
        // The first container has a new width, so those after it are placed again. With one
        // container this does nothing.
        relayoutContainers(1, 0.0f, 0.0f);
        return;
    }

    allowed = std::min<ZuLength>(allowed, -first.offsetSpace.start);
    if (!(allowed > 0.0f))
        return;
    m_startOverhang.applied = -allowed;
    const ZuLength width = containerWidth(0) - allowed;
    setContainerWidth(0, width);
    // With the end alignment the base is pushed to the far end of the narrower container, so all
    // the room that is left lies before it.
    const ZuLength r = width - first.baseWidth;
    if (first.containerReference)
        first.containerReference->setPosition(QmSide(QmSide_start), r);
    // After this correction the start offset equals the negated sum of `allowed` and `r`, so the
    // annotation begins exactly `allowed` before the container, even if the container had also
    // been widened on its other side.
    const ZuLength z = allowed + r + first.offsetSpace.start;
    first.offsetSpace.end = first.offsetSpace.end + z;
    first.offsetSpace.start = first.offsetSpace.start - z;
    placeAnnotation(0);
    moveContainersFrom(1, -allowed);
}

// Lays the containers from `from` on out again, each where the one before it ends: a container is as wide as its
// base plus what its annotation sticks out on each side and its neighbour's annotation leaves uncovered there. The
// first container adds `firstStart` to its start part, the last adds `lastEnd` to its end part.
void RubyArea::relayoutContainers(std::size_t from, ZuLength firstStart, ZuLength lastEnd)
{
    const std::size_t count = m_containerInfos.size();
    for (std::size_t i = from; i < count; ++i) {
        const RubyContainerInfo& info = m_containerInfos[i];
        const RubyOffsetSpace& space = info.offsetSpace;
        ZuLength startPart = space.start < 0.0f ? ZuLength(-space.start) : ZuLength(0.0f);
        if (i == 0)
            startPart = startPart + firstStart;
        else
            startPart = startPart - std::max<ZuLength>(m_containerInfos[i - 1].offsetSpace.end, 0.0f);
        ZuLength endPart = space.end < 0.0f ? ZuLength(-space.end) : ZuLength(0.0f);
        if (i + 1 == count)
            endPart = endPart + lastEnd;
        else
            endPart = endPart - std::max<ZuLength>(m_containerInfos[i + 1].offsetSpace.start, 0.0f);
        // A neighbour that leaves more uncovered than is needed must not make the container
        // narrower than its base.
        startPart = std::max<ZuLength>(startPart, 0.0f);
        endPart = std::max<ZuLength>(endPart, 0.0f);
        // The container before has its new width by now, which is why the loop has to run upwards.
        if (i > 0)
            info.container->setPosition(QmSide(QmSide_start), containerPosition(i - 1) + containerWidth(i - 1));
        setContainerWidth(i, info.baseWidth + startPart + endPart);
        if (info.containerReference)
            info.containerReference->setPosition(QmSide(QmSide_start), startPart);
    }
}

void RubyArea::settleWidth()
{
    const ZuLength start = getPosition(QmSide(QmSide_start));
    const std::size_t last = m_containerInfos.size() - 1;
    // Container positions are in the same coordinates as the ruby's own, so its start is taken off
    // to get a width.
    setIPDimRange(QmLengthRange::fixed(containerPosition(last) + containerWidth(last) - start));
    setFlag(AreaFlag::FixedIPDim);
}

// --- Moving an annotation into its neighbours' room.

bool RubyArea::rubyIntrusionNext(int index, ZuLength& target, bool strict)
{
    const std::size_t i = std::size_t(index);
    RubyContainerInfo& info = m_containerInfos[i];
    RubyOffsetSpace& space = info.offsetSpace;
    // `target` is the start offset wanted. Outside strict mode, an annotation that already sticks
    // out at its start is refused, while the overflow passes use strict mode to pull in just such
    // an annotation.
    if (!strict && space.start < 0.0f)
        return false;
    ZuLength need = target - space.start;
    const bool last = i + 1 == m_containerInfos.size();
    if (!last) {
        const ZuLength room = space.end + m_containerInfos[i + 1].offsetSpace.start;
        if (need > room) {
            // Moving that far would leave less than one em over the own base. Strict callers need
            // the exact target and get false; others get the target cut down and read it back.
            if (target + annotationEm(i) > info.baseWidth) {
                if (strict)
                    return false;
                target = info.baseWidth - annotationEm(i);
                need = target - space.start;
            }
            // The next annotation is asked to start where this one will end. Each level changes
            // its record only after the one beyond has agreed, so a refusal anywhere along the
            // chain leaves all of them unmoved.
            ZuLength nextTarget = need - space.end;
            if (!rubyIntrusionNext(index + 1, nextTarget, strict))
                return false;
        }
    } else if (need > space.end && need != 0.0f) {
        return false;
    }
    if (need == 0.0f)
        return true;
    // With offsets of 2 and 2 and a target of 4, the annotation moves by 2 and ends with offsets
    // of 4 and 0. The sum does not change.
    space.end = space.end - need;
    space.start = space.start + need;
    placeAnnotation(i);
    return true;
}

bool RubyArea::rubyIntrusionPrev(int index, ZuLength& target, bool strict)
{
    const std::size_t i = std::size_t(index);
    RubyContainerInfo& info = m_containerInfos[i];
    RubyOffsetSpace& space = info.offsetSpace;
    // The mirror of rubyIntrusionNext, with `target` as the end offset wanted. The chain runs back
    // to the first container, which has nobody before it to ask and fails when its own room is too
    // small.
    if (!strict && space.end < 0.0f)
        return false;
    ZuLength need = target - space.end;
    ZuLength room = space.start;
    if (i > 0)
        room = room + m_containerInfos[i - 1].offsetSpace.end;
    if (need > room) {
        if (i == 0)
            return false;
        if (target + annotationEm(i) > info.baseWidth) {
            if (strict)
                return false;
            target = info.baseWidth - annotationEm(i);
            need = target - space.end;
        }
        // The annotation before is asked to end where this one will start, again before anything
        // is changed here.
        ZuLength previousTarget = need - space.start;
        if (!rubyIntrusionPrev(index - 1, previousTarget, strict))
            return false;
    }
    space.end = space.end + need;
    space.start = space.start - need;
    placeAnnotation(i);
    return true;
}

// --- Base placement.

void RubyArea::arrangeBaseTextPosition()
{
    // `wideText` adds up the widths of annotations wider than their bases, and `shortfall` adds up
    // what they stick out by after free room and overhangs are taken off. Their ratio later shares
    // the extra width out among the wide ones.
    ZuLength wideText = 0.0f;
    for (const RubyContainerInfo& info : m_containerInfos)
        if (info.textWidth > info.baseWidth)
            wideText = wideText + info.textWidth;
    ZuLength shortfall = 0.0f;
    const std::size_t count = m_containerInfos.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const ZuLength e = m_containerInfos[i].offsetSpace.end;
        const ZuLength s = m_containerInfos[i + 1].offsetSpace.start;
        // Both tests hold only where the two offsets add up to less than zero. An end of 2 beside
        // a start of -5 adds 3.
        if ((e > 0.0f && e < -s) || (e <= 0.0f && s < -e))
            shortfall = shortfall - (e + s);
    }
    const ZuLength lastEnd = m_containerInfos.back().offsetSpace.end;
    if (lastEnd < 0.0f)
        shortfall = shortfall - (lastEnd - m_endOverhang.applied);
    // No base is narrower than its annotation, so the bases already fill their containers.
    if (!(wideText > 0.0f))
        return;

    if (count == 1) {
        RubyContainerInfo& info = m_containerInfos.front();
        // The overhangs are negative, so the container is as wide as the part of the annotation
        // that stays inside it: 16 with overhangs of -2 and -1 gives 13.
        setContainerWidth(0, m_endOverhang.applied + m_startOverhang.applied + info.textWidth);
        RubyOffsetSpace& space = info.offsetSpace;
        // From here on this record's offsets describe the base within its container, no longer the
        // annotation over its base. With a base of 10 in that container of 13, 3 is spread by the
        // ruby's alignment.
        space.getRubyOffsetSpace(m_align, info.baseCount,
                                 (info.textWidth - info.baseWidth) + m_startOverhang.applied + m_endOverhang.applied,
                                 ZuLength::autoLength());
        if (hasEdge(info.align, RubyAlignBits::Center)) {
            const ZuLength d = m_startOverhang.applied - m_endOverhang.applied;
            ZuLength correction = 0.0f;
            if (d < 0.0f && m_startOverhang.neighbourKind == RubyNeighbour::ClosingBracket)
                correction = d;
            else if (d > 0.0f && m_endOverhang.neighbourKind == RubyNeighbour::OpeningBracket)
                correction = -d;
            space.start = space.start + correction * 0.5f;
        }
        if (info.containerReference)
            info.containerReference->setPosition(QmSide(QmSide_start), space.start);
        if (auto* text = zu_cast<TextArea>(info.firstBaseItem)) {
            // The returned width of the spread base becomes the width of the reference area, so
            // the two agree.
            const ZuLength width = setTextPosition(text, 0.0f, space.between);
            if (info.containerReference)
                info.containerReference->setIPDimRange(QmLengthRange::fixed(width));
        }
        // The reference area starts at `space.start`, so taking that off puts the annotation at
        // its start overhang as counted from the container.
        setTextPosition(info.firstText, m_startOverhang.applied - space.start, 0.0f);
        return;
    }

    const ZuLength firstStart = m_containerInfos.front().offsetSpace.start;
    if (firstStart < 0.0f)
        shortfall = shortfall - (firstStart - m_startOverhang.applied);
    const bool centred = hasEdge(m_align, RubyAlignBits::Center);
    ZuLength placed = 0.0f;
    ZuLength used = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const RubyContainerInfo& info = m_containerInfos[i];
        ZuLength shift = 0.0f;
        if (info.textWidth <= info.baseWidth || hasEdge(m_align, RubyAlignBits::Start))
            shift = 0.0f;
        else if (hasEdge(m_align, RubyAlignBits::End))
            shift = containerWidth(i) - info.baseWidth;
        else
            shift = (shortfall / wideText) * info.textWidth * 0.5f;
        const ZuLength referencePosition =
            info.containerReference ? info.containerReference->getPosition(QmSide(QmSide_start)) : ZuLength(0.0f);
        // The even shares do not match the container widths one by one, so the base also moves by
        // the difference between the width used so far and the width of the containers so far. The
        // text sits inside the reference area, whose offset is therefore taken off.
        if (auto* text = zu_cast<TextArea>(info.firstBaseItem))
            setTextPosition(text, (used - placed) + shift - referencePosition, 0.0f);
        // For the other alignments both sums stay zero, and each base is placed from its own
        // container alone.
        if (centred) {
            placed = placed + containerWidth(i);
            used = used + info.baseWidth + shift * 2.0f;
        }
    }
}

} // namespace GyrEngine
