// EllipsingTextArea: the line that holds the marker of clipped text (an ellipsis, or the author's strings) for a
// block or flow whose overflow is hidden and whose text-overflow asks for one. It is the last child there, takes no
// room in its parent's stacking, is not normal content and is itself hidden: a renderer draws its markers at the
// clipped ends of the lines beside it. Its first inline area holds the marker of the line's start side when there
// are two, its only or second one the marker of the end side; a marker that only clips is an empty hidden area.
#pragma once

#include "areas/LineArea.h"
#include "common/ZuNames.h"

namespace GyrEngine {

class EllipsingTextArea : public LineArea
{
    ZU_DECLARE_TYPE(EllipsingTextArea, LineArea, 0x667EEFDD)
public:
    using LineArea::LineArea;

    ZuName getAreaName() const override { return ZuCommonNS::name::EllipsingText; }
    bool isStackable() const override { return false; }
    void finish() override;
    void refinish() override;

    // Fills the line with the markers of a text-overflow value (the keyword ellipsis, a string, or two values).
    void makeArea(const ZuValue& textOverflow);

private:
    // Marks the finished line hidden, and whole for item walks in a CSS document.
    void finishImpl();
};

static_assert(ZuCommonNS::zuTypeAt<EllipsingTextArea>() == Area::s_ellipsingTextAreaType);

} // namespace GyrEngine
