// A node of a document tree: the base of elements, text, processing instructions, attributes and documents.
//
// What a node promises:
// - Counted: a parent holds one reference to each child; the parent, sibling and owner pointers do not own. A node
//   dies the moment its last reference goes, and tearing down a tree never recurses, however long its sibling
//   chains or deep its nesting.
// - Inserting a node that is already attached moves it; inserting a node into itself or its own subtree is refused.
// - A 32-bit flag word for the users of the tree; the library itself uses only `FLAG_LOADING` and `FLAG_LOADED`.
// - Loading on demand: while the parser has not yet reached a node's end tag the node carries `FLAG_LOADING`, and
//   asking it for a child, or one of its children for a next sibling, reads the source until the answer is known.
//   The last child, the inner text, a deep clone and appending first finish loading the node.
// - Document order is cheap to test: `isPrecedingOf` costs the depth of the two nodes, not the size of the tree.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"
#include "common/ZuRCObject.h"

#include <atomic>
#include <vector>

namespace ZuCommonNS {

class ZuDocument;
class ZuElement;
class ZuNodeIterator;
class ZuValue;

// The kinds of node, numbered as the DOM numbers them.
enum class ZuNodeType : std::uint8_t
{
    element = 1,
    attribute = 2,
    text = 3,
    processingInstruction = 7,
    comment = 8,
    document = 9,
};

class ZuNode : public ZuRCObject
{
    ZU_DECLARE_TYPE(ZuNode, ZuRCObject, 0xFF72074A)
public:
    // The parser has not read this node's end yet: its children are still coming.
    static constexpr std::uint32_t FLAG_LOADING = 0x1;
    // The parser read this node to its end.
    static constexpr std::uint32_t FLAG_LOADED = 0x2;

    explicit ZuNode(ZuDocument* ownerDocument) : m_ownerDocument(ownerDocument) {}
    ZuNode(const ZuNode&) = delete;
    ZuNode& operator=(const ZuNode&) = delete;
    ~ZuNode() override;

    virtual ZuNodeType getNodeType() const = 0;
    bool isElement() const { return getNodeType() == ZuNodeType::element; }
    bool isText() const { return getNodeType() == ZuNodeType::text; }
    bool isDocument() const { return getNodeType() == ZuNodeType::document; }

    // The qualified name of an element or attribute, "#text", "#document", a processing instruction's target.
    virtual UnicodeString getNodeName() const = 0;
    virtual ZuName getLocalName() const { return {}; }
    virtual ZuName getNamespaceUri() const { return {}; }
    virtual ZuName getPrefix() const { return {}; }
    // An attribute's value, a text node's text as a string value; the null value for other nodes.
    virtual ZuValue getNodeValue() const;
    virtual void setNodeValue(const ZuValue& value);
    // A text node's text; the empty text for other nodes (see getInnerText).
    virtual UnicodeString getText() const { return {}; }
    // All text of the descendants in document order, after loading them.
    UnicodeString getInnerText() const;

    // The document the node was made for; the document itself answers itself. Not owning: a node that outlives
    // its document must not ask for it.
    virtual ZuDocument* getOwnerDocument() const { return m_ownerDocument; }

    // A copy in the same document, without parent. A deep copy takes the whole subtree along, after loading it.
    // A copy is never loading. Flags are copied.
    virtual ZuPtr<ZuNode> cloneNode(bool deep) const = 0;

    // --- Tree access. These read the source on demand (see the header comment). A node that is not loading
    // answers from its links at once: the walks of layout ask millions of times a document.
    ZuNode* getParentNode() const { return m_parent; }
    ZuNode* getFirstChild() const { return m_firstChild || !isLoading() ? m_firstChild : loadFirstChild(); }
    ZuNode* getLastChild() const { return isLoading() ? loadLastChild() : m_lastChild; }
    ZuNode* getNextSibling() const
    {
        return m_next || !m_parent || !m_parent->isLoading() ? m_next : loadNextSibling();
    }
    // Never reads: the previous sibling is always known.
    ZuNode* getPreviousSibling() const { return m_previous; }
    bool hasChildNodes() const { return getFirstChild() != nullptr; }
    // Whether a child is attached now, without reading the source for one.
    bool holdsChildren() const { return m_firstChild != nullptr; }
    // The number of children, after loading them.
    int getChildCount() const;

    // The first child element of that local name (any namespace), starting after `after` when given.
    ZuElement* getChildNodeByName(ZuName localName, const ZuNode* after = nullptr) const;
    ZuElement* getChildNodeByNameNS(ZuName namespaceUri, ZuName localName, const ZuNode* after = nullptr) const;
    // The nearest ancestor element of that local name; null when none.
    ZuElement* getAncestorByName(ZuName localName) const;
    // The node itself or its nearest ancestor that is a `typeID` (by isA); null when none.
    ZuNode* getAncestorOrSelfByTypeID(ZuTypeID typeID) const;
    // Every descendant element of that local name, in document order, after loading the subtree.
    std::vector<ZuPtr<ZuElement>> getElementsByTagName(ZuName localName) const;

    bool isDescendantOf(const ZuNode* ancestor) const;
    bool isDescendantOrSelfOf(const ZuNode* ancestor) const { return this == ancestor || isDescendantOf(ancestor); }
    // The nearest node that is an ancestor-or-self of both; null when they lie in different trees.
    ZuNode* getCommonAncestorOrSelf(const ZuNode* other) const;
    // True when this node comes before `other` in document order: an ancestor comes before its descendants.
    // False for the node itself and for nodes of different trees.
    bool isPrecedingOf(const ZuNode* other) const;

