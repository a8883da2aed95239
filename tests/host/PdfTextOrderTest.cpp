// The order in which the drawn PDF places the letters of right-to-left and overridden text, and the characters it
// keeps for each cluster of glyphs.
#include "GyrCommand.h"
#include "PdfReading.h"

#include <gtest/gtest.h>
#include <poppler.h>
#include <string>
#include <unicode/unistr.h>
#include <vector>

namespace {

using namespace GyrHostTest;

std::vector<double> letterPlaces(const std::string& path, const icu::UnicodeString& letters)
{
    std::vector<double> places;
    for (const auto& [left, right] : letterEdges(path, letters))
        places.push_back(left);
    return places;
}

TEST_F(GyrCommand, RightToLeftRunsAreDrawnFromTheirEndSide)
{
    struct Case
    {
        const char* what;
        const char* flow;
        const char* readingOrder; // letters of one run, as they are read
        bool rightToLeft;         // whether they must stand from right to left on the page
    };
    const Case cases[] = {
        {"Hebrew in left-to-right text", "<fo:block>Shalom \u05E9\u05DC\u05D5\u05DD end</fo:block>",
         "\u05E9\u05DC\u05D5\u05DD", true},
        {"Arabic in left-to-right text", "<fo:block>Kataba \u0643\u062A\u0628 end</fo:block>", "\u0643\u062A\u0628",
         true},
        {"digits inside Hebrew", "<fo:block>\u05D0\u05D1 123 \u05D2\u05D3</fo:block>", "123", false},
        {"Latin letters under a right-to-left override",
         "<fo:block>x <fo:bidi-override unicode-bidi=\"bidi-override\" direction=\"rtl\">abc</fo:bidi-override> "
         "y</fo:block>",
         "abc", true},
        {"Hebrew letters under a left-to-right override",
         "<fo:block>x <fo:bidi-override unicode-bidi=\"bidi-override\" direction=\"ltr\">\u05D0\u05D1\u05D2"
         "</fo:bidi-override> y</fo:block>",
         "\u05D0\u05D1\u05D2", false},
        {"Arabic letters under a left-to-right override",
         "<fo:block>x <fo:bidi-override unicode-bidi=\"bidi-override\" direction=\"ltr\">\u0645\u0631\u062D\u0628"
         "\u0627</fo:bidi-override> y</fo:block>",
         "\u0645\u0631\u062D\u0628\u0627", false},
    };
    for (const Case& c : cases) {
        fs::path input = write("bidi.fo", document(c.flow));
        fs::path output = folder / "bidi.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << c.what << ": " << outcome.errors;
        const std::vector<double> xs = letterPlaces(output.string(), icu::UnicodeString::fromUTF8(c.readingOrder));
        ASSERT_EQ(xs.size(), icu::UnicodeString::fromUTF8(c.readingOrder).countChar32())
            << c.what << ": each letter stands once on the page";
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_EQ(xs[i] < xs[i - 1], c.rightToLeft)
                << c.what << ": letter " << i << " at " << xs[i] << ", the one before at " << xs[i - 1];
    }
}

TEST_F(GyrCommand, TheTextOfEachClusterReadsAsTheDocumentWroteIt)
{
    // Characters of one to four bytes in UTF-8 (a surrogate pair in the engine's text), a ligature (two characters
    // drawn as one glyph) and a letter with a combining accent that no single character stands for (two characters in
    // one cluster).
    const std::vector<std::string> words = {"office", "caf\u00e9", "x\u0301y", "5\u20ac", "\U0001D400x"};
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    const fs::path input =
        write("clusters.fo", document("<fo:block font-family=\"DejaVu Serif\">" + text + "</fo:block>"));
    const fs::path output = folder / "clusters.pdf";
    const Outcome outcome = run({input.string(), "-o", output.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.errors;
    EXPECT_EQ(pageWords(output.string()), std::vector<std::vector<std::string>>{words});
}

TEST_F(GyrCommand, RightToLeftHtmlParagraphsStandAtTheRightAndReadFromTheRight)
{
    // A Latin word, then a Hebrew one: a right-to-left paragraph puts the Latin run to the right of the Hebrew one
    // and ends its line at the right edge of the text, 40pt from the edge of a page 300pt wide.
    struct Case
    {
        const char* what;
        const char* html;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"a paragraph of dir rtl", "<body><p dir=\"rtl\">abc \u05D3\u05D4</p></body>", true},
        {"a paragraph of direction rtl", "<body><p style=\"direction: rtl\">abc \u05D3\u05D4</p></body>", true},
        {"a document of dir rtl", "<body dir=\"rtl\"><p>abc \u05D3\u05D4</p></body>", true},
        {"a paragraph of dir ltr in a document of dir rtl",
         "<body dir=\"rtl\"><p dir=\"ltr\">abc \u05D3\u05D4</p></body>", false},
        {"a paragraph of no direction", "<body><p>abc \u05D3\u05D4</p></body>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path input =
            write("rtl.html", std::string("<html><head><style>@page { size: 300pt 200pt; margin: 40pt }"
                                          " body, p { margin: 0 }</style></head>") +
                                  c.html + "</html>");
        const fs::path output = folder / "rtl.pdf";
        const Outcome outcome = run({input.string(), "-o", output.string()});
        ASSERT_EQ(outcome.status, 0) << outcome.errors;
        const auto edges = letterEdges(output.string(), icu::UnicodeString::fromUTF8("a\u05D3c"));
        ASSERT_EQ(edges.size(), 3u) << "each letter stands once on the page";
        const double aLeft = edges[0].first, daletLeft = edges[1].first, cRight = edges[2].second;
        EXPECT_EQ(aLeft > daletLeft, c.rightToLeft) << "a at " << aLeft << ", dalet at " << daletLeft;
        if (c.rightToLeft)
            EXPECT_NEAR(cRight, 260.0, 1.0) << "the Latin run ends the line at the right";
        else
            EXPECT_NEAR(aLeft, 40.0, 1.0) << "the Latin run starts the line at the left";
    }
}

} // namespace
