// Whole documents run through the formatter: what the hooks, text nodes and first classes make of them.
#include "FOFixtures.h"
#include "Utf8.h"
#include "areas/AreaTree.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

// Runs the formatter to its end and collects the pages from the children of the area root; other
// kinds of children are passed over. The pointers lead into the area tree of the formatter that
// parsed holds, so parsed must outlive them. Without an area tree or a root the result is empty,
// and callers have to check for that before they take pages[0].
std::vector<PageViewportArea*> formatAll(ParsedFO& parsed)
{
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    // nextPage does the work in the condition, hence the empty body. The guard stops after 100
    // pages, so layout that never finishes makes a test fail instead of hang.
    for (int guard = 0; guard < 100 && formatter.nextPage(); ++guard) {
    }
    std::vector<PageViewportArea*> pages;
    Area* root = formatter.getAreaTree() ? formatter.getAreaTree()->getAreaRoot() : nullptr;
    for (Area* child = root ? root->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* page = zu_cast<PageViewportArea>(child))
            pages.push_back(page);
    return pages;
}

// The texts of the text areas below an area in document order, a line feed after each line.
std::string textOf(const Area* area)
{
    // A child's own text comes before that of its descendants, and the line feed is added after
    // the recursion, once all the text of the line is in. Neighbouring text areas are joined with
    // nothing between them.
    std::string text;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea())
            text += utf8(child->getText());
        text += textOf(child);
        if (child->isLineArea())
            text += "\n";
    }
    return text;
}

} // namespace

TEST(FormattedDocument, PageNumbersInStaticContentWithAFolioPrefixThatHoldsANumber)
{
    // The expected "p1-1" is the prefix "p", the number 1 inside the prefix, "-", and then the
    // page number 1 itself. The body text has runs of spaces to show that they collapse, "Some
    // text".
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                R"(><fo:layout-master-set>)"
                R"(<fo:simple-page-master master-name="A" page-width="200pt" page-height="100pt">)"
                R"(<fo:region-body margin-top="20pt"/><fo:region-before extent="20pt"/></fo:simple-page-master>)"
                R"(</fo:layout-master-set><fo:page-sequence master-reference="A">)"
                R"(<fo:folio-prefix>p<fo:page-number/>-</fo:folio-prefix>)"
                R"(<fo:static-content flow-name="xsl-region-before"><fo:block>Page <fo:page-number/></fo:block>)"
                R"(</fo:static-content><fo:flow flow-name="xsl-region-body"><fo:block>  Some   text  </fo:block>)"
                R"(</fo:flow></fo:page-sequence></fo:root>)");
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 1u);
    const std::string text = textOf(pages[0]);
    EXPECT_NE(text.find("Some text"), std::string::npos) << text;
    // The prefix holds a number of its own, which stands without the prefix around it.
    EXPECT_NE(text.find("Page p1-1"), std::string::npos) << text;
    EXPECT_TRUE(pages[0]->isFinished());
}

TEST(FormattedDocument, ALongTextIsSplitIntoNodesAndLosesNoWord)
{
    // 700 times five characters make 3500, enough for the text to be divided into two nodes, as
    // the last check expects. A change to the size at which text is split may call for another
    // length here.
    std::string words;
    for (int i = 0; i < 700; ++i)
        words += "word ";
    ParsedFO parsed =
        parseFO(std::string("<fo:root") + foNamespaces +
                R"(><fo:layout-master-set>)"
                R"(<fo:simple-page-master master-name="A" page-width="400pt" page-height="2000pt"><fo:region-body/>)"
                R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A">)"
                R"(<fo:flow flow-name="xsl-region-body"><fo:block>)" +
                words + "</fo:block></fo:flow></fo:page-sequence></fo:root>");
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_FALSE(pages.empty());
    int count = 0;
    for (PageViewportArea* page : pages) {
        const std::string text = textOf(page);
        // Continues after the four letters just found, so each word is counted once. Since textOf
        // joins text areas directly, a word cut between two areas of one line is still found
        // whole.
        for (std::size_t at = text.find("word"); at != std::string::npos; at = text.find("word", at + 4))
            ++count;
    }
    EXPECT_EQ(count, 700);
    // Counts the children of the block in the object tree, not its areas, to show that the split
    // took place at all; otherwise the word count above would prove little.
    const FObject* block = firstInFlow(parsed);
    int nodes = 0;
    for (const FObject* node = block->getFirstChildFO(); node; node = node->getNextSiblingFO())
        ++nodes;
    EXPECT_EQ(nodes, 2);
}

