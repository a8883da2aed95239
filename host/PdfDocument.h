// PdfDocument: the PDF file the pages are drawn into.
//
// The file is written beside its final path under a temporary name and takes that path only when `commit`
// succeeds, so that a run which writes nothing leaves whatever was there before untouched. A document that is
// destroyed uncommitted removes its temporary file.
#pragma once

#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace GyrHost {

class PdfDocument
{
public:
    // Throws std::runtime_error when the temporary file cannot be made.
    explicit PdfDocument(std::string path);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;
    ~PdfDocument();

    // Starts a page of that size in points; the cairo context draws on it, y downward, until `endPage`.
    cairo_t* beginPage(double width, double height);
    void endPage();
    int pageCount() const { return m_pages; }

    // Finishes the file and moves it to its path; throws std::runtime_error on failure.
    void commit();

private:
    void discard();

    std::string m_path;
    std::string m_temporaryPath;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    int m_pages = 0;
};

} // namespace GyrHost
