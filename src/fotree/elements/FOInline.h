// FOInline: fo:inline, which gives its content one inline area, and so its borders, padding, background, fonts
// and dimensions. As the first child of fo:footnote it is the citation, and makes the inline anchor area that the
// footnote's body points back to.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;
class FContext;

class FOInline : public FOElement
{
    ZU_DECLARE_TYPE(FOInline, FOElement, 0xA72430BA)
public:
    explicit FOInline(ZuDocument* document);
    void startFormatting() override;
    void endFormatting() override;

protected:
    FOInline(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    // The footnote areas of this citation's footnote whose anchor is on no page any more take `anchor`.
    void reattachFootnoteAreas(FContext& context, Area* anchor) const;
};

} // namespace GyrEngine
