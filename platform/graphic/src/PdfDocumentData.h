// The parsed form of one PDF document, shared by the images of its pages: the bytes, the page count and each page's
// size in points.
#pragma once

#include "common/ZuDefs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GyrGraphic {

class PdfDocumentData
{
public:
    // Throws a ZuError (Corrupt) when the bytes are no PDF document that can be read.
    PdfDocumentData(std::shared_ptr<const std::string> bytes, const icu::UnicodeString& name);

    const std::shared_ptr<const std::string>& getBytes() const { return m_bytes; }
    int getPageCount() const { return int(m_pageSizes.size()); }
    // The size of a page counted from 1; (0, 0) outside the document.
    std::pair<float, float> getPageSize(int page) const;

private:
    std::shared_ptr<const std::string> m_bytes;
    std::vector<std::pair<float, float>> m_pageSizes;
};

} // namespace GyrGraphic
