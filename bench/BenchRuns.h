// What the document benchmarks share: the family their documents are written in, their command line, and running
// each size in a child process of its own so that its peak resident size is its own.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
