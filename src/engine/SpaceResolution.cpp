// Space resolution: the spaces that touch across edges without border or padding become one.
//
// A run is the sequence of edge items ending at the item being resolved whose spaces meet. In an XSL-FO document
// the run keeps one space, chosen by precedence and then by optimum (or every forcing space), and conditional
// spaces vanish at the start and end of a reference area and at a break. In a CSS document block margins collapse
// instead: the largest positive and the most negative margin add up, and an empty block lets the margins on both
// of its sides collapse through it. Losing spaces are marked suppressed rather than changed, so that a later
// resolution of the same run can start over from them; afterwards the run is laid out again from its start.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/SpanReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "engine/ProgressItemInternal.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

namespace {

constexpr std::int32_t s_nearForce = QmSpace::s_nearForcePrecedence;

bool isEdge(const ProgressItem& item)
{
    return item.getArea() && (item.getType() == Type::Open || item.getType() == Type::Close);
}

bool isOpen(const ProgressItem& item)
{
    return item.getType() == Type::Open;
}

// The space an edge item carries; a default space for any other item. Read for nearly every edge a line adds, and
// for both edges of a pair: made in place, where the caller keeps it, without a call.
[[gnu::always_inline]] inline QmSpace spaceOf(const ProgressItem& item)
{
    if (!isEdge(item))
        return {};
    return progress::edgeSpace(item.getArea(), item.isInline(), isOpen(item));
}

// The same bits, so that NaN equals NaN and 0 differs from -0: a write that leaves every bit as it was changes
// nothing.
bool sameBits(ZuLength a, ZuLength b)
{
    return std::bit_cast<std::uint32_t>(float(a)) == std::bit_cast<std::uint32_t>(float(b));
}

bool sameBits(const QmSpace& a, const QmSpace& b)
{
    return sameBits(a.range.value, b.range.value) && sameBits(a.range.minimum, b.range.minimum) &&
           sameBits(a.range.optimum, b.range.optimum) && sameBits(a.range.maximum, b.range.maximum) &&
           a.precedence == b.precedence && a.kind == b.kind && a.discard == b.discard && a.suppressed == b.suppressed &&
           a.maximumWasAuto == b.maximumWasAuto && a.keep == b.keep && a.autoConditionality == b.autoConditionality &&
           sameBits(a.initialOptimum, b.initialOptimum);
}

// Writes back a space read with spaceOf, exactly as it is; `current` is the space as it was read. Assigning a
// space whose automatic maximum was filled in adds the stretch that the old space had on top of its maximum; that
// is taken off beforehand here, since resolution only marks and adjusts the space it read. Answers whether the
// space was written.
bool storeSpace(const ProgressItem& item, QmSpace space, const QmSpace& current)
{
    Area* area = item.getEditableArea();
    if (space.maximumWasAuto && !std::isnan(float(space.range.maximum))) {
        const ZuLength stretch = current.range.maximum - current.range.optimum;
        if (!std::isnan(float(stretch)))
            space.range.maximum = space.range.maximum - stretch;
    }
    // Most runs keep the space they had: the winner of a run of a line's text areas is resolved again as each
    // area joins the line. A space that the assignment would leave bit for bit as it is, is not written; the
    // assignment's own sum for a filled-in maximum is made here on a copy.
    QmSpace stored = space;
    if (space.maximumWasAuto && !std::isnan(float(space.range.maximum))) {
        const ZuLength oldStretch = current.range.maximum - current.range.optimum;
        stored.range.maximum = space.range.maximum + oldStretch;
    }
    if (sameBits(stored, current))
        return false;
    const bool leading = isOpen(item);
    if (item.isInline())
        area->setInlineSpace(QmSide(leading ? QmSide_start : QmSide_end), space);
    else
        area->setBlockSpace(QmSide(leading ? QmSide_before : QmSide_after), space);
    return true;
}

// Marks the space of an edge item, read as `current`, suppressed or not; it is written back only when that changes.
// Answers whether it was written.
bool setSuppressed(const ProgressItem& item, const QmSpace& current, bool suppressed)
{
    if (current.suppressed == suppressed)
        return false;
    QmSpace space = current;
    space.suppressed = suppressed;
    return storeSpace(item, space, current);
}

void setSuppressed(const ProgressItem& item, bool suppressed)
{
    if (isEdge(item))
        setSuppressed(item, spaceOf(item), suppressed);
}

// A measure whose unknown components count as nothing, for adding to a running amount.
QmLengthRange unknownAsZero(QmLengthRange range)
{
    for (ZuLength* component : {&range.value, &range.minimum, &range.optimum, &range.maximum})
        if (std::isnan(float(*component)))
            *component = 0.0f;
    return range;
}

std::int32_t precedenceOf(const ProgressItem& item)
{
    return spaceOf(item).precedence;
}

bool continuesPrevious(const Area* area)
{
    return area->hasFlag(AreaFlag::HasPrevious);
}

bool continuesNext(const Area* area)
{
    return area->hasFlag(AreaFlag::HasNext);
}

bool isAnchorClass(const Area* area)
{
    return area->getAreaClass() == name::xsl_anchor;
}

// Whether the flow `owner` that owns an item was last broken by a forced page or column break.
bool ownerBrokeByForce(const Area* owner)
{
    const auto* flow = zu_cast<FlowReferenceArea>(owner);
    if (!flow)
        return false;
    const ZuName value = flow->getBreakCondition().value;
    return value == name::page || value == name::column || value == name::even_page || value == name::odd_page;
}

// The block viewport around a flow whose margins may collapse with those of its content.
bool collapsesWithContent(const Area* area, bool open)
{
    if (area->getAreaName() != name::BlockViewport)
        return false;
    if (BlockProgressItem(area, open ? Type::Open : Type::Close).hasBrdpad())
        return false;
    if (open ? continuesPrevious(area) : continuesNext(area))
        return false;
    const Area* flow = zu_cast<FlowReferenceArea>(area->getFirstChild());
    return flow && !flow->isFlowRootReferenceArea();
}

// A CSS margin that is still in force, at the edge of a block container: conditional only where the container
// itself lets margins through to a break or page edge. `flow` is the item's owner.
bool isCssBlockMarginAtContainerEdge(const ProgressItem& item, const Area* flow)
{
    const bool open = isOpen(item);
    if (!flow)
        return false;
    if (zu_cast<RegionReferenceArea>(flow))
        return !open;
    const Area* container = flow->getParentArea();
    if (zu_cast<SpanReferenceArea>(container))
        return false;
    if (flow->isColumnFlowReferenceArea()) {
        const QmSettings* settings = item.getArea()->getSettings();
        const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
        if (!open || !options || !options->members().marginBreak)
            return true;
    }
    if (flow->isFlowRootReferenceArea() || !container)
        return false;
    if (!(container->getBorderPlusPadding(QmSide(open ? QmSide_before : QmSide_after)) == 0.0f))
        return false;
    return !(open ? continuesPrevious(container) : continuesNext(container));
}

// A CSS margin of some length that resolution has not counted as zero, of an item that `owner` owns.
bool isLiveMarginConditional(const ProgressItem& item, const QmSpace& space, const Area* owner)
{
    const Area* area = item.getArea();
    const bool css = area->isCSS();
    const bool open = isOpen(item);
    const bool block = !item.isInline();
    const bool autoMargin = space.kind == QmSpace::SSCssMarginAuto;

    // A margin that breaks never truncate counts only on a piece that a break cut.
    if (css && block && !autoMargin && !(open ? continuesPrevious(area) : continuesNext(area)))
        return false;
    if (!open) {
        if (owner && continuesNext(owner))
            return true;
        if (block && autoMargin && owner) {
            const Area* last = owner->getLastChildNormalArea();
            if (last && continuesNext(last))
                return true;
        }
    } else if (owner && continuesPrevious(owner)) {
        if (item.isInline() || continuesPrevious(area) || !zu_cast<FlowReferenceArea>(owner) ||
            !ownerBrokeByForce(owner))
            return true;
    }
    if (!css)
        return space.range.isAllZero();
    if (item.isInline())
        return false;
    return isCssBlockMarginAtContainerEdge(item, owner);
}

// A short list kept in place: the walks of space resolution pass one item or two nearly always, and runs are
// resolved for every edge laid out, so the first few entries take no allocation. The places are raw storage, which
// making a list does not touch: most resolutions of a line's edges never use their list at all.
template <class T> class InPlaceList
{
    static_assert(std::is_trivially_destructible_v<T>, "entries in place are never destroyed");

public:
    InPlaceList() = default;
    InPlaceList(const InPlaceList&) = delete;
    InPlaceList& operator=(const InPlaceList&) = delete;

    void push_back(const T& entry)
    {
        if (m_count < s_inPlace)
            new (m_inPlace[m_count]) T(entry);
        else
            m_more.push_back(entry);
        ++m_count;
    }
    void clear()
    {
        m_count = 0;
        m_more.clear();
    }
    std::size_t size() const { return m_count; }
    const T& operator[](std::size_t i) const { return i < s_inPlace ? inPlace(i) : m_more[i - s_inPlace]; }
    T& operator[](std::size_t i) { return i < s_inPlace ? inPlace(i) : m_more[i - s_inPlace]; }

private:
    static constexpr std::size_t s_inPlace = 4;

    T& inPlace(std::size_t i) { return *std::launder(reinterpret_cast<T*>(m_inPlace[i])); }
    const T& inPlace(std::size_t i) const { return *std::launder(reinterpret_cast<const T*>(m_inPlace[i])); }

    alignas(T) unsigned char m_inPlace[s_inPlace][sizeof(T)];
    std::vector<T> m_more;
    std::size_t m_count = 0;
};

// The owners of the items that the walks of one run pass, found by a walk up the tree only where the area is not
// next to the last one asked about. A block area's owner is its nearest reference ancestor, so the area's parent, a
// child or a sibling of it has the same one unless the nearer of the two is itself a reference area. Good while the
// tree keeps its shape, as it does while spaces are resolved.
class OwnerLookup
{
public:
    const Area* operator()(const ProgressItem& item)
    {
        const Area* area = item.getArea();
        if (item.isInline())
            return item.getOwnerArea();
        if (!m_known || !sharesOwner(area)) {
            m_owner = item.getOwnerArea();
            m_known = true;
        }
        m_area = area;
        return m_owner;
    }

private:
    bool sharesOwner(const Area* area) const
    {
        if (area == m_area)
            return true;
        const Area* parent = area->getParentArea();
        const Area* lastParent = m_area->getParentArea();
        if (parent == m_area)
            return !m_area->isReferenceArea();
        if (lastParent == area)
            return !area->isReferenceArea();
        return parent && parent == lastParent;
    }

