// The document-wide part of the PDF: the outline made of the bookmark tree and the document information, both
// read from the area root once every page is drawn.
#pragma once

#include <string>

namespace GyrEngine {
class Area;
}

namespace GyrHost {

class PdfDocument;

// Adds the bookmarks of the area root as the PDF's outline and its document information (title, author, subject,
// keywords); `pageTitle` (UTF-8) is the title when the document information gives none.
void writeDocumentOutline(PdfDocument& pdf, const GyrEngine::Area& root, const std::string& pageTitle);

} // namespace GyrHost
