// HTML documents that mix multi-column sets, footnotes and page floats, cut down from generated ones that once
// showed words twice or lost them: every word is on the pages the formatter hands out exactly once. A host draws a
// page as soon as it has it, so the words are read from each page the moment it comes, not once formatting ends.
#include "../../support/HostPulling.h"
#include "../../support/PageWords.h"
#include "../../support/Utf8.h"
#include "../support/AreaText.h"
#include "CssDisplayFixture.h"
#include "CssDocumentFixture.h"
#include "areas/AreaChildren.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "pagination/Floater.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {
namespace {

namespace name = ZuCommonNS::name;

// The generator's page and text: 420pt by 595pt, 36pt margins, 10pt text on 14pt lines, 8pt footnotes.
const char* const generatedStyle =
    "@page { size: 420pt 595pt; margin: 36pt } body { margin: 0; font: 10pt/14pt 'Liberation Serif' }"
    " p { margin: 0 0 4pt 0 } h3 { font-size: 10pt; line-height: 14pt; margin: 0 0 4pt 0; break-after: avoid }"
    " .fn { float: footnote; font-size: 8pt; line-height: 10pt }"
    " table { width: 100%; border-collapse: separate; margin-bottom: 6pt }"
    " td, th { border: 0.5pt solid black; padding: 2pt; vertical-align: top }"
    " ul, ol { margin: 0 0 4pt 0; padding-left: 20pt } .box { overflow: visible }";

// A page of two columns with room for twelve lines of a span over both and one more below them, and tables of
// collapsed borders.
const char* const spanAndTableStyle =
    "@page { size: 360pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family: 'Liberation Serif';"
    " font-size: 11pt; line-height: 1.3; column-count: 2; column-gap: 12pt }"
    " table { border-collapse: collapse; width: 100% } td { border: 0.5pt solid black; padding: 2pt }";

// Footnote calls and markers as the generated documents write them, numbers in brackets, the marker inside the
// note's first line; and side notes' the same, in parentheses.
const std::string footnoteCalls =
    " ::footnote-call { content: '[' counter(footnote) ']' }"
    " ::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside }";
const std::string sideNoteCalls =
    " ::sidenote-call { content: '(' counter(sidenote) ')' }"
    " ::sidenote-marker { content: '(' counter(sidenote) ') '; list-style-position: inside }";
// The notes' areas of the generated documents' pages, closing the page rule they end: notes of 7pt on 9pt lines,
// side notes 50pt wide at the end side of the text, against its edge.
const std::string noteAreas = " @footnote { font-size: 7pt; line-height: 9pt } @sidenote { float: end; width: 50pt;"
                              " -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: 9pt } }";

// The words w<first> to w<last>, as the generator numbers them (their widths are those it laid out).
struct Words
{
    std::map<std::string, int>& expected;

    std::string operator()(int first, int last) const
    {
        std::string text;
        for (int i = first; i <= last; ++i) {
            const std::string word = "w" + std::to_string(i);
            expected[word] = 1;
            text += (i > first ? " " : "") + word;
        }
        return text;
    }
};

// The words of a body that names them as the generator does (p2w15, sn1w6: kind, number, w, index), counted as the
// pages' words are, from the letter w on.
std::map<std::string, int> wordsNamedIn(const std::string& body)
{
    std::map<std::string, int> words;
    const std::regex word("[a-z]+[0-9]+(w[0-9]+)");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
        ++words[(*it)[1].str()];
    return words;
}

class CssWordsOnce : public testing_css::CssDocumentFolder
{
protected:
    // How often each word stands in sight.
    using WordCounts = std::map<std::string, int>;

    // Counts the words of a page in sight: a line that starts past the foot of its page shows nothing. A footnote's
    // marker before its first word is left out, and so are calls, which hold no letter.
    static void countWordsInSight(Area& page, std::map<std::string, int>& shown)
    {
        const float pageHeight = page.getBPDimRange().value;
        for (Area* line : areasNamed(&page, name::Line)) {
            if (!(float(line->getPageRect().top) < pageHeight))
                continue;
            std::istringstream text(lineText(line));
            for (std::string word; text >> word;)
                if (const std::size_t at = word.find('w'); at != std::string::npos)
                    ++shown[word.substr(at)];
        }
    }

    // The document of `body` laid out in `style`, read to its end; false where it does not load.
    bool loadBody(const std::string& body, const std::string& style)
    {
        return load("doc/page.html", "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>");
    }

    // Loads `body` laid out in `style` and takes its pages as they are handed out, at most `asks` of them: the words
    // in sight on each are added to `shown`, and the page goes on to `look` with those of its own. The number of
    // pages taken; 0, with a failure, where the document does not load.
    template <class Look>
    int pullCountingWords(const std::string& body, const std::string& style, int asks, WordCounts& shown, Look&& look)
    {
        if (!loadBody(body, style)) {
            ADD_FAILURE() << "the document did not load";
            return 0;
        }
        formatter->startFormatting();
        return pullPages(*formatter, asks, [&](Area& page) {
            WordCounts onPage;
            countWordsInSight(page, onPage);
            for (const auto& [word, count] : onPage)
                shown[word] += count;
            look(page, onPage);
        });
    }

    // Every area named `kind` on `page` ends `margin` above the page's foot, or higher.
    static void expectEndsAboveTheFoot(Area& page, ZuName kind, float margin = 0.0f)
    {
        const float foot = page.getBPDimRange().value - margin;
        for (Area* area : areasNamed(&page, kind))
            EXPECT_LE(float(area->getPageRect().top) + float(area->getPageRect().bottom), foot + 0.01f)
                << "page " << page.getAbsPageNumber() << ": " << lineText(area);
    }

    // How often each word stands in sight on the pages as they are handed out.
    std::map<std::string, int> wordsAsHandedOut(const std::string& body, const std::string& style = generatedStyle)
    {
        std::map<std::string, int> shown;
        pagesShowingNoWord = 0;
        pagesHandedOut = pullCountingWords(body, style, 100, shown, [&](Area&, const WordCounts& onPage) {
            if (onPage.empty())
                ++pagesShowingNoWord;
        });
        return shown;
    }

    // The same, with the pages taken as the gyr command takes them to draw: each as soon as the engine counts it
    // ready for a renderer, then reported output and freed.
    std::map<std::string, int> wordsAsDrawn(const std::string& body, const std::string& style)
    {
        std::map<std::string, int> shown;
        if (!loadBody(body, style))
            return shown;
        pagesHandedOut = pullAsHost(*formatter, [&](Area& page) { countWordsInSight(page, shown); });
        return shown;
    }

    // How often each of the generator's own words (`<kind><n>w<i>`) stands in sight on the pages as they are drawn,
    // for a document cut down from a generated one whose layout hangs on the widths of those words; `expected` gets
    // each word of the document once.
    std::map<std::string, int> generatedWordsAsDrawn(const std::string& html, std::map<std::string, int>& expected,
                                                     const std::function<void(Area&)>& look = {})
    {
        const std::regex generated("[a-z]+[0-9]+w[0-9]+");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), generated); it != std::sregex_iterator(); ++it)
            expected[it->str()] = 1;
        std::map<std::string, int> shown;
        if (!load("doc/page.html", html))
            return shown;
        pagesHandedOut = pullAsHost(*formatter, [&](Area& page) {
            if (look)
                look(page);
            const float pageHeight = page.getBPDimRange().value;
            for (Area* line : areasNamed(&page, name::Line)) {
                if (!(float(line->getPageRect().top) < pageHeight))
                    continue;
                const std::string text = lineText(line);
                for (auto it = std::sregex_iterator(text.begin(), text.end(), generated); it != std::sregex_iterator();
                     ++it)
                    ++shown[it->str()];
            }
        });
        return shown;
    }

    // The same, drawn as the gyr command draws the pages, with the reports taken as they come (a report queued
    // when formatting pauses is gone by the end).
    std::map<std::string, int> wordsAsDrawnWithReports(const std::string& body, const std::string& style,
                                                       std::vector<ZuCommonNS::ZuError>& reports)
    {
        std::map<std::string, int> shown;
        if (!loadBody(body, style))
            return shown;
        pullPages(
            *formatter,
            [&](Area& page) {
                countWordsInSight(page, shown);
                handBack(*formatter, page);
            },
            [&] {
                for (ZuCommonNS::ZuError& error : takeErrors())
                    reports.push_back(std::move(error));
            });
        return shown;
    }

    // Each word of `body`, laid out in `style`, stands on the pages once as they are drawn, and no area is reported
    // running past a page's foot.
    void expectWordsOnceUnreported(const std::string& body, const std::string& style,
                                   const std::map<std::string, int>& words)
    {
        std::vector<ZuCommonNS::ZuError> reports;
        EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
        for (const ZuCommonNS::ZuError& report : reports)
            EXPECT_NE(report.getCode(), unsigned(QmEngineErrorCode::AreaOverflow)) << utf8(report.getMessage());
    }

    // How many of `reports` say that an area runs past a page's foot.
    static std::ptrdiff_t overflowCount(const std::vector<ZuCommonNS::ZuError>& reports)
    {
        return std::ranges::count_if(reports, [](const ZuCommonNS::ZuError& report) {
            return report.getCode() == unsigned(QmEngineErrorCode::AreaOverflow);
        });
    }

    // The same for a document read on demand, as the gyr command reads it, so that layout meets the last objects
    // of the body before the parser has reached its end.
    std::map<std::string, int> wordsAsDrawnFromTheSource(const std::string& body, const std::string& style)
    {
        std::map<std::string, int> shown;
        HostDocument document =
            loadHostDocument(Formatter::FormatterType::Html,
                             "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>",
                             u"file:///doc/page.html");
        pagesHandedOut = pullAsHost(*document.formatter, [&](Area& page) { countWordsInSight(page, shown); });
        return shown;
    }

    // How many lines of words each page shows in sight, page by page, as the pages are handed out; `shown` counts
    // how often each word stands there.
    std::vector<int> linesByPage(const std::string& body, const std::string& style, std::map<std::string, int>& shown)
    {
        std::vector<int> lines;
        pullCountingWords(body, style, 200, shown, [&](Area& page, const WordCounts&) {
            const float pageHeight = page.getBPDimRange().value;
            lines.push_back(int(std::ranges::count_if(areasNamed(&page, name::Line), [&](Area* line) {
                return float(line->getPageRect().top) < pageHeight && lineText(line).find('w') != std::string::npos;
            })));
        });
        return lines;
    }

    // How many pages the engine has made when it hands out the first page of `body` laid out in `style`: a body
    // cut as each page fills hands its first page out while the text after that page still waits.
    int pagesMadeForTheFirstPage(const std::string& body, const std::string& style)
    {
        if (!loadBody(body, style)) {
            ADD_FAILURE() << "the document did not load";
            return 0;
        }
        formatter->startFormatting();
        if (!formatter->nextPage()) {
            ADD_FAILURE() << "no page was handed out";
            return 0;
        }
        return formatter->getTotalPages(false);
    }

    int pagesHandedOut = 0;
    // Of the pages wordsAsHandedOut took, those that showed no word.
    int pagesShowingNoWord = 0;
};

// Mended: a page float that went on to the next page (its anchor's line carried there by the page break), with a
// re-layout of the page's region reserved for the room it left. That re-layout found nothing to take back, but
// first brought the float back from the next page into the region, waiting, while the next page still held it
// registered: the page was handed out showing the float, and page making sent it on once more to a later page.
// Floats that wait in later pieces now come back only when a re-layout takes something back.
TEST_F(CssWordsOnce, APageFloatThatWentOnIsNotBroughtBackByAReLayoutThatTakesNothingBack)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body =
        "<div style='columns: 3; column-gap: 12pt'><div class='box' style='float: bottom; width: 96pt; height: 80pt'>" +
        run(611, 611) + "</div> <p>" + run(618, 660) + "</p> <p>" + run(661, 707) + " <span class='fn'> " +
        run(708, 709) + " </span> " + run(716, 770) + "</p> <p> " + run(771, 772) + " <span class='fn'>" +
        run(775, 804) + "</span> " + run(805, 811) + " <span class='fn'> " + run(812, 813) + " </span> " +
        run(816, 860) + " <span class='fn'> " + run(861, 863) + " </span> " + run(876, 892) + "</p> <p>" +
        run(893, 897) + "</p> <p>" + run(898, 907) + "</p> <table><tbody><tr><td>" + run(908, 930) +
        "</td></tr><tr><td> " + run(933, 939) + " </td></tr><tr><td> " + run(952, 954) + " </td><td>" + run(966, 987) +
        "</td></tr><tr><td> " + run(988, 989) + " </td><td> " + run(1005, 1009) + " </td></tr></tbody></table> <p> " +
        run(1016, 1018) + " </p> <ul><li>" + run(1023, 1024) + "</li><li style='break-inside: avoid'>" +
        run(1025, 1033) + "<ol><li>" + run(1034, 1043) + " <span class='fn'>" + run(1044, 1045) + "</span> " +
        run(1046, 1070) + "</li><li>" + run(1071, 1073) + "</li><li>" + run(1074, 1094) + "</li><li>" +
        run(1095, 1098) + "</li><li>" + run(1099, 1106) + " <span class='fn'> " + run(1107, 1108) + " </span> " +
        run(1115, 1121) + " <span class='fn'> " + run(1122, 1123) + " </span> " + run(1130, 1135) + "</li><li>" +
        run(1136, 1157) + " <span class='fn'>" + run(1158, 1187) + "</span> " + run(1188, 1191) +
        "</li></ol></li><li>" + run(1202, 1227) + "</li></ul> <p>" + run(1228, 1230) +
        " <span class='box' style='-zu-float: top page; width: 249pt; height: 120pt'> " + run(1231, 1232) +
        " </span> " + run(1251, 1254) + " <span class='fn'>" + run(1260, 1274) + "</span> " + run(1275, 1283) +
        "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body), words);
}

// Mended: a page whose float went on at its break reserved a re-layout of its region and left its footnotes as
// they stood, for that re-layout to make again, while the citation of the last one went on with the break. The
// re-layout found nothing to take back, the page was handed out with that footnote, and the next page made it again
// beside its citation. The footnotes whose citations go on with the break now go along at once.
TEST_F(CssWordsOnce, AFootnoteGoesOnWithItsCitationWhileTheRegionWaitsForAReLayout)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body =
        "<div style='columns: 3; column-gap: 12pt'><table><tbody><tr></tr><tr style='break-inside: avoid'><td>" +
        run(2563, 2571) + " <span class='fn'>" + run(2572, 2573) + "</span> " + run(2574, 2582) +
        " <span class='fn'> " + run(2583, 2584) + " </span> " + run(2591, 2769) + "</td><td>" + run(2770, 2790) +
        "</td></tr><tr><td>" + run(2814, 2824) + "</td></tr></tbody></table>" +
        " <div class='box' style='-zu-float: top page; width: 199pt; height: 80pt'> " + run(2825, 2826) +
        " </div> <p>" + run(2956, 3000) + " <span class='box' style='float: top; width: 78pt; height: 80pt'> " +
        run(3001, 3002) + " </span> " + run(3006, 3089) + " <span class='fn'> " + run(3090, 3091) + " </span> " +
        run(3094, 3095) + " <span class='fn'> " + run(3145, 3147) + " </span> " + run(3175, 3215) + "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body), words);
}

// Mended alongside: footnotes carried on to a page from the one before stood in its footnote area, and a re-layout
// of the page took back the footnotes cited on it, with the piece of the area that had gone on to the next page
// and was the one the next footnotes went into. The first footnote made again on the page made a new footnote area
// there, and the old one went with the carried footnotes in it, which nothing made again. The page's earlier
// footnote area now takes the footnotes again while it holds some.
TEST_F(CssWordsOnce, FootnotesCarriedOnToAPageStayWhenItsFootnotesAreMadeAgain)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body =
        "<div style='columns: 2; column-gap: 12pt'><h3> " + run(1, 2) + " </h3><p>" + run(6, 93) +
        " <span class='fn'>" + run(94, 95) + "</span> " + run(96, 161) +
        " <span class='box' style='float: top; -zu-float-move: next; width: 137pt; height: 120pt'> " + run(162, 163) +
        " </span> " + run(167, 171) +
        " <span class='box' style='float: right; width: 50pt; height: 30pt; margin: 2pt'>" + run(172, 172) +
        "</span> " + run(173, 182) + " <span class='fn'>" + run(183, 184) + "</span> " + run(185, 207) +
        " <span class='fn'> " + run(208, 209) + " </span> " + run(216, 256) + " <span class='fn'> " + run(257, 259) +
        " </span> " + run(272, 275) + " <span class='fn'>" + run(276, 277) + "</span> " + run(278, 318) + "</p> <p>" +
        run(319, 350) + " <span class='fn'>" + run(351, 352) + "</span> " + run(353, 371) + " <span class='fn'> " +
        run(372, 374) + " </span> " + run(387, 471) + " <span class='fn'> " + run(472, 474) + " </span> " +
        run(487, 512) + " <span class='box' style='-zu-float: bottom page; width: 226pt; height: 40pt'>" +
        run(513, 513) + "</span> " + run(514, 562) +
        " <span class='box' style='float: left; width: 71pt; height: 100pt; margin: 2pt'>" + run(563, 563) +
        "</span> " + run(564, 577) + "</p> <p>" + run(580, 596) + " <span class='fn'> " + run(642, 644) + " </span> " +
        run(672, 689) + "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body), words);
}

// Mended: a side float taller than any page, anchored in a line that also cites a footnote. Sent on with its line
// to the top of a fresh page, the float found the footnote's room at the foot of the page cut into its flow, and the
// break before the line was taken as one that frees room: the line, its footnote and the float went on again, page
// after page, each page given up empty, until the float was parked below the foot of the last, its word out of
// sight. The footnote goes on with the line and takes the same room on every page; the float now stays at the top,
// overflowing, and is reported once.
TEST_F(CssWordsOnce, AFloatTallerThanAnyPageBesideTheFootnoteOfItsLineStaysOnTheNextPageOverflowing)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style =
        "@page { size: 792pt 612pt; margin: 36pt 36pt 36pt 42pt } @page :first { margin-top: 60pt }"
        " .fn { float: footnote; font-size: 6.4pt; line-height: 7.7pt; text-align: start }";
    const std::string body =
        "<section style='column-count: 2; column-fill: auto'><table><tbody><tr><td> " + run(3690, 3707) +
        " </td></tr><tr><td>" + run(3713, 3734) + "</td></tr><tr><td></td><td></td><td></td><td>" + run(3758, 3770) +
        "</td></tr><tr><td>" + run(3771, 3773) + "</td><td> " + run(3774, 3781) + " </td><td>" + run(3782, 3784) +
        "</td></tr><tr><td>" + run(3785, 3790) + "</td><td>" + run(3791, 3793) + "</td><td> " + run(3794, 3800) +
        " </td></tr></tbody></table> <code></code> <span class='fn'></span>" +
        " <span style='float: outside; height: 644pt'>" + run(3973, 3973) + "</span> " + run(3991, 4080) + "</section>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesHandedOut, 2);
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{14850});
}

