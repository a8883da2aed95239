// Page floats queued at a document's end: one short paragraph anchors every float, each float fills the body of a
// page, so all but the first wait and the last check of the document makes their pages one by one, each page
// placing, moving and registering again every float still waiting.
//
//     queued_float_bench             100, 200 and 400 floats
//     queued_float_bench 800 ...     the counts given
//
// For each count it prints the pages, the wall time and the time per float, and at the end the ratio of the
// largest count's time to the smallest's.

#include "BenchRuns.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace GyrBench;

namespace {

std::string words(const std::string& prefix, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + " ";
    return text;
}

std::string document(int count)
{
    std::string floats;
    for (int i = 0; i < count; ++i)
        floats += "<span class='top'>" + words("t" + std::to_string(i) + "_", 5) + "</span>";
    return "<html><head><style>@page { size: 400pt 300pt; margin: 30pt } body { font: 10pt/12pt 'DejaVu Serif' } "
           ".top { float: top; width: 100%; height: 200pt }</style></head><body><p>" +
           words("a", 20) + floats + words("b", 20) + "</p></body></html>";
}

double measure(int count)
{
    const std::string text = document(count);
    std::istringstream firstRead(text);
    std::istringstream load(text);
    const Clock::time_point start = Clock::now();
    const RunFigures figures = loadAndPullEveryPage(firstRead, load, Family::Html, u"floats", start);
    std::printf("%6d | %6d | %10.1f | %10.3f\n", count, figures.pages, figures.totalMs, figures.totalMs / count);
    return figures.totalMs;
}

} // namespace

int main(int argc, char** argv)
{
    return measureEachCount(argc, argv, {100, 200, 400}, "floats |  pages |         ms | ms / float", measure);
}
