// Markers, page-number citations, index entries and bookmarks at scale: documents of 500 and 5000 of each,
// formatted with every page pulled. Each block of the citation document cites the block a few pages on (forward,
// so every citation waits as a pending area); each block of the marker document carries a marker that the running
// footer retrieves; each block of the index document carries one of fifty index keys, which a list at the end
// cites; each block of the bookmark document is the destination of one entry of a flat outline, every tenth entry
// holding the next nine.
//
//     references_bench             500 and 5000 of each
//     references_bench 1000 ...    the counts given
//     REFERENCES_BENCH_KIND=index  one kind only
//
// For each kind and count it prints the pages, the wall time and the time per item; what grows linearly keeps
// the last figure flat (the budget is 12 times the time of 500 for 5000).

#include "BenchRuns.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace GyrBench;

namespace {

std::string document(const std::string& footer, const std::string& flow)
{
    return R"(<?xml version="1.0"?><fo:root xmlns:fo="http://www.w3.org/1999/XSL/Format" )"
           R"(font-family="Liberation Mono" font-size="10pt" line-height="12pt"><fo:layout-master-set>)"
           R"(<fo:simple-page-master master-name="p" page-width="300pt" page-height="400pt" margin="20pt">)"
           R"(<fo:region-body margin-bottom="20pt"/><fo:region-after extent="20pt"/></fo:simple-page-master>)"
           R"(</fo:layout-master-set><fo:page-sequence master-reference="p">)"
           R"(<fo:static-content flow-name="xsl-region-after"><fo:block>)" +
           footer + R"(</fo:block></fo:static-content><fo:flow flow-name="xsl-region-body">)" + flow +
           "</fo:flow></fo:page-sequence></fo:root>";
}

std::string citations(int count)
{
    std::string flow;
    for (int i = 0; i < count; ++i)
        flow += "<fo:block id=\"b" + std::to_string(i) + "\">Block " + std::to_string(i) +
                ", see page <fo:page-number-citation ref-id=\"b" + std::to_string((i + 100) % count) +
                "\"/>.</fo:block>";
    return document("", flow);
}

std::string markers(int count)
{
    std::string flow;
    for (int i = 0; i < count; ++i)
        flow += "<fo:block><fo:marker marker-class-name=\"" + std::string(i % 2 ? "odd" : "even") + "\">Entry " +
                std::to_string(i) + "</fo:marker>Entry " + std::to_string(i) + "</fo:block>";
    return document("<fo:retrieve-marker retrieve-class-name=\"even\"/> to <fo:retrieve-marker "
                    "retrieve-class-name=\"odd\" retrieve-position=\"last-starting-within-page\"/>",
                    flow);
}

std::string index(int count)
{
    std::string flow;
    for (int i = 0; i < count; ++i)
        flow += "<fo:block index-key=\"k" + std::to_string(i % 50) + "\">Term " + std::to_string(i) + "</fo:block>";
    for (int key = 0; key < 50; ++key)
        flow += "<fo:block>k" + std::to_string(key) +
                " <fo:index-page-citation-list><fo:index-key-reference ref-index-key=\"k" + std::to_string(key) +
                "\"/></fo:index-page-citation-list></fo:block>";
    return document("", flow);
}

std::string bookmarks(int count)
{
    std::string flow;
    std::string tree = "<fo:bookmark-tree>";
    for (int i = 0; i < count; ++i) {
        const std::string id = "b" + std::to_string(i);
        flow += "<fo:block id=\"" + id + "\">Section " + std::to_string(i) + "</fo:block>";
        tree += "<fo:bookmark internal-destination=\"" + id + "\"><fo:bookmark-title>Section " + std::to_string(i) +
                "</fo:bookmark-title>";
        if (i % 10 != 0 || i + 1 == count)
            tree += "</fo:bookmark>";
        if (i % 10 == 9 || (i + 1 == count && i % 10 != 0))
            tree += "</fo:bookmark>"; // closes the entry that holds this group
    }
    tree += "</fo:bookmark-tree>";
    std::string text = document("", flow);
    const std::string masters = "</fo:layout-master-set>";
    text.insert(text.find(masters) + masters.size(), tree);
    return text;
}

double measure(const char* kind, int count, const std::string& text)
{
    std::istringstream source(text);
    const Clock::time_point start = Clock::now();
    const int pages = formatKeepingEveryPage(source, u"file:///references.fo");
    const double ms = millisecondsSince(start);
    std::printf("%-10s | %6d | %6d | %10.1f | %9.3f\n", kind, count, pages, ms, ms / count);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {500, 5000};
    std::printf("kind       |  count |  pages |         ms | ms / item\n");
    struct Kind
    {
        const char* name;
        std::string (*make)(int);
    };
    const char* const onlyKind = std::getenv("REFERENCES_BENCH_KIND");
    const std::string only = onlyKind ? onlyKind : "";
    for (const Kind& kind :
         {Kind{"citations", citations}, Kind{"markers", markers}, Kind{"index", index}, Kind{"bookmarks", bookmarks}}) {
        if (!only.empty() && only != kind.name)
            continue;
        std::vector<double> times;
        for (int count : counts)
            if (count > 0)
                times.push_back(measure(kind.name, count, kind.make(count)));
        if (times.size() > 1 && times.front() > 0)
            std::printf("%-10s | %d to %d costs %.1f times as much\n", kind.name, counts.front(), counts.back(),
                        times.back() / times.front());
    }
    return 0;
}
