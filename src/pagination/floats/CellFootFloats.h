// Floats at the foot of a table cell that grows with its content: they stand below the cell's lines and take no room
// from them, so the cut of the cell's row before a float's anchor takes the float on with the anchor, and the piece
// the float leaves keeps its lines as they stand. A float at the head of a piece of such a cell that the page floats
// around it leave too short goes on with the lines below it.
#pragma once

namespace GyrEngine {

class AbsoluteReferenceArea;
class Area;
class FloatReferenceArea;

namespace floats {

// Whether `floatArea`, registered in `area`, is a float at the foot of a table cell of no fixed extent.
bool standsAtTheFootOfAGrowingCell(const AbsoluteReferenceArea& area, const FloatReferenceArea& floatArea);
// Whether `floatArea` is no taller than the page's region around `cell`, a table cell (or a box of fixed height
// around it), so that a piece of the cell may hold it: a float that none can hold stays where it is, overflowing.
bool fitsAPieceOfItsCell(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea);
// Whether `floatArea`, registered in `cell`, is a float at the foot of a growing table cell that a piece of the cell
// can hold: it goes on with its anchor where the cell is cut before the anchor.
bool mayGoOnWithItsAnchor(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea);
// Whether `floatArea`, registered in `cell`, goes on with its anchor where the cell is cut before `at`, so that the
// cut does not weigh it: its anchor stands at or after the break, and a piece of the cell at the head of its page can
// hold it. A float that no piece can hold stays where it is, overflowing: sent on, it would leave each piece it
// passes without its anchor's lines, page after page.
bool goesOnWithItsAnchor(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea, const Area& at);
// Whether `floatArea`, a placed float at the before edge of `cell`, a piece of a growing table cell that goes on
// from an earlier one, carried there away from its anchor, reaches past the room left to the piece only because the
// floats placed in the page's flow around the cell, anchored outside the piece, take the rest: with their room it
// fits, and the next page, without them, holds it. (Footnotes and floats anchored in the piece may go on with it and
// take the same room there.) The piece's lines stand below it, and the cut of the row takes it on with them.
bool waitsForTheRoomOfThePageFloats(const AbsoluteReferenceArea& cell, const FloatReferenceArea& floatArea);

} // namespace floats
} // namespace GyrEngine