    const Area* m_area = nullptr;
    const Area* m_owner = nullptr;
    bool m_known = false;
};

// The items one walk of checkSpaceConditional passed, in order.
using PassedItems = InPlaceList<ProgressItem>;

// Whether the space of an edge item is conditional where it stands: discarded at the start or end of a reference
// area or at a break. Each item the walk passed before it decided is appended to `passed`, when given: the answer
// is the same for each of them. `startSpace`, when given, is the start item's space as the caller read it; `owners`,
// when given, finds the owners of the items for this walk and those after it.
bool checkSpaceConditional(const ProgressItem& start, PassedItems* passed = nullptr,
                           const QmSpace* startSpace = nullptr, OwnerLookup* owners = nullptr)
{
    OwnerLookup ownLookup;
    OwnerLookup& ownerOf = owners ? *owners : ownLookup;
    // A margin counted as zero is conditional where its neighbour on the same side is; the walk follows those.
    for (ProgressItem item = start;;) {
        if (passed)
            passed->push_back(item);
        if (!isEdge(item))
            return false;
        const QmSpace space = startSpace ? *startSpace : spaceOf(item);
        startSpace = nullptr;
        const Area* area = item.getArea();
        if (!space.discard)
            return area->isCSS() ? false : space.range.isAllZero();
        if (!progress::isCssMarginSpace(space))
            return true;
        if (!space.suppressed && !(space.range.value == 0.0f))
            return isLiveMarginConditional(item, space, ownerOf(item));
        if (item.isInline() || item.hasFence())
            return true;
        // A margin that resolution collapsed away on the piece after a break falls away there too, unless the
        // break was forced; a margin that is simply zero is conditional as its neighbour is.
        if (area->isCSS() && space.kind == QmSpace::SSCssMarginAuto && space.suppressed && continuesPrevious(area) &&
            !ownerBrokeByForce(ownerOf(item)))
            return true;
        const ProgressItem neighbour = isOpen(item) ? item.getNextItem() : item.getPreviousItem();
        if (neighbour.getType() != item.getType())
            return true;
        item = neighbour;
    }
}

// checkSpaceConditional for the items of a run met one after another in the order its walk follows them: back over
// close edges, forward over open ones. The walk from one item answers for every item it passed, so that the margins
// of deeply nested blocks that all collapse through are walked once for the run, not once for each of its items.
class ConditionalRun
{
public:
    bool operator()(const ProgressItem& item)
    {
        if (m_next < m_passed.size() && m_passed[m_next] == item) {
            ++m_next;
            return m_answer;
        }
        m_passed.clear();
        m_answer = checkSpaceConditional(item, &m_passed, nullptr, &m_owners);
        m_next = 1;
        return m_answer;
    }

