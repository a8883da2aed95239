// Cutting a line at its break: the continuation line, its leading spaces, the end indent of a last line, and the
// hyphenation ladder the pieces count.
#include "FOFixtures.h"
#include "areas/AreaFlags.h"
#include "areas/AreaTree.h"
#include "areas/BlockArea.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "font/QmFontManager.h"
#include "fotree/TextFO.h"

#include <gtest/gtest.h>
#include <string>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

// The font manager is static, so the first call creates it and later calls reuse it. That keeps it
// alive for as long as text areas point at a font obtained here, since callers get a raw pointer
// and hold no share in the manager.
GyrFont::QmFont* sansFont()
{
    static ZuPtr<GyrFont::QmFontManager> fonts = ZuCommonNS::makeZu<GyrFont::QmFontManager>();
    return fonts->createFont(u"DejaVu Sans", 400, 0, 0, ZuCommonNS::ZuValue(ZuCommonNS::ZuName(u"normal")), true);
}

// A line of a block holding two text areas of the block's text object.
struct TwoRunLine
{
    // Members are destroyed in reverse order, so the areas let go before the tree, and the tree
    // before the parsed document whose formatter it was built on.
    ParsedFO parsed;
    ZuPtr<AreaTree> tree;
    ZuPtr<BlockArea> block;
    ZuPtr<LineArea> line;
    ZuPtr<TextArea> first;
    ZuPtr<TextArea> second;

    // The attributes are pasted straight after the element name, so a non-empty string must begin
    // with a space. The parsed words only supply a text object: what the two areas hold comes from
    // the other arguments, and no line breaking runs.
    TwoRunLine(const std::string& blockAttributes, const UnicodeString& one, const UnicodeString& two)
        : parsed(parseFO(std::string("<fo:root") + foNamespaces + ">" +
                         inFlow("<fo:block" + blockAttributes + ">one two</fo:block>") + "</fo:root>"))
    {
        tree = ZuCommonNS::makeZu<AreaTree>(parsed.formatter.get());
        FObject* fo = firstInFlow(parsed);
        FObject* text = fo ? fo->getFirstChildFO() : nullptr;
        // A constructor cannot use the ASSERT macros, which return from the function, so a missing
        // text object is recorded and construction goes on.
        EXPECT_NE(text, nullptr);
        block = ZuCommonNS::makeZu<BlockArea>(tree.get(), fo);
        line = ZuCommonNS::makeZu<LineArea>(tree.get(), fo);
        // The line needs its parent before a test splits it, because the continuation line is
        // expected in the same block.
        block->appendChild(line.get());
        first = run(text, one);
        second = run(text, two);
        line->appendChild(first.get());
        line->appendChild(second.get());
        line->setIPDimRange(QmLengthRange::fixed(100.0f));
    }
    ZuPtr<TextArea> run(FObject* text, const UnicodeString& content) const
    {
        ZuPtr<TextArea> area = ZuCommonNS::makeZu<TextArea>(tree.get(), text);
        // Text, font and size come first, as the width measured next depends on them. The caller
        // has to append the area to a line.
        area->setTextFont(content, sansFont(), 10.0f, 0.0f, ZuCommonNS::ZuScript(USCRIPT_LATIN));
        area->setTextWidthRange();
        return area;
    }
};

TEST(LineSplit, TheBreakAreaAndWhatFollowsMoveToAContinuationLine)
{
    TwoRunLine fixture("", u"one", u"two");
    LineArea* next = fixture.line->splitLineArea2(fixture.second.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParentArea(), fixture.block.get());
    EXPECT_EQ(fixture.line->getNextContinued(), next);
    EXPECT_EQ(fixture.line->getLastChildArea(), fixture.first.get());
    EXPECT_EQ(next->getFirstChildArea(), fixture.second.get());
    EXPECT_FALSE(next->hasFlag2(AreaFlag2::LineOverflowingBreak));
    EXPECT_FALSE(next->hasFlag(AreaFlag::HangingEnd));
}

// The step of beginning a continuation line that removes the leading spaces of its first text.
struct ContinuationLine : LineArea
{
    using LineArea::removeLeadingSpaces;
};

