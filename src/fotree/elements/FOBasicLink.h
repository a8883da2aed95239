// FOBasicLink: fo:basic-link, an inline area around its content that is a link. Its internal destination is
// recorded with the document's list of link targets, and its area carries the link mark; the destination itself is
// read from the area's traits, and blocks inside the link take it over (BlockArea::begin).
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOBasicLink : public FOElement
{
    ZU_DECLARE_TYPE(FOBasicLink, FOElement, 0x8854347C)
public:
    explicit FOBasicLink(ZuDocument* document);

    void startFormatting() override;
    void endFormatting() override;
};

} // namespace GyrEngine
