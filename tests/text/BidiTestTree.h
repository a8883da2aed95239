/*
 * Builds small trees of Node objects and gives each node outside the blocks an Adapter, made on
 * first request, through which the bidi code reads text and sets levels. Control moves through
 * getNextBidiNode: into an element's first child, on to the siblings, then back to the parent,
 * which has been switched to its post visit by then. Levels and changes are written to the nodes,
 * so they outlive an adapter that is replaced. Visit flags and read positions live in the adapters
 * and are not rewound, so a second walk over the same tree does not start fresh.
 */
#pragma once
// A small tree of inline content with adapters, standing in for a document: elements that may open an embedding,
// text nodes, objects that show one U+FFFC, and blocks that end the run. The adapters walk it as a formatter's do
// and record what the manager tells them; a level change inside a text node cuts the node in two, the way the
// formatter's tree rewriting does, so that the manager must go on with the new node.

#include <common/ZuNames.h>
#include <memory>
#include <new>
#include <string>
#include <text/BidiProcIF.h>
#include <utility>
#include <vector>

namespace BidiTest {

using ZuCommonNS::ZuName;

class Node;

struct Change
{
    int level;
    // Counts code points in the node's text as it stood before any cut made for this change.
    int offset;
    bool operator==(const Change&) const = default;
};

class Adapter : public GyrText::BidiProcIF
{
public:
    explicit Adapter(Node& node) : m_node(node) {}

    ZuCommonNS::ZuNode* asNode() override { return nullptr; }
    GyrText::BidiElement* asBidiElement() override { return nullptr; }
    bool isPreVisit() const override;
    bool isPostVisit() const override;
    void setVisitState(bool preVisit) override { m_preVisit = preVisit; }
    ZuName getUnicodeBidi() override;
    ZuName getDirectionInBidiProc() override;
    icu::UnicodeString getBidiText(bool whole) override;
    void setBidiLevel(int level) override;
    BidiProcIF* getNextBidiNode(bool asUnit) override;
    BidiProcIF* changeBidiLevel(int level, int offset, bool override, bool& changed, bool wrapInPlace) override;
    void setReadPos(int pos) override;
    int getReadPos() const override { return m_readPos; }
    bool isAllRead() const override { return m_allRead; }
    // At read position 0 the answer is false whatever the text, since nothing of the old text has
    // been used yet.
    bool checkTextIsChange(const icu::UnicodeString& text) override { return m_readPos > 0 && text != m_readText; }
    int getChangedTextPos(int oldPos) const override { return oldPos; }
    int getOldTextLength() const override { return m_readText.countChar32(); }
    BidiProcIF* resetByLineBreak() override { return nullptr; }

    int stepsTaken = 0; // getNextBidiNode calls

private:
    BidiProcIF* nextAfter();

    Node& m_node;
    bool m_preVisit = true;
    bool m_pushReported = false;
    bool m_popReported = false;
    // Counts code points, not UTF-16 units: getBidiText passes it through moveIndex32 and
    // setReadPos compares it with countChar32.
    int m_readPos = 0;
    bool m_allRead = false;
    // The node's whole text at the last setReadPos. It keeps the old text after a cut, which is
    // how checkTextIsChange can notice one.
    icu::UnicodeString m_readText;
};

class Node
{
public:
    enum class Kind
    {
        Block,
        Element,
        Text,
        Object
    };

    Kind kind;
    icu::UnicodeString text;
    ZuName unicodeBidi;
    ZuName direction;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<int> levels;     // every setBidiLevel
    std::vector<Change> changes; // every changeBidiLevel
    // Set for objects alone, by setBidiLevel; from then on their adapter returns no more text.
    bool levelSet = false;

    Node(Kind k, icu::UnicodeString t = {}, ZuName ub = {}, ZuName dir = {})
        : kind(k), text(std::move(t)), unicodeBidi(ub), direction(dir)
    {
    }

