// The bidi bases of documents, and the tree helpers of the managers that work on them.
#include <common/ZuNames.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <text/BidiDocument.h>
#include <text/QmBidiManager.h>

using namespace GyrText;
using namespace ZuCommonNS;

namespace {

// An element that keeps its properties in a map: explicit and computed are the same here.
class Element : public BidiElement
{
public:
    // `block` alone decides the kind of element: isInline3 and isBidiBlock both answer from it,
    // whatever the local name says.
    Element(ZuDocument* document, ZuName localName, bool block = false)
        : BidiElement(document), m_localName(localName), m_block(block)
    {
    }

    ZuName getLocalName() const override { return m_localName; }
    // Copies the name and the owner document only. Children, properties, level and the automatic
    // mark are left behind, and the copy is inline even when its source is a block; makeBidiUncle
    // hands out such a copy.
    ZuPtr<ZuNode> cloneNode(bool) const override { return ZuPtr<ZuNode>(new Element(getOwnerDocument(), m_localName)); }
    bool isInline3() const override { return !m_block; }
    bool hasExplicitPropertyByName(ZuName name) const override { return m_properties.count(name) > 0; }
    void setExplicitPropertyByName(ZuName name, const ZuValue& value) override { m_properties[name] = value; }
    ZuValue getExplicitPropertyByName(ZuName name) const override
    {
        // Looked up with find, since operator[] would add an entry and cannot be used in a const
        // method. A property never set gives an empty ZuValue.
        auto it = m_properties.find(name);
        return it == m_properties.end() ? ZuValue() : it->second;
    }
    ZuValue getComputedPropertyByName(ZuName name) const override { return getExplicitPropertyByName(name); }
    ZuWritingMode getWritingMode() const override { return ZuWritingMode::lr_tb; }
    bool isBidiBlock() const override { return m_block; }
    bool isBidiBlockEtc() const override { return false; }
    bool isBidiWall() const override { return false; }
    void setBidiLevel(int level) override { m_level = level; }
    void setAutoIns() override { m_autoIns = true; }
    bool isAutoIns() const override { return m_autoIns; }
    int getOverridePos() const override { return 0; }
    ZuName getDirection() const override { return getComputedPropertyByName(name::direction).getNameValue(); }
    ZuPtr<BidiElement> makeBidiUncle() override { return ZuPtr<BidiElement>(cloneNode(false)); }
    void adjustBidiTextProperties(BidiElement*, bool) override {}

    int level() const { return m_level; }

private:
    ZuName m_localName;
    bool m_block;
    bool m_autoIns = false;
    // Stays -1 until setBidiLevel is called, so an element without a level differs from one at
    // level 0.
    int m_level = -1;
    std::map<ZuName, ZuValue> m_properties;
};

class Document : public BidiDocument
{
public:
    using ZuDocument::createElementNS;
    // The using declaration above keeps the base's other overloads visible, which this override
    // would otherwise hide; the first test calls one with two arguments. Elements made here are
    // inline, even for name::block, because the block flag keeps its default.
    ZuPtr<ZuElement> createElementNS(ZuName, ZuName, ZuName localName) override
    {
        return ZuPtr<ZuElement>(new Element(this, localName));
    }
    // The new element has no parent and no properties yet: the caller places it in the tree.
    ZuPtr<BidiElement> createBidiOverrideElement() override
    {
        return ZuPtr<BidiElement>(new Element(this, name::bidi_override));
    }

    // Returns a plain pointer that lasts as long as the tree holds the element, so a test must
    // keep its ZuPtr to the document while it uses the pointers.
    Element* add(ZuNode* parent, ZuName localName, bool block = false)
    {
        ZuPtr<Element> element(new Element(this, localName, block));
        parent->appendChild(element);
        return element; // NOLINT(clang-analyzer-cplusplus.NewDelete): the parent holds the element
    }
};

} // namespace

TEST(BidiDocument, TypesAnswerTheirIdsAndTheirBases)
{
    ZuPtr<Document> document(new Document);
    EXPECT_EQ(document->getTypeID(), 0x05921B61u);
    EXPECT_TRUE(document->isA<ZuDocument>());
    ZuPtr<BidiElement> wrapper = document->createBidiOverrideElement();
    EXPECT_EQ(wrapper->getTypeID(), 0xCBE835D6u);
    EXPECT_TRUE(wrapper->isA(0x9B60777D)); // an element
    EXPECT_NE(ZuPtr<BidiElement>(document->createElementNS(ZuName(), name::block)), nullptr);

    // The library's own answers.
    Element* root = document->add(document, name::root, true);
    // Only `root` hangs directly below the document, and that is what separates the two isRoot
    // answers below.
    Element* child = document->add(root, name::inline_);
    EXPECT_TRUE(root->isRoot());
    EXPECT_FALSE(child->isRoot());
    EXPECT_FALSE(child->isBlockInsideModel());
    EXPECT_FALSE(child->hasPendingElement());
    EXPECT_EQ(child->prepareBidiCssPendingElement(nullptr, true, false), nullptr);
    EXPECT_TRUE(child->getDisplayPropertyValue().isEmpty());
}

