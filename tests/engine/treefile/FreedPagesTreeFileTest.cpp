// Freeing the pages already output changes nothing that is written: the area-tree file written page by page, as the
// gyr command writes it, is the same byte for byte whether the formatter frees its output or keeps it.
#include "HostPulling.h"
#include "SampleDocuments.h"
#include "areas/AreaTree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace GyrEngine::testing {
namespace {

struct Saved
{
    std::string file;
    int pages = 0;
};

Saved saveAsHost(Formatter::FormatterType type, const std::string& text, const UnicodeString& uri, bool keepOutput)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gyr-freed-" + std::to_string(::getpid()) + ".xml");
    HostDocument document = loadHostDocument(type, text, uri);
    Formatter& formatter = *document.formatter;
    formatter.setKeepOutput(keepOutput);
    AreaTree* saving = nullptr;
    Saved saved;
    saved.pages = pullAsHost(formatter, [&](Area& page) {
        if (saving != formatter.getAreaTree()) {
            saving = formatter.getAreaTree();
            saving->startSaving(UnicodeString::fromUTF8(path.string()));
        }
        saving->saveChildElement(&page);
    });
    if (saving)
        saving->closeDocumentElement();
    std::ifstream in(path, std::ios::binary);
    saved.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return saved;
}

// Footnotes, markers retrieved into running headers, page citations forward, tables repeating their header over
// page breaks and images, in XSL-FO and in HTML with CSS; and the XSL-FO book in two columns, whose pages free
// columns half filled by a table.
TEST(FreedPagesTreeFile, TheFileIsTheSameWhetherOutputPagesAreFreedOrKept)
{
    struct Case
    {
        const char* label;
        Formatter::FormatterType type;
        std::string text;
        const char16_t* uri;
    };
    // A long HTML table whose rows go with their pages: a repeated header, footnotes in cells, a paragraph citing a
    // row by id before and after it, and text that a footnote taller than the room left sends on.
    std::string rows;
    for (int row = 0; row < 90; ++row)
        rows += "<tr" + std::string(row == 40 ? " id=\"r40\"" : "") + "><td>" + std::to_string(row) + "</td><td>row " +
                std::to_string(row) +
                (row % 9 == 4 ? "<span class=\"fn\">A note on row " + std::to_string(row) +
                                    " that runs over a line or two of the page.</span>"
                              : "") +
                "</td></tr>";
    const std::string table =
        "<html><head><style>@page { size: 220pt 160pt; margin: 16pt }"
        " body { font: 9pt 'DejaVu Sans' } .fn { float: footnote } td, th { border: 0.5pt solid; padding: 1pt }"
        " table { border-collapse: collapse } a::after { content: ' (page ' target-counter(attr(href url), page) ')' }"
        " tr:nth-last-child(3) { background-color: #EEE }</style></head><body><p><a href=\"#r40\">Row 40</a></p>"
        "<table><thead><tr><th>N</th><th>Row</th></tr></thead><tbody>" +
        rows + "</tbody></table><p><a href=\"#r40\">Row 40 again</a></p></body></html>";
    std::string columns = foSampleBook("typesetter", 10);
    columns.replace(columns.find("<fo:region-body"), 15, R"(<fo:region-body column-count="2" column-gap="8pt")");
    for (const Case& c : {
             Case{"XSL-FO", Formatter::FormatterType::XslFo, foSampleBook("reader", 10), u"file:///book.fo"},
             Case{"XSL-FO in columns", Formatter::FormatterType::XslFo, columns, u"file:///columns.fo"},
             Case{"HTML", Formatter::FormatterType::Html, htmlSampleBook("reader", 10), u"file:///book.html"},
             Case{"HTML table", Formatter::FormatterType::Html, table, u"file:///table.html"},
         }) {
        SCOPED_TRACE(c.label);
        const Saved kept = saveAsHost(c.type, c.text, c.uri, true);
        const Saved freed = saveAsHost(c.type, c.text, c.uri, false);
        ASSERT_GE(kept.pages, 4);
        EXPECT_EQ(freed.pages, kept.pages);
        ASSERT_GT(kept.file.size(), 1000u);
        EXPECT_EQ(freed.file.size(), kept.file.size());
        if (freed.file != kept.file) {
            const std::size_t at =
                std::mismatch(freed.file.begin(), freed.file.end(), kept.file.begin(), kept.file.end()).first -
                freed.file.begin();
            const std::size_t from = at > 200 ? at - 200 : 0;
            ADD_FAILURE() << "the files part at byte " << at << "; kept:\n"
                          << kept.file.substr(from, 400) << "\nfreed:\n"
                          << freed.file.substr(from, 400);
        }
    }
}

} // namespace
} // namespace GyrEngine::testing
