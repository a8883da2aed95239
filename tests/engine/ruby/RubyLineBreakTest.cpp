// Ruby at line breaks: a paragraph of rubies breaks between them, and the copy of a line that a break after a ruby
// is tried on takes no line number from the lines around it.
#include "../lines/LineMarksFixture.h"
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

} // namespace
} // namespace GyrEngine
