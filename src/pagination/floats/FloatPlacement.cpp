// Placing one registered float in its reference area: its inline position from its side and offset, its block
// position below the before-floats or above the after-floats entered before it, whether it must go on to the next
// column or page, and its entry into the registry lists.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "pagination/floats/BeforeStack.h"
#include "pagination/floats/CellFootFloats.h"
#include "pagination/floats/FloatAreaWalks.h"
#include "pagination/floats/TallFloats.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using floatwalk::footnoteAreaOfSetSize;
using floatwalk::isNumber;
using ZuCommonNS::zu_cast;
using ZuLength = ZuCommonNS::ZuLength;

namespace {

// Whether `rect` overlaps a placed float at the head of `list` (the first pending one ends the search).
bool s_checkFloatRect(const ZuAreaRect& rect, const std::vector<ZuNPtr<FloatReferenceArea>>& list)
{
    for (const auto& registered : list) {
        if (!registered->isPlaced())
            return false;
        const ZuAreaRect other = registered->getContentRect();
        const float width =
            std::min(float(rect.right), float(other.right)) - std::max(float(rect.left), float(other.left));
        const float height =
            std::min(float(rect.bottom), float(other.bottom)) - std::max(float(rect.top), float(other.top));
        if (width > 0.0f && height > 0.0f)
            return true;
    }
    return false;
}

// Border, padding and space of `area` on `side`, from its object's computed space there.
ZuLength edgeRoom(const FloatReferenceArea* area, QmSide side, FPName space)
{
    ZuLength room = area->getBorderPlusPadding(side);
    if (const FObject* fo = area->getFObject()) {
        const float length = fo->getComputedProperty(space).getLengthValue();
        if (!std::isnan(length))
            room = room + length;
    }
    return room;
}

// Whether the extent of `area`, or of a table cell around it, is still open (a table cell of auto height being laid
// out): the flow shape of such a cell answers no room, and the room the area is given is no room to be taller than.
bool extentStillOpen(const Area& area)
{
    for (const Area* around = &area; around; around = around->getContainingReferenceArea()) {
        if (around != &area && around->getAreaName() != name::TableCell)
            continue;
        const ZuAreaRect content = around->getContentRect();
        if (!isNumber(content.getWidth()) || !isNumber(content.getHeight()))
            return true;
    }
    return false;
}

// The distance of the edge of `outer` on the absolute side `side` maps to, measured from the same edge of an
// area whose block-progression dimension is `extent` (`crossExtent` across it).
ZuLength edgeDistance(const ZuAreaRect& outer, QmSide side, ZuLength extent, ZuLength crossExtent)
{
    switch (side.getIndex()) {
    case QmSide_top:
        return outer.top;
    case QmSide_left:
        return outer.left;
    case QmSide_bottom:
        return extent - outer.bottom;
    case QmSide_right:
        return crossExtent - outer.right;
    default:
        return 0.0f;
    }
}

using FloatList = std::vector<ZuNPtr<FloatReferenceArea>>;

// The registry lists of an absolute reference area that placing a float reads and enters it into.
struct FloatLists
{
    FloatList& floats;
    FloatList& before;
    FloatList& after;
    FloatList& notes;
};

// The last before-float placed in the run of `area`'s object, kept by its context; null without a context.
BeforeStack* lastBeforeStack(const Area& area)
{
    const FObject* fo = area.getFObject();
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return nullptr;
    if (!context->m_lastBeforeStack)
        context->m_lastBeforeStack = std::make_unique<BeforeStack>();
    return context->m_lastBeforeStack.get();
}

// The area the context of `area`'s object stands in.
const Area* contextArea(const Area& area)
{
    const FObject* fo = area.getFObject();
    const FContext* context = fo ? fo->getFContext() : nullptr;
    return context ? context->m_currentArea.get() : nullptr;
}

// Placing one float in an absolute reference area. The fields are the quantities its steps share: the float's
// side, offset, extent and edges, the available room, and the floats entered before it.
class FloatPlacer
{
public:
    FloatPlacer(AbsoluteReferenceArea& reference, FloatReferenceArea& area, const QmCompoundRect& available,
                FloatLists lists);

