// The alignment of a line: text-align with the rules of first and last lines, the flush zone and indent-here.
#include "FOFixtures.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "fotree/FOFlags.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;
using ZuCommonNS::ZuName;
namespace name = ZuCommonNS::name;

// A line of a block with the given attributes, `width` wide, whose content is `content` wide.
struct BlockLine
{
    ParsedFO parsed;
    ZuPtr<LineArea> line;

    BlockLine(const std::string& attributes, float width, float content)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block " + attributes + ">text</fo:block>") + "</fo:root>"))
    {
        FObject* block = firstInFlow(parsed);
        line = ZuCommonNS::makeZu<LineArea>(parsed.formatter->getAreaTree(), block);
        line->setIPDimRange(QmLengthRange::fixed(width));
        line->contentAmount() = QmLengthRange::fixed(content);
    }
    // A line after the block's first line: the block has made a line, and this one is no continued piece.
    BlockLine& notFirst()
    {
        line->getFObject()->setFlag(FOFlag::MadeLine);
        line->setFlag(AreaFlag::HasPrevious);
        return *this;
    }
};

struct AlignCase
{
    const char* attributes;
    float content; // of a line 100pt wide
    ZuName expected;
};

class LastLineAlignment : public ::testing::TestWithParam<AlignCase>
{
};

TEST_P(LastLineAlignment, FollowsTextAlignLastAndTheFlushZone)
{
    const AlignCase& c = GetParam();
    BlockLine line(c.attributes, 100.0f, c.content);
    EXPECT_EQ(line.line->getResolvedTextAlign(), c.expected) << c.attributes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastLineAlignment,
    ::testing::Values(
        // A justified paragraph's last line starts at the start edge.
        AlignCase{R"(text-align="justify")", 60.0f, name::start},
        AlignCase{R"(text-align="center")", 60.0f, name::center},
        AlignCase{R"(text-align="start" text-align-last="justify")", 60.0f, name::justify},
        AlignCase{R"(text-align="justify" text-align-last="end")", 60.0f, name::end},
        // Within the flush zone of its end edge a justified last line is justified too; beyond it, not.
        AlignCase{R"(text-align="justify" kzn:flush-zone="20pt")", 80.0f, name::justify},
        AlignCase{R"(text-align="justify" kzn:flush-zone="20pt")", 85.0f, name::justify},
        AlignCase{R"(text-align="justify" kzn:flush-zone="20pt")", 79.0f, name::start},
        // The flush zone only brings back a justification that the last-line rule took away.
        AlignCase{R"(text-align="center" kzn:flush-zone="20pt")", 90.0f, name::center}));

TEST(LineAlignment, TheFirstLineAlignmentWinsOverTheLastLineRuleOnAOneLineParagraph)
{
    BlockLine line(R"(text-align="start" text-align-last="center" kzn:text-align-first="end")", 100.0f, 50.0f);
    EXPECT_EQ(line.line->getResolvedTextAlign(), name::end);
    // A later line of the paragraph does not take it.
    BlockLine later(R"(text-align="start" text-align-last="center" kzn:text-align-first="end")", 100.0f, 50.0f);
    later.notFirst();
    EXPECT_EQ(later.line->getResolvedTextAlign(), name::center);
}

TEST(LineAlignment, AnIndentHereParagraphCentresItsFirstLineOnly)
{
    BlockLine first(R"(text-align="center" text-align-last="center")", 100.0f, 50.0f);
    first.line->setFlag2(AreaFlag2::LineIndentHere);
    EXPECT_EQ(first.line->getResolvedTextAlign(), name::center);

    BlockLine later(R"(text-align="center" text-align-last="center")", 100.0f, 50.0f);
    later.notFirst();
    later.line->setFlag2(AreaFlag2::LineIndentHere);
    EXPECT_EQ(later.line->getResolvedTextAlign(), name::start);
}

TEST(LineAlignment, TheContentIsPlacedByTheAlignment)
{
    const struct
    {
        const char* attributes;
        float offset; // of 60pt of rigid content on a line 100pt wide
    } cases[] = {
        {R"(text-align="center")", 20.0f},
        {R"(text-align="end")", 40.0f},
        {R"(text-align="start")", 0.0f},
        {R"(text-align="justify")", 0.0f}, // the last line of a justified paragraph starts at the start edge
    };
    for (const auto& c : cases) {
        BlockLine line(c.attributes, 100.0f, 60.0f);
        line.line->justifyTextAlign();
        EXPECT_FLOAT_EQ(line.line->getContentAlignOffset(), c.offset) << c.attributes;
        EXPECT_FLOAT_EQ(line.line->contentAmount().value, 60.0f) << c.attributes;
    }
}

TEST(LineAlignment, ALineWithoutAnObjectHasNone)
{
    ParsedFO parsed = parseFO(std::string("<fo:root") + foNamespaces + ">" + inFlow("") + "</fo:root>");
    auto line = ZuCommonNS::makeZu<LineArea>(parsed.formatter->getAreaTree(), nullptr);
    EXPECT_TRUE(line->getResolvedTextAlign().isEmpty());
}

TEST(LineCopies, ACloneKeepsTheLinesGeometryAndStartsItsBreakingAfresh)
{
    BlockLine line(R"(text-align="center")", 100.0f, 60.0f);
    line.line->setContentAlignOffset(20.0f);
    line.line->setBaselineAfter(3.0f);
    line.line->setIndentHerePosition(12.0f);
    line.line->setExtraWidth(4.0f);
    line.line->setBreakMark(LineBreakMark::EndsInFlushZone);
    ZuPtr<LineArea> copy(line.line->clone(false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getContentAlignOffset(), 20.0f);
    EXPECT_EQ(copy->getContentAmount().value, 60.0f);
    EXPECT_EQ(copy->getBaselineAfter(), 3.0f);
    EXPECT_EQ(copy->getIndentHerePosition(), 12.0f);
    EXPECT_EQ(copy->getExtraWidth(), 4.0f);
    EXPECT_EQ(copy->getBreakMarks(), 0u);
    EXPECT_EQ(copy->getFObject(), line.line->getFObject());
}

TEST(LineBreakValue, StrictnessAndMethodAreReadOnceFromTheKeywordsOfTheValue)
{
    BlockLine both(R"(kzn:line-break="strict bpil")", 100.0f, 0.0f);
    ZuName method;
    EXPECT_EQ(both.line->getLineBreak(method), name::strict);
    EXPECT_EQ(method, name::bpil);
    // Cached in the flag word: a later change of the trait is not read again.
    both.line->setTrait(fp::line_break, ZuCommonNS::ZuValue(ZuName(name::loose)));
    EXPECT_EQ(both.line->getLineBreak(), name::strict);

    BlockLine plain("", 100.0f, 0.0f);
    EXPECT_EQ(plain.line->getLineBreak(method), name::normal);
    EXPECT_EQ(method, name::auto_);
}

} // namespace
} // namespace GyrEngine