// Mended: a page float at the end of a two-column section, below a list that avoids breaks, sent the section's
// text past the foot of the second page while the page after it was made for the float. The renderer counted the
// second page ready once the third existed, although formatting was still in its columns: it drew the page with
// every word to the section's end, and the section's end then cut the columns there and took the rest on to the
// third page, which showed those words a second time. A page on which formatting goes on, or that a reserved
// re-layout is to lay out again, is not ready for a renderer, nor is any page after it.
TEST_F(CssWordsOnce, APageIsNotDrawnWhileTheColumnsOnItAreStillToBeCut)
{
    const std::string style =
        "@page { size: 420pt 595pt; margin: 72pt 72pt 72pt 72pt; @top-left { content: \"PMa\"; font-size: 9.6"
        "pt } @bottom-center { content: counter(page); font-size: 9.6pt } } @page :first { margin-top: 120pt;"
        " @top-left { content: \"PMb\" } } @page { @footnote { margin: 0; padding: 0; border: none } } body {"
        " margin: 0; font: 12pt/1.4 \"Liberation Sans\"; widows: 2; orphans: 1 } p { margin: 0 0 2pt 0 } h2 {"
        " font-size: 15.6pt; line-height: 21.84pt; margin: 12pt 0 6pt 0; break-after: avoid } .fn { float: fo"
        "otnote; font-size: 9.6pt; line-height: 11.5pt; text-align: start } ul, ol { margin: 0 0 4pt 0; paddi"
        "ng-left: 24pt } .fig { background: #eef; padding: 2pt; font-size: 10.8pt; line-height: 13.2pt; text-"
        "align: start }";
    const std::string body =
        "<section style=\"column-count: 2\"><h2 style=\"column-span: all\"></h2><ul style=\"break-inside: avo"
        "id\"><li>w0367 w0368 w0369 w0370 w0371  w0379 w0380 <span class=\"fn\"></span></li><li>w0389 w0390 w"
        "0391 w0392 w0393 w0394 w0395 w0396 w0397 w0398 w0399 w0400 w0401 w0402 w0403 w0404 w0405 w0406 w0407"
        " w0408 w0409 w0410 w0411 w0412 w0413 w0414 w0415 w0416 w0417 w0418 w0419 w0420 w0421 w0422 w0423 w04"
        "24 w0425 w0426 w0427 w0428 w0429 w0430 w0431 <span class=\"fn\"></span> w0435 w0436 w0437 w0438 w043"
        "9 w0440 w0441 w0442 w0443 w0444</li><li>w0446 w0447 w0448 w0449 w0450 w0451 w0452 w0453 w0454 w0455 "
        "w0456 w0457 w0458 w0459 w0460 w0461 w0462 w0463 w0464 w0465 w0466 w0467 w0468 w0469 w0470 w0471 w047"
        "2 w0473 w0474 w0475 w0476 w0477 w0478 w0479 w0480 w0481 w0482 w0483 w0484 w0485 w0486 w0487 w0488 w0"
        "489 w0490 w0491 w0492 w0493 w0494 w0495 w0496 w0497 w0498 w0499 w0500 w0501 w0502 w0503 w0504 w0505 "
        "w0506</li></ul> w0735 w0736 w0737 w0738 w0739   w0746 w0747 <div class=\"fig\" style=\"-zu-float: to"
        "p page; height: 164pt\"></div><ul><li>w0884 w0885 w0886 w0887 w0888 w0889 w0890 w0891 w0892 w0893 w0"
        "894 w0895 w0896</li><li>w0897 w0898 w0899 w0900 w0901</li></ul></section>";
    std::map<std::string, int> words;
    for (std::size_t at = body.find('w'); at != std::string::npos; at = body.find('w', at + 1))
        if (body.find_first_not_of("0123456789", at + 1) == at + 5)
            words[body.substr(at, 5)] = 1;
    ASSERT_EQ(words.size(), 146u);
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// A page float in a two-column box after the text of its page, too tall to stay beside the box, goes on to the next
// page, and the page keeps each of its lines once. Its fit check splits a copy of the flow laid out again around the
// float; were that the page's region, the box inside the copy could ask for a re-layout while the copy is split and
// lay the copy out again beside the region (every line of the page twice, one copy over the other).
TEST_F(CssWordsOnce, APageFloatInAColumnBoxAfterTextLeavesEachLineOfThePageOnce)
{
    std::map<std::string, int> words;
    std::string first, second;
    for (int i = 1; i <= 42; ++i) {
        char word[16]; // room for any number the format may print
        std::snprintf(word, sizeof word, "w%04d", i);
        words[word] = 1;
        (i <= 9 ? first : second) += std::string(word) + " ";
    }
    const std::string style = "@page { size: 300pt 280pt; margin: 24pt }"
                              " body { margin: 0; font: 10pt/13pt 'Liberation Serif' } p { margin: 0 0 3pt 0 }"
                              " ul { margin: 0 0 4pt 0; padding-left: 20pt }";
    const std::string body = "<p>" + first + "</p><p>" + second +
                             "</p><section style='column-count: 2'><ul><li></li></ul>"
                             "<div style='-zu-float: bottom page; height: 140pt'></div></section>";
    EXPECT_EQ(wordsAsDrawnFromTheSource(body, style), words);
    EXPECT_EQ(pagesHandedOut, 2);
}

// Mended: a float kept with its anchor, at the foot of the second column of a box of two columns, found no room and
// took its anchor's line on to the next page, out of a paragraph whose last piece stayed in that column. Page making
// looked for the area to go on in through that piece's parents only, all on the page before, and went on in the
// next page's region itself: the line and the text after the box stood there, outside the pieces of the box, the
// body and the document made for that page (below its foot, over one another, those pieces handed out empty and
// unfinished), and once the line went into the box's flow, the paragraph's end took that flow for its own and
// closed the box's columns under the paragraph after it, whose words were lost.
TEST_F(CssWordsOnce, TheLineAKeptColumnFloatTakesToTheNextPageGoesOnInTheBoxAroundIt)
{
    const std::string style = "@page { size: 340pt 320pt; margin: 14pt 66pt } body { margin: 0; font-family: "
                              "'Liberation Mono'; font-size: 8pt; line-height: 1.5 } p { margin: 0 0 3pt 0 }";
    const std::string body =
        "<div style='columns: 2'><p style='font-size: 16pt'><span style='-zu-float: top page'>w0009</span> w0010 "
        "w0011 w0012 w0013 w0014 w0015 w0016 <span style='-zu-float: bottom column; -zu-float-move: keep'>w0017 "
        "w0018 w0019 w0020 w0021</span></p><p>w0022</p></div><p>w0023 w0024</p>";
    std::map<std::string, int> words;
    for (int i = 9; i <= 24; ++i) {
        char word[16]; // room for any number the format may print
        std::snprintf(word, sizeof word, "w%04d", i);
        words[word] = 1;
    }
    ASSERT_TRUE(loadBody(body, style));
    std::map<std::string, int> shown;
    std::vector<std::string> open;
    pullAsHost(*formatter, [&](Area& page) {
        countWordsInSight(page, shown);
        addUnfinishedAreas(page, open);
    });
    EXPECT_EQ(shown, words);
    EXPECT_THAT(open, ::testing::IsEmpty()) << "areas handed out unfinished";
}

// Mended: a side note in a cell laid out in a row's first piece after the cell before it went on over the page was
// lost. The cell gave its lines from its footnote's citation on to the row's next piece, where the footnote had
// gone, and the side note cited on the same line, waiting for its place, was dropped for a re-layout of that piece
// to make again; that re-layout never came back to it. A split at a break its caller chose carries such a float on
// with its anchor.
TEST_F(CssWordsOnce, ASideNoteCitedBesideAFootnoteInACellLaidOutLateGoesOnWithItsCitation)
{
    const std::string style =
        "@page { size: 300pt 360pt; margin: 18pt 18pt;" + noteAreas +
        " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 11pt; line-height: 1.3 }"
        " td { border: 0.5pt solid black; padding: 2pt; vertical-align: top } .fn { float: footnote }"
        " .sn { float: sidenote }" +
        footnoteCalls + sideNoteCalls;
    std::map<std::string, int> words;
    const Words run{words};
    // The footer repeats on every page.
    const std::string body = "<table style='width: 100%; table-layout: fixed'><tfoot><tr><td>w740</td></tr></tfoot>"
                             "<tbody><tr><td>" +
                             run(1010, 1010) + "</td><td>" + run(1011, 1025) + " " + run(1028, 1031) +
                             " <span class='sn'>" + run(1032, 1036) + "</span> " + run(1038, 1040) +
                             "</td><td> <span class='fn'> " + run(1048, 1060) + "</span> <span class='sn'> " +
                             run(1089, 1089) + "</span></td></tr></tbody></table>";
    std::map<std::string, int> shown = wordsAsHandedOut(body, style);
    EXPECT_EQ(pagesHandedOut, 2);
    words["w740"] = pagesHandedOut;
    EXPECT_EQ(shown, words);
}

// Mended: a cell laid out late makes its footnote on the page being made, the next one, and an empty side note in
// the cell after it asked for a re-layout from its own cell, on the page before. The re-layout took the next page
// back and the footnote with it, while its citation's line, joined back to the cell's first piece, was not laid out
// again: nothing made the footnote anew and its words were lost. Footnotes whose citations stay laid out now come
// back to the page kept, as those of footnote reference areas do, and go on again with the page's break. Where the
// page has footnotes of its own (the first row's, below), they join those, which relocation then weighs: left to a
// footnote float that no page held any more, the footnote stayed below the foot and was made again on the next.
TEST_F(CssWordsOnce, AFootnoteMadeLateInACellComesBackWhenTheNextPageIsTakenBack)
{
    struct Case
    {
        const char* page;
        const char* font;
        std::string (*body)(const Words& run);
    };
    const Case cases[] = {
        {"size: 340pt 240pt; margin: 30pt", "'Liberation Serif'; font-size: 10pt; line-height: 1.3",
         [](const Words& run) {
             return "<table style='width: 100%; table-layout: fixed'><tbody><tr><td>" + run(1003, 1003) + "</td><td>" +
                    run(1004, 1010) + " " + run(1012, 1025) + " <span class='fn'>" + run(1026, 1035) +
                    "</span></td><td> <span class='sn'></span></td></tr></tbody></table>";
         }},
        {"size: 260pt 280pt; margin: 14pt", "'DejaVu Serif'; font-size: 12pt; line-height: 1.5",
         [](const Words& run) {
             return "<table><tbody><tr><td></td><td> " + run(1948, 1953) + " " + run(1956, 1957) +
                    " <span class='fn'></span></td></tr><tr><td> " + run(1998, 2005) + " " + run(2011, 2017) +
                    " <span class='fn'>" + run(2018, 2018) +
                    "</span></td><td> <span class='sn'></span></td></tr>"
                    "</tbody></table>";
         }},
    };
    for (const Case& c : cases) {
        std::string style = std::string("@page { ") + c.page + ";";
        style += noteAreas;
        style += " body { margin: 0; font-family: ";
        style += c.font;
        style += " } td { border: 0.5pt solid black; padding: 2pt; vertical-align: top } .fn { float: footnote }"
                 " .sn { float: sidenote }";
        style += footnoteCalls;
        style += sideNoteCalls;
        std::map<std::string, int> words;
        const std::string body = c.body(Words{words});
        EXPECT_EQ(wordsAsHandedOut(body, style), words) << c.page;
        EXPECT_EQ(pagesHandedOut, 2) << c.page;
    }
}

// Mended: a top column float in the first paragraph of a column box near a page's foot waited for the next page in a
// piece of the box beyond its columns, and the paragraph after it went on to that page with its footnote. The
// re-layout asked for there took back what followed its restart, the waiting piece too, and the float with it,
// though its anchor stayed laid out on the page before and nothing made it again. Floats that wait in what a
// take-back removes now come back to wait in the restart's column, as those of a flow's later pieces do.
TEST_F(CssWordsOnce, AColumnFloatWaitingInALaterPieceOfItsBoxStaysWhenTheTextAfterItIsLaidOutAgain)
{
    const std::string style =
        "@page { size: 220pt 360pt; margin: 14pt; @footnote { font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 9pt; line-height: 1.2 }"
        " p { margin: 0 0 3pt 0 } .box { border: 0.5pt solid black; padding: 2pt } .fn { float: footnote }" +
        footnoteCalls;
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body = "<p>" + run(2000, 2143) + "</p><div style='columns: 2'><p>" + run(1408, 1408) +
                             " <span class='box' style='float: right; width: 39pt'> " + run(1410, 1412) + "</span> " +
                             run(1420, 1423) + " <span class='box' style='-zu-float: top column; width: 39pt'> " +
                             run(1426, 1427) + "</span></p><p> <span class='fn'> " + run(1447, 1474) +
                             "</span> </p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
}

// Mended: a side float sent on from the end of a three-column box, its anchor going on with it into the box's next
// piece, was removed by the split for the re-layout the split reserved for that piece to make again. Page making
// then asked for a re-layout of the box's flow before the piece, which found nothing to take back, and the reserved
// one went with it: nothing made the float again and its word was lost. A re-layout that takes nothing back now
// leaves standing the one reserved for a piece that a split took side floats out of.
TEST_F(CssWordsOnce, AReLayoutThatTakesNothingBackLeavesStandingTheOneThatMakesASideFloatAgain)
{
    const std::string style =
        "@page { size: 340pt 320pt; margin: 30pt; @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0;"
        " margin: 0; font-size: 7pt; line-height: 9pt } }"
        " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 12pt; line-height: 1.3; direction: rtl }"
        " p { margin: 0 0 3pt 0 } ul { margin: 2pt 0; padding-left: 20pt } .sn { float: sidenote }"
        " ::sidenote-call { content: '(' counter(sidenote) ')' } ::sidenote-marker { content: '(' counter(sidenote) ') "
        "' }"
        " .box { border: 0.5pt solid black; padding: 2pt }";
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body =
        "<ul><li></li><li><p> <span class='box' style='float: left; width: 142pt'></span> " + run(1132, 1138) +
        " <span class='sn'></span> " + run(1151, 1157) + "</p><p>" + run(1158, 1158) + "</p></li></ul><p>" +
        run(1161, 1185) + "</p><div style='columns: 3; column-gap: 10pt'><p>" + run(1186, 1186) + " " +
        run(1189, 1197) + " <span style='float: end; width: 47pt'>" + run(1198, 1201) + "</span> " + run(1202, 1202) +
        " </p><p> <span style='float: right'> " + run(1234, 1234) + "</span></p></div>";
    EXPECT_EQ(wordsAsDrawnFromTheSource(body, style), words);
}

// Mended: a side float of a list item in a two-column box went on from its anchor into the box's next piece, and a
// re-layout of the page from a restart after the anchor took that piece back with the float in it, while the anchor
// stayed laid out before the restart: nothing laid the float's object out again, and its word was lost. Side floats
// in the content a take-back removes now come back to wait around the restart, as page and column floats do.
TEST_F(CssWordsOnce, ASideFloatSentOnIntoAPieceTheReLayoutTakesBackComesBackToWait)
{
    const std::string style =
        "@page { size: 260pt 400pt; margin: 24pt;" + noteAreas +
        " body { margin: 0; font-family: 'Liberation Sans'; font-size: 8pt; line-height: 1.2 } p { margin: 0 0 3pt 0 }"
        " ul { margin: 2pt 0; padding: 0 20pt } .fn { float: footnote } .sn { float: sidenote }"
        " .box { border: 0.5pt solid black; padding: 2pt }" +
        footnoteCalls + sideNoteCalls;
    std::map<std::string, int> words;
    const Words run{words};
    const std::string body = "<p> <span class='sn'> " + run(1258, 1259) +
                             "</span> </p><div style='columns: 2'><ul><li></li><li><p> <span class='box' style='float:"
                             " right; width: 37pt; -zu-float-move: auto-move'> " +
                             run(1758, 1758) +
                             "</span> <span class='fn'></span></p></li></ul><p> <span class='sn'></span></p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
}

// Mended: a side float too wide for its list item in a three-column box went on from its anchor, column after column,
// into the box's piece on the next page; a page float below it there sent it on to a third page, and the re-layout
// of the second page from a restart after the anchor took the third page back with the float in it. The anchor
// stayed laid out on the first page, so nothing laid the float's object out again, and its word was lost. Side
// floats on the pages a take-back removes now come back to wait around the restart, as page floats do.
TEST_F(CssWordsOnce, ASideFloatOnAPageTheReLayoutTakesBackComesBackToWait)
{
    const std::string style =
        "@page { size: 420pt 200pt; margin: 18pt;" + noteAreas +
        " body { margin: 0; font-family: 'Liberation Mono'; font-size: 8pt; line-height: 1.3 } p { margin: 0 0 3pt 0 }"
        " ol { margin: 2pt 0; padding: 0 20pt } .fn { float: footnote }"
        " .box { border: 0.5pt solid black; padding: 2pt }" +
        footnoteCalls;
    std::map<std::string, int> words;
    const Words run{words};
    const std::string topFloat = "<span class='box' style='-zu-float: top page'></span>";
    const std::string body = "<div style='columns: 3; column-gap: 10pt'><p style='column-span: all'> <span class='fn'>"
                             "</span> " +
                             topFloat + "</p><ol><li></li><li><ol><li><p> " + run(2708, 2709) +
                             " <span class='box' style='float: right; width: 37pt; -zu-float-move: auto-move'>" +
                             run(2710, 2710) + "</span> " + run(2713, 2714) + "</p></li><li><p>" + run(2775, 2791) +
                             " <span style='float: end'></span></p></li><li><p style='break-before: column'> </p></li>"
                             "</ol></li><li><p> " +
                             topFloat + "</p></li></ol></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
}

// Mended: a side note called in a three-column box, its call past the foot of the box's first page, and a re-layout
// of the box from a restart in the next page's columns took back the content after the restart with the note's float
// in it, while the call stayed laid out before the restart: nothing made the note again, and its words were lost.
// Side notes in the content a take-back removes come back to wait around the restart, as side floats do.
TEST_F(CssWordsOnce, ASideNoteInTheContentAReLayoutTakesBackComesBackToWait)
{
    const std::string style =
        "@page { size: 420pt 200pt; margin: 18pt;" + noteAreas +
        " body { margin: 0; font-family: 'Liberation Mono'; font-size: 8pt; line-height: 1.3 } p { margin: 0 0 3pt 0 }"
        " ol { margin: 2pt 0; padding: 0 20pt } .fn { float: footnote } .sn { float: sidenote }"
        " .box { border: 0.5pt solid black; padding: 2pt }" +
        footnoteCalls + sideNoteCalls;
    // The text around the note runs past the foot of its pages (lines laid out so are out of sight): only the note's
    // words are counted.
    std::map<std::string, int> text;
    std::map<std::string, int> note;
    const Words run{text};
    const Words noteWords{note};
    const std::string body =
        "<div style='columns: 3; column-gap: 10pt'><p style='break-after: avoid; column-span: all'> <span"
        " class='fn'></span> <span class='box' style='-zu-float: top page; width: 284pt'></span></p><ol><li><p"
        " style='break-inside: avoid; font-size: 7pt'>" +
        run(2522, 2554) + " " + run(2560, 2570) +
        "</p></li><li><ol><li><p style='widows: 3; orphans: 2'> <span class='box' style='float: right; width: 37pt;"
        " -zu-float-move: auto-move'></span></p></li><li><p lang='fr' style='hyphens: auto; margin-top: 2pt'> <span"
        " class='box' style='float: end; width: 35pt'> " +
        run(2861, 2861) + "</span> " + run(2862, 2862) + " <span class='sn'>" + noteWords(2874, 2876) +
        "</span></p></li><li><p style='text-align: justify'></p><p lang='de' style='hyphens: auto; break-before:"
        " column'> " +
        run(3222, 3241) +
        " <span class='box' style='-zu-float: bottom column; width: 36pt; -zu-float-move: auto-move'></span> <span"
        " class='box' style='float: end; width: 36pt'></span></p></li></ol></li><li><p lang='de' style='hyphens:"
        " auto'> <span class='box' style='float: start; width: 40pt; -zu-float-move: auto-move'></span> <span"
        " class='fn'> " +
        run(3312, 3312) + "</span> " + run(3313, 3316) + " " + run(3337, 3349) + " " + run(3353, 3364) + " " +
        run(3379, 3387) + "</p></li></ol></div>";
    const std::map<std::string, int> shown = wordsAsDrawn(body, style);
    std::map<std::string, int> notOnce;
    for (const auto& [word, count] : note)
        if (const auto it = shown.find(word); it == shown.end() || it->second != count)
            notOnce[word] = it == shown.end() ? 0 : it->second;
    EXPECT_THAT(notOnce, ::testing::IsEmpty()) << "words shown as often as this";
}

// Side notes whose call goes on to the next page, or whose page is laid out again, stand once, on their call's page,
// and so do the footnotes beside them. Each case is cut down from a generated document that showed words twice. The
// pages are taken as the command draws them, past the messages formatting reports on the way (a line whose breaking
// could not weigh a float beside it), which end a pull that stops at the first ask bringing no page.
struct SideNoteCase
{
    const char* what;
    std::string page;
    const char* text;
    std::string body;
};

void PrintTo(const SideNoteCase& c, std::ostream* out)
{
    *out << c.what;
}

// Each word w<n> written in a document body, once.
std::map<std::string, int> wordsWrittenIn(const std::string& body)
{
    std::map<std::string, int> words;
    const std::regex word("w[0-9]+");
    for (std::sregex_iterator it(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
        words[it->str()] = 1;
    return words;
}

class CssSideNotesOnce : public CssWordsOnce, public ::testing::WithParamInterface<SideNoteCase>
{
};

TEST_P(CssSideNotesOnce, EveryWordStandsOnce)
{
    const SideNoteCase& c = GetParam();
    const std::string style =
        c.page + c.text +
        " p { margin: 0 0 3pt 0 } td, th { border: 0.5pt solid black; padding: 2pt; vertical-align: top }"
        " .fn { float: footnote } .sn { float: sidenote }" +
        footnoteCalls + sideNoteCalls;
    const std::map<std::string, int> words = wordsWrittenIn(c.body);
    const std::map<std::string, int> shown = wordsAsDrawn(c.body, style);
    ASSERT_GT(pagesHandedOut, 1);
    std::map<std::string, int> notOnce;
    for (const auto& [text, count] : words)
        if (const auto it = shown.find(text); it == shown.end() || it->second != count)
            notOnce[text] = it == shown.end() ? 0 : it->second;
    EXPECT_THAT(notOnce, ::testing::IsEmpty()) << "words shown as often as this";
}

// The generator's words w<first> to w<last>, four digits each, a space before each.
std::string generated(int first, int last)
{
    std::string text;
    char word[16];
    for (int i = first; i <= last; ++i) {
        std::snprintf(word, sizeof word, " w%04d", i);
        text += word;
    }
    return text;
}

const char* const marginNotes =
    "@footnote { font-size: 7pt; line-height: 9pt } @sidenote { float: end page; width: 50pt;"
    " -zu-float-offset-x: -58pt; margin: 0; font-size: 7pt; line-height: 9pt } }";

INSTANTIATE_TEST_SUITE_P(
    Cases, CssSideNotesOnce,
    ::testing::Values(
        // The note asked for its text to make way; before the re-layout met it again, the page's footnote sent its
        // paragraph on, and the float the note had left beside the lines, waiting for it, was cut at the break: its
        // first word stayed on the first page, while the note was made whole on the next.
        SideNoteCase{"AFloatWaitingForItsNoteCutAtABreakLeavesNothingBehind",
                     "@page { size: 420pt 240pt; margin: 24pt;" + noteAreas,
                     " body { margin: 0; font-family: 'Liberation Mono'; font-size: 10pt; line-height: 1.5 }",
                     "<p style='font-size: 16pt'>" + generated(57, 61) + " <span class='sn'>" + generated(62, 65) +
                         "</span></p><p> <span class='fn'>" + generated(78, 107) + "</span>" + generated(108, 110) +
                         generated(132, 137) + " <span class='sn'>" + generated(141, 143) + "</span></p>"},
        // The note's call went on with the lines the page cut from a table cell, and the note's float was cut with
        // the cell, its words all in the rest; the re-layout of the next page took the call back and made the note
        // again beside it, next to the rest.
        SideNoteCase{"ANoteInACellCutWithTheCellStandsOnceBesideItsCall",
                     std::string("@page { size: 300pt 200pt; margin: 14pt 66pt; ") + marginNotes,
                     " body { margin: 0; font-family: 'Liberation Sans'; font-size: 12pt; line-height: 1.2;"
                     " direction: rtl }",
                     "<table style='width: 100%; table-layout: fixed'><tbody><tr><td>" + generated(27, 32) +
                         " <span class='fn'>" + generated(35, 38) + "</span>" + generated(39, 43) +
                         " <span class='sn'>" + generated(44, 44) + "</span></td><td> <span class='fn'>" +
                         generated(62, 69) + "</span></td></tr></tbody></table>"},
        // A row that avoids breaks was laid out on the first page, its notes made there in its cell, and went on
        // whole to the next; the re-layout of that page from the start of the cell took the calls back and made the
        // notes again, while the floats made on the first page stood on in the cell beside them.
        SideNoteCase{"ANoteInARowLaidOutAgainOnTheNextPageStandsOnce",
                     std::string("@page { size: 340pt 360pt; margin: 24pt 66pt; ") + marginNotes,
                     " body { margin: 0; font-family: 'Liberation Mono'; font-size: 11pt; line-height: 1.5 }",
                     "<table><tfoot><tr><td></td></tr></tfoot><tbody><tr><td> <span class='fn'>" + generated(827, 841) +
                         "</span></td></tr><tr><td>" + generated(842, 842) +
                         "</td></tr><tr style='break-inside: avoid'><td>" + generated(845, 845) + " <span class='fn'>" +
                         generated(849, 858) + "</span>" + generated(859, 859) + " <span class='sn'>" +
                         generated(860, 860) + "</span>" + generated(863, 867) + " <span class='sn'></span>" +
                         generated(878, 904) + "</td></tr></tbody></table>"},
        // The side note in the row's last cell asked for the cell to be laid out again, which took back the next
        // page; there the row, gone on whole, was laid out again from its first cell, whose footnote was made anew
        // beside its call while the one made on the first page stood on at that page's foot.
        SideNoteCase{"AFootnoteInARowLaidOutAgainOnTheNextPageStandsOnce",
                     "@page { size: 340pt 400pt; margin: 30pt;" + noteAreas,
                     " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.5 }"
                     " ul { margin: 2pt 0; padding: 0 20pt } .box { border: 0.5pt solid black; padding: 2pt }"
                     " .pic { display: block; border: 0.5pt solid gray }",
                     "<ul><li></li><li><p> <span class='fn'></span> </p></li></ul><table><thead><tr><th></th></tr>"
                     "</thead><tbody><tr><td></td><td> <span class='fn'></span></td></tr></tbody></table><p> <span"
                     " class='box'><span class='pic' style='height: 83pt'></span></span></p><table style='width:"
                     " 100%; table-layout: fixed'><thead><tr><th></th></tr></thead><tbody><tr><td colspan='2'"
                     " rowspan='3'></td></tr><tr><td>" +
                         generated(909, 914) + " <span class='fn'>" + generated(926, 926) + "</span>" +
                         generated(927, 941) + "</td><td> <span class='sn'></span></td></tr></tbody></table>"},
        // The note's call went on to a later page with its line, past a top page float, and left the note's float
        // whole at the foot of the page it had stood on; made again beside its call, the note stood on both pages.
        SideNoteCase{"ANoteWhoseCallWentOnWithoutItsFloatStandsOnce",
                     std::string("@page { size: 400pt 360pt; margin: 24pt 66pt; ") + marginNotes,
                     " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.5 }"
                     " ol, ul { margin: 2pt 0; padding: 0 20pt } .box { border: 0.5pt solid black; padding: 2pt }"
                     " .pic { display: block; border: 0.5pt solid gray }",
                     "<p style='break-after: avoid; break-inside: avoid'>" + generated(535, 546) +
                         "</p><p style='text-align: justify'>" + generated(547, 562) + generated(568, 599) +
                         " <span class='fn'></span>" + generated(611, 635) +
                         " <span class='box' style='float: start; width: 78pt'><span class='pic' style='height: 66pt'>"
                         "</span>" +
                         generated(637, 650) + "</span> <span class='box' style='float: left; width: 135pt'>" +
                         generated(653, 668) +
                         "</span></p><p lang='fr' style='hyphens: auto; margin-top: 12pt'> <span class='box'"
                         " style='-zu-float: top page; width: 85pt'>" +
                         generated(735, 738) + "</span></p><ol><li><p lang='fr' style='hyphens: auto; clear: both'>" +
                         generated(739, 740) + "</p></li></ol><p>" + generated(1041, 1041) +
                         "</p><div style='columns: 2; column-gap: 10pt'><ol><li><p> <span class='box' style='float:"
                         " end; width: 33pt; -zu-float-move: keep'><span class='pic' style='height: 54pt'></span>" +
                         generated(1098, 1100) + "</span></p></li></ol></div><p lang='de' style='hyphens: auto'>" +
                         generated(1135, 1136) + generated(1139, 1140) + generated(1152, 1159) +
                         "</p><div style='columns: 2; column-gap: 10pt'><p>" + generated(1183, 1200) +
                         generated(1209, 1211) + "</p><p style='margin-top: 6pt'>" + generated(1217, 1218) +
                         " <span class='fn'>" + generated(1221, 1253) + "</span>" + generated(1254, 1254) +
                         generated(1264, 1274) +
                         " <span class='box' style='-zu-float: top page; width: 47pt; -zu-float-move: keep'><span"
                         " class='pic' style='height: 70pt'></span>" +
                         generated(1275, 1289) + "</span>" + generated(1291, 1322) +
                         "</p></div><p lang='fr' style='hyphens: auto'> <span class='box' style='-zu-float: top page;"
                         " width: 103pt; -zu-float-move: auto-move'></span> <span class='sn'>" +
                         generated(1404, 1404) + "</span>" + generated(1405, 1405) +
                         "</p><ol><li></li><li><ul><li><p dir='rtl'> <span class='sn'></span></p></li></ul></li></ol>"},
        // The row went on whole to the next page and was laid out again there from its first cell, whose footnote
        // was made anew beside its call on that page while the one its first layout made stood on at the foot of the
        // page before, whose citation had gone.
        SideNoteCase{
            "AFootnoteOfARowGoneOnWholeStandsOnceOnTheNextPage",
            "@page { size: 400pt 400pt; margin: 18pt 18pt;" + noteAreas,
            " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 10pt; line-height: 1.3 }"
            " .box { border: 0.5pt solid black; padding: 2pt; font-size: 10pt }",
            "<div style='columns: 2; column-gap: 10pt'><p lang='de' dir='rtl' style='hyphens: auto'></p><p"
            " style='break-after: avoid; break-before: column'>" +
                generated(1341, 1345) + generated(1347, 1356) + " <span class='fn'>" + generated(1357, 1358) +
                "</span>" + generated(1359, 1367) + generated(1369, 1387) + generated(1389, 1397) +
                " <span style='font-size: 1.3em'>" + generated(1398, 1401) + "</span>" + generated(1402, 1410) +
                " <span class='box' style='-zu-float: bottom column; width: 155pt; -zu-float-move: auto'>" +
                generated(1411, 1431) + "</span>" + generated(1432, 1436) + generated(1438, 1455) +
                "</p><p lang='en' style='hyphens: auto; margin-top: 12pt'>" + generated(1456, 1460) +
                "</p></div><p style='text-align: justify; clear: left'>" + generated(1496, 1497) +
                generated(1512, 1519) + " <span class='fn'>" + generated(1520, 1531) +
                "</span></p><table style='width: 100%; table-layout: fixed; border-collapse: collapse'><tbody><tr>"
                "<td>" +
                generated(1532, 1535) + generated(1537, 1547) + " <span class='fn'>" + generated(1548, 1550) +
                "</span>" + generated(1551, 1562) + generated(1564, 1570) + generated(1572, 1579) + "</td><td>" +
                generated(1580, 1580) + " <span class='sn'></span></td></tr></tbody></table>"},
        // The note ends a cell spanning three rows, whose last lines and call the page cut into the cell's next
        // piece. The cut took the note's float out for the piece's re-layout to make again, but the re-layout that
        // ran instead was the next page's, which took back only the rows after the first: nothing made the note.
        SideNoteCase{"ANoteEndingACellSpanningRowsCutAtThePageStandsBesideItsCall",
                     "@page { size: 420pt 200pt; margin: 18pt;" + noteAreas,
                     " body { margin: 0; font-family: 'Liberation Mono'; font-size: 8pt; line-height: 1.3 }"
                     " .box { border: 0.5pt solid black; padding: 2pt }"
                     " .pic { display: block; border: 0.5pt solid gray }",
                     "<p> <span class='box'><span class='pic' style='height: 35pt'></span></span> <span"
                     " class='fn'></span> </p><table style='width: 100%; table-layout: fixed'><thead><tr><th>hhhhh"
                     "</th></tr></thead><tbody><tr><td rowspan='3'>" +
                         generated(4557, 4557) + generated(4561, 4562) + generated(4568, 4583) + generated(4619, 4635) +
                         " <span class='sn'>" + generated(4636, 4636) + "</span></td><td>" + generated(4638, 4647) +
                         " <span style='font-size: 14pt'>" + generated(4648, 4649) + "</span></td></tr><tr><td>" +
                         generated(4653, 4659) + "</td></tr></tbody></table>"}),
    [](const ::testing::TestParamInfo<SideNoteCase>& info) { return std::string(info.param.what); });

// Mended: an auto-move float at the end of a paragraph spanning a column box, moved up beside the lines before its
// anchor, was cut at the foot of the page and its rest carried on, with its anchor's line, to the next. A re-layout
// of that page met the float's object again and gave its new anchor to the rest, which side-float adjustment then
// placed beside the anchor as if the float began there: below the foot, sent on, taken out by the next break to be
// made again, and never made, the float's first piece standing on the page before. The float's first piece now
// takes the anchor, and the rest stays where the float left off.
TEST_F(CssWordsOnce, TheRestOfAFloatCutAtThePageBeforeItsAnchorStaysWhenItsAnchorIsLaidOutAgain)
{
    const std::string style =
        "@page { size: 340pt 200pt; margin: 14pt 66pt;" + noteAreas +
        " body { margin: 0; font-family: 'DejaVu Serif'; font-size: 12pt; line-height: 1.5 } p { margin: 0 0 3pt 0 }"
        " .fn { float: footnote } .box { border: 0.5pt solid black; padding: 2pt }" +
        footnoteCalls;
    const std::string body =
        "<div style='columns: 2'><p style='column-span: all'>" + generated(144, 165) + generated(168, 178) +
        " <span class='box' style='float: start; width: 92pt; -zu-float-move: auto-move'>" + generated(180, 182) +
        "</span></p><p style='column-span: all'> <span class='fn'>" + generated(222, 246) + "</span></p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), wordsWrittenIn(body));
}

// Mended: a re-layout restarting inside a column box took back the side notes' calls there, but left the side floats
// that stood first in the box's flow, anchored in what it took back: the box's text went on only after sixteen pages
// that showed nothing. Those floats go as the rewound flow's own do.
TEST_F(CssWordsOnce, ASideNoteInAColumnBoxLaidOutAgainLeavesNoPageEmpty)
{
    const std::string style =
        "@page { size: 340pt 360pt; margin: 18pt;" + noteAreas +
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 11pt; line-height: 1.3 }"
        " p { margin: 0 0 3pt 0 } .box { border: 0.5pt solid black; padding: 2pt; font-size: 11pt }"
        " .fn { float: footnote } .sn { float: sidenote }" +
        footnoteCalls + sideNoteCalls;
    const std::string body =
        "<div style='columns: 2; column-gap: 10pt'><p dir='rtl' style='column-span: all'> <span class='fn'></span>"
        " <span class='fn'></span>" +
        generated(54, 89) + " <span class='box' style='float: left; width: 39pt; -zu-float-move: auto-next'>" +
        generated(90, 96) + "</span>" + generated(97, 99) + " <span class='fn'>" + generated(100, 109) +
        "</span></p><p style='text-align: justify; font-size: 9pt'>" + generated(124, 125) + " <span class='fn'>" +
        generated(126, 127) + generated(132, 133) + "</span>" + generated(134, 164) + " <span class='sn'>" +
        generated(165, 169) + "</span>" + generated(170, 194) +
        " <span class='box' style='-zu-float: top page; width: 225pt; -zu-float-move: auto-next'>" +
        generated(195, 195) + generated(200, 205) + "</span>" + generated(206, 226) + " <span class='fn'>" +
        generated(227, 227) + "</span>" + generated(228, 234) + "</p><p>" + generated(235, 239) + "</p><p>" +
        generated(244, 244) + " <span style='font-size: 1.3em'>" + generated(245, 247) + "</span>" +
        generated(248, 264) + " <span class='sn'>" + generated(265, 267) + "</span>" + generated(268, 269) +
        " <span class='box' style='float: left; width: 48pt'>" + generated(270, 274) + "</span>" + generated(275, 287) +
        " <span class='fn'>" + generated(306, 307) + "</span>" + generated(308, 310) +
        "</p><p style='text-align: justify; break-inside: avoid'>" + generated(311, 312) + " <span class='fn'>" +
        generated(313, 313) + "</span>" + generated(314, 316) + generated(319, 329) + generated(335, 344) +
        " <span class='box' style='-zu-float: top page; width: 242pt; -zu-float-move: keep'>" + generated(345, 354) +
        "</span>" + generated(355, 362) + generated(366, 369) + generated(373, 374) + " <span class='sn'>" +
        generated(375, 380) + "</span>" + generated(381, 398) + generated(400, 403) +
        " <span class='box' style='-zu-float: top column; width: 57pt'>" + generated(404, 405) + "</span>" +
        generated(406, 410) + "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), wordsWrittenIn(body));
    EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
}

// Mended: at the top of a fresh page, a paragraph that avoids breaks and cites a footnote did not fit below a page
// float anchored in it; the break before the paragraph was not refused as one leaving the page empty, since the float
// stood on the page, and the paragraph went on with the float and the footnote to meet the same room on the next
// page, the page left empty. A float anchored in what would go on goes along as the footnote does, when it keeps to
// its anchor or goes on when it does not fit, and takes the same room from the columns after this one on the page.
TEST_F(CssWordsOnce, APageFloatAnchoredInTextTooTallForAFreshPageGoesOnWithItAndLeavesNoPageEmpty)
{
    const std::string style =
        "@page { size: 420pt 200pt; margin: 18pt;" + noteAreas +
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.2 } p { margin: 0 0 3pt 0 }"
        " .fn { float: footnote } .box { border: 0.5pt solid black; padding: 2pt; font-size: 8pt }" +
        footnoteCalls;
    const std::string body =
        "<p lang='de' style='hyphens: auto'>" + generated(1137, 1153) +
        "</p><div style='columns: 3; column-gap: 10pt'><p style='break-inside: avoid; clear: both; margin-top: 12pt'>" +
        generated(1154, 1202) + " <span class='box' style='-zu-float: top page; width: 336pt'>" +
        generated(1219, 1219) + "</span>" + generated(1220, 1233) + " <span class='fn'>" + generated(1234, 1250) +
        "</span></p><p>" + generated(1251, 1251) + "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), wordsWrittenIn(body));
    EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
}

// Mended: a side float taller than the page, anchored below the first line of a column on a page with a footnote,
// overlapped the footnote area and was moved down to the free space below it, past the foot of the page, where no
// word of it was seen. A float that passes the foot wherever it stands now stays beside its anchor, overflowing.
TEST_F(CssWordsOnce, ASideFloatTallerThanThePageIsNotMovedBelowTheFootnotes)
{
    std::map<std::string, int> words;
    auto run = [&](int first, int last) {
        std::string text;
        for (int i = first; i <= last; ++i) {
            const std::string word = "wb" + std::to_string(i) + "x";
            words[word] = 1;
            text += word + " ";
        }
        return text;
    };
    const std::string style = "@page { size: 595pt 420pt; margin: 34pt 56pt } body { margin: 0; font-family: "
                              "'DejaVu Sans'; font-size: 11pt; line-height: 1.3; column-count: 3; column-gap: 20pt }"
                              " .fn { float: footnote }";
    const std::string body =
        "<p>" + run(1, 116) + "<span style='float: left; width: 30%; height: 1200pt; border: 0.5pt solid gray'>" +
        run(501, 508) + "</span></p><p>" + run(601, 601) + "</p><p><span class='fn'>" + run(701, 708) + "</span></p>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
}

// Mended: a side float taller than the page in a table cell, anchored on the cell's second line, stood beside the
// first line on the row's page while the cut of the row carried the anchor's line on to the next page. Laid out
// again there, the float was made a second time beside its anchor: the cell's area from before the row moved to its
// page had marked the float's object as having no float when the row's index of its cells let it go, after the float
// was made anew. Only a removal marks the object now, and a float left in place in the piece before, away from its
// anchor, goes.
TEST_F(CssWordsOnce, ASideFloatInACellCutBeforeItsAnchorsLineGoesOnWithItOnce)
{
    std::map<std::string, int> words;
    // The generator's words, whose widths place the cut of the row between the float and its anchor.
    const KindWords run{words};
    const std::string style =
        "@page { size: 595pt 842pt; margin: 24pt 56pt } @page :left { margin-left: 66pt }"
        " body { margin: 0; font-family: 'DejaVu Sans'; font-size: 11pt; line-height: 1.3 }"
        " table { border-collapse: collapse; width: 100% } td { border: 0.5pt solid black; padding: 2pt }";
    const std::string body = "<table><tbody><tr><td>" + run('t', 1, 1) + "</td><td colspan='3'>" + run('t', 5, 21) +
                             "</td></tr><tr><td>" + run('t', 430, 430) + "</td><td>" + run('t', 431, 437) +
                             " <span style='float: end; width: 40%; height: 1200pt; display: block'>" +
                             run('s', 438, 450) + "</span></td><td>" + run('t', 451, 454) +
                             "</td></tr></tbody></table>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
}

// Mended: a side float of a list item in a box of two columns, sent on with the float before it into the next
// column while its anchor stood at the front of a line of the column before, was made again by its reflow while the
// next column was laid out. Taking over its anchor of before, it moved that anchor to the end of the anchor's line,
// after the words laid out there since: a re-layout restarting within that line took the anchor back with those
// words, and the float with it, though the float's object comes before the restart and was not laid out again. Its
// words were on no page. Only a float that stands in the flow of its anchor's line is set below that line now.
TEST_F(CssWordsOnce, ASideFloatMadeAgainAwayFromItsAnchorsLineLeavesTheAnchorWhereItStands)
{
    // The generator's words: the widths of these place each break.
    const std::string html =
        "<html><style>@page { size: 420pt 595pt; margin: 35pt 64pt; @footnote { font-size: 7pt; line-height: "
        "9pt } @sidenote { float: end; width: 57pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; "
        "line-height: 9pt } } body { font: 10pt/1.2 'DejaVu Serif' } .sn { float: sidenote }</style>  p2w7 "
        "p2w8 p2w9 fn2w1 fn2w2 fn2w3 fn2w4 fn2w5 fn2w6 fn2w7 fn2w8 fn2w9 fn2w10 fn2w11 fn2w12 fn2w13 p2w11 "
        "sf2w1 sf2w2 sf2w3 sf2w4 fn3w1 fn3w2 fn3w3 fn3w4 fn3w5 fn3w6 fn3w7 fn3w8 fn3w9 fn3w10 fn3w11 fn3w12 "
        "fn3w13 p2w12 p2w13 p2w14 p2w15 p2w16 p2w17 p2w18 p2w19 p2w20 p2w21 p2w22<p>p5w5 p5w6 p5w7 p5w8 p5w9 "
        "p5w10 p5w11 p5w12 p5w13 p5w14 p5w15 p5w16 p5w17 p5w18 p5w19 p5w20 p5w21 p5w22 p5w23 p5w24 p5w25 "
        "p5w26 p5w27 p5w28 p5w29 p5w30 p5w31 p5w32 p5w33 p5w34 p5w35 p5w36 p5w37 p5w38 p5w39 p5w40 <span "
        "style='-zu-float: top column'>fl2w1 fl2w2 fl2w3 fl2w4 fl2w5 fl2w6 fl2w7 fl2w8 fl2w9 fl2w10</span> "
        "p5w43 p5w44 p5w45 p5w46 fn4w1 fn4w2 fn4w3 fn4w4 fn4w5 fn4w6 fn4w7 fn4w8 fn4w9 fn4w10 p5w47 p5w48 "
        "p5w49 p5w50 p5w51 p5w52 p5w53 p5w54 p5w55 p5w56 p5w57 p5w58 p5w59 p5w60 p5w61 p5w62 p5w63 p5w64 "
        "p5w65 p5w66 p5w67 p5w68</p><div style='column-count: 2'><ul><div style='padding: 3pt'><p>p8w1 p8w2 "
        "p8w3 p8w4 p8w5 p8w6 p8w7 p8w8 p8w9 p8w10 p8w11 p8w12 p8w13 p8w14 p8w15 p8w16 p8w17 p8w18 p8w19 p8w20 "
        "p8w21 p8w22</p>tc1w1 tc1w2 tc1w3 tc1w4 tc1w5 tc1w6 tc1w7 tc1w8 tc1w9  tc1w10 tc1w11 tc1w12 tc1w13 "
        "tc1w14 tc1w15</div>li4w1 li4w2  li4w3 li4w4 li4w5 <span style='float: start; width: 53pt; "
        "-zu-float-move: next'>sf3w7 sf3w8 sf3w9 sf3w10 sf3w11 sf3w12 sf3w13 sf3w14 sf3w15 sf3w16</span> "
        "li4w6 <span style='float: right; width: 59pt'>sf4w1 sf4w2 sf4w3 sf4w4</span> li4w10 li4w11 li4w12 "
        "li4w13 li4w14 li4w15 li4w16</ul></div> <span style='-zu-float: top page'>fl6w9</span>   <span "
        "class='sn'> </span> </html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
}

// Mended: a side float in a body of two columns, taken out by a cut of its column for the re-layout of the piece
// that held its anchor, was to come back to that piece if no layout made it again; but by then its anchor stood in
// another piece of the column's flow, and the float, looking in that one piece only, stood on no page. It comes back
// in the piece of the flow that holds its anchor. (The side notes at the end run past the foot of the last page; the
// floats' words are what is asked here.)
TEST_F(CssWordsOnce, ASideFloatAwaitedInAPieceComesBackWhereItsAnchorWentOn)
{
    // The generator's words: the widths of these place each break.
    const std::string html =
        "<html><style>@page { size: 500pt 300pt; margin: 32pt 42pt; @footnote { font-size: 7pt; line-height: "
        "9pt } @sidenote { float: end; width: 47pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; "
        "line-height: 9pt } } body { font: 10pt/1.2 'DejaVu Sans'; column-count: 2 } .fn { float: footnote } "
        ".sn { float: sidenote } table { width: 100% }</style>li1w10 li1w11 li1w12 li1w13 li1w14 li1w15 "
        "li1w16 sf2w1 sf2w2 sf2w3 fn3w1 fn3w2 fn3w3 fn3w4 fn3w5 fn3w6 fn3w7 fn3w8 fn3w9 fn3w10 li1w19 li1w20 "
        "li1w21 li1w22 li1w23 li1w24 li1w25 li1w26 li1w27  li3w7  li3w9 li3w10  li3w11 li3w12 li3w13 "
        "li3w14<ol>  li4w13<li>li5w4  li5w5 li5w6 li5w7 li5w8 li5w9 li5w10 li5w11 li5w12 li5w13  li5w14 "
        "li5w15 li5w16 li5w17 li5w18 li5w19 li5w20 li5w21 li5w22 li5w23  li5w24  li5w25 li5w26 li5w27 li5w28 "
        "li5w29 li5w30 li5w31 li5w32 li5w33 sf6w1 sf6w2 sf6w3 sf6w4 sf6w5 sf6w6 sf6w7 sf6w8 sf6w9 sf6w10 "
        "sf6w11 sf6w12 sf6w13 sf6w14 sf6w15 sf6w16 sf6w17 li5w34 li5w35  li5w36 li5w37 li5w38 li5w39 li5w40 "
        "li5w41 li5w42 li5w43 li5w44 li5w45 li5w46 li5w47 li5w48 li5w49 li5w50 li5w51 <span class='sn'>sn5w1 "
        "sn5w2 sn5w3 sn5w4 sn5w5 sn5w6 sn5w7 sn5w8 sn5w9 sn5w10</span> li5w52 li5w53 <span class='sn'>sn6w68 "
        "sn6w69 sn6w70 sn6w71 sn6w72 sn6w73 sn6w74 sn6w75 sn6w76 sn6w77 sn6w78 sn6w79 sn6w80 sn6w81 sn6w82 "
        "sn6w83 sn6w84 sn6w85 sn6w86 sn6w87 sn6w88 sn6w89 sn6w90 sn6w91 sn6w92 sn6w93 sn6w94 sn6w95 sn6w96 "
        "sn6w97 sn6w98 sn6w99 sn6w100 sn6w101 sn6w102 sn6w103 sn6w104 sn6w105 sn6w106 sn6w107 sn6w108 "
        "sn6w109</span> </li> <span style='-zu-float: top column'>fl5w16 fl5w17 fl5w18 fl5w19 fl5w20 fl5w21 "
        "fl5w22 fl5w23 fl5w24 fl5w25 fl5w26 fl5w27 fl5w28 fl5w29 fl5w30 fl5w31 fl5w32 fl5w33 fl5w34 fl5w35 "
        "fl5w36 fl5w37 fl5w38 fl5w39 fl5w40 fl5w41 <span class='fn'> </span></span>   </ol><table><td> "
        "</td></table>  <span style='float: start'>sf9w1</span>    tc6w19 tc6w20 tc6w21 tc6w22 tc6w23 tc6w24 "
        "tc6w25 tc6w26 tc6w27 tc6w28 tc6w29 tc6w30 tc6w31<td>tc7w5 tc7w6 tc7w7 tc7w8 tc7w9 tc7w10 tc7w11 "
        "tc7w12 tc7w13</td></html>";
    std::map<std::string, int> words;
    const std::map<std::string, int> shown = generatedWordsAsDrawn(html, words);
    const auto sideFloatWords = [](const std::map<std::string, int>& counts) {
        std::map<std::string, int> kept;
        for (const auto& [word, count] : counts)
            if (word.starts_with("sf"))
                kept[word] = count;
        return kept;
    };
    EXPECT_EQ(sideFloatWords(shown), sideFloatWords(words));
}

// A side float taken out of a cut column for its re-layout that comes back in the next column, beside its anchor,
// below that column's foot, stands past it only until the column is cut there, and goes on: the column is not laid
// out again for it (laid out again, it held the float whole, past the foot of the page, and the float was never
// cut).
TEST_F(CssWordsOnce, ASideFloatBackInTheNextColumnBelowItsFootGoesOnFromThere)
{
    // The generator's words: the widths of these place each break.
    const std::string html =
        "<html><style>@page { size: 360pt 240pt; margin: 31pt 52pt; @footnote { font-size: 7pt; line-height: "
        "9pt } @sidenote { float: end; width: 45pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; "
        "line-height: 9pt } } body { margin: 0; font: 10pt/1.2 'DejaVu Serif'; column-count: 2; column-gap: "
        "15pt } .fn { float: footnote }</style> fl7w1 fl7w2 fl7w3 fl7w4 fl7w5 fl7w6 fl7w7 fl7w8 fl7w9 fl7w10 "
        "fl7w11 fl7w12 fl7w13 fl7w14 fl7w15 fl7w16 fl7w17 fl7w18 fl7w19 fl7w20 fl7w21 fl7w22 fl7w23 fl7w24 "
        "fl7w25 fl7w26 fl7w27 fl7w28 fl7w29 fl7w30 p6w5 p6w6 p6w7 p6w8 p6w9 p6w10 p6w11p7w1 p7w2 p7w3 p7w4 "
        "p7w5 p7w6 p7w7 p7w8 p7w9 p7w10 p7w11 p7w12 p7w13 p7w14 p7w15 p7w16 p7w17 p7w18 p7w19 p7w20 p7w21 "
        "p7w22 p7w23 p7w24 p7w25 p7w26 p7w27 p7w28 p7w29 p7w30 p7w31 p7w32 p7w33 p7w34 p7w35 p7w36 p7w37 "
        "p7w38 p7w39 p7w40 p7w41 p7w42 p7w43 p7w44 p7w45 p7w46 <span class='fn'>fn8w4 fn8w5 fn8w6 fn8w7 "
        "fn8w8 fn8w9 fn8w10 fn8w11</span> p7w53 p7w54 p7w55 p7w56 p7w57 p7w58<p style='break-after: "
        "avoid'>p8w2</p><p style='widows: 4'>p9w1 p9w2 p9w3 p9w4 p9w5 p9w6 p9w7 p9w8 p9w9 p9w10 p9w11 "
        "p9w12</p><div style='border: 1pt solid black; padding: 3pt'><p style='margin: 12pt 0 8pt 0'>p10w2 "
        "p10w3 p10w4 p10w5 p10w6 p10w7 p10w8 p10w9 p10w10 p10w11 p10w12 p10w13 p10w14 p10w15 p10w16 p10w17 "
        "p10w18 p10w19 p10w20  p10w21 p10w22 <span style='float: end; width: 55pt'>sf3w36 sf3w37 sf3w38 "
        "sf3w39 sf3w40 sf3w41 sf3w42 sf3w43 sf3w44 sf3w45 sf3w46 sf3w47 sf3w48 sf3w49 sf3w50 sf3w51 sf3w52 "
        "sf3w53 sf3w54 sf3w55 sf3w56 sf3w57 sf3w58 sf3w59 sf3w60 sf3w61 sf3w62 sf3w63 sf3w64 sf3w65 sf3w66 "
        "sf3w67 sf3w68 sf3w69 sf3w70 sf3w71 sf3w72 sf3w73 sf3w74 sf3w75 sf3w76 sf3w77 sf3w78 sf3w79 sf3w80 "
        "sf3w81 sf3w82 sf3w83 sf3w84 sf3w85 sf3w86 sf3w87 sf3w88 sf3w89 sf3w90 sf3w91 sf3w92 sf3w93 sf3w94 "
        "sf3w95 sf3w96 sf3w97 sf3w98 sf3w99 sf3w100 sf3w101 sf3w102 sf3w103 sf3w104 sf3w105 sf3w106 sf3w107 "
        "sf3w108 sf3w109 sf3w110 sf3w111 sf3w112 sf3w113</span> p10w23 p10w24 p10w25 p10w26 p10w27 p10w28 "
        "p10w29 p10w30 p10w31 p10w32 p10w33 p10w34 p10w35 p10w36 p10w37 p10w38 p10w39 p10w40 p10w41 p10w42 "
        "p10w43 p10w44 p10w45 p10w46 p10w47 p10w48 <span class='fn'> </span> p10w49 p10w50 p10w51 p10w52 "
        "p10w53 p10w54 p10w55 p10w56 p10w57 p10w58 p10w59 p10w60 p10w61 p10w62  p10w63 p10w64 p10w65 p10w66 "
        "p10w67 p10w68 p10w69 p10w70 <span style='float: start; -zu-float-move: auto-next'>sf4w103 sf4w104 "
        "sf4w105 sf4w106 sf4w107 sf4w108 sf4w109 sf4w110 sf4w111 sf4w112 sf4w113</span>      p10w116 p10w117 "
        "p10w118  p10w121 p10w122 p10w123 p10w124 p10w125 p10w126 p10w127 p10w128  p10w129 "
        "p10w130</p></div></html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
}

// Mended: a side float anchored below a float taller than the page found free space only below that float, past the
// foot, and went down there; the page's break held the tall float whole, so nothing cut the second float there or
// carried it on, and it stood below the page. It goes on to the next page now.
TEST_F(CssWordsOnce, ASideFloatBelowAFloatTallerThanThePageGoesOnToTheNextPage)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style =
        "@page { size: 200pt 300pt; margin: 20pt } body { margin: 0; font: 10pt/13pt 'Liberation Serif' }";
    const std::string body = "<p style='break-inside: avoid'>" + run('b', 1, 100) +
                             " <span style='float: left; width: 30%; height: 600pt; display: block'>" + run('s', 1, 4) +
                             "</span> " + run('b', 101, 130) +
                             " <span style='float: left; width: 30%; display: block'>" + run('s', 5, 8) + "</span> " +
                             run('b', 131, 160) + "</p><p>" + run('b', 161, 190) + "</p>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a side float of automatic height, taller than the page, cut at the foot of the first page and again at
// the second's, its rest going on to the third. A re-layout of the second page (the text after the float, its side
// note and a top float citing a footnote went on) joined the rest back into the second piece, which kept the height
// of its cut, stretched to the page's foot: the page's split then found it within its room and cut it no more, and
// the lines the rest had held stood past the foot, out of sight. Joined, the piece is as tall as all it holds, and
// the split cuts it again at the foot: so is a box of automatic height inside the float, measured before the float
// that it sizes, and so on a right-to-left page.
TEST_F(CssWordsOnce, ATallSideFloatJoinedWithItsRestByAReLayoutIsCutAgainAtTheFoot)
{
    const std::string words =
        "sf5w109 sf5w110 sf5w111 sf5w112 sf5w113 sf5w114 sf5w115 sf5w116 sf5w117 sf5w118 sf5w119 sf5w120 sf5w121 "
        "sf5w122 sf5w123 sf5w124 sf5w125 sf5w126 sf5w127 sf5w128 sf5w129 sf5w130 sf5w131 sf5w132 sf5w133 sf5w134 "
        "sf5w135 sf5w136 sf5w137 sf5w138 sf5w139 sf5w140 sf5w141 sf5w142 sf5w143 sf5w144 sf5w145 sf5w146 sf5w147 "
        "sf5w148 sf5w149 sf5w150 sf5w151 sf5w152";
    struct Case
    {
        const char* name;
        std::string html;
        std::string floatContent;
    };
    const Case cases[] = {
        {"plain", "<html>", words},
        {"a box inside the float", "<html>", "<span style='display: block; border: 1pt solid'>" + words + "</span>"},
        {"right to left", "<html dir='rtl'>", words},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        formatter = nullptr;
        const std::string html =
            "<!DOCTYPE html>" + each.html +
            "<style>@page { size: 500pt 300pt; margin: 24pt 28pt; @footnote { font-size: 7pt; line-height: 9pt } "
            "@sidenote { float: end; width: 52pt; margin: 0; font-size: 7pt; line-height: 9pt } } body { font: "
            "10pt/1.2 'DejaVu Serif' } .fn { float: footnote } .sn { float: sidenote }</style><span style='float: "
            "end; width: 75pt'>" +
            each.floatContent +
            "</span> li7w31 <span style='-zu-float: top column'> <span class='fn'> </span></span> p18w8 p18w9 "
            "p18w10 p18w11 p18w12 p18w13 p18w14 p18w15 <span class='sn'> </span></html>";
        std::map<std::string, int> expected;
        EXPECT_EQ(generatedWordsAsDrawn(html, expected), expected);
        EXPECT_EQ(pagesHandedOut, 3);
    }
}

// Mended: a paragraph that avoids breaks inside, moved whole to the next page, began it with the line anchoring a
// float a little taller than the page. Weighed as filling the page from where it stood, the float made every break
// after its line too late, no kept position fit for the keep to give way at, and the paragraph ran on past the
// foot, the lines and floats after it on no page. The keep now gives way at the last position that fits beside the
// float, which no break can send on, and the rest goes on to the next page.
TEST_F(CssWordsOnce, AKeptParagraphBesideAFloatTallerThanThePageAtItsHeadGivesWayAtTheFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 300pt 300pt; margin: 50pt 56pt } body { margin: 0; font: 11pt/1.3 "
                              "'Liberation Serif' } .f { display: block; width: 30%; border: 0.5pt solid gray }";
    // Numbered as the generated document that showed it, for the widths its lines broke at.
    const std::string body = "<p style='break-inside: avoid'>" + run('b', 893, 912) +
                             " <span class='f' style='float: right; height: 200pt'>" + run('s', 913, 918) + "</span> " +
                             run('b', 919, 941) + " <span class='f' style='float: left; height: 1200pt'>" +
                             run('s', 942, 951) + "</span> " + run('b', 952, 971) +
                             " <span class='f' style='float: right; width: 40%'>" + run('s', 972, 981) + "</span></p>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a side float of fixed height in the first column of a box cut at the page's foot, beside a page float at
// that foot, stood where the cut had left it, reaching past the page float. Placed again as the box's pieces were
// settled, it found free space only below the page float, past the foot, and went down there, where no break was
// left to carry it on: none of its words were on a page. It stays where it stands now, overflowing, and is reported.
TEST_F(CssWordsOnce, ASideFloatInACutColumnOfABoxIsNotMovedPastThePageFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 420pt 420pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 8pt; line-height: 1.3 } .fn { float: footnote }"
                              " .sn { float: sidenote; font-size: 6pt } .kt { break-inside: avoid }";
    const std::string body =
        "<div style='columns: 2; column-gap: 6pt'><p>" + run('c', 1, 112) + " <span class='fn'>" + run('f', 113, 114) +
        "</span> " + run('c', 117, 239) + "</p><p>" + run('c', 240, 522) + " <span class='sn'>" + run('n', 523, 528) +
        "</span></p></div><div style='columns: 2; column-gap: 6pt'><p>" + run('c', 574, 723) + " <span class='fn'>" +
        run('f', 724, 748) + "</span> " + run('c', 758, 759) + "</p><div style='float: bottom page'>" +
        run('p', 768, 770) + "</div></div><div style='columns: 2; column-gap: 6pt'><p class='kt'>" +
        run('c', 775, 845) + " <span style='float: left; width: 50%; height: 200pt; display: block'>" +
        run('s', 846, 848) + "</span> " + run('c', 860, 863) + "</p><p>" + run('c', 869, 945) + "</p><p>" +
        run('c', 946, 968) + " " + run('f', 969, 980) + " " + run('c', 1003, 1025) + "</p></div>";
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
    // A box that reaches past the page's foot is reported once at most. The page is cut again in the room what its
    // split moved on gives back, and the kept paragraph beside the float then goes on whole to the next page, where
    // nothing overflows.
    EXPECT_LE(overflowCount(reports), 1);
}

// Low pages of two columns and the body of a box of columns that ends with a top float: a kept paragraph with side
// floats, one taller than the page, a paragraph citing two footnotes, a list, a heading and a long paragraph, `note`
// at its end, the float anchored after it, and a paragraph after the float.
constexpr const char* topFloatStyle =
    "@page { size: 360pt 240pt; margin: 34pt 56pt } body { margin: 0; font-family: 'Liberation Serif';"
    " font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt } .fn { float: footnote }"
    " .sn { float: sidenote; font-size: 6pt } .kt { break-inside: avoid } .f { display: block;"
    " border: 0.5pt solid gray }";

std::string columnsBeforeATopFloat(const KindWords& run, const std::string& note)
{
    return "<p class='kt'>" + run('b', 493, 516) + " <span class='f' style='float: start; width: 30%'>" +
           run('s', 517, 527) + "</span> " + run('b', 528, 541) + " <span class='f' style='float: end; width: 30%'>" +
           run('s', 542, 549) + "</span> " + run('b', 550, 615) +
           " <span class='f' style='float: end; width: 40%; height: 1200pt'>" + run('s', 616, 621) + "</span></p> <p>" +
           run('b', 622, 632) + " <span class='fn'>" + run('f', 633, 654) + "</span> " + run('b', 655, 726) +
           " <span class='fn'>" + run('f', 727, 751) + "</span> " + run('b', 752, 981) + "</p> <ul><li>" +
           run('l', 983, 1001) + "</li><li>" + run('l', 1002, 1007) + "</li><li>" + run('l', 1008, 1029) + "</li><li>" +
           run('l', 1030, 1052) + "</li><li>" + run('l', 1053, 1058) + "</li><li>" + run('l', 1059, 1085) +
           "</li><li>" + run('l', 1086, 1096) + "</li></ul> <h3>" + run('h', 1097, 1101) +
           "</h3> <p style='widows: 4; orphans: 2'>" + run('b', 1102, 1350) + note +
           "</p> <div style='float: top; border: 0.5pt solid gray'>" + run('p', 1371, 1384) + "</div> <p>" +
           run('b', 1385, 1486) + "</p>";
}

// Mended: a side float's anchor goes to the front of its line, before the word the line held before it; where that
// word did not fit beside the float it went on to the next line, or to the paragraph's piece in the next column, and
// the anchor was left at the end of its line alone. A re-layout from that line took the word back with the rest and
// resumed at the float, which comes after the word in the document: the word was never made again. It resumes at
// the word. Cut down from generated documents, anonymous text and a paragraph that avoids breaks.
TEST_F(CssWordsOnce, AWordCarriedPastTheAnchorOfItsLinesSideFloatIsLaidOutAgain)
{
    const std::string page = "@page { size: 360pt 240pt; margin: 42pt 48pt; @footnote { font-size: 7pt; line-height:"
                             " 9pt } @sidenote { float: end; width: 57pt; -zu-float-offset-x: 0; margin: 0;"
                             " font-size: 7pt; line-height: 9pt } } .sn { float: sidenote }";
    const std::string sideFloat = "<span style='float: left; width: 59pt'>sf3w2 sf3w3 sf3w4 sf3w5 sf3w6 sf3w7 sf3w8"
                                  " sf3w9 sf3w10 sf3w11 sf3w12 sf3w13 sf3w14</span>";
    std::string footnote = "<span class='fn'>";
    for (int i = 2; i <= 117; ++i)
        footnote += (i > 2 ? " fn3w" : "fn3w") + std::to_string(i);
    footnote += "</span>";
    const std::string columns = "body { font: 10pt/1.4 'Liberation Serif'; column-count: 2 }";
    const std::string before =
        "p2w15 p2w16 p2w17 p2w26 p2w27 p2w28 p2w29 p2w30 p2w31 p2w32 p2w33 <span class='sn'> </span> ";
    const std::string after = " <span class='sn'>sn3w2 sn3w3</span> p2w128 p2w129 p2w130 p2w131 p2w132 p2w133 p2w134"
                              " p2w135 p2w136";
    const std::pair<std::string, std::string> cases[] = {
        {columns, before + "p2w69 " + sideFloat + after},
        // The word carried in an inline of its own, and in an inline that holds the anchor too.
        {columns, before + "<b>p2w69</b> " + sideFloat + after},
        {columns, before + "<b>p2w69 " + sideFloat + "</b>" + after},
        {"body { margin: 0; font: 10pt/1.4 'Liberation Serif'; column-count: 2 } .fn { float: footnote; font-size:"
         " 8pt; line-height: 10pt } ::footnote-marker { list-style-position: inside } ::sidenote-call { content: '('"
         " counter(sidenote) ')' }",
         "<p style='break-inside: avoid'>fn2w56 fn2w57 fn2w58 fn2w59 <span class='sn'> </span> p2w61 p2w62 p2w63"
         " p2w64 p2w65 p2w66 p2w67 p2w68 p2w69 " +
             sideFloat + " <span class='sn'> </span> p2w82 " + footnote + "</p>"},
    };
    for (const auto& [style, body] : cases) {
        SCOPED_TRACE(body.substr(0, 40));
        formatter = nullptr;
        EXPECT_EQ(wordsAsDrawn(body, page + " " + style), wordsNamedIn(body));
    }
}

// Mended: a side note's float stands beside its citation's line in the flow of the first column. Where that line
// and the paragraph's last lines run on past the page's foot beside a top float in the column, the float went past
// the foot with them, where no page shows it, and only the paragraph was reported, by far less than it passes: the
// note's first words were gone with no report. The note itself is now reported where its float passes the page.
TEST_F(CssWordsOnce, ASideNoteCarriedPastThePageFootWithItsCitationIsReported)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = columnsBeforeATopFloat(run, " <small class='sn'>" + run('n', 1351, 1370) + "</small>");
    std::vector<ZuCommonNS::ZuError> reports;
    std::map<std::string, int> shown = wordsAsDrawnWithReports(body, topFloatStyle, reports);
    bool noteShown = true;
    for (int i = 1351; i <= 1370; ++i)
        noteShown = noteShown && shown["wn" + std::to_string(i) + "x"] == 1;
    const bool noteReported = std::ranges::any_of(reports, [](const ZuCommonNS::ZuError& report) {
        return report.getCode() == unsigned(QmEngineErrorCode::AreaOverflow) &&
               utf8(report.getMessage()).find("Area overflow: small@") != std::string::npos;
    });
    EXPECT_TRUE(noteShown || noteReported);
}