    void run();

private:
    void placeInline();
    void readBlockQuantities(const QmCompoundRect& available);
    void sendOnBeforePlacing();
    bool goesOnOnlyWithItsAnchor() const;
    bool parentFloatsTakeItsRoom() const;
    bool parentFloatsGoOnWithIt() const;
    bool footnotesCitedHereTakeItsRoom() const;
    bool standsBelowASpan() const;
    bool mustWaitForTheNextColumn() const;
    const Area* findNotesAtAfterEdge() const;
    ZuLength beforeStart() const;
    void placeBeforeFloat();
    // Where the scan of the before-floats starts: past the floats the last placing weighed, when it weighed them
    // alike, with `b` where it reached; else at the first.
    std::size_t resumeStack(ZuLength& b) const;
    void keepStack() const;
    bool beforeFloatFails() const;
    void placePendingAfterFloat();
    void placeAfterFloat();
    bool restackAfterFloats(ZuLength a) const;
    void enterLists();
    void sendOn() { m_area.setFloatMove(FloatReferenceArea::ToNext); }
    bool isPlaced() const { return m_area.isPlaced(); }

    AbsoluteReferenceArea& m_reference;
    FloatReferenceArea& m_area;
    FloatLists m_lists;
    const ZuLength m_eps = ZuLength::tolerance();
    const Floater m_floater;
    const bool m_noteFloat;
    const bool m_vertical;
    const ZuLength m_blockExtent;
    const ZuLength m_inlineExtent;
    const bool m_withEdges;
    // The count of range and offset changes before the float was placed inline: what it moves itself then, it
    // alone, is weighed afresh.
    const std::uint64_t m_changesBefore;
    FloatReferenceArea* m_last = nullptr;
    // The floats entered before it and not held for a later page: 0, 1, or 2 for more.
    int m_count = 0;
    bool m_parentHasFloats = false;

