/*
 * Binds the functions of the two drawing libraries on the first request and keeps the outcome,
 * good or bad, for the rest of the run. Each accessor fills its own function-local static, which
 * C++ initialises once even when threads race for it. A null result leaves the reason in the
 * caller's string, so callers test the pointer before using an entry.
 */
#include "ImageLibraries.h"

#include "common/ZuLoadedLibrary.h"
#include "graphic/QmGraphicLibraries.h"

#include <optional>

namespace GyrGraphic {

namespace {

template <class Entries> struct Bound
{
    std::optional<Entries> entries;
    std::string failure;

    // The pointer leads into the accessor's static, so no caller frees it; on success `reason`
    // keeps what it held.
    const Entries* get(std::string& reason) const
    {
        if (!entries)
            reason = failure;
        return entries ? &*entries : nullptr;
    }
};

} // namespace

const PdfEntries* pdfEntries(std::string& failure)
{
    static const Bound<PdfEntries> bound = [] {
        // Static like `bound`, because the function pointers copied out of it are kept for as
        // long.
        static ZuCommonNS::ZuLoadedLibrary library(s_pdfLibrary);
        PdfEntries entries;
        if (library.bind("poppler_document_new_from_bytes", entries.documentNewFromBytes) &&
            library.bind("poppler_document_get_n_pages", entries.documentGetNPages) &&
            library.bind("poppler_document_get_page", entries.documentGetPage) &&
            library.bind("poppler_page_get_size", entries.pageGetSize) &&
            library.bind("poppler_page_render_for_printing", entries.pageRenderForPrinting))
            return Bound<PdfEntries>{entries, {}};
        return Bound<PdfEntries>{std::nullopt, library.failure()};
    }();
    return bound.get(failure);
}

const SvgEntries* svgEntries(std::string& failure)
{
    static const Bound<SvgEntries> bound = [] {
        static ZuCommonNS::ZuLoadedLibrary library(s_svgLibrary);
        SvgEntries entries;
        if (library.bind("rsvg_handle_new_from_data", entries.handleNewFromData) &&
            library.bind("rsvg_handle_render_document", entries.handleRenderDocument))
            return Bound<SvgEntries>{entries, {}};
        return Bound<SvgEntries>{std::nullopt, library.failure()};
    }();
    return bound.get(failure);
}

} // namespace GyrGraphic
