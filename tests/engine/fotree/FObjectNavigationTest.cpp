/*
 * Checks how an FObject finds its formatting-object relatives, gathers its inner text and
 * classifies space and punctuation characters. Each test parses a small document through
 * parseInFlow and takes its first object from firstInFlow. The ParsedFO stays in a local variable
 * for the whole test, as the raw pointers lead into its tree.
 */
#include "FOFixtures.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

ParsedFO parseInFlow(const std::string& content)
{
    // foNamespaces directly follows the tag name, so it has to begin with a space of its own.
    return parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow(content) + "</fo:root>");
}

} // namespace

TEST(FObjectNavigation, OnlyFormattingObjectsAreVisited)
{
    // The note stands before the first formatting object, so getFirstChildFO() must skip a node to
    // reach the holder.
    ParsedFO parsed = parseInFlow(R"(<fo:block><!-- note --><fo:instream-foreign-object>)"
                                  R"(<svg xmlns="http://www.w3.org/2000/svg"><text>a</text></svg>)"
                                  R"(</fo:instream-foreign-object><fo:inline/></fo:block>)");
    FObject* block = firstInFlow(parsed);
    ASSERT_NE(block, nullptr);
    FObject* foreignHolder = block->getFirstChildFO();
    ASSERT_NE(foreignHolder, nullptr);
    EXPECT_EQ(foreignHolder->getFOName(), ZuName(name::instream_foreign_object));
    EXPECT_EQ(foreignHolder->getNextSiblingFO()->getFOName(), ZuName(name::inline_));
    EXPECT_EQ(block->getLastChildFO()->getPreviousSiblingFO(), foreignHolder);
    EXPECT_EQ(foreignHolder->getFirstChildFO(), nullptr); // the SVG is no formatting object
    // Text inside foreign content stays a plain text node.
    ZuNode* svgText = foreignHolder->getFirstChild()->getFirstChild()->getFirstChild();
    ASSERT_NE(svgText, nullptr);
    EXPECT_FALSE(svgText->isA(FObject::s_typeID));
    EXPECT_EQ(block->getAncestorByFOName(name::page_sequence)->getFOName(), ZuName(name::page_sequence));
    // The block matches the first name itself, so the search ends there and never climbs to the
    // flow.
    EXPECT_EQ(block->getAncestorOrSelfByFOName2(name::block, name::flow), block);
    EXPECT_EQ(block->getFOPageSequence(), findFO(parsed, name::page_sequence));
    EXPECT_NE(block->getFOLayoutMasterSet(), nullptr);
}

TEST(FObjectText, InnerTextCountsCharactersAndLeavesOutPlacedContent)
{
    ParsedFO parsed = parseInFlow("<fo:block>ab<fo:inline>c</fo:inline>def</fo:block>"
                                  "<fo:block>xy\nz</fo:block>"
                                  "<fo:block>one<fo:float><fo:block>two</fo:block></fo:float> three</fo:block>");
    FObject* six = firstInFlow(parsed);
    FObject* lineBreak = six->getNextSiblingFO();
    FObject* withFloat = lineBreak->getNextSiblingFO();
    EXPECT_EQ(six->getInnerTextLength(3), 3);
    // Zero sets no limit: ab, c and def make 6, while the limit of 3 above is reached at the end
    // of the inline.
    EXPECT_EQ(six->getInnerTextLength(0), 6);
    // The line feed counts as a character: x, y, line feed, z.
    EXPECT_EQ(lineBreak->getInnerTextLength(0), 4);
    // With false the float's text stays in, at its place in document order; with true it is left
    // out.
    EXPECT_EQ(withFloat->getInnerTextEx(false), UnicodeString(u"onetwo three"));
    EXPECT_EQ(withFloat->getInnerTextEx(true), UnicodeString(u"one three"));
}

TEST(FObjectText, SuppressedAndCollapsedSpaces)
{
    ParsedFO parsed = parseInFlow("<fo:block/>");
    FObject* block = firstInFlow(parsed);
    block->setZeroWidthSpaceSuppressed(false);
    EXPECT_FALSE(block->isSuppressedSpace(0x200B));
    block->setZeroWidthSpaceSuppressed(true);
    EXPECT_TRUE(block->isSuppressedSpace(0x20));
    EXPECT_TRUE(block->isSuppressedSpace(0x200B));
    EXPECT_FALSE(block->isSuppressedSpace(0xA0));
    EXPECT_FALSE(block->isCollapsedSpace(0x200B)); // suppressible, but no collapsible white space
    EXPECT_TRUE(block->isCollapsedSpace(0x20));
    EXPECT_FALSE(block->isCollapsedSpace(0x0A)); // a line feed only when it is among the characters
    // Set only after the checks above, because generated text keeps even the plain space that line
    // was expected to suppress.
    block->setFlag(FOFlag::GeneratedText);
    EXPECT_FALSE(block->isSuppressedSpace(0x20));
    EXPECT_TRUE(FObject::isPunctuationTrimAllChar(0x3001, {}));
    // A list that is passed in decides alone: it holds only U+3002, so U+3001 does not count.
    EXPECT_FALSE(FObject::isPunctuationTrimAllChar(0x3001, UnicodeString(u"\u3002")));
}
