// A list of nodes taken at one moment, walked once: the descendants of a node (ZuNode::getIterator) or the
// attributes of an element. It holds a reference to every node it will yield, so the walker may remove, move or
// free nodes as it goes; a node is still yielded after it was removed, exactly once. Copies share nothing.
#pragma once

#include "common/ZuNode.h"

#include <vector>

namespace ZuCommonNS {

class ZuNamedNodeMap;

class ZuNodeIterator
{
public:
    ZuNodeIterator() = default;
    explicit ZuNodeIterator(std::vector<ZuPtr<ZuNode>> nodes) : m_nodes(std::move(nodes)) {}
    // The attributes of a list, skipping on each step those removed from it since.
    explicit ZuNodeIterator(const ZuNamedNodeMap* attributes);

    bool hasNextNode();
    // The next node, null at the end.
    ZuNode* nextNode();
    // Back to the first node.
    void reset() { m_index = 0; }

private:
    bool isGone(const ZuNode* node) const;

    std::vector<ZuPtr<ZuNode>> m_nodes;
    std::size_t m_index = 0;
    const ZuNamedNodeMap* m_attributes = nullptr;
};

} // namespace ZuCommonNS
