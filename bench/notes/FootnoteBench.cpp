// Footnotes at scale: documents of 500 and 5000 footnotes, formatted with every page pulled. Every block cites one
// footnote; every tenth footnote is long enough to be cut across two pages, so relocation and cutting run too.
//
//     footnote_bench             500 and 5000 footnotes
//     footnote_bench 1000 ...    the counts given
//
// For each count it prints the pages, the wall time and the time per footnote, and at the end the ratio of the
// largest count's time to the smallest's (the budget is 12 for 5000 against 500).

#include "BenchRuns.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace GyrBench;

namespace {

std::string document(int count)
{
    std::string flow;
    for (int i = 0; i < count; ++i) {
        std::string note = "Note " + std::to_string(i) + ".";
        if (i % 10 == 0)
            for (int line = 0; line < 40; ++line)
                note += " a longer footnote that goes on";
        flow += "<fo:block>Block " + std::to_string(i) + " cites<fo:footnote><fo:inline>" + std::to_string(i) +
                "</fo:inline><fo:footnote-body><fo:block>" + note +
                "</fo:block></fo:footnote-body></fo:footnote> a footnote and goes on a little.</fo:block>";
    }
    return R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" )"
           R"(font-family="Liberation Mono" font-size="10pt" line-height="12pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="300pt" page-height="400pt" margin="20pt">)"
           R"(<fo:region-body/></fo:simple-page-master></fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:static-content flow-name="xsl-footnote-separator"><fo:block>---</fo:block></fo:static-content>)"
           R"(<fo:flow flow-name="xsl-region-body">)" +
           flow + "</fo:flow></fo:page-sequence></fo:root>";
}

double measure(int count)
{
    std::istringstream source(document(count));
    const Clock::time_point start = Clock::now();
    const int pages = formatKeepingEveryPage(source, u"file:///footnotes.fo");
    const double ms = millisecondsSince(start);
    std::printf("%6d | %6d | %10.1f | %9.3f\n", count, pages, ms, ms / count);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    return measureEachCount(argc, argv, {500, 5000}, " notes |  pages |         ms | ms / note", measure);
}
