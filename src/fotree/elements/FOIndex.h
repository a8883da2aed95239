// The two index elements with hooks of their own: fo:index-range-begin, which makes one empty area so that its
// range starts somewhere, and fo:index-page-citation-list, which becomes the citations of its key references when
// it is entered. The other index elements answer from their table entries; their content is formatted only where
// the citation list places it.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOIndexRangeBegin : public FOElement
{
    ZU_DECLARE_TYPE(FOIndexRangeBegin, FOElement, 0xE4FA2C4C)
public:
    explicit FOIndexRangeBegin(ZuDocument* document);
    void startFormatting() override;
};

class FOIndexPageCitationList : public FOElement
{
    ZU_DECLARE_TYPE(FOIndexPageCitationList, FOElement, 0xB0C6BFCE)
public:
    explicit FOIndexPageCitationList(ZuDocument* document);
    void startFormatting() override;
};

} // namespace GyrEngine
