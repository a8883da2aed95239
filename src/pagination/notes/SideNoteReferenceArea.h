// SideNoteReferenceArea: the side notes of one side of a page, in the page's start or end region. Its notes stand
// at the top, at the bottom, or level with the lines of their citations without overlapping each other (taking
// back overflow from the gaps between them). A side note whose citation went on to a later page follows it there
// when the area is finished again, and the notes that still run past its foot go on to the next page.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class SideNoteArea;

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
    // A first note taller than its area that cannot be cut stands overflowing, the gaps given back. The overflow of
    // `page`'s side-note areas is reported once the page is handed out for good, since laying the page out again may
    // still make room; each note so reported is reported once.
    static void reportOverflow(Area* page);
    // The side notes of `page` that run past the foot of their area once its gaps are given back go on to the top
    // of the side region of `next`, the page made after it, where one of the same measure takes them. The first
    // note of an area, which no page gives more room, is cut at the foot and only its rest goes on; one that
    // cannot be cut there stays.
    static void sendOverflowToNextPage(Area* page, Area* next);
    // Whether `page` holds side notes that a page after it would take (the overflow sendOverflowToNextPage moves).
    static bool hasOverflowToSendOn(Area* page);

private:
    // Moves the first group of notes whose citations went on to one later page there; true when one moved.
    bool followCitationsToLaterPage();
    // The side-note area of `side` on `page`, made there when it has none; null where `page` has no side region
    // of the measure this area's region has.
    SideNoteReferenceArea* counterpartOn(Area* page, ZuName side) const;
    // The first note past this area's foot that may go on whole (never the first note); null when all stand
    // within it.
    SideNoteArea* firstNoteToSendOn() const;
    // Whether the first note runs past this area's foot and a cut there keeps some of it here: tried on a copy.
    bool firstNoteCutsAtFoot() const;
    // Cuts the first note at this area's foot, where firstNoteCutsAtFoot found it may, and answers the note's rest,
    // which stands after it in this area, the notes after it following; null when nothing was cut.
    SideNoteArea* cutFirstNoteAtFoot();
    // Moves the notes from firstNoteToSendOn on ahead of the notes of their side on `next`.
    void sendOverflowOn(Area* next);
};

} // namespace GyrEngine
