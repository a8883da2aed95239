// ProgressItem: a cursor over the stacked content of a reference area (block direction) or of a line (inline
// direction), one item at a time in document order.
//
// An item is the open edge of an area (space, border and padding before it), its close edge, or a piece of content
// taken whole (a line, a text area, a special normal area). Break search, space resolution, keep tests and content
// repositioning all walk with it. It is a small value, copied freely, and owns nothing: the areas it names belong
// to the tree. A cursor that runs off either end has the type None and no area.
#pragma once

#include "engine/KeepBreak.h"
#include "properties/FPName.h"
#include "traits/QmLengthRange.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GyrEngine {

class Area;
class FContext;
class FObject;
class InlineArea;
class NormalArea;

// While one lives on a thread, the keep tests read each keep trait of a text or line area from its object once, for
// all the areas of that object: a paragraph's itemiser asks the keep at every space, and the areas of a paragraph
// share a few objects. An area's own attribute is still read every time. Only a walk that changes neither the
// objects' properties nor the tree may hold one.
class KeepTraitMemo
{
public:
    KeepTraitMemo();
    ~KeepTraitMemo();
    KeepTraitMemo(const KeepTraitMemo&) = delete;
    KeepTraitMemo& operator=(const KeepTraitMemo&) = delete;

    // The keep trait of `area`, through the innermost memo of the thread when there is one.
    static KeepCondition read(const Area* area, FPName property);

private:
    struct Entry
    {
        const FObject* fo = nullptr;
        ZuCommonNS::ZuName property;
        bool line = false;
        KeepCondition keep;
    };
    // Held in place: most paragraphs, a table cell's above all, read only a few. A paragraph of more objects reads
    // the rest directly rather than scan a long list.
    static constexpr std::size_t s_capacity = 16;

    KeepTraitMemo* m_outer;
    std::size_t m_count = 0;
    std::array<Entry, s_capacity> m_read;
};

class ProgressItem
{
public:
    enum class ItemType : std::uint8_t
    {
        None = 0,
        Open = 1,
        Close = 2,
        Line = 3,
        Text = 4,
        Special = 5,
        EmptySpecial = 6,
    };

    const Area* getArea() const { return m_area; }
    // The same area, for the layout that walks a line or flow to change it; the cursor itself changes nothing.
    Area* getEditableArea() const { return const_cast<Area*>(m_area); }
    ItemType getType() const { return m_type; }
    bool isInline() const { return m_inline; }
    bool isNone() const { return m_type == ItemType::None; }
    // Lines, texts and special areas; the two edges are not content.
    bool isContentItem() const { return m_type > ItemType::Close; }
    bool operator==(const ProgressItem& other) const = default;

    // --- Stepping; each answers the cursor itself. The step out of a content item to an edge of its own area,
    // every third step along a line, takes no call.
    ProgressItem& nextItem()
    {
        if (m_area && isContentItem()) {
            m_type = ItemType::Close;
            return *this;
        }
        return stepOnFromEdge();
    }
    ProgressItem& previousItem()
    {
        if (m_area && isContentItem()) {
            m_type = ItemType::Open;
            return *this;
        }
        return stepBackFromEdge();
    }
    ProgressItem& nextContentItem();
    ProgressItem& previousContentItem();
    ProgressItem& lastFinishedCloseItem();
    // Descends one level without the walk.
    bool goInside();
    ProgressItem getNextItem() const;
    ProgressItem getPreviousItem() const;
    bool hasNextItem() const;
    bool hasPreviousItem() const;
    // hasPreviousItem for an open item whose previous item (getPreviousItem) is at hand: whether that item lies
    // within the same owner.
    bool isPreviousInOwner(const ProgressItem& previous) const;

    // --- Queries.
    // The line (inline cursor) or reference area (block cursor) that bounds the walk.
    Area* getOwnerArea() const;
    bool hasFence() const;
    static bool isCssEmptyBlock(const Area* area);
    bool isLeadingOpenItemInSpecialNonReferenceNormalArea() const;
    bool isTrailingInSpecialNonReferenceNormalArea() const;

    // --- Keeps and breaks.
    KeepCondition getKeep() const;
    BreakCondition getBreak() const;
    // The break value in force here, with `nextFO` the object whose content comes next (may be null).
    BreakCondition getBreakConditionWithNextFO(FObject* nextFO) const;
    // How strongly a break between this item and the one before it is forbidden.
    KeepStrength getKeepStrengthWithPrevious(const FContext* context) const;

