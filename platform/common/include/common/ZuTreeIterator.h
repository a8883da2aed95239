// A cursor over a subtree in document order that meets every node twice: entering it, before its children, and
// leaving it, after them.
//
// The position is a node and a side (entering or leaving). The cursor reads the live tree at each step, so edits
// around it are seen: nodes inserted after the current one are met in their turn, and a node removed ahead of it
// is not. It reads the source on demand as it goes. Copies are independent cursors. The mode says which visits
// are reported: 1 entering, 2 leaving, 3 both; the steps in between still happen.
//
// Leaving a node that was just entered (setCurrentNode(node, true)) passes over its children.
#pragma once

#include "common/ZuNode.h"

namespace ZuCommonNS {

class ZuTreeIterator
{
public:
    static constexpr int MODE_ENTERING = 1;
    static constexpr int MODE_LEAVING = 2;
    static constexpr int MODE_BOTH = 3;

    ZuTreeIterator() = default;
    // Before the first visit of `root`.
    explicit ZuTreeIterator(ZuNode* root, int mode = MODE_BOTH) : m_root(root), m_leaving(false), m_mode(mode) {}

    ZuNode* getRoot() const { return m_root.get(); }
    ZuNode* getCurrentNode() const { return m_current.get(); }
    bool isLeaving() const { return m_leaving; }
    // Places the cursor on a visit; a null node with leaving false stands before the root, with leaving true past
    // the end.
    void setCurrentNode(ZuNode* node, bool leaving);
    void setLeaving(bool leaving) { m_leaving = leaving; }
    int getMode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }

    bool hasNextNode() const;
    // Steps to the next reported visit and answers its node; null at the end, where the cursor then stays.
    ZuNode* nextNode();
    bool hasPreviousNode() const;
    // Steps back to the previous reported visit; null before the start.
    ZuNode* previousNode();

private:
    // One step of the walk, reported or not; false at the end.
    bool stepForward();
    bool stepBackward();
    bool isReported() const { return (m_mode & (m_leaving ? MODE_LEAVING : MODE_ENTERING)) != 0; }

    ZuPtr<ZuNode> m_root;
    ZuPtr<ZuNode> m_current;
    bool m_leaving = true;
    int m_mode = MODE_BOTH;
};

} // namespace ZuCommonNS
