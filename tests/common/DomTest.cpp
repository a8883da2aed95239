// The DOM: editing, ownership, document order, attributes and the two iterators.
#include "DomFixtures.h"
#include "common/ZuNodeIterator.h"
#include "common/ZuTreeIterator.h"
#include "common/ZuValue.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using namespace domtest;
using ::testing::ElementsAre;

namespace {

// Lists the direct children in order, a text node by its text and others by node name, so one
// comparison checks both membership and order.
std::vector<std::string> childNames(const ZuNode* node)
{
    std::vector<std::string> names;
    for (ZuNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        names.push_back(utf8(child->isText() ? child->getText() : child->getNodeName()));
    return names;
}

// Makes an element without a namespace. It is not attached anywhere, so until it is appended the
// returned reference is what keeps it alive.
ZuPtr<ZuElement> element(ZuDocument* document, const char* localName)
{
    return document->createElementNS(ZuName(), name(localName));
}

// Counts the nodes of a kind that are alive, to see when they die.
class Probe : public ZuElement
{
public:
    // Built directly and not through the document's factory, since the factory would not make this
    // class. The counter must outlive the last probe, which is why the tests declare it before the
    // document and the nodes.
    Probe(ZuDocument* document, int* live) : ZuElement(document, ZuName(), ZuName(), name("probe")), m_live(live)
    {
        ++*m_live;
    }
    // Runs when the node is really destroyed, not when it is detached, so the counter tells the
    // two apart.
    ~Probe() override { --*m_live; }

private:
    // Borrowed from the test, not owned.
    int* m_live;
};

// An element of a kind under which nothing stands whose ancestors anyone keeps.
class Uncounted : public ZuElement
{
public:
    explicit Uncounted(ZuDocument* document) : ZuElement(document, ZuName(), ZuName(), name("uncounted")) {}

protected:
    // Opts this kind out of the subtree move count, even when such an element has children of its
    // own.
    bool countsAsSubtreeMove() const override { return false; }
};

} // namespace

TEST(Dom, InsertingAnAttachedNodeMovesItAndCyclesAreRefused)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> root = element(document, "root");
    ASSERT_TRUE(document->appendChild(root));
    ZuPtr<ZuElement> a = element(document, "a");
    ZuPtr<ZuElement> b = element(document, "b");
    ZuPtr<ZuElement> c = element(document, "c");
    root->appendChild(a);
    root->appendChild(b);
    // The reference node is the second argument: c goes in front of a, although it was made last.
    root->insertBefore(c, a);
    EXPECT_THAT(childNames(root), ElementsAre("c", "a", "b"));

    b->appendChild(a); // moves a from root into b
    EXPECT_THAT(childNames(root), ElementsAre("c", "b"));
    EXPECT_EQ(a->getParentNode(), b.get());

    // At this point a stands under b, and b under root, so this would close a circle. A refused
    // insertion answers null and leaves the tree as it was.
    EXPECT_EQ(a->appendChild(root), nullptr) << "an ancestor cannot become a child";
    EXPECT_EQ(a->appendChild(a), nullptr);
    // The document already has root as its element, and a second one is refused in the same way.
    EXPECT_EQ(document->appendChild(element(document, "second")), nullptr) << "one document element";
    EXPECT_EQ(root->insertBefore(element(document, "x"), a), nullptr) << "a is no child of root";

    // The removed node comes back as a reference, so it survives even if the tree held the last
    // one. Removing it a second time finds no child and answers null.
    ZuPtr<ZuNode> removed = root->removeChild(b);
    EXPECT_EQ(removed.get(), b.get());
    EXPECT_EQ(b->getParentNode(), nullptr);
    EXPECT_EQ(root->removeChild(b), nullptr);
    EXPECT_THAT(childNames(root), ElementsAre("c"));
}

