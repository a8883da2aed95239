// A document formatted as the gyr command formats it: loaded through the formatter, its pages pulled one by one,
// each handed out as soon as the engine counts it ready for a renderer, reported output and then freed, unless the
// formatter keeps its output.
#pragma once

#include "areas/Area.h"
#include "engine/Formatter.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace GyrEngine::testing {

struct HostDocument
{
    ZuPtr<Formatter> formatter;
    std::unique_ptr<std::istringstream> source; // read on demand, so it lives as long as the document
};

// A formatter of `type` holding `text` as the document at `baseUri`.
inline HostDocument loadHostDocument(Formatter::FormatterType type, const std::string& text,
                                     const UnicodeString& baseUri)
{
    HostDocument document;
    document.formatter = ZuPtr<Formatter>::adopt(Formatter::create(type, nullptr, false));
    document.source = std::make_unique<std::istringstream>(text);
    document.formatter->loadDocument(*document.source, baseUri);
    return document;
}

// Runs the loaded document to its end. After each page made, `handOut(page)` takes each page that the engine now
// counts ready for a renderer, in page order, and then `afterHandingOut()` runs; errors are taken off the queue as
// they come, their codes kept in `codes` when given. Answers the number of pages handed out.
template <class HandOut, class AfterHandingOut>
int pullPages(Formatter& formatter, HandOut&& handOut, AfterHandingOut&& afterHandingOut,
              std::vector<std::uint32_t>* codes = nullptr)
{
    formatter.startFormatting();
    int handedOut = 0;
    auto handOutReady = [&] {
        const int ready = formatter.getTotalPagesForRenderer(false);
        for (Area* page; handedOut < ready && (page = formatter.getPageForRender(handedOut + 1)); ++handedOut)
            handOut(*page);
        afterHandingOut();
    };
    for (int guard = 0; guard < 1000; ++guard) {
        if (formatter.nextPage()) {
            handOutReady();
            continue;
        }
        if (!formatter.hasError())
            break;
        while (formatter.hasError()) {
            const ZuError error = formatter.popError();
            if (codes)
                codes->push_back(error.getCode());
        }
    }
    formatter.setDoneFormatting(false);
    handOutReady();
    return handedOut;
}

// Reports the page output and frees what is output, unless the formatter keeps it.
inline void handBack(Formatter& formatter, Area& page)
{
    formatter.setDoneOutput(&page);
    if (!formatter.isKeepOutput())
        formatter.freeDomTreeDoneOutput();
}

// As the gyr command pulls pages: each is shown as soon as it is ready, then handed back.
template <class Show> int pullAsHost(Formatter& formatter, Show&& show, std::vector<std::uint32_t>* codes = nullptr)
{
    return pullPages(
        formatter,
        [&](Area& page) {
            show(page);
            handBack(formatter, page);
        },
        [] {}, codes);
}

} // namespace GyrEngine::testing
