#include "Messages.h"

#include "analyzer/AnalyzerErrors.h"
#include "common/ZuUri.h"

#include <cstdio>

namespace GyrHost {

using icu::UnicodeString;

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuErrorLevel;

void Messages::report(const ZuError& error)
{
    if (error.isEmpty())
        return;
    bool isError = error.isFatal() || error.getLevel() == ZuErrorLevel::error;
    const std::uint32_t code = error.getCode();
    // The typographic analyzer's findings are asked for with --analyze, so they are shown even when the run is quiet.
    if (isError)
        ++m_errors;
    else if ((m_options.quiet && !GyrAnalyzer::isAnalyzerFinding(code)) ||
             m_options.hidden.count(static_cast<std::int32_t>(code)))
        return;
    // The parser names the document by its path, the engine by its URI: either way it is shown as the user named it.
    ZuError shown = error;
    std::string uri;
    error.getUri().toUTF8String(uri);
    const ZuCommonNS::ZuUri place(error.getUri());
    const bool local = !uri.empty() && place.isLocalFile();
    if (!uri.empty() &&
        (uri == m_options.documentUri || (local && place.getLocalPathBytes() == m_options.documentPath)))
        shown.setUri(UnicodeString::fromUTF8(m_options.documentName));
    else if (local)
        shown.setUri(place.getLocalPath());
    std::string line;
    shown.toString().toUTF8String(line);
    clearCounter();
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Messages::fatal(const std::string& text)
{
    ++m_errors;
    clearCounter();
    std::fprintf(stderr, "gyr: %s\n", text.c_str());
}

void Messages::showPageCount(int pages)
{
    if (!m_options.counter || m_options.quiet)
        return;
    std::fprintf(stderr, "\rpage %d", pages);
    std::fflush(stderr);
    m_counterShown = true;
}

void Messages::finish()
{
    clearCounter();
}

void Messages::clearCounter()
{
    if (!m_counterShown)
        return;
    std::fputs("\r\033[K", stderr);
    m_counterShown = false;
}

} // namespace GyrHost