TEST(Dom, ANodeDiesWithItsLastReference)
{
    int live = 0;
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> root = element(document, "root");
    {
        // The local reference ends with this block. After it the outer probe is held by root alone
        // and the inner one by the outer.
        ZuPtr<ZuElement> probe(new Probe(document, &live));
        probe->appendChild(ZuPtr<ZuElement>(new Probe(document, &live)));
        root->appendChild(probe);
    }
    EXPECT_EQ(live, 2) << "the tree holds them";
    // The raw pointer from `getFirstChild` holds nothing. Ownership passes from the tree to the
    // returned reference, so the node does not die in between.
    ZuPtr<ZuNode> held = root->removeChild(root->getFirstChild());
    EXPECT_EQ(live, 2) << "the returned reference holds them";
    // Dropping the last reference to the outer probe also releases the one its child had, so both
    // go at once.
    held.reset();
    EXPECT_EQ(live, 0);
}

TEST(Dom, LongSiblingChainsAndDeepTreesDieWithoutRecursion)
{
    int live = 0;
    ZuPtr<ZuDocument> document(new ZuDocument());
    constexpr int count = 200'000; // far deeper than a recursive teardown could go on the stack
    {
        // Two shapes are torn down: one parent with 200,000 siblings and one chain just as deep.
        // Either would exhaust the stack if each node destroyed the next from within its own
        // destructor.
        ZuPtr<ZuElement> wide = element(document, "wide");
        for (int i = 0; i < count; ++i)
            wide->appendChild(ZuPtr<ZuElement>(new Probe(document, &live)));
        // Built from the leaf up, so that no append walks a long ancestor chain.
        ZuPtr<ZuElement> deep(new Probe(document, &live));
        // Each round puts the chain so far under a new parent and moves the local reference up to
        // it. In the end `deep` holds just the outermost node, and the rest hang on their parents.
        for (int i = 0; i < count; ++i) {
            ZuPtr<ZuElement> parent(new Probe(document, &live));
            parent->appendChild(deep);
            deep = parent;
        }
        // The wide part has 200,000 probes under a plain element, which is not counted. The deep
        // part has 200,000 parents and the first leaf, 400,001 in all.
        EXPECT_EQ(live, 2 * count + 1);
    }
    // The last references went with the block, so this checks both that the teardown returned and
    // that it missed no node.
    EXPECT_EQ(live, 0);
}

TEST(Dom, DocumentOrderStaysRightThroughManyInsertionsAtOnePlace)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> root = element(document, "root");
    document->appendChild(root);
    ZuPtr<ZuElement> last = element(document, "last");
    root->appendChild(last);
    // Each new node goes just before `last`, so the gap there halves every time until the children are renumbered.
    std::vector<ZuPtr<ZuElement>> nodes;
    // The inner child gives each node some depth, so the order is also compared between nodes on
    // different levels after the renumbering.
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(element(document, "n"));
        root->insertBefore(nodes.back(), last);
        nodes.back()->appendChild(element(document, "inner"));
    }
    std::vector<ZuNode*> order;
    for (ZuNode* child = root->getFirstChild(); child; child = child->getNextSibling())
        order.push_back(child);
    // Each pair is asked in both directions. Two neighbours that ended up with the same position
    // would fail one of the two checks.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_TRUE(order[i]->isPrecedingOf(order[i + 1])) << i;
        ASSERT_FALSE(order[i + 1]->isPrecedingOf(order[i])) << i;
        // A descendant of a node comes before that node's next sibling, so the order cannot be
        // read from depth or from the sibling positions of one parent alone.
        ASSERT_TRUE(order[i]->getFirstChild() == nullptr || order[i]->getFirstChild()->isPrecedingOf(order[i + 1]));
    }
    EXPECT_TRUE(root->isPrecedingOf(order[5])) << "an ancestor comes first";
    EXPECT_FALSE(order[5]->isPrecedingOf(root));
    // The relation is strict: a node does not precede itself.
    EXPECT_FALSE(root->isPrecedingOf(root));
    ZuPtr<ZuElement> stray = element(document, "stray");
    // Without a common root there is no order, and both directions are false. A false answer
    // therefore does not mean that the other node comes first.
    EXPECT_FALSE(root->isPrecedingOf(stray)) << "another tree";
    EXPECT_FALSE(stray->isPrecedingOf(root));
    // The first node is a grandchild of root and the other a child, so the search has to climb a
    // different number of steps on each side. Nodes of separate trees give null.
    EXPECT_EQ(order[3]->getFirstChild()->getCommonAncestorOrSelf(order[7]), root.get());
    EXPECT_EQ(stray->getCommonAncestorOrSelf(root), nullptr);
}

