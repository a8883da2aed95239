// A font that the document brings, from a file beside it: its text is drawn in that font's glyphs.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace GyrHostTest;

// Gives the command an HTML page and an XSL-FO document that both name a family Mine, backed by a
// font file copied beside them. Both cases run through one loop, which checks the exit status, the
// words on the page and the font name in the PDF's raw bytes.
TEST_F(GyrCommand, TextInAFontTheDocumentBringsIsDrawnInThatFont)
{
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", folder / "mine.ttf");
    struct Case
    {
        const char* name;
        std::string text;
    };
    const std::string html = R"(<html><head><style>
        @font-face { font-family: Mine; src: url(mine.ttf) }
        @page { size: 300pt 200pt; margin: 20pt }
        p { font-family: Mine }</style></head><body><p>Shown in mine</p></body></html>)";
    // The declaration stands before the page sequence.
    std::string fo = documentStart;
    // The marker has to occur in documentStart, as an insert at npos throws.
    fo.insert(fo.find("<fo:page-sequence"),
              R"(<fo:declarations><kzn:font-face xmlns:kzn="urn:gyr:extensions" font-family="Mine" src="mine.ttf"/>)"
              "</fo:declarations>");
    fo += std::string("<fo:block font-family=\"Mine\">Shown in mine</fo:block>") + documentEnd;
    for (const Case& c : {Case{"doc.html", html}, Case{"doc.fo", fo}}) {
        SCOPED_TRACE(c.name);
        fs::path input = write(c.name, c.text);
        fs::path output = folder / "out.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(pageWords(output.string()), (std::vector<std::vector<std::string>>{{"Shown", "in", "mine"}}));
        // The words read the same in a fallback font, so this line alone tells the fonts apart. An
        // embedded subset is named by a tag, a plus sign and the font's own name, not Mine.
        EXPECT_NE(readFile(output).find("+DejaVuSansMono"), std::string::npos) << "the file's font is embedded";
    }
}

} // namespace
