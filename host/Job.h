// Job: one run of the gyr command, from the command line's options to the exit status.
//
// It loads the settings, reads the document into a formatter, pulls its pages and draws each one into the PDF as
// soon as the engine counts it ready for output, handing it back to be freed. A two-pass run formats the whole
// document once, without output, so that the second pass knows every page number. With an area-tree path, each
// page drawn is also written into the area-tree file. A saved area tree as input is drawn page by page as read,
// without formatting. With analysis on, each page is handed to the typographic analyzer in page order, once it is
// drawn, and the findings are reported with the other messages. Whatever the engine throws ends the run with status 2
// and no output.
#pragma once

#include <string>
#include <vector>

namespace GyrHost {

struct JobOptions
{
    std::string input;    // a path or a URI
    std::string output;   // the PDF; empty: format and report only
    std::string areaTree; // the area-tree file to write; empty: none
    std::string settings; // an option-setting file; empty: the defaults
    std::vector<std::string> userStyleSheets;
    std::string type = "AUTO"; // as getFormatterTypeFromString reads it
    bool twoPass = false;
    bool quiet = false;
    bool analyze = false; // run the typographic checks over each finished page and report what they find
};

enum class ExitStatus : int
{
    Written = 0,           // output written, warnings at most
    WrittenWithErrors = 1, // output written, but errors were reported
    NothingWritten = 2,    // usage, a fatal error or no page: nothing written
};

ExitStatus runJob(const JobOptions& options);

} // namespace GyrHost
