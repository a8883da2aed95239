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
    // Read from a file, as the gyr command reads it: the parser then reads on in other steps than from a string.
    const std::filesystem::path source =
        std::filesystem::path(path).replace_extension(type == Formatter::FormatterType::Html ? ".html" : ".fo");
    std::ofstream(source, std::ios::binary) << text;
    ZuPtr<Formatter> made = ZuPtr<Formatter>::adopt(Formatter::create(type, nullptr, false));
    Formatter& formatter = *made;
    formatter.loadDocument(UnicodeString::fromUTF8("file://" + source.string()));
    formatter.setKeepOutput(keepOutput);
    AreaTree* saving = nullptr;
    Saved saved;
    // As the gyr command does, the pages ready are saved and reported output one after another, and then freed.
    saved.pages = pullPages(
        formatter,
        [&](Area& page) {
            if (saving != formatter.getAreaTree()) {
                saving = formatter.getAreaTree();
                saving->startSaving(UnicodeString::fromUTF8(path.string()));
            }
            saving->saveChildElement(&page);
            formatter.setDoneOutput(&page);
        },
        [&] {
            if (!formatter.isKeepOutput())
                formatter.freeDomTreeDoneOutput();
        });
    if (saving)
        saving->closeDocumentElement();
    std::ifstream in(path, std::ios::binary);
    saved.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::filesystem::remove(source);
    return saved;
}

// A list whose first item cites a footnote of `noteWords` words, after a paragraph, on pages of three sizes, one of
// them in two columns: the footnote fills pages, the items go on over them from pieces on pages freed before they
// end, and the text of the first item is cut where the footnote leaves it.
std::string listOverFootnote(int noteWords)
{
    int word = 0;
    const auto words = [&](const char* kind, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? " w" : "w") + std::string(kind) + std::to_string(++word) + "x";
        return text;
    };
    const auto item = [](const std::string& content) {
        return "<fo:list-item><fo:list-item-label end-indent=\"label-end()\"><fo:block>z.</fo:block>"
               "</fo:list-item-label><fo:list-item-body start-indent=\"body-start()\"><fo:block>" +
               content + "</fo:block></fo:list-item-body></fo:list-item>";
    };
    // The words are numbered in the order they stand.
    const std::string paragraph = words("b", 211);
    const std::string first = words("l", 40);
    const std::string note = words("f", noteWords);
    const std::string second = words("l", 35);
    return std::string(R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format")"
                       R"( font-family="Liberation Sans" font-size="11pt" line-height="1.3"><fo:layout-master-set>)") +
           threeSizesPageMasters +
           R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
           R"(<fo:page-sequence master-reference="seq"><fo:flow flow-name="xsl-region-body"><fo:block>)" +
           paragraph + R"(</fo:block><fo:list-block provisional-distance-between-starts="24pt">)" +
           item(first + R"(<fo:footnote><fo:inline font-size="6pt">*</fo:inline><fo:footnote-body><fo:block>)" + note +
                "</fo:block></fo:footnote-body></fo:footnote>") +
           item(second) + "</fo:list-block></fo:flow></fo:page-sequence></fo:root>";
}

// `count` words of the given kind, numbered from `first`: w<kind><n>x.
std::string numberedWords(const char* kind, int first, int count)
{
    std::string text;
    for (int n = first; n < first + count; ++n)
        text += (n > first ? " w" : "w") + std::string(kind) + std::to_string(n) + "x";
    return text;
}

// A centred paragraph whose footnote goes on over pages after the paragraph ends: the footnote's later pieces take
// their alignment, and their stacking context, from the paragraph around the note.
std::string footnoteOutlastingItsParagraph()
{
    return "<html><head><style>@page { size: 200pt 160pt; margin: 16pt } body { font: 9pt 'DejaVu Sans' }"
           " .fn { float: footnote }</style></head><body><p style=\"text-align: center\">A call<span class=\"fn\">" +
           numberedWords("f", 1, 259) + "</span> in a centred paragraph.</p><p>" + numberedWords("b", 1, 399) +
           "</p></body></html>";
}

// A side note that a float taller than the page takes in on a page before the one where its call ends up: the call,
// on a page still to come, is an area of the note's element.
std::string sideNoteBeforeItsCall()
{
    const std::string floatStyle = "display: block; border: 0.5pt solid gray; width: ";
    return "<html><head><style>@page { size: 360pt 240pt; margin: 34pt 56pt; @top-center { content: 'zhead '"
           " counter(page); font-size: 7pt } } @page :left { margin-left: 66pt } body { margin: 0; font-family:"
           " 'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt }"
           " .fn { float: footnote } .sn { float: sidenote; font-size: 6pt } .kt { break-inside: avoid }"
           " ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt; vertical-align: super }"
           " ::footnote-marker { content: counter(footnote) '. ' }</style></head><body>"
           "<div style=\"direction: rtl\"><p>" +
           numberedWords("r", 170, 145) + "<span class=\"fn\">" + numberedWords("f", 315, 19) +
           "</span></p></div><p class=\"kt\">" + numberedWords("b", 493, 24) + "<span style=\"float: start; " +
           floatStyle + "30%\">" + numberedWords("s", 517, 11) + "</span> " + numberedWords("b", 528, 14) +
           "<span style=\"float: end; " + floatStyle + "30%\">" + numberedWords("s", 542, 8) + "</span> " +
           numberedWords("b", 550, 66) + "<span style=\"float: end; height: 1200pt; " + floatStyle + "40%\">" +
           numberedWords("s", 616, 6) + "</span></p><p>" + numberedWords("b", 622, 11) + "<span class=\"fn\">" +
           numberedWords("f", 633, 22) + "</span> " + numberedWords("b", 655, 72) + "<span class=\"fn\">" +
           numberedWords("f", 727, 25) + "</span> " + numberedWords("b", 752, 230) +
           "</p><p style=\"widows: 4; orphans: 2\">" + numberedWords("b", 1102, 249) + "<span class=\"sn\">" +
           numberedWords("n", 1351, 20) + "</span></p><div style=\"float: top; border: 0.5pt solid gray\">" +
           numberedWords("p", 1371, 14) + "</div></body></html>";
}

