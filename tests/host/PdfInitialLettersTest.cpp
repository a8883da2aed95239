// Where the drawn PDF puts what stands in a box of no size on a line (initial letters are drawn from one): at the
// box, and a drop cap beside the lines it sinks into.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

// The letter O of the PDF at `path` stands three lines high before the first line's text.
void expectDropCap(const std::string& path)
{
    const std::vector<PopplerRectangle> os = characterBoxes(path, 'O');
    const std::vector<PopplerRectangle> ns = characterBoxes(path, 'n');
    ASSERT_EQ(os.size(), 1u);
    ASSERT_FALSE(ns.empty());
    EXPECT_GT(os[0].y2 - os[0].y1, 2.0 * (ns[0].y2 - ns[0].y1));
    EXPECT_LE(os[0].x2, ns[0].x1 + 0.5);
}

TEST_F(GyrCommand, ABoxOfNoSizeDrawsItsContentWhereItStands)
{
    // The Z hangs 30 pt back from where its empty container stands on the second line: left of the X before it,
    // and on that line, not at the top of the page.
    fs::path input = write("zero.fo", document("<fo:block>Top line.</fo:block><fo:block>XXXXXXXXXXXX"
                                               "<fo:inline-container width=\"0pt\" height=\"0pt\" overflow=\"visible\">"
                                               "<fo:block-container><fo:block start-indent=\"-30pt\">Z</fo:block>"
                                               "</fo:block-container></fo:inline-container>after.</fo:block>"));
    fs::path output = folder / "zero.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    const std::vector<PopplerRectangle> zs = characterBoxes(output.string(), 'Z');
    const std::vector<PopplerRectangle> xs = characterBoxes(output.string(), 'X');
    const std::vector<PopplerRectangle> ts = characterBoxes(output.string(), 'T');
    ASSERT_EQ(zs.size(), 1u);
    ASSERT_EQ(xs.size(), 12u);
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_NEAR(zs[0].x1, xs.back().x2 - 30.0, 1.0);
    EXPECT_GT(zs[0].y1, ts[0].y2 - 1.0) << "below the first line";
}

TEST_F(GyrCommand, ADropCapStandsBesideTheLinesItSinksInto)
{
    fs::path input =
        write("drop.fo", document("<fo:block kzn:initial-letters=\"3\" xmlns:kzn=\"urn:gyr:extensions\">"
                                  "Once upon a time there was a village by a river, where people lived "
                                  "quietly and grew their food in gardens behind their houses.</fo:block>"));
    fs::path output = folder / "drop.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    expectDropCap(output.string());
}

TEST_F(GyrCommand, ACssFirstLetterWithInitialLettersSinksBesideItsBlock)
{
    fs::path input = write("drop.html", "<html><head><style>p::first-letter { -zu-initial-letters: 3 }</style>"
                                        "</head><body><p>Once upon a time there was a village by a river, where "
                                        "people lived quietly and grew their food in gardens behind their houses, "
                                        "and the river ran on past them to the sea.</p></body></html>");
    fs::path output = folder / "drop-css.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    expectDropCap(output.string());
}

} // namespace