    // --- Editing.
    // Appends `child` as the last child, moving it from wherever it was. Answers the child, or null when refused
    // (null, this node or one of its ancestors, a document, or a node of a kind this node cannot hold).
    ZuNode* appendChild(ZuNode* child);
    // Inserts `child` before `reference`; a null reference appends. Null when refused, or when `reference` is not
    // a child of this node.
    ZuNode* insertBefore(ZuNode* child, ZuNode* reference);
    // Detaches `child` and hands back the reference the tree held; null when it is not a child of this node.
    ZuPtr<ZuNode> removeChild(ZuNode* child);
    // Puts `child` in the place of `old` and answers `old`, detached; null when refused.
    ZuPtr<ZuNode> replaceChild(ZuNode* child, ZuNode* old);
    // Detaches every child (after loading them); a child still referenced elsewhere lives on with its subtree.
    void removeAllChildNodes();
    // Detaches every descendant, so that the whole subtree dies at once except for nodes referenced elsewhere,
    // which live on without children.
    void deleteAllChildNodes();
    // How often a node with children was attached or detached, or a node attached before was attached again, in
    // any tree of the process: besides a change of its own parent, the only way the ancestors of a node can change
    // (a node that comes back to the parent it left may find that parent moved meanwhile). A node without children
    // taken straight from one parent to another counts as its kind decides (movedStraightWithoutChildren). Nodes of a
    // kind whose subtrees hold nothing whose ancestors anyone keeps (countsAsSubtreeMove) move without counting. It
    // never goes back. Read inline: the kept answers of the properties ask it at every read.
    static std::uint64_t subtreeMoves() noexcept { return s_subtreeMoves.load(std::memory_order_relaxed); }

    // Hooks through which the parser builds the tree. The default accepts the child; a document's element
    // classes override them to check their content. A refused child is dropped with its subtree.
    virtual bool appendChildEx(ZuNode* child) { return appendChild(child) != nullptr; }
    // Appends a text node made by the owner document's text factory (createTextNodeElement).
    virtual bool appendChildText(const UnicodeString& text);

    // The descendants of this node in document order (not the node itself), taken when the iterator is made.
    ZuNodeIterator getIterator() const;

    // --- Flags. Only the thread that builds the tree changes them, but another may read them meanwhile (a renderer
    // reading finished pages while layout marks the objects they share), so the word is read and written whole.
    std::uint32_t getFlags() const { return m_flags.load(std::memory_order_relaxed); }
    void setFlags(std::uint32_t flags) { m_flags.store(flags, std::memory_order_relaxed); }
    bool hasFlag(std::uint32_t mask) const { return (getFlags() & mask) != 0; }
    void setFlag(std::uint32_t mask, bool on = true) { setFlags(on ? (getFlags() | mask) : (getFlags() & ~mask)); }
    void clearFlag(std::uint32_t mask) { setFlags(getFlags() & ~mask); }
    bool isLoading() const { return hasFlag(FLAG_LOADING); }
    // Reads the source until this node is complete; nothing when it is.
    void finishLoading() const;

protected:
    // Whether attaching or detaching this node counts among subtreeMoves. A kind of node that answers false promises
    // that no node whose ancestors are kept on the strength of that count ever stands in its subtree, itself
    // included: moving it then changes no ancestry that anyone keeps.
    virtual bool countsAsSubtreeMove() const { return true; }
    // A node without children that moves straight from one parent to another, never detached in between. Its new
    // parent link tells its records the change of its own parent, but it may come back to a parent whose ancestors
    // changed uncounted meanwhile (a parent made alone and attached with no child). The default counts the move; a
    // kind whose every record of a node is also keyed by a stamp of the node may renew that stamp instead.
    virtual void movedStraightWithoutChildren() const;
    // Whether a node of that kind may be a child here. Text and elements may sit under elements; the document
    // takes elements and processing instructions; attributes and text take nothing.
    virtual bool canHoldChild(const ZuNode* child) const;
    // Copies what every node carries (flags but the loading ones) into a fresh copy and, for a deep copy, clones
    // the subtree under it without recursion.
    void copyInto(ZuNode* copy, bool deep) const;
    void setOwnerDocument(ZuDocument* document) { m_ownerDocument = document; }
    // Detaches every child, and deletes those that no one else holds, with their subtrees, before returning.
    void dropChildrenNow();

    void destroy() const override;

private:
    void link(ZuNode* child, ZuNode* before);
    void unlink(ZuNode* child);
    // Gives the children order keys 1, 2, 3, ... spaced widely, when an insertion finds no gap.
    void renumberChildren();
    bool isAncestorOrSelfOf(const ZuNode* node) const;
    // Reads one more event of the source that builds this node's document; false when nothing more can come.
    bool loadMore() const;
    // The tree accessors of a node still loading: they read the source until the answer is known.
    ZuNode* loadFirstChild() const;
    ZuNode* loadLastChild() const;
    ZuNode* loadNextSibling() const;

    static std::atomic<std::uint64_t> s_subtreeMoves;

    // First, so that it takes the room the counted base leaves at its end.
    std::atomic<std::uint32_t> m_flags{0};
    ZuDocument* m_ownerDocument;
    ZuNode* m_parent = nullptr;
    ZuNode* m_previous = nullptr;
    ZuNode* m_next = nullptr;
    ZuNode* m_firstChild = nullptr;
    ZuNode* m_lastChild = nullptr;
    // Rises along the children of one parent: compares siblings in constant time.
    std::uint64_t m_order = 0;
};

} // namespace ZuCommonNS
