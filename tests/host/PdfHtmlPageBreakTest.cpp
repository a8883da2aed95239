// Forced page breaks of HTML documents, as the pages of the drawn PDF show them.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <poppler.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

// Turns small HTML bodies into PDFs and compares the words of each page with the expected list, so
// one comparison covers both where the breaks fall and that no page is added or lost. The table
// pairs the older and newer property names before and after a block, then tries a style sheet rule
// and an inline box.
TEST_F(GyrCommand, HtmlBlocksBreakPagesByEitherPropertyForm)
{
    using Pages = std::vector<std::vector<std::string>>;
    struct Case
    {
        const char* what;
        const char* body;
        Pages pages;
    };
    const Case cases[] = {
        {"page-break-before always and break-before page",
         "<div>Alpha</div><div style=\"page-break-before: always\">Bravo</div>"
         "<div style=\"break-before: page\">Charlie</div>",
         {{"Alpha"}, {"Bravo"}, {"Charlie"}}},
        {"page-break-after always and break-after page",
         "<div style=\"page-break-after: always\">Alpha</div><div style=\"break-after: page\">Bravo</div>"
         "<div>Charlie</div>",
         {{"Alpha"}, {"Bravo"}, {"Charlie"}}},
        {"a break in a style sheet rule",
         "<style>h2 { page-break-before: always }</style><p>Alpha</p><h2>Bravo</h2>",
         {{"Alpha"}, {"Bravo"}}},
        {"an inline box breaks nothing",
         "<p>Alpha <span style=\"page-break-before: always\">Bravo</span> Charlie</p>",
         {{"Alpha", "Bravo", "Charlie"}}},
    };
    for (const Case& c : cases) {
        const fs::path input = write("breaks.html", std::string("<html><body>") + c.body + "</body></html>");
        const fs::path output = folder / "breaks.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        // Each case overwrites the same two files, so a failed run has to end the test here; going
        // on could read the PDF of the case before.
        ASSERT_EQ(outcome.status, 0) << c.what << ": " << outcome.errors;
        EXPECT_EQ(pageWords(output.string()), c.pages) << c.what;
    }
}

} // namespace
