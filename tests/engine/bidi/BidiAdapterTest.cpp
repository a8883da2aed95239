// The adapters as the bidi manager sees them: the order of the walk, what each node contributes and reports, and
// how much of a text the manager has read.
#include "BidiFixture.h"
#include "areas/text/BidiOverrideImpl.h"
#include "common/ZuNames.h"
#include "fotree/TextFO.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;
using GyrText::BidiProcIF;

namespace {

ParsedFO parseBlock(const std::string& content)
{
    return parseFlow("<fo:block>" + content + "</fo:block>");
}

// The walk from `start` as the manager makes it, one entry a visit: a text's characters, an element's name with
// the visit (before or after its content), and what a replaced object contributes.
std::string walkFrom(BidiProcIF* start)
{
    std::string walk;
    int guard = 0;
    for (BidiProcIF* node = start; node && guard < 50; node = node->getNextBidiNode(false), ++guard) {
        auto* fo = zu_cast<FObject>(node->asNode());
        std::string entry;
        if (fo->isText())
            fo->getText().toUTF8String(entry);
        else if (node->isPreVisit() || node->isPostVisit())
            fo->getLocalName().toString().toUTF8String(entry).append(node->isPreVisit() ? "<" : ">");
        else
            entry = node->getBidiText(true) == UnicodeString(u'\uFFFC') ? "OBJ" : "?";
        walk += walk.empty() ? entry : " " + entry;
    }
    return walk;
}

} // namespace

TEST(BidiAdapter, TheWalkVisitsElementsAroundTheirContentAndEndsAtABlock)
{
    ParsedFO parsed = parseBlock("a<fo:inline/>b<fo:inline>c<fo:external-graphic/></fo:inline><fo:block>d</fo:block>e");
    FObject* block = firstInFlow(parsed);
    // An element with no content is visited twice in a row; a graphic stands as one object; the block sibling
    // takes no part, so the run ends before it.
    EXPECT_EQ(walkFrom(block->getFirstChildFO()->asBidiProcIF(false)), "a inline< inline> b inline< c OBJ inline>");
    // Climbing out of the inline content stops at the block that holds it.
    EXPECT_EQ(walkFrom(block->getLastChildFO()->asBidiProcIF(false)), "e");
    // A block takes no part at all.
    EXPECT_EQ(block->asBidiProcIF(false), nullptr);
}

TEST(BidiAdapter, ALineFeedOfItsOwnEndsTheRun)
{
    ParsedFO parsed = parseBlock("a<fo:inline>b</fo:inline>");
    FObject* block = firstInFlow(parsed);
    ZuPtr<ZuCommonNS::ZuNode> lineFeed = parsed.tree()->createTextNodeElement(u"\n", block);
    block->insertBefore(lineFeed.get(), block->getLastChild());
    EXPECT_EQ(walkFrom(block->getFirstChildFO()->asBidiProcIF(false)), "a \n");
}

TEST(BidiAdapter, AnObjectContributesOneCharacterUntilItsLevelIsKnown)
{
    ParsedFO parsed = parseBlock("<fo:external-graphic/>");
    BidiProcIF* graphic = firstInFlow(parsed)->getFirstChildFO()->asBidiProcIF(false);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->getBidiText(false), UnicodeString(u'\uFFFC'));
    EXPECT_EQ(graphic->getOldTextLength(), 1);
    graphic->setReadPos(1);
    EXPECT_TRUE(graphic->isAllRead());
    EXPECT_TRUE(graphic->getBidiText(false).isEmpty());
    EXPECT_EQ(graphic->getBidiText(true), UnicodeString(u'\uFFFC'));
    graphic->setBidiLevel(1);
    EXPECT_TRUE(graphic->getBidiText(true).isEmpty());
    // Read again for the next line, it still counts once.
    graphic->resetByLineBreak();
    EXPECT_EQ(graphic->getReadPos(), 0);
    EXPECT_TRUE(graphic->getBidiText(false).isEmpty());
    EXPECT_TRUE(graphic->getBidiText(true).isEmpty());
}

TEST(BidiAdapter, AnOverrideOfTheDocumentReportsItsEmbeddingOnceOnEachSideAndOnceWhenSplit)
{
    ParsedFO parsed = parseBlock(R"(<fo:bidi-override unicode-bidi="embed" direction="rtl">ab</fo:bidi-override>)");
    FObject* override = firstInFlow(parsed)->getFirstChildFO();
    BidiProcIF* adapter = override->asBidiProcIF(false);
    ASSERT_NE(adapter, nullptr);
    EXPECT_FALSE(override->hasExplicitProperty(fp::unicode_bidi));
    EXPECT_EQ(override->getExplicitProperty(fp::direction).getNameValue(), name::rtl);
    EXPECT_EQ(adapter->getDirectionInBidiProc(), name::rtl);
    EXPECT_EQ(adapter->getUnicodeBidi(), name::embed);
    EXPECT_EQ(adapter->getUnicodeBidi(), ZuCommonNS::ZuName());

    // Split now: the piece before opens the embedding (it did), the piece after closes it.
    ZuPtr<GyrText::BidiElement> made = override->makeBidiUncle();
    auto* copy = zu_cast<FObject>(made.get());
    firstInFlow(parsed)->appendChild(copy);
    BidiProcIF* copyAdapter = copy->asBidiProcIF(false);
    copyAdapter->cloneAdjustment(adapter, false, false);
    EXPECT_EQ(copy->getExplicitProperty(fp::direction).getNameValue(), name::inherit);
    EXPECT_EQ(copyAdapter->getUnicodeBidi(), ZuCommonNS::ZuName());
    adapter->setVisitState(false);
    copyAdapter->setVisitState(false);
    EXPECT_EQ(adapter->getUnicodeBidi(), ZuCommonNS::ZuName());
    EXPECT_EQ(copyAdapter->getUnicodeBidi(), name::embed);
    EXPECT_EQ(copyAdapter->getUnicodeBidi(), ZuCommonNS::ZuName());
}

