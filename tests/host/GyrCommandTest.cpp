// The gyr command as a user runs it: exit statuses, the output file and the form of its messages.
#include "GyrCommand.h"

#include <regex>

namespace {

using namespace GyrHostTest;

// A status of 2 cannot come from a crash or a failed start, because run answers -1 for a death by
// signal, a timeout or a command that could not be spawned.
TEST_F(GyrCommand, UsageErrorsWriteNothingAndAnswerTwo)
{
    // The four lines are no arguments at all, an unknown option, an option value that is refused,
    // here PDF in capitals, and an -o with no value after it. No test step creates a.fo.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {}, {"--no-such-option", "a.fo"}, {"a.fo", "--type", "PDF"}, {"a.fo", "-o"}}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << ::testing::PrintToString(arguments);
        EXPECT_FALSE(outcome.errors.empty()) << ::testing::PrintToString(arguments);
    }
}

TEST_F(GyrCommand, AnInputThatCannotBeFormattedLeavesTheOutputUntouched)
{
    // Known contents stand at the output path before either run, so that even a file opened and
    // emptied by the command would show in the comparison below.
    fs::path output = write("out.pdf", "the previous output");
    struct Case
    {
        const char* what;
        std::string input;
    };
    // Building the array already writes broken.fo, so it exists before the loop starts, while
    // missing.fo is only a path. In broken.fo the block is still open when the closing tags of
    // documentEnd arrive, which makes the XML malformed.
    const Case cases[] = {
        {"missing input", (folder / "missing.fo").string()},
        {"malformed input", write("broken.fo", document("<fo:block>never closed")).string()},
    };
    for (const Case& c : cases) {
        Outcome outcome = run({c.input, "-o", output.string()});
        EXPECT_EQ(outcome.status, 2) << c.what;
        EXPECT_NE(outcome.errors.find(c.input), std::string::npos) << c.what << " names the input: " << outcome.errors;
        EXPECT_EQ(readFile(output), "the previous output") << c.what;
    }
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename());
    // The three are out.pdf, broken.fo and stderr.txt. run puts stderr.txt in the same folder and
    // truncates it on each call, so two runs leave one such file. A further test file written here
    // changes the count.
    EXPECT_EQ(left.size(), 3u) << "no temporary file stays beside the output: " << ::testing::PrintToString(left);
}