    // Whether the walk went on past the item last asked about, which it does only from an edge that is neither
    // inline nor fenced.
    bool passedOn() const { return m_next < m_passed.size(); }

private:
    PassedItems m_passed;
    OwnerLookup m_owners;
    std::size_t m_next = 0;
    bool m_answer = false;
};

// One resolution: the run, its start and end, and what a collapsed-through empty CSS block left behind.
class SpaceResolution
{
public:
    SpaceResolution(const ProgressItem& item, bool toEnd) : m_item(item), m_end(item), m_start(item), m_toEnd(toEnd) {}
    // A resolution whose caller holds the owner's content amount, so that it is not looked for.
    SpaceResolution(const ProgressItem& item, QmLengthRange& knownOwnerAmount)
        : m_item(item), m_end(item), m_start(item), m_toEnd(false), m_ownerAmount(&knownOwnerAmount)
    {
    }

    void run()
    {
        if (resolveRunAtText())
            return;
        const bool marked = dropTrailingSpaces();
        if (m_end.isContentItem())
            m_end = closeOf(m_end);
        resolveCssContainer();
        if (!marked) {
            findStart();
            if (!dropLeadingSpaces()) {
                gatherRun();
                if (!keepForcingSpaces()) {
                    if (m_css && !m_item.isInline())
                        collapseMargins();
                    else
                        chooseSpace();
                }
            }
        }
        relay();
    }

private:
    // An edge item of the run with its space as last read: as it stood when the run was gathered, read again
    // whenever resolution writes it.
    struct RunEdge
    {
        ProgressItem item;
        QmSpace space;
    };

    // The two runs that nearly every edge along a line makes, resolved and laid out again without the general
    // walks, with the same writes and the same spaces read: the close edge of a text area, whose text fences it off
    // from what comes before, and an open edge just after a fenced close edge (a text area's, nearly always), the
    // two making the whole run. Answers false, having changed nothing, for any other item.
    bool resolveRunAtText()
    {
        if (!m_item.isInline() || m_toEnd)
            return false;
        if (m_item.getType() == Type::Close) {
            const Area* area = m_item.getArea();
            if (!area->isTextArea() || !area->isNormalArea())
                return false;
            // At the end of the line a conditional space is dropped; otherwise the edge is a run of its own and
            // keeps its space, which the reset leaves unsuppressed. The space is read once for both.
            const QmSpace current = spaceOf(m_item);
            if (checkSpaceConditional(m_item, nullptr, &current) && !m_item.hasNextItem())
                setSuppressed(m_item, current, true);
            else
                visitSpace(m_item, current);
            relayAtOwnClose();
            return true;
        }
        if (m_item.getType() != Type::Open)
            return false;
        const ProgressItem previous = m_item.getPreviousItem();
        if (previous.getType() != Type::Close || !m_item.isPreviousInOwner(previous) || !previous.hasFence())
            return false;
        return resolveAfterFencedClose(previous, false);
    }

public:
    // The close edge of a text area that an item follows in its line: the walk's answer for the run at a text's
    // close edge where the space cannot be dropped at the line's end.
    void resolveTextCloseBeforeItem()
    {
        visitSpace(m_item, spaceOf(m_item));
        relayAtOwnClose();
    }