    ZuName m_side;
    ZuLength m_y = 0.0f;
    ZuLength m_ps = 0.0f;
    ZuLength m_pe = 0.0f;
    ZuLength m_h = 0.0f;
    ZuLength m_sb = 0.0f;
    ZuLength m_sa = 0.0f;
    ZuAreaRect m_outer;
    ZuLength m_room = 0.0f;
    bool m_tall = false;
    bool m_check = false;
    bool m_simple = false;
    // Where this before-float came to stand below the floats it weighed, to be kept once it is placed.
    bool m_stacked = false;
    float m_stackStart = 0.0f;
    float m_stackReached = 0.0f;
};

FloatPlacer::FloatPlacer(AbsoluteReferenceArea& reference, FloatReferenceArea& area, const QmCompoundRect& available,
                         FloatLists lists)
    : m_reference(reference), m_area(area), m_lists(lists), m_floater(&area), m_noteFloat(m_floater.isNote()),
      m_vertical(reference.isVerticalWritingMode()), m_blockExtent(reference.getBPDimRange().value),
      m_inlineExtent(reference.getIPDimRange().value), m_withEdges(!area.isCSS() || m_noteFloat),
      m_changesBefore(AbsoluteReferenceArea::DerivedRangeMemo::changes())
{
    placeInline();
    readBlockQuantities(available);
}

void FloatPlacer::run()
{
    m_check = !m_noteFloat && m_tall;
    const Area* parent = m_reference.getParentArea();
    m_parentHasFloats = parent && parent->hasAbsoluteFloatArea(nullptr);
    if (m_check)
        sendOnBeforePlacing();
    m_simple = !m_noteFloat && !m_last && m_lists.notes.empty() && !m_parentHasFloats;
    if (m_side != name::after)
        placeBeforeFloat();
    else if (!isPlaced())
        placePendingAfterFloat();
    else
        placeAfterFloat();
    enterLists();
    if (m_stacked)
        keepStack();
}

// The inline position, from the float's side and offset, outside its edges.
void FloatPlacer::placeInline()
{
    ZuLength x = m_floater.getFloatOffsetX();
    if (m_floater.isAbsoluteFloatCenteringX())
        x = (m_inlineExtent - m_area.getIPDimRange().value) / 2.0f;
    if (m_floater.getFloatX() == name::end) {
        m_area.setPosition(QmSide_start, ZuLength::autoLength());
        if (m_withEdges && isNumber(x))
            x = x + edgeRoom(&m_area, QmSide_end, fp::space_end);
        m_area.setPosition(QmSide_end, x);
    } else {
        m_area.setPosition(QmSide_end, ZuLength::autoLength());
        if (m_withEdges && isNumber(x))
            x = x + edgeRoom(&m_area, QmSide_start, fp::space_start);
        m_area.setPosition(QmSide_start, x);
    }
}

// The float's side and offset on the block axis, its inline extent and its height with its edges, the room, and
// the floats entered before it.
void FloatPlacer::readBlockQuantities(const QmCompoundRect& available)
{
    m_side = m_floater.getFloatY();
    m_y = m_floater.getFloatOffsetY();
    m_ps = m_area.getPosition(QmSide_start);
    m_pe = m_ps + m_area.getIPDimRange().value;
    m_h = m_area.getBPDimRange().value;
    if (m_withEdges) {
        m_sb = edgeRoom(&m_area, QmSide_before, fp::space_before);
        m_sa = edgeRoom(&m_area, QmSide_after, fp::space_after);
        if (isNumber(m_h))
            m_h = m_h + m_sb + m_sa;
    }
    m_outer = available.isSimple() ? available.getOuterRect() : available.getInnerRect(m_inlineExtent, m_vertical);
    m_room = m_vertical ? m_outer.right - m_outer.left : m_outer.bottom - m_outer.top;
    m_tall = float(m_eps) < float(m_blockExtent);
    m_last = m_reference.getLastAvailableFloat();
    m_count = m_reference.getAvailableFloatCount(2);
    if (!m_last && m_floater.isAbsoluteFloatCenteringY()) {
        m_y = (m_blockExtent - m_area.getBPDimRange().value) / 2.0f;
        m_side = name::center;
    }
}

// A float that cannot be placed here goes on before it is placed: one taller than the room that a later column
// can take, one behind a centred or pending float, and one whose anchor's flow holds a pending float before it.
void FloatPlacer::sendOnBeforePlacing()
{
    if (isPlaced() && !m_last && float(m_area.getBPDimRange().value) > float(m_room) &&
        (parentFloatsTakeItsRoom() || standsBelowASpan()) && mustWaitForTheNextColumn() && !goesOnOnlyWithItsAnchor())
        sendOn();
    if (isPlaced() && !m_last && float(m_area.getBPDimRange().value) > float(m_room) && footnotesCitedHereTakeItsRoom())
        sendOn();
    if (!isPlaced())
        return;
    if (m_count == 1 && m_last && Floater(m_last).isAbsoluteFloatCenteringY()) {
        sendOn();
    } else if (m_last && !m_last->isPlaced()) {
        sendOn();
    } else if (const Area* anchor = m_area.getAnchorArea()) {
        if (const Area* anchorReference = anchor->getContainingReferenceArea()) {
            const Area* piece = anchorReference->getLastContinued();
            if (piece && piece->isDescendantOrSelfOf(&m_reference) && piece->hasPrecedingPendingFloat(&m_area, true))
                sendOn();
        }
    }
}

// A float at the foot of a table cell that grows with its content, which a piece of the cell can hold, goes on only
// with its anchor, at the cut of the cell's row, which weighs it. Sent on alone, for the room left to the cell's piece
// (footnotes cited after the cut took some of it), it waited for a next piece of the cell that no cut made, and stood
// below the cell's last piece, past its foot. A float kept with its anchor is sent on as before, and takes its
// anchor's block on with it.
bool FloatPlacer::goesOnOnlyWithItsAnchor() const
{
    return m_floater.getFloatMove() != name::keep && floats::mayGoOnWithItsAnchor(m_reference, m_area);
}

// The floats of the area's parent take room from it, and a later column without them may hold the float; one
// taller than the whole area fits in no such column, whatever they take: it stays, overflowing, and is reported.
// Sent on, it came back with the floats in every column and page after it, and the pages went on empty. A CSS
// float still goes on: kept there, a page float of a CSS body in columns lost words (generated documents). But
// where the floats around it all go on with it, no column without them comes, and it stays.
bool FloatPlacer::parentFloatsTakeItsRoom() const
{
    if (!m_parentHasFloats)
        return false;
    if (m_area.isCSS())
        return !parentFloatsGoOnWithIt();
    return !floats::isTallerThanTheRoom(m_reference, m_area);
}

// Whether every float of the areas around this one goes on with it, once it was carried away from the area of its
// anchor: the floats anchored after it in the flow of its own anchor, which wait behind it there, and the footnotes
// cited in it or in those floats. They take the same room in whatever column or page it goes on to: sent on for
// them, it came back with them in every column and page after it, and the pages between went on empty. A float
// anchored in another flow (a table cell, a box of its own) does not wait for it: it stands on this page whether
// this one goes on or not, and a later page without it may hold this one. Beside its anchor it still goes on, to a
// page without the text there.
bool FloatPlacer::parentFloatsGoOnWithIt() const
{
    const Area* ownAnchor = m_area.getAnchorArea();
    if (!ownAnchor || ownAnchor->isDescendantOf(&m_reference))
        return false;
    const Area* ownReference = ownAnchor->getContainingReferenceArea();
    const Area* ownFlow = ownReference ? ownReference->getFirstContinued() : nullptr;
    const auto goesOnWithIt = [this, ownAnchor, ownFlow](const Area* other) {
        if (other == &m_area)
            return true;
        const Area* anchor = other->getAnchorArea();
        if (!anchor || !ownFlow || !ownAnchor->isPrecedingOf(anchor))
            return false;
        const Area* reference = anchor->getContainingReferenceArea();
        return reference && reference->getFirstContinued() == ownFlow;
    };
    bool any = false;
    for (const Area* a = m_reference.getParentArea(); a; a = a->getParentArea()) {
        const auto* holder = zu_cast<const AbsoluteReferenceArea>(a);
        if (!holder)
            continue;
        for (const auto& registered : holder->getFloats()) {
            const FloatReferenceArea* other = registered.get();
            if (!other || Floater(other).isNote())
                continue;
            if (!goesOnWithIt(other))
                return false;
            any = true;
        }
        for (const auto& note : holder->getFootnoteFloats())
            for (const Area* child = note->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                const auto* footnote = zu_cast<FootnoteArea>(child);
                const Area* citing = footnote ? footnote->getAnchorArea() : nullptr;
                while (citing && !citing->isFloat())
                    citing = citing->getParentArea();
                if (!citing || !goesOnWithIt(citing))
                    return false;
                any = true;
            }
    }
    return any;
}

// The footnotes cited in the text of this area take room from a float at the after edge, and a later page without
// them holds it: the room they leave is too short for the float, the room it would have without them is not, it fits
// the whole area beside the footnotes that may go on with it, and its anchor stands in this area. (A float at the
// before edge that goes on leaves the text laid out below it where it stands, and a footnote that may be cut gives
// way to it as before.) Those footnotes are the ones cited in a float (every float registered after this one goes on
// with it); the ones cited in the text stay with their calls, wherever they stand in the note, when the break cuts it
// before the first footnote whose call went on. The rest of a footnote carried on from an
// earlier page, like a float carried on, goes on being weighed as before: the rest is cut to the room the floats
// leave. Kept where it stood, the float overflowed the room the footnotes leave, over the text beside its anchor or
// past the foot.
bool FloatPlacer::footnotesCitedHereTakeItsRoom() const
{
    const Area* floatAnchor = m_area.getAnchorArea();
    if (m_side != name::after || m_lists.notes.empty() || m_floater.getFloatMove() == name::keep || !floatAnchor ||
        !floatAnchor->isDescendantOf(&m_reference))
        return false;
    const auto citedInAFloat = [this](const Area* anchor) {
        for (const Area* a = anchor; a && a != &m_reference; a = a->getParentArea())
            if (a->isFloat())
                return true;
        return false;
    };
    float citedHere = 0.0f;
    float goingOn = 0.0f;
    for (const auto& note : m_lists.notes) {
        bool cut = false;
        for (const Area* child = note->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            const auto* footnote = zu_cast<FootnoteArea>(child);
            const Area* anchor = footnote ? footnote->getAnchorArea() : nullptr;
            if (!anchor)
                continue;
            if (citedInAFloat(anchor)) {
                cut = true;
                goingOn += float(child->getBPDimRange().value);
            } else if (anchor->isDescendantOf(&m_reference)) {
                citedHere += float(child->getBPDimRange().value);
            }
        }
        if (cut)
            goingOn += float(m_reference.getFootnoteBlockProgressSpace(note.get()));
    }
    return float(m_area.getBPDimRange().value) <= float(m_room) + citedHere + float(m_eps) &&
           !floats::isTallerThanTheRoom(m_reference, m_area, goingOn);
}

// A column below a span of its page has the room the span leaves it, and the columns of the next page have more:
// a float taller than that room goes on as where floats in the columns' parent take the room.
bool FloatPlacer::standsBelowASpan() const
{
    return zu_cast<ColumnReferenceArea>(&m_reference) && float(m_reference.getPosition(QmSide_before)) > float(m_eps);
}

// Whether a column after this one is still to come on the page; the last column of a piece that continues one of
// the same parent counts as past the last.
bool FloatPlacer::mustWaitForTheNextColumn() const
{
    const Area* parent = m_reference.getParentArea();
    const int columns = m_reference.getColumnCount();
    int number = m_reference.getColumnNumber();
    const Area* previous = m_reference.getPreviousContinued();
    if (parent->getAreaName() == name::ColumnRef && columns == number && previous &&
        previous->getParentArea() == parent)
        number = columns + 1;
    return number <= columns;
}

// A footnote area of a set size stands at the after edge below the after-floats.
const Area* FloatPlacer::findNotesAtAfterEdge() const
{
    const Area* notes = footnoteAreaOfSetSize(m_reference);
    return notes && notes->getTrait(fp::display_align).getNameValue() == name::after ? notes : nullptr;
}

// Where a float at the before edge starts: at its offset, or below the edge of the available room.
ZuLength FloatPlacer::beforeStart() const
{
    const QmSide beforeSide = QmSide(QmSide_before).toAbsolute(m_reference.getWritingMode());
    const ZuLength edge = edgeDistance(m_outer, beforeSide, m_blockExtent, m_blockExtent);
    return !m_simple && float(edge) > float(m_y) ? edge : m_y;
}

std::size_t FloatPlacer::resumeStack(ZuLength& b) const
{
    const BeforeStack* kept = lastBeforeStack(m_area);
    if (!kept)
        return 0;
    const BeforeStack& last = *kept;
    const FloatList& before = m_lists.before;
    if (!last.known || last.changes != m_changesBefore || !AbsoluteReferenceArea::ViewportExtentScope::namesNone() ||
        last.reference != NamedArea(&m_reference) || last.current != NamedArea(contextArea(m_area)) ||
        last.start != float(b) || last.ps != float(m_ps) || last.pe != float(m_pe) || last.h != float(m_h) ||
        last.weighed > before.size())
        return 0;
    // The floats weighed are still the first of the list, and this float is not among them.
    if (last.epoch != m_reference.getBeforeFloatsEpoch() || m_area.getWeighedInStack() == last.generation)
        return 0;
    b = last.reached;
    return last.weighed;
}

void FloatPlacer::keepStack() const
{
    BeforeStack* kept = lastBeforeStack(m_area);
    if (!kept)
        return;
    BeforeStack& last = *kept;
    // The float just placed was entered last: the next one weighs it with those it weighed itself.
    const FloatList& before = m_lists.before;
    std::size_t weighed = before.size();
    if (weighed > 0 && before.back().get() == &m_area)
        --weighed;
    // The floats the stack weighed before are the first of these when it named this area's list as it stands;
    // only the floats after them are marked. Otherwise the stack starts from these floats under a generation of
    // its own.
    static std::atomic<std::uint64_t> s_nextGeneration{1};
    const std::uint64_t epoch = m_reference.getBeforeFloatsEpoch();
    std::size_t marked = 0;
    if (last.generation != 0 && last.reference == NamedArea(&m_reference) && last.epoch == epoch &&
        last.weighed <= weighed)
        marked = last.weighed;
    else
        last.generation = s_nextGeneration.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t i = marked; i < weighed; ++i)
        before[i]->setWeighedInStack(last.generation);
    last.weighed = weighed;
    last.epoch = epoch;
    last.known = AbsoluteReferenceArea::ViewportExtentScope::namesNone();
    last.changes = AbsoluteReferenceArea::DerivedRangeMemo::changes();
    last.reference = NamedArea(&m_reference);
    last.current = NamedArea(contextArea(m_area));
    last.start = m_stackStart;
    last.ps = m_ps;
    last.pe = m_pe;
    last.h = m_h;
    last.reached = m_stackReached;
}