// Mended: the same document without the side note. The top float is made when its paragraph has been laid out to
// its end, its anchor at the foot of a column seven pages of the box's columns below the head of the column it is
// placed in; the re-layout it asks for makes those pages again, and each page made asks for one or two re-layouts
// inside it. At the sixteenth the re-layouts were given up, the float standing at the head of a column over lines
// laid out without it, which the float pushed unbroken past the foot: thirty words were on no page. The chain ends
// by itself a few pages later, as the float reaches its anchor's column.
TEST_F(CssWordsOnce, ATopFloatAfterAParagraphThatRunsOnOverPagesOfColumnsLeavesEveryLineInSight)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = columnsBeforeATopFloat(run, "");
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, topFloatStyle, reports), words);
    // The float taller than the page is the one overflow.
    EXPECT_EQ(overflowCount(reports), 1);
}

// Mended: the same float after a paragraph that runs on over forty pages of low columns. A box of columns is cut
// into its columns only as it ends, so the float was made at the head of the first page's column, its anchor forty
// pages below; sent on column after column as the box was cut, it had each column it passed laid out again for it,
// though it took no room there, a re-layout inside the one before it for every page. Past thirty pages the chain
// was given up, reported as an overflow of the body, and the lines of the pages after it stood past their foot. The
// float waits now, taking no room, until its anchor's column is cut.
TEST_F(CssWordsOnce, ATopFloatWhoseAnchorLiesPagesOfColumnsBelowWaitsForItsColumn)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style =
        "@page { size: 300pt 80pt; margin: 20pt 30pt } body { margin: 0; font-family: "
        "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt }";
    expectWordsOnceUnreported("<p>" + run(1, 1000) + "</p> <div style='float: top; border: 0.5pt solid gray'>" +
                                  run(1001, 1004) + "</div> <p>" + run(1005, 1044) + "</p>",
                              style, words);
}

