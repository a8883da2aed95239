// gyr INPUT [-o OUT.pdf] [--area-tree OUT.xml] [--settings FILE] [--css FILE]... [--type TYPE] [--two-pass] [--analyze]
// [--quiet]
#include "Job.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <exception>

namespace {

using GyrHost::ExitStatus;

// Reads the command line and runs the job it asks for; what it throws is main's to report.
int parseAndRun(int argc, char** argv)
{
    GyrHost::JobOptions options;
    CLI::App app{"Formats an XSL-FO, HTML, XHTML or XML+CSS document into PDF.", "gyr"};
    app.add_option("INPUT", options.input, "The document, or a saved area tree: a path or a URI")->required();
    app.add_option("-o,--output", options.output, "The PDF to write; without it the document is only formatted");
    app.add_option("--area-tree", options.areaTree, "The area-tree file to write besides the PDF");
    app.add_option("--settings", options.settings, "An option-setting file");
    app.add_option("--css", options.userStyleSheets, "A user style sheet (may be given several times)");
    app.add_option("--type", options.type, "The kind of document")
        ->check(CLI::IsMember({"AUTO", "HTML", "XHTML", "XML+CSS", "XSL-FO"}));
    app.add_flag("--two-pass", options.twoPass, "Format twice, so that every page number is known");
    app.add_flag("--analyze", options.analyze,
                 "Check the finished pages for typographic faults (runs of blank pages, hyphenated lines and lines "
                 "starting or ending alike, widows, unbalanced spreads) and report each with its page and place; "
                 "the analyzer-settings of the option-setting file switch the checks and set their limits");
    app.add_flag("--quiet", options.quiet, "Show errors and analyzer findings only");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        app.exit(error);
        return static_cast<int>(ExitStatus::NothingWritten);
    }
    return static_cast<int>(GyrHost::runJob(options));
}

} // namespace

int main(int argc, char** argv)
{
    // Standard error may be a pipe that its reader closes (`gyr doc.fo 2>&1 | head`): the messages are then lost,
    // but the run goes on to write its output and answer its status rather than die of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return parseAndRun(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gyr: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "gyr: formatting failed\n");
    }
    return static_cast<int>(ExitStatus::NothingWritten);
}
