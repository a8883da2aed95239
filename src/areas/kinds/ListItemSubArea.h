// ListItemSubArea: the base of the label and body areas of a list item. Each starts at its item's before edge and
// keeps the indents its item gives it; neither takes a margin, border, padding or background, nor reports edges
// of its own to the flow.
#pragma once

#include "areas/BlockArea.h"

namespace GyrEngine {

class ListItemSubArea : public BlockArea
{
    ZU_DECLARE_TYPE(ListItemSubArea, BlockArea, 0x55210D9B)
public:
    ListItemSubArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    bool isSpecialNonReferenceNormalArea() const override { return true; }
    bool canHaveMargin() const override { return false; }
    bool canHaveBorder() const override { return false; }
    bool canHavePadding() const override { return false; }
    bool canHaveBackground() const override { return false; }
    void begin() override;
    void finish() override;
    void refinish() override;

    // The distance from the sub-area's before edge to the baseline of its first line; all auto without a line.
    QmLengthRange getFirstLineBaselineBefore() const;
};

} // namespace GyrEngine
