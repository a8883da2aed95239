// Formatting one untrusted input to pages through the engine's public interface, as a host would: what the fuzz
// targets and the table of their findings share.
//
// Every input is read from memory, under the strictest file-access limit and with no folder of its own, so that
// nothing it names is read from the disk or the network; data URIs still work. The pages are pulled one by one,
// handed back as done and freed, as the gyr command does. An error the engine throws (a fatal error of the
// document) ends the run and counts as an outcome; anything else that escapes is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace GyrFuzz {

enum class InputKind
{
    XslFo,      // an XSL-FO document
    Html,       // an HTML document
    Css,        // a user style sheet, applied to a small HTML document of every common element
    OptionFile, // an option-setting file, in force while a small XSL-FO document is formatted
    AreaTree,   // a saved area-tree file, read and written again
};

struct Outcome
{
    int pages = 0;      // pages made (or read, for an area tree)
    int errors = 0;     // errors and warnings reported
    bool fatal = false; // the engine threw an error
};

// The most pages an input is formatted to: a document that would make more is stopped there.
inline constexpr int s_pageLimit = 60;

Outcome formatInput(InputKind kind, std::string_view bytes);

// For the fuzz targets' entry points.
inline Outcome formatInput(InputKind kind, const std::uint8_t* data, std::size_t size)
{
    return formatInput(kind, std::string_view(reinterpret_cast<const char*>(data), size));
}

} // namespace GyrFuzz
