/*
 * Walks nodes either along a flat list or through a tree. The list walk, when made from an
 * attribute map, runs over entries collected up front and passes over those that have since left
 * the map. The tree walk keeps its place as a node plus a direction flag, so a full walk passes
 * each node twice, on entering and on leaving. Forward and backward steps mirror each other, and
 * the calls that return a node repeat them until a position counts as reported.
 */
#include "common/ZuNamedNodeMap.h"
#include "common/ZuNodeIterator.h"
#include "common/ZuTreeIterator.h"

namespace ZuCommonNS {

// --- ZuNodeIterator.

ZuNodeIterator::ZuNodeIterator(const ZuNamedNodeMap* attributes) : m_attributes(attributes)
{
    if (attributes) {
        for (int i = 0; i < attributes->getLength(); ++i)
            m_nodes.emplace_back(attributes->item(i));
    }
}

bool ZuNodeIterator::isGone(const ZuNode* node) const
{
    return m_attributes && m_attributes->indexOf(static_cast<const ZuAttr*>(node)) < 0;
}

bool ZuNodeIterator::hasNextNode()
{
    while (m_index < m_nodes.size() && isGone(m_nodes[m_index]))
        ++m_index;
    return m_index < m_nodes.size();
}

ZuNode* ZuNodeIterator::nextNode()
{
    return hasNextNode() ? m_nodes[m_index++].get() : nullptr;
}

// --- ZuTreeIterator.

void ZuTreeIterator::setCurrentNode(ZuNode* node, bool leaving)
{
    m_current = node;
    m_leaving = leaving;
}

// A null node marks both ends: before the start while m_leaving is false, past the end while it is
// true. A root R with one leaf A goes: enter R, enter A, leave A, leave R, past the end.
bool ZuTreeIterator::stepForward()
{
    ZuNode* node = m_current.get();
    if (!node) {
        if (m_leaving || !m_root)
            return false; // past the end, or nothing to walk
        m_current = m_root;
        return true;
    }
    if (!m_leaving) {
        if (ZuNode* child = node->getFirstChild())
            m_current = child;
        else
            m_leaving = true;
        return true;
    }
    // The root's siblings are outside the walk, and a node without a parent has nowhere to go on
    // to, so both end it.
    if (node == m_root.get() || !node->getParentNode()) {
        m_current = nullptr; // past the end; m_leaving stays true
        return false;
    }
    if (ZuNode* next = node->getNextSibling()) {
        m_current = next;
        m_leaving = false;
    } else {
        // m_leaving stays true, so the parent is now being left and its children are not entered
        // again.
        m_current = node->getParentNode();
    }
    return true;
}

bool ZuTreeIterator::stepBackward()
{
    ZuNode* node = m_current.get();
    if (!node) {
        if (!m_leaving || !m_root)
            return false; // before the start
        m_current = m_root;
        return true;
    }
    if (m_leaving) {
        if (ZuNode* child = node->getLastChild())
            m_current = child;
        else
            m_leaving = false;
        return true;
    }
    if (node == m_root.get() || !node->getParentNode()) {
        m_current = nullptr; // before the start
        return false;
    }
    if (ZuNode* previous = node->getPreviousSibling()) {
        m_current = previous;
        m_leaving = true;
    } else {
        m_current = node->getParentNode();
    }
    return true;
}

ZuNode* ZuTreeIterator::nextNode()
{
    while (stepForward()) {
        if (isReported())
            return m_current.get();
    }
    return nullptr;
}

ZuNode* ZuTreeIterator::previousNode()
{
    while (stepBackward()) {
        if (isReported())
            return m_current.get();
    }
    return nullptr;
}

bool ZuTreeIterator::hasNextNode() const
{
    // The search runs on a copy, so this iterator keeps its place.
    ZuTreeIterator probe(*this);
    return probe.nextNode() != nullptr;
}

bool ZuTreeIterator::hasPreviousNode() const
{
    ZuTreeIterator probe(*this);
    return probe.previousNode() != nullptr;
}

} // namespace ZuCommonNS