TEST(Dom, RemoveAllDetachesWhileDeleteAllTakesSubtreesApart)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    // The same tree is emptied once in each way. The local `child` keeps that node alive, so its
    // state can still be read after it has left the parent.
    for (bool destroy : {false, true}) {
        ZuPtr<ZuElement> parent = element(document, "parent");
        ZuPtr<ZuElement> child = element(document, "child");
        parent->appendChild(child);
        child->appendChild(element(document, "grandchild"));
        // Both calls empty the parent and detach the child. `deleteAllChildNodes` goes on into the
        // child and takes the grandchild from it too, even though somebody still holds the child.
        destroy ? parent->deleteAllChildNodes() : parent->removeAllChildNodes();
        EXPECT_FALSE(parent->hasChildNodes());
        EXPECT_EQ(child->getParentNode(), nullptr);
        EXPECT_EQ(child->hasChildNodes(), !destroy) << "a held child keeps its subtree only when removed";
    }
}

TEST(Dom, CloneCopiesNamesAttributesFlagsAndChildrenButNeverLoading)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> original = element(document, "block");
    original->setAttributeNS(ZuName(), name("size"), ZuValue(12));
    original->setSourcePosition(3, 7);
    // Set so that the clone can be checked for the source line of the original, which it has to
    // carry over.
    original->setFlags(0x40 | ZuNode::FLAG_LOADING);
    // `appendChild` returns the node it appended, so the text goes into `inline` and not into
    // `block`. It checks that a deep clone copies more than one level.
    original->appendChild(element(document, "inline"))->appendChildText(UnicodeString(u"text"));
    original->clearFlag(ZuNode::FLAG_LOADING); // appending finished loading the node; mark it again
    original->setFlag(ZuNode::FLAG_LOADING);

    // A shallow clone leaves the children behind.
    ZuPtr<ZuNode> shallow = original->cloneNode(false);
    EXPECT_FALSE(shallow->hasChildNodes());
    ZuPtr<ZuElement> deep(original->cloneNode(true));
    ASSERT_TRUE(deep);
    // The original also has the loading flag set, and the clone comes without it while the other
    // bit stays. A clone is not being loaded by anyone, so the flag would be untrue on it.
    EXPECT_EQ(deep->getFlags(), 0x40u);
    EXPECT_EQ(deep->getAttributeValueNS(ZuName(), name("size")), ZuValue(12));
    EXPECT_EQ(deep->getSourceLineNumber(), 3);
    EXPECT_EQ(utf8(deep->getInnerText()), "text");
    // The clone is a tree of its own: it has no parent yet, and its children are new nodes and not
    // shared ones.
    EXPECT_EQ(deep->getParentNode(), nullptr);
    EXPECT_NE(deep->getFirstChild(), original->getFirstChild());
}

