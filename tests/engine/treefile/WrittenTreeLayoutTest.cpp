// Writing the area tree is output only: the pages laid out while each page is written as it is handed out are the
// pages laid out without it.
#include "HostPulling.h"
#include "PageWords.h"
#include "TreeFileFixture.h"

#include <gtest/gtest.h>

namespace GyrEngine::testing {
namespace {

// The words on the lines of each page, formatting `text` as the gyr command does, writing each page handed out to
// an area-tree text first when `writeTree`.
std::vector<std::map<std::string, int>> pageWords(const std::string& text, bool writeTree)
{
    HostDocument document = loadHostDocument(Formatter::FormatterType::XslFo, text, u"file:///notes.fo");
    Formatter& formatter = *document.formatter;
    std::vector<std::map<std::string, int>> pages;
    pullPages(
        formatter,
        [&](Area& page) {
            if (writeTree)
                savedText(*formatter.getAreaTree(), &page);
            pages.push_back(lineWords(&page));
            handBack(formatter, page);
        },
        [] {});
    return pages;
}

std::string numberedWords(const char* kind, int& word, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " w" : "w") + std::string(kind) + std::to_string(++word) + "x";
    return text;
}

// Tall odd pages and short even ones whose body caps its footnotes at a percentage of its height: the footnotes
// come only after four pages without any, so that a short page is first written while a tall one is being laid
// out, and the cap, unasked so far, is first read by the writer.
TEST(WrittenTreeLayout, APercentageFootnoteCapFirstReadByTheWriterMeasuresItsOwnBody)
{
    int word = 0;
    std::string flow = "<fo:block>" + numberedWords("b", word, 500) + "</fo:block>";
    for (int paragraph = 0; paragraph < 6; ++paragraph)
        flow += "<fo:block>" + numberedWords("b", word, 60) +
                "<fo:footnote><fo:inline font-size=\"6pt\">*</fo:inline><fo:footnote-body><fo:block>" +
                numberedWords("f", word, 70) + "</fo:block></fo:footnote-body></fo:footnote> " +
                numberedWords("b", word, 30) + "</fo:block>";
    const std::string text =
        R"(<fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" xmlns:kzn="urn:gyr:extensions")"
        R"( font-family="Liberation Sans" font-size="10pt" line-height="1.3"><fo:layout-master-set>)"
        R"(<fo:simple-page-master master-name="tall" page-width="300pt" page-height="420pt" margin="20pt">)"
        R"(<fo:region-body/></fo:simple-page-master>)"
        R"(<fo:simple-page-master master-name="short" page-width="240pt" page-height="240pt" margin="20pt">)"
        R"(<fo:region-body kzn:footnote-max-height="30%"/></fo:simple-page-master>)"
        R"(<fo:page-sequence-master master-name="seq"><fo:repeatable-page-master-alternatives>)"
        R"(<fo:conditional-page-master-reference master-reference="tall" odd-or-even="odd"/>)"
        R"(<fo:conditional-page-master-reference master-reference="short" odd-or-even="even"/>)"
        R"(</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>)"
        R"(<fo:page-sequence master-reference="seq"><fo:flow flow-name="xsl-region-body">)" +
        flow + "</fo:flow></fo:page-sequence></fo:root>";

    const std::vector<std::map<std::string, int>> plain = pageWords(text, false);
    const std::vector<std::map<std::string, int>> written = pageWords(text, true);
    ASSERT_GT(plain.size(), 6u);
    ASSERT_EQ(written.size(), plain.size());
    for (std::size_t page = 0; page < plain.size(); ++page)
        EXPECT_EQ(written[page], plain[page]) << "page " << page + 1;
}

} // namespace
} // namespace GyrEngine::testing
