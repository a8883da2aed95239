// FOBidiOverride: fo:bidi-override, written by a document to open an embedding or override of the bidirectional
// algorithm, or inserted by bidi resolution around a run of content of one level (then it answers isAutoIns and
// opens nothing of its own). Its areas and its part in the bidi state are its BidiOverrideImpl's.
#pragma once

#include "areas/text/BidiOverrideImpl.h"
#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOBidiOverride : public FOElement, public BidiOverrideImpl
{
    ZU_DECLARE_TYPE(FOBidiOverride, FOElement, 0x4FC21AE8)
public:
    explicit FOBidiOverride(ZuDocument* document);

    BidiOverrideImpl* getBidiOverrideImpl() override { return this; }
    const BidiOverrideImpl* getBidiOverrideImpl() const override { return this; }
    // Made on first use. For an override the document wrote, making it takes the computed unicode-bidi into the
    // adapter and fixes the computed direction as the explicit one.
    GyrText::BidiProcIF* asBidiProcIF(bool forText) override;
    // A copy is an override of the same kind: an inserted one stays inserted, at the same level.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

    void startFormatting() override;
    void endFormatting() override;
};

} // namespace GyrEngine