    // The open edge of an item whose previous item is `previous`, the fenced close edge of an area of the same
    // owner, with `adjacent` when the walk from `previous` comes to this item next. Answers false, having changed
    // nothing, where the pair is not the whole run.
    bool resolveAfterFencedClose(const ProgressItem& previous, bool adjacent)
    {
        // Each space is read once here; the run's edges keep them as they are written.
        const QmSpace previousSpace = spaceOf(previous);
        const QmSpace itemSpace = spaceOf(m_item);
        if (previousSpace.precedence == s_nearForce || itemSpace.precedence == s_nearForce)
            return resolveNearForcePair(previous, previousSpace, itemSpace, adjacent);
        const bool reset = visitSpace(m_item, itemSpace);
        RunEdge close{previous, previousSpace};
        RunEdge open{m_item, reset ? spaceOf(m_item) : itemSpace};
        choosePair(close, open);
        relayAfter(close);
        return true;
    }

private:
    // What keepForcingSpaces and chooseSpace do to a run of two edges without a near-force space, written out for
    // the two: the same spaces read, marked and stored, without the walks over the run's list.
    void choosePair(RunEdge& close, RunEdge& open) const
    {
        constexpr std::int32_t force = QmSpace::s_forcePrecedence;
        if (close.space.precedence == force || open.space.precedence == force) {
            markEdge(close, close.space.precedence < s_nearForce);
            markEdge(open, open.space.precedence < s_nearForce);
            return;
        }
        Choice choice;
        choice.consider(close.item, close.space, m_css);
        choice.consider(open.item, open.space, m_css);
        if (!choice.winner)
            return;
        const bool openWins = *choice.winner == open.item;
        markEdge(close, openWins);
        markEdge(open, !openWins);
        keepWinner(openWins ? open : close, choice);
    }

    // The pair of a fenced close edge and the open edge just after it where either carries a near-force space, as
    // justification gives the boundaries of its texts: such a space takes no part in the choice, so both spaces stay.
    // A near-force close edge alone leaves the run, which is then the open edge by itself and is laid out from the
    // close edge's end; otherwise the run starts at the close edge. Answers false, having changed nothing, where the
    // walk on from the close edge would not come to this item.
    bool resolveNearForcePair(const ProgressItem& previous, const QmSpace& previousSpace, const QmSpace& itemSpace,
                              bool adjacent)
    {
        if (!adjacent && !(previous.getNextItem() == m_item))
            return false;
        const bool reset = visitSpace(m_item, itemSpace);
        setSuppressed(m_item, reset ? spaceOf(m_item) : itemSpace, false);
        if (previousSpace.precedence == s_nearForce && itemSpace.precedence != s_nearForce) {
            setSuppressed(previous, previousSpace, false);
            if (QmLengthRange* amount = ownerAmount())
                *amount = amountAfter(previous);
            return true;
        }
        RunEdge close{previous, previousSpace};
        if (setSuppressed(previous, previousSpace, false))
            close.space = spaceOf(previous);
        relayAfter(close);
        return true;
    }

    // relay for a run of a close edge and the open edge just after it, where the re-lay stops: the owner's amount
    // is what it was before the close edge, with that edge's own extent, and nothing moves (the close edge that
    // starts a run is in place already).
    void relayAfter(const RunEdge& close) const
    {
        QmLengthRange* owned = ownerAmount();
        QmLengthRange local;
        QmLengthRange& amount = owned ? *owned : local;
        amount = amountBefore(close.item);
        amount += unknownAsZero(progress::edgeDim(close.item, close.space));
    }

    // relay for a run that is the item's own close edge alone: the re-lay stops before its first item, so the
    // owner's amount is where the area's content ends, or the edge's start where that extent is fixed or negative.
    void relayAtOwnClose() const
    {
        QmLengthRange* owned = ownerAmount();
        QmLengthRange local;
        QmLengthRange& amount = owned ? *owned : local;
        const Area* area = m_item.getArea();
        const QmLengthRange& position = progress::positionRange(area);
        amount = position + *m_item.getContentDim();
        if (area->isIPDimFixed() || amount.value < position.value)
            amount = m_item.getItemPos();
    }

    // The close item of the area of a content item.
    static ProgressItem closeOf(const ProgressItem& item)
    {
        ProgressItem close(item);
        return close.nextItem();
    }

    // Trailing conditional spaces at the end of their container are all dropped. Answers true when the marking
    // is final and no choice is made; otherwise the run to resolve ends at m_end.
    bool dropTrailingSpaces()
    {
        if (m_item.getType() != Type::Close)
            return false;
        ConditionalRun conditionalRun;
        // The item last asked about is known to be unfenced where the conditional walk went on past it: the walk
        // and the marking write spaces only, and no space makes an edge fenced or not.
        bool unfenced = false;
        const auto conditional = [&conditionalRun, &unfenced](const ProgressItem& item) {
            const bool answer = conditionalRun(item);
            unfenced = conditionalRun.passedOn();
            return answer || item.isTrailingInSpecialNonReferenceNormalArea();
        };
        if (!conditional(m_item))
            return false;
        if (m_item.hasNextItem()) {
            const Area* area = m_item.getArea();
            if (area->isInline() || area->isLineArea() || !onlyFenceFreeClosesFollow())
                return false;
        }
        ProgressItem item(m_item);
        for (bool first = true;; first = false) {
            setSuppressed(item, true);
            m_start = item;
            if (!unfenced && item.hasFence()) {
                const ProgressItem before = item.getPreviousItem();
                if (first && before.getType() == Type::Close) {
                    m_end = before;
                    return false;
                }
                return true;
            }
            item.previousItem();
            unfenced = false;
            if (!isEdge(item))
                return true;
            if (item.getType() == Type::Close && conditional(item))
                continue;
            if (m_toEnd) {
                if (progress::isEmptySkipArea(item.getArea()))
                    continue;
                if (item.getType() == Type::Close && spaceOf(item).suppressed && continuesNext(item.getArea()))
                    continue;
            }
            m_end = item;
            return false;
        }
    }

