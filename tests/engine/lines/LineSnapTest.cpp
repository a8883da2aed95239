// A line that snaps its baseline to the line grid takes the height of its font for its line height, and no line
// snaps inside an inline viewport of fixed height, where no grid reaches.
#include "TotalFitFixture.h"
#include "areas/Area.h"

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

} // namespace
} // namespace GyrEngine
