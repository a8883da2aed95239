#include "BidiTestTree.h"
#include "Utf8.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <text/QmBidiManagerOldIF.h>
#include <text/QmBidiManagerRev41IF.h>

using namespace BidiTest;
using namespace GyrText;
using ZuCommonNS::ZuPtr;
using ZuCommonNS::ZuWritingMode;
namespace name = ZuCommonNS::name;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The texts of the tree's text nodes, in order, after the walk has cut them.
std::vector<std::string> textsOf(Node& root)
{
    std::vector<Node*> nodes;
    root.collect(nodes);
    std::vector<std::string> texts;
    for (Node* node : nodes) {
        if (node->kind == Node::Kind::Text)
            texts.push_back(utf8(node->text));
    }
    return texts;
}

// Every node with content must have got exactly one level.
void expectOneLevelEach(Node& root)
{
    std::vector<Node*> nodes;
    root.collect(nodes);
    for (Node* node : nodes) {
        if (node->kind == Node::Kind::Text || node->kind == Node::Kind::Object) {
            EXPECT_EQ(node->levels.size(), 1u) << utf8(node->text);
        }
    }
}

struct Paragraph
{
    std::unique_ptr<Node> root;
    QmBidiManagerRev41IF manager;

    Paragraph(std::unique_ptr<Node> tree, ZuWritingMode mode = ZuWritingMode::lr_tb) : root(std::move(tree))
    {
        manager.pushEmbedReset(mode);
    }
    Node& at(size_t i) const { return *root->children.at(i); }
    bool resolve() { return manager.resolveBidi(root->children.front()->adapter()); }
};

} // namespace

TEST(BidiManager, HebrewInsideEnglishIsCutOutOfItsTextNode)
{
    Paragraph p(block(text("abc שלום def")));
    EXPECT_TRUE(p.resolve());
    EXPECT_THAT(textsOf(*p.root), ElementsAre("abc ", "שלום", " def"));
    EXPECT_THAT(p.at(0).changes, ElementsAre(Change{1, 4}));
    EXPECT_THAT(p.at(1).changes, ElementsAre(Change{0, 4})); // counted in the new node
    EXPECT_THAT(p.at(0).levels, ElementsAre(0));
    EXPECT_THAT(p.at(1).levels, ElementsAre(1));
    EXPECT_THAT(p.at(2).levels, ElementsAre(0));
    EXPECT_EQ(p.manager.getCurrentLevel(), 0);
}