TEST(Dom, AttributesKeepDocumentOrderAndMayChangeWhileIterated)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> e = element(document, "e");
    e->setAttributeNS(ZuName(), name("a"), ZuValue(1));
    e->setAttributeNS(ZuName(), name("b"), ZuValue(2));
    e->setAttributeNS(ZuName(), name("c"), ZuValue(3));
    // Replacing keeps the first position, so the walk below still meets a before c.
    e->setAttributeNS(ZuName(), name("a"), ZuValue(10)); // replaced in place
    EXPECT_EQ(e->getAttributeValueNS(ZuName(), name("a")), ZuValue(10));
    // A missing attribute gives a null value and no error.
    EXPECT_TRUE(e->getAttributeValueNS(ZuName(), name("missing")).isNull());

    std::vector<std::string> seen;
    // The iterator walks the live list of the element, not a copy, which is what makes the changes
    // in the loop matter.
    ZuNodeIterator it(e->getAttributes());
    while (ZuNode* attribute = it.nextNode()) {
        seen.push_back(utf8(attribute->getNodeName()));
        // At the first stop the next attribute in line is taken out and a new one is put at the
        // end. The iterator must neither trip over the gap nor run on into the addition.
        if (seen.size() == 1) {
            e->removeAttributeNS(ZuName(), name("b"));
            e->setAttributeNS(ZuName(), name("d"), ZuValue(4));
        }
    }
    EXPECT_THAT(seen, ElementsAre("a", "c")) << "a removed attribute is skipped, a new one is not seen";
    // What remains is a, c and d, so d did go in although the walk passed it by.
    EXPECT_EQ(e->getAttributes()->getLength(), 3);
}

TEST(Dom, AnAttributeNodeMadeOnRequestSharesItsValueWithTheList)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> e = element(document, "e");
    e->setAttributeNS(ZuName(), name("a"), ZuValue(1));
    e->setAttributeNS(ZuName(), name("b"), ZuValue(2));

    // The list works without attribute nodes and makes one on request. From then on the value can
    // be written from two sides, through the node and through the element, and the lines below
    // check each direction.
    ZuPtr<ZuAttr> a = e->getAttributeNodeNS(ZuName(), name("a"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getValue(), ZuValue(1));
    EXPECT_EQ(a->getOwnerElement(), e.get());
    // A second request returns the same node. Two nodes for one attribute could drift apart.
    EXPECT_EQ(e->getAttributeNodeNS(ZuName(), name("a")), a.get()) << "one node an attribute";
    a->setNodeValue(ZuValue(5));
    EXPECT_EQ(e->getAttributeValueNS(ZuName(), name("a")), ZuValue(5));
    e->setAttributeNS(ZuName(), name("a"), ZuValue(6));
    EXPECT_EQ(a->getValue(), ZuValue(6));
    // Written after the node, a value of another attribute's goes in whole, and the order stays.
    e->setAttributeNS(ZuName(), name("c"), e->getAttributeValueNS(ZuName(), name("b")));
    // The source differs from the line above: a has a node by now and b has none. Both must hand
    // over the plain value, so d gets 6 and no tie to the node of a.
    e->setAttributeNS(ZuName(), name("d"), e->getAttributeValueNS(ZuName(), name("a")));
    std::vector<std::pair<std::string, int>> listed;
    // Goes over the entries directly, which shows the order and values without asking for any
    // further nodes.
    for (const ZuNamedNodeMap::Entry& entry : *e->getAttributes())
        listed.emplace_back(utf8(entry.getLocalName().toString()), int(entry.getValue().getIntegerValue()));
    EXPECT_THAT(listed, ElementsAre(std::pair<std::string, int>("a", 6), std::pair<std::string, int>("b", 2),
                                    std::pair<std::string, int>("c", 2), std::pair<std::string, int>("d", 6)));

    // The node is still held here, so removing the attribute has to cut it loose rather than
    // destroy it: it loses its owner, keeps 6, and later writes stay with it.
    e->removeAttributeNS(ZuName(), name("a"));
    EXPECT_FALSE(e->hasAttributeNS(ZuName(), name("a")));
    EXPECT_EQ(a->getOwnerElement(), nullptr);
    EXPECT_EQ(a->getValue(), ZuValue(6)) << "a removed node keeps its value";
    a->setNodeValue(ZuValue(7));
    EXPECT_TRUE(e->getAttributeValueNS(ZuName(), name("a")).isNull()) << "and is no part of the element";
    // The removed node is looked up by identity and not found. The three left are b, c and d.
    EXPECT_EQ(e->getAttributes()->indexOf(a.get()), -1);
    EXPECT_EQ(e->getAttributes()->getLength(), 3);
}