TEST(BidiDocument, TheGoverningOverrideIsFoundUpToTheBlock)
{
    // The tree is root > outerBlock > override, which holds inlineElement and innerBlock, and
    // innerBlock holds deep. At first only the override has a unicode-bidi value.
    ZuPtr<Document> document(new Document);
    Element* root = document->add(document, name::root, true);
    Element* outerBlock = document->add(root, name::block, true);
    Element* override = document->add(outerBlock, name::bidi_override);
    override->setExplicitPropertyByName(name::unicode_bidi, ZuValue(name::embed));
    Element* inlineElement = document->add(override, name::inline_);
    Element* innerBlock = document->add(override, name::block, true);
    Element* deep = document->add(innerBlock, name::inline_);

    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(inlineElement, QmBidiManager::StopAtBlock), override);
    // Without IncludeSelf the search begins at the parent. That is outerBlock, a block with no
    // embedding of its own, so StopAtBlock ends the search there with nothing found.
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(override, QmBidiManager::StopAtBlock), nullptr);
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(override, QmBidiManager::IncludeSelf), override);
    // A block inside the override is governed by it; what lies inside that block is not.
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(innerBlock, QmBidiManager::StopAtBlock), override);
    // The parent of deep is innerBlock, still without unicode-bidi, and the search stops at it.
    // With flags 0, in the next check, it passes through the block and reaches the override.
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(deep, QmBidiManager::StopAtBlock), nullptr);
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(deep, 0), override);

    // A block with an embedding of its own governs its content; so does an element that resolution inserted.
    innerBlock->setExplicitPropertyByName(name::unicode_bidi, ZuValue(name::bidi_override));
    // The same call gave null before innerBlock got its value: a block is tested for an embedding
    // of its own before it stops the search.
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(deep, QmBidiManager::StopAtBlock), innerBlock);
    // This element gets no unicode-bidi value; the automatic mark is what makes it govern the
    // leaf.
    Element* inserted = document->add(deep, name::bidi_override);
    inserted->setAutoIns();
    Element* leaf = document->add(inserted, name::inline_);
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(leaf, QmBidiManager::StopAtBlock), inserted);
    // A null start is allowed and finds nothing.
    EXPECT_EQ(QmBidiManager::getAncestorFOBidiOverride(nullptr, 0), nullptr);
}

TEST(BidiDocument, SiblingsMoveIntoANewElementUpToTheStop)
{
    ZuPtr<Document> document(new Document);
    Element* block = document->add(document, name::block, true);
    Element* a = document->add(block, name::inline_);
    Element* b = document->add(block, name::wrapper);
    Element* c = document->add(block, name::inline_);
    Element* d = document->add(block, name::block, true);
    // The wrapper must already stand in the tree, before the first sibling to be moved:
    // moveToChild fills it but does not insert it. The children of the block are now a, wrapper,
    // b, c, d.
    ZuPtr<BidiElement> wrapper = document->createBidiOverrideElement();
    block->insertBefore(wrapper, b);

    // The stop is exclusive: b and c move, d stays. The block then holds a, wrapper, d, and the
    // wrapper holds b, c.
    QmBidiManager::moveToChild(b, wrapper, d);
    EXPECT_EQ(block->getFirstChild(), a);
    EXPECT_EQ(a->getNextSibling(), wrapper.get());
    EXPECT_EQ(wrapper->getNextSibling(), d);
    EXPECT_EQ(wrapper->getFirstChild(), b);
    EXPECT_EQ(wrapper->getLastChild(), c);

    // Without a stop every following sibling goes; the target itself stays where it is.
    QmBidiManager::moveToChild(a, wrapper, nullptr);
    // Starting from a, the walk meets the wrapper itself, skips it and goes on to d. Moved nodes
    // are appended after those already inside, so b stays first and d ends last.
    EXPECT_EQ(block->getFirstChild(), wrapper.get());
    EXPECT_EQ(wrapper->getFirstChild(), b);
    EXPECT_EQ(wrapper->getLastChild(), d);
    EXPECT_EQ(a->getParentNode(), wrapper.get());
}
