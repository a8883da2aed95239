// Page floats queued at a document's end: one short paragraph anchors every float, each float fills the body of a
// page, so all but the first wait and the last check of the document makes their pages one by one, each page
// placing, moving and registering again every float still waiting.
//
//     queued_float_bench             100, 200 and 400 floats
//     queued_float_bench 800 ...     the counts given
//     queued_float_bench --fo ...    XSL-FO page floats instead of CSS top floats: kzn:float-y before and after in
//                                    turn, so that the before-floats and the after-floats of a page both wait
//
// For each count it prints the pages, the wall time and the time per float, and at the end the ratio of the
// largest count's time to the smallest's.

#include "BenchRuns.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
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

std::string foDocument(int count)
{
    std::string floats;
    for (int i = 0; i < count; ++i)
        floats += std::string("<fo:float kzn:float-reference='page' kzn:float-y='") + (i % 2 ? "after" : "before") +
                  "'><fo:block-container height='200pt'><fo:block>" + words("t" + std::to_string(i) + "_", 5) +
                  "</fo:block></fo:block-container></fo:float>";
    return "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' xmlns:kzn='urn:gyr:extensions' "
           "font-family='DejaVu Serif' font-size='10pt' line-height='12pt'><fo:layout-master-set>"
           "<fo:simple-page-master master-name='p' page-width='400pt' page-height='300pt' margin='30pt'>"
           "<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference='p'>"
           "<fo:flow flow-name='xsl-region-body'><fo:block>" +
           words("a", 20) + floats + words("b", 20) + "</fo:block></fo:flow></fo:page-sequence></fo:root>";
}

Family g_family = Family::Html;

double measure(int count)
{
    const std::string text = g_family == Family::Html ? document(count) : foDocument(count);
    std::istringstream firstRead(text);
    std::istringstream load(text);
    const Clock::time_point start = Clock::now();
    const RunFigures figures = loadAndPullEveryPage(firstRead, load, g_family, u"floats", start);
    std::printf("%6d | %6d | %10.1f | %10.3f\n", count, figures.pages, figures.totalMs, figures.totalMs / count);
    return figures.totalMs;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--fo")
            g_family = Family::XslFo;
    return measureEachCount(argc, argv, {100, 200, 400}, "floats |  pages |         ms | ms / float", measure);
}