    // After the item only fence-free close edges follow, up to the end of the owner or of a special area.
    bool onlyFenceFreeClosesFollow() const
    {
        for (ProgressItem item = m_item.getNextItem(); !item.isNone(); item.nextItem()) {
            if (item.getType() != Type::Close)
                return false;
            if (item.getArea()->isSpecialNonReferenceNormalArea())
                return true;
            if (item.hasFence())
                return false;
        }
        return true;
    }

    // A CSS block container without border or padding before it shares its first margin with its content: the
    // container's own run is resolved first and the container placed after it.
    void resolveCssContainer()
    {
        if (!m_css || m_item.isInline())
            return;
        const Area* owner = m_item.getOwnerArea();
        if (!owner || owner->isFlowRootReferenceArea() || continuesPrevious(owner))
            return;
        Area* viewport = owner->getParentArea();
        if (!viewport || viewport->getAreaName() != name::BlockViewport)
            return;
        BlockProgressItem open(viewport, Type::Open);
        if (open.hasBrdpad())
            return;
        open.resolveSpace(false);
        QmLengthRange position = open.getPreviousItem().getItemAmount();
        position += open.getItemDim();
        progress::setPositionRange(viewport, position);
    }

    // Resets a space of the run to what it was before any resolution, or, behind an empty CSS block that margins
    // collapse through, notes its optimum instead.
    void visitSpace(const ProgressItem& item)
    {
        if (isEdge(item))
            visitSpace(item, spaceOf(item));
    }

    // The same for an edge item whose space the caller read as `current`; answers whether the space was written.
    bool visitSpace(const ProgressItem& item, const QmSpace& current)
    {
        QmSpace space = current;
        if (m_collapsedThrough) {
            const ZuLength optimum = space.range.optimum;
            if (optimum < m_mostNegativeBehind)
                m_mostNegativeBehind = optimum;
            if (optimum > m_largestBehind)
                m_largestBehind = optimum;
            return false;
        }
        const bool reset = m_css && !item.isInline();
        // Writing back a plain space unchanged would change nothing.
        if (!reset && !space.suppressed && !space.maximumWasAuto)
            return false;
        if (reset)
            space.range = QmLengthRange::fixed(space.initialOptimum);
        space.suppressed = false;
        return storeSpace(item, space, current);
    }

    void findStart()
    {
        std::optional<ProgressItem> collapsedBlock;
        ProgressItem item(m_end);
        while (item.getArea()) {
            // One step back answers both whether there is an item before and which it is.
            const ProgressItem previous = item.getPreviousItem();
            if (isOpen(item) && !item.isPreviousInOwner(previous))
                break;
            visitSpace(item);
            if (!isEdge(item)) {
                item.nextItem();
                break;
            }
            if (previous.isNone())
                break;
            if (item.getType() == Type::Close) {
                if (item.hasFence())
                    break;
                if (previous.getType() == Type::Close || passesEmptyArea(item, previous)) {
                    item = previous;
                    continue;
                }
                const Area* area = item.getArea();
                if (m_css && !item.isInline() && area->isBlock() && area->getBPDimRange().value == 0.0f &&
                    !previous.hasFence()) {
                    if (!collapsedBlock)
                        collapsedBlock = item;
                    m_collapsedThrough = true;
                    item = previous;
                    continue;
                }
                break;
            }
            if (previous.isContentItem())
                break;
            if (!previous.hasFence()) {
                item = previous;
                continue;
            }
            if (previous.getType() == Type::Close)
                item = previous; // its space lies outside its border
            break;
        }
        m_start = collapsedBlock ? *collapsedBlock : item;
    }

    // The close edge of an area that takes no room, whose open edge lies just before it.
    bool passesEmptyArea(const ProgressItem& close, const ProgressItem& previous) const
    {
        const Area* area = close.getArea();
        if (close.isInline() && !area->hasChildNodes() && previous.getType() == Type::Open &&
            previous.getArea() == area)
            return true;
        if (close.getNextItem().getType() != Type::Open)
            return false;
        return m_css ? isAnchorClass(area) && area->isAbsoluteOrFixedPositioned() : progress::isEmptySkipArea(area);
    }

    bool isPassableAtStart(const Area* area) const
    {
        return m_css ? isAnchorClass(area) && area->isAbsoluteOrFixedPositioned() : progress::isEmptySkipArea(area);
    }