// More names than a list has bits for its names share bits: every attribute given is found, however it came,
// and none that was removed, cleared or never given.
TEST(Dom, AnAttributeListFindsEveryNameItHoldsAndNoOther)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> e = element(document, "e");
    const auto attribute = [](int i) { return name(("a" + std::to_string(i)).c_str()); };
    // One hundred attributes with even numbers. The odd ones are never given, so they test for
    // names reported by mistake.
    for (int i = 0; i < 200; i += 2)
        e->setAttributeNS(ZuName(), attribute(i), ZuValue(i));
    ZuPtr<ZuElement> other = element(document, "other");
    other->setAttributeNS(ZuName(), name("moved"), ZuValue(-1));
    ZuPtr<ZuAttr> moved = other->getAttributeNodeNS(ZuName(), name("moved"));
    // Takes in a node that belongs to another element. It has to leave that element's list, which
    // is checked further down, since an attribute has one owner.
    e->getAttributes()->setNamedItemNS(moved.get());
    // Removed after the others are in, so its name may share a bit with names that stay. Those
    // must still be found.
    e->removeAttributeNS(ZuName(), attribute(100));

    for (int i = 0; i < 200; ++i) {
        // Even numbers were given, except 100, which was removed again. The loop asks for all 200,
        // so both wrong hits and wrong misses show up.
        const bool given = i % 2 == 0 && i != 100;
        EXPECT_EQ(e->hasAttributeNS(ZuName(), attribute(i)), given) << i;
        if (given) {
            EXPECT_EQ(e->getAttributeValueNS(ZuName(), attribute(i)), ZuValue(i)) << i;
        }
    }
    // The local name is in the list, but under no namespace. Both parts have to match.
    EXPECT_FALSE(e->hasAttributeNS(name("urn:x"), attribute(0))) << "a name of another namespace";
    EXPECT_EQ(e->getAttributeValueNS(ZuName(), name("moved")), ZuValue(-1));
    EXPECT_FALSE(other->hasAttributeNS(ZuName(), name("moved")));

    // Adding a name again after its removal must make it findable, whatever the removal did to the
    // record of names.
    e->setAttributeNS(ZuName(), attribute(100), ZuValue(1));
    EXPECT_EQ(e->getAttributeValueNS(ZuName(), attribute(100)), ZuValue(1)) << "given again after its removal";
    // Clearing must also reset what the list remembers about its names. Afterwards one new name is
    // found while an old one is not.
    e->getAttributes()->clear();
    EXPECT_FALSE(e->hasAttributeNS(ZuName(), attribute(0)));
    e->setAttributeNS(ZuName(), attribute(3), ZuValue(3));
    EXPECT_TRUE(e->hasAttributeNS(ZuName(), attribute(3)));
    EXPECT_FALSE(e->hasAttributeNS(ZuName(), attribute(0)));
}

