// Where the drawn PDF puts the dots of a leader, and how it draws a rule.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

// The left edges of the characters `wanted` on the first page of the PDF at `path`, in reading order.
std::vector<double> placesOf(const std::string& path, char wanted)
{
    std::vector<double> places;
    for (const PopplerRectangle& box : characterBoxes(path, wanted))
        places.push_back(box.x1);
    return places;
}

TEST_F(GyrCommand, LeaderDotsStandOnePatternWidthApartAndFillTheLeader)
{
    // 200 pt of leader with one dot every 10 pt: twenty dots, the first at the leader's start, the last within the
    // final 10 pt. Drawn at the dot's own advance, the twenty would end before half the leader.
    fs::path input =
        write("leader.fo", document("<fo:block>A<fo:leader leader-pattern=\"dots\" "
                                    "leader-length=\"200pt\" leader-pattern-width=\"10pt\"/>B</fo:block>"));
    fs::path output = folder / "leader.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<double> dots = placesOf(output.string(), '.');
    ASSERT_EQ(dots.size(), 20u);
    for (std::size_t i = 1; i < dots.size(); ++i)
        EXPECT_NEAR(dots[i] - dots[i - 1], 10.0, 0.05) << "dot " << i;
    const std::vector<double> bs = placesOf(output.string(), 'B');
    ASSERT_EQ(bs.size(), 1u);
    EXPECT_NEAR(bs[0] - dots.front(), 200.0, 0.05) << "the leader ends where B begins";
}

TEST_F(GyrCommand, AGroovedRuleLiesInShadowAboveAndARidgedOneBelow)
{
    struct Case
    {
        const char* style;
        unsigned upper, lower;
    };
    // The rule's grey, halfway to black and halfway to white (a step either way for the rounding).
    const Case cases[] = {{"groove", 0x404040, 0xC0C0C0}, {"ridge", 0xC0C0C0, 0x404040}, {"solid", 0x808080, 0x808080}};
    for (const Case& c : cases) {
        const fs::path input = write("rule.fo", document(std::string("<fo:block>A<fo:leader leader-pattern=\"rule\" "
                                                                     "leader-length=\"200pt\" rule-thickness=\"8pt\" "
                                                                     "color=\"#808080\" rule-style=\"") +
                                                         c.style + "\"/>B</fo:block>"));
        const fs::path output = folder / "rule.pdf";
        ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
        // The rows the rule paints in the middle of the leader, from the top.
        const RenderedPage page(output.string());
        std::vector<unsigned> rows;
        for (int row = 0; row < 400; ++row) // rows of a quarter point
            if (const unsigned colour = page.at(150, row / 4.0); colour != 0xFFFFFF)
                rows.push_back(colour);
        ASSERT_GE(rows.size(), 24u) << c.style << ": 8pt at four rows a point";
        const auto near = [](unsigned a, unsigned b) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
                    return false;
            return true;
        };
        EXPECT_TRUE(near(rows[rows.size() / 4], c.upper)) << c.style << std::hex << " " << rows[rows.size() / 4];
        EXPECT_TRUE(near(rows[rows.size() * 3 / 4], c.lower))
            << c.style << std::hex << " " << rows[rows.size() * 3 / 4];
    }
}

// A double rule keeps to its thickness: two lines of a third of it with a third between them.
TEST_F(GyrCommand, ADoubleRuleTakesNoMoreThanItsThickness)
{
    const fs::path input = write("rule.fo", document("<fo:block>A<fo:leader leader-pattern=\"rule\" "
                                                     "leader-length=\"200pt\" rule-thickness=\"9pt\" "
                                                     "rule-style=\"double\"/>B</fo:block>"));
    const fs::path output = folder / "rule.pdf";
    ASSERT_EQ(run({input.string(), "-o", output.string()}).status, 0);
    // The first and last rows painted down the leader's middle, and the white rows between them, in rows of a
    // quarter point from the top.
    const RenderedPage page(output.string());
    int first = -1, last = -1;
    for (int row = 0; row < 400; ++row)
        if (page.at(150, row / 4.0) != 0xFFFFFF) {
            first = first < 0 ? row : first;
            last = row;
        }
    ASSERT_GE(first, 0);
    EXPECT_NEAR((last - first) / 4.0, 9.0, 0.6) << "from the top of the upper line to the bottom of the lower one";
    int between = 0;
    for (int row = first; row <= last; ++row)
        between += page.at(150, row / 4.0) == 0xFFFFFF;
    EXPECT_NEAR(between / 4.0, 3.0, 0.6) << "a third of the thickness between the lines";
}

} // namespace
