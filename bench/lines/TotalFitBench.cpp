// Total-fit breaking of one long paragraph, measured: paragraphs of 500 to 4000 words of justified, hyphenated
// English in a column 300pt wide, each formatted on its own and every page pulled. About 6000 words reach the
// paragraph limit of 50000 characters, beyond which a paragraph is broken line by line: the fifth size, 8000
// words, is such a paragraph, and measures the line-by-line breaker on all that was gathered before the limit.
//
//     total_fit_bench              the five sizes
//     total_fit_bench 1000 ...     the sizes given
//
// For each size it prints the words, the lines made, the wall time, the time per thousand words and how many
// lines the search weighed per item of the paragraph; a breaker that grows linearly keeps the last two figures
// flat as the paragraph grows. A paragraph that total fit did not break shows a dash there.
#include "areas/Area.h"
#include "areas/AreaTree.h"
#include "areas/LineArea.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"
#include "lines/ParagraphItems.h"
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

const char* const s_words[] = {"the",     "layout",  "of",        "a",       "page",      "depends",
                               "on",      "measure", "and",       "leading", "justified", "paragraphs",
                               "require", "careful", "spacing",   "between", "words",     "hyphenation",
                               "helps",   "when",    "terms",     "such",    "as",        "internationalization",
                               "appear",  "near",    "the",       "end",     "readers",   "expect",
                               "rhythm",  "across",  "thousands", "of",      "pages",     "characteristically"};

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

const LineArea* firstLine(const Area* area)
{
    for (const Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea()) {
        if (child->isLineArea())
            return static_cast<const LineArea*>(child);
        if (const LineArea* line = firstLine(child))
            return line;
    }
    return nullptr;
}

void measure(int words)
{
    std::istringstream source(document(words));
    const Clock::time_point start = Clock::now();
    auto formatter = ZuPtr<Formatter>::adopt(Formatter::create(Formatter::FormatterType::XslFo, nullptr, false));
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
    const Area* root = formatter->getAreaTree() ? formatter->getAreaTree()->getAreaRoot() : nullptr;
    const int lines = countLines(root);
    const LineArea* line = firstLine(root);
    const NewLineBreaking::ParagraphItems* items = line ? line->getParagraphItems() : nullptr;
    char weighed[32] = "     -";
    if (items && items->itemCount() > 0)
        std::snprintf(weighed, sizeof weighed, "%6.2f", double(items->getTriedLineCount()) / items->itemCount());
    std::printf("%6d | %6d | %10.1f | %11.1f | %s\n", words, lines, ms, ms * 1000.0 / words, weighed);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 1000, 2000, 4000, 8000};
    std::printf(" words |  lines |         ms | ms per 1000 | weighed per item\n");
    for (int words : sizes)
        if (words > 0)
            measure(words);
    return 0;
}
