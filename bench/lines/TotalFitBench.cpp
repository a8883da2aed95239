// Total-fit breaking of one long paragraph, measured: paragraphs of 500 to 8000 words of justified, hyphenated
// English in a column 300pt wide, each formatted on its own and every page pulled.
//
//     total_fit_bench              the four sizes
//     total_fit_bench 1000 ...     the sizes given
//
// For each size it prints the words, the lines made, the wall time and the time per thousand words; a breaker
// that grows linearly keeps the last figure flat as the paragraph grows.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "settings/QmSettings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace GyrEngine;
using Clock = std::chrono::steady_clock;

namespace {

const char* const s_words[] = {"the",     "layout",       "of",       "a",          "page",      "depends",
                               "on",      "measure",      "and",      "leading",    "justified", "paragraphs",
                               "require", "careful",      "spacing",  "between",    "words",     "hyphenation",
                               "helps",   "when",         "terms",    "such",       "as",        "internationalization",
                               "appear",  "near",         "the",      "end",        "readers",   "expect",
                               "rhythm",  "across",       "thousands", "of",        "pages",     "characteristically"};

std::string document(int words)
{
    std::string text;
    unsigned seed = 12345;
    for (int i = 0; i < words; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += s_words[(seed >> 16) % (sizeof(s_words) / sizeof(s_words[0]))];
        text += i % 17 == 16 ? ". " : " ";
    }
    return R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" language="en" )"
           R"(font-family="DejaVu Serif" font-size="10pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="300pt" page-height="60000pt"><fo:region-body/>)"
           R"(</fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:flow flow-name="xsl-region-body"><fo:block text-align="justify" hyphenate="true">)" +
           text + "</fo:block></fo:flow></fo:page-sequence></fo:root>";
}

int countLines(const Area* area)
{
    int lines = 0;
    for (const Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        lines += child->isLineArea() ? 1 : countLines(child);
    return lines;
}

void measure(int words)
{
    std::istringstream source(document(words));
    const Clock::time_point start = Clock::now();
    ZuPtr<Formatter> formatter(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
    formatter->release(); // create hands over the first reference
    formatter->getSettings()->loadHyphenation();
    formatter->getFODocument()->load(source, u"file:///paragraph.fo");
    formatter->startFormatting();
    for (int guard = 0; guard < 100000; ++guard) {
        if (formatter->nextPage())
            continue;
        if (!formatter->hasError())
            break;
        while (formatter->hasError())
            formatter->popError();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const int lines = countLines(formatter->getAreaTree() ? formatter->getAreaTree()->getAreaRoot() : nullptr);
    std::printf("%6d | %6d | %10.1f | %12.1f\n", words, lines, ms, ms * 1000.0 / words);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 1000, 2000, 4000};
    std::printf(" words |  lines |         ms | ms per 1000\n");
    for (int words : sizes)
        if (words > 0)
            measure(words);
    return 0;
}