// A before-float goes below the earlier before-floats it meets, then on when it does not fit there.
void FloatPlacer::placeBeforeFloat()
{
    ZuLength b = beforeStart();
    m_stackStart = b;
    const FloatList& before = m_lists.before;
    for (std::size_t i = resumeStack(b); i < before.size(); ++i) {
        const FloatReferenceArea* other = before[i].get();
        ZuLength gs = other->getPosition(QmSide_start);
        ZuLength ge = gs + other->getIPDimRange().value;
        const ZuLength startMargin = other->getFloatFloatMargin(name::start);
        const ZuLength endMargin = other->getFloatFloatMargin(name::end);
        if (isNumber(gs))
            gs = gs - startMargin;
        if (isNumber(ge))
            ge = ge + endMargin;
        if (float(startMargin) > float(m_eps) && isNumber(gs))
            gs = gs + m_eps;
        if (float(endMargin) > float(m_eps) && isNumber(ge))
            ge = ge - m_eps;
        const ZuLength otherBefore = other->getPosition(QmSide_before);
        if (float(m_pe) > float(gs) && float(ge) > float(m_ps) && float(b + m_h) >= float(otherBefore)) {
            const ZuLength t = other->getBPDimRange().value + otherBefore + other->getFloatFloatMargin(name::after);
            if (float(t) > float(b))
                b = t;
        }
    }
    m_stacked = true;
    m_stackReached = b;
    m_area.setPosition(QmSide_after, ZuLength::autoLength());
    m_area.setPosition(QmSide_before, b + m_sb);
    if (m_check && isPlaced() && beforeFloatFails())
        sendOn();
}

