// FORoot: fo:root. The layout master set first, then declarations, the bookmark tree, and the page sequences;
// document and output-volume information anywhere before the first page sequence.
//
// Entering it reads the document's layer settings into the area root; leaving it reports a missing layout master
// set and closes the area root.
#pragma once

#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FORoot : public FOElement
{
    ZU_DECLARE_TYPE(FORoot, FOElement, 0x0E3C38EE)
public:
    explicit FORoot(ZuDocument* document);
    bool canAppendChildFO(FObject* child, FObject* previous) const override;
    // Whether the document offered a layout master set, accepted or not.
    bool hasLayoutMasterSet() const { return m_hasLayoutMasterSet; }

    void startFormatting() override;
    void endFormatting() override;

private:
    mutable bool m_hasLayoutMasterSet = false;
};

} // namespace GyrEngine
