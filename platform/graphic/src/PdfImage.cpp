/*
 * Reads a PDF's page count and page sizes once, when PdfDocumentData is built, and answers later
 * size questions from that list without asking the PDF library again. The page images of one
 * document can share that object and differ only in their page number. The constructor throws when
 * the library cannot be bound or the bytes cannot be parsed, so an object that exists had a
 * readable document behind it.
 */
#include "ImageLibraries.h"
#include "PdfDocumentData.h"
#include "common/ZuDataUri.h"
#include "graphic/QmGraphicLibraries.h"
#include "graphic/QmGraphicPDF.h"

namespace GyrGraphic {

using namespace ZuCommonNS;

PdfDocumentData::PdfDocumentData(std::shared_ptr<const std::string> bytes, const icu::UnicodeString& name)
    : m_bytes(std::move(bytes))
{
    std::string failure;
    const PdfEntries* poppler = pdfEntries(failure);
    if (!poppler) {
        icu::UnicodeString message(u"PDF image not read, the PDF library cannot be loaded: ");
        message += name;
        message += u": ";
        message += icu::UnicodeString::fromUTF8(failure);
        QmGraphicImage::throwError(QmGraphicError::Unsupported, message);
    }
    // GBytes borrows the string's memory without a copy; `m_bytes` keeps it alive, and the parsed
    // document is released before the constructor returns.
    GBytes* data = g_bytes_new_static(m_bytes->data(), m_bytes->size());
    GError* error = nullptr;
    PopplerDocument* document = poppler->documentNewFromBytes(data, nullptr, &error);
    g_bytes_unref(data);
    if (!document) {
        icu::UnicodeString message(u"Damaged PDF image: ");
        message += name;
        if (error) {
            message += u": ";
            message += icu::UnicodeString::fromUTF8(error->message);
            g_error_free(error);
        }
        QmGraphicImage::throwError(QmGraphicError::Corrupt, message);
    }
    const int count = poppler->documentGetNPages(document);
    for (int i = 0; i < count; ++i) {
        PopplerPage* page = poppler->documentGetPage(document, i);
        double width = 0, height = 0;
        if (page) {
            poppler->pageGetSize(page, &width, &height);
            g_object_unref(page);
        }
        // A page that cannot be opened still gets an entry, 0 by 0, so that an index stays the
        // page number less one: page 3 is entry 2.
        m_pageSizes.emplace_back(float(width), float(height));
    }
    g_object_unref(document);
}

std::pair<float, float> PdfDocumentData::getPageSize(int page) const
{
    if (page < 1 || page > getPageCount())
        return {0.0f, 0.0f};
    return m_pageSizes[std::size_t(page - 1)];
}

// The base class is initialised before `m_document`, so `document` has not been moved from when
// its bytes are asked for.
QmGraphicPDF::QmGraphicPDF(std::shared_ptr<const PdfDocumentData> document, int page)
    : QmGraphicImage(QmGraphicKind::PDF, document->getBytes(), u"application/pdf"), m_document(std::move(document)),
      m_page(page)
{
}

QmGraphicPDF::~QmGraphicPDF() = default;

int QmGraphicPDF::getPageCount() const
{
    return m_document->getPageCount();
}

ZuLength QmGraphicPDF::getWidth(float, ZuLength, ZuLength, ZuLength) const
{
    // NaN means that no content width was set. The page's own size is already in points, so the
    // resolution plays no part.
    if (!std::isnan(float(m_contentWidth)))
        return m_contentWidth;
    return m_document->getPageSize(m_page).first;
}

ZuLength QmGraphicPDF::getHeight(float, ZuLength, ZuLength, ZuLength) const
{
    if (!std::isnan(float(m_contentHeight)))
        return m_contentHeight;
    return m_document->getPageSize(m_page).second;
}

icu::UnicodeString QmGraphicPDF::getDataText() const
{
    icu::UnicodeString text = QmGraphicImage::getDataText();
    text += u"#page=";
    text += icu::UnicodeString::fromUTF8(std::to_string(m_page));
    return text;
}

} // namespace GyrGraphic