TEST(Dom, AnAttributeListsVersionMovesWithEveryChangeAndNoRead)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> e = element(document, "e");
    e->setAttributeNS(ZuName(), name("a"), ZuValue(1));
    // The pointer is kept for the whole test, so the versions compared below belong to one list.
    ZuNamedNodeMap* attributes = e->getAttributes();
    // Collects the versions met so far, beginning with the one after the first attribute.
    std::vector<std::uint64_t> seen{attributes->getVersion()};
    ZuPtr<ZuAttr> a = e->getAttributeNodeNS(ZuName(), name("a"));
    EXPECT_EQ(attributes->getVersion(), seen.back()) << "making a node for a reader changes nothing";
    // Made without an element, so that taking it into the list is a change of its own.
    ZuPtr<ZuAttr> moved(new ZuAttr(document.get(), ZuName(), ZuName(), name("m"), ZuValue(9)));
    // The order matters, since each change works on what the earlier ones left: b is added before
    // it is removed, m is taken in before it is taken out, and the clearing comes last. The write
    // through the node needs `a` to be attached still.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a value replaced", [&] { e->setAttributeNS(ZuName(), name("a"), ZuValue(2)); }},
        {"a value written through the node", [&] { a->setNodeValue(ZuValue(3)); }},
        {"a prefix", [&] { e->setAttributeNS(ZuName(), name("p"), name("a"), ZuValue(3)); }},
        {"an attribute added", [&] { e->setAttributeNS(ZuName(), name("b"), ZuValue(4)); }},
        {"a node taken in", [&] { attributes->setNamedItemNS(moved.get()); }},
        {"an attribute removed", [&] { e->removeAttributeNS(ZuName(), name("b")); }},
        {"a node taken out", [&] { attributes->removeNamedItemNS(ZuName(), name("m")); }},
        {"the list cleared", [&] { attributes->clear(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        // Compared with all earlier versions and not just the last one. A list that returned to an
        // old number would look unchanged to a reader who had remembered it.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), attributes->getVersion()), 0) << what;
        seen.push_back(attributes->getVersion());
    }
    // The node of a removed attribute is no part of the list, and another list never has its version.
    a->setNodeValue(ZuValue(5));
    // After the clearing, `a` is no longer attached, so writing to it must leave the version
    // alone.
    EXPECT_EQ(attributes->getVersion(), seen.back());
    // This list has the same name and value as the first one had at the start, yet it must not
    // share a version with it. The number identifies the list as well as its state.
    ZuPtr<ZuElement> other = element(document, "e");
    other->setAttributeNS(ZuName(), name("a"), ZuValue(1));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), other->getAttributes()->getVersion()), 0);
    EXPECT_NE(other->getAttributes()->getVersion(), 0u);
}

TEST(Dom, TreeIteratorMeetsEveryNodeEnteringAndLeaving)
{
    ZuPtr<TestDocument> document = parse("<r><a><b/></a><c/></r>");
    ZuElement* root = document->getDocumentElement();
    // Records each visit by node name, with a slash when the node is being left. `isLeaving`
    // speaks of the node just returned, so it is asked after `nextNode`.
    auto walk = [&](int mode) {
        std::vector<std::string> visits;
        ZuTreeIterator it(root, mode);
        while (ZuNode* node = it.nextNode())
            visits.push_back((it.isLeaving() ? "/" : "") + utf8(node->getNodeName()));
        return visits;
    };
    // A node without children, like b, still gets both visits, one right after the other. The two
    // narrower modes give the same walk with one kind of visit left out.
    EXPECT_THAT(walk(ZuTreeIterator::MODE_BOTH), ElementsAre("r", "a", "b", "/b", "/a", "c", "/c", "/r"));
    EXPECT_THAT(walk(ZuTreeIterator::MODE_ENTERING), ElementsAre("r", "a", "b", "c"));
    EXPECT_THAT(walk(ZuTreeIterator::MODE_LEAVING), ElementsAre("/b", "/a", "/c", "/r"));

    // No mode is given, and the default meets both kinds of visit. The empty loop runs to the end
    // first, so that the way back starts behind the last visit.
    ZuTreeIterator it(root);
    while (it.nextNode()) {
    }
    std::vector<std::string> backwards;
    while (ZuNode* node = it.previousNode())
        backwards.push_back((it.isLeaving() ? "/" : "") + utf8(node->getNodeName()));
    // Exactly the forward walk in reverse: a node is met leaving first and entering last.
    EXPECT_THAT(backwards, ElementsAre("/r", "/c", "c", "/a", "/b", "b", "a", "r"));
}

