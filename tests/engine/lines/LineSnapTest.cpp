// A line that snaps its baseline to the line grid takes the height of its font for its line height, and no line
// snaps inside an inline viewport of fixed height, where no grid reaches. The last block of a flow on a grid snaps its
// after edge to a grid line when the flow has room for it.
#include "TotalFitFixture.h"
#include "areas/Area.h"
#include "common/ZuNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// The block-progression extents of every line, nested ones too, whose text is `text`.
void collectLineExtents(const Area* area, const std::string& text, std::vector<float>& out)
{
    for (const Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (const auto* line = ZuCommonNS::zu_cast<LineArea>(child)) {
            std::string own;
            for (const Area* piece = line->getFirstChildArea(); piece; piece = piece->getNextSiblingArea())
                if (piece->isTextArea())
                    own += utf8(piece->getText());
            if (own == text)
                out.push_back(line->getBPDimRange().value);
        }
        collectLineExtents(child, text, out);
    }
}

TEST(LineSnap, ABaselineSnappedLineTakesItsFontHeightExceptInAViewportOfFixedHeight)
{
    const std::string block = R"(<fo:block line-height="30pt" line-stacking-strategy="line-height" kzn:line-snap=")";
    struct Row
    {
        const char* name;
        std::string content;
        bool snaps;
    };
    const std::vector<Row> rows = {
        {"in the flow", block + "baseline\">snap</fo:block>", true},
        {"not snapped", block + "none\">snap</fo:block>", false},
        {"inline viewport of auto height",
         "<fo:block><fo:inline-container>" + block + "baseline\">snap</fo:block></fo:inline-container></fo:block>",
         true},
        {"inline viewport of fixed height",
         "<fo:block><fo:inline-container height=\"60pt\">" + block +
             "baseline\">snap</fo:block></fo:inline-container></fo:block>",
         false},
    };
    for (const Row& row : rows) {
        TotalFitDocument doc(row.content);
        std::vector<float> extents;
        collectLineExtents(doc.parsed.formatter->getAreaTree()->getAreaRoot(), "snap", extents);
        ASSERT_EQ(extents.size(), 1u) << row.name;
        // The font of 10pt is some 12pt high: a snapped line stays well below its line height of 30pt.
        if (row.snaps) {
            EXPECT_GT(extents[0], 5.0f) << row.name;
            EXPECT_LT(extents[0], 20.0f) << row.name;
        } else {
            EXPECT_GE(extents[0], 30.0f) << row.name;
        }
    }
}

// The block area whose own line reads `text`.
const Area* blockOfLine(const Area* area, const std::string& text)
{
    for (const Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (const auto* line = ZuCommonNS::zu_cast<LineArea>(child)) {
            std::string own;
            for (const Area* piece = line->getFirstChildArea(); piece; piece = piece->getNextSiblingArea())
                own += utf8(piece->getText());
            if (own == text)
                return area;
        }
        if (const Area* found = blockOfLine(child, text))
            return found;
    }
    return nullptr;
}

// The last block of a flow on a line grid of 20pt snaps its after border edge to a grid line (the grid's lines
// stand at the after-edge baseline of its root) when its alignment is auto, the page has room for the shift, and
// nothing else stops it; a center alignment snaps only a block cut at the flow's end.
TEST(LineSnap, TheLastBlockOfAFlowSnapsItsAfterEdgeToTheGridWhenThereIsRoom)
{
    struct Row
    {
        const char* name;
        const char* align;
        int pageHeight;
        bool onGrid;
    };
    const Row rows[] = {
        {"room below", "auto", 300, true},
        {"too little room for the shift", "auto", 40, false},
        {"centred and not cut", "center", 300, false},
    };
    for (const Row& row : rows) {
        const std::string content =
            std::string(R"(<fo:block kzn:line-grid="create" kzn:line-snap="baseline" line-height="20pt">)") +
            "<fo:block>one line</fo:block>" + R"(<fo:block kzn:line-snap="none" kzn:box-snap="border-box )" +
            row.align + R"(" space-before="3pt" border="1pt solid black" line-height="13pt">last block</fo:block>)" +
            "</fo:block>";
        TotalFitDocument doc(content, 200, "", row.pageHeight);
        const Area* block = blockOfLine(doc.parsed.formatter->getAreaTree()->getAreaRoot(), "last block");
        ASSERT_NE(block, nullptr) << row.name;
        const Area* root = block->getLineGridRoot();
        ASSERT_NE(root, nullptr) << row.name;
        const float afterEdge = block->getPosition(QmSide_before) + block->getBPDimRange().value +
                                block->getBorderPlusPadding(QmSide_after);
        const float fromGridLine =
            std::remainder(afterEdge - root->getFontBaselineIdentifierOffset(ZuCommonNS::name::after_edge), 20.0f);
        if (row.onGrid)
            EXPECT_NEAR(fromGridLine, 0.0f, 0.01f) << row.name << ": after edge at " << afterEdge;
        else
            EXPECT_GT(std::fabs(fromGridLine), 1.0f) << row.name << ": after edge at " << afterEdge;
    }
}

} // namespace
} // namespace GyrEngine
