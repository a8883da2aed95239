// The accessibility text of a run that a line break cut: the marks of the break say what a reader hears.
#include "TextRunFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using testing::TextRun;

TEST(TextActualText, TheMarksOfABreakChangeWhatIsRead)
{
    struct Case
    {
        const char16_t* text;
        std::uint32_t flags;
        const char16_t* actual;
    };
    const Case cases[] = {
        {u"foo", TextFlag::BreakSpace, u"foo "},
        {u"Zuk\u2010", TextFlag::HyphenatedEnd, u"Zuk"},
        {u"ab-", TextFlag::HyphenatedEnd, u"ab"}, // a hyphen that is not the hyphenation character
        {u"ab", TextFlag::HyphenatedEnd, u"ab"},  // nothing to drop
        {u"hy\u00ADphen", 0, u"hyphen"},          // soft hyphens are not read
        {u"hy\u00ADphen", TextFlag::SoftHyphensPreserved, u"hy\u00ADphen"},
    };
    for (const Case& c : cases) {
        TextRun run(c.text, 10.0f);
        run->setTextFlag(c.flags);
        EXPECT_EQ(run->getActualText(), UnicodeString(c.actual)) << c.flags;
        EXPECT_EQ(run->isSuppressedAtLineBreak(), (c.flags & TextFlag::BreakSpace) != 0);
        EXPECT_EQ(run->isHyphenated(), (c.flags & TextFlag::HyphenatedEnd) != 0);
    }
}

TEST(TextActualText, AnAreaReadsTheRunsInsideIt)
{
    TextRun first(u"one ", 10.0f);
    TextRun second(u"two", 10.0f);
    second->setTextFlag(TextFlag::HyphenatedEnd);
    ZuPtr<InlineArea> holder = ZuCommonNS::makeZu<InlineArea>(first.tree.get(), nullptr);
    holder->appendChild(first.area.get());
    holder->appendChild(second.area.get());
    EXPECT_EQ(holder->getActualText(), UnicodeString(u"one two"));
}

} // namespace
} // namespace GyrEngine