TEST(LineSplit, LeadingSpacesOfTheContinuationGoUnlessPreserved)
{
    struct Case
    {
        const char* attributes;
        const char16_t* text;
        const char16_t* kept;
        int offset;
    };
    // The offset counts the characters dropped from the front: two spaces gone from "  two" leave
    // the text starting at source offset 2. The last treatment spares these spaces because they do
    // not stand before a linefeed.
    const Case cases[] = {
        {"", u"  two", u"two", 2},
        {" white-space-treatment=\"preserve\"", u"  two", u"  two", 0},
        {" white-space-treatment=\"ignore-if-before-linefeed\"", u"  two", u"  two", 0},
    };
    for (const Case& c : cases) {
        TwoRunLine fixture(c.attributes, u"one", c.text);
        ContinuationLine::removeLeadingSpaces(fixture.second.get());
        EXPECT_EQ(fixture.second->getText(), UnicodeString(c.kept)) << c.attributes;
        EXPECT_EQ(fixture.second->getSourceOffset(), c.offset) << c.attributes;
        EXPECT_FALSE(fixture.second->hasTextFlag(TextFlag::EmptiedAtLineStart));
    }
    // A text of spaces only is emptied, and measures nothing.
    TwoRunLine fixture("", u"one", u"   ");
    EXPECT_TRUE(ContinuationLine::removeLeadingSpaces(fixture.second.get()));
    EXPECT_TRUE(fixture.second->hasTextFlag(TextFlag::EmptiedAtLineStart));
    // The fixture had measured the three spaces, so a zero width shows that removal also updates
    // the measure.
    EXPECT_EQ(fixture.second->getIPDimRange().optimum, 0.0f);
}

TEST(LineSplit, ASplitLineGivesBackTheLastLineEndIndent)
{
    TwoRunLine fixture(" last-line-end-indent=\"5pt\"", u"one", u"two");
    // Both values are read before the split, which changes them. It moves 5pt from the end indent
    // to the width, so their sum stays the same.
    const float width = fixture.line->getIPDimRange().value;
    const float indent = fixture.line->getEndIndent();
    fixture.line->splitLineArea2(fixture.second.get());
    EXPECT_FLOAT_EQ(fixture.line->getIPDimRange().value, width + 5.0f);
    EXPECT_FLOAT_EQ(fixture.line->getEndIndent(), indent - 5.0f);
}

TEST(HyphenationLadder, LinesEndingWithAHyphenAreCounted)
{
    TwoRunLine fixture(" hyphenation-ladder-count=\"2\"", u"hy\u2010", u"phen-");
    // Three pieces: "hy‐", "phen-", and an empty last one.
    LineArea* second = fixture.line->splitLineArea2(fixture.second.get());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(fixture.line->endsWithHyphen()); // U+2010 counts whatever the hyphenation character
    // The count covers the hyphenated lines directly before a line, not the line itself: 0 for the
    // first, 1 for the second, 2 for the third.
    EXPECT_EQ(second->countHyphenLadder(), 1);
    // Passing -1 applies the block's own limit of 2. One hyphenated line is below it, so the count
    // comes back; at two the result is -1.
    EXPECT_EQ(second->checkHyphenLadder(-1), 1);
    // The second line needs another area to be cut at: "phen-" stays behind as its end, and "x"
    // moves on to the third line.
    ZuPtr<TextArea> tail = fixture.run(fixture.second->getFObject(), u"x");
    second->appendChild(tail.get());
    LineArea* third = second->splitLineArea2(tail.get());
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->countHyphenLadder(), 2);
    EXPECT_EQ(third->checkHyphenLadder(-1), -1); // the ladder is full
    EXPECT_EQ(third->checkHyphenLadder(3), 2);
    EXPECT_EQ(third->checkHyphenLadder(0), 2); // no limit
    EXPECT_TRUE(third->checkHyphenationKeepAndLadder());
    EXPECT_EQ(fixture.line->countHyphenLadder(), 0);
}

} // namespace
} // namespace GyrEngine
