#include "PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace GyrHost {

namespace {

std::runtime_error fileError(const std::string& what, const std::string& path)
{
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// A string attribute of a cairo tag: in single quotes, with backslash and quote escaped.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

} // namespace

std::string PdfDocument::internalLink(const std::string& destination)
{
    return "dest=" + quoted(destination);
}

std::string PdfDocument::externalLink(const std::string& uri)
{
    return "uri=" + quoted(uri);
}

std::string PdfDocument::destination(const std::string& name, double x, double y)
{
    // Numbers in the C form whatever the locale says.
    auto number = [](double value) {
        char digits[32];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, std::isfinite(value) ? value : 0.0,
                                          std::chars_format::fixed, 3);
        return error == std::errc() ? std::string(digits, end) : std::string("0");
    };
    return "name=" + quoted(name) + " x=" + number(x) + " y=" + number(y);
}

PdfDocument::PdfDocument(std::string path) : m_path(std::move(path))
{
    std::string::size_type slash = m_path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        throw fileError("cannot write beside", m_path);
    // mkstemp makes the file private; the PDF gets the mode any new file of the user would have.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    m_temporaryPath = buffer.data();
    // Page sizes are set page by page; this first one is replaced before anything is drawn.
    m_surface = cairo_pdf_surface_create(m_temporaryPath.c_str(), 595.0, 842.0);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        discard();
        throw std::runtime_error("cannot write " + m_path);
    }
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "Gyr");
    m_cairo = cairo_create(m_surface);
}

PdfDocument::~PdfDocument()
{
    discard();
}

cairo_t* PdfDocument::beginPage(double width, double height)
{
    cairo_pdf_surface_set_size(m_surface, width, height);
    // Link annotations are structure elements to cairo, which writes the structure tree whole only when one
    // element holds them all; without it a file with links names an object it never writes. The element must
    // begin after the first page has its size, which would drop it otherwise.
    if (!m_documentTagOpen) {
        cairo_tag_begin(m_cairo, "Document", "");
        m_documentTagOpen = true;
    }
    cairo_save(m_cairo);
    return m_cairo;
}

void PdfDocument::endPage()
{
    cairo_restore(m_cairo);
    cairo_show_page(m_cairo);
    ++m_pages;
}

void PdfDocument::setInfo(Info kind, const std::string& text)
{
    if (text.empty())
        return;
    cairo_pdf_metadata_t metadata = CAIRO_PDF_METADATA_TITLE;
    switch (kind) {
    case Info::Title:
        metadata = CAIRO_PDF_METADATA_TITLE;
        break;
    case Info::Author:
        metadata = CAIRO_PDF_METADATA_AUTHOR;
        break;
    case Info::Subject:
        metadata = CAIRO_PDF_METADATA_SUBJECT;
        break;
    case Info::Keywords:
        metadata = CAIRO_PDF_METADATA_KEYWORDS;
        break;
    case Info::CreationDate:
        metadata = CAIRO_PDF_METADATA_CREATE_DATE;
        break;
    case Info::ModificationDate:
        metadata = CAIRO_PDF_METADATA_MOD_DATE;
        break;
    }
    cairo_pdf_surface_set_metadata(m_surface, metadata, text.c_str());
}

int PdfDocument::addOutline(int parent, const std::string& title, const std::string& link, OutlineStyle style)
{
    int flags = 0;
    if (style.open)
        flags |= CAIRO_PDF_OUTLINE_FLAG_OPEN;
    if (style.bold)
        flags |= CAIRO_PDF_OUTLINE_FLAG_BOLD;
    if (style.italic)
        flags |= CAIRO_PDF_OUTLINE_FLAG_ITALIC;
    return cairo_pdf_surface_add_outline(m_surface, parent, title.c_str(), link.c_str(),
                                         static_cast<cairo_pdf_outline_flags_t>(flags));
}

void PdfDocument::commit()
{
    if (m_documentTagOpen)
        cairo_tag_end(m_cairo, "Document");
    cairo_destroy(m_cairo);
    m_cairo = nullptr;
    cairo_surface_finish(m_surface);
    cairo_status_t status = cairo_surface_status(m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    if (status != CAIRO_STATUS_SUCCESS) {
        discard();
        throw std::runtime_error("cannot write " + m_path + ": " + cairo_status_to_string(status));
    }
    if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        auto error = fileError("cannot write", m_path);
        discard();
        throw error;
    }
    m_temporaryPath.clear();
}

void PdfDocument::discard()
{
    if (m_cairo)
        cairo_destroy(m_cairo);
    if (m_surface) {
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
    }
    m_cairo = nullptr;
    m_surface = nullptr;
    if (!m_temporaryPath.empty())
        std::remove(m_temporaryPath.c_str());
    m_temporaryPath.clear();
}

} // namespace GyrHost
