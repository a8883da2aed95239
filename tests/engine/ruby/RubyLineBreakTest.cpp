// Ruby at line breaks: a paragraph of rubies breaks between them, the copy of a line that a break after a ruby is
// tried on takes no line number from the lines around it, and a ruby that loses the text it overhung to the next
// line still fits its own.
#include "../lines/LineMarksFixture.h"
#include "RubyFixture.h"
#include "common/ZuNames.h"

#include <gtest/gtest.h>

namespace GyrEngine {
namespace {

using namespace GyrEngine::testing;

TEST(RubyLineBreaks, LinesBrokenAfterARubyKeepTheirNumbersInSequence)
{
    std::string paragraph;
    for (int i = 0; i < 12; ++i)
        paragraph += "<kzn:ruby><kzn:ruby-base>漢字</kzn:ruby-base><kzn:ruby-text>かんじかんじ</kzn:ruby-text>"
                     "</kzn:ruby>";
    MarkedDocument doc("<fo:block font-family=\"IPAexMincho\" line-height=\"2\">" + paragraph + "</fo:block>",
                       "kzn:line-number=\"show\"", 120);
    ASSERT_GE(doc.lines.size(), 3u);
    int rubiesLaidOut = 0;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        ASSERT_NE(doc.lines[i].number, nullptr) << i;
        EXPECT_EQ(doc.lines[i].number->getLineNumber(), int(i) + 1);
        for (Area* child = doc.lines[i].area->getFirstChildArea(); child; child = child->getNextSiblingArea())
            rubiesLaidOut += child->getAreaName() == ZuCommonNS::name::Ruby ? 1 : 0;
        EXPECT_LE(float(doc.lines[i].area->getContentAmount().value), 120.0f + 0.01f) << i;
    }
    EXPECT_EQ(rubiesLaidOut, 12);
}

// The ruby fits the first line only while its annotation overhangs う; with う on the next line it is 5pt wider,
// so the break goes before it.
TEST(RubyLineBreaks, ARubyThatLosesTheTextItOverhungStaysWithinItsLine)
{
    RubyDocument doc("あい" + ruby("漢字", "かんじかんじ") + "うえおかきく", "", 40);
    std::vector<RubyArea*> rubies = doc.rubies();
    ASSERT_EQ(rubies.size(), 1u);
    const LineArea* line = rubies[0]->getContainingLineArea();
    ASSERT_NE(line, nullptr);
    const float lineWidth = float(line->getIPDimRange().value);
    EXPECT_LE(float(line->getContentAmount().value), lineWidth + 0.01f);
    EXPECT_LE(float(rubies[0]->getPosition(QmSide(QmSide_start)) + rubies[0]->getIPDimRange().value),
              lineWidth + 0.01f);
}

// A ruby wider than its line by itself keeps the break after it: no break before it would help.
TEST(RubyLineBreaks, RubiesWiderThanTheLineStandOnLinesOfTheirOwn)
{
    RubyDocument doc(ruby("漢", "かんじかんじ") + ruby("漢", "かんじかんじ") + "あ", "", 10);
    std::vector<RubyArea*> rubies = doc.rubies();
    ASSERT_EQ(rubies.size(), 2u);
    EXPECT_NE(rubies[0]->getContainingLineArea(), rubies[1]->getContainingLineArea());
}

} // namespace
} // namespace GyrEngine
