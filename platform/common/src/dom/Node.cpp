#include "common/ZuDocument.h"
#include "common/ZuNodeIterator.h"
#include "common/ZuValue.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace ZuCommonNS {

namespace {

// Sibling order keys start this far apart, so that about thirty insertions at one place fit before the children
// of that parent have to be numbered again.
constexpr std::uint64_t ORDER_STEP = std::uint64_t(1) << 32;
// The order key of a node between its old parent and its new one when it moves straight from one to the other: no
// key of a linked node is that high.
constexpr std::uint64_t MOVED_FROM_PARENT = std::numeric_limits<std::uint64_t>::max();

// Nodes whose count dropped to zero while another node of this thread was being deleted. Deleting a node releases
// its children; queueing them here instead of deleting them at once turns the teardown of any tree into a loop.
thread_local std::vector<const ZuNode*>* t_dyingNodes [[gnu::tls_model("initial-exec")]] = nullptr;

// The node after `node` in document order, staying inside `root`; reads the source as needed.
ZuNode* nextInSubtree(const ZuNode* node, const ZuNode* root)
{
    if (ZuNode* child = node->getFirstChild())
        return child;
    while (node && node != root) {
        if (ZuNode* next = node->getNextSibling())
            return next;
        node = node->getParentNode();
    }
    return nullptr;
}

int depthOf(const ZuNode* node)
{
    int depth = 0;
    for (const ZuNode* n = node->getParentNode(); n; n = n->getParentNode())
        ++depth;
    return depth;
}

} // namespace

ZuNode::~ZuNode()
{
    // Children die through the queue of destroy(), never by recursion.
    ZuNode* child = m_firstChild;
    m_firstChild = m_lastChild = nullptr;
    while (child) {
        ZuNode* next = child->m_next;
        child->m_parent = child->m_previous = child->m_next = nullptr;
        child->release();
        child = next;
    }
}

namespace {

// While one lives, nodes whose count drops to zero on this thread are queued, and deleted in a loop when it ends.
// One may start inside another: its nodes are gone before it ends.
class DeathRow
{
public:
    DeathRow() : m_outer(std::exchange(t_dyingNodes, &m_dying)) {}
    DeathRow(const DeathRow&) = delete;
    DeathRow& operator=(const DeathRow&) = delete;
    ~DeathRow()
    {
        while (!m_dying.empty()) {
            const ZuNode* node = m_dying.back();
            m_dying.pop_back();
            delete node;
        }
        t_dyingNodes = m_outer;
    }

private:
    std::vector<const ZuNode*> m_dying;
    std::vector<const ZuNode*>* m_outer;
};

} // namespace

void ZuNode::destroy() const
{
    if (t_dyingNodes) {
        t_dyingNodes->push_back(this);
        return;
    }
    DeathRow row;
    delete this;
}

void ZuNode::dropChildrenNow()
{
    DeathRow row;
    while (m_firstChild) {
        ZuNode* child = m_firstChild;
        unlink(child);
    }
}

ZuValue ZuNode::getNodeValue() const
{
    return ZuValue();
}

void ZuNode::setNodeValue(const ZuValue&) {}

UnicodeString ZuNode::getInnerText() const
{
    finishLoading();
    UnicodeString text;
    for (const ZuNode* node = nextInSubtree(this, this); node; node = nextInSubtree(node, this)) {
        if (node->isText())
            text += node->getText();
    }
    return text;
}

bool ZuNode::loadMore() const
{
    return m_ownerDocument && m_ownerDocument->loadMore();
}

void ZuNode::finishLoading() const
{
    while (isLoading() && loadMore()) {
    }
}

ZuNode* ZuNode::loadFirstChild() const
{
    while (!m_firstChild && isLoading() && loadMore()) {
    }
    return m_firstChild;
}

ZuNode* ZuNode::loadLastChild() const
{
    finishLoading();
    return m_lastChild;
}

ZuNode* ZuNode::loadNextSibling() const
{
    while (!m_next && m_parent && m_parent->isLoading() && loadMore()) {
    }
    return m_next;
}

int ZuNode::getChildCount() const
{
    finishLoading();
    int count = 0;
    for (const ZuNode* child = m_firstChild; child; child = child->m_next)
        ++count;
    return count;
}

ZuElement* ZuNode::getChildNodeByName(ZuName localName, const ZuNode* after) const
{
    ZuNode* child = after && after->m_parent == this ? after->getNextSibling() : getFirstChild();
    for (; child; child = child->getNextSibling()) {
        if (child->isElement() && child->getLocalName() == localName)
            return static_cast<ZuElement*>(child);
    }
    return nullptr;
}

ZuElement* ZuNode::getChildNodeByNameNS(ZuName namespaceUri, ZuName localName, const ZuNode* after) const
{
    ZuNode* child = after && after->m_parent == this ? after->getNextSibling() : getFirstChild();
    for (; child; child = child->getNextSibling()) {
        if (child->isElement() && child->getLocalName() == localName && child->getNamespaceUri() == namespaceUri)
            return static_cast<ZuElement*>(child);
    }
    return nullptr;
}

