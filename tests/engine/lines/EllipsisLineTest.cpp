// The ellipsis line: a block whose flow hides what overflows and whose text-overflow asks for a marker ends with a
// hidden line that holds the marker texts, one inline area for each.
#include "TotalFitFixture.h"
#include "areas/AreaFlags.h"
#include "areas/EllipsingTextArea.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// A container 100pt wide whose one unwrapped line is far wider.
std::string clipped(const std::string& overflow, const std::string& textOverflow)
{
    return R"(<fo:block-container width="100pt" height="20pt" overflow=")" + overflow +
           R"("><fo:block wrap-option="no-wrap" kzn:text-overflow=")" + textOverflow +
           R"(">One line far too wide to fit in here</fo:block></fo:block-container>)";
}

struct Marker
{
    std::string text;
    bool hidden;
    bool operator==(const Marker&) const = default;
};

// The ellipsis line of the document (null without one) and the markers it holds.
const EllipsingTextArea* ellipsisLine(const TotalFitDocument& doc)
{
    for (const FormattedLine& line : doc.lines)
        if (auto* ellipsis = ZuCommonNS::zu_cast<EllipsingTextArea>(line.area))
            return ellipsis;
    return nullptr;
}

std::vector<Marker> markers(const EllipsingTextArea& line)
{
    std::vector<Marker> out;
    for (const Area* holder = line.getFirstChildArea(); holder; holder = holder->getNextSiblingArea()) {
        std::string text;
        for (const Area* child = holder->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->isTextArea())
                text += utf8(child->getText());
        out.push_back({text, holder->getVisibility() == ZuCommonNS::name::hidden});
    }
    return out;
}

TEST(EllipsisLine, TheMarkersFollowTheTextOverflowValue)
{
    struct Case
    {
        const char* value;
        std::vector<Marker> expected;
    };
    const std::vector<Case> cases = {
        {"ellipsis", {{"\u2026", false}}},
        {"clip ellipsis", {{"", true}, {"\u2026", false}}},
        {"'&gt;&gt;'", {{">>", false}}},
        {"ellipsis '+'", {{"\u2026", false}, {"+", false}}},
    };
    for (const Case& c : cases) {
        TotalFitDocument doc(clipped("hidden", c.value));
        const EllipsingTextArea* line = ellipsisLine(doc);
        ASSERT_NE(line, nullptr) << c.value;
        EXPECT_EQ(markers(*line), c.expected) << c.value;
        // The line is hidden, the last of its block, and not normal content there.
        EXPECT_EQ(line->getVisibility(), ZuCommonNS::name::hidden) << c.value;
        EXPECT_EQ(line->getParentArea()->getLastChildArea(), line) << c.value;
        EXPECT_FALSE(line->isNormalArea());
    }
}

TEST(EllipsisLine, NoneIsMadeUnlessOverflowIsHiddenAndAMarkerIsAskedFor)
{
    for (const auto& [overflow, textOverflow] : {std::pair{"visible", "ellipsis"}, std::pair{"hidden", "clip"}}) {
        TotalFitDocument doc(clipped(overflow, textOverflow));
        ASSERT_FALSE(doc.lines.empty());
        EXPECT_EQ(ellipsisLine(doc), nullptr) << overflow << " " << textOverflow;
    }
}

TEST(EllipsisLine, TakesNoRoomInItsBlock)
{
    // The block that ends in the ellipsis line is as tall as the same block without one, and so is the container
    // that sizes to it: the line's half-leading is no space after the block's last line.
    auto blockHeight = [](const std::string& containerHeight, const char* textOverflow) {
        TotalFitDocument doc(R"(<fo:block-container width="100pt" )" + containerHeight +
                             R"( overflow="hidden"><fo:block wrap-option="no-wrap" kzn:text-overflow=")" +
                             textOverflow +
                             R"(">One line far too wide to fit in here</fo:block></fo:block-container>)");
        const Area* block = doc.lines.empty() ? nullptr : doc.lines[0].area->getParentArea();
        return block ? float(block->getBPDimRange().value) : -1.0f;
    };
    for (const std::string containerHeight : {R"(height="20pt")", ""}) {
        const float plain = blockHeight(containerHeight, "clip");
        EXPECT_GT(plain, 0.0f) << containerHeight;
        EXPECT_FLOAT_EQ(blockHeight(containerHeight, "ellipsis"), plain) << containerHeight;
    }
}

TEST(EllipsisLine, TheBlockKeepsItsOwnLineSettings)
{
    TotalFitDocument doc(R"(<fo:block-container width="100pt" height="20pt" overflow="hidden"><fo:block widows="3" )"
                         R"(kzn:text-overflow="ellipsis">A paragraph that wraps over several lines, )"
                         R"(and then some more.</fo:block></fo:block-container>)");
    const EllipsingTextArea* line = ellipsisLine(doc);
    ASSERT_NE(line, nullptr);
    const FObject* block = line->getFObject();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getComputedProperty(fp::wrap_option).getNameValue(), ZuCommonNS::name::wrap);
    EXPECT_EQ(block->getComputedProperty(fp::widows).getIntegerValue(), 3);
    EXPECT_EQ(block->getComputedProperty(fp::avoid_widow_words).getNameValue(), ZuCommonNS::name::false_);
    EXPECT_GT(doc.lines.size(), 2u);
}

} // namespace
} // namespace GyrEngine
