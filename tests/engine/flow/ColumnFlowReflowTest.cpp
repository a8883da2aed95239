// Formatting a column's flow again: the areas are made anew from the flow's objects, with the same content.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// Searches depth first in document order, below the area but never testing the area itself. A null
// area gives null, so a tree without a root ends at the test's assertion on the flow. The cast
// relies on the caller passing a kind whose areas are flow reference areas.
FlowReferenceArea* findFlow(Area* area, ZuName kind)
{
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == kind)
            return zu_cast<FlowReferenceArea>(child);
        if (FlowReferenceArea* found = findFlow(child, kind))
            return found;
    }
    return nullptr;
}

// Joins the texts below an area in tree order. The bar is added after the recursion into a line,
// so it closes that line's own text and makes a moved line boundary show up in a comparison.
std::string textsOf(const Area* area)
{
    std::string text;
    for (const Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->isTextArea()) {
            std::string piece;
            text += child->getText().toUTF8String(piece);
        }
        text += textsOf(child);
        if (child->isLineArea())
            text += "|";
    }
    return text;
}

TEST(ColumnFlowReflow, AFlowFormattedAgainHoldsTheSameLinesAndAmount)
{
    ParsedFO parsed = parseFO(
        std::string("<fo:root") + foNamespaces +
        R"(><fo:layout-master-set><fo:simple-page-master master-name="A" page-width="200pt" page-height="200pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="A"><fo:flow flow-name="xsl-region-body" font-size="10pt">)"
        R"(<fo:block>one</fo:block>  <fo:block space-before="6pt">two</fo:block></fo:flow></fo:page-sequence></fo:root>)");
    Formatter& formatter = *parsed.formatter;
    formatter.startFormatting();
    // The guard stops after ten pages, so a formatter that keeps reporting another page cannot
    // hang the test.
    for (int guard = 0; guard < 10 && formatter.nextPage(); ++guard) {
    }
    FlowReferenceArea* flow = findFlow(formatter.getAreaTree()->getAreaRoot(), name::NormalFlowRef);
    ASSERT_NE(flow, nullptr);
    const std::string before = textsOf(flow);
    // Copied by value, so that the later comparison is against the amount from before the reflow.
    const QmLengthRange amount = flow->contentAmount();
    // The spaces between the two blocks give no line of their own.
    ASSERT_EQ(before, "one|two|");
    const ZuPtr<Area> oldFirst(flow->getFirstChildArea()); // held, so that a new block cannot take its address

    flow->reflow();
    // Equal text alone would also pass if reflow did nothing; a different first child and a
    // detached old one show that the areas were replaced.
    EXPECT_NE(flow->getFirstChildArea(), oldFirst.get());
    EXPECT_EQ(oldFirst->getParentNode(), nullptr);
    EXPECT_EQ(textsOf(flow), before);
    EXPECT_FLOAT_EQ(flow->contentAmount().value, amount.value);
}

} // namespace
} // namespace GyrEngine::testing
