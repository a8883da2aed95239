// What the document benchmarks share: the family their documents are written in, their command line, loading a
// document and pulling the pages of a run as the host does, and running each size in a child process of its own so
// that its peak resident size is its own.
#pragma once

#include "common/ZuError.h"
#include "engine/Formatter.h"
#include "fotree/FOTree.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace GyrBench {

using Clock = std::chrono::steady_clock;

// Which family of input the documents are written in.
enum class Family
{
    XslFo,
    Html
};

struct Arguments
{
    std::vector<int> sizes;
    Family family = Family::XslFo;
};

// The sizes given, or `defaults` when none is; `--html` anywhere asks for HTML.
inline Arguments readArguments(int argc, char** argv, std::vector<int> defaults)
{
    Arguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--html")
            arguments.family = Family::Html;
        else
            arguments.sizes.push_back(std::atoi(argv[i]));
    }
    if (arguments.sizes.empty())
        arguments.sizes = std::move(defaults);
    return arguments;
}

// Measures each count on the command line greater than 0, or each of `defaults` when none is, with `measure`,
// which prints its row under `header` and answers its milliseconds; then how the last count's time stands to the
// first's, the growth a benchmark of counts is run to see.
inline int measureEachCount(int argc, char** argv, std::vector<int> defaults, const char* header,
                            const std::function<double(int)>& measure)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        if (const int count = std::atoi(argv[i]); count > 0)
            counts.push_back(count);
    if (counts.empty())
        counts = std::move(defaults);
    std::printf("%s\n", header);
    std::vector<double> times;
    times.reserve(counts.size());
    for (int count : counts)
        times.push_back(measure(count));
    if (times.size() > 1 && times.front() > 0)
        std::printf("ratio %d/%d: %.1f\n", counts.back(), counts.front(), times.back() / times.front());
    return 0;
}

// A document written as it is read, one part a call (its head, then a paragraph or a row, then its tail), so that
// the source stays out of the peak memory, as a file would. A source writes its next part into m_part, and answers
// false once everything is written.
class PartSource : public std::streambuf
{
protected:
    virtual bool writeNextPart() = 0;

    std::string m_part;

private:
    int_type underflow() override
    {
        if (gptr() == egptr()) {
            if (!writeNextPart())
                return traits_type::eof();
            setg(m_part.data(), m_part.data(), m_part.data() + m_part.size());
        }
        return traits_type::to_int_type(*gptr());
    }
};

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What a run's pages gave: how many, the messages among them, and when the first page was there (-1: none was).
struct RunFigures
{
    int pages = 0;
    int messages = 0;
    double firstPageMs = -1;
    double totalMs = 0;
};

// Pulls every page of a started run as the host does, giving each back to be freed, and takes the messages off the
// queue as they come (the first three go to standard error). The times count from `start`.
inline RunFigures pullEveryPage(GyrEngine::Formatter& formatter, Clock::time_point start)
{
    RunFigures figures;
    for (;;) {
        if (GyrEngine::Area* page = formatter.nextPage()) {
            if (figures.pages++ == 0)
                figures.firstPageMs = millisecondsSince(start);
            formatter.setDoneOutput(page);
            formatter.freeDomTreeDoneOutput();
            continue;
        }
        if (!formatter.hasError())
            break;
        while (formatter.hasError()) {
            const ZuCommonNS::ZuError error = formatter.popError();
            if (figures.messages++ < 3)
                std::fprintf(stderr, "  message: %s\n", error.what());
        }
    }
    figures.totalMs = millisecondsSince(start);
    return figures;
}

// Loads a document as the host does, XSL-FO read once first for the ends of its flows and then loaded on demand, HTML
// parsed whole, from the two streams of one source; then starts the run and pulls every page. `name` is the file
// name of the document without its ending; `prepare` is done to the formatter before it loads (a null one, nothing).
inline RunFigures loadAndPullEveryPage(std::istream& firstRead, std::istream& load, Family family,
                                       const std::u16string& name, Clock::time_point start,
                                       const std::function<void(GyrEngine::Formatter&)>& prepare = nullptr)
{
    const bool html = family == Family::Html;
    auto formatter = ZuCommonNS::ZuPtr<GyrEngine::Formatter>::adopt(GyrEngine::Formatter::create(
        html ? GyrEngine::Formatter::FormatterType::Html : GyrEngine::Formatter::FormatterType::XslFo, nullptr, false));
    if (prepare)
        prepare(*formatter);
    const std::u16string path = u"file:///" + name + (html ? u".html" : u".fo");
    const icu::UnicodeString uri(path.data(), std::int32_t(path.size()));
    if (html) {
        formatter->loadDocument(load, uri);
    } else {
        formatter->getFODocument()->readFlowEnds(firstRead, uri);
        formatter->getFODocument()->load(load, uri);
    }
    formatter->startFormatting();
    return pullEveryPage(*formatter, start);
}

// Formats an XSL-FO document read from `source` and pulls every page, keeping the pages and dropping the messages,
// for the benchmarks whose figures count the pages a run holds. The pages made.
inline int formatKeepingEveryPage(std::istream& source, const char16_t* uri)
{
    auto formatter = ZuCommonNS::ZuPtr<GyrEngine::Formatter>::adopt(
        GyrEngine::Formatter::create(GyrEngine::Formatter::FormatterType::XslFo, nullptr, false));
    formatter->getFODocument()->load(source, uri);
    formatter->startFormatting();
    int pages = 0;
    for (int guard = 0; guard < 1000000; ++guard) {
        if (formatter->nextPage()) {
            ++pages;
            continue;
        }
        if (!formatter->hasError())
            break;
        while (formatter->hasError())
            formatter->popError();
    }
    return pages;
}

// Runs `measure` for each size in a child process of its own, which prints the size's line; a child that fails
// prints "run failed" under the size, `sizeWidth` wide. The exit status for the whole run.
inline int measureEachInItsOwnProcess(const std::vector<int>& sizes, int sizeWidth,
                                      const std::function<int(int)>& measure)
{
    std::fflush(stdout);
    int failures = 0;
    for (int size : sizes) {
        const pid_t child = fork();
        if (child == 0) {
            const int status = measure(size);
            std::fflush(stdout);
            _exit(status);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%*d | run failed\n", sizeWidth, size);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace GyrBench