    // Conditional spaces at the start of the owner or of a special area are dropped. Near-force spaces at either
    // end of the run take no part in it. Answers true when nothing is left to choose.
    bool dropLeadingSpaces()
    {
        ConditionalRun conditionalRun;
        const auto leading = [&conditionalRun](const ProgressItem& item) {
            return isOpen(item) && (conditionalRun(item) || item.isLeadingOpenItemInSpecialNonReferenceNormalArea());
        };
        if (isOpen(m_start) && ((conditionalRun(m_start) && !m_start.hasPreviousItem()) ||
                                m_start.isLeadingOpenItemInSpecialNonReferenceNormalArea())) {
            do {
                setSuppressed(m_start, true);
                if (m_start == m_end)
                    return true;
                if (isPassableAtStart(m_start.getArea())) {
                    const ProgressItem close = closeOfArea(m_start);
                    if (close == m_end) {
                        m_start = close;
                        break;
                    }
                    m_start = close;
                }
                m_start.nextItem();
            } while (leading(m_start));
        }
        if (m_start == m_end) {
            setSuppressed(m_start, false);
            return true;
        }
        if (precedenceOf(m_start) == s_nearForce && precedenceOf(m_start.getNextItem()) != s_nearForce) {
            setSuppressed(m_start, false);
            m_start.nextItem();
        }
        if (m_start != m_end && precedenceOf(m_end) == s_nearForce &&
            precedenceOf(m_end.getPreviousItem()) != s_nearForce) {
            setSuppressed(m_end, false);
            m_end.previousItem();
        }
        if (m_start == m_end) {
            setSuppressed(m_start, false);
            return true;
        }
        return m_start.isNone();
    }

    static ProgressItem closeOfArea(const ProgressItem& open)
    {
        ProgressItem close(open);
        while (close.getArea() && !(close.getType() == Type::Close && close.getArea() == open.getArea()))
            close.nextItem();
        return close;
    }

    // The edge items from the run's start to its end, once its ends are settled. The choice reads each space two
    // or three times and the walk between them is the same each time; nothing writes a space of the run before the
    // run is marked, which happens once.
    void gatherRun()
    {
        for (ProgressItem item(m_start); item.getArea(); item.nextItem()) {
            if (isEdge(item))
                m_run.push_back({item, spaceOf(item)});
            if (item == m_end)
                break;
        }
    }

    // Calls `visit` on each edge item of the run, from its start to its end.
    template <class Visit> void forEachInRun(Visit visit) const
    {
        for (std::size_t i = 0; i < m_run.size(); ++i)
            visit(m_run[i]);
    }

    // Spaces above near-force always stay; the others stay only when `keeps` says so. A space written is read
    // back into its edge, so that the run's edges show the spaces as they now are.
    template <class Keeps> void markRun(Keeps keeps)
    {
        for (std::size_t i = 0; i < m_run.size(); ++i) {
            RunEdge& edge = m_run[i];
            markEdge(edge, edge.space.precedence < s_nearForce && !keeps(edge.item));
        }
    }

    // Marks the space of one edge of the run suppressed or not, reading it back where it was written.
    static void markEdge(RunEdge& edge, bool suppressed)
    {
        if (setSuppressed(edge.item, edge.space, suppressed))
            edge.space = spaceOf(edge.item);
    }

    // The edge of the run that `item` stands on.
    RunEdge& edgeOf(const ProgressItem& item)
    {
        std::size_t i = 0;
        while (!(m_run[i].item == item))
            ++i;
        return m_run[i];
    }

    // Where a space forces, every forcing (and near-force) space stays and all others go.
    bool keepForcingSpaces()
    {
        bool forced = false;
        forEachInRun(
            [&](const RunEdge& edge) { forced = forced || edge.space.precedence == QmSpace::s_forcePrecedence; });
        if (forced)
            markRun([](const ProgressItem&) { return false; });
        return forced;
    }

    // The running choice among the spaces of a run.
    struct Choice
    {
        std::int32_t precedence = INT_MIN;
        ZuLength optimum = -FLT_MAX;
        ZuLength minimum = -FLT_MAX;
        ZuLength maximum = FLT_MAX;
        ZuLength mostNegative = 0.0f;
        std::optional<ProgressItem> winner;
        int count = 0;

        void take(const ProgressItem& item, const QmSpace& space)
        {
            winner = item;
            optimum = space.range.optimum;
            minimum = space.range.minimum;
            maximum = space.range.maximum;
            count = 1;
        }

        void consider(const ProgressItem& item, const QmSpace& space, bool css)
        {
            const ZuLength candidate = space.range.optimum;
            if (space.precedence > precedence) {
                precedence = space.precedence;
                take(item, space);
                if (candidate < mostNegative)
                    mostNegative = candidate;
            } else if (space.precedence != precedence) {
                return;
            } else if (css && candidate < 0.0f) {
                if (candidate < mostNegative) {
                    mostNegative = candidate;
                    winner = item;
                    count = 1;
                }
            } else if (candidate > optimum) {
                take(item, space);
            } else if (candidate == optimum) {
                winner = item;
                minimum = std::max(minimum, space.range.minimum);
                maximum = std::min(maximum, space.range.maximum);
                ++count;
            }
        }

        // A margin inside a block that collapses with it, of the precedence chosen so far.
        void fold(const QmSpace& space)
        {
            if (space.precedence != precedence)
                return;
            const ZuLength candidate = space.range.optimum;
            if (candidate < 0.0f && candidate < mostNegative) {
                mostNegative = candidate;
            } else if (candidate > optimum) {
                optimum = candidate;
                minimum = space.range.minimum;
                maximum = space.range.maximum;
            }
        }
    };

