// The walk of the progress cursor: which items an area shows, in which order, and what is passed over.
//
// The walk is the document-order walk of the area tree in which every element is met at its start and at its end.
// It is written here over the node links directly: areas are built, never loaded, and one step of the walk must
// not cost more than the few links it follows.
#include "engine/ProgressItem.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItemInternal.h"
#include "fotree/elements/AllFOs.h"

#include <algorithm>

namespace GyrEngine {

using ZuCommonNS::zu_cast;
using ZuCommonNS::ZuNode;
namespace name = ZuCommonNS::name;
using Type = ProgressItem::ItemType;

namespace progress {

bool isEmptyCssLine(const Area* line)
{
    if (!line->isCSS() || line->getBPDimRange().value != 0.0f)
        return false;
    for (ZuNode* child = line->getFirstChild(); child; child = child->getNextSibling()) {
        const Area* inner = zu_cast<Area>(child);
        if (!inner)
            break;
        if (inner->getAreaName() != name::Inline || inner->hasChildNodes() || inner->getBPDimRange().value != 0.0f)
            return false;
    }
    return true;
}

bool isEmptySkipArea(const Area* area)
{
    if (area->hasChildNodes())
        return false;
    if (area->getAreaClass() == name::xsl_anchor)
        return true;
    const FObject* fo = area->getFObject();
    if (zu_cast<FOWrapper>(fo) || zu_cast<FOIndexRangeBegin>(fo))
        return true;
    return area->getAreaName() == name::Inline;
}

} // namespace progress

namespace {

using progress::isSuppressed;

bool isLineNumberArea(const Area* area)
{
    return area->hasFlag2(AreaFlag2::LineNumberArea);
}

// One position of the document-order walk: a node, met at its start or at its end.
struct WalkPosition
{
    ZuNode* node;
    bool atEnd;

    void stepForward()
    {
        if (!atEnd) {
            if (ZuNode* child = node->getFirstChild())
                node = child;
            else
                atEnd = true;
        } else if (ZuNode* next = node->getNextSibling()) {
            node = next;
            atEnd = false;
        } else {
            node = node->getParentNode();
        }
    }

    void stepBackward()
    {
        if (atEnd) {
            if (ZuNode* child = node->getLastChild())
                node = child;
            else
                atEnd = false;
        } else if (ZuNode* previous = node->getPreviousSibling()) {
            node = previous;
            atEnd = true;
        } else {
            node = node->getParentNode();
        }
    }
};

} // namespace

// The general walk, one item on from the edge of the current area. The bounding flow is the reference area
// that contains the area the step starts from; anything that is not a normal area is passed over whole.
class ProgressWalk
{
public:
    explicit ProgressWalk(ProgressItem& item) : m_item(item) {}

    void run(bool forward, bool atEnd)
    {
        WalkPosition position{m_item.getEditableArea(), atEnd};
        for (;;) {
            if (forward)
                position.stepForward();
            else
                position.stepBackward();
            Area* area = zu_cast<Area>(position.node);
            if (!area) {
                if (!position.node || !forward)
                    return end();
                position.atEnd = forward; // not an area: pass over whatever it holds
                continue;
            }
            // Nearly every area met is a normal one; the two kinds of other area that the walk stops at are told
            // apart only when it is not.
            const bool normal = area->isNormalArea();
            const bool ellipsing = !normal && area->getAreaName() == name::EllipsingText;
            const bool bounding = !normal && area->isFlowReferenceArea() && area == bound();
            if (!(normal || bounding || ellipsing) || isLineNumberArea(area)) {
                position.atEnd = forward;
                continue;
            }
            if (m_item.m_inline && area->isLineArea())
                return end();
            if (ellipsing) {
                // Taken as one edge, so that the next step passes it.
                m_item.m_area = area;
                m_item.m_type = forward ? Type::Close : Type::Open;
                return;
            }
            if (!normal)
                return end();
            if (isSuppressed(area)) {
                position.atEnd = forward;
                continue;
            }
            m_item.m_area = area;
            m_item.m_type = position.atEnd ? Type::Close : Type::Open;
            return;
        }
    }

private:
    void end()
    {
        m_item.m_area = nullptr;
        m_item.m_type = Type::None;
    }

    // The reference area that holds the walk's start, looked for only once a flow reference area is met: a walk
    // along a line meets none.
    const Area* bound()
    {
        if (!m_boundFound) {
            m_bound = m_start->getContainingReferenceArea();
            m_boundFound = true;
        }
        return m_bound;
    }

