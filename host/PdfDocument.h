// PdfDocument: the PDF file the pages are drawn into.
//
// The file is written beside its final path under a temporary name and takes that path only when `commit`
// succeeds, so that a run which writes nothing leaves whatever was there before untouched. A document that is
// destroyed uncommitted removes its temporary file.
#pragma once

#include <cairo.h>
#include <string>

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

    // The document information: title, author, subject and keywords (UTF-8), and the two dates (ISO 8601); an
    // empty text sets nothing.
    enum class Info
    {
        Title,
        Author,
        Subject,
        Keywords,
        CreationDate,
        ModificationDate,
    };
    void setInfo(Info kind, const std::string& text);

    // An outline item under `parent` (0: the top level); `link` is a link's attributes ("dest='id'",
    // "uri='...'"). Answers the item's id, the parent of its children.
    struct OutlineStyle
    {
        bool open = false;
        bool bold = false;
        bool italic = false;
    };
    int addOutline(int parent, const std::string& title, const std::string& link, OutlineStyle style);

    // The attributes of a link to a named destination and to a URI, quoted for cairo's tags.
    static std::string internalLink(const std::string& destination);
    static std::string externalLink(const std::string& uri);
    // The attributes of a named destination at a point of the page (in the page's points, y downward).
    static std::string destination(const std::string& name, double x, double y);

    // Finishes the file and moves it to its path; throws std::runtime_error on failure.
    void commit();

private:
    void discard();

    std::string m_path;
    std::string m_temporaryPath;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    int m_pages = 0;
    bool m_documentTagOpen = false;
};

} // namespace GyrHost