// A before-float fails when pushed down past the after edge, when it overlaps a placed after-float, or when it
// does not lie wholly inside the available room along the block axis.
bool FloatPlacer::beforeFloatFails() const
{
    const ZuLength pushed = m_area.getPosition(QmSide_before) - m_y;
    if (!m_lists.before.empty() && !(float(pushed) <= float(m_eps)) && float(m_area.getPosition(QmSide_after)) < 0.0f)
        return true;
    const ZuAreaRect content = m_area.getContentRect();
    if (s_checkFloatRect(content, m_lists.after))
        return true;
    if (m_count == 0 || float(content.getWidth()) <= 0.0f || float(content.getHeight()) <= 0.0f || !m_parentHasFloats)
        return false;
    ZuAreaRect clipped(
        std::max(float(content.left), float(m_outer.left)), std::max(float(content.top), float(m_outer.top)),
        std::min(float(content.right), float(m_outer.right)), std::min(float(content.bottom), float(m_outer.bottom)));
    if (!(float(clipped.getWidth()) > 0.0f) || !(float(clipped.getHeight()) > 0.0f))
        clipped = ZuAreaRect(clipped.left, clipped.top, clipped.left, clipped.top);
    const float whole = m_vertical ? float(content.getWidth()) : float(content.getHeight());
    const float inside = m_vertical ? float(clipped.getWidth()) : float(clipped.getHeight());
    return !(whole == inside);
}

