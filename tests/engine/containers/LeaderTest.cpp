// Leaders: the length they take and the copies of their pattern that fill it. The text is Liberation Mono at
// 10pt, whose "." is 6pt wide.
#include "ContainerFixture.h"
#include "areas/text/LeaderArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

using namespace GyrEngine;
using namespace GyrEngine::testing;
namespace name = ZuCommonNS::name;

namespace {

struct FormattedLeader
{
    ParsedFO parsed;
    LeaderArea* leader = nullptr;
    TextArea* dots = nullptr;
};

FormattedLeader formatLeader(const std::string& attributes, const std::string& content = "")
{
    FormattedLeader result{parseFO(pageDocument(R"(<fo:block font-family="Liberation Mono" font-size="10pt">a )"
                                                "<fo:leader " +
                                                attributes + ">" + content + "</fo:leader> b</fo:block>"))};
    std::vector<PageViewportArea*> pages = formatPages(result.parsed);
    if (pages.empty())
        return result;
    result.leader = zu_cast<LeaderArea>(firstAreaNamed(pages[0], name::Leader));
    if (result.leader)
        result.dots = zu_cast<TextArea>(result.leader->getFirstChildArea());
    return result;
}

} // namespace

TEST(Leaders, DotsRepeatToFillTheLengthByTheirUnit)
{
    struct Case
    {
        const char* attributes;
        int copies;
        float leadIn;
    };
    const Case cases[] = {
        // 100pt of 6pt dots: 16 copies.
        {R"(leader-pattern="dots" leader-length="100pt")", 16, 0.0f},
        // A 10pt pattern width: a 4pt gap after each dot, truncate((4 + 100) / 10) copies.
        {R"(leader-pattern="dots" leader-length="100pt" leader-pattern-width="10pt")", 10, 0.0f},
        // Flush with the end: the lead-in is what the copies leave, gap and all.
        {R"(leader-pattern="dots" leader-length="100pt" leader-pattern-width="10pt" leader-alignment="end")", 10, 4.0f},
        // A length within the tolerance of one unit is one copy; one shorter than a unit none.
        {R"(leader-pattern="dots" leader-length="6.0005pt")", 1, 0.0f},
        {R"(leader-pattern="dots" leader-length="4pt")", 0, 0.0f},
    };
    for (const Case& c : cases) {
        FormattedLeader f = formatLeader(c.attributes);
        ASSERT_NE(f.leader, nullptr) << c.attributes;
        ASSERT_NE(f.dots, nullptr) << c.attributes;
        EXPECT_EQ(f.leader->getRepeatCount(), c.copies) << c.attributes;
        EXPECT_EQ(utf8(f.dots->getText()), std::string(std::size_t(c.copies), '.')) << c.attributes;
        EXPECT_NEAR(f.leader->getLeadIn(), c.leadIn, 0.01f) << c.attributes;
    }
}

TEST(Leaders, TheLeaderTakesItsLengthAndItsTextFillsItExactly)
{
    FormattedLeader f = formatLeader(R"(leader-pattern="dots" leader-length="63pt")");
    ASSERT_NE(f.dots, nullptr);
    EXPECT_FLOAT_EQ(f.leader->getIPDimRange().value, 63.0f);
    // The copies and the space after them make up the leader.
    const float copies = f.dots->getIPDimRange().value;
    EXPECT_NEAR(copies, 60.0f, 0.05f);
    EXPECT_NEAR(copies + f.dots->getSpace(QmSide(QmSide_end)).range.value, 63.0f, 0.01f);
}

TEST(Leaders, RuleAndSpaceSkipTheirContentWhichUseContentRepeats)
{
    FormattedLeader rule = formatLeader(R"(leader-pattern="rule" leader-length="50pt" rule-thickness="2pt")", "x");
    ASSERT_NE(rule.leader, nullptr);
    EXPECT_EQ(rule.leader->getFirstChildArea(), nullptr);
    EXPECT_EQ(rule.leader->getPattern(), name::rule);
    EXPECT_FLOAT_EQ(rule.leader->getBPDimRange().value, 2.0f);

    FormattedLeader space = formatLeader(R"(leader-length="50pt")", "x");
    ASSERT_NE(space.leader, nullptr);
    EXPECT_EQ(space.leader->getFirstChildArea(), nullptr);

    // Content repeats as a whole; a length shorter than one copy still keeps one.
    FormattedLeader content =
        formatLeader(R"(leader-pattern="use-content" leader-length="2pt")", "<fo:inline>ab</fo:inline>");
    ASSERT_NE(content.leader, nullptr);
    EXPECT_EQ(content.leader->getRepeatCount(), 1);
    EXPECT_NE(content.leader->getFirstChildArea(), nullptr);
}