TEST(Dom, TreeIteratorSkipsContentOnRequestAndSeesInsertedSiblings)
{
    ZuPtr<TestDocument> document = parse("<r><a><b/></a><c/></r>");
    ZuElement* root = document->getDocumentElement();
    ZuTreeIterator it(root, ZuTreeIterator::MODE_ENTERING);
    std::vector<std::string> visits;
    while (ZuNode* node = it.nextNode()) {
        visits.push_back(utf8(node->getNodeName()));
        if (visits.back() == "a") {
            // Telling the iterator that it is already leaving a makes it go on with what follows a
            // instead of descending.
            it.setLeaving(true); // pass over b
            // The new sibling is put in after a was returned. It is still met, so the next node is
            // looked up when it is asked for and not in advance.
            root->insertBefore(document->createElementNS(ZuName(), name("new")), node->getNextSibling());
        }
    }
    EXPECT_THAT(visits, ElementsAre("r", "a", "new", "c"));
    // A copy takes over the position. At the end of the walk there is nothing ahead of it, but
    // there is something behind.
    ZuTreeIterator copy = it;
    EXPECT_FALSE(copy.hasNextNode());
    EXPECT_TRUE(copy.hasPreviousNode());
}

TEST(Dom, NodeIteratorYieldsEveryDescendantOnceWhileTheyAreRemoved)
{
    ZuPtr<TestDocument> document = parse("<r><a><b/><c/></a><d/>text</r>");
    ZuElement* root = document->getDocumentElement();
    std::vector<std::string> seen;
    // Walks the descendants of root in document order, without root itself.
    ZuNodeIterator it = root->getIterator();
    while (ZuNode* node = it.nextNode()) {
        seen.push_back(utf8(node->isText() ? node->getText() : node->getNodeName()));
        // a is taken out while b and c under it are still to come. They must be met all the same,
        // although a is no longer below root by then.
        if (ZuNode* parent = node->getParentNode())
            parent->removeChild(node);
    }
    EXPECT_THAT(seen, ElementsAre("a", "b", "c", "d", "text"));
    // a, d and the text were removed from root. b and c were removed from a, their parent at that
    // time.
    EXPECT_FALSE(root->hasChildNodes());
}

TEST(Dom, NavigationByNameAndType)
{
    ZuPtr<TestDocument> document = parse("<r xmlns:s='urn:s'><a/><s:a/><b><c/></b><a/></r>");
    ZuElement* root = document->getDocumentElement();
    // The search by name looks at the local name and ignores the namespace, so the next match
    // after the first is `s:a`.
    ZuElement* first = root->getChildNodeByName(name("a"));
    ASSERT_TRUE(first);
    EXPECT_EQ(root->getChildNodeByName(name("a"), first)->getNamespaceUri(), name("urn:s"));
    // With the namespace given as none, `s:a` is passed over and the search ends at the last
    // child.
    EXPECT_EQ(root->getChildNodeByNameNS(ZuName(), name("a"), first), root->getLastChild());
    // The search covers direct children, so c has to be reached through b.
    ZuElement* c = root->getChildNodeByName(name("b"))->getChildNodeByName(name("c"));
    EXPECT_EQ(c->getAncestorByName(name("r")), root);
    EXPECT_TRUE(c->isDescendantOf(root));
    EXPECT_FALSE(root->isDescendantOf(c));
    // Climbing by type can go past the root element and end at the document, which is a node of
    // the tree too.
    EXPECT_EQ(c->getAncestorOrSelfByTypeID(ZuDocument::s_typeID), document.get());
    // Descendants are counted by local name, so the prefixed element is the third.
    EXPECT_EQ(root->getElementsByTagName(name("a")).size(), 3u);
}