    // --- Measures, in the cursor's direction.
    const QmLengthRange* getContentDim() const;
    QmLengthRange getItemDim() const;
    QmLengthRange getItemPos() const;
    QmLengthRange getItemAmount() const;
    // The running content amount of the owner, which callers update.
    QmLengthRange* getOwnerContentAmount() const;
    QmLengthRange getClosingBrdpadsp(bool atBreak) const;
    bool hasBrdpad() const;
    QmLengthRange getRemainingSpace() const;
    QmLengthRange getAmountAtBreak() const;
    QmLengthRange getAmountAtBreakSub(NormalArea* snapArea) const;

    // --- Spaces and repositioning.
    // Resolves the run of spaces ending here and lays it out again.
    void resolveSpace(bool toEnd);
    // resolveSpace(false) for the close edge of an unsuppressed text area that an item follows in its line, which
    // the caller knows: the space stays, as no line end drops it. `lineAmount` is the content amount of the line
    // that holds the area (its owner), which the caller has at hand.
    void resolveTextSpaceBeforeItem(QmLengthRange& lineAmount);
    // resolveSpace(false) for the open edge of a normal inline area that the walk comes to straight from
    // `previous`, the close edge of the unsuppressed text area before it in the same line; `lineAmount` as above.
    void resolveSpaceAfterText(const ProgressItem& previous, QmLengthRange& lineAmount);
    void repositionArea(ZuCommonNS::ZuLength distance);
    void repositionAreaContent(ZuCommonNS::ZuLength distance);
    void recalcContentAmount();

protected:
    friend class ProgressWalk;

    // nextItem and previousItem from an edge, or from no area.
    ProgressItem& stepOnFromEdge();
    ProgressItem& stepBackFromEdge();

    // The content item an area makes when the walk reaches its edge; None when the walk goes into it.
    ItemType contentTypeOf(const Area* area) const;

    ProgressItem(const Area* area, ItemType type, bool inlineDirection) noexcept
        : m_area(area), m_type(area ? type : ItemType::None), m_inline(inlineDirection)
    {
    }

    const Area* m_area = nullptr;
    ItemType m_type = ItemType::None;
    bool m_inline = false;
};

// While one lives on a thread, hasFence reads the border and padding of each side of an area once: a page split
// finishes every level of a deeply nested run and opens every continuation again, and the space resolution of each
// level walks the run of edges around it, asking each edge again. An answer holds while the area keeps its flags
// for border, padding and the pieces before and after it (kept with the answer); writing a trait of an area, or
// freeing it, forgets its answers, and a change to the property stores of any object forgets them all. Table
// cells, whose padding the table resolves, are always read. A memo opened inside another adds nothing.
class BorderPaddingMemo
{
public:
    BorderPaddingMemo();
    ~BorderPaddingMemo();
    BorderPaddingMemo(const BorderPaddingMemo&) = delete;
    BorderPaddingMemo& operator=(const BorderPaddingMemo&) = delete;

    // Whether `area` has border or padding on `side`, an edge's relative side.
    static bool hasBorderPaddingOn(const Area* area, int side);
    // Forgets the answers of one area: a trait of it was written, or it is freed.
    static void forget(const Area* area);
    // Forgets every answer: a property store of an object changed, which any area of the object may read.
    static void forgetAll();

private:
    struct Answers
    {
        std::uint8_t flags = 0;
        std::uint8_t known = 0;
        std::uint8_t fenced = 0;
    };
    // One place of an open-addressed table: a split asks for the same few hundred areas thousands of times.
    struct Slot
    {
        const Area* area = nullptr;
        Answers answers;
    };

    // The place of `area`; with `add`, one is made for it when there is none.
    Slot* find(const Area* area, bool add);

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    bool m_active = false;
};

// The block-progression cursor: over the normal areas of a reference area.
class BlockProgressItem : public ProgressItem
{
public:
    BlockProgressItem(const Area* area, ItemType type);
};

// The inline-progression cursor: over the inline areas of a line.
class InlineProgressItem : public ProgressItem
{
public:
    InlineProgressItem(const Area* area, ItemType type);
    // An inline area is an item of the walk as it stands: a line registers each of its areas by its edges.
    InlineProgressItem(const InlineArea* area, ItemType type);
    InlineProgressItem(std::nullptr_t, ItemType) : ProgressItem(nullptr, ItemType::None, true) {}
};

} // namespace GyrEngine