    Choice chooseAmongRun(std::optional<ProgressItem>* firstMarginOpen, std::optional<ProgressItem>* lastMarginClose)
    {
        Choice choice;
        if (m_collapsedThrough) {
            choice.precedence = 0;
            choice.optimum = m_largestBehind;
            choice.mostNegative = m_mostNegativeBehind;
        }
        forEachInRun([&](const RunEdge& edge) {
            const ProgressItem& item = edge.item;
            const QmSpace& space = edge.space;
            if (space.precedence >= s_nearForce)
                return;
            choice.consider(item, space, m_css);
            if (!firstMarginOpen)
                return;
            const Area* area = item.getArea();
            if (area->canHaveMargin()) {
                if (isOpen(item) && !*firstMarginOpen)
                    *firstMarginOpen = item;
                else if (item.getType() == Type::Close)
                    *lastMarginClose = item;
            }
            if (collapsesWithContent(area, isOpen(item)))
                foldInside(area, isOpen(item), choice);
        });
        return choice;
    }

    // The margins at the start (end) of a block viewport's content collapse with the viewport's own.
    static void foldInside(const Area* viewport, bool open, Choice& choice)
    {
        const Area* flow = viewport->getFirstChild() ? zu_cast<Area>(viewport->getFirstChild()) : nullptr;
        if (!flow)
            return;
        const Area* first = open ? flow->getFirstChildNormalArea() : flow->getLastChildNormalArea();
        for (BlockProgressItem item(first, open ? Type::Open : Type::Close); item.getArea();) {
            if (item.isContentItem()) {
                if (item.getType() == Type::Special && collapsesWithContent(item.getArea(), open))
                    foldInside(item.getArea(), open, choice);
                return;
            }
            choice.fold(spaceOf(item));
            if (item.hasBrdpad())
                return;
            if (open)
                item.nextItem();
            else
                item.previousItem();
        }
    }

    // XSL spaces, and CSS spaces in a line: one space stays, with the limits that the equal winners share.
    void chooseSpace()
    {
        Choice choice = chooseAmongRun(nullptr, nullptr);
        if (!choice.winner) {
            // Nothing to choose among: the spaces that resolution never suppresses stay, whatever an earlier
            // resolution of the run marked.
            forEachInRun([&](const RunEdge& edge) {
                if (edge.space.precedence >= s_nearForce)
                    setSuppressed(edge.item, edge.space, false);
            });
            return;
        }
        const ProgressItem winner = *choice.winner;
        markRun([&](const ProgressItem& item) { return item == winner; });
        keepWinner(edgeOf(winner), choice);
    }

    // The winning space stays, with the limits that the equal winners share.
    void keepWinner(RunEdge& winner, const Choice& choice) const
    {
        QmSpace space = winner.space;
        space.range.minimum = choice.minimum;
        space.range.maximum = choice.maximum;
        if (m_css)
            space.range.value = space.range.optimum;
        space.suppressed = false;
        if (storeSpace(winner.item, space, winner.space))
            winner.space = spaceOf(winner.item);
    }

    // CSS block margins collapse: the largest positive and the most negative margin add up, and the result is
    // placed on the first edge of the run that can carry a margin.
    void collapseMargins()
    {
        std::optional<ProgressItem> firstOpen, lastClose;
        Choice choice = chooseAmongRun(&firstOpen, &lastClose);
        if (!choice.winner)
            return;
        ZuLength collapsed = choice.optimum;
        if (choice.mostNegative < 0.0f)
            collapsed = choice.optimum < 0.0f ? choice.mostNegative : ZuLength(choice.optimum + choice.mostNegative);
        if (m_collapsedThrough)
            collapsed = collapsed - (m_largestBehind + m_mostNegativeBehind);
        const bool exact = choice.mostNegative < 0.0f || m_collapsedThrough;
        const ProgressItem target = firstOpen ? *firstOpen : lastClose ? *lastClose : *choice.winner;

        ZuLength anchorShift = 0.0f;
        if (isOpen(target)) {
            const ProgressItem before = target.getPreviousItem();
            if (before.getArea() && isAnchorClass(before.getArea())) {
                const QmSpace anchorSpace = progress::edgeSpace(before.getArea(), false, true);
                if (!anchorSpace.suppressed)
                    anchorShift = anchorSpace.range.value;
            }
        }
        markRun([&](const ProgressItem& item) { return item == target; });
        const QmSpace current = spaceOf(target);
        QmSpace space = current;
        space.range.value = collapsed - anchorShift;
        space.range.optimum = space.range.value;
        space.range.minimum = exact ? collapsed : choice.minimum;
        space.range.maximum = exact ? collapsed : choice.maximum;
        space.suppressed = false;
        storeSpace(target, space, current);
    }

    // The owner's amount just before the start of the run.
    static QmLengthRange amountBefore(const ProgressItem& start)
    {
        const Area* area = start.getArea();
        if (start.getType() == Type::Close)
            return progress::positionRange(area) + *start.getContentDim();
        if (start.getType() != Type::Open)
            return progress::positionRange(area);
        return amountAfter(start.getPreviousItem());
    }

    // The owner's amount just after `before`, the item before the open edge that starts a run.
    static QmLengthRange amountAfter(const ProgressItem& before)
    {
        if (!before.getArea())
            return {};
        QmLengthRange amount = progress::positionRange(before.getArea());
        if (before.getType() == Type::Open)
            return amount;
        amount += unknownAsZero(*before.getContentDim());
        if (before.getType() == Type::Close) {
            amount += QmLengthRange::fixed(before.getArea()->getBorderPlusPadding(progress::edgeSide(before)));
            amount += spaceOf(before).getLengthRange();
        }
        return amount;
    }