// Mended: a paragraph that avoids breaks inside, broken at the first page all the same, went on to a page whose
// footnotes, cited in its lines there, took the whole room: no break kept anything, and the split at the end (or
// at the paragraph's end) moved the footnotes on whole. They gave the page its room back, but the break had been
// weighed without it, and the rest of the paragraph stood past the page's foot. What still passes the room that
// the moved footnotes give back now goes on to the next page as well.
TEST_F(CssWordsOnce, TextBesideFootnotesThatTakeTheWholePageGoesOnOnceTheyMoveOn)
{
    const std::string style = "@page { size: 360pt 420pt; margin: 34pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 11pt; line-height: 1.3 } .fn { float: footnote }";
    for (const bool secondFootnote : {false, true}) {
        SCOPED_TRACE(secondFootnote ? "two footnotes" : "one footnote");
        std::map<std::string, int> words;
        const KindWords run{words};
        const std::string rest = secondFootnote ? run('b', 1165, 1333) + " <span class='fn'>" + run('f', 1334, 1480) +
                                                      "</span> " + run('b', 1481, 1560)
                                                : run('b', 1165, 1500);
        const std::string body = "<p style='break-inside: avoid'>" + run('b', 965, 1015) + " <span class='fn'>" +
                                 run('f', 1016, 1164) + "</span> " + rest + "</p>";
        EXPECT_EQ(wordsAsHandedOut(body, style), words);
    }
}

// Mended: the same paragraph in a box of two columns, taller than the page, with the call of a long footnote past the
// foot of the first column. The footnote took the page's whole room and the columns found no break; once it moved on,
// the page's flow fitted its room, the box being no taller than the page, and the whole paragraph stood in the first
// column past the foot, its last lines reported as one line's overflow and gone. So it did after a paragraph that
// filled the box's earlier pages, on the page where the box ends, whose room the split had not grown. The columns of
// a box that ends the page's flow and still hold more than their room are now cut again once the split is made.
TEST_F(CssWordsOnce, ColumnsBesideFootnotesThatTakeTheWholePageAreCutOnceTheyMoveOn)
{
    const std::string style = "@page { size: 420pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'DejaVu Sans'; font-size: 11pt; line-height: 1.3 } .fn { float: footnote }";
    for (const bool paragraphBefore : {false, true}) {
        SCOPED_TRACE(paragraphBefore ? "after a paragraph" : "alone in its box");
        std::map<std::string, int> words;
        const KindWords run{words};
        const std::string before = paragraphBefore ? "<p>" + run('c', 754, 899) + "</p>" : "";
        const std::string body = "<div style='columns: 2; column-gap: 6pt'>" + before +
                                 "<p style='break-inside: avoid'>" + run('c', 1010, 1077) + " <span class='fn'>" +
                                 run('f', 1078, 1242) + "</span> " + run('c', 1243, 1319) + "</p></div>";
        EXPECT_EQ(wordsAsHandedOut(body, style), words);
    }
}

// Mended: a box of columns lays its content into its first column until the box ends, so that a footnote cited far
// down that column was made on each page its column set began on and took the room below the column's first break:
// the columns were cut at two lines and the footnote went on with its call, page after page, 24 pages for the
// box. A footnote whose call stands beyond all the page's columns hold now takes no room below its column's first
// break: the columns fill the pages before the one the call comes to.
TEST_F(CssWordsOnce, AFootnoteCitedBeyondThePageLeavesTheColumnsBeforeItsCallTheirRoom)
{
    const std::string style = "@page { size: 420pt 240pt; margin: 24pt 56pt } @page :first { margin-top: 40pt } "
                              "body { margin: 0; font-family: 'DejaVu Sans'; font-size: 11pt; line-height: 1.3 } "
                              ".fn { float: footnote }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<div style='columns: 2; column-gap: 6pt'><p>" + run('c', 754, 899) + "</p><p>" +
                             run('c', 1010, 1077) + " <span class='fn'>" + run('f', 1078, 1242) + "</span> " +
                             run('c', 1243, 1319) + "</p></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    // Some 60 words a page fill the two columns; cut at two lines a column, a page showed 12.
    EXPECT_LE(pagesHandedOut, 10);
    EXPECT_EQ(pagesShowingNoWord, 0);
}

// Mended: a body in two columns, ending on a page whose region held a re-layout back, went on past its column count
// in a new piece of its box that stayed below the full piece before, at the page's foot. Measured there, with no
// room left, its columns were not cut, the piece took no height, and the page never saw the text it held: the
// paragraphs after the page break stood past the foot and were lost. Such a piece is now measured at the top of the
// page, as one held while page breaks wait, and goes on to the next page.
TEST_F(CssWordsOnce, ColumnsGoingOnBelowAFullPieceThatThePageHeldBackGoOnToTheNextPage)
{
    const std::string style =
        "@page { size: 420pt 300pt; margin: 24pt 56pt } @page :left { margin-left: 66pt }"
        " body { margin: 0; font-family: 'Liberation Sans'; font-size: 10pt; line-height: 1.3; column-count: 2;"
        " column-gap: 6pt } .fn { float: footnote } .sn { float: sidenote; font-size: 6pt }"
        " ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt; vertical-align: super }"
        " ::footnote-marker { content: counter(footnote) '. ' }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body =
        "<h3>" + run('h', 1, 5) + "</h3> <ul><li>" + run('l', 6, 31) + "</li><li>" + run('l', 32, 51) + "</li><li>" +
        run('l', 52, 53) + "</li><li>" + run('l', 54, 64) + "</li><li>" + run('l', 65, 72) + "</li><li>" +
        run('l', 73, 109) + "</li><li>" + run('l', 110, 135) +
        "</li></ul> <div style='float: bottom column; border: 0.5pt solid gray'>" + run('p', 136, 155) + "</div> <p>" +
        run('b', 156, 292) + " <span class='sn'>" + run('n', 293, 309) + "</span></p> <p>" + run('b', 310, 316) +
        " <span class='fn'>" + run('f', 317, 355) + "</span> " + run('b', 356, 360) +
        "</p> <p style='break-inside: avoid; widows: 1; orphans: 4'>" + run('b', 361, 499) + " <span class='fn'>" +
        run('f', 500, 538) + "</span></p> <p style='break-before: page'>" + run('b', 542, 692) +
        "</p> <p style='break-after: avoid'>" + run('b', 1463, 1521) +
        " <span style='float: end; width: 30%; display: block; border: 0.5pt solid gray'>" + run('s', 1522, 1531) +
        "</span> " + run('b', 1532, 1544) + "</p>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a page float anchored at the end of a box of two columns passed through each page the box went on to
// before its own: placed at the top of each new page, it pushed the box's piece there down, then went on with its
// anchor and left the piece where it had pushed it. The piece had been measured at the top of the page, so its
// columns' last lines stood past the foot. The piece now comes back up to the top of every page the float has left.
TEST_F(CssWordsOnce, APageFloatGoingOnToItsAnchorsPageLeavesNoRoomAtTheTopOfThePagesItPassed)
{
    const std::string style = "@page { size: 420pt 240pt; margin: 34pt 56pt } body { margin: 0;"
                              " font-family: 'Liberation Sans'; font-size: 8pt; line-height: 1.3 }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const auto sideFloat = [](const std::string& width) {
        return "<span style='float: right; width: " + width + "; display: block; border: 0.5pt solid gray'>";
    };
    const std::string body =
        "<p>" + run('b', 1, 12) + " " + sideFloat("30%") + run('s', 13, 174) + "</span> " + run('b', 175, 247) +
        "</p><div style='columns: 2; column-gap: 6pt; column-fill: balance'><p>" + run('c', 824, 886) +
        "</p><p style='widows: 4; orphans: 2'>" + run('c', 887, 890) + "</p><p>" + run('c', 891, 1136) +
        "</p><p style='break-inside: avoid'>" + run('c', 1137, 1149) + " " + sideFloat("40%") + run('s', 1150, 1161) +
        "</span> " + run('c', 1162, 1382) + "</p><div style='float: top page; border: 0.5pt solid gray'>" +
        run('p', 1383, 1411) + "</div></div>";
    if (!loadBody(body, style))
        FAIL() << "not loaded";
    formatter->startFormatting();
    int pagesWithoutPageFloat = 0;
    pullPages(*formatter, 100, [&](Area& page) {
        const std::vector<Area*> regions = areasNamed(&page, name::PageRegionRef);
        ASSERT_EQ(regions.size(), 1u);
        const Area& region = *regions.front();
        if (!region.hasFlag(AreaFlag::HasPrevious) || region.getFirstChildArea() == nullptr)
            return;
        for (const Area* child = region.getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (child->getAreaName() == name::AbsoluteFloat && !Floater::isNote(child->getFObject()))
                return;
        ++pagesWithoutPageFloat;
        float top = float(page.getBPDimRange().value);
        for (Area* line : areasNamed(const_cast<Area*>(&region), name::Line))
            top = std::min(top, float(line->getPageRect().top));
        EXPECT_NEAR(top, float(region.getPageRect().top), 1.0f) << "page " << page.getPageNumber();
    });
    EXPECT_GE(pagesWithoutPageFloat, 3);
}

// Mended: a page float anchored after a table in two columns, carried on with the table's last rows to a page where
// it left them less room than the table's repeated header and footer, took that room on every page after: the
// page kept those rows' header alone, the float went on with the rest, whose layout never reached its anchor again,
// and page making went on without end. Carried on so with nothing new of the content before its anchor left behind,
// the float now stays on that page, and the table goes on below the float's page.
TEST_F(CssWordsOnce, APageFloatCarriedOnAheadOfATableItLeavesNoRoomStaysOnThePageTheTableLeaves)
{
    const std::string style =
        "@page { size: 360pt 842pt; margin: 50pt 56pt } body { margin: 0; font-family: 'Liberation Serif';"
        " font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 20pt } table { border-collapse: collapse;"
        " width: 100% } td, th { border: 0.5pt solid black; padding: 2pt }";
    const struct
    {
        const char* name;
        const char* repeated;
    } cases[] = {
        {"header", "<thead><tr><th>z0</th><th>z1</th></tr></thead>"},
        {"footer", "<tfoot><tr><td>z2</td><td>z3</td></tr></tfoot>"},
        {"header and footer",
         "<thead><tr><th>z0</th><th>z1</th></tr></thead><tfoot><tr><td>z2</td><td>z3</td></tr></tfoot>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, int> words;
        const KindWords run{words};
        std::string rows;
        for (int row = 0; row < 6; ++row)
            rows += "<tr><td>" + run('t', 52 * row + 1, 52 * row + 40) + "</td><td>" +
                    run('t', 52 * row + 41, 52 * row + 52) + "</td></tr>";
        const std::string body = "<table>" + std::string(c.repeated) + "<tbody>" + rows +
                                 "</tbody></table><div style='float: bottom page; border: 0.5pt solid gray'>" +
                                 run('p', 1, 399) + "</div>";
        EXPECT_EQ(wordsAsHandedOut(body, style), words);
        EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
        EXPECT_LE(pagesHandedOut, 3);
    }
}

// Mended: a top column float taller than the page, cited in the row after a row cut at the first page's foot, stood
// at the top of the second page, above the cut row's rest, which it left no room: the row's piece there kept nothing,
// and the float went on with its anchor's row to the next page, where it took the same room again, sixteen pages
// that showed nothing. Taller than any page, it gains nothing by going on: it stays, overflowing and reported, on the
// page that the rest of the row leaves.
TEST_F(CssWordsOnce, ATopFloatTallerThanThePageInTheRowAfterACutRowStaysOnThePageTheRowLeaves)
{
    const std::string style = "@page { size: 360pt 240pt; margin: 46pt 63pt }"
                              " body { font: 10pt/14pt 'Liberation Serif' } td { padding: 2pt }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<table><tr><td>" + run('a', 1, 80) + "</td></tr><tr><td>" + run('c', 1, 2) +
                             " <span style='-zu-float: top column'>" + run('f', 1, 110) + "</span> " + run('c', 3, 7) +
                             "</td></tr><tr><td>" + run('d', 1, 1) + "</td></tr></table>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
    EXPECT_EQ(pagesHandedOut, 3);
    EXPECT_EQ(takeCodes(), std::vector<unsigned>{14850});
}

// Mended: a row whose last cell cites a long footnote ran past the room while that cell was laid out, beside an
// earlier cell taller than the room the footnote left. Only the cell being laid out may be cut then, and it fitted,
// so the table piece was marked as one that overflows its room and broke as late as it might: after the rows that
// followed, the row standing whole far below the page's foot and those rows with it. Such a row is now cut, every
// cell of it, once its last cell ends.
TEST_F(CssWordsOnce, ARowWhoseLastCellCitesAFootnoteIsCutAtTheFootOnceThatCellEnds)
{
    const std::string style =
        "@page { size: 595pt 420pt; margin: 50pt 56pt } @page :first { margin-top: 66pt }"
        " body { margin: 0; font-family: 'Liberation Serif'; font-size: 8pt; line-height: 1.3; column-count: 3;"
        " column-gap: 20pt; column-fill: auto } .fn { float: footnote }"
        " ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt; vertical-align: super }"
        " ::footnote-marker { content: counter(footnote) '. ' } table { border-collapse: collapse; width: 100% }"
        " td, th { border: 0.5pt solid black; padding: 2pt }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const auto row = [](const std::string& first, const std::string& second) {
        return "<tr><td>" + first + "</td>" + (second.empty() ? "" : "<td>" + second + "</td>") + "</tr>";
    };
    const std::string body =
        "<p>" + run('r', 847, 866) + "</p><table><thead><tr><th>z0</th><th>z1</th></tr></thead><tbody><tr><td>" +
        run('t', 897, 904) + "</td><td rowspan='2'>" + run('t', 905, 1093) + "</td></tr>" +
        row(run('t', 1094, 1247), "") + row(run('t', 1248, 1259), run('t', 1260, 1265)) +
        row(run('t', 1266, 1368), run('t', 1369, 1372) + " <span class='fn'>" + run('f', 1373, 1410) + "</span>") +
        row(run('t', 1411, 1412), run('t', 1413, 1420)) + row(run('t', 1421, 1425), run('t', 1426, 1433)) +
        "<tr><td rowspan='2'>" + run('t', 1434, 1436) + "</td><td>" + run('t', 1437, 1440) + "</td></tr>" +
        row(run('t', 1441, 1452), "") + "<tr><td rowspan='3'>" + run('t', 1453, 1454) + "</td><td rowspan='2'>" +
        run('t', 1455, 1464) + "</td></tr><tr></tr>" + row(run('t', 1465, 1468), "") + "</tbody></table>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
}

// Mended: tables nested 40 deep, one word in each cell, on pages so short that the tops of the tables still open
// take most of the later pages. A level whose cut found no room was tried again, its keeps giving way, inside
// each try of the levels around it, and each try cut every level inside it again: twice as long for each level
// more, the document never ended. The cuts of nested tables that one break tries are bounded now; past that a
// nested table goes on whole and the levels around it break before it.
TEST_F(CssWordsOnce, TablesNestedDeepOverShortPagesEndWithEveryWordOnce)
{
    const std::string style =
        "@page { size: 420pt 200pt; margin: 36pt } body { margin: 0; font: 10pt/12pt 'Liberation Serif' }";
    std::map<std::string, int> words;
    const Words run{words};
    std::string body;
    for (int level = 1; level <= 40; ++level)
        body += "<table><tr><td>" + run(level, level);
    for (int level = 1; level <= 40; ++level)
        body += "</td></tr></table>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesShowingNoWord, 0) << "of " << pagesHandedOut << " pages";
}

// Mended: tables nested 60 deep on a short page, a footnote cited in every seventh level. Each table asked the room
// of the cell around it directly and again, three times, through the floats of that cell's flow, and each ask went
// on up through every level: where the cells up the way hold the footnotes the asks grew as a power of the depth,
// and the document never ended. One question of a table's room measures the room of the cell around it once.
TEST_F(CssWordsOnce, TablesNestedDeepWithFootnotesOnAShortPageEndWithEveryWordOnce)
{
    const std::string style = "@page { size: 200pt 400pt; margin: 10pt } body { margin: 0; font-size: 10pt }"
                              " .note { float: footnote }";
    std::map<std::string, int> words;
    const Words run{words};
    const int depth = 60;
    std::string body;
    for (int level = 0; level < depth; ++level) {
        body += "<table><tr><td>" + run(level, level);
        if (level % 7 == 3)
            body += " <span class='note'>" + run(100 + level, 100 + level) + "</span>";
    }
    for (int level = 0; level < depth; ++level)
        body += "</td></tr></table>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesHandedOut, 4);
}

// Where an area ends on its page, whichever way its extent runs.
float bottomOf(const Area& area)
{
    const ZuAreaRect rect = area.getPageRect();
    return std::max(float(rect.top), float(rect.top) + float(rect.bottom));
}

// Mended: a bottom float anchored at the foot of the first page of a balanced body went on to the last page, whose
// two columns share a few lines and the float. The first column's share, less the float, left it no room, so the
// float was sent on and, with no column after the last to take it, parked below its column's foot and reported as
// overflow. A column now holds at least the after floats that stand at its foot.
TEST_F(CssWordsOnce, ABottomFloatGoingOnToTheBalancedColumnsOfTheLastPageStandsInOne)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 300pt 300pt; margin: 20pt } body { margin: 0; font: 10pt/13pt "
                              "'Liberation Serif'; column-count: 2; column-gap: 10pt; column-fill: balance }"
                              " .fn { float: footnote }";
    const std::string body = "<p>" + run('b', 1, 108) + "</p><div style='float: bottom; border: 0.5pt solid gray'>" +
                             run('p', 1, 20) + "</div><p>" + run('b', 109, 118) + " <span class='fn'>" +
                             run('f', 1, 40) + "</span> " + run('b', 119, 121) + "</p>";
    // The float stands within the column that holds it, and its words are on the pages once.
    std::map<std::string, int> shown;
    int floatsPastTheirColumn = 0;
    ASSERT_TRUE(loadBody(body, style));
    EXPECT_EQ(pullAsHost(*formatter,
                         [&](Area& page) {
                             countWordsInSight(page, shown);
                             for (Area* floatArea : areasNamed(&page, name::AbsoluteFloat))
                                 if (Area* column = ancestorNamed(floatArea, name::ColumnRef);
                                     column && bottomOf(*floatArea) > bottomOf(*column) + 0.5f)
                                     ++floatsPastTheirColumn;
                         }),
              2);
    EXPECT_EQ(shown, words);
    EXPECT_EQ(floatsPastTheirColumn, 0);
}

