// A document given without a type is read in the syntax its name says: XHTML as XML, HTML as HTML.
#include "GyrCommand.h"
#include "PdfReading.h"

namespace {

using namespace GyrHostTest;

TEST_F(GyrCommand, AnXhtmlFileIsReadAsXmlAndAnHtmlFileAsHtml)
{
    // The same text means different things in the two syntaxes: XML closes an empty-element tag and keeps CDATA as
    // text; HTML opens a span that runs on and reads the CDATA section as a comment.
    const std::string body = "<p>one <span class=\"hidden\"/>two</p><p><![CDATA[<b>four</b>]]></p>";
    const std::string page = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><style>"
                             "@page { size: 300pt 200pt; margin: 20pt } .hidden { display: none }"
                             "</style></head><body>" +
                             body + "</body></html>";
    struct Case
    {
        const char* name;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"page.xhtml", {"one", "two", "<b>four</b>"}},
        {"page.html", {"one", "four]]>"}},
    };
    for (const Case& c : cases) {
        fs::path output = folder / (std::string(c.name) + ".pdf");
        Outcome outcome = run({write(c.name, page).string(), "-o", output.string()});
        EXPECT_LE(outcome.status, 1) << c.name << ": " << outcome.errors;
        std::vector<std::vector<std::string>> pages = pageWords(output.string());
        EXPECT_EQ(pages, std::vector<std::vector<std::string>>{c.words}) << c.name;
    }
}

} // namespace