TEST(Dom, ADocumentsNodesDieBeforeItWhileItIsWhole)
{
    // The nodes' destructors may still read the document that made them, subclass members included.
    struct Registry : ZuDocument
    {
        // A member of the subclass, destroyed as soon as the destructor body of `Registry` is
        // done. If nodes lived until the destructor of the base class, they would write to a
        // vector that no longer exists.
        std::vector<int> alive{0};
        // Checked in the body of the destructor, the last moment at which the vector is still
        // there. The count has to be zero on entry.
        ~Registry() override { EXPECT_EQ(alive[0], 0) << "every node already gone"; }
    };
    struct Member : ZuElement
    {
        explicit Member(Registry* owner) : ZuElement(owner, ZuName(), ZuName(), name("m")), registry(owner)
        {
            ++registry->alive[0];
        }
        // Reaches into the document at the time of the node's death, which is the access the order
        // has to allow.
        ~Member() override { --registry->alive[0]; }
        // A plain pointer that keeps nothing alive. It relies on the document outliving its nodes.
        Registry* registry;
    };
    ZuPtr<Registry> document(new Registry());
    ZuPtr<ZuElement> root(new Member(document));
    document->appendChild(root);
    // `appendChild` returns the new child, so each of the 1000 gets a child of its own. With root
    // that makes 2001 members.
    for (int i = 0; i < 1000; ++i)
        root->appendChild(ZuPtr<ZuElement>(new Member(document)))->appendChild(ZuPtr<ZuElement>(new Member(document)));
    // Leaves the document as the holder of the tree, so that the next line releases the document
    // and the nodes together.
    root.reset();
    document.reset();
}

// A move of a subtree is what can change the ancestors of the nodes below it: a node with children attached or
// detached, or a node attached again, which may come back under a parent that moved while it was away. A new node
// attached, a node without children taken out, and any move of a kind that says nothing kept stands below it, do
// not count.
TEST(Dom, SubtreeMovesCountWhatCanChangeTheAncestorsOfANode)
{
    ZuPtr<ZuDocument> document(new ZuDocument());
    ZuPtr<ZuElement> root = element(document, "root");
    document->appendChild(root);
    ZuPtr<ZuElement> parent = element(document, "parent");
    ZuPtr<ZuElement> leaf = element(document, "leaf");
    ZuPtr<ZuElement> other = element(document, "other");
    ZuPtr<ZuElement> uncounted(new Uncounted(document));
    ZuPtr<ZuElement> uncountedLeaf(new Uncounted(document));
    // `counted` is how far the counter is expected to move during `edit`.
    struct Step
    {
        const char* what;
        std::function<void()> edit;
        std::uint64_t counted;
    };
    // The steps share one tree, and each starts from what the one before left, so they cannot be
    // reordered. Moving `parent` with its leaf counts 2, one for going out with a child and one
    // for being attached again. Moving the bare leaf counts 1, as going out without children is
    // free. In the last step an ordinary node has an uncounted one below it, and it counts 2 as
    // usual.
    const Step steps[] = {
        {"a new node without children attached", [&] { root->appendChild(parent); }, 0},
        {"a new leaf attached", [&] { parent->appendChild(leaf); }, 0},
        {"a new node attached", [&] { root->appendChild(other); }, 0},
        {"a node with children moved", [&] { other->appendChild(parent); }, 2},
        {"a leaf taken out", [&] { parent->removeChild(leaf); }, 0},
        {"a leaf attached again", [&] { parent->appendChild(leaf); }, 1},
        {"a leaf moved", [&] { root->appendChild(leaf); }, 1},
        {"a node with children taken out", [&] { root->removeChild(other); }, 1},
        {"an uncounted node attached", [&] { root->appendChild(uncounted); }, 0},
        {"under it, a new uncounted leaf", [&] { uncounted->appendChild(uncountedLeaf); }, 0},
        {"the uncounted node with children moved", [&] { leaf->appendChild(uncounted); }, 0},
        {"the uncounted leaf moved", [&] { root->appendChild(uncountedLeaf); }, 0},
        {"a node above the uncounted one moved", [&] { other->appendChild(leaf); }, 2},
    };
    for (const Step& step : steps) {
        // The counter is static and shared by all nodes, so its value depends on what ran before.
        // Just the difference across the edit says something.
        const std::uint64_t before = ZuNode::subtreeMoves();
        step.edit();
        EXPECT_EQ(ZuNode::subtreeMoves() - before, step.counted) << step.what;
    }
    // Checks that the last moves really took place, since an insertion that was refused would also
    // have counted nothing.
    EXPECT_EQ(uncounted->getParentNode(), leaf.get());
    EXPECT_EQ(leaf->getParentNode(), other.get());
}
