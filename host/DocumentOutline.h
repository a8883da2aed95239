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
// keywords, creation and modification dates); `pageTitle` (UTF-8) is the title when the document information
// gives none. A date is taken in ISO 8601 or in the PDF's own form, and left out when it is neither.
void writeDocumentOutline(PdfDocument& pdf, const GyrEngine::Area& root, const std::string& pageTitle);

} // namespace GyrHost