TEST(FormattedDocument, ASpaceAfterASpaceCollapsesUnlessAnInlineBorderSeparatesThem)
{
    // Formats one block in a document of its own and returns its text by value, because the pages
    // die with parsed when the lambda ends. No page gives an empty string, which fails the
    // comparison instead of reading past the vector.
    const auto lineText = [](const std::string& block) {
        ParsedFO parsed =
            parseFO(std::string("<fo:root") + foNamespaces +
                    R"(><fo:layout-master-set>)"
                    R"(<fo:simple-page-master master-name="A" page-width="400pt" page-height="200pt"><fo:region-body/>)"
                    R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="A">)"
                    R"(<fo:flow flow-name="xsl-region-body">)" +
                    block + "</fo:flow></fo:page-sequence></fo:root>");
        const std::vector<PageViewportArea*> pages = formatAll(parsed);
        return pages.empty() ? std::string() : textOf(pages[0]);
    };
    // The space that ends "a " and the one that begins the inline merge into one, although they
    // belong to different objects. With a visible border at the start of the inline, as in the
    // next check, both remain.
    EXPECT_EQ(lineText("<fo:block>a <fo:inline> b</fo:inline></fo:block>"), "a b\n");
    EXPECT_EQ(lineText(R"(<fo:block>a <fo:inline border-start-style="solid" border-start-width="1pt"> b</fo:inline>)"
                       "</fo:block>"),
              "a  b\n");
}

namespace {

// The kinds of the areas below an area, one a line, indented by depth, with the text of text areas.
std::string shapeOf(const Area* area, int depth = 0)
{
    // The area passed in is not listed itself; its children start at the given depth, with two
    // spaces for each level below.
    std::string shape;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        shape += std::string(std::size_t(depth) * 2, ' ') + utf8(child->getAreaName().toString());
        if (child->isTextArea())
            shape += " '" + utf8(child->getText()) + "'";
        shape += "\n" + shapeOf(child, depth + 1);
    }
    return shape;
}

// Searches depth first: a child is tested, then everything below it, before its next sibling. The
// result is thus the first match in document order. The starting area is not tested, and null
// means that no area below it has the name.
const Area* firstAreaNamed(const Area* area, ZuName areaName)
{
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == areaName)
            return child;
        if (const Area* found = firstAreaNamed(child, areaName))
            return found;
    }
    return nullptr;
}

} // namespace

TEST(FormattedDocument, ABlockInsideABlockStandsBesideItsLinesNotInOne)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces +
                              R"(><fo:layout-master-set>)"
                              R"(<fo:simple-page-master master-name="A" page-width="200pt" page-height="100pt">)"
                              R"(<fo:region-body/></fo:simple-page-master>)"
                              R"(</fo:layout-master-set><fo:page-sequence master-reference="A">)"
                              R"(<fo:flow flow-name="xsl-region-body">)"
                              R"(<fo:block>outer<fo:block>inner</fo:block>after</fo:block><fo:block>next</fo:block>)"
                              R"(</fo:flow></fo:page-sequence></fo:root>)");
    const std::vector<PageViewportArea*> pages = formatAll(parsed);
    ASSERT_EQ(pages.size(), 1u);
    // The shape is taken from the flow's area down, so changes to the page and region areas above
    // it leave the expected text alone.
    const Area* flow = firstAreaNamed(pages[0], name::NormalFlowRef);
    ASSERT_NE(flow, nullptr);
    // The inner Block is indented like the two Lines around it, which makes it their sibling: the
    // text before it ends one line and the text after it starts another. Were it placed in a line,
    // it would show up one level deeper, under a Line.
    EXPECT_EQ(shapeOf(flow), "Block\n"
                             "  Line\n"
                             "    Text 'outer'\n"
                             "  Block\n"
                             "    Line\n"
                             "      Text 'inner'\n"
                             "  Line\n"
                             "    Text 'after'\n"
                             "Block\n"
                             "  Line\n"
                             "    Text 'next'\n");
}