// Mended: a foot float in the first column of a balanced body, beside a float taller than the page in the second.
// Both columns were as tall as the tall float, so the foot float stood below the page, within its column, where
// nothing of it is seen; reporting it was all that was done. The foot float now stands at the page's foot, and only
// the tall float runs past it, reported.
TEST_F(CssWordsOnce, AFootFloatOfColumnsBesideAFloatTallerThanThePageStandsAtThePageFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 300pt 300pt; margin: 20pt } body { margin: 0; font: 10pt/13pt "
                              "'Liberation Sans'; column-count: 2; column-gap: 10pt; column-fill: balance }";
    const std::string body =
        "<p>" + run('b', 1, 40) + "</p><div style='float: bottom column; border: 0.5pt solid gray'>" + run('p', 1, 11) +
        "</div><p>" + run('b', 41, 60) +
        " <span style='float: right; width: 40%; height: 400pt; display: block; border: 0.5pt solid gray'>" +
        run('s', 1, 4) + "</span> " + run('b', 61, 100) + "</p>";
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
    std::vector<std::string> overflowing;
    for (const ZuCommonNS::ZuError& report : reports)
        if (report.getCode() == unsigned(QmEngineErrorCode::AreaOverflow))
            overflowing.push_back(utf8(report.getMessage()).substr(0, 20));
    EXPECT_THAT(overflowing, ::testing::ElementsAre("Area overflow: span@"));
}

// The same on the last page of a body of columns under a span: the tall float's rest stands in the first column,
// and the column float anchored after it at the foot of the second, which held nothing else.
TEST_F(CssWordsOnce, AFootFloatBesideTheRestOfAFloatTallerThanThePageStandsAtThePageFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 420pt 842pt; margin: 24pt 56pt } @page :first { margin-top: 40pt }"
                              " body { margin: 0; font: 11pt/1.3 'Liberation Sans'; column-count: 2; column-gap: 6pt }";
    const std::string body =
        "<div style='column-span: all'>" + run('b', 1361, 1607) + "</div><p>" + run('b', 1620, 1687) +
        " <span style='float: left; width: 30%; height: 1200pt; display: block; border: 0.5pt solid gray'>" +
        run('s', 1688, 1696) + "</span></p><div style='float: bottom column; border: 0.5pt solid gray'>" +
        run('p', 1697, 1711) + "</div>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: left pages whose region is 10pt narrower than the right pages' took on footnotes made while the flow they
// went on with stood on the page before, at that page's width. Standing narrower than the region, they were taken
// for footnotes that may not be cut: the long footnote stood whole below its citation, and the box of columns beside
// it found no room on the next eight pages, which came out empty. The page footnotes now span the region of every
// page they stand on.
TEST_F(CssWordsOnce, FootnotesCarriedToAPageOfAnotherWidthSpanItsRegionAndAreCut)
{
    const std::string style =
        "@page { size: 420pt 240pt; margin: 24pt 56pt } @page :left { margin-left: 66pt } body { margin: 0;"
        " font: 8pt/1.3 'DejaVu Sans' } .c { column-count: 2; column-gap: 12pt; column-fill: balance }"
        " .fn { float: footnote }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<div class='c'><ol><li>" + run('l', 1, 39) + "</li><li>" + run('l', 40, 60) +
                             "</li><li>" + run('l', 61, 75) +
                             "</li></ol><p style='break-after: avoid; widows: 1; orphans: 2'>" + run('b', 172, 463) +
                             "</p><div style='column-span: all'>" + run('b', 1148, 1285) + "</div><p>" +
                             run('b', 1286, 1333) + " <span class='fn'>" + run('f', 1334, 1336) + "</span></p><p>" +
                             run('b', 1583, 1609) + " <span class='fn'>" + run('f', 1610, 1856) + "</span> " +
                             run('b', 1857, 1898) + " <span class='fn'>" + run('f', 1899, 1912) + "</span></p></div>";
    if (!loadBody(body, style))
        FAIL() << "not loaded";
    formatter->startFormatting();
    std::map<std::string, int> shown;
    int pagesWithoutWords = 0;
    std::vector<std::uint32_t> codes;
    pullPages(
        *formatter, 100,
        [&](Area& page) {
            std::map<std::string, int> onPage;
            countWordsInSight(page, onPage);
            pagesWithoutWords += onPage.empty() ? 1 : 0;
            for (const auto& [word, count] : onPage)
                shown[word] += count;
            for (Area* region : areasNamed(&page, name::PageRegionRef))
                for (const Area* child = region->getFirstChildArea(); child; child = child->getNextSiblingArea())
                    if (const FObject* fo = child->getFObject();
                        fo && fo->getLocalName() == name::page_footnote_master) {
                        EXPECT_NEAR(float(child->getIPDimRange().value), float(region->getIPDimRange().value), 0.01f)
                            << "page " << page.getAbsPageNumber();
                    }
        },
        &codes);
    EXPECT_EQ(shown, words);
    EXPECT_EQ(pagesWithoutWords, 0);
    // The box keeps the columns of the first, right page, and runs past the edge of each narrower left page.
    EXPECT_EQ(codes, std::vector<std::uint32_t>(4, unsigned(QmEngineErrorCode::AreaOverflow)));
}

// Mended: a column span that cites a footnote, under a row of the body's two columns that filled the page, was kept
// below that row, its lines past the page's foot and lost: its own footnote, placed on the page, had taken the room
// the row stood in, so the span was taken to start below the room under a row already past it. The footnotes cited
// only in the span take no room in that test now, since they go on with it: the span goes on to the next page.
TEST_F(CssWordsOnce, ASpanCitingAFootnoteUnderAFullRowGoesOnWithIt)
{
    const std::string style =
        "@page { size: 420pt 300pt; margin: 50pt 56pt } body { margin: 0; font-family: 'Liberation Sans';"
        " font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt; column-fill: balance }"
        " .fn { float: footnote } .sn { float: sidenote; font-size: 6pt }"
        " ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt; vertical-align: super }"
        " ::footnote-marker { content: counter(footnote) '. ' } .kt { break-inside: avoid }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const auto sideFloat = [](const std::string& width, const std::string& height) {
        return "<span style='float: right; width: " + width + "; height: " + height +
               "; display: block; border: 0.5pt solid gray'>";
    };
    const std::string body =
        "<p>" + run('b', 440, 458) + " <span class='sn'>" + run('n', 459, 519) + "</span> " + run('b', 520, 664) + " " +
        sideFloat("40%", "200pt") + run('s', 665, 669) + "</span></p><p dir='rtl'>" + run('r', 1124, 1141) +
        " \u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd</p><p>" + run('b', 1142, 1272) + " <span class='fn'>" +
        run('f', 1273, 1310) + "</span> " + run('b', 1311, 1321) + " <span class='fn'>" + run('f', 1322, 1332) +
        "</span></p><h2>" + run('h', 1333, 1338) + "</h2><p class='kt'>" + run('b', 1339, 1343) + " <span class='fn'>" +
        run('f', 1344, 1350) + "</span> " + run('b', 1351, 1373) + " <span class='fn'>" + run('f', 1374, 1394) +
        "</span> " + run('b', 1395, 1417) + "</p><div style='column-span: all'>" + run('b', 1535, 1569) +
        "</div><p style='widows: 2; orphans: 2'>" + run('b', 1570, 1598) + " " + sideFloat("30%", "1200pt") +
        run('s', 1599, 1608) + "</span> " + run('b', 1609, 1839) +
        "</p><div style='direction: rtl'><p style='widows: 1; orphans: 1'>" + run('r', 1840, 1862) +
        " <span class='fn'>" + run('f', 1863, 1865) + "</span> " + run('r', 1866, 2136) +
        "</p></div><div style='column-span: all'>" + run('b', 2137, 2198) + " <span class='fn'>" +
        run('f', 2199, 2212) + "</span> " + run('b', 2213, 2278) + " <span class='fn'>" + run('f', 2279, 2296) +
        "</span></div>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// A box of columns keeps the count and width fitted to the page it starts on: on the narrower pages after it, its
// second column runs past the page's edge, where its words are cut off. That is reported on each such page, once
// however often the page is laid out again, whatever the flow's overflow asks; a box on pages as wide as its first is
// not reported. Mended: a box whose first page is a wider named page, which it leaves at once, is laid out again to
// the narrower room of the next page while its columns keep their width, and that went unreported, the box itself
// being no wider than its room.
TEST_F(CssWordsOnce, ABoxOfColumnsOnPagesNarrowerThanItsFirstIsReportedOnEachOfThem)
{
    const std::string columns = " body { margin: 0; font-family: 'Liberation Mono'; font-size: 10pt; line-height: "
                                "20pt; columns: 2; column-gap: 20pt }";
    const struct
    {
        int laterMargin;
        const char* firstPage;
        const char* lead;
        int lastReported; // the reports name pages 2 to this one
    } cases[] = {
        {10, "@page :first { margin: 10pt }", "", 1},
        {40, "@page :first { margin: 10pt }", "", 4},
        {40, "@page wide { margin: 10pt }", "<p style='page: wide'></p>", 6},
    };
    for (const auto& c : cases) {
        std::map<std::string, int> words;
        const Words run{words};
        const std::string style =
            "@page { size: 300pt 145pt; margin: " + std::to_string(c.laterMargin) + "pt } " + c.firstPage + columns;
        std::vector<ZuCommonNS::ZuError> reports;
        EXPECT_EQ(wordsAsDrawnWithReports(c.lead + ("<p>" + run(1, 120) + "</p>"), style, reports), words) << style;
        std::vector<std::string> overflows;
        for (const ZuCommonNS::ZuError& report : reports)
            if (report.getCode() == unsigned(QmEngineErrorCode::AreaOverflow))
                overflows.push_back(utf8(report.getMessage()));
        std::vector<::testing::Matcher<std::string>> expected;
        for (int page = 2; page <= c.lastReported; ++page)
            expected.push_back(::testing::HasSubstr("(inline 60pt) Page " + std::to_string(page) + " (" +
                                                    std::to_string(page) + ")."));
        EXPECT_THAT(overflows, ::testing::ElementsAreArray(expected)) << style;
    }
}

// Mended: a table just below a span over the body's columns, with room for one line of its first row but a row
// taller than the page. The first column took a piece of the row and the second the rest, which could not be cut
// there and went on to the next page; but as the set ended, its columns were stretched to the tallest one, and the
// cut blocks of the first with them: the row's first piece stood as tall as all of the rest. The re-layout of the next
// page laid the cell after the one it went on from out again in that first piece, where it fit whole: its words ran
// thousands of points past the foot of the first page. A column reaching past the room its set has is now left to the
// page's split, which stretches it to the page's edge.
TEST_F(CssWordsOnce, ARowUnderASpanThatGoesOnOverPagesKeepsItsCellsToThePages)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<div style='column-span: all'>" + run('b', 0, 79) + "</div><table><tr><td>" +
                             run('t', 10000, 10002) + "</td><td>" + run('t', 10003, 10082) + "</td></tr><tr><td>" +
                             run('t', 10083, 10084) + "</td><td>" + run('t', 10085, 10088) + "</td></tr></table>";
    expectWordsOnceUnreported(body, spanAndTableStyle, words);
}

// Mended: a table just below a span that begins the body's columns, in less room than its rows can be broken in
// under the keep that the first column below the span holds with it, which is free, and a column break after the
// table. The column could not be cut; the split of the page asked its keep with the span at the top of its set,
// where every column counts as kept, and as the span could not go along, the column stayed, the table whole in it,
// past the page's foot. A column free of the span where it stands moves on alone.
TEST_F(CssWordsOnce, AColumnFreeOfTheSpanAboveItGoesOnWhenItCannotBeCut)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const auto row = [&run](int first, int split, int last) {
        return "<tr><td>" + run('t', first, split) + "</td><td>" + run('t', split + 1, last) + "</td></tr>";
    };
    const std::string body = "<div style='column-span: all'>" + run('b', 0, 79) + "</div><table>" + row(100, 102, 114) +
                             row(115, 122, 134) + row(135, 140, 300) + "</table><p style='break-before: column'>" +
                             run('b', 1000, 1080) + "</p>";
    expectWordsOnceUnreported(body, spanAndTableStyle, words);
}

// Mended: a table row going on over the pages of the body's columns, its second cell a word a line, and the row after
// it citing a footnote. Cutting the first column of a page re-lays out the next column from its top, beside the
// footnote's room; the cut of the row there, made before that re-layout came, was held for it, and the break search
// took the break after the row beyond the room and marked the table as overflowing. The mark made every later search
// start at the last row, and the row's piece stood whole, its words past the page's foot. A cut held so marks nothing.
TEST_F(CssWordsOnce, ARowGoingOnBeforeARowCitingAFootnoteIsCutAtEachColumnsFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<table><tr><td>" + run('t', 100, 110) + "</td><td>" + run('t', 111, 270) +
                             "</td></tr><tr><td>" + run('t', 300, 303) + "</td><td>" + run('t', 304, 312) +
                             " <span class='fn'>" + run('f', 400, 421) + "</span></td></tr></table>";
    expectWordsOnceUnreported(body, std::string(spanAndTableStyle) + " .fn { float: footnote }", words);
}

// A paragraph running over many pages of the body's two columns is laid out whole in the first column of the open
// box, which is cut as the body ends; each page made then lays out the rest again and cuts its own columns. The cut
// now goes no further than the columns of the page after the one being cut (the rest is cut where it is laid out
// again), where it cut every column of every page ahead each time: the time grew with the cube of the length. The
// pages are the same: every one but the last holds both its columns full, six lines each, and every word once.
TEST_F(CssWordsOnce, AParagraphOverManyPagesOfTheBodysColumnsFillsEachPageOnce)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style =
        "@page { size: 300pt 120pt; margin: 20pt 30pt } body { margin: 0; font-family: "
        "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt }";
    const std::string body = "<p>" + run(1, 700) + "</p>";
    std::map<std::string, int> shown;
    const std::vector<int> lines = linesByPage(body, style, shown);
    EXPECT_EQ(shown, words);
    ASSERT_GT(lines.size(), 12U);
    for (std::size_t page = 0; page + 1 < lines.size(); ++page)
        EXPECT_EQ(lines[page], 12) << "page " << page + 1;
    expectWordsOnceUnreported(body, style, words);
}

// Mended: a body of two columns over more pages than the re-layouts that may run one inside the other. Each page of
// the body's box of columns is made by the re-layout of the page before it, at the box's end, and laid out again in
// turn; each re-layout ran inside the one before, so past that many pages the next was refused and an area overflow
// of the root was reported, every word still on its page. The re-layouts now follow one another.
TEST_F(CssWordsOnce, ABodyOfColumnsOverSeventyPagesIsLaidOutWithoutAnOverflow)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style = "@page { size: 300pt 66pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } p { margin: 0; orphans: 1; widows: 1 }";
    std::string body;
    for (int first = 1; first < 2400; first += 40)
        body += "<p>" + run(first, first + 39) + "</p>";
    std::map<std::string, int> shown;
    const std::vector<int> lines = linesByPage(body, style, shown);
    EXPECT_EQ(shown, words);
    // Two lines in each column of every page but the last.
    ASSERT_GT(lines.size(), 70U);
    for (std::size_t page = 0; page + 1 < lines.size(); ++page)
        EXPECT_EQ(lines[page], 4) << "page " << page + 1;
    expectWordsOnceUnreported(body, style, words);
}

// Mended: a body of columns over many pages, in many paragraphs, was cut into its columns only as it ended: the
// whole body stood in the first column of the first page before that page was made, and the rest of it in the first
// column of each page it went on to, all laid out again there, so that the time grew with the square of the text.
// The body is now cut as each page fills: the first page is handed out while the later paragraphs still wait. An
// inline box in the lines, as an image stands, is cut with its line (it was left for the body's end, as a table is).
TEST_F(CssWordsOnce, ABodyOfColumnsIsCutAsEachPageFills)
{
    const std::string style = "@page { size: 300pt 66pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } p { margin: 0; orphans: 1; widows: 1 } "
                              "i { display: inline-block; width: 8pt; height: 6pt }";
    for (const std::string inLine : {"", "<i></i>"}) {
        SCOPED_TRACE(inLine);
        std::map<std::string, int> words;
        const Words run{words};
        std::string body;
        for (int first = 1; first < 600; first += 40)
            body += "<p>" + run(first, first + 19) + inLine + " " + run(first + 20, first + 39) + "</p>";
        std::map<std::string, int> shown;
        const std::vector<int> lines = linesByPage(body, style, shown);
        EXPECT_EQ(shown, words);
        // Two lines in each column of every page but the last.
        ASSERT_GT(lines.size(), 20U);
        for (std::size_t page = 0; page + 1 < lines.size(); ++page)
            EXPECT_EQ(lines[page], 4) << "page " << page + 1;
        EXPECT_GT(lines.back(), 0);
        EXPECT_LE(pagesMadeForTheFirstPage(body, style), 3);
    }
}

// Mended: a body of columns holding tables was left whole for its end, which cut it into the columns of one page
// at a time, and laid the whole rest out again in the first column of each page it went on to. It is now cut as
// each page fills, its tables cut between rows, or inside a row, as the page's columns cut them: the first page is
// handed out while the later paragraphs wait, and each word stands once on a page, in the page's columns.
TEST_F(CssWordsOnce, ABodyOfColumnsHoldingTablesIsCutAsEachPageFills)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style = "@page { size: 300pt 120pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } p { margin: 0 } td { border: 0.5pt solid black; padding: 1pt }";
    std::string body;
    for (int first = 1; first < 1800; first += 60) {
        body += "<p>" + run(first, first + 29) + "</p><table><tr><td>" + run(first + 30, first + 34) + "</td><td>" +
                run(first + 35, first + 39) + "</td></tr><tr><td>" + run(first + 40, first + 59) + "</td></tr></table>";
    }
    std::map<std::string, int> shown;
    const int pages = pullCountingWords(body, style, 200, shown, [](Area& page, const WordCounts&) {
        expectEndsAboveTheFoot(page, name::Line, 20.0f);
    });
    EXPECT_GT(pages, 20);
    EXPECT_EQ(shown, words);
    EXPECT_LE(pagesMadeForTheFirstPage(body, style), 3);
}

// A body of columns holding side floats of a line, no taller than a column, is cut as each page fills, as one of
// text is: a float stands whole in a column beside the lines around its anchor, or goes on with them. Left whole,
// the rest of the body was laid out again on every page. Floats at the start of a paragraph, on either side, some
// too tall for the room a column has left below their anchor.
TEST_F(CssWordsOnce, ABodyOfColumnsHoldingSideFloatsIsCutAsEachPageFills)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style = "@page { size: 300pt 160pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } p { margin: 0 0 4pt 0 } .l { float: left; width: 40%; border: "
                              "0.5pt solid black } .r { float: right; width: 50%; height: 70pt; border: 0.5pt solid "
                              "black }";
    std::string body;
    for (int first = 1, paragraph = 0; first < 2400; first += 40, ++paragraph) {
        const std::string left = paragraph % 4 == 1 ? "<span class='l'>" + run(first, first) + "</span>" : "";
        const std::string right = paragraph % 7 == 3 ? "<span class='r'>" + run(first + 1, first + 2) + "</span>" : "";
        body += "<p>" + left + right + run(first + 3, first + 39) + "</p>";
    }
    std::map<std::string, int> shown;
    const int pages = pullCountingWords(body, style, 200, shown, [](Area& page, const WordCounts&) {
        expectEndsAboveTheFoot(page, name::Line, 20.0f);
        expectEndsAboveTheFoot(page, name::RelativeFloat, 20.0f);
        EXPECT_THAT(linesOverFloats(&page), ::testing::IsEmpty()) << "page " << page.getAbsPageNumber();
    });
    EXPECT_GT(pages, 20);
    EXPECT_EQ(shown, words);
    EXPECT_LE(pagesMadeForTheFirstPage(body, style), 3);
}

// A box of columns holding side floats of several lines, some taller than a column, is cut as each page fills: a
// float cut at a column's foot goes on in the next column with the text laid out beside it, as the box's end cuts
// it. Left whole, the rest of the box was laid out again on every page. Floats of three to eight lines anchored
// inside every fifth paragraph, whose lines are broken again round the anchor, and one taller than a column at the
// start of every tenth, on the other side; in a box of two and of three columns.
TEST_F(CssWordsOnce, ABoxOfColumnsHoldingSideFloatsOfSeveralLinesIsCutAsEachPageFills)
{
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        std::map<std::string, int> words;
        const Words run{words};
        const std::string style = "@page { size: 360pt 160pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                                  "'Liberation Serif'; font-size: 10pt; line-height: 1.3 } .box { column-count: " +
                                  std::to_string(count) +
                                  "; column-gap: 6pt } p { margin: 0 0 4pt 0 } .l { float: left; width: 45%; "
                                  "border: 0.5pt solid black } .r { float: right; width: 40%; border: 0.5pt solid "
                                  "black }";
        // Taller than a column, which holds nine lines: twelve lines in two columns, eleven in three.
        const int tall = count == 2 ? 24 : 11;
        std::string body = "<div class='box'>";
        int first = 1;
        for (int paragraph = 0; paragraph < 40; ++paragraph) {
            body += "<p>";
            if (paragraph % 10 == 4) {
                body += "<span class='r'>" + run(first, first + tall - 1) + "</span>";
                first += tall;
            } else if (paragraph % 5 == 2) {
                const int lines = 3 + paragraph / 5 % 6;
                body +=
                    run(first, first + 8) + " <span class='l'>" + run(first + 9, first + 8 + 2 * lines) + "</span> ";
                first += 9 + 2 * lines;
            }
            body += run(first, first + 29) + "</p>";
            first += 30;
        }
        body += "</div><p>" + run(first, first + 9) + "</p>";
        ASSERT_TRUE(loadBody(body, style));
        formatter->startFormatting();
        std::map<std::string, int> shown;
        std::vector<std::uint32_t> codes;
        const int pages = pullPages(
            *formatter, 200,
            [&](Area& page) {
                countWordsInSight(page, shown);
                expectEndsAboveTheFoot(page, name::Line, 20.0f);
                expectEndsAboveTheFoot(page, name::RelativeFloat, 20.0f);
                EXPECT_THAT(linesOverFloats(&page), ::testing::IsEmpty()) << "page " << page.getAbsPageNumber();
                // Each page is handed out while the text after the next still waits.
                EXPECT_LE(formatter->getTotalPages(false), page.getAbsPageNumber() + 2)
                    << "page " << page.getAbsPageNumber();
            },
            &codes);
        EXPECT_GT(pages, 15);
        EXPECT_EQ(shown, words);
        EXPECT_THAT(codes, ::testing::Not(::testing::Contains(unsigned(QmEngineErrorCode::AreaOverflow))));
    }
}

