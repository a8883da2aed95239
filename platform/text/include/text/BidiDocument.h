#pragma once
// The document base of trees whose inline content is laid out by bidi level: it makes the elements that the tree
// rewriting wraps runs of one level in.

#include "text/BidiElement.h"

#include <common/ZuDocument.h>

namespace GyrText {

class BidiDocument : public ZuCommonNS::ZuDocument
{
    ZU_DECLARE_TYPE(BidiDocument, ZuCommonNS::ZuDocument, 0x05921B61)
public:
    BidiDocument();
    ~BidiDocument() override;

    // A new, detached bidi-override element of this document.
    virtual ZuCommonNS::ZuPtr<BidiElement> createBidiOverrideElement() = 0;
};

} // namespace GyrText
