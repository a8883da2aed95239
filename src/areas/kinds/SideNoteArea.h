// SideNoteArea: One side note in a side-note reference area.
#pragma once

#include "areas/kinds/FootnoteArea.h"

namespace GyrEngine {

class SideNoteArea : public FootnoteArea
{
    ZU_DECLARE_TYPE(SideNoteArea, FootnoteArea, 0x4DDE67E6)
public:
    SideNoteArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    // A copy, a piece cut from the note among them, stands on the note's side with its alignment.
    ZuPtr<Area> clone(bool deep) const override;
    // The first side note within `area`: in a side-note float, within the boxes its master makes around the note
    // flow. Null when there is none.
    static SideNoteArea* firstIn(const Area* area);
    // The side the note stands on, as the footnote asked for it.
    ZuName getSide() const { return m_side; }
    void setSide(ZuName side) { m_side = side; }
    // before, after, or anything else: level with the citation's line.
    ZuName getAlign() const { return m_align; }
    void setAlign(ZuName align) { m_align = align; }

private:
    ZuName m_side;
    ZuName m_align;
};

} // namespace GyrEngine