TEST(BidiManager, NumbersInRightToLeftText)
{
    struct Case
    {
        ZuWritingMode mode;
        const char* text;
        std::vector<std::string> runs;
        std::vector<int> levels;
    };
    const Case cases[] = {
        // European digits in Hebrew rise to level 2 inside the right-to-left paragraph.
        {ZuWritingMode::rl_tb, "שלום 123 עולם", {"שלום ", "123", " עולם"}, {1, 2, 1}},
        // Arabic-Indic digits are Arabic numbers: level 2 even in a left-to-right paragraph.
        {ZuWritingMode::lr_tb, "see العدد ١٢٣", {"see ", "العدد ", "١٢٣"}, {0, 1, 2}},
        // After Arabic letters digits are Arabic numbers; the minus sign stays a neutral between them.
        {ZuWritingMode::rl_tb, "السعر -5 دينار", {"السعر -", "5", " دينار"}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        Paragraph p(block(text(c.text)), c.mode);
        p.resolve();
        EXPECT_EQ(textsOf(*p.root), c.runs) << c.text;
        std::vector<int> levels;
        for (auto& child : p.root->children)
            levels.push_back(child->levels.at(0));
        EXPECT_EQ(levels, c.levels) << c.text;
        expectOneLevelEach(*p.root);
    }
}

TEST(BidiManager, AChangeAtTheStartOfAnElementGoesToTheElement)
{
    // An explicit override: its content is set right to left, whatever its letters.
    Paragraph p(block(text("abc "), element(name::bidi_override, name::rtl, text("xyz")), text(" def")));
    EXPECT_TRUE(p.resolve());
    Node& override = p.at(1);
    EXPECT_THAT(override.changes, ElementsAre(Change{1, 0}));
    EXPECT_THAT(override.levels, ElementsAre(1));
    EXPECT_THAT(override.children[0]->changes, IsEmpty());
    EXPECT_THAT(override.children[0]->levels, ElementsAre(1));
    EXPECT_THAT(p.at(2).changes, ElementsAre(Change{0, 0}));
    expectOneLevelEach(*p.root);
}

TEST(BidiManager, EmbeddingsAndIsolates)
{
    // An ltr embedding inside rtl text opens the least even level above 1, and an rtl one inside it the next odd.
    Paragraph nested(block(text("אבג "),
                           element(name::embed, name::ltr, text("abc "), element(name::embed, name::rtl, text("def"))),
                           text(" זח")),
                     ZuWritingMode::rl_tb);
    nested.resolve();
    Node& ltr = nested.at(1);
    EXPECT_THAT(ltr.levels, ElementsAre(2));
    EXPECT_THAT(ltr.changes, ElementsAre(Change{2, 0}));
    EXPECT_THAT(ltr.children[1]->levels, ElementsAre(4)); // left-to-right letters at the odd level 3
    EXPECT_THAT(ltr.children[1]->changes, ElementsAre(Change{4, 0}));
    EXPECT_THAT(nested.at(2).levels, ElementsAre(1));
    EXPECT_THAT(nested.at(2).changes, ElementsAre(Change{1, 0}));

    // An isolate keeps its strong characters from deciding the neutrals outside it.
    Paragraph isolated(block(text("abc "), element(name::isolate, name::rtl, text("שלום 1")), text("!")));
    isolated.resolve();
    Node& isolate = isolated.at(1);
    EXPECT_THAT(isolate.levels, ElementsAre(1));
    EXPECT_THAT(textsOf(*isolated.root), ElementsAre("abc ", "שלום ", "1", "!"));
    EXPECT_THAT(isolate.children[0]->changes, ElementsAre(Change{2, 5}));
    EXPECT_THAT(isolated.at(2).levels, ElementsAre(0));
    expectOneLevelEach(*isolated.root);
}

TEST(BidiManager, LeftToRightTextLeavesTheTreeAlone)
{
    Paragraph p(block(text("plain text "), inlineElement(text("more")), object(), text(" end")));
    EXPECT_FALSE(p.resolve());
    EXPECT_THAT(textsOf(*p.root), ElementsAre("plain text ", "more", " end"));
    std::vector<Node*> nodes;
    p.root->collect(nodes);
    for (Node* node : nodes)
        EXPECT_THAT(node->changes, IsEmpty());
    expectOneLevelEach(*p.root);
    EXPECT_THAT(p.at(2).levels, ElementsAre(0));

    // The formatter asks again at every inline object it enters: nothing is read or levelled twice.
    EXPECT_FALSE(p.manager.resolveBidi(p.at(1).adapter()));
    EXPECT_FALSE(p.manager.resolveBidi(p.at(3).adapter()));
    expectOneLevelEach(*p.root);
}

TEST(BidiManager, ALineFeedEndsTheRun)
{
    Paragraph p(block(text("abc"), text("\n"), text("שלום")));
    EXPECT_FALSE(p.resolve());
    EXPECT_THAT(p.at(2).levels, IsEmpty());
    EXPECT_TRUE(p.manager.resolveBidi(p.at(2).adapter()));
    EXPECT_THAT(p.at(2).levels, ElementsAre(1));
    EXPECT_THAT(p.at(2).changes, ElementsAre(Change{1, 0}));
    EXPECT_EQ(p.manager.getCurrentLevel(), 1);
}

TEST(BidiManager, AnObjectBetweenRightToLeftWordsTakesTheirLevel)
{
    Paragraph p(block(text("שלום "), object(), text(" עולם")));
    p.resolve();
    EXPECT_THAT(p.at(1).levels, ElementsAre(1));
    EXPECT_THAT(p.at(1).changes, IsEmpty());
    EXPECT_THAT(p.at(0).changes, ElementsAre(Change{1, 0}));
    expectOneLevelEach(*p.root);
}

TEST(BidiManager, AnEmbeddingEnteredByTheFormatterHoldsForItsContent)
{
    // The formatter has entered the override before the walk starts inside it.
    Paragraph p(block(element(name::bidi_override, name::rtl, text("abc"), text("def"))));
    Node& override = p.at(0);
    p.manager.pushBidiProperty(override.adapter());
    EXPECT_EQ(p.manager.getCurrentLevel(), 1);
    EXPECT_EQ(p.manager.getBidiStatus(), 2u);
    p.manager.resolveBidi(override.children[0]->adapter());
    EXPECT_THAT(override.children[0]->levels, ElementsAre(1));
    EXPECT_THAT(override.children[1]->levels, ElementsAre(1));
    EXPECT_THAT(override.children[0]->changes, ElementsAre(Change{1, 0}));
    EXPECT_THAT(override.children[1]->changes, IsEmpty());
    // The walk left the override and closed its embedding; leaving it again changes nothing.
    override.adapter()->setVisitState(false);
    p.manager.popBidiProperty(override.adapter());
    EXPECT_EQ(p.manager.getBidiStatus(), 1u);
}

TEST(BidiManager, EmbeddingsPushedByLevel)
{
    // An inline container at level 3: its left-to-right content sits at 4.
    Paragraph p(block(text("abc")));
    p.manager.pushCurrentStatus({3, QmBidiManager::NoOverride, false});
    EXPECT_EQ(p.manager.setLastLevel(3), 3);
    p.resolve();
    EXPECT_THAT(p.at(0).levels, ElementsAre(4));
    EXPECT_THAT(p.at(0).changes, ElementsAre(Change{4, 0}));

    // A block carrying a left-to-right override into a right-to-left paragraph: level 0, forced.
    Paragraph carried(block(text("שלום")), ZuWritingMode::rl_tb);
    carried.manager.setUnicodeBidi(name::bidi_override, name::ltr, true);
    EXPECT_EQ(carried.manager.getCurrentLevel(), 0);
    carried.resolve();
    EXPECT_THAT(carried.at(0).levels, ElementsAre(0));
    EXPECT_THAT(carried.at(0).changes, ElementsAre(Change{0, 0}));

    // The override of a block's own paragraph is held by no element of its level: the content is told its level,
    // so that it is set in a run of it (mended: taken for content already at that level, it stayed in the block,
    // and a right-to-left override only ordered its words).
    Paragraph forced(block(text("abc")));
    forced.manager.setUnicodeBidi(name::bidi_override, name::rtl, true);
    forced.resolve();
    EXPECT_THAT(forced.at(0).levels, ElementsAre(1));
    EXPECT_THAT(forced.at(0).changes, ElementsAre(Change{1, 0}));
}

TEST(BidiManager, ManagersAndCopies)
{
    ZuPtr<QmBidiManager> manager = QmBidiManager::createQmBidiMnager(-1);
    ASSERT_NE(manager->getRev41Interface(), nullptr);
    EXPECT_EQ(manager->getOldInterface(), nullptr);
    EXPECT_EQ(manager->getCurrentLevel(), -1);
    manager->pushEmbedReset(ZuWritingMode::rl_tb);
    EXPECT_EQ(manager->getCurrentLevel(), 1);

    QmBidiManagerRev41IF copy(*manager->getRev41Interface());
    copy.popEmbedReset();
    EXPECT_EQ(copy.getCurrentLevel(), -1);
    EXPECT_EQ(manager->getCurrentLevel(), 1);
    EXPECT_EQ(manager->createSameKind()->getVersion(), manager->getVersion());
    EXPECT_EQ(QmBidiManager::createQmBidiMnager(6)->getVersion(), 6);

    QmBidiManagerRev41IF primed(false);
    primed.setBaseDirection(true);
    primed.setRunDirection(true);
    EXPECT_EQ(primed.getCurrentLevel(), 1);
    EXPECT_FALSE(primed.setReflowMode(true));
    EXPECT_TRUE(primed.isReflowMode());
}

TEST(BidiManager, ControlCharactersOfUnicodeBidi)
{
    struct Case
    {
        ZuCommonNS::ZuName unicodeBidi, direction;
        const char16_t* opening;
        const char16_t* closing;
    };
    const Case cases[] = {
        {name::normal, name::rtl, u"", u""},
        {name::embed, name::ltr, u"\u202A", u"\u202C"},
        {name::embed, name::rtl, u"\u202B", u"\u202C"},
        {name::bidi_override, name::ltr, u"\u202D", u"\u202C"},
        {name::bidi_override, name::rtl, u"\u202E", u"\u202C"},
        {name::isolate, name::rtl, u"\u2067", u"\u2069"},
        {name::isolate_override, name::ltr, u"\u2066\u202D", u"\u202C\u2069"},
        {name::plaintext, name::ltr, u"\u2068", u"\u2069"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QmBidiManager::getUnicodeBidiCharacter(c.unicodeBidi, c.direction, true),
                  icu::UnicodeString(c.opening));
        EXPECT_EQ(QmBidiManager::getUnicodeBidiCharacter(c.unicodeBidi, c.direction, false),
                  icu::UnicodeString(c.closing));
    }
}

TEST(BidiManager, AParagraphOfManyInlinesIsWalkedOnce)
{
    auto root = block();
    constexpr int count = 300;
    for (int i = 0; i < count; ++i)
        root->add(inlineElement(text(i % 2 ? "word " : "מילה ")));
    Paragraph p(std::move(root));
    for (auto& child : p.root->children) {
        // As the formatter does: enter each inline and resolve from it.
        p.manager.pushBidiProperty(child->adapter());
        p.manager.resolveBidi(child->adapter());
    }
    expectOneLevelEach(*p.root);
    int walked = 0;
    std::vector<Node*> nodes;
    p.root->collect(nodes);
    for (Node* node : nodes)
        walked += node->adapter() ? node->adapter()->stepsTaken : 0;
    EXPECT_LT(walked, 8 * count) << "every walk but the first stops where the first one read";
}

TEST(BidiManager, NestedRightToLeftEmbeddingsRiseByTwo)
{
    // Each right-to-left embedding opens the least odd level above the one around it, whether the walk sees it open
    // or the formatter entered it before the walk began.
    struct Case
    {
        ZuName unicodeBidi;
        ZuWritingMode mode;
        bool enteredByFormatter;
        std::vector<int> levels; // of the outer, middle and inner texts
    };
    const Case cases[] = {
        {name::embed, ZuWritingMode::lr_tb, false, {1, 3, 5}},
        {name::isolate, ZuWritingMode::lr_tb, false, {1, 3, 5}},
        {name::bidi_override, ZuWritingMode::lr_tb, false, {1, 3, 5}},
        {name::embed, ZuWritingMode::rl_tb, false, {3, 5, 7}},
        {name::isolate, ZuWritingMode::rl_tb, false, {3, 5, 7}},
        {name::embed, ZuWritingMode::lr_tb, true, {1, 3, 5}},
        {name::isolate, ZuWritingMode::lr_tb, true, {1, 3, 5}},
    };
    for (const Case& c : cases) {
        const std::string label = utf8(ZuCommonNS::ZuName(c.unicodeBidi).toString());
        Paragraph p(block(text("abc "),
                          element(c.unicodeBidi, name::rtl, text("אבג "),
                                  element(c.unicodeBidi, name::rtl, text("דהו "),
                                          element(c.unicodeBidi, name::rtl, text("זחט")))),
                          text(" mno")),
                    c.mode);
        Node& outer = p.at(1);
        Node& middle = *outer.children[1];
        Node& inner = *middle.children[1];
        if (c.enteredByFormatter) {
            p.manager.pushBidiProperty(outer.adapter());
            p.manager.pushBidiProperty(middle.adapter());
            p.manager.resolveBidi(middle.children[0]->adapter());
            p.manager.resolveBidi(outer.children[0]->adapter());
        } else {
            p.resolve();
        }
        EXPECT_THAT(outer.children[0]->levels, ElementsAre(c.levels[0])) << label;
        EXPECT_THAT(middle.children[0]->levels, ElementsAre(c.levels[1])) << label;
        EXPECT_THAT(inner.children[0]->levels, ElementsAre(c.levels[2])) << label;
        expectOneLevelEach(outer);
    }
}

TEST(BidiManager, TheCurrentLevelIsTheLevelWhereTheFormatterStands)
{
    // The first walk reads the whole run; when the formatter reaches the object inside two right-to-left
    // embeddings, the walk there has nothing new to read, and the current level must still be the object's.
    Paragraph p(
        block(text("abc "),
              element(name::embed, name::rtl, text("אבג "), element(name::embed, name::rtl, text("דהו "), object())),
              text(" def")));
    p.resolve();
    EXPECT_EQ(p.manager.getCurrentLevel(), 0);
    Node& outer = p.at(1);
    Node& object = *outer.children[1]->children[1];
    EXPECT_THAT(object.levels, ElementsAre(3));
    EXPECT_FALSE(p.manager.resolveBidi(outer.children[0]->adapter()));
    EXPECT_EQ(p.manager.getCurrentLevel(), 1);
    EXPECT_FALSE(p.manager.resolveBidi(object.adapter()));
    EXPECT_EQ(p.manager.getCurrentLevel(), 3);
    EXPECT_FALSE(p.manager.resolveBidi(p.at(2).adapter()));
    EXPECT_EQ(p.manager.getCurrentLevel(), 0);
    expectOneLevelEach(*p.root);
}

TEST(BidiManager, AnAdapterMadeWhereAFreedOneStoodDoesNotTakeItsLevel)
{
    // The first walk gives the object inside two right-to-left embeddings level 3. Its adapter is freed and the
    // closing text's is made where it stood, read whole already (as a copy takes what its source had read): the
    // formatter reaching that text stands at level 0, not at the level the freed adapter was given.
    Paragraph p(
        block(text("abc "),
              element(name::embed, name::rtl, text("אבג "), element(name::embed, name::rtl, text("דהו "), object())),
              text(" def")));
    p.resolve();
    Node& object = *p.at(1).children[1]->children[1];
    ASSERT_THAT(object.levels, ElementsAre(3));
    Node& closing = p.at(2);
    Adapter* freed = object.adapter();
    closing.takeAdapterPlaceOf(object);
    ASSERT_EQ(closing.adapter(), freed);
    closing.adapter()->setReadPos(closing.text.countChar32());
    EXPECT_FALSE(p.manager.resolveBidi(closing.adapter()));
    EXPECT_EQ(p.manager.getCurrentLevel(), 0);
}