TEST_F(GyrCommand, AMessageNamesFileLineAndColumnThenLevelCodeAndText)
{
    fs::path input = write("warn.fo", document("<fo:block\n   no-such-property=\"1\">Text</fo:block>\n"));
    Outcome outcome = run({input.string()});
    // The path goes into the pattern literally: each character special to a regular expression
    // gets a backslash, so warn.fo becomes warn\.fo. The leading group ties the match to the start
    // of a line, and the column may be any number.
    std::regex line("(^|\n)" + std::regex_replace(input.string(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                    R"(:10:\d+: warning 10754: Unknown property: 'no-such-property'\.\n)");
    EXPECT_TRUE(std::regex_search(outcome.errors, line)) << outcome.errors;
}

TEST_F(GyrCommand, ADocumentWithWarningsBecomesAPdfOfItsPagesAndAnswersZero)
{
    fs::path input = write("page.fo", document("<fo:block no-such-property=\"1\">Hello</fo:block>"));
    fs::path output = folder / "page.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    std::string pdf = readFile(output);
    // rfind with position 0 can only match at the very start, so this asks whether the file begins
    // with the PDF header; a missing or empty output gives npos and fails.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The character after Page must not be an s, which keeps the page tree's /Type /Pages node out
    // of the count.
    std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    // The box is the 300pt by 200pt that documentStart gives its page master, so a change of size
    // there has to be repeated here.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 300 200 ]"), std::string::npos) << "the page has the master's size";
}

TEST_F(GyrCommand, MessagesToAClosedPipeAreLostButTheOutputIsStillWritten)
{
    // The unknown property is needed: it makes the command write a warning, and without a write to
    // standard error the closed pipe would never be felt.
    fs::path input = write("warn.fo", document("<fo:block no-such-property=\"1\">Hello</fo:block>"));
    fs::path output = folder / "warn.pdf";
    Outcome outcome = run({input.string(), "-o", output.string()}, GyrCommand::Errors::ToClosedPipe);
    // Writing to a pipe without a reader raises SIGPIPE, whose default action kills the process,
    // and run would then answer -1. outcome.errors is no help here, since nothing goes to
    // stderr.txt.
    EXPECT_EQ(outcome.status, 0) << "the command must not die of the broken pipe";
    EXPECT_EQ(readFile(output).rfind("%PDF-", 0), 0u);
}

TEST_F(GyrCommand, ATwoPassRunWritesEachPageOnceAndShowsEachMessageOnce)
{
    // The break puts the second block on a page of its own, hence two page objects below. Only the
    // first block has the unknown property, so a message repeated by the second pass would count
    // as 2.
    fs::path input = write("two.fo", document("<fo:block no-such-property=\"1\">One</fo:block>"
                                              "<fo:block break-before=\"page\">Two</fo:block>"));
    fs::path output = folder / "two.pdf";
    Outcome outcome = run({input.string(), "-o", output.string(), "--two-pass"});
    EXPECT_EQ(outcome.status, 0) << outcome.errors;
    std::string pdf = readFile(output);
    std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 2);
    std::regex warning("warning 10754");
    EXPECT_EQ(std::distance(std::sregex_iterator(outcome.errors.begin(), outcome.errors.end(), warning),
                            std::sregex_iterator()),
              1)
        << outcome.errors;
}

TEST_F(GyrCommand, ADuplicateIdIsReportedAndTheDocumentStillWritten)
{
    // The second holder of an id outlives the tree at tear-down, when the last page lets its objects go.
    for (const char* flow : {"<fo:block id=\"a\">One</fo:block><fo:block id=\"a\">Two</fo:block>",
                             "<fo:block id=\"a\">One <fo:inline id=\"a\">two</fo:inline></fo:block>"}) {
        // The two flows differ in where the second holder stands: beside the first as a sibling
        // block, then nested inside it as an inline.
        fs::path input = write("ids.fo", document(flow));
        fs::path output = folder / "ids.pdf";
        Outcome outcome = run({input.string(), "-o", output.string()});
        EXPECT_EQ(outcome.status, 0) << flow << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find("warning 10768: Duplicate id value: id=\"a\"."), std::string::npos)
            << outcome.errors;
        EXPECT_EQ(readFile(output).rfind("%PDF-", 0), 0u) << flow;
    }
}

TEST_F(GyrCommand, EveryMessageOnTheDocumentNamesItAsTheUserDid)
{
    // The parser's fatal error and the engine's warnings reach the host with the path and with the URI.
    const struct
    {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"not well formed", "", "fatal error"},
        {"a warning", document("<fo:block no-such-property=\"1\">x</fo:block>"), "warning 10754"},
    };
    for (const auto& c : cases) {
        // The path is made relative to the tests' working directory, which the spawned command
        // inherits, so the same name opens the file there. The empty text of the first case has no
        // root element and so is not well formed.
        const std::string named = fs::relative(write("named.fo", c.text)).string();
        Outcome outcome = run({named});
        // The colon ties the name to the head of a message, where the position follows it.
        EXPECT_NE(outcome.errors.find(named + ":"), std::string::npos) << c.what << ": " << outcome.errors;
        EXPECT_EQ(outcome.errors.find(fs::absolute(named).string()), std::string::npos)
            << c.what << ": " << outcome.errors;
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.what << ": " << outcome.errors;
    }
}