// A pending after-float waits above the last float entered.
void FloatPlacer::placePendingAfterFloat()
{
    ZuLength a = 0.0f;
    const FloatList* list = !m_lists.after.empty()    ? &m_lists.after
                            : !m_lists.before.empty() ? &m_lists.before
                                                      : nullptr;
    if (list) {
        const FloatReferenceArea* previous = list->back().get();
        a = previous->getPosition(QmSide_after) - previous->getFloatFloatMargin(name::after);
    }
    m_area.setPosition(QmSide_before, ZuLength::autoLength());
    m_area.setPosition(QmSide_after, a - m_area.getBPDimRange().value);
}

// A placed after-float goes beneath the earlier after-floats it meets, above the room's after edge and a footnote
// area there, and the earlier ones are stacked above it again; when they no longer fit, it goes on.
void FloatPlacer::placeAfterFloat()
{
    const QmSide afterSide = QmSide(QmSide_after).toAbsolute(m_reference.getWritingMode());
    // A table cell that grew with its content to hold a float at its foot holds it there, below its lines, wherever
    // the room of the page ends: set at the room's after edge, or at its before edge where the float is taller than
    // the room, it stood over the cell's lines (where footnotes cited in the cell's piece after its row was cut took
    // room from it, or where no piece of the cell can hold the float, which then overflows past the page foot).
    const bool grownForIt = floats::standsAtTheFootOfAGrowingCell(m_reference, m_area) &&
                            float(m_area.getBPDimRange().value) <= float(m_blockExtent) + float(m_eps);
    ZuLength a = m_y;
    if (!m_simple && !grownForIt) {
        const ZuLength edge = edgeDistance(m_outer, afterSide, m_blockExtent, m_blockExtent);
        if (float(edge) > float(m_y))
            a = edge;
    }
    std::vector<ZuLength> former;
    former.reserve(m_lists.after.size());
    for (const auto& registered : m_lists.after) {
        const FloatReferenceArea* other = registered.get();
        former.push_back(other->getPosition(QmSide_after));
        const ZuLength gs = other->getPosition(QmSide_start);
        const ZuLength ga = other->getPosition(QmSide_after);
        if (float(m_pe) > float(gs) && float(gs + other->getIPDimRange().value) > float(m_ps) &&
            float(m_h + a) > float(ga) && float(other->getBPDimRange().value + ga) > float(a))
            a = ga - m_h;
    }
    // Beneath the floats it meets, the float comes back up to the room's after edge, or, in a cell grown for it, to
    // the cell's own foot: left beneath them, it stood past that foot, over what follows the table.
    if (!m_simple) {
        const ZuLength d = grownForIt ? ZuLength(0.0f) : edgeDistance(m_outer, afterSide, m_blockExtent, m_blockExtent);
        if (float(d) > float(a) && isNumber(a))
            a = d;
    }
    if (const Area* notes = findNotesAtAfterEdge()) {
        const ZuLength t = notes->getBPDimRange().value + notes->getPosition(QmSide_after);
        if (float(t) > float(a))
            a = t;
    }
    m_area.setPosition(QmSide_before, ZuLength::autoLength());
    m_area.setPosition(QmSide_after, m_sa + a);
    // Alone and taller than the room, the float starts at the before edge of the room and overflows at the after
    // edge, as a before-float does: standing on the after edge, its start would lie above the page. It keeps its
    // after position, as every after-float does, for the floats stacked above it later. An area whose extent is still
    // open, or that stands in one (a table cell of auto height being laid out, or a cell nested in one), has no room
    // to be taller than: the float stands at its offset from the area's foot, wherever that comes to be, and the
    // area's content amount counts it.
    if (!m_last && float(m_h) > float(m_room) + float(m_eps) && !extentStillOpen(m_reference) && !grownForIt)
        m_area.setPosition(QmSide_after, m_blockExtent - (beforeStart() + m_sb) - m_area.getBPDimRange().value);
    if (isNumber(m_h))
        m_h = m_h + m_floater.getFloatFloatMarginY(name::before);

    const bool failed = (!m_noteFloat && s_checkFloatRect(m_area.getContentRect(), m_lists.before)) ||
                        (!m_lists.after.empty() && !restackAfterFloats(a));
    if (failed && m_tall) {
        sendOn();
        for (std::size_t i = 0; i < m_lists.after.size(); ++i)
            m_lists.after[i]->setPosition(QmSide_after, former[i]);
    }
}