    ProgressItem& m_item;
    const Area* m_start = m_item.m_area;
    const Area* m_bound = nullptr;
    bool m_boundFound = false;
};

bool Area::isSpecialNormalArea() const
{
    return isNormalArea() && (isReferenceArea() || isSpecialNonReferenceNormalArea());
}

BlockProgressItem::BlockProgressItem(const Area* area, ItemType type) : ProgressItem(nullptr, ItemType::None, false)
{
    if (!area)
        return;
    if (area->isNormalArea()) {
        m_area = area;
        m_type = type;
    } else if (area->isFlowReferenceArea()) {
        if (type == ItemType::Open)
            m_area = area->getFirstChildNormalArea();
        else if (type == ItemType::Close)
            m_area = area->getLastChildNormalArea();
        m_type = m_area ? type : ItemType::None;
    }
}

InlineProgressItem::InlineProgressItem(const Area* area, ItemType type) : ProgressItem(nullptr, ItemType::None, true)
{
    if (!area)
        return;
    if (area->isInline()) {
        m_area = area;
        m_type = type;
    } else if (area->isLineArea()) {
        if (type == ItemType::Open) {
            m_area = area->getFirstChildNormalArea();
        } else if (type == ItemType::Close) {
            m_area = area->getLastChildNormalArea();
            if (m_area && isLineNumberArea(m_area))
                m_area = m_area->getPreviousSiblingNormalArea();
        }
        m_type = m_area ? type : ItemType::None;
    }
}

InlineProgressItem::InlineProgressItem(const InlineArea* area, ItemType type) : ProgressItem(area, type, true) {}

// Asked at every step into an area: inline, ahead of the two steps that ask it.
inline ProgressItem::ItemType ProgressItem::contentTypeOf(const Area* area) const
{
    if (area->isTextArea())
        return ItemType::Text;
    if (!m_inline && area->isLineArea())
        return ItemType::Line;
    if (area->isSpecialNormalArea())
        return area->hasChildNodes() ? ItemType::Special : ItemType::EmptySpecial;
    return ItemType::None;
}

ProgressItem& ProgressItem::stepOnFromEdge()
{
    if (!m_area) {
        m_type = ItemType::None;
        return *this;
    }
    if (m_type == ItemType::Open) {
        if (isSuppressed(m_area) || progress::isEmptySkipLineArea(m_area)) {
            m_type = ItemType::Close;
            return *this;
        }
        if (const ItemType content = contentTypeOf(m_area); content != ItemType::None) {
            m_type = content;
            return *this;
        }
        ProgressWalk(*this).run(true, false);
        return *this;
    }
    ProgressWalk(*this).run(true, true);
    return *this;
}

ProgressItem& ProgressItem::stepBackFromEdge()
{
    if (!m_area) {
        m_type = ItemType::None;
        return *this;
    }
    if (m_type == ItemType::Close) {
        if (isSuppressed(m_area) || progress::isEmptySkipLineArea(m_area)) {
            m_type = ItemType::Open;
            return *this;
        }
        if (const ItemType content = contentTypeOf(m_area); content != ItemType::None) {
            m_type = content;
            return *this;
        }
        ProgressWalk(*this).run(false, true);
        return *this;
    }
    ProgressWalk(*this).run(false, false);
    return *this;
}

ProgressItem& ProgressItem::nextContentItem()
{
    do
        nextItem();
    while (m_area && !isContentItem());
    return *this;
}

ProgressItem& ProgressItem::previousContentItem()
{
    do
        previousItem();
    while (m_area && !isContentItem());
    return *this;
}

ProgressItem& ProgressItem::lastFinishedCloseItem()
{
    while (m_area && !(m_type == ItemType::Close && m_area->isFinished()))
        previousItem();
    return *this;
}

bool ProgressItem::goInside()
{
    ZuNode* child = nullptr;
    if (m_type == ItemType::Open)
        child = m_area->getFirstChild();
    else if (m_type == ItemType::Close)
        child = m_area->getLastChild();
    else
        return false;
    const Area* inner = zu_cast<Area>(child);
    if (!inner || !inner->isNormalArea())
        return false;
    const bool closedContent =
        m_area->isTextArea() || m_area->isLineArea() || !m_area->isNormalArea() || m_area->isReferenceArea();
    if (closedContent && !m_area->isSpecialNonReferenceNormalArea())
        return false;
    m_area = inner;
    return true;
}

ProgressItem ProgressItem::getNextItem() const
{
    ProgressItem copy(*this);
    copy.nextItem();
    return copy;
}

ProgressItem ProgressItem::getPreviousItem() const
{
    ProgressItem copy(*this);
    copy.previousItem();
    return copy;
}

bool ProgressItem::hasNextItem() const
{
    if (!m_area)
        return false;
    if (m_type != ItemType::Close)
        return true;
    const Area* parent = m_area->getParentArea();
    if (!parent)
        return false;
    // Asked of every text area that closes on a line, as the line is made, split and justified: two answers need
    // no walk. After the close edge of a line's last node the walk would step up to the line and end; before an
    // inline area that the walk stops at, there is an item, and this area is not the parent's last.
    if (m_inline) {
        if (const ZuNode* sibling = m_area->getNextSibling()) {
            const Area* next = zu_cast<Area>(sibling);
            if (next && next->isNormalArea() && !next->isLineArea() && !isLineNumberArea(next) && !isSuppressed(next))
                return true;
        } else if (parent->isLineArea() && !isLineNumberArea(parent)) {
            return false;
        }
    }
    const ProgressItem next = getNextItem();
    if (next.isNone() || !next.m_area)
        return false;
    const Area* last = nullptr;
    for (ZuNode* node = parent->getLastChild(); node; node = node->getPreviousSibling()) {
        const Area* area = zu_cast<Area>(node);
        if (!area)
            break;
        if (area->isNormalArea()) {
            last = area;
            break;
        }
    }
    if (m_area != last)
        return true;
    return m_inline ? !parent->isLineArea() : !parent->isFlowReferenceArea();
}

bool ProgressItem::hasPreviousItem() const
{
    if (!m_area)
        return false;
    if (m_type != ItemType::Open)
        return true;
    return isPreviousInOwner(getPreviousItem());
}

bool ProgressItem::isPreviousInOwner(const ProgressItem& previous) const
{
    if (previous.isNone() || !previous.m_area)
        return false;
    const Area* parent = m_area->getParentArea();
    if (!parent)
        return false;
    const Area* first = nullptr;
    for (ZuNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
        const Area* area = zu_cast<Area>(node);
        if (!area)
            break;
        if (area->isNormalArea()) {
            first = area;
            break;
        }
    }
    if (m_area != first)
        return true;
    return m_inline ? !parent->isLineArea() : !parent->isFlowReferenceArea();
}

Area* ProgressItem::getOwnerArea() const
{
    if (!m_area)
        return nullptr;
    if (m_inline)
        return m_area->getContainingLineArea();
    return m_area->getContainingReferenceArea();
}

namespace {

// Border or padding on the side of an edge item; an unknown width counts as some.
bool hasBorderPaddingOn(const Area* area, QmSide side)
{
    if (!area->hasFlag(AreaFlag::Border) && !area->hasFlag(AreaFlag::Padding))
        return false;
    return !(area->getBorderPlusPadding(side) == 0.0f);
}

thread_local BorderPaddingMemo* s_borderPaddingMemo [[gnu::tls_model("initial-exec")]] = nullptr;

// The flags that a border and padding answer depends on: whether there are any, and whether a conditional width
// is dropped at a side where the area was cut.
std::uint8_t borderPaddingFlags(const Area* area)
{
    return std::uint8_t((area->hasFlag(AreaFlag::Border) ? 1 : 0) | (area->hasFlag(AreaFlag::Padding) ? 2 : 0) |
                        (area->hasFlag(AreaFlag::HasPrevious) ? 4 : 0) | (area->hasFlag(AreaFlag::HasNext) ? 8 : 0));
}

// Text, lines, reference areas and special areas keep the spaces on either side apart.
bool separatesSpaces(const Area* area)
{
    return area->isTextArea() || area->isLineArea() || !area->isNormalArea() || area->isReferenceArea() ||
           area->isSpecialNonReferenceNormalArea();
}

} // namespace

BorderPaddingMemo::BorderPaddingMemo() : m_active(!s_borderPaddingMemo)
{
    if (m_active)
        s_borderPaddingMemo = this;
}

BorderPaddingMemo::~BorderPaddingMemo()
{
    if (m_active)
        s_borderPaddingMemo = nullptr;
}

BorderPaddingMemo::Slot* BorderPaddingMemo::find(const Area* area, bool add)
{
    if (add && (m_used + 1) * 2 > m_slots.size()) {
        std::vector<Slot> old(std::max<std::size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        m_used = 0;
        for (const Slot& slot : old)
            if (slot.area)
                *find(slot.area, true) = slot;
    }
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    const auto key = reinterpret_cast<std::uintptr_t>(area);
    for (std::size_t i = std::size_t((key >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.area == area)
            return &slot;
        if (!slot.area) {
            if (!add)
                return nullptr;
            slot.area = area;
            ++m_used;
            return &slot;
        }
    }
}

bool BorderPaddingMemo::hasBorderPaddingOn(const Area* area, int side)
{
    BorderPaddingMemo* memo = s_borderPaddingMemo;
    if (!memo)
        return GyrEngine::hasBorderPaddingOn(area, QmSide(QmSideEnum(side)));
    const std::uint8_t flags = borderPaddingFlags(area);
    if (!(flags & 3) || side < 0 || side >= 4 || area->getAreaName() == name::TableCell)
        return GyrEngine::hasBorderPaddingOn(area, QmSide(QmSideEnum(side)));
    Answers& answers = memo->find(area, true)->answers;
    if (answers.flags != flags)
        answers = Answers{flags, 0, 0};
    const std::uint8_t bit = std::uint8_t(1u << side);
    if (!(answers.known & bit)) {
        answers.known |= bit;
        if (GyrEngine::hasBorderPaddingOn(area, QmSide(QmSideEnum(side))))
            answers.fenced |= bit;
    }
    return (answers.fenced & bit) != 0;
}

void BorderPaddingMemo::forget(const Area* area)
{
    if (BorderPaddingMemo* memo = s_borderPaddingMemo)
        if (Slot* slot = memo->find(area, false))
            slot->answers = Answers();
}

void BorderPaddingMemo::forgetAll()
{
    if (BorderPaddingMemo* memo = s_borderPaddingMemo; memo && memo->m_used > 0) {
        std::fill(memo->m_slots.begin(), memo->m_slots.end(), Slot());
        memo->m_used = 0;
    }
}

bool ProgressItem::hasFence() const
{
    if (!m_area)
        return false;
    const bool edge = m_type == ItemType::Open || m_type == ItemType::Close;
    if (!m_area->isCSS()) {
        if (separatesSpaces(m_area))
            return true;
        return edge && BorderPaddingMemo::hasBorderPaddingOn(m_area, progress::edgeSide(*this).getIndex());
    }
    if (m_area->getAreaName() == name::TableAndCaption)
        return true;
    if (separatesSpaces(m_area) && !isCssEmptyBlock(m_area))
        return true;
    if (edge && BorderPaddingMemo::hasBorderPaddingOn(m_area, progress::edgeSide(*this).getIndex()))
        return true;
    return !m_inline && m_type == ItemType::Close && m_area->isBPDimFixed();
}

bool ProgressItem::isCssEmptyBlock(const Area* area)
{
    if (!area || !area->isBlock() || area->getBPDimRange().value != 0.0f)
        return false;
    if (!area->hasChildNodes() || progress::isEmptySkipLineArea(area))
        return true;
    if (!area->isViewportArea())
        return false;
    const Area* flow = zu_cast<FlowReferenceArea>(area->getFirstChild());
    if (!flow || flow->isFlowRootReferenceArea())
        return false;
    for (BlockProgressItem item(flow->getFirstChildNormalArea(), ItemType::Open); item.m_area; item.nextItem()) {
        if (!item.isContentItem() && item.hasFence())
            return false;
    }
    return true;
}

bool ProgressItem::isLeadingOpenItemInSpecialNonReferenceNormalArea() const
{
    if (m_type != ItemType::Open || !m_area || m_area->isLineArea() || m_area->isTextArea())
        return false;
    ProgressItem item = getPreviousItem();
    while (item.m_type == ItemType::Open && item.m_area) {
        if (item.m_area->isSpecialNonReferenceNormalArea())
            return true;
        if (item.hasFence())
            return false;
        item.previousItem();
    }
    return false;
}

bool ProgressItem::isTrailingInSpecialNonReferenceNormalArea() const
{
    if (m_type != ItemType::Close || !m_area || m_area->isLineArea() || m_area->isTextArea())
        return false;
    ProgressItem item = getNextItem();
    while (item.m_type == ItemType::Close && item.m_area) {
        if (item.m_area->isSpecialNonReferenceNormalArea())
            return true;
        if (item.hasFence())
            return false;
        item.nextItem();
    }
    return false;
}

} // namespace GyrEngine