ZuElement* ZuNode::getAncestorByName(ZuName localName) const
{
    for (ZuNode* node = m_parent; node; node = node->m_parent) {
        if (node->isElement() && node->getLocalName() == localName)
            return static_cast<ZuElement*>(node);
    }
    return nullptr;
}

ZuNode* ZuNode::getAncestorOrSelfByTypeID(ZuTypeID typeID) const
{
    for (const ZuNode* node = this; node; node = node->m_parent) {
        if (node->isA(typeID))
            return const_cast<ZuNode*>(node);
    }
    return nullptr;
}

std::vector<ZuPtr<ZuElement>> ZuNode::getElementsByTagName(ZuName localName) const
{
    std::vector<ZuPtr<ZuElement>> found;
    for (ZuNode* node = nextInSubtree(this, this); node; node = nextInSubtree(node, this)) {
        if (node->isElement() && node->getLocalName() == localName)
            found.emplace_back(static_cast<ZuElement*>(node));
    }
    return found;
}

bool ZuNode::isDescendantOf(const ZuNode* ancestor) const
{
    if (!ancestor)
        return false;
    for (const ZuNode* node = m_parent; node; node = node->m_parent) {
        if (node == ancestor)
            return true;
    }
    return false;
}

bool ZuNode::isAncestorOrSelfOf(const ZuNode* node) const
{
    // A node without children holds no other node: nearly every node inserted is such a leaf, an area just made,
    // and the walk up from its new parent would climb the whole tree.
    if (!m_firstChild)
        return node == this;
    for (; node; node = node->m_parent) {
        if (node == this)
            return true;
    }
    return false;
}

ZuNode* ZuNode::getCommonAncestorOrSelf(const ZuNode* other) const
{
    if (!other)
        return nullptr;
    const ZuNode* a = this;
    const ZuNode* b = other;
    int da = depthOf(a);
    int db = depthOf(b);
    for (; da > db; --da)
        a = a->m_parent;
    for (; db > da; --db)
        b = b->m_parent;
    while (a != b) {
        a = a->m_parent;
        b = b->m_parent;
    }
    return const_cast<ZuNode*>(a);
}

bool ZuNode::isPrecedingOf(const ZuNode* other) const
{
    if (!other || other == this)
        return false;
    const ZuNode* a = this;
    const ZuNode* b = other;
    int da = depthOf(a);
    int db = depthOf(b);
    for (; da > db; --da) {
        a = a->m_parent;
        if (a == other)
            return false; // other is an ancestor of this node
    }
    for (; db > da; --db) {
        b = b->m_parent;
        if (b == this)
            return true; // this node is an ancestor of other
    }
    while (a->m_parent != b->m_parent) {
        a = a->m_parent;
        b = b->m_parent;
    }
    return a->m_parent && a->m_order < b->m_order;
}

bool ZuNode::canHoldChild(const ZuNode*) const
{
    return false;
}

ZuNode* ZuNode::appendChild(ZuNode* child)
{
    return insertBefore(child, nullptr);
}

ZuNode* ZuNode::insertBefore(ZuNode* child, ZuNode* reference)
{
    if (!child || child->isAncestorOrSelfOf(this) || !canHoldChild(child))
        return nullptr;
    if (reference) {
        if (reference->m_parent != this)
            return nullptr;
        if (reference == child)
            return child;
    } else {
        finishLoading();
    }
    ZuNode* oldParent = child->m_parent;
    if (!oldParent) {
        // Nearly every node inserted is one just made: nothing lets it go before its new parent holds it, and it is
        // not counted up and down again on the way (each count is a locked operation).
        link(child, reference);
        return child;
    }
    child->finishLoading();
    // `keep` holds the child while it moves, with the reference its old parent held, and its new parent once it is
    // linked; the analyzer cannot count them.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDelete)
    const ZuPtr<ZuNode> keep = oldParent->removeChild(child);
    // Its old place among siblings says no more: linking reads the mark of a move from a parent instead.
    child->m_order = MOVED_FROM_PARENT;
    link(child, reference);
    return child;
    // NOLINTEND(clang-analyzer-cplusplus.NewDelete)
}

ZuPtr<ZuNode> ZuNode::replaceChild(ZuNode* child, ZuNode* old)
{
    if (!old || old->m_parent != this || !child || child == old)
        return child == old ? ZuPtr<ZuNode>(old) : nullptr;
    ZuPtr<ZuNode> keep(old);
    if (!insertBefore(child, old))
        return nullptr;
    unlink(old);
    return keep;
}