// Stacks the earlier after-floats above this one, row by row, from the last; false when one of them crosses the
// before edge of the room or overlaps a placed before-float.
bool FloatPlacer::restackAfterFloats(ZuLength a) const
{
    const QmSide beforeSide = QmSide(QmSide_before).toAbsolute(m_reference.getWritingMode());
    const ZuLength limit = edgeDistance(m_outer, beforeSide, m_vertical ? m_inlineExtent : m_blockExtent,
                                        m_vertical ? m_blockExtent : m_inlineExtent);
    ZuLength rowStart = m_ps;
    ZuLength rowEnd = m_pe;
    ZuLength rowHeight = m_h;
    for (auto it = m_lists.after.rbegin(); it != m_lists.after.rend(); ++it) {
        FloatReferenceArea* other = it->get();
        const ZuLength gStart = other->getPosition(QmSide_start);
        const ZuLength gEnd = gStart + other->getIPDimRange().value;
        const ZuLength gs = gStart - (other->getFloatFloatMargin(name::start) - m_eps);
        const ZuLength ge = gEnd + (other->getFloatFloatMargin(name::end) - m_eps);
        const ZuLength ownHeight = other->getFloatFloatMargin(name::before) + other->getBPDimRange().value;
        if (float(rowEnd) > float(gs) && float(ge) > float(rowStart)) {
            if (isNumber(a))
                a = a + rowHeight;
            other->setPosition(QmSide_after, a);
            rowHeight = ownHeight;
            rowStart = gStart;
            rowEnd = gEnd;
        } else {
            other->setPosition(QmSide_after, a);
            if (float(ownHeight) > float(rowHeight))
                rowHeight = ownHeight;
            rowStart = std::min(float(rowStart), float(gStart));
            rowEnd = std::max(float(rowEnd), float(gEnd));
        }
        if (float(other->getPosition(QmSide_after) - m_y) > float(m_eps) &&
            float(limit) > float(other->getPosition(QmSide_before)))
            return false;
        if (s_checkFloatRect(other->getContentRect(), m_lists.before))
            return false;
    }
    return true;
}

