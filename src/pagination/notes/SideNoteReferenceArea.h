// SideNoteReferenceArea: the side notes of one side of a page, in the page's start or end region. Its notes stand
// at the top, at the bottom, or level with the lines of their citations without overlapping each other (taking
// back overflow from the gaps between them). A side note whose citation went on to a later page follows it there
// when the area is finished again.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class SideNoteReferenceArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(SideNoteReferenceArea, FlowReferenceArea, 0x71CC5F24)
public:
    SideNoteReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    void begin() override;
    void finish() override;
    void refinish() override;

    // The area of `page` that holds the side notes of `side` (start, end, inside, outside or an absolute side):
    // its start or end region viewport, else its page reference area; null without one.
    static Area* getSideNoteRegion(Area* page, ZuName side);
    // The side-note reference area of `region`; null when it has none.
    static SideNoteReferenceArea* getSideNoteReferenceArea(Area* region);
    void alignSideNotes();
    // Side notes that do not fit their area stand overflowing, their gaps given back. The overflow of `page`'s
    // side-note areas is reported once the page is handed out for good, since laying the page out again may still
    // make room; each note so reported is reported once.
    static void reportOverflow(Area* page);

private:
    // Moves the first group of notes whose citations went on to one later page there; true when one moved.
    bool followCitationsToLaterPage();
};

} // namespace GyrEngine
