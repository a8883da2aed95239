// QmGraphicPDF: one page of a PDF document. The pages of one document share its bytes and its parsed form, so
// showing page after page of one file reads it once.
#pragma once

#include "graphic/QmGraphicImage.h"

namespace GyrGraphic {

class PdfDocumentData;

class QmGraphicPDF : public QmGraphicImage
{
    ZU_DECLARE_TYPE(QmGraphicPDF, QmGraphicImage, 0x51474904)
public:
    QmGraphicPDF(std::shared_ptr<const PdfDocumentData> document, int page);
    ~QmGraphicPDF() override;

    // The page shown, counted from 1, and the document's number of pages.
    int getPage() const { return m_page; }
    int getPageCount() const;
    const std::shared_ptr<const PdfDocumentData>& getDocument() const { return m_document; }

    ZuCommonNS::ZuLength getWidth(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                  ZuCommonNS::ZuLength referenceWidth) const override;
    ZuCommonNS::ZuLength getHeight(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                   ZuCommonNS::ZuLength referenceHeight) const override;
    icu::UnicodeString getDataText() const override;

private:
    std::shared_ptr<const PdfDocumentData> m_document;
    int m_page;
};

} // namespace GyrGraphic