// Mended: a side float that the columns beside it on the page could not hold either, below a span, was cut with the
// box as the page filled, as though the column after its own had the room of a whole page: cut again at that
// column's foot and once more on the next page, it took the text laid out after it off the pages (the box ended on
// its second page holding only the float). Such a set is left whole for the box's end, which cuts the float at the
// foot of each column it reaches. The words are those of the generated document this comes from, counted whole.
TEST_F(CssWordsOnce, ASideFloatTallerThanTheColumnsBesideItOnThePageTakesNoTextOffThePages)
{
    const std::string style = "@page { size: 500pt 300pt; margin: 46pt 51pt } body { margin: 0; font: 10pt/1.4 "
                              "'Liberation Sans'; column-count: 3; column-gap: 15pt }";
    const std::string body =
        "<p style='widows: 4; orphans: 4'>p1w2 p1w3 p1w4 p1w5 p1w6 p1w7 p1w8 p1w9 p1w10 p1w11 p1w12 p1w13 p1w14 p1w15 "
        "p1w16 p1w17 p1w18 p1w19 p1w20 p1w21 p1w22</p><p style='column-span: all'>p2w3</p> <span style='float: "
        "start'>sf1w2 sf1w3 sf1w4 sf1w5 sf1w6</span> p4w2 p4w3 p4w4 <span style='float: left; width: 51pt'>sf2w1 "
        "sf2w2 sf2w3 sf2w4 sf2w5 sf2w6 sf2w7 sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 sf2w13 sf2w14 sf2w15 sf2w16 sf2w17 "
        "sf2w18 sf2w19</span> p4w10 p4w11<p>tc2w4 tc2w5 tc2w6</p><p>p5w1 p5w2 p5w3</p>";
    const std::regex word("[a-z]+[0-9]+w[0-9]+");
    std::map<std::string, int> words;
    for (std::sregex_iterator it(body.begin(), body.end(), word); it != std::sregex_iterator(); ++it)
        words[it->str()] = 1;
    ASSERT_TRUE(loadBody(body, style));
    formatter->startFormatting();
    std::map<std::string, int> shown;
    const int pages = pullPages(*formatter, 20, [&](Area& page) {
        for (Area* line : areasNamed(&page, name::Line)) {
            const std::string text = lineText(line);
            for (std::sregex_iterator it(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
                ++shown[it->str()];
        }
    });
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(shown, words);
}

// Mended: a paragraph cut at the foot of a column of a body cut as each page fills kept the extent of its lines,
// short of the foot, where the body's end, cutting its columns, lets it reach the foot: the body leaves its margin
// after it free on every page it goes on to, and a column that reached past that room was not stretched. The lines
// of 12pt leave some pieces a line short of the foot between paragraphs of default margins.
TEST_F(CssWordsOnce, AParagraphCutAtTheFootOfAColumnCutAsThePageFillsReachesTheFoot)
{
    std::map<std::string, int> words;
    const Words run{words};
    const std::string style = "@page { size: 360pt 240pt; margin: 20pt } body { font-family: 'Liberation Serif'; "
                              "font-size: 10pt; line-height: 12pt; column-count: 2 }";
    std::string body;
    for (int first = 1; first < 2400; first += 40)
        body += "<p>" + run(first, first + 39) + "</p>";
    std::map<std::string, int> shown;
    int cutPieces = 0;
    const int pages = pullCountingWords(body, style, 100, shown, [&](Area& page, const WordCounts&) {
        for (Area* flow : areasNamed(&page, name::FlowRef)) {
            if (!zu_cast<ColumnReferenceArea>(flow->getParentArea()) || !flow->hasFlag(AreaFlag::HasNext))
                continue;
            Area* last = flow->getLastChildArea();
            if (!last || !last->hasFlag(AreaFlag::HasNext))
                continue;
            ++cutPieces;
            const ZuAreaRect column = flow->getPageRect();
            const ZuAreaRect piece = last->getPageRect();
            EXPECT_NEAR(float(piece.top) + float(piece.bottom), float(column.top) + float(column.bottom), 0.01f)
                << "page " << page.getAbsPageNumber() << ", column at " << float(column.left);
        }
    });
    EXPECT_GT(pages, 10);
    EXPECT_GT(cutPieces, pages);
    EXPECT_EQ(shown, words);
}

// Mended: a balanced box of two columns running over pages of a body without columns, a top page float at its end.
// The box's end cut every column ahead at once, while the float waited in them for its anchor's column: it took room
// in the columns cut ahead of their page, so each page left two lines of room empty at its foot, and the box took a
// third more pages. Columns past the next page's are now cut on their own page, where the waiting float takes none.
TEST_F(CssWordsOnce, APageFloatWaitingAtTheEndOfABoxOfColumnsLeavesTheColumnsItPassesFull)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 300pt 120pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3 }";
    const std::string body = "<p>" + run('b', 1, 20) +
                             "</p><div style='columns: 2; column-gap: 6pt; column-fill: balance'><p>" +
                             run('c', 21, 600) + "</p><div style='float: top page; border: 0.5pt solid gray'>" +
                             run('p', 601, 612) + "</div></div><p>" + run('b', 613, 630) + "</p>";
    std::map<std::string, int> shown;
    const std::vector<int> lines = linesByPage(body, style, shown);
    EXPECT_EQ(shown, words);
    // From the second page, the first that the box fills, to the two before the float's own (the last page before
    // it ends its columns as they are cut around the float's anchor), both columns of each page hold six lines.
    ASSERT_GT(lines.size(), 10U);
    for (std::size_t page = 1; page + 4 < lines.size(); ++page)
        EXPECT_EQ(lines[page], 12) << "page " << page + 1;
}

// Mended: a paragraph kept together, taller than a column of the body and citing a footnote. The break search took
// the top of the column for the break, as the footnote left no room above the paragraph's first break; but the
// footnote is cited in what that break sends on and goes on with it, to the same room, so the column was never cut,
// and the paragraph after the kept one stood below it past the foot of the first page, on no page and unreported.
// The kept paragraph still stays whole in its column, past the foot and reported; what follows goes on.
TEST_F(CssWordsOnce, WhatFollowsAKeptParagraphCitingAFootnoteInAColumnGoesOn)
{
    std::map<std::string, int> kept;
    std::map<std::string, int> words;
    const KindWords keptRun{kept};
    const KindWords run{words};
    const std::string style = "@page { size: 300pt 200pt; margin: 20pt 30pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } .fn { float: footnote }";
    const std::string body = "<p style='break-inside: avoid'>" + keptRun('b', 1, 150) + "<span class='fn'>" +
                             run('f', 151, 270) + "</span></p><p>" + run('b', 271, 274) + "</p>";
    std::vector<ZuCommonNS::ZuError> reports;
    const std::map<std::string, int> shown = wordsAsDrawnWithReports(body, style, reports);
    for (const auto& [word, count] : words) {
        const auto it = shown.find(word);
        EXPECT_EQ(it == shown.end() ? 0 : it->second, count) << word;
    }
    EXPECT_GE(overflowCount(reports), 1);
}

// A paragraph kept together and taller than a column fills the first column of the body's columns, and the paragraph
// after it, with a side float, goes on in the next column. Mended: the float, which a break could cut, had the first
// column cut at its end, so that the kept paragraph and the one after it stood there past the page's foot, the rest
// of the float in the column beside them.
TEST_F(CssWordsOnce, AParagraphWithASideFloatAfterAKeptParagraphTallerThanAColumnGoesOnInTheNextColumn)
{
    const std::string style = "@page { size: 420pt 240pt; margin: 34pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Sans'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 20pt }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<p style='break-inside: avoid'>" + run('b', 742, 781) + "</p><p>" + run('b', 782, 789) +
                             " <span style='float: left; width: 30%; border: 0.5pt solid gray'>" + run('s', 790, 792) +
                             "</span></p>";
    expectWordsOnceUnreported(body, style, words);
}

// A box of columns whose piece on the second page begins with a paragraph kept together and taller than the page,
// with a top page float anchored after it: the paragraph gives way below the float in the first column and goes on
// in the second. Mended: the float, which covers nearly all of the second column (the box keeps the width of the
// wider first page), took the break at the top of the first column as one that gives the text room elsewhere: the
// first column stayed empty and the paragraph stood whole in the second, past the page's foot.
TEST_F(CssWordsOnce, AKeptParagraphTallerThanThePageAtTheTopOfAPieceOfColumnsGivesWayInTheFirstColumn)
{
    const std::string style = "@page { size: 360pt 300pt; margin: 34pt 56pt } @page :left { margin-left: 66pt }"
                              " body { margin: 0; font-family: 'Liberation Sans'; font-size: 8pt; line-height: 1.3 }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<div style='columns: 2; column-gap: 12pt; column-fill: balance'><p>" + run('c', 1, 174) +
                             "</p><p style='break-inside: avoid'>" + run('c', 470, 597) +
                             "</p><div style='float: top page; border: 0.5pt solid gray'>" + run('p', 601, 625) +
                             "</div></div>";
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
    for (const ZuCommonNS::ZuError& report : reports)
        EXPECT_THAT(utf8(report.getMessage()), ::testing::Not(::testing::HasSubstr("(block"))); // only the box's width
}

// A bottom column float taller than the page, waiting from the page before, takes all of the first column of the
// body's columns; that column's piece holds the rest of a side note cited on the page before, then the rest of a
// paragraph: the paragraph goes on in the second column. Mended: the note's rest standing before the text made the
// break before the paragraph count as one below content of the piece, where a float at the top does not make it
// a candidate, and the paragraph's first line was left at the column's foot, over the float, past the room.
TEST_F(CssWordsOnce, TextAfterTheRestOfASideNoteGoesOnBesideABottomFloatThatTakesTheColumn)
{
    const std::string style = "@page { size: 360pt 300pt; margin: 24pt 56pt } body { margin: 0; font-family: 'DejaVu "
                              "Sans'; font-size: 10pt; line-height: 1.3; column-count: 2; column-gap: 6pt }"
                              " .sn { float: sidenote; font-size: 6pt }";
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string body = "<p>" + run('b', 2488, 2508) + "</p><div style='column-span: all'>" +
                             run('b', 2602, 2774) +
                             "</div><div style='float: bottom column; border: 0.5pt solid gray'>" +
                             run('p', 2775, 2815) + "</div><p>" + run('b', 3268, 3288) + " <span class='sn'>" +
                             run('n', 3289, 3302) + "</span></p><p>" + run('b', 3303, 3350) + "</p>";
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
    // Only the float, taller than the page, runs past its foot.
    for (const ZuCommonNS::ZuError& report : reports)
        EXPECT_THAT(utf8(report.getMessage()), ::testing::Not(::testing::HasSubstr("Area overflow: p@")));
}

// A paragraph kept together, taller than a column, whose side note is cut at a page's foot: the paragraph gives way
// in the columns of the page the note's rest goes on to, and the paragraph after it follows. Mended: the columns of
// that page were cut last with no keep allowed to give way, for the break before the piece of their box there, the
// one between the box's pieces on the two pages, was taken for a free break that could send the box on instead; the
// kept paragraph stood whole past the foot, and in the body's columns the paragraph after it was on no page.
TEST_F(CssWordsOnce, AKeptParagraphWhoseSideNoteGoesOnGivesWayOnTheNotesNextPage)
{
    const std::string style = "@page { size: 300pt 200pt; margin: 40pt } body { margin: 0; font-size: 10pt; "
                              "line-height: 12pt } .cols { column-count: 2; column-gap: 12pt } "
                              ".sn { float: sidenote; font-size: 6pt }";
    for (const bool body : {true, false}) {
        SCOPED_TRACE(body ? "the body's columns" : "a box of columns");
        std::map<std::string, int> words;
        const KindWords run{words};
        const std::string kept = "<p style='break-inside: avoid'>" + run('b', 209, 259) + " <span class='sn'>" +
                                 run('n', 260, 266) + "</span> " + run('b', 370, 439) + "</p>";
        const std::string after = "<p>" + run('b', 500, 519) + "</p>";
        expectWordsOnceUnreported(body ? kept + after : "<div class='cols'>" + kept + "</div>" + after,
                                  body ? style + " body { column-count: 2; column-gap: 12pt }" : style, words);
    }
}

// The rest of a footnote cut at the foot of a wide first page is laid out again from its cut at the width of the
// narrower pages after it, whether the cut falls in a paragraph, a list or a box: each word stands once, and none
// past the page's edge. Mended: the rest kept the lines of the first page, and its words ran off the narrow ones.
TEST_F(CssWordsOnce, TheRestOfAFootnoteCutOnAWideFirstPageIsLaidOutAtTheNarrowerWidth)
{
    const std::string style = "@page { size: 200pt 400pt; margin: 20pt } @page :first { size: 400pt 200pt }"
                              " body { margin: 0; font: 10pt/12pt 'Liberation Serif' } .fn { float: footnote }"
                              " ul { margin: 0; padding-left: 12pt } .box { border: 0.5pt solid black }";
    const struct
    {
        const char* what;
        const char* open; // the footnote's words stand in this, cut into blocks of ten (null: one block)
        const char* item;
        const char* close;
    } cases[] = {
        {"a paragraph", nullptr, nullptr, nullptr},
        {"a list", "<ul>", "li", "</ul>"},
        {"a box", "<div class='box'>", "div", "</div>"},
    };
    for (const auto& c : cases) {
        std::map<std::string, int> words;
        const Words run{words};
        std::string note;
        if (!c.open) {
            note = "<div>" + run(101, 300) + "</div>";
        } else {
            note = c.open;
            for (int i = 101; i <= 300; i += 10)
                note += std::string("<") + c.item + ">" + run(i, i + 9) + "</" + c.item + ">";
            note += c.close;
        }
        const std::string body =
            "<div>" + run(1, 30) + " <span class='fn'>" + note + "</span> " + run(31, 40) + "</div>";
        std::map<std::string, int> shown;
        const int pages = pullCountingWords(body, style, 100, shown, [&](Area& page, const WordCounts&) {
            const float pageWidth = page.getIPDimRange().value;
            for (Area* text : areasNamed(&page, name::Text)) {
                const ZuAreaRect placed = text->getPageRect(); // x, y, width, height
                EXPECT_LE(float(placed.left) + float(placed.right), pageWidth + 0.01f)
                    << c.what << ", page " << page.getAbsPageNumber();
            }
        });
        EXPECT_EQ(pages, 2) << c.what;
        EXPECT_EQ(shown, words) << c.what;
    }
}

// A footnote sent on whole from a wide first page, where its call stays in a line beside a float that leaves it no
// room (the footnote before it, cited in the same line, takes the last of it), is laid out again at the width of
// the narrower page it goes on to, whether it holds a paragraph or a list. Mended: only the rest of a footnote cut
// on the page before was laid out again, and the whole one kept the lines of the first page, past the narrow one's
// edge.
TEST_F(CssWordsOnce, AFootnoteSentOnWholeFromAWideFirstPageIsLaidOutAtTheNarrowerWidth)
{
    const std::string style = "@page { size: 200pt 400pt; margin: 20pt } @page :first { size: 400pt 200pt }"
                              " body { margin: 0; font: 10pt/12pt 'Liberation Serif' } .fn { float: footnote }"
                              " ul { margin: 0; padding-left: 12pt }";
    for (const bool list : {false, true}) {
        SCOPED_TRACE(list ? "a list" : "a paragraph");
        std::map<std::string, int> words;
        const Words run{words};
        std::string note;
        if (list) {
            note = "<ul>";
            for (int i = 101; i <= 130; i += 10)
                note += "<li>" + run(i, i + 9) + "</li>";
            note += "</ul>";
        } else {
            note = run(101, 130);
        }
        const std::string body = "<div><span style='float: left; width: 100pt; height: 136pt'>" + run(1, 4) +
                                 "</span> " + run(51, 52) + " <span class='fn'>" + run(91, 92) + "</span> " +
                                 run(53, 54) + " <span class='fn'>" + note + "</span> " + run(55, 56) + "</div>";
        std::map<std::string, int> shown;
        int widthsChecked = 0;
        const int pages = pullCountingWords(body, style, 100, shown, [&](Area& page, const WordCounts&) {
            const float pageWidth = page.getIPDimRange().value;
            for (Area* text : areasNamed(&page, name::Text)) {
                const ZuAreaRect placed = text->getPageRect(); // x, y, width, height
                EXPECT_LE(float(placed.left) + float(placed.right), pageWidth + 0.01f)
                    << "page " << page.getAbsPageNumber();
                ++widthsChecked;
            }
        });
        EXPECT_EQ(pages, 2);
        EXPECT_EQ(shown, words);
        EXPECT_GT(widthsChecked, 0);
    }
}

// Mended: a footnote whose rest is a table stood whole on the next page, past its foot, and no page came after it:
// the walk of the footnote's lines steps over a table whole, so no room was short of the rest and nothing cut it.
TEST_F(CssWordsOnce, TheRestOfAFootnoteThatIsATableIsCutBetweenItsRowsAtEachPageFoot)
{
    const std::string style = "@page { size: 300pt 400pt; margin: 20pt }"
                              " body { margin: 0; font: 10pt/12pt 'Liberation Serif' } .fn { float: footnote }";
    std::map<std::string, int> words;
    const Words run{words};
    std::string table = "<table style='width: 100%'>";
    for (int row = 0; row < 20; ++row) {
        const int first = 101 + row * 20;
        table += "<tr><td>" + run(first, first + 5) + "</td><td>" + run(first + 6, first + 19) + "</td></tr>";
    }
    table += "</table>";
    const std::string body = "<div>" + run(1, 40) + " <span class='fn'><div>" + run(81, 85) + "</div>" + table +
                             "</span> " + run(41, 60) + "</div>";
    std::map<std::string, int> shown;
    const int pages = pullCountingWords(
        body, style, 20, shown, [](Area& page, const WordCounts&) { expectEndsAboveTheFoot(page, name::Line); });
    EXPECT_GE(pages, 3);
    EXPECT_EQ(shown, words);
}

// Mended: a table in the body's two columns whose first row runs on over pages, the second row citing a footnote. The
// whole table is laid out before it is cut, so the footnote stood on the first page while the row was cut there:
// its room was kept free below both columns of every page the row passed, each cut two thirds down, until the row
// citing it came. A footnote cited farther down its column than the page's columns can hold now takes no room
// while the rows above it are cut: those pages are as full as without it.
TEST_F(CssWordsOnce, AFootnoteCitedInALaterRowLeavesTheRowsRunningOnBeforeItTheirRoom)
{
    const std::string style = "@page { size: 360pt 300pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Sans'; font-size: 11pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 12pt } .fn { float: footnote } table { border-collapse: collapse; "
                              "width: 100% } td { border: 0.5pt solid black; padding: 2pt }";
    const auto table = [](const KindWords& run, bool footnote) {
        return "<table><tr><td>" + run('t', 1, 11) + "</td><td>" + run('t', 12, 400) + "</td></tr><tr><td>" +
               run('t', 401, 404) + "</td><td>" + run('t', 405, 413) +
               (footnote ? " <span class='fn'>" + run('f', 414, 435) + "</span>" : std::string()) +
               "</td></tr><tr><td>" + run('t', 436, 441) + "</td><td>" + run('t', 442, 446) + "</td></tr></table>";
    };
    std::map<std::string, int> plainWords;
    std::map<std::string, int> plainShown;
    const std::vector<int> plain = linesByPage(table(KindWords{plainWords}, false), style, plainShown);
    ASSERT_EQ(plainShown, plainWords);

    std::map<std::string, int> words;
    std::map<std::string, int> shown;
    const std::vector<int> lines = linesByPage(table(KindWords{words}, true), style, shown);
    EXPECT_EQ(shown, words);
    // The first row fills the pages before the last two as it does without the footnote (cut short, a page showed
    // two thirds of its lines).
    ASSERT_GT(plain.size(), 4U);
    ASSERT_GE(lines.size(), plain.size());
    for (std::size_t page = 0; page + 2 < plain.size(); ++page)
        EXPECT_EQ(lines[page], plain[page]) << "page " << page + 1;
}

// Mended: a paragraph in a box of the other direction citing a footnote taller than the page, in the body's columns.
// The box is a viewport with a break allowed before it, and the footnote area, finding its room below no break of
// the box's own flow, took its whole content: the body's columns had no room left and were never cut, one line in
// each on the first page, all the rest in one column of the next, past the body's foot and on no page. The room is
// now measured from the first break of the flow the box stands in, as it is for the same paragraph outside the box.
TEST_F(CssWordsOnce, AFootnoteCitedInABoxOfTheOtherDirectionLeavesTheBodysColumnsTheirRoom)
{
    const std::string style = "@page { size: 360pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Sans'; font-size: 10pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 6pt } .fn { float: footnote }";
    for (const char* direction : {"rtl", "ltr"}) {
        SCOPED_TRACE(direction);
        std::map<std::string, int> words;
        const KindWords run{words};
        const std::string body = "<p>" + run('b', 1, 150) + "</p><div style='direction: " + direction + "'><p>" +
                                 run('r', 151, 200) + " <span class='fn'>" + run('f', 201, 450) + "</span> " +
                                 run('r', 451, 500) + "</p></div><p>" + run('b', 501, 580) + "</p>";
        expectWordsOnceUnreported(body, style, words);
    }
}

// Mended: a side float at the end of a cell's text, cut at the foot of the page, went on with the lines that hold its
// anchor when the row was laid out again with less room, and was made again whole beside them; the rest cut from
// it stood on at the top of the cell's next piece, over the float made again, and its words were there twice.
TEST_F(CssWordsOnce, AFloatCutInACellIsMadeOnceWhereItsAnchorGoesOn)
{
    const std::string style =
        "@page { size: 595pt 420pt; margin: 50pt 56pt } body { margin: 0; font: 11pt/1.3 'DejaVu Sans' }"
        " .fn { float: footnote } ::footnote-call { content: '[' counter(footnote) ']'; font-size: 6pt;"
        " vertical-align: super } ::footnote-marker { content: counter(footnote) '. ' }"
        " table { border-collapse: collapse; width: 100% } td, th { border: 0.5pt solid black; padding: 2pt }";
    const std::string body =
        "<table><thead><tr><th>z0</th><th>z1</th><th>z2</th><th>z3</th></tr></thead><tfoot><tr><td>zf0</td><td>zf"
        "1</td><td>zf2</td><td>zf3</td></tr></tfoot><tbody><tr><td>wt1096x </td><td>wt1112x </td><td>wt1119x </td"
        "><td>wt1122x wt1123x wt1124x wt1125x wt1126x wt1127x wt1128x wt1129x </td></tr><tr><td>wt1139x</td><td>w"
        "t1143x</td><td>wt1145x wt1146x</td></tr><tr><td>wt1155x </td><td>wt1432x wt1433x wt1434x wt1435x wt1436x"
        " wq9004x</td><td>wt1592x </td><td>wt1602x</td></tr><tr><td>wt1603x </td><td>wt1615x wt1616x wt1617x wq90"
        "07x</td><td rowspan=\"3\">wt1622x wt1623x</td><td>wt1624x wt1625x </td></tr><tr><td>wt1635x wt1636x </td"
        "><td>wt1647x wt1648x wt1649x wt1650x wt1651x</td><td>wt1657x wt1658x wt1659x </td></tr><tr><td>wt1666x w"
        "t1667x</td><td>wt1669x </td><td rowspan=\"2\">wq9009x wt1694x wt1695x wt1696x wt1697x wt1698x wt1699x </"
        "td></tr><tr><td>wt1782x wt1783x</td><td>wt1784x</td><td>wt1852x wt1853x wt1854x wt1855x wt1856x wt1857x "
        "wt1858x wt1859x wt1860x wq9012x</td></tr><tr><td>wt1938x wt1939x wt1940x wt1941x wt1942x wt1943x wt1944x"
        "</td><td>wt1948x </td><td>wt1954x</td></tr><tr><td>wt2064x wt2065x wt2066x wt2067x wt2068x wt2069x wt207"
        "0x wt2071x wt2072x wt2073x wt2074x wt2075x wt2076x wt2077x wt2078x wt2079x wt2080x wt2081x wt2082x wt208"
        "3x wt2084x wt2085x wt2086x wt2087x wt2088x wt2089x wt2090x wt2091x wt2092x wt2093x wt2094x wt2095x wt209"
        "6x wt2097x wt2098x wt2099x <span style=\"float: right; width: 40%; display: block; border: 0.5pt solid g"
        "ray\">ws2100x ws2101x </span></td><td>wt2110x wt2111x wt2112x wt2113x wt2114x wt2115x <span class=\"fn\""
        ">wf2250x </span></td><td>wt2470x wt2471x wq9023x</td><td>wt2564x wt2565x wq9024x</td></tr><tr><td colspa"
        "n=\"3\">wt2627x</td><td>wt2632x wt2633x wt2634x</td></tr><tr><td colspan=\"3\">wt2638x wq9025x</td><td>w"
        "q9026x wq9027x wq9028x wt2686x wt2687x wt2688x wt2689x wt2690x wq9029x</td></tr></tbody></table>";
    std::map<std::string, int> words;
    const std::regex word("w[a-z][0-9]+x");
    for (std::sregex_iterator at(body.begin(), body.end(), word), end; at != end; ++at)
        words[at->str()] = 1;
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a line sent on with a side float taller than the page, in a box of columns whose paragraph after it cites
// a footnote, above a bottom column float taller than the room the side float leaves. Each page made for them again
// was left holding only the empty pieces of the box, and such a page counted as one keeping something, so the guard
// on re-layouts that make pages without getting further never stopped them, and pages were made without end. Once
// the guard gave up, forty pages were empty before the text, and the column float's words stood on none. The cause
// was the break before the line at the top of the first column: the footnote cited below it, which goes on with
// what that break sends on, made the break a candidate there, as the column float waiting for the next column was
// taken for a float that stays. A float waiting for the next column or page goes on whatever the break: the line
// stays at the top of the first column, overflowing, and the column float, as tall as it is, heads the next page.
TEST_F(CssWordsOnce, ALineWithAFloatTallerThanThePageStaysAtTheTopOfTheFirstColumn)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    std::map<std::string, int> floatWords;
    const KindWords floatRun{floatWords};
    const std::string style = "@page { size: 360pt 842pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'DejaVu Sans'; font-size: 8pt; line-height: 1.3 } .fn { float: footnote }";
    const std::string body = "<div style='columns: 2; column-gap: 12pt'><p>" + run('c', 886, 887) +
                             " <span style='float: right; width: 50%; height: 800pt; display: block'></span></p>"
                             "<p><span class='fn'>" +
                             run('f', 1, 1) + "</span></p><div style='float: bottom column'>" +
                             floatRun('p', 1046, 1345) + "</div></div>";
    std::map<std::string, int> shown = wordsAsHandedOut(body, style);
    EXPECT_EQ(pagesHandedOut, 2);
    EXPECT_EQ(pagesShowingNoWord, 0);
    std::map<std::string, int> floatShown;
    for (auto entry = shown.begin(); entry != shown.end();)
        if (floatWords.contains(entry->first)) {
            floatShown.insert(*entry);
            entry = shown.erase(entry);
        } else {
            ++entry;
        }
    EXPECT_EQ(shown, words);
    // The float's words in sight are its first ones, each once; the rest run past the foot of the page.
    for (int i = 1046; i < 1246; ++i)
        EXPECT_EQ(floatShown["wp" + std::to_string(i) + "x"], 1) << i;
    for (const auto& [word, count] : floatShown)
        EXPECT_EQ(count, 1) << word;
}

