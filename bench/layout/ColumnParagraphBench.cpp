// One long paragraph in a body of two columns, measured: the body's open box of columns is cut into the columns of
// a page as the page fills, and the rest of the paragraph goes on in the box's piece on the next page. HTML with CSS,
// pages of 360pt by 240pt holding two columns of 13 lines of 10pt text; each size is formatted with every page
// pulled, handed back and freed as a host does, and nothing drawn.
//
//     column_paragraph_bench                  800, 1600 and 3200 words
//     column_paragraph_bench 6400 ...         the sizes given
//     column_paragraph_bench --one-column     the same paragraph in a body without columns, for comparison
//     column_paragraph_bench --paragraphs     the same words in paragraphs of 40 words
//     column_paragraph_bench --tables         paragraphs of 40 words, a table of two rows of two cells after every
//                                             tenth, cut between its rows or inside one as the columns fill
//     column_paragraph_bench --floats         paragraphs of 40 words, every tenth beginning with a side float
//     column_paragraph_bench --long-floats    paragraphs of 40 words, every tenth beginning with a side float of
//                                             three to eight lines, and every fortieth instead with one of sixteen
//                                             lines, taller than a column, cut at its foot
//     column_paragraph_bench --block-container
//                                             XSL-FO: the paragraph in a block container, in a body of two columns
//                                             on pages of the same size, cut into the page's columns as they fill
//     column_paragraph_bench --block-container --two-heights
//                                             the same on pages 240pt and 280pt high by turns
//
// Each size runs in a child process of its own. For each it prints the words, the pages made, the wall time and the
// time per thousand words, which a layout that grows linearly keeps flat as the paragraph grows.
#include "BenchRuns.h"
#include "common/ZuError.h"
#include "engine/Formatter.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace GyrEngine;
using namespace GyrBench;

namespace {

// What every tenth paragraph brings besides its words.
enum class Tenth
{
    Nothing,
    Table,
    Float,
    LongFloat
};

std::string document(int words, bool columns, bool paragraphs, Tenth tenth)
{
    std::string text;
    for (int i = 1; i <= words; ++i) {
        std::string before = i == 1 ? "w" : " w";
        if (i > 1 && paragraphs && i % 40 == 1) {
            const int paragraph = i / 40;
            const std::string n = std::to_string(paragraph);
            before = "</p>";
            if (tenth == Tenth::Table && paragraph % 10 == 0)
                before += "<table><tr><td>a" + n + "</td><td>b" + n + "</td></tr><tr><td>c" + n + "</td><td>d" + n +
                          "</td></tr></table>";
            before += "<p>";
            if (tenth == Tenth::Float && paragraph % 10 == 9)
                before += "<span class='side'>f" + n + "</span>";
            if (tenth == Tenth::LongFloat && paragraph % 10 == 9) {
                // Two words a line.
                const int lines = paragraph % 40 == 39 ? 16 : 3 + paragraph / 10 % 6;
                before += "<span class='long'>";
                for (int word = 1; word <= 2 * lines; ++word)
                    before += (word > 1 ? " f" : "f") + std::to_string(10 + word);
                before += "</span>";
            }
            before += "w";
        }
        text += before + std::to_string(i);
    }
    return std::string("<!DOCTYPE html><html><head><style>@page { size: 360pt 240pt; margin: 34pt 56pt }"
                       " body { margin: 0; font-family: 'Liberation Serif'; font-size: 10pt; line-height: 1.3") +
           (columns ? "; column-count: 2; column-gap: 6pt" : "") +
           " } table { border-collapse: collapse } td { border: 0.5pt solid black; padding: 1pt }"
           " .side { float: left; width: 40pt; height: 20pt; border: 0.5pt solid black }"
           " .long { float: right; width: 40pt; border: 0.5pt solid black }</style></head><body><p>" +
           text + "</p></body></html>";
}

// The paragraph in an XSL-FO block container, in a body of two columns; the even pages `evenHeight` high.
std::string containerDocument(int words, const std::string& evenHeight)
{
    std::string text;
    for (int i = 1; i <= words; ++i)
        text += (i == 1 ? "w" : " w") + std::to_string(i);
    auto pageMaster = [](const char* name, const std::string& height) {
        return std::string("<fo:simple-page-master master-name=\"") + name + "\" page-width=\"360pt\" page-height=\"" +
               height +
               "\" margin=\"34pt 56pt\"><fo:region-body column-count=\"2\" column-gap=\"6pt\"/>"
               "</fo:simple-page-master>";
    };
    return std::string("<fo:root xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" font-family=\"Liberation Serif\""
                       " font-size=\"10pt\" line-height=\"1.3\"><fo:layout-master-set>") +
           pageMaster("odd", "240pt") + pageMaster("even", evenHeight) +
           "<fo:page-sequence-master master-name=\"pages\"><fo:repeatable-page-master-alternatives>"
           "<fo:conditional-page-master-reference master-reference=\"odd\" odd-or-even=\"odd\"/>"
           "<fo:conditional-page-master-reference master-reference=\"even\" odd-or-even=\"even\"/>"
           "</fo:repeatable-page-master-alternatives></fo:page-sequence-master></fo:layout-master-set>"
           "<fo:page-sequence master-reference=\"pages\"><fo:flow flow-name=\"xsl-region-body\">"
           "<fo:block-container><fo:block>" +
           text + "</fo:block></fo:block-container></fo:flow></fo:page-sequence></fo:root>";
}

struct Shape
{
    bool columns = true;
    bool paragraphs = false;
    Tenth tenth = Tenth::Nothing;
    bool blockContainer = false;
    bool twoHeights = false;
};

// Formats one size and prints its line; the exit status says whether it got through.
int measure(int words, const Shape& shape)
{
    try {
        const std::string source = shape.blockContainer ? containerDocument(words, shape.twoHeights ? "280pt" : "240pt")
                                                        : document(words, shape.columns, shape.paragraphs, shape.tenth);
        std::istringstream firstRead(source);
        std::istringstream load(source);
        const RunFigures figures = loadAndPullEveryPage(
            firstRead, load, shape.blockContainer ? Family::XslFo : Family::Html, u"paragraph", Clock::now());
        std::printf("%6d | %6d | %10.1f | %11.1f | %d\n", words, figures.pages, figures.totalMs,
                    figures.totalMs * 1000.0 / words, figures.messages);
    } catch (const ZuCommonNS::ZuError& error) {
        std::printf("%6d | fatal: %s\n", words, error.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    Shape shape;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--one-column")
            shape.columns = false;
        else if (std::string_view(argv[i]) == "--paragraphs")
            shape.paragraphs = true;
        else if (std::string_view(argv[i]) == "--tables" || std::string_view(argv[i]) == "--floats" ||
                 std::string_view(argv[i]) == "--long-floats") {
            shape.paragraphs = true;
            shape.tenth = std::string_view(argv[i]) == "--tables"   ? Tenth::Table
                          : std::string_view(argv[i]) == "--floats" ? Tenth::Float
                                                                    : Tenth::LongFloat;
        } else if (std::string_view(argv[i]) == "--block-container")
            shape.blockContainer = true;
        else if (std::string_view(argv[i]) == "--two-heights")
            shape.twoHeights = true;
        else if (const int words = std::atoi(argv[i]); words > 0)
            sizes.push_back(words);
    }
    if (sizes.empty())
        sizes = {800, 1600, 3200};
    std::printf(" words |  pages |    wall ms | ms per 1000 | messages\n");
    return measureEachInItsOwnProcess(sizes, 6, [&](int words) { return measure(words, shape); });
}
