// Removal of laid-out areas for a rewind. Unlike FContext::removeArea, which joins the pieces on either side of a
// removed piece into one chain, these cut the continuation chain on both sides of every area they remove, since
// what follows the restart point is formatted anew. Each undoes what the areas registered in the context: ids,
// pending areas, index ranges, the current footnote and side-note areas.
#pragma once

#include "common/ZuName.h"
#include "common/ZuPtr.h"

#include <vector>

namespace GyrEngine {

class Area;
class FContext;
class FootnoteArea;
class FObject;

namespace rewind {

// Undoes the registrations of one area; leaves it where it is.
void forgetArea(Area* area, FContext* context);
// Undoes the registrations of the area and of every area below it, then detaches it from its parent.
void removeArea(Area* area, FContext* context);
// Removes the cells that follow a one-row cell in its row, in every piece of the cell.
void removeFollowingSiblingTableCellAreas(Area* cell, FContext* context);
// Removes from `container`'s footnote and before-float reference areas what was generated from `at` on.
void removeFootnoteOrBeforeFloatAreas(Area* at, Area* container, FContext* context);
// Removes from the page footnote and side-note floats of `container` (a CSS page's region or column) the notes
// generated from `at` on whose citations go too: each float shrinks to the notes that stay, and one left without
// notes goes. The footnotes cited in floats stay and are added to `citedInFloats`: those go once the take-back is
// done if their citations went with it.
void removePageNotes(Area* at, Area* container, FContext* context, std::vector<ZuCommonNS::ZuPtr<Area>>& citedInFloats);
// Whether the citation of a footnote stands: on a page, or in a side float a split took out of its flow for a
// re-layout to make again, beside an anchor that stands on a page (the float comes back, or is made again with the
// footnote).
bool isCitationStanding(const FootnoteArea& note);
// Removes from the page footnote floats of `container` the footnotes whose citations do not stand.
void removeUnanchoredPageFootnotes(Area* container, FContext* context);
// Removes from `container` the absolutely positioned areas generated from `at` on.
void removeOutOfLineAreas(Area* at, Area* container, FContext* context);

// A later piece cut off from the piece it went on from, held until the take-back is done.
struct CutOffPiece
{
    ZuCommonNS::ZuPtr<Area> next;
    const Area* earlier = nullptr;
};

// Cuts the area's link to the piece it goes on in. A table row piece that goes on no more is split no more: a row
// piece split pending leaves its height for its last piece to settle, and none is left to do it. With `cutOff`, the
// later piece that still names the area as its previous one is kept there: it keeps that link while the take-back
// removes the later pages, whose pieces are finished through it as they go.
void cutNextLink(Area* area, std::vector<CutOffPiece>* cutOff = nullptr);

// Cuts the area out of its continuation chain on both sides: the piece before goes on in it no more (as
// `cutNextLink` cuts it), the piece after continues it no more, and it names neither.
void cutOutOfChain(Area* area);

// Once the take-back is done, a piece of `cutOff` that stayed (a later column of the page, say) and still names
// its earlier piece names it no more: it would name a freed area once the earlier one went with its page.
void cutBackLinks(const std::vector<CutOffPiece>& cutOff);

// Moves the float reference areas that follow `first` among its siblings before it, in order.
void moveFloatsBefore(Area* first);

// The holders of the footnote and side-note areas of CSS pages, whose floats and anchors belong to the page.
bool isPageNoteMaster(const FObject* fo);
// Whether the area was generated before `at`: both objects exist and the area's precedes that of `at`.
bool generatedBefore(const Area* area, const Area* at);
// The nearest ancestor of `area` (or the area itself when `self`) with the area name; null when there is none.
Area* ancestorNamed(const Area* area, ZuCommonNS::ZuName name, bool self);

} // namespace rewind
} // namespace GyrEngine