TEST_F(GyrCommand, ADocumentThatReportsAnErrorIsStillWrittenAndAnswersOne)
{
    std::string text = document("<fo:block>One</fo:block>");
    // The second page sequence goes in just before the root's closing tag, after the first
    // sequence. Its master-reference matches nothing, as documentStart defines only the master
    // called page.
    text.insert(text.rfind("</fo:root>"), "<fo:page-sequence master-reference=\"nowhere\">"
                                          "<fo:flow flow-name=\"xsl-region-body\"><fo:block>Two</fo:block></fo:flow>"
                                          "</fo:page-sequence>");
    fs::path input = write("error.fo", text);
    fs::path output = folder / "error.pdf";
    Outcome outcome = run({input.string(), "-o", output.string(), "--quiet"});
    // In these tests 0 stands for a run with at most warnings, 1 for an error with the output
    // still written, and 2 for a run that produces no output.
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find("error 10243"), std::string::npos) << "errors are shown also when quiet";
    EXPECT_EQ(readFile(output).rfind("%PDF-", 0), 0u);
}

} // namespace

TEST_F(GyrCommand, AnOverflowFoundDuringLayoutIsShownOnceWithOrWithoutAPdf)
{
    const std::string tooTall = "<fo:block>one</fo:block><fo:block>two</fo:block><fo:block>three</fo:block>";
    // The first container stands on page 1 and the inline one, after the page break, on page 2.
    // Each holds three one-word paragraphs in 10pt or 5pt of height, so each page has one overflow
    // to report.
    fs::path input =
        write("over.fo", document("<fo:block-container height=\"10pt\" overflow=\"error-if-overflow\">" + tooTall +
                                  "</fo:block-container><fo:block break-before=\"page\">x "
                                  "<fo:inline-container height=\"5pt\" width=\"40pt\" "
                                  "overflow=\"error-if-overflow\">" +
                                  tooTall + "</fo:inline-container> y</fo:block>"));
    fs::path output = folder / "over.pdf";
    // The second run has no -o, which shows that the warnings do not depend on a PDF being asked
    // for.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{input.string(), "-o", output.string()}, std::vector<std::string>{input.string()}}) {
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        // The match stays within one line, and the space after the digit keeps a page such as 12
        // from being taken for page 1.
        std::regex overflow("warning 14850: [^\n]*Page ([12]) ");
        std::vector<std::string> pages;
        for (auto m = std::sregex_iterator(outcome.errors.begin(), outcome.errors.end(), overflow);
             m != std::sregex_iterator(); ++m)
            pages.push_back((*m)[1]);
        // Comparing whole lists checks number and order together: a warning shown twice would give
        // 1, 1, 2, and a lost one a shorter list.
        EXPECT_EQ(pages, (std::vector<std::string>{"1", "2"})) << arguments.size() << " arguments:\n" << outcome.errors;
    }
}

namespace GyrHostTest {

TEST_F(GyrCommand, AnalyzeReportsTheFindingsOfEachPageEvenWhenQuiet)
{
    // The last line of the paragraph is one short word: 43 characters of the fixed-pitch font fill a line.
    const std::string word(20, 'w');
    // The region is 300 - 2 * 20 = 260pt wide and a character about 6pt, hence 43 to a line. Two
    // words and a space take 41; adding " end" makes 45, so the last word falls alone on a third
    // line.
    fs::path input = write("widow.fo", document(R"(<fo:block font-family="Liberation Mono" font-size="10pt">)" + word +
                                                " " + word + " " + word + " " + word + " end</fo:block>"));
    // This run differs from the next only in lacking --analyze, so the finding can be put down to
    // that option.
    Outcome plain = run({input.string(), "--quiet"});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.errors.find("45958"), std::string::npos) << plain.errors;
    Outcome analyzed = run({input.string(), "--analyze", "--quiet"});
    EXPECT_EQ(analyzed.status, 0) << analyzed.errors; // findings are information, not errors
    EXPECT_NE(analyzed.errors.find("information 45958: Paragraph widow:: length: "), std::string::npos)
        << analyzed.errors;
    EXPECT_NE(analyzed.errors.find("location:: page: 1; ax: "), std::string::npos) << analyzed.errors;
}