// A note float joins the note floats; any other joins its side's list unless held, and the list of all floats in
// the order of the pages held floats wait for.
void FloatPlacer::enterLists()
{
    const ZuNPtr<FloatReferenceArea> entry(&m_area);
    if (m_noteFloat) {
        m_lists.notes.push_back(entry);
        return;
    }
    const int state = m_area.getFloatMove();
    if (state != FloatReferenceArea::Held)
        (m_side == name::after ? m_lists.after : m_lists.before).push_back(entry);
    FloatList& floats = m_lists.floats;
    if (floats.empty() ||
        (state != FloatReferenceArea::Held && floats.back()->getFloatMove() != FloatReferenceArea::Held)) {
        floats.push_back(entry);
        return;
    }
    const int target = state == FloatReferenceArea::Held ? m_area.getMoveTargetPage() : 0;
    auto at = std::find_if(floats.begin(), floats.end(), [target](const ZuNPtr<FloatReferenceArea>& other) {
        return other->getFloatMove() == FloatReferenceArea::Held && other->getMoveTargetPage() > target;
    });
    floats.insert(at, entry);
}

} // namespace

ZuAreaRect AbsoluteReferenceArea::getNoteFloatRoom(const FloatReferenceArea* note) const
{
    ZuAreaRect room = note->getContentRect();
    room.left = room.left - getFootnoteSpace(note, QmSide_left);
    room.top = room.top - getFootnoteSpace(note, QmSide_top);
    room.right = room.right + getFootnoteSpace(note, QmSide_right);
    room.bottom = room.bottom + getFootnoteSpace(note, QmSide_bottom);
    return room;
}

QmCompoundRect AbsoluteReferenceArea::getFlowParentIntrusionRect(bool withFloats) const
{
    QmCompoundRect available = Area::getFlowCompoundRect(withFloats, nullptr);
    available.intersectRect(getFlowRect(), ZuLength::tolerance());
    if (hasFlag2(AreaFlag2::TrialRange))
        return available;
    for (const auto& note : m_footnoteFloats) {
        if (!(float(note->getBPDimRange().value) > float(ZuLength::tolerance())))
            continue;
        available.excludeRect(getNoteFloatRoom(note.get()));
    }
    return available;
}

void AbsoluteReferenceArea::addFloatReferenceAreaSub(FloatReferenceArea* area, const QmCompoundRect& available)
{
    if (!area)
        return;
    FloatPlacer(*this, *area, available, {m_floats, m_beforeFloats, m_afterFloats, m_footnoteFloats}).run();
}

} // namespace GyrEngine