// Formatting that leaves an element takes its closing as given, also where no walk climbed out of it (the walk that
// entered it ended at a block inside): a walk that climbs out of it later, from content laid out again inside it,
// closes no embedding a second time. It took the opening, given already, and the closing stayed owed.
TEST(BidiAdapter, AnOverrideLeftByFormattingHasGivenItsClosing)
{
    FormattedFlow doc(R"(<fo:block>a <fo:bidi-override unicode-bidi="bidi-override" direction="rtl">b)"
                      R"(<fo:block>c</fo:block></fo:bidi-override></fo:block>)");
    const auto find = [](const auto& self, FObject* in) -> FObject* {
        for (FObject* child = in->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            if (child->isBidiOverride() && !child->isAutoIns())
                return child;
            if (FObject* found = self(self, child))
                return found;
        }
        return nullptr;
    };
    FObject* override = find(find, doc.block(0));
    ASSERT_NE(override, nullptr);
    BidiProcIF* adapter = override->asBidiProcIF(false);
    EXPECT_TRUE(adapter->isPostVisit());
    adapter->setVisitState(false);
    EXPECT_EQ(adapter->getUnicodeBidi(), ZuCommonNS::ZuName());
}

TEST(BidiAdapter, AnInsertedOverrideReportsNoEmbedding)
{
    ParsedFO parsed = parseBlock("a");
    ZuPtr<GyrText::BidiElement> made = parsed.tree()->createBidiOverrideElement();
    auto* inserted = zu_cast<FObject>(made.get());
    firstInFlow(parsed)->appendChild(inserted);
    inserted->setExplicitProperty(fp::unicode_bidi, ZuValue(ZuCommonNS::ZuName(name::embed)));
    inserted->setAutoIns();
    inserted->setBidiLevel(3);
    ASSERT_TRUE(inserted->isAutoIns());
    EXPECT_EQ(inserted->getBidiOverrideImpl()->level, 3);
    BidiProcIF* adapter = inserted->asBidiProcIF(false);
    EXPECT_EQ(adapter->getUnicodeBidi(), ZuCommonNS::ZuName());
    EXPECT_TRUE(inserted->hasExplicitProperty(fp::unicode_bidi));
    // A copy of an inserted override is inserted too, at the same level.
    ZuPtr<ZuCommonNS::ZuNode> copy = inserted->cloneNode(false);
    auto* copied = zu_cast<FObject>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isAutoIns());
    EXPECT_EQ(copied->getBidiOverrideImpl()->level, 3);
}

TEST(BidiAdapter, ATextMapsWhatWasReadOntoItsNewText)
{
    struct Case // NOLINT(clang-analyzer-optin.performance.Padding): the fields in the order of the rows
    {
        const char16_t* read;
        int readCount;
        const char16_t* now;
        bool changed;
        std::vector<int> map;
    };
    const Case cases[] = {
        {u"abcd", 4, u"abcd", false, {}},
        // Nothing read yet: no change, whatever the text is now.
        {u"abcd", 0, u"xyz", false, {}},
        // A character gone maps to -1.
        {u"abcd", 4, u"abd", true, {0, 1, -1, 2}},
        // A character replaced maps to the new text's length: a new character took its place.
        {u"abcd", 4, u"abXd", true, {0, 1, 4, 3}},
    };
    for (const Case& test : cases) {
        ParsedFO parsed = parseBlock("x");
        auto* text = zu_cast<TextFO>(firstInFlow(parsed)->getFirstChildFO());
        text->setText(test.read);
        BidiProcIF* adapter = text->asBidiProcIF(false);
        adapter->setReadPos(test.readCount);
        EXPECT_EQ(adapter->isAllRead(), test.readCount == 4);
        text->setText(test.now);
        EXPECT_EQ(adapter->checkTextIsChange(text->getText()), test.changed);
        std::vector<int> map;
        map.reserve(adapter->getOldTextLength());
        for (int i = 0; i < adapter->getOldTextLength(); ++i)
            map.push_back(adapter->getChangedTextPos(i));
        EXPECT_EQ(map, test.map);
        EXPECT_EQ(adapter->getChangedTextPos(99), -1);
    }
}

TEST(BidiAdapter, ATextGivesWhatIsNotReadYetCountingCharacters)
{
    ParsedFO parsed = parseBlock("x");
    auto* text = zu_cast<TextFO>(firstInFlow(parsed)->getFirstChildFO());
    text->setText(u"a\U0001D11Eb");
    BidiProcIF* adapter = text->asBidiProcIF(false);
    adapter->setReadPos(2);
    EXPECT_FALSE(adapter->isAllRead());
    EXPECT_EQ(adapter->getBidiText(false), UnicodeString(u"b"));
    adapter->setBidiLevel(1);
    EXPECT_EQ(text->getBidiLevel(), 1);
    // A line break rewinds it.
    adapter->resetByLineBreak();
    EXPECT_EQ(adapter->getBidiText(false), UnicodeString(u"a\U0001D11Eb"));
}
