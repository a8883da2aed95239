// The entry points of the PDF and SVG libraries that reading and drawing images call, bound when first asked for:
// the image library reads the images through them, and a host that draws them draws through the same. They name
// those libraries' own types, so this is no public header: it is on the include path of the image library and of
// the gyr command, which are built with the libraries' headers.
#pragma once

#include <librsvg/rsvg.h>
#include <poppler.h>
#include <string>

namespace GyrGraphic {

struct PdfEntries
{
    decltype(&poppler_document_new_from_bytes) documentNewFromBytes = nullptr;
    decltype(&poppler_document_get_n_pages) documentGetNPages = nullptr;
    decltype(&poppler_document_get_page) documentGetPage = nullptr;
    decltype(&poppler_page_get_size) pageGetSize = nullptr;
    decltype(&poppler_page_render_for_printing) pageRenderForPrinting = nullptr;
};

struct SvgEntries
{
    decltype(&rsvg_handle_new_from_data) handleNewFromData = nullptr;
    decltype(&rsvg_handle_render_document) handleRenderDocument = nullptr;
};

// The entries once bound, for the life of the process; null where the library cannot be loaded or lacks one of
// them, with `failure` set to the loader's reason.
const PdfEntries* pdfEntries(std::string& failure);
const SvgEntries* svgEntries(std::string& failure);

} // namespace GyrGraphic