// Mended: a side float cut over pages beside the text of two columns, whose cut a re-layout took back, was joined
// with its rest and given the extent of all it held then. Each later cut of it handed that extent on to the rest,
// however few lines the rest kept: on the page of its last lines the end float stood 741pt tall in a body of 172pt,
// and the last word of a left float below it stood past the page's foot.
TEST_F(CssWordsOnce, ASideFloatJoinedAgainByAReLayoutKeepsOnlyTheExtentOfItsLinesInItsLastPiece)
{
    const std::string style =
        "@page { size: 420pt 240pt; margin: 34pt 56pt } @page :first { margin-top: 50pt }"
        " @page :left { margin-left: 66pt } body { margin: 0; font: 10pt/1.3 'Liberation Sans'; column-count: 2;"
        " column-gap: 6pt } .fn { float: footnote } .kt { break-inside: avoid }"
        " .side { display: block; border: 0.5pt solid gray }";
    std::map<std::string, int> words;
    const KindWords kindWords{words};
    // Each run ends with a space, as the generated document that showed it had one after every word.
    const auto run = [&kindWords](char kind, int first, int last) { return kindWords(kind, first, last) + " "; };
    const std::string body = "<p style=\"break-before: column\">" + run('b', 28, 84) +
                             "<span class=\"side\" style=\"float: end; width: 30%\">" + run('s', 85, 174) + "</span>" +
                             run('b', 175, 238) + "<span class=\"side\" style=\"float: left; width: 50%\">" +
                             run('s', 239, 253) + "</span></p><p class=\"kt\">" + run('b', 254, 279) + "</p><p>" +
                             run('b', 280, 423) + "<span class=\"fn\">" + run('f', 424, 463) + "</span></p>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a short paragraph, then a list whose items cite a footnote of a line and, at the end of the last item, a
// footnote longer than the page. Both footnotes are made while the body's set still stands in its first column,
// before it is cut, the first call seventeen lines down. The room of the footnotes was measured below the first
// break of that column's text, two lines from its top, far above the calls: the page's columns were cut there, two
// lines each, and both footnotes went on with the list to the next page. The room is now what the text down to
// each call leaves, spread over the columns: the page keeps the list, both calls and the first lines of the long
// footnote.
TEST_F(CssWordsOnce, FootnotesCitedInTheBodysColumnsBeforeTheyAreCutTakeTheRoomBelowTheTextOfTheirCalls)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 420pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family: "
                              "'Liberation Serif'; font-size: 8pt; line-height: 1.3; column-count: 2; "
                              "column-gap: 20pt } .fn { float: footnote }";
    const std::string body = "<p>" + run('b', 1, 20) + "</p><ul><li>" + run('l', 367, 389) + "</li><li>" +
                             run('l', 390, 416) + " <span class='fn'>" + run('f', 417, 427) + "</span></li><li>" +
                             run('l', 428, 466) + " <span class='fn'>" + run('f', 467, 717) + "</span></li></ul><p>" +
                             run('b', 718, 741) + "</p>";
    std::map<std::string, int> shown;
    const std::vector<int> lines = linesByPage(body, style, shown);
    EXPECT_EQ(shown, words);
    // Fourteen lines in each column and four of footnotes; the long footnote's rest fills the next two pages.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_GE(lines[0], 30);
}

// Mended: an end float cut over pages beside the text of two columns and a left float at the end of its paragraph,
// which ends on the page the left float begins, below a column float. Cut at the foot of the next page's first column,
// whose text had all gone on to the second, the rests of both floats were held for a re-layout reserved for that
// column, which makes no float anchored before it again: on their next page nothing cut them, the end float's rest
// stood whole past the foot and the left float's rest below it, off the page.
TEST_F(CssWordsOnce, TheRestsOfSideFloatsInAColumnWhoseTextWentOnAreCutAtItsFoot)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style =
        "@page { size: 420pt 240pt; margin: 34pt 56pt } @page :first { margin-top: 50pt }"
        " @page :left { margin-left: 66pt } body { margin: 0; font: 10pt/1.3 'Liberation Sans'; column-count: 2;"
        " column-gap: 6pt; column-fill: balance } .fn { float: footnote }"
        " .side { display: block; border: 0.5pt solid gray }";
    const std::string body = "<div style='float: bottom column; border: 0.5pt solid gray'>" + run('p', 15, 27) +
                             "</div><p style='break-before: column'>" + run('b', 28, 84) +
                             "<span class='side' style='float: end; width: 30%'>" + run('s', 85, 174) + "</span> " +
                             run('b', 175, 238) + "<span class='side' style='float: left; width: 50%'>" +
                             run('s', 239, 253) + "</span></p><p>" + run('b', 280, 423) + " <span class='fn'>" +
                             run('f', 424, 463) + "</span></p>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// The rest of a side note in the same place, a column whose text all went on, still waits for the re-layout
// reserved there: cut at the column's foot, its rest went on from the page, which then held no word.
TEST_F(CssWordsOnce, TheRestOfASideNoteInAColumnWhoseTextWentOnLeavesNoPageEmpty)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 420pt 240pt; margin: 50pt 56pt } body { margin: 0; font: 10pt/1.3"
                              " 'Liberation Sans'; column-count: 2; column-gap: 12pt } .fn { float: footnote }"
                              " .sn { float: sidenote; font-size: 6pt }";
    const std::string body =
        "<p style='break-before: column'>" + run('b', 1, 9) + "</p><div style='column-span: all'>" + run('b', 10, 30) +
        " <span class='fn'>" + run('f', 31, 214) + "</span> " + run('b', 215, 237) + " <span class='sn'>" +
        run('n', 238, 256) + "</span> " + run('b', 257, 271) + "</div><div style='column-span: all'>" +
        run('b', 925, 947) + " <span class='fn'>" + run('f', 948, 982) + "</span> " + run('b', 983, 1006) +
        " <span class='fn'>" + run('f', 1007, 1044) + "</span></div>";
    EXPECT_EQ(wordsAsHandedOut(body, style), words);
    EXPECT_EQ(pagesShowingNoWord, 0);
}

// Mended: a box of columns whose paragraph kept together holds a side note and a footnote, and whose next paragraph,
// after a page break, anchors a side float taller than the page before a top float of the box. A page was asked for
// again at the end of one object, inside the re-layout of the same page, each turn alike, until the nesting cap
// refused the next request and reported an overflow of the box that nothing had. The
// round now ends at its eighth turn with the same pages: only the areas that run past the foot are reported, each by
// its extent.
TEST_F(CssWordsOnce, ARoundOfReLayoutsOnOnePageEndsWithoutAReportOnTheBox)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 360pt 300pt; margin: 50pt 56pt } body { margin: 0; font: 10pt/1.3"
                              " 'Liberation Serif' } .fn { float: footnote } .sn { float: sidenote; font-size: 6pt }";
    const std::string body =
        "<div style='columns: 2; column-gap: 12pt'><p style='break-inside: avoid'>" + run('c', 995, 1130) +
        " <span class='sn'>" + run('n', 1131, 1144) + "</span> " + run('c', 1145, 1152) + " <span class='fn'>" +
        run('f', 1153, 1157) + "</span> " + run('c', 1158, 1179) + "</p><p style='break-before: page'>" +
        run('c', 1180, 1197) +
        " <span style='float: right; width: 30%; height: 1200pt; display: block; border: 0.5pt solid gray'>" +
        run('s', 1198, 1206) + "</span> " + run('c', 1207, 1211) +
        "</p><div style='float: top; border: 0.5pt solid gray'>" + run('p', 1212, 1228) + "</div></div>";
    std::vector<ZuCommonNS::ZuError> reports;
    EXPECT_EQ(wordsAsDrawnWithReports(body, style, reports), words);
    EXPECT_GT(overflowCount(reports), 0);
    for (const ZuCommonNS::ZuError& report : reports)
        EXPECT_NE(utf8(report.getMessage()).find("pt)"), std::string::npos) << utf8(report.getMessage());
}

// Mended: a right-to-left box first in a body of two columns, its paragraph citing a side note and then a long
// footnote. The note stands in the box's own flow, in the page margin at the box's end side, and goes on from page to
// page; the lines beside its pieces, once moved past floats, probed first for a place clear of both sides, which the
// note's piece refused though it takes no room from them: each page's first column sent its one line below the whole
// rest of the note, far past the foot, and those words stood on no page.
TEST_F(CssWordsOnce, ALineBesideASideNoteGoingOnInTheMarginIsNotSentBelowItsRest)
{
    std::map<std::string, int> words;
    const KindWords run{words};
    const std::string style = "@page { size: 360pt 240pt; margin: 24pt 56pt } body { margin: 0; font-family:"
                              " 'Liberation Sans'; font-size: 10pt; line-height: 1.3; column-count: 2; column-gap:"
                              " 6pt } .fn { float: footnote } .sn { float: sidenote; font-size: 6pt }";
    const std::string body = "<div style='direction: rtl'><p>" + run('r', 1153, 1259) + " <span class='sn'>" +
                             run('n', 1260, 1400) + "</span> " + run('r', 1401, 1512) + " <span class='fn'>" +
                             run('f', 1513, 1765) + "</span> " + run('r', 1766, 1810) + "</p></div>";
    EXPECT_EQ(wordsAsDrawn(body, style), words);
}

// Mended: a table whose header row repeats above a row whose first cell holds a column top float and a side float,
// and whose second cell holds a bottom float, with a paragraph after the table. The reserved re-layout of the second
// page made the row again; the float's end in it asked for its cell to be laid out again, and the split that
// followed reserved the page's re-layout once more. The two requests took turns at two places, and each reset the
// cap on repeats, which counted requests at one place only: formatting never ended. Turns of two places count as
// repeats now, and the layout reached stays.
TEST_F(CssWordsOnce, TwoReLayoutsTakingTurnsOnOnePageEnd)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 300pt 400pt; margin: 49pt 64pt; @footnote { font-size: 7pt; "
        "line-height: 9pt } @sidenote { float: end; width: 59pt; -zu-float-offset-x: 0; margin: 0; font-size: "
        "7pt; line-height: 9pt } } @page wide { size: 480pt 640pt; margin: 36pt } body { margin: 0; font: "
        "10pt/14pt 'DejaVu Serif'; } p { margin: 0 0 4pt 0 } h3 { font-size: 11pt; margin: 0 0 4pt 0; "
        "break-after: avoid } .fn { float: footnote; font-size: 8pt; line-height: 10pt } .sn { float: sidenote; "
        "font-size: 7pt } ::footnote-call { content: '[' counter(footnote) ']' } ::footnote-marker { content: "
        "'[' counter(footnote) '] '; list-style-position: inside } ::sidenote-call { content: '(' "
        "counter(sidenote) ')' } ::sidenote-marker { content: '(' counter(sidenote) ') '; list-style-position: "
        "inside } table { width: 100%; margin-bottom: 6pt } td, th { border: 0.5pt solid black; padding: 2pt; "
        "vertical-align: top } ul, ol { margin: 0 0 4pt 0; padding-left: 20pt }</style><table "
        "style=\"border-collapse: separate\"><thead><th> </th></thead><td>tc1w2 tc1w3 tc1w4 tc1w5 tc1w6 tc1w7 "
        "tc1w8 tc1w9 tc1w10 tc1w11 tc1w12 tc1w13 tc1w14 tc1w15 tc1w16 tc1w17 tc1w18 tc1w19 tc1w20 tc1w21 tc1w22 "
        "tc1w23 tc1w24 <span class=\"pf\" style=\"-zu-float: top column\">fl2w31 fl2w32 fl2w33 fl2w34 fl2w35 fl2w36 "
        "fl2w37 fl2w38 fl2w39 fl2w40 fl2w41 fl2w42 fl2w43 fl2w44 fl2w45 fl2w46 fl2w47 fl2w48 fl2w49 fl2w50 "
        "fl2w51 fl2w52 fl2w53 fl2w54 fl2w55 fl2w56 fl2w57 fl2w58 fl2w59 fl2w60 fl2w61 fl2w62 fl2w63 "
        "fl2w64</span> tc1w25 tc1w26 tc1w27  tc1w28 sf2w4 sf2w5 sf2w6 sf2w7 sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 "
        "sf2w13 sf2w14  tc1w29 tc1w30 tc1w31 tc1w32</td><td>tc2w1 <span class=\"pf\" style=\"float: bottom\">fl4w1 "
        "fl4w2 fl4w3 fl4w4 fl4w5 fl4w6 fl4w7 fl4w8</span> tc2w2 tc2w3 tc2w4 tc2w5 tc2w6 tc2w7 tc2w8 tc2w9 tc2w10 "
        "tc2w11 tc2w12 tc2w13 tc2w14 tc2w15</td></table><p>rt1w1 rt1w2</p></html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
    EXPECT_EQ(pagesHandedOut, 2);
}

// Mended: a side float in a table cell, cut at the page foot, whose row is laid out again, so that its first piece and
// its rest stand in the cell's flow together. The next cut took both out, for the cell's re-layout to make the float
// again beside its anchor, and neither marked the object as having no area: the first piece went on in a next piece
// and the rest was a copy. Met again, the float took itself for one standing elsewhere and made nothing, its words on
// no page. Taken out with its rest, the first piece marks the object. The second document, a header row above the
// cell, the float made again ran in a round of re-layouts that never ended.
TEST_F(CssWordsOnce, ASideFloatInACellTakenOutWithItsRestByACutIsMadeAgain)
{
    const std::string head =
        "<!DOCTYPE html><html><style>@page { size: 300pt 400pt; margin: 49pt 64pt; @footnote { font-size: 7pt; "
        "line-height: 9pt } @sidenote { float: end; width: 59pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; "
        "line-height: 9pt } } body { font: 10pt/14pt 'DejaVu Serif' }";
    const char* const documents[] = {
        "</style><table><td>tc1w4 tc1w5 tc1w6 tc1w7 tc1w8 tc1w9 tc1w10 tc1w11 tc1w12 tc1w13 tc1w14 tc1w15 tc1w16 "
        "tc1w17 tc1w18 tc1w19 tc1w20 tc1w21 tc1w22 tc1w23 tc1w24 <span style=\"-zu-float: top column\">fl2w20 "
        "fl2w21 fl2w22 fl2w23 fl2w24 fl2w25 fl2w26 fl2w27 fl2w28 fl2w29 fl2w30 fl2w31 fl2w32 fl2w33 fl2w34 fl2w35 "
        "fl2w36 fl2w37 fl2w38 fl2w39 fl2w40 fl2w41 fl2w42 fl2w43 fl2w44 fl2w45 fl2w46 fl2w47 fl2w48 fl2w49 "
        "fl2w50 fl2w51 fl2w52 fl2w53 fl2w54 fl2w55 fl2w56 fl2w57 fl2w58 fl2w59 fl2w60 fl2w61 fl2w62 fl2w63 "
        "fl2w64</span> tc1w27  tc1w28 <span style=\"float: right; width: 88pt\">sf2w1 sf2w2 sf2w3 sf2w4 sf2w5 "
        "sf2w6 sf2w7 sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 sf2w13 sf2w14 fn4w1 fn4w2 fn4w3 fn4w4 fn4w5</span> tc1w29 "
        "tc1w30 tc1w31 tc1w32</td><td> <span style=\"float: bottom\">fl4w8</span> tc2w6 tc2w7 tc2w8 tc2w9 tc2w10 "
        "tc2w11 tc2w12 tc2w13 tc2w14 tc2w15</td></table></html>",
        " td, th { padding: 2pt }</style><table><thead><th> </th></thead><td>tc1w3 tc1w4 tc1w5 tc1w6 tc1w7 tc1w8 "
        "tc1w9 tc1w10 tc1w11 tc1w12 tc1w13 tc1w14 tc1w15 tc1w16 tc1w17 tc1w18 tc1w19 tc1w20 tc1w21 tc1w22 tc1w23 "
        "tc1w24 <span style=\"-zu-float: top column\">fl2w39 fl2w40 fl2w41 fl2w42 fl2w43 fl2w44 fl2w45 fl2w46 "
        "fl2w47 fl2w48 fl2w49 fl2w50 fl2w51 fl2w52 fl2w53 fl2w54 fl2w55 fl2w56 fl2w57 fl2w58 fl2w59 fl2w60 fl2w61 "
        "fl2w62 fl2w63</span> tc1w25 tc1w26 tc1w27  tc1w28 <span style=\"float: right\">sf2w4 sf2w5 sf2w6 sf2w7 "
        "sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 sf2w13 sf2w14 </span> tc1w30 tc1w31 tc1w32</td><td> <span "
        "style=\"float: bottom\">fl4w8</span> tc2w3 tc2w4 tc2w5 tc2w6 tc2w7 tc2w8 tc2w9 tc2w10 tc2w11 tc2w12 "
        "tc2w13 tc2w14 tc2w15</td></table><p>rt1w2</p></html>",
    };
    for (const char* const rest : documents) {
        SCOPED_TRACE(std::string(rest).substr(0, 40));
        formatter = nullptr;
        std::map<std::string, int> words;
        EXPECT_EQ(generatedWordsAsDrawn(head + rest, words), words);
    }
}

// Mended: a footnote cited in a side float of a cell spanning three rows, which the cell's cut at the page foot
// took out for the cell's re-layout to make again beside its anchor. A re-layout from the page's end ran first, took
// back what followed the anchor, and dropped the footnote as one whose citation stood on no page; the float then
// came back beside its anchor, which stood, and nothing made the footnote again. A footnote cited in such a float
// stays while the float's anchor stands.
TEST_F(CssWordsOnce, AFootnoteInASideFloatTakenOutOfASplitCellStaysWithTheFloat)
{
    const std::string html =
        "<!DOCTYPE html>"
        "<html><style>@page { size: 500pt 300pt; margin: 51pt 57pt; @footnote { font-size: 7pt; line-height: 9pt "
        "} @sidenote { float: end; width: 43pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: "
        "9pt } } body { margin: 0; font: 10pt/14pt 'DejaVu Sans' } .fn { float: footnote }</style><table> "
        "<td>tc2w3</td><td rowspan=\"3\">   tc3w10 tc3w11 tc3w12  tc3w15 tc3w16 tc3w17 tc3w18 tc3w19  tc3w20 "
        "tc3w21 tc3w22 tc3w23 tc3w24 tc3w25 tc3w26 tc3w27 tc3w28 tc3w29 <span style=\"float: end; width: "
        "82pt\">sf3w10 sf3w11 sf3w12 sf3w13 sf3w14 sf3w15 sf3w16 sf3w17 sf3w18 sf3w19 sf3w20 sf3w21 sf3w22 sf3w23 "
        "sf3w24</span> tc3w30 tc3w31 tc3w32  tc3w33 tc3w34 tc3w35 <span style=\"float: right\"> <span "
        "class=\"fn\">fn2w1</span></span> tc3w36</td><tr>tc5w3 tc5w4 tc5w5 tc5w6 tc5w7 tc5w8 tc5w9 tc5w10 tc5w11 "
        "tc5w12  tc5w14</tr><td>tc13w1 tc13w2 tc13w3  tc13w4 tc13w5 tc13w6 tc13w7 tc13w8 tc13w9 <span "
        "class=\"fn\"> </span> </td></table></html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
}

// Mended: a cell's line that begins with the anchors of a side float and of a side note whose call comes before the
// float, both gone to the line's front ahead of the text before them. A re-layout of the cell took the float for one
// belonging before that text, as the note's anchor after it belongs to the page and tells nothing of the order, and
// restarted at the float's anchor: the text after it in the line was taken back and never made again.
TEST_F(CssWordsOnce, ASideFloatAnchoredAfterASideNoteInACellKeepsTheTextBeforeIt)
{
    const std::string html =
        "<!DOCTYPE html>"
        "<html><style>@page { size: 500pt 300pt; margin: 51pt 57pt; @footnote { font-size: 7pt; line-height: 9pt "
        "} @sidenote { float: end; width: 43pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: "
        "9pt } } body { font: 10pt/14pt 'DejaVu Sans' } .fn { float: footnote } .sn { float: sidenote "
        "}</style><table><td>tc3w1  tc3w2 tc3w3  tc3w13 tc3w14  tc3w15 tc3w16 tc3w17 tc3w18 tc3w19  tc3w20 "
        "tc3w21 tc3w22 tc3w23 tc3w24 tc3w25 tc3w26 tc3w27 tc3w28 tc3w29 <span style=\"float: end; width: "
        "82pt\">sf3w8 sf3w9 sf3w10 sf3w11 sf3w12 sf3w13 sf3w14 sf3w15 sf3w16 sf3w17 sf3w18 sf3w19 sf3w20 sf3w21 "
        "sf3w22 sf3w23 sf3w24</span> tc3w30 tc3w31 tc3w32 <span class=\"sn\"> </span> tc3w33 tc3w34 tc3w35 <span "
        "style=\"float: right\"> <span class=\"fn\">fn2w1</span></span> tc3w36</td><td>tc13w1 tc13w2 tc13w3 <span "
        "style=\"float: bottom\">fl3w19 fl3w20 fl3w21 fl3w22 fl3w23</span>  </td></table></html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
}

// Mended: a side float of a cell, citing a footnote, that the cell's cut at the page foot took out of the cell's next
// piece for its re-layout to make again beside its anchor. A re-layout's take-back removed that piece, the anchor
// standing in the piece before, and the float went with the piece: nothing made it again, and the footnote's words
// were on no page. The float comes back in the piece of the cell that holds its anchor. (The bottom float of the
// other cell runs past the page's foot, whose words are not counted here.)
TEST_F(CssWordsOnce, ASideFloatTakenOutOfACellsPieceThatATakeBackRemovedComesBack)
{
    const std::string html =
        "<!DOCTYPE html>"
        "<html><style>@page { size: 500pt 300pt; margin: 51pt 57pt; @footnote { font-size: 7pt; line-height: 9pt "
        "} @sidenote { float: end; width: 43pt; -zu-float-offset-x: 0; margin: 0; font-size: 7pt; line-height: "
        "9pt } } body { font: 10pt/14pt 'DejaVu Sans' } .fn { float: footnote } .sn { float: sidenote "
        "}</style><table><td>tc3w1  tc3w2 tc3w3  tc3w13 tc3w14  tc3w15 tc3w16 tc3w17 tc3w18 tc3w19  tc3w20 "
        "tc3w21 tc3w22 tc3w23 tc3w24 tc3w25 tc3w26 tc3w27 tc3w28 tc3w29 <span style=\"float: end; width: "
        "82pt\">sf3w8 sf3w9 sf3w10 sf3w11 sf3w12 sf3w13 sf3w14 sf3w15 sf3w16 sf3w17 sf3w18 sf3w19 sf3w20 sf3w21 "
        "sf3w22 sf3w23 sf3w24</span> tc3w30 tc3w31 tc3w32 <span class=\"sn\"> </span> tc3w33 tc3w34 tc3w35 <span "
        "style=\"float: right\"> <span class=\"fn\">fn2w1</span></span> tc3w36</td><td>tc13w1 tc13w2 tc13w3 <span "
        "style=\"float: bottom\">fl3w19 fl3w20 fl3w21 fl3w22 fl3w23 fl3w24 fl3w25 fl3w26 fl3w27 fl3w28 "
        "fl3w29</span>  </td></table></html>";
    std::map<std::string, int> words;
    std::map<std::string, int> shown = generatedWordsAsDrawn(html, words);
    for (int i = 19; i <= 29; ++i) {
        words.erase("fl3w" + std::to_string(i));
        shown.erase("fl3w" + std::to_string(i));
    }
    EXPECT_EQ(shown, words);
}