// Footnotes, markers retrieved into running headers, page citations forward, tables repeating their header over
// page breaks and images, in XSL-FO and in HTML with CSS; the XSL-FO book in two columns, whose pages free
// columns half filled by a table; an XSL-FO table over pages, and one whose header, repeated, holds a float moved on
// to the next page; and a list over a footnote that fills pages, whose text
// is cut while the list is still being read and whose pieces go on from pieces freed with their pages, one of them
// after a piece before it that the footnote's call keeps; in HTML, a footnote that goes on after its paragraph
// and a side note laid out on a page before its call.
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
    // An XSL-FO table whose body runs over several pages, its first rows going with theirs.
    std::string foRows;
    for (int row = 1; row <= 60; ++row)
        foRows += "<fo:table-row><fo:table-cell border=\"0.5pt solid\"><fo:block>" + std::to_string(row) +
                  "</fo:block></fo:table-cell><fo:table-cell border=\"0.5pt solid\"><fo:block>row " +
                  std::to_string(row) + "</fo:block></fo:table-cell></fo:table-row>";
    const std::string foTable =
        R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" font-family="Liberation Sans" font-size="9pt">)"
        R"(<fo:layout-master-set><fo:simple-page-master master-name="p" page-width="200pt" page-height="160pt")"
        R"( margin="16pt"><fo:region-body/></fo:simple-page-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="p"><fo:flow flow-name="xsl-region-body"><fo:block>Before</fo:block>)"
        R"(<fo:table width="100%"><fo:table-header><fo:table-row><fo:table-cell><fo:block>N</fo:block>)"
        R"(</fo:table-cell><fo:table-cell><fo:block>Row</fo:block></fo:table-cell></fo:table-row></fo:table-header>)"
        R"(<fo:table-body>)" +
        foRows + "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    // A table whose header, repeated on every page, holds a float moved on to the next page: each float goes on to
    // the top of the page after its header's, away from the row, and the header's objects lay the next one out.
    std::string floatRows;
    for (int row = 1; row <= 30; ++row)
        floatRows += "<fo:table-row><fo:table-cell><fo:block>row " + std::to_string(row) +
                     "</fo:block></fo:table-cell></fo:table-row>";
    const std::string floatInHeader =
        R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions")"
        R"( font-family="Liberation Mono" font-size="10pt" line-height="20pt"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="p" page-width="200pt" page-height="145pt" margin="20pt">)"
        R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
        R"(<fo:flow flow-name="xsl-region-body"><fo:table width="100%" table-layout="fixed">)"
        R"(<fo:table-column column-width="120pt"/><fo:table-header><fo:table-row><fo:table-cell><fo:block>aaaa )"
        R"(<fo:float float="start" kzn:float-move="next"><fo:block-container width="50pt" height="35pt">)"
        R"(<fo:block>Box</fo:block></fo:block-container></fo:float> bbbb</fo:block></fo:table-cell>)"
        R"(</fo:table-row></fo:table-header><fo:table-body>)" +
        floatRows + "</fo:table-body></fo:table></fo:flow></fo:page-sequence></fo:root>";
    std::string columns = foSampleBook("typesetter", 10);
    columns.replace(columns.find("<fo:region-body"), 15, R"(<fo:region-body column-count="2" column-gap="8pt")");
    for (const Case& c : {
             Case{"XSL-FO", Formatter::FormatterType::XslFo, foSampleBook("reader", 10), u"file:///book.fo"},
             Case{"XSL-FO in columns", Formatter::FormatterType::XslFo, columns, u"file:///columns.fo"},
             Case{"HTML", Formatter::FormatterType::Html, htmlSampleBook("reader", 10), u"file:///book.html"},
             Case{"HTML table", Formatter::FormatterType::Html, table, u"file:///table.html"},
             Case{"XSL-FO table", Formatter::FormatterType::XslFo, foTable, u"file:///table.fo"},
             Case{"XSL-FO table with a float in its header", Formatter::FormatterType::XslFo, floatInHeader,
                  u"file:///header.fo"},
             Case{"XSL-FO list over a footnote", Formatter::FormatterType::XslFo, listOverFootnote(80),
                  u"file:///list.fo"},
             Case{"XSL-FO list over a longer footnote", Formatter::FormatterType::XslFo, listOverFootnote(100),
                  u"file:///list.fo"},
             Case{"HTML footnote outlasting its paragraph", Formatter::FormatterType::Html,
                  footnoteOutlastingItsParagraph(), u"file:///note.html"},
             Case{"HTML side note before its call", Formatter::FormatterType::Html, sideNoteBeforeItsCall(),
                  u"file:///side.html"},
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
