// Bidi resolution over whole paragraphs as they break into lines: left-to-right text that needs no resolution,
// an override that a line break cuts, right-to-left paragraphs, and leaders inside right-to-left runs.
#include "BidiFixture.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "properties/FPNames.h"
#include "text/BidiProcIF.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

void collectNodes(const ZuCommonNS::ZuNode* node, std::vector<const ZuCommonNS::ZuNode*>& nodes)
{
    for (const ZuCommonNS::ZuNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        nodes.push_back(child);
        collectNodes(child, nodes);
    }
}

bool hasAreaNamed(const Area* area, ZuName areaName)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (child->getAreaName() == areaName || hasAreaNamed(child, areaName))
            return true;
    return false;
}

FObject* findNamed(FObject* fo, ZuName foName)
{
    for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (child->getFOName() == foName)
            return child;
        if (FObject* found = findNamed(child, foName))
            return found;
    }
    return nullptr;
}

std::vector<std::string> visualLinesOf(const FormattedFlow& doc)
{
    std::vector<std::string> visual;
    for (const PageViewportArea* page : doc.pages) {
        std::vector<const Area*> lines;
        collectLines(page, lines);
        for (const Area* line : lines)
            visual.push_back(visualTextsOf(line));
    }
    return visual;
}

} // namespace

TEST(BidiLines, LeftToRightTextLeavesTheTreeAsItWas)
{
    const std::string content =
        R"(<fo:block padding-start="2pt">Plain <fo:inline padding-end="3pt">text, 12.5%</fo:inline>)"
        R"( and <fo:basic-link internal-destination="x">a link</fo:basic-link>.</fo:block>)"
        R"(<fo:block id="x">More <fo:wrapper>plain</fo:wrapper> text.</fo:block>)";
    ParsedFO parsed = parseFlow(content);
    std::vector<const ZuCommonNS::ZuNode*> before;
    collectNodes(firstInFlow(parsed)->getParentNode(), before);

    FormattedFlow doc(content);
    std::vector<const ZuCommonNS::ZuNode*> after;
    collectNodes(doc.block(0)->getParentNode(), after);
    // Same shape, same texts: nothing was cut, lifted, copied or wrapped.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(structureOf(doc.block(0)), "Plain (text, 12.5%) and (a link).");
    EXPECT_EQ(structureOf(doc.block(1)), "More (plain) text.");
    for (const ZuCommonNS::ZuNode* node : after) {
        auto* fo = zu_cast<FObject>(node);
        ASSERT_NE(fo, nullptr);
        EXPECT_FALSE(fo->isAutoIns());
        EXPECT_FALSE(fo->hasFlag(FOFlag::BidiContinuation) || fo->hasFlag(FOFlag::BidiCutAtEnd));
    }
    // The inline keeps its end edge: no spacing was erased.
    FObject* inlineFO = doc.block(0)->getFirstChildFO()->getNextSiblingFO();
    EXPECT_EQ(inlineFO->getComputedProperty(fp::padding_end).getLengthValue(), 3.0f);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(hasAreaNamed(doc.pages[0], name::BidiOverride));
    EXPECT_EQ(visualLinesOf(doc)[0], "Plain|text|,|12.5|%|and|a|link|.");
}

TEST(BidiLines, AnOverrideCutByALineBreakReadsRightToLeftOnEachLine)
{
    FormattedFlow doc(R"(<fo:block end-indent="250pt">Start <fo:bidi-override unicode-bidi="bidi-override")"
                      R"( direction="rtl">aaa bbb ccc ddd eee fff ggg hhh</fo:bidi-override> end.</fo:block>)");
    const std::vector<std::string> lines = visualLinesOf(doc);
    ASSERT_GE(lines.size(), 2u);
    // Each line holds a piece of the override, mirrored on its own: its words read from right to left within the
    // line, and the words of the next line follow on from where this one stopped.
    std::string words;
    for (const std::string& line : lines)
        words += (words.empty() ? "" : "/") + line;
    EXPECT_EQ(words, "Start|fff|eee|ddd|ccc|bbb|aaa/hhh|ggg|end|.");
    // The override is entered once: its unicode-bidi went with the first visit.
    FObject* override = doc.block(0)->getFirstChildFO();
    while (override && !(override->isBidiOverride() && !override->isAutoIns()))
        override = override->isAutoIns() ? override->getFirstChildFO() : override->getNextSiblingFO();
    ASSERT_NE(override, nullptr);
    EXPECT_FALSE(override->hasExplicitProperty(fp::unicode_bidi));
}

TEST(BidiLines, ARightToLeftParagraphReadsFromTheRightWithNumbersAndLatinLeftToRight)
{
    FormattedFlow doc(
        R"(<fo:block-container writing-mode="rl-tb"><fo:block>מספר 2026 ושם English words בתוך</fo:block>)"
        R"(<fo:block>مرحبا بالعالم ١٢٣</fo:block></fo:block-container>)");
    const std::vector<std::string> lines = visualLinesOf(doc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "בתוך|English|words|ושם|2026|מספר");
    EXPECT_EQ(lines[1], "١٢٣|بالعالم|مرحبا");
}

TEST(BidiLines, ALeaderAgainstItsLevelRightUnderALeftToRightParagraphStaysAtTheParagraphsLevel)
{
    // Against the leader's direction the level is the one below its holder's; below a paragraph at level 0 there
    // is none, and the leader stays where it is, at level 0.
    ParsedFO parsed = parseFlow("<fo:block>abc <fo:leader/> def</fo:block>");
    FObject* block = firstInFlow(parsed);
    FObject* leader = findNamed(block, name::leader);
    ASSERT_NE(leader, nullptr);
    block->refine();
    leader->refine();
    GyrText::BidiProcIF* adapter = leader->asBidiProcIF(false);
    bool changed = true;
    EXPECT_EQ(adapter->changeBidiLevel(1, 0, false, changed, false), adapter);
    EXPECT_FALSE(changed);
    EXPECT_EQ(structureOf(block), "abc () def");
    // Its level is known: it is not read again.
    EXPECT_TRUE(adapter->getBidiText(true).isEmpty());
}