// A top column float kept with its anchor, cited in a table row that may not break and that is taller with the float
// than a column, gives way once its anchor's row stands at the head of a column no higher than before: each break
// before the anchor took the row to the head of the next column, where the float stood over it the same way, and the
// document went on column after column (45 pages, nearly all empty, and the re-layouts given up, 14850).
TEST_F(CssWordsOnce, AKeptColumnFloatInARowThatMayNotBreakGivesWayInTheNextColumn)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 500pt 300pt; margin: 38pt 55pt; @footnote { font-size: 7pt; "
        "line-height: 9pt } @sidenote { float: end; width: 58pt; -zu-float-offset-x: 0; margin: 0; font-size: "
        "7pt; line-height: 9pt } } body { margin: 0; font: 10pt/14pt 'DejaVu Serif'; column-count: 3; "
        "column-gap: 15pt; } p { margin: 0 0 4pt 0 } h3 { font-size: 11pt; margin: 0 0 4pt 0; break-after: avoid "
        "} .fn { float: footnote; font-size: 8pt; line-height: 10pt } .sn { float: sidenote; font-size: 7pt } "
        "::sidenote-marker { content: '(' counter(sidenote) ') '; list-style-position: inside } table { width: "
        "100%; margin-bottom: 6pt } td, th { border: 0.5pt solid black; padding: 2pt; vertical-align: top "
        "}</style><table style=\"border-collapse: separate\"><tr style=\"break-inside: avoid\"><td>  tc4w4 tc4w5 "
        "tc4w6 tc4w7 tc4w8 tc4w9 tc4w10 tc4w11 tc4w12 tc4w13 fn5w1 fn5w2 fn5w3 fn5w4 fn5w5 fn5w6 tc4w14 tc4w15 "
        "<span class=\"fn\"> </span> tc4w16 tc4w17 tc4w18 tc4w19 tc4w20 tc4w21 tc4w22 <span class=\"pf\" "
        "style=\"-zu-float: top column; -zu-float-move: keep\">fl2w3 fl2w4 fl2w5 fl2w6 fl2w7 fl2w8 fl2w9 fl2w10 "
        "fl2w11 fl2w12</span> tc4w23 tc4w24 tc4w25 tc4w26 tc4w27 tc4w28 tc4w29 tc4w30 tc4w31 tc4w32 tc4w33 "
        "tc4w34</td></tr><td rowspan=\"2\">tc6w1 tc6w2 tc6w3 tc6w4 tc6w5 tc6w6 tc6w7 tc6w8 tc6w9 tc6w10 tc6w11 "
        "tc6w12 tc6w13 tc6w14 tc6w15 tc6w16 tc6w17 tc6w18 tc6w19 tc6w20 tc6w21 tc6w22 tc6w23 tc6w24 tc6w25 "
        "tc6w26</td><tr></tr><td>tc7w1 tc7w2 tc7w3 sn1w1 sn1w2 sn1w3 sn1w4 sn1w5 sn1w6 sn1w7 sn1w8 sn1w9 sn1w10 "
        "sn1w11 sn1w12 sn1w13 sn1w14 sn1w15 sn1w16 sn1w17 sn1w18 sn1w19 tc7w4 tc7w5 tc7w6 "
        "tc7w7</td></table></html>";
    std::map<std::string, int> words;
    EXPECT_EQ(generatedWordsAsDrawn(html, words), words);
    EXPECT_EQ(pagesHandedOut, 2);
    EXPECT_THAT(takeCodes(), ::testing::IsEmpty());
}

// A side float of a table cell carried on from the page before, in a row whose next piece has no room for its first
// line (a bottom page float and a column float fill the page), is cut with nothing kept: the empty piece stayed in the
// cell and counted as the page's content, and the same cut was made on every page after, without end, until the stack
// overflowed. The rest goes on from the piece before, no page holds an empty piece of a float going on from an
// earlier one, and the pages stop.
TEST_F(CssWordsOnce, ASideFloatPieceWithNoRoomInARowLeavesNoEmptyPieceBehind)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 300pt 400pt; margin: 49pt 64pt; @footnote { font-size: "
        "7pt; line-height: 9pt } @sidenote { float: end; width: 59pt; -zu-float-offset-x: 0; margin: 0; "
        "font-size: 7pt; line-height: 9pt } } body { font: 10pt/14pt 'DejaVu Serif' } .fn { float: footnote } "
        "td, th { padding: 2pt }</style>p4w2 p4w3 p4w4 p4w5 p4w6 p4w7 p4w8 fn3w1 fn3w2 fn3w3 fn3w4 fn3w5 "
        "fn3w6 fn3w7 fn3w8 fn3w9 fn3w10 fn3w11 fn3w12 fn3w13 p4w10 p4w11<h3>hd2w6</h3><table><thead><th> "
        "</th><th>th2w1 th2w2</th></thead><td>tc1w6 tc1w7 tc1w8 tc1w9 tc1w10 tc1w11 tc1w12 tc1w13 tc1w14 "
        "tc1w15 tc1w16 tc1w17 tc1w18 tc1w19 tc1w20 tc1w21 tc1w22 tc1w23 <span style=\"-zu-float: top "
        "column\">fl2w2 fl2w3 fl2w4 fl2w5 fl2w6 fl2w7 fl2w8 fl2w9 fl2w10 fl2w11 fl2w12 fl2w13 fl2w14 fl2w15 "
        "fl2w16 fl2w17 fl2w18 fl2w19 fl2w20 fl2w21 fl2w22 fl2w23 fl2w24 fl2w25 fl2w26 fl2w27 fl2w28 fl2w29 "
        "fl2w30 fl2w31 fl2w32 fl2w33 fl2w34 fl2w35 fl2w36 fl2w37 fl2w38 fl2w39 fl2w40 fl2w41 fl2w42 fl2w43 "
        "fl2w44 fl2w45 fl2w46 fl2w47 fl2w48 fl2w49 fl2w50 fl2w51 fl2w52 fl2w53 fl2w54 fl2w55 fl2w56 fl2w57 "
        "fl2w58 fl2w59 fl2w60 fl2w61 fl2w62 fl2w63 fl2w64</span> tc1w25 tc1w26 tc1w27 <span "
        "style=\"-zu-float: bottom page; -zu-float-move: next\">fl3w12 fl3w13 fl3w14 fl3w15 fl3w16 fl3w17 "
        "fl3w18 fl3w19 fl3w20 fl3w21 fl3w22 fl3w23 fl3w24 fl3w25 fl3w26 fl3w27 fl3w28 fl3w29 fl3w30 fl3w31 "
        "fl3w32 fl3w33 fl3w34 fl3w35 fl3w36 fl3w37 fl3w38 fl3w39 fl3w40 fl3w41 fl3w42 fl3w43 fl3w44 fl3w45 "
        "fl3w46 fl3w47 fl3w48 fl3w49 fl3w50 fl3w51 fl3w52 fl3w53 fl3w54 fl3w55 fl3w56 fl3w57 fl3w58 fl3w59 "
        "fl3w60 fl3w61 fl3w62 fl3w63 fl3w64 fl3w65 fl3w66 fl3w67 fl3w68 fl3w69 fl3w70 fl3w71 fl3w72 fl3w73 "
        "fl3w74 fl3w75 fl3w76 fl3w77 fl3w78 fl3w79 fl3w80 fl3w81 fl3w82 fl3w83 fl3w84</span> <span "
        "style=\"float: right\">sf2w1 sf2w2 sf2w3 sf2w4 sf2w5 sf2w6 sf2w7 sf2w8 sf2w9 sf2w10 sf2w11 sf2w12 "
        "<span class=\"fn\">fn4w1</span></span> tc1w29 tc1w30 tc1w31 tc1w32</td><td> <span style=\"float: "
        "bottom\">fl4w8</span> tc2w8 tc2w9 tc2w10 tc2w11 tc2w12 tc2w13 tc2w14 tc2w15</td></table></html>";
    std::map<std::string, int> words;
    int emptyPieces = 0;
    const auto countEmptyPieces = [&](Area& page) {
        for (Area* piece : areasNamed(&page, name::RelativeFloat))
            if (piece->hasFlag(AreaFlag::HasPrevious) && !piece->getFirstChildArea())
                ++emptyPieces;
    };
    std::map<std::string, int> shown = generatedWordsAsDrawn(html, words, countEmptyPieces);
    // The header stands on every page of the table.
    for (const char* word : {"th2w1", "th2w2"}) {
        words.erase(word);
        shown.erase(word);
    }
    EXPECT_EQ(shown, words);
    EXPECT_EQ(emptyPieces, 0);
}

// Mended: a page float of a page whose flow holds the rest of a long side note and, at its end, a box of two columns.
// Starting, the float splits a copy of the page's flow to see whether its anchor goes on to the next page; cutting
// the box's columns in that copy asked for a re-layout of the copy's column and threw it, past the step that takes
// the copy out of the tree. The copy stayed on the page as a second piece of its region, and the re-layout went on
// inside it: the note's rest, the footnotes and the text stood twice on the page. No re-layout starts while a copy
// is split on trial, and the copy leaves the tree however the split ends.
TEST_F(CssWordsOnce, ACopyOfThePagesFlowSplitOnTrialLeavesNothingOnThePage)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 500pt 300pt; margin: 42pt 72pt; @footnote { font-size: "
        "7pt; line-height: 9pt } @sidenote { float: end; width: 48pt; -zu-float-offset-x: 0; margin: 0; "
        "font-size: 7pt; line-height: 9pt } } body { font: 10pt/1.4 'DejaVu Serif' } .fn { float: footnote; "
        "line-height: 10pt } .sn { float: sidenote }</style><p style='font-size: 12pt'>p10w4 p10w5 p10w6 "
        "p10w7 p10w8 p10w9 p10w10 p10w11 p10w12 fl2w7 fl2w8 fl2w9 fl2w10 fl2w11 fl2w12 fl2w13 fl2w14 fl2w15 "
        "fl2w16 fl2w17 fl2w18 fl2w19 fl2w20 fl2w21 fl2w22 fl2w23 fl2w24 fl2w25 fl2w26 fl2w27 fl2w28 fl2w29 "
        "fl2w30 fl2w31 fl2w32 fl2w33 fl2w34 fl2w35 fl2w36 fl2w37 fl2w38 fl2w39 fl2w40 fl2w41 fl2w42 fl2w43 "
        "fl2w44 fl2w45 fl2w46 fl2w47 fl2w48 fl2w49 fl2w50 fl2w51 fl2w52 fl2w53 fl2w54 fl2w55 fl2w56 fl2w57 "
        "fl2w58 fl2w59 fl2w60 fl2w61 fl2w62 fl2w63 fl2w64 p10w13 p10w14 p10w15 p10w16 p10w17 <span "
        "class='sn'>sn4w8 sn4w9 sn4w10 sn4w11 sn4w12 sn4w13 sn4w14 sn4w15 sn4w16 sn4w17 sn4w18 sn4w19</span> "
        "p10w18 p10w19 p10w20 p10w21 p10w22 p10w23 p10w24 p10w25 p10w26 p10w27 sf2w1 sf2w2 p10w28 p10w29 "
        "p10w30 p10w31 p10w32 p10w33 p10w34 <span class='fn'> </span> p10w35 p10w36 p10w37 p10w38 p10w39 "
        "p10w40 p10w41 p10w42 p10w43 p10w44 p10w45 p10w46 p10w47 p10w48 p10w49 p10w50 p10w51 <span "
        "class='fn'>fn4w4 fn4w5 fn4w6 fn4w7 fn4w8 fn4w9 fn4w10 fn4w11 fn4w12</span> p10w52 p10w53 p10w54 "
        "p10w55 p10w56 p10w57 p10w58 p10w59 p10w60</p><div style='column-count: 2'><p>p11w3</p>p12w10 p12w11 "
        "<span class='fn'> </span> p12w13 p12w14 <span style='-zu-float: top page'>fl3w7</span> </div></html>";
    std::map<std::string, int> words;
    int regionsMore = 0;
    const auto countRegions = [&](Area& page) {
        for (Area* viewport : areasNamed(&page, name::PageRegionViewport)) {
            int regions = 0;
            for (Area* child = viewport->getFirstChildArea(); child; child = child->getNextSiblingArea())
                regions += child->getAreaName() == name::PageRegionRef ? 1 : 0;
            regionsMore += std::max(0, regions - 1);
        }
    };
    EXPECT_EQ(generatedWordsAsDrawn(html, words, countRegions), words);
    EXPECT_EQ(regionsMore, 0);
}

// Mended: a right float anchored after a list whose left float's rest goes on to the next page stood beside that
// rest when the page's flow was cut below it, and fitted the room there; closing the flow again once the cut had
// carried a waiting float on placed it below the rest, where it ran past the foot of the page, uncut, its last lines
// out of sight. A float that the cut left whole is cut at the foot where it is moved down past it after the cut.
TEST_F(CssWordsOnce, AFloatMovedDownPastTheFootAfterItsPageWasCutIsCutThere)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 300pt 400pt; margin: 42pt 57pt; @footnote { font-size: "
        "7pt; line-height: 9pt } @sidenote { float: end; width: 50pt; -zu-float-offset-x: 0; margin: 0; "
        "font-size: 7pt; line-height: 9pt } } body { font: 10pt/14pt 'DejaVu Sans' } .fn { float: footnote } "
        ".sn { float: sidenote }</style><ol><div style='padding: 3pt'>p6w7 p6w8 p6w9 p6w10 p6w11 p6w12 p6w13 "
        "p6w14 p6w15 p6w16 p6w17 p6w18 p6w19 p6w20 p6w21 p6w22 p6w23 p6w24 p6w25 p6w26 p6w27 p6w28 p6w29 "
        "p6w30 p6w31 p6w32 p6w33 p6w34 p6w35 p6w36 p6w37 p6w38 p6w39 p6w40 p6w41 p6w42 p6w43 p6w44 p6w45 "
        "p6w46 p6w47 p6w48 p6w49 p6w50 p6w51 fl3w1 fl3w2 fl3w3 fl3w4 fl3w5 fl3w6 fl3w7 fl3w8 fl3w9 fl3w10 "
        "fl3w11 fl3w12 fl3w13 fl3w14 fl3w15 fl3w16 fl3w17 fl3w18 fl3w19 fl3w20 fl3w21 fl3w22 fn12w1 fn12w2 "
        "fn12w3 fn12w4 fn12w5 fn12w6 p6w55 p6w56 fn13w1 fn13w2 fn13w3 fn13w4 fn13w5 fn13w6 fn13w7 fn13w8 "
        "fn13w9 fn13w10 fn13w11 fn13w12 fn13w13 fn13w14 fn13w15 p6w57 p6w58</div><p>p7w1 p7w2 p7w3 <span "
        "style='float: end; width: 78pt'>sf7w2 sf7w3 sf7w4 sf7w5 sf7w6 sf7w7 sf7w8 sf7w9 sf7w10 sf7w11 "
        "sf7w12 sf7w13 sf7w14</span>  </p><ol>li4w1 <span style='float: left; width: 54pt'>sf8w1 sf8w2 sf8w3 "
        "sf8w4 sf8w5 sf8w6 sf8w7 sf8w8 sf8w9 sf8w10 sf8w11 sf8w12 sf8w13 sf8w14 sf8w15 sf8w16 sf8w17 sf8w18 "
        "sf8w19 sf8w20 sf8w21 sf8w22</span> </ol></ol> <span style='float: right; width: 107pt'>sf9w1 sf9w2 "
        "sf9w3 sf9w4 sf9w5 sf9w6 sf9w7 sf9w8 sf9w9 sf9w10 sf9w11 sf9w12 sf9w13 sf9w14 sf9w15 sf9w16 sf9w17 "
        "sf9w18</span> p8w17<p>p9w2 <span class='sn'> </span> <span class='fn'>fn15w39 fn15w40 fn15w41 "
        "fn15w42 fn15w43 fn15w44 fn15w45 fn15w46 fn15w47 fn15w48 fn15w49 fn15w50 fn15w51 fn15w52 fn15w53 "
        "fn15w54 fn15w55 fn15w56 fn15w57 fn15w58 fn15w59 fn15w60 fn15w61 fn15w62 fn15w63 fn15w64 fn15w65 "
        "fn15w66 fn15w67 fn15w68 fn15w69 fn15w70 fn15w71 fn15w72 fn15w73 fn15w74 fn15w75 fn15w76 fn15w77 "
        "fn15w78 fn15w79 fn15w80 fn15w81 fn15w82 fn15w83 fn15w84 fn15w85 fn15w86 fn15w87 fn15w88 fn15w89 "
        "fn15w90 fn15w91 fn15w92 fn15w93 fn15w94 fn15w95</span> </p></html>";
    std::map<std::string, int> words;
    const auto floatsAboveTheFoot = [&](Area& page) { expectEndsAboveTheFoot(page, name::RelativeFloat, 42.0f); };
    EXPECT_EQ(generatedWordsAsDrawn(html, words, floatsAboveTheFoot), words);
}

// Mended: a column float carried on past its anchor's page, too tall for the room a page float leaves it, is sent on
// when that page float is anchored in another flow (here a table cell): it stands on its page whether the column
// float goes on or not, and a later page without it holds the column float. Kept as if the page float went on with
// it, the column float ran past the foot of the page.
TEST_F(CssWordsOnce, AColumnFloatBesideAPageFloatOfAnotherFlowGoesOnToAPageWithRoom)
{
    const std::string html =
        "<!DOCTYPE html><html><style>@page { size: 360pt 240pt; margin: 31pt 41pt; @footnote { font-size: 7pt; "
        "line-height: 9pt } @sidenote { float: end; width: 44pt; -zu-float-offset-x: 0; margin: 0; font-size: "
        "7pt; line-height: 9pt } } @page wide { size: 250pt 350pt; margin: 23pt } body { margin: 0; font: "
        "10pt/1.4 'DejaVu Sans'; } p { margin: 0 0 4pt 0 } .fn { float: footnote; font-size: 8pt; line-height: "
        "10pt } .sn { float: sidenote; font-size: 7pt } ::footnote-call { content: '[' counter(footnote) ']' } "
        "::footnote-marker { content: '[' counter(footnote) '] '; list-style-position: inside } ::sidenote-call { "
        "content: '(' counter(sidenote) ')' } ::sidenote-marker { content: '(' counter(sidenote) ') '; "
        "list-style-position: inside } table { width: 100%; margin-bottom: 6pt } td, th { border: 0.5pt solid "
        "black; padding: 2pt; vertical-align: top } ul, ol { margin: 0 0 4pt 0; padding-left: 20pt }</style>   "
        "p2w24<div style='margin: 0 19pt 4pt 30pt; column-count: 2; column-gap: 10pt'>p3w3 p3w4 p3w5 p3w6 sf7w1 "
        "sf7w2 sf7w3 p3w7 p3w8 p3w9 p3w10 p3w11 <span class='fn'>fn6w1 fn6w2 fn6w3 fn6w4 fn6w5 fn6w6 fn6w7 fn6w8 "
        "fn6w9 fn6w10</span> p3w12 p3w13 p3w14 p3w15 p3w16 p3w17</div><p style='text-align: justify; font-size: "
        "8pt'>p6w4 p6w5 p6w6 p6w7 p6w8 p6w9 p6w10 p6w11 p6w12 p6w13 p6w14</p><p style='margin: 6pt 0 9pt 0'>p7w1  "
        "p7w2 p7w3 p7w4 p7w5   p7w12 p7w13 <span class='fn'>fn8w6 fn8w7 fn8w8 fn8w9 fn8w10 fn8w11 fn8w12 fn8w13 "
        "fn8w14</span> p7w23 p7w24 p7w25 p7w26 <span class='sn'>sn3w11 sn3w12 sn3w13 sn3w14</span> p7w27 p7w28 "
        "p7w29 p7w30</p><ul><li><div style='margin: 0 18pt 4pt 30pt; column-count: 2; column-gap: 10pt'>p8w2 p8w3 "
        "p8w4 p8w5 p8w6 p8w7 p8w8 p8w9 p8w10 p8w11 p8w12 p8w13 p8w14 p8w15 p8w16 p8w17 p8w18 p8w19 p8w20 p8w21 "
        "p8w22  p8w23 p8w24 p8w25 <span class='pf' style='float: bottom; -zu-float-move: auto-move'>fl5w1 fl5w2 "
        "fl5w3 fl5w4 fl5w5 fl5w6 fl5w7 fl5w8 fl5w9 fl5w13 fl5w14 fl5w15 fl5w16 fl5w17 fl5w18 fl5w19 fl5w20 fl5w21 "
        "fl5w22 fl5w23 fl5w24</span> p8w26 p8w27 p8w28 p8w29 p8w30 p8w31 p8w32 p8w33 p8w34 p8w35 p8w36 p8w37 "
        "p8w38 <span class='fn'> </span> p8w39 p8w40  p8w41 p8w42 <span class='fn'> </span> p8w43 p8w44 p8w45 "
        "p8w46 p8w47 p8w48 p8w49 p8w50 p8w51 <span class='fn'>fn11w106 fn11w107 fn11w108 fn11w109 fn11w110 "
        "fn11w111 fn11w112</span> p8w52<table style='border-collapse: separate'><thead><th>th1w1</th></thead><td> "
        "<span class='fn'>fn12w15 fn12w16 fn12w17 fn12w18 fn12w19 fn12w20 fn12w21 fn12w22 fn12w23 fn12w24 fn12w25 "
        "fn12w26 fn12w27 fn12w28 fn12w29 fn12w30 fn12w31 fn12w32 fn12w33 fn12w34 fn12w35 fn12w36 fn12w37 fn12w38 "
        "fn12w39 fn12w40 fn12w41 fn12w42 fn12w43 fn12w44 fn12w45 fn12w46 fn12w47 fn12w48 fn12w49 fn12w50 fn12w51 "
        "fn12w52 fn12w53 fn12w54 fn12w55 fn12w56 fn12w57 fn12w58 fn12w59 fn12w60 fn12w61 fn12w62 fn12w63 "
        "fn12w64</span>  tc2w20 tc2w21 tc2w22 tc2w23 tc2w24  tc2w25 tc2w26 tc2w27 tc2w28 tc2w29 tc2w30 "
        "tc2w31</td><td>tc3w5 tc3w6 tc3w7 tc3w8 tc3w9   <span class='fn'> </span> </td><td> <span "
        "class='fn'>fn15w1</span> tc4w9 tc4w10 tc4w11 tc4w12 tc4w13  tc4w15 tc4w16 tc4w17 tc4w18 tc4w19 tc4w20 "
        "tc4w21 tc4w22 <span class='pf' style='float: top'>fl7w1 fl7w2 fl7w3 fl7w4 fl7w5 fl7w6 fl7w7 fl7w8 fl7w9 "
        "fl7w10 fl7w11 fl7w12 fl7w13 fl7w14 fl7w15 fl7w16 fl7w17 fl7w18 fl7w19 fl7w20 <span class='fn'>fn16w1 "
        "fn16w2 fn16w3 fn16w4 fn16w5 fn16w6 fn16w7 fn16w8 fn16w9 fn16w10 fn16w11 fn16w12 fn16w13 fn16w14 fn16w15 "
        "fn16w16 fn16w17 fn16w18 fn16w19 fn16w20 fn16w21 fn16w22 fn16w23 fn16w24 fn16w25 fn16w26 fn16w27 fn16w28 "
        "fn16w29 fn16w30 fn16w31 fn16w32 fn16w33 fn16w34 fn16w35 fn16w36 fn16w37 fn16w38 fn16w39 fn16w40 fn16w41 "
        "fn16w42 fn16w43 fn16w44 fn16w45 fn16w46 fn16w47 fn16w48 fn16w49 fn16w50 fn16w51 fn16w52 fn16w53 fn16w54 "
        "fn16w55 fn16w56 fn16w57 fn16w58 fn16w59 fn16w60 fn16w61 fn16w62 fn16w63 fn16w64 fn16w65 fn16w66 fn16w67 "
        "fn16w68 fn16w69 fn16w70 fn16w71 fn16w72 fn16w73 fn16w74 fn16w75 fn16w76 fn16w77 fn16w78 fn16w79 fn16w80 "
        "fn16w81 fn16w82 fn16w83 fn16w84 fn16w85 fn16w86 fn16w87 fn16w88 fn16w89 fn16w90 fn16w91 fn16w92 fn16w93 "
        "fn16w94 fn16w95 fn16w96 fn16w97 fn16w98 fn16w99 fn16w100 fn16w101 fn16w102 fn16w103 fn16w104 fn16w105 "
        "fn16w106</span></span> tc4w23 tc4w24 tc4w25 tc4w26 tc4w27 tc4w28 tc4w29 tc4w30 tc4w31 tc4w32 tc4w33 "
        "tc4w34 tc4w35 tc4w36</td></table></div></li></ul></html>";
    std::map<std::string, int> words;
    const auto floatAboveTheFoot = [](Area& page) {
        const float foot = page.getBPDimRange().value - 23.0f;
        for (Area* line : areasNamed(&page, name::Line)) {
            if (lineText(line).find("fl5w") != std::string::npos) {
                EXPECT_LE(float(line->getPageRect().top) + float(line->getPageRect().bottom), foot)
                    << "page " << page.getAbsPageNumber() << ": " << lineText(line);
            }
        }
    };
    const std::map<std::string, int> shown = generatedWordsAsDrawn(html, words, floatAboveTheFoot);
    for (const auto& [word, count] : words) {
        if (word.rfind("fl5w", 0) == 0) {
            EXPECT_EQ(shown.count(word) ? shown.at(word) : 0, 1) << word;
        }
    }
}
} // namespace
} // namespace GyrEngine::testing
