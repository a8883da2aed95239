// Ruby on the drawn page: an annotation condensed to fit its base is drawn condensed, its letters as close as the
// layout set them; an annotation over an empty base is drawn where its ruby stands.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <unicode/unistr.h>
#include <vector>

namespace {

using namespace GyrHostTest;

// A paragraph of ten-point IPAexMincho drawn into a PDF, and where the page draws each of `letters`.
class DrawnRuby : public GyrCommand
{
protected:
    std::vector<std::pair<double, double>> draw(const std::string& paragraph, const char* letters)
    {
        const std::string flow = "<fo:block xmlns:kzn=\"urn:gyr:extensions\" font-family=\"IPAexMincho\" "
                                 "font-size=\"10pt\" line-height=\"2\">" +
                                 paragraph + "</fo:block>";
        fs::path input = write("ruby.fo", document(flow));
        fs::path output = folder / "ruby.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        return letterEdges(output.string(), icu::UnicodeString::fromUTF8(letters));
    }
};

TEST_F(DrawnRuby, ACondensedAnnotationIsDrawnCondensed)
{
    // Eight five-point kana (40pt) over a 20pt base, condensed to half: each letter 2.5pt wide.
    const auto boxes = draw("東<kzn:ruby kzn:ruby-stretch-limit=\"50%\"><kzn:ruby-base>漢字</kzn:ruby-base>"
                            "<kzn:ruby-text>あいうえおかきく</kzn:ruby-text></kzn:ruby>京",
                            "東あいうえおかきく京");
    ASSERT_EQ(boxes.size(), 10u);
    // The annotation covers the base exactly: from the end of 東 to the start of 京.
    EXPECT_NEAR(boxes[1].first, boxes[0].second, 0.05);
    EXPECT_NEAR(boxes[8].second, boxes[9].first, 0.05);
    for (std::size_t i = 1; i <= 8; ++i)
        EXPECT_NEAR(boxes[i].second - boxes[i].first, 2.5, 0.05) << i;
}

// The container of an empty base is no wider than the base: its annotation is still drawn in the container's
// frame, over the gap between the letters beside it, not from the corner of the page.
TEST_F(DrawnRuby, AnAnnotationOverAnEmptyBaseIsDrawnWhereItsRubyStands)
{
    const auto boxes =
        draw("東あ<kzn:ruby><kzn:ruby-base></kzn:ruby-base><kzn:ruby-text>かん</kzn:ruby-text></kzn:ruby>い京",
             "東あかんい");
    ASSERT_EQ(boxes.size(), 5u);
    // Five-point kana centred on the end of あ, overhanging あ and い by half of their width each.
    EXPECT_NEAR(boxes[2].first, boxes[1].second - 5.0, 0.05);
    EXPECT_NEAR(boxes[3].second, boxes[4].first + 5.0, 0.05);
    EXPECT_NEAR(boxes[1].second, boxes[4].first, 0.05);
}

} // namespace