    // Null for a block, which ends a walk that reaches one. The node owns the adapter, and the
    // adapter refers back to the node, so a node has to stay at its address; holding children by
    // unique_ptr ensures that when the vector grows.
    Adapter* adapter()
    {
        if (kind == Kind::Block)
            return nullptr;
        if (!m_adapter)
            m_adapter = std::make_unique<Adapter>(*this);
        return m_adapter.get();
    }
    Node* add(std::unique_ptr<Node> child)
    {
        child->parent = this;
        children.push_back(std::move(child));
        return children.back().get();
    }
    Node* next() const
    {
        if (!parent)
            return nullptr;
        auto& siblings = parent->children;
        for (size_t i = 0; i + 1 < siblings.size(); ++i) {
            if (siblings[i].get() == this)
                return siblings[i + 1].get();
        }
        return nullptr;
    }
    // Cuts the text after `offset` characters; the rest becomes a new node right after this one.
    Node* splitText(int offset)
    {
        // The tail has to be taken before the text is truncated. moveIndex32 turns the code point
        // count into a UTF-16 index, so a surrogate pair is not cut: with an emoji in front of
        // "ab", offset 1 becomes index 2.
        auto tail = std::make_unique<Node>(Kind::Text, text.tempSubString(text.moveIndex32(0, offset)));
        text.truncate(text.moveIndex32(0, offset));
        tail->parent = parent;
        auto& siblings = parent->children;
        for (size_t i = 0; i < siblings.size(); ++i) {
            // Placing the tail directly behind this node makes it the answer of next(), so the
            // walk meets it before the old siblings. The pointer is read from the inserted element
            // because tail has been moved from.
            if (siblings[i].get() == this)
                return siblings.insert(siblings.begin() + long(i) + 1, std::move(tail))->get();
        }
        return nullptr;
    }
    // Frees the adapter of `from` and makes this node's one where it stood, as an allocator gives a freed block to
    // the next object made.
    void takeAdapterPlaceOf(Node& from)
    {
        // Needs an adapter in `from`. The destructor runs without freeing the storage, and the new
        // adapter is built at the same address. A pointer kept to the old adapter then compares
        // equal to the new one although it stands for another node.
        Adapter* place = from.m_adapter.release();
        place->~Adapter();
        m_adapter.reset(new (place) Adapter(*this));
    }
    // The nodes in document order, this one first.
    void collect(std::vector<Node*>& out)
    {
        out.push_back(this);
        for (auto& child : children)
            child->collect(out);
    }

private:
    std::unique_ptr<Adapter> m_adapter;
};

inline std::unique_ptr<Node> text(const char* utf8)
{
    return std::make_unique<Node>(Node::Kind::Text, icu::UnicodeString::fromUTF8(utf8));
}
inline std::unique_ptr<Node> object()
{
    return std::make_unique<Node>(Node::Kind::Object);
}
template <class... Children> std::unique_ptr<Node> element(ZuName unicodeBidi, ZuName direction, Children... children)
{
    // The comma fold below runs left to right, so the order of the arguments becomes the document
    // order.
    auto node = std::make_unique<Node>(Node::Kind::Element, icu::UnicodeString(), unicodeBidi, direction);
    (node->add(std::move(children)), ...);
    return node;
}
template <class... Children> std::unique_ptr<Node> inlineElement(Children... children)
{
    return element(ZuName(), ZuName(), std::move(children)...);
}
template <class... Children> std::unique_ptr<Node> block(Children... children)
{
    auto node = std::make_unique<Node>(Node::Kind::Block);
    (node->add(std::move(children)), ...);
    return node;
}

inline bool Adapter::isPreVisit() const
{
    return m_node.kind == Node::Kind::Element && m_preVisit;
}

inline bool Adapter::isPostVisit() const
{
    return m_node.kind == Node::Kind::Element && !m_preVisit;
}

// Each visit has its own flag, so the value is given once on the way in and once on the way out;
// asking again within a visit yields an empty name.
inline ZuName Adapter::getUnicodeBidi()
{
    bool& reported = m_preVisit ? m_pushReported : m_popReported;
    if (m_node.kind != Node::Kind::Element || reported)
        return ZuName();
    reported = true;
    return m_node.unicodeBidi;
}

inline ZuName Adapter::getDirectionInBidiProc()
{
    return m_node.direction;
}

// Part of a text is what follows the read position: "abcd" read up to 2 gives "cd", or "abcd" when
// whole is asked for. An object gives its character while unread, or again for whole, until it has
// a level.
inline icu::UnicodeString Adapter::getBidiText(bool whole)
{
    switch (m_node.kind) {
    case Node::Kind::Text:
        return whole ? m_node.text : m_node.text.tempSubString(m_node.text.moveIndex32(0, m_readPos));
    case Node::Kind::Object:
        return !m_node.levelSet && (m_readPos == 0 || whole) ? icu::UnicodeString(u'\uFFFC') : icu::UnicodeString();
    default:
        return {};
    }
}

inline void Adapter::setBidiLevel(int level)
{
    m_node.levels.push_back(level);
    if (m_node.kind == Node::Kind::Object)
        m_node.levelSet = true;
}

inline GyrText::BidiProcIF* Adapter::nextAfter()
{
    if (Node* sibling = m_node.next())
        return sibling->adapter();
    Node* parent = m_node.parent;
    if (!parent || parent->kind == Node::Kind::Block)
        return nullptr;
    // The switch has to come before the parent is handed back; otherwise the element would count
    // as not yet entered and the walk would go down into its children again.
    parent->adapter()->setVisitState(false);
    return parent->adapter();
}

inline GyrText::BidiProcIF* Adapter::getNextBidiNode(bool)
{
    ++stepsTaken;
    if (isPreVisit()) {
        if (!m_node.children.empty())
            return m_node.children.front()->adapter();
        // An element without children returns itself once more, now as a post visit, so that its
        // end is seen too.
        m_preVisit = false;
        return this;
    }
    // A text that is exactly one line feed ends the run; a line feed among other characters does
    // not.
    if (m_node.kind == Node::Kind::Text && m_node.text == icu::UnicodeString(u"\n"))
        return nullptr;
    return nextAfter();
}

inline GyrText::BidiProcIF* Adapter::changeBidiLevel(int level, int offset, bool, bool& changed, bool)
{
    m_node.changes.push_back({level, offset});
    changed = true;
    // Cutting "abcdef" at 2 leaves "ab" here and returns the adapter of a new node "cdef". An
    // offset of 0, or one at or past the end, cuts nothing and returns this adapter, though
    // `changed` is true either way.
    if (m_node.kind == Node::Kind::Text && offset > 0 && offset < m_node.text.countChar32()) {
        Node* tail = m_node.splitText(offset);
        tail->levels.push_back(level); // the new node is resolved as it is made
        return tail->adapter();
    }
    return this;
}

inline void Adapter::setReadPos(int pos)
{
    m_readPos = pos;
    if (m_node.kind == Node::Kind::Text) {
        m_readText = getBidiText(true);
        m_allRead = m_readText.countChar32() == pos;
    } else if (m_node.kind == Node::Kind::Object) {
        m_allRead = pos > 0;
    }
}

} // namespace BidiTest