// Mended: the columns of a box at the flow's end, cut again once a page's split moved footnotes on, served the
// re-layout that the split had reserved for the new page's region while that region stood on no page yet: the
// re-layout freed it and left the page's flow chained to it, and the command, freeing the pages it had drawn,
// crashed. The body's columns, which page making cuts as the page's own, are not cut again there.
TEST_F(GyrCommand, ABodyInColumnsWithKeptParagraphsCitingLongFootnotesIsDrawnAndFreed)
{
    // Makes numbered words, so that words('b', 1923, 1925) gives "wb1923x wb1924x wb1925x". The
    // letter tells body, footnote and side box text apart, and the numbers run on through the
    // whole body without repeating.
    const auto words = [](char kind, int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += std::string(i > first ? " w" : "w") + kind + std::to_string(i) + "x";
        return text;
    };
    // The sizes decide where pages split: the margins leave 248pt by 140pt, or 124pt of height on
    // the first page. With 10.4pt lines that is 13 lines to a column, and 11 on the first page.
    const std::string style =
        "@page { size: 360pt 240pt; margin: 50pt 56pt; @top-center { content: 'zhead ' counter(page); font-size: 7pt }"
        " @bottom-right { content: 'zp' counter(page); font-size: 7pt } } @page :first { margin-top: 66pt }"
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.3 } .fn { float: footnote }"
        " .kt { break-inside: avoid }"
        " ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt; vertical-align: super }"
        " ::footnote-marker { content: counter(footnote) '. ' }";
    // The second footnote alone has 143 words, and the first float, at 200pt, is taller than a
    // page's content area. Shortening the text or moving a call changes the splits that this test
    // depends on.
    const std::string body =
        "<p class='kt'>" + words('b', 1923, 1952) + " <span class='fn'>" + words('f', 1953, 1975) + "</span> " +
        words('b', 1976, 2068) + " <span class='fn'>" + words('f', 2069, 2211) + "</span> " + words('b', 2212, 2264) +
        " <span style='float: end; width: 30%; height: 200pt; display: block; border: 0.5pt solid gray'>" +
        words('s', 2265, 2276) + "</span></p>\n<p class='kt' style='break-after: avoid; widows: 3; orphans: 1'>" +
        words('b', 2277, 2376) + " <span class='fn'>" + words('f', 2377, 2405) + "</span> " + words('b', 2406, 2409) +
        "</p>\n<p>" + words('b', 2410, 2479) + " <span class='fn'>" + words('f', 2480, 2491) + "</span> " +
        words('b', 2492, 2513) + " <span style='float: right; width: 40%; display: block; border: 0.5pt solid gray'>" +
        words('s', 2514, 2519) + "</span></p>\n";
    const std::string columns = " { column-count: 2; column-gap: 6pt; column-fill: balance }";
    // Both rounds lay out the same text with the same column rule; only the element that carries
    // it changes, the body or a div inside it.
    for (const bool inBox : {false, true}) {
        SCOPED_TRACE(inBox ? "a box in columns" : "the body in columns");
        const std::string page =
            inBox ? "<body><div class='c'>\n" + body + "</div></body>" : "<body>\n" + body + "</body>";
        fs::path input =
            write("columns.html", "<!DOCTYPE html>\n<html><head><meta charset='utf-8'><style>" + style +
                                      (inBox ? " .c" : " body") + columns + "</style></head>" + page + "</html>\n");
        Outcome outcome = run({input.string(), "-o", (folder / "columns.pdf").string()});
        // A crash while pages are freed ends the command by a signal, which run turns into -1, so
        // the status covers the tear-down as well as the drawing.
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
    }
}

} // namespace GyrHostTest