    // The run is laid out again from its start: the owner's amount is recomputed, opened areas move to it and
    // finished areas whose end no longer lies at it are resized.
    void relay()
    {
        if (!m_start.getArea())
            return;
        QmLengthRange local;
        QmLengthRange* owned = ownerAmount();
        QmLengthRange& amount = owned ? *owned : local;
        amount = amountBefore(m_start);

        const bool inlineDirection = m_item.isInline();
        const auto fixedDim = [inlineDirection](const Area* area) {
            return inlineDirection ? area->isIPDimFixed() : area->isBPDimFixed();
        };
        const auto differs = [](ZuLength a, ZuLength b) {
            return std::fabs(float(a - b)) > float(ZuLength::tolerance());
        };
        FlowReferenceArea* flow = inlineDirection ? nullptr : zu_cast<FlowReferenceArea>(m_item.getOwnerArea());
        const ProgressItem stop = m_item.isContentItem() ? closeOf(m_item) : m_item;
        std::vector<BlockArea*> snapped;

        ProgressItem item(m_start);
        // A run that starts at a close edge starts from that edge's own position (amountBefore), so its first
        // item is in place already.
        bool inPlace = m_start.getType() == Type::Close;
        for (; item.getArea(); item.nextItem(), inPlace = false) {
            if (!m_toEnd && item == stop)
                break;
            Area* area = item.getEditableArea();
            if (item.getType() == Type::Close && area->isFinished()) {
                if (!inPlace && differs(item.getItemPos().value, amount.value)) {
                    if (fixedDim(area)) {
                        amount = item.getItemPos();
                    } else {
                        QmLengthRange dim = amount;
                        dim -= progress::positionRange(area);
                        dim.normalize();
                        const bool negative = dim.value < 0.0f;
                        if (negative)
                            dim.value = 0.0f;
                        if (inlineDirection)
                            area->setIPDimRange(dim);
                        else
                            area->setBPDimRange(dim);
                        if (negative)
                            amount = item.getItemPos();
                        area->refinish();
                    }
                }
                // Blocks are snapped to the grid only in a flow.
                if (flow && !snapped.empty() && snapped.back() == area) {
                    flow->setCloseGridPosition(snapped.back(), true);
                    snapped.pop_back();
                }
            }
            amount += unknownAsZero(item.getItemDim());
            if (item.getType() == Type::Open && differs(progress::positionRange(area).value, amount.value)) {
                progress::setPositionRange(area, amount);
                if (area->isSpecialNormalArea())
                    area->refinish();
                if (BlockArea* block = zu_cast<BlockArea>(area); block && flow) {
                    block->setOpenGridOffset(flow->setOpenGridPosition(block, true));
                    snapped.push_back(block);
                }
            }
        }
        // The close edge of the area being closed starts where its extent puts it when that extent is fixed, and
        // never before the area's own start: content that ended above it (negative spaces) leaves it no negative
        // extent, and what follows must not be drawn back into it.
        if (!m_toEnd && item == stop && item.getType() == Type::Close && item.getArea() == m_item.getArea()) {
            const Area* area = item.getArea();
            if (fixedDim(area) || amount.value < progress::positionRange(area).value)
                amount = item.getItemPos();
        }
    }

    // The running content amount of the item's owner.
    QmLengthRange* ownerAmount() const { return m_ownerAmount ? m_ownerAmount : m_item.getOwnerContentAmount(); }

    const ProgressItem m_item;
    const bool m_css = m_item.getArea()->isCSS();
    ProgressItem m_end;
    ProgressItem m_start;
    const bool m_toEnd;
    // An empty CSS block that the margins collapse through, and the extremes of the margins behind it.
    bool m_collapsedThrough = false;
    ZuLength m_mostNegativeBehind = 0.0f;
    ZuLength m_largestBehind = 0.0f;
    InPlaceList<RunEdge> m_run;
    QmLengthRange* const m_ownerAmount = nullptr; // as the caller gave it, else looked for
};

} // namespace

void ProgressItem::resolveSpace(bool toEnd)
{
    if (isNone() || !m_area)
        return;
    if (progress::isSuppressed(m_area)) {
        // A suppressed area takes no room; when it is the first in its owner, nothing lies before the next one.
        if (m_type == ItemType::Open && !hasPreviousItem())
            if (QmLengthRange* amount = getOwnerContentAmount())
                *amount = {};
        return;
    }
    if (toEnd && hasNextItem()) {
        // The run to resolve is the one at the end of the owner; the re-lay then runs to that end.
        const Area* owner = getOwnerArea();
        const Area* last = owner ? owner->getLastChildNormalArea() : nullptr;
        if (m_inline && owner)
            last = InlineProgressItem(owner, ItemType::Close).getArea();
        const ProgressItem end(last, ItemType::Close, m_inline);
        if (last && end != *this) {
            if (!progress::isSuppressed(last))
                SpaceResolution(end, true).run();
            return;
        }
    }
    SpaceResolution(*this, toEnd).run();
}

void ProgressItem::resolveTextSpaceBeforeItem(QmLengthRange& lineAmount)
{
    if (progress::isSuppressed(m_area))
        return;
    SpaceResolution(*this, lineAmount).resolveTextCloseBeforeItem();
}

void ProgressItem::resolveSpaceAfterText(const ProgressItem& previous, QmLengthRange& lineAmount)
{
    if (progress::isSuppressed(m_area))
        return;
    SpaceResolution(*this, lineAmount).resolveAfterFencedClose(previous, true);
}

} // namespace GyrEngine
