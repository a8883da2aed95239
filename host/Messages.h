// Messages: the engine's errors and warnings as the gyr command reports them on standard error.
//
// Each message is one line, `file:line:column: warning 10754: Unknown property: 'x'.`, where the file is the
// input as the user named it when the message concerns the document itself. Warnings whose codes the option
// no-disp-warnings lists are not shown; errors always are, and are counted so that the exit status can tell a
// document that formatted with errors from a clean one. On a terminal a page counter shares the line.
#pragma once

#include "common/ZuError.h"

#include <cstdint>
#include <set>
#include <string>

namespace GyrHost {

class Messages
{
public:
    struct Options
    {
        bool quiet = false;            // warnings and information are not shown (analyzer findings are), nor the
                                       // page counter
        bool counter = false;          // a page counter on the last line (standard error is a terminal)
        std::string documentUri;       // the URI the document was loaded from
        std::string documentPath;      // its local path, when it is a local file
        std::string documentName;      // how the user named it
        std::set<std::int32_t> hidden; // warning codes not to show
    };

    explicit Messages(Options options) : m_options(std::move(options)) {}
    void setHidden(std::set<std::int32_t> codes) { m_options.hidden = std::move(codes); }

    void report(const ZuCommonNS::ZuError& error);
    // A message of the command itself, not tied to a place in the document.
    void fatal(const std::string& text);
    void showPageCount(int pages);
    // Ends the counter's line, so that what follows starts on a fresh one.
    void finish();

    int errorCount() const { return m_errors; }

private:
    void clearCounter();

    Options m_options;
    int m_errors = 0;
    bool m_counterShown = false;
};

} // namespace GyrHost