void ZuNode::removeAllChildNodes()
{
    // A document that drops its tree drops the rest of its source with it; any other node first takes in the
    // children still to come, so none turns up after it was emptied.
    if (isDocument())
        static_cast<ZuDocument*>(this)->stopLoading();
    else
        finishLoading();
    while (m_firstChild)
        removeChild(m_firstChild);
}

void ZuNode::deleteAllChildNodes()
{
    if (isDocument())
        static_cast<ZuDocument*>(this)->stopLoading();
    else
        finishLoading();
    std::vector<ZuPtr<ZuNode>> detached;
    auto detachChildren = [&detached](ZuNode* parent) {
        while (ZuNode* child = parent->m_firstChild)
            detached.push_back(parent->removeChild(child));
    };
    detachChildren(this);
    while (!detached.empty()) {
        ZuPtr<ZuNode> node = std::move(detached.back());
        detached.pop_back();
        node->clearFlag(FLAG_LOADING);
        detachChildren(node);
    }
}

bool ZuNode::appendChildText(const UnicodeString& text)
{
    ZuDocument* document = getOwnerDocument();
    if (!document)
        return false;
    ZuPtr<ZuNode> node = document->createTextNodeElement(text, this);
    return node && appendChild(node) != nullptr;
}

ZuNodeIterator ZuNode::getIterator() const
{
    std::vector<ZuPtr<ZuNode>> nodes;
    for (ZuNode* node = nextInSubtree(this, this); node; node = nextInSubtree(node, this))
        nodes.emplace_back(node);
    return ZuNodeIterator(std::move(nodes));
}

void ZuNode::copyInto(ZuNode* copy, bool deep) const
{
    copy->setFlags(getFlags() & ~FLAG_LOADING);
    if (!deep)
        return;
    finishLoading();
    // Each pending entry is an original whose children still have to be copied under its copy.
    std::vector<std::pair<const ZuNode*, ZuNode*>> pending{{this, copy}};
    while (!pending.empty()) {
        auto [original, target] = pending.back();
        pending.pop_back();
        std::size_t firstNew = pending.size();
        for (const ZuNode* child = original->m_firstChild; child; child = child->m_next) {
            ZuPtr<ZuNode> childCopy = child->cloneNode(false);
            if (!childCopy || !target->appendChild(childCopy))
                continue;
            if (child->m_firstChild)
                pending.emplace_back(child, childCopy.get());
        }
        // Copy in document order: the stack is read from its end.
        std::reverse(pending.begin() + std::ptrdiff_t(firstNew), pending.end());
    }
}

std::atomic<std::uint64_t> ZuNode::s_subtreeMoves{0};

void ZuNode::movedStraightWithoutChildren() const
{
    s_subtreeMoves.fetch_add(1, std::memory_order_relaxed);
}

void ZuNode::link(ZuNode* child, ZuNode* before)
{
    ZuNode* after = before ? before->m_previous : m_lastChild;
    const std::uint64_t low = after ? after->m_order : 0;
    const std::uint64_t high = before ? before->m_order : std::numeric_limits<std::uint64_t>::max();
    if (high - low < 2 || (!before && high - low <= ORDER_STEP)) {
        renumberChildren();
        return link(child, before);
    }
    // A node attached before (it has its place among siblings still) comes back under a parent whose ancestors may
    // have changed while it was away, which its parent link alone does not tell.
    if ((child->m_firstChild || child->m_order != 0) && child->countsAsSubtreeMove()) {
        if (child->m_firstChild || child->m_order != MOVED_FROM_PARENT)
            s_subtreeMoves.fetch_add(1, std::memory_order_relaxed);
        else
            child->movedStraightWithoutChildren();
    }
    child->m_order = before ? low + (high - low) / 2 : low + ORDER_STEP;

    child->addRef();
    child->m_parent = this;
    child->m_previous = after;
    child->m_next = before;
    (after ? after->m_next : m_firstChild) = child;
    (before ? before->m_previous : m_lastChild) = child;
}

ZuPtr<ZuNode> ZuNode::removeChild(ZuNode* child)
{
    if (!child || child->m_parent != this)
        return nullptr;
    if (child->m_firstChild && child->countsAsSubtreeMove())
        s_subtreeMoves.fetch_add(1, std::memory_order_relaxed);
    (child->m_previous ? child->m_previous->m_next : m_firstChild) = child->m_next;
    (child->m_next ? child->m_next->m_previous : m_lastChild) = child->m_previous;
    child->m_parent = child->m_previous = child->m_next = nullptr;
    // The reference that linking took passes to the caller, without a count up and down (a locked operation each).
    return ZuPtr<ZuNode>::adopt(child);
}

void ZuNode::unlink(ZuNode* child)
{
    // The reference that linking took goes with the pointer removeChild hands back.
    removeChild(child);
}

void ZuNode::renumberChildren()
{
    std::uint64_t order = 0;
    for (ZuNode* child = m_firstChild; child; child = child->m_next)
        child->m_order = order += ORDER_STEP;
}

} // namespace ZuCommonNS
