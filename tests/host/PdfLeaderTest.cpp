// Where the drawn PDF puts the dots of a leader.
#include "GyrCommand.h"
#include "PdfReading.h"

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

} // namespace
