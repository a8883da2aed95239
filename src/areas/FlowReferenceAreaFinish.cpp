// FlowReferenceArea: finishing a flow (its last space, its size from its content, alignment, side-float overflow,
// line numbers, the ellipsis of a CSS flow) and refinishing it after its content changed.
#include "areas/AreaPageExtent.h"
#include "areas/BlockArea.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/NormalFlowReferenceArea.h"
#include "areas/RegionReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "tables/TableCellArea.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;
using Item = ProgressItem::ItemType;

namespace {

// A break at the item is allowed: its keep is below the strengths that forbid one.
bool isLegalBreak(const ProgressItem& item)
{
    return item.getKeepStrengthWithPrevious(nullptr) < KeepStrength::Forbidden;
}

bool isColumnArea(const Area* area)
{
    return area && area->getAreaName() == name::ColumnRef;
}

// The elements whose flow takes the size of its content.
bool isSizedToContent(ZuName element)
{
    return element == name::block_container || element == name::inline_container || element == name::table_caption ||
           element == name::ruby_container;
}

// Whether a break is allowed somewhere before the area in its flow.
bool hasAllowedBreakBefore(const Area* area)
{
    ProgressItem item = BlockProgressItem(area, Item::Open);
    for (item.previousItem(); !item.isNone(); item.previousItem())
        if (isLegalBreak(item))
            return true;
    return false;
}

// The CSS holder elements of a page's footnote and side-note areas.
bool isNoteMaster(const FObject* fo)
{
    return fo && (fo->getLocalName() == name::page_footnote_master || fo->getLocalName() == name::page_sidenote_master);
}

// The anchor of the first footnote of `notes` where it stands within `page`; null when the first child is no
// footnote, or its anchor is not laid out there.
const Area* firstAnchorOnPage(const Area& notes, const Area& page)
{
    const Area* note = notes.getFirstChildArea();
    const Area* anchor = note && note->getAreaName() == name::Footnote ? note->getAnchorArea() : nullptr;
    return anchor && anchor->isDescendantOf(&page) ? anchor : nullptr;
}

// How far the line of `anchor` (or the block anchor itself) begins below the before edge of `flow`, and the room
// from that edge to the after edge of `page`, along the block progression of `page`.
struct CallPlace
{
    float offset;
    float room;
};

CallPlace callPlace(const Area& anchor, const Area& flow, const AbsoluteReferenceArea& page)
{
    const Area* line = anchor.isInline() ? anchor.getContainingLineArea() : nullptr;
    const ZuAreaRect call = pageExtent(line ? *line : anchor);
    const ZuAreaRect start = pageExtent(flow);
    const ZuAreaRect end = pageExtent(page);
    switch (QmSide(QmSide_before).toAbsolute(page.getWritingMode()).getIndex()) {
    case QmSide_top:
        return {float(call.top - start.top), float(end.bottom - start.top)};
    case QmSide_bottom:
        return {float(start.bottom - call.bottom), float(start.bottom - end.top)};
    case QmSide_left:
        return {float(call.left - start.left), float(end.right - start.left)};
    case QmSide_right:
        return {float(start.right - call.right), float(start.right - end.left)};
    default:
        return {NAN, NAN};
    }
}

// Whether the line citing the first footnote of `notes` stands in a column of a set and begins below all that the
// column and the columns after it on `page` hold together: laid out before the set is cut into its columns, it can
// stand far below the page's foot, and stands on a later page whatever the cut. (Outside columns the flow is cut
// at the foot as it fills, and a call just below it may still be kept with the lines before it.)
bool firstCallBeyondThePage(const Area& notes, const AbsoluteReferenceArea& page)
{
    const Area* anchor = firstAnchorOnPage(notes, page);
    if (!anchor)
        return false;
    const Area* flow = FContext::getCurrentFlowReferenceArea(const_cast<Area*>(anchor));
    if (!flow)
        return false;
    const CallPlace place = callPlace(*anchor, *flow, page);
    if (!isNumber(place.offset) || !isNumber(place.room))
        return false;
    const int count = flow->getColumnCount();
    if (count < 2)
        return false;
    const int columns = std::max(1, count - flow->getColumnNumber() + 1);
    return place.offset >= float(columns) * std::max(0.0f, place.room) - float(ZuLength::tolerance());
}

// Whether the first footnote of `notes` is cited in the columns of the page's own body (in a table or a block of
// those columns as well), not in those of a box inside it.
bool citedInTheBodysColumns(const Area& notes, const Area& page)
{
    const Area* column = firstAnchorOnPage(notes, page);
    while (column && !column->isA(ColumnReferenceArea::s_typeID))
        column = column->getParentArea();
    const FObject* box = column ? column->getFObject() : nullptr;
    return box && (box->isBody() || box->isRoot());
}

// The content amount `flow` holds as it was last stacked; measured again, the floats of a column are laid out again.
float storedContentAmount(const Area& flow)
{
    auto* reference = zu_cast<FlowReferenceArea>(const_cast<Area*>(&flow));
    return reference ? float(reference->contentAmount().value) : NAN;
}

// The amounts at which `flow` may break, in order, from its start down to the first break at or below `end`.
std::vector<float> legalBreaksDownTo(const Area& flow, float end)
{
    std::vector<float> breaks;
    for (BlockProgressItem item(&flow, Item::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() != Item::Open || !isLegalBreak(item))
            continue;
        const float at = float(item.getAmountAtBreak().value);
        if (!isNumber(at) || (!breaks.empty() && at <= breaks.back()))
            continue;
        breaks.push_back(at);
        if (at >= end - float(ZuLength::tolerance()))
            break;
    }
    return breaks;
}

// Whether `columns` columns of extent `extent`, each cut at the last of `breaks` it reaches, hold the content down
// to `end`.
bool columnsHold(const std::vector<float>& breaks, float end, int columns, float extent)
{
    const float eps = float(ZuLength::tolerance());
    float start = 0.0f;
    for (int column = 0; column < columns; ++column) {
        if (end <= start + extent + eps)
            return true;
        const auto past = std::upper_bound(breaks.begin(), breaks.end(), start + extent + eps);
        if (past == breaks.begin() || *(past - 1) <= start + eps)
            return false;
        start = *(past - 1);
    }
    return false;
}

// The least extent of `columns` columns that hold the content down to `end` (the content laid out in one column
// before the set is cut); NaN where no extent does.
float leastColumnsExtent(const std::vector<float>& breaks, float end, int columns)
{
    if (!isNumber(end))
        return NAN;
    float low = end / float(columns);
    float high = end;
    if (!columnsHold(breaks, end, columns, high))
        return NAN;
    while (high - low > 0.05f) {
        const float middle = 0.5f * (low + high);
        (columnsHold(breaks, end, columns, middle) ? high : low) = middle;
    }
    return high;
}

// The tallest piece of content between two of `breaks`, or after the last one down to `end`.
float tallestPiece(const std::vector<float>& breaks, float end)
{
    float tallest = 0.0f;
    float start = 0.0f;
    for (const float at : breaks) {
        tallest = std::max(tallest, std::min(at, end) - start);
        start = at;
    }
    return std::max(tallest, end - start);
}

// How far below the before edge of `flow` the first break after the line of `anchor` (or the block anchor itself)
// lies, and the breaks of `flow` down to it: the text a page must hold to keep that call. The end of the flow's
// content where no break follows.
float firstBreakAfterCall(const Area& anchor, const Area& flow, const AbsoluteReferenceArea& page,
                          std::vector<float>& breaks)
{
    const Area* line = anchor.isInline() ? anchor.getContainingLineArea() : nullptr;
    const CallPlace place = callPlace(anchor, flow, page);
    const ZuAreaRect call = pageExtent(line ? *line : anchor);
    const bool acrossLines = page.isVerticalWritingMode();
    const float bottom = place.offset + float(acrossLines ? call.getWidth() : call.getHeight());
    if (!isNumber(bottom))
        return NAN;
    breaks = legalBreaksDownTo(flow, bottom);
    if (!breaks.empty() && breaks.back() >= bottom - float(ZuLength::tolerance()))
        return breaks.back();
    return storedContentAmount(flow);
}

// The room of a page's footnote area `notes` whose footnotes are all cited in `flow`, the first column left on the
// page of the set of the page's body while that set is still laid out in it, before it is cut into its columns: the
// page must keep the text down to each call, spread over the columns left, and the footnotes whose calls it keeps
// take the rest of the page (`roomBelow` gives it for the extent of those columns). A footnote that does not begin
// within the room left by the text down to its own call goes on with its call, and those after it too. NaN where
// the area is not such an area.
float roomBelowCallsInOpenColumns(const Area& notes, const Area& flow, const AbsoluteReferenceArea& page,
                                  const std::function<float(float)>& roomBelow)
{
    const auto* column = zu_cast<ColumnReferenceArea>(flow.getParentArea());
    if (!column || !citedInTheBodysColumns(notes, page))
        return NAN;
    const int columns = column->getColumnCount() - column->getColumnNumber() + 1;
    if (columns < 2 ||
        !(storedContentAmount(flow) > float(column->getBPDimRange().value) + float(ZuLength::tolerance())))
        return NAN;
    float room = NAN;
    for (const Area* note = notes.getFirstChildArea(); note; note = note->getNextSiblingArea()) {
        const Area* anchor = note->getAreaName() == name::Footnote ? note->getAnchorArea() : nullptr;
        if (!anchor || !anchor->isDescendantOf(&flow))
            return NAN;
        std::vector<float> breaks;
        const float end = firstBreakAfterCall(*anchor, flow, page, breaks);
        const float text = leastColumnsExtent(breaks, end, columns);
        const float below = roomBelow(text);
        // Content taller than a column that no break cuts is cut where it overflows, and the call it holds may stay
        // whatever its column: it is weighed as before.
        if (!isNumber(below) || tallestPiece(breaks, end) > roomBelow(0.0f))
            return NAN;
        // A first call beyond all the columns left hold is weighed as before: its footnotes go on whatever the cut.
        if (!isNumber(room) && !(below > 0.0f))
            return NAN;
        if (const float start = float(note->getPosition(QmSide(QmSide_before))); start > below)
            return isNumber(room) ? std::min(room, start) : NAN;
        room = below;
    }
    return room;
}

// The height of a page's footnote area, of content `amount`, where none of its footnotes may start on the page
// (their maximum height is 0) and no room shows below their citations' text: the text stands at the page's foot or
// below it, pushed there by the area itself as often as not, for the area's height pushes the text it measures the
// room from. Its whole content would make the area taller than all the room its page gives footnotes, and push the
// text lower still, so that no room would ever show again: the area keeps the height `previous` it had, where the
// page can give it that. The rule gives it its whole content there, and the text of a page in columns went below
// the area, past the foot of the body and off the page. Where the page cannot give it that either and the first
// footnote's call stands beyond the page (`callBeyond`), the area takes no room: its footnotes go on with their
// calls, and an area taller than the page's room for footnotes left the text none, so that the rest of a column
// set stood in its first column, off the page.
ZuLength heightWithoutRoom(const AbsoluteReferenceArea& page, ZuLength amount, ZuLength previous, bool callBeyond)
{
    const ZuLength most = page.getFootnoteMaxHeight(false);
    if (!(amount > most))
        return amount;
    if (previous <= most)
        return previous;
    return callBeyond ? ZuLength(0.0f) : amount;
}

// The room that the flow's own after floats take at its foot, measured from the top of the highest of them. A float
// narrower than the flow takes this room at one side only, which the shape left to the flow's content does not show.
ZuLength afterFloatsRoom(const FlowReferenceArea& flow)
{
    ZuLength room = 0.0f;
    for (const auto& registered : flow.getAfterFloats())
        if (const FloatReferenceArea* area = registered.get(); area && area->isPlaced())
            room = std::max<ZuLength>(room, flow.getBPDimValue() - area->getPosition(QmSide_before));
    return room;
}

} // namespace

bool FlowReferenceArea::isSizedToContent() const
{
    const FObject* fo = getFObject();
    if (!fo)
        return false;
    const Area* parent = getParentArea();
    // A span over the columns is a column of its set: its flow takes the set's width, as a column's takes the
    // column's, and is not fitted to its content.
    const bool inColumn = parent && parent->isA(ColumnReferenceArea::s_typeID);
    if (fo->isCSS() && !isA(TableCellArea::s_typeID) && !(parent && parent->getAreaName() == name::BlockViewport) &&
        fo->isReferenceAreaSetup() && fo->getParentFO() && !fo->isRoot() && !inColumn)
        return true;
    return (!fo->isCSS() && GyrEngine::isSizedToContent(fo->getFOName())) || isFitInnerContents();
}

void FlowReferenceArea::sizeToContent()
{
    const FObject* fo = getFObject();
    const Area* parent = getParentArea();
    const ZuName element = fo->getFOName();
    const bool swapped = isBpIpSwapped();
    const bool absoluteParent = element == name::block_container && parent && parent->isAbsolute();

    // The reference area that decides fitting: the containing one, or the next one up when that is a viewport.
    const Area* decider = getContainingReferenceArea();
    if (decider && decider->isViewportArea())
        decider = decider->getContainingReferenceArea();
    bool noFit = (element == name::block_container || element == name::table_caption) && decider &&
                 !decider->isFitInnerContents();
    if (fo->isCSS() && element == name::table_caption && parent && parent->getParentArea() &&
        parent->getParentArea()->getAreaName() == name::TableAndCaption)
        noFit = true;

    // The range to respect: the property's own when the flow fills a viewport it applies to.
    const bool explicitRange =
        parent && parent->isViewportArea() && fo->isPropertyApplicable(fp::block_progression_dimension);
    const QmLengthRange respect = explicitRange
                                      ? QmLengthRange(fo->getComputedProperty(fp::block_progression_dimension, parent))
                                      : getBPDimRange();

    const bool skipBlock = hasFlag(AreaFlag::FixedBPDim)
                               ? respect.isExact() || respect.isAllAuto()
                               : respect.isAllAuto() && ((swapped && noFit) || (!swapped && absoluteParent));
    if (!skipBlock) {
        QmLengthRange amount = m_contentAmount;
        amount.toLargerEachValue(QmLengthRange::fixed(getSideFloatAfterPosMax(nullptr, false)));
        // The after floats of the flow's own stand at its foot. Where all the content stands above them, the flow
        // holds them below it: sized to the content alone, it would leave them no room but over its lines. Content
        // laid out beside them keeps the height it reaches.
        const ZuLength floats = std::max(getFloatAmount(nullptr, false), afterFloatsRoom(*this));
        if (floats > ZuLength::tolerance() && amount.value <= getBPDimValue() - floats + ZuLength::tolerance())
            amount += QmLengthRange::fixed(floats);
        QmLengthRange range =
            parent && parent->getAreaName() == name::BlockViewport ? amount : QmLengthRange::fixed(amount.value);
        if (explicitRange) {
            if (!std::isnan(respect.minimum) && respect.minimum > range.minimum) {
                range.minimum = respect.minimum;
                if (range.optimum < range.minimum)
                    range.optimum = range.minimum;
            }
            if (!std::isnan(respect.maximum) && respect.maximum < range.maximum) {
                range.maximum = respect.maximum;
                range.optimum = std::min<ZuLength>(range.optimum, range.maximum);
                range.minimum = std::min<ZuLength>(range.minimum, range.maximum);
            }
            range.value = range.optimum;
        }
        setBPDimRange(range);
    }
    if (!hasFlag(AreaFlag::FixedIPDim) && ((swapped && !absoluteParent) || (!swapped && !noFit)))
        fitIPDim(ZuLength::autoLength());
}

void FlowReferenceArea::finish()
{
    const Area* parent = getParentArea();
    if (isColumnArea(parent)) {
        removeRevisionBar();
        createRevisionBar();
    }
    BlockProgressItem(this, Item::Close).resolveSpace(true);
    if (isSizedToContent())
        sizeToContent();
    alignAtFinish();
    AbsoluteReferenceArea::finish();
    flagSideFloatOverflow();
    remakeLineNumberArea(false);
    makeCssEllipsis();
}

void FlowReferenceArea::alignAtFinish()
{
    const ZuName kind = getAreaName();
    if (kind == name::FootnoteRef) {
        justifyDisplayAlign();
        return;
    }
    if (kind == name::TableCell) {
        // The table aligns its cells itself.
        adjustSideFloatPos(false);
        return;
    }
    // A later column of a balanced set is not aligned on its own: its side floats only follow the content.
    const Area* parent = getParentArea();
    const bool laterBalancedColumn = (hasFlag(AreaFlag::HasNext) || getColumnNumber() != 1) && isColumnArea(parent) &&
                                     !parent->hasFlag(AreaFlag::FixedBPDim) && getColumnCount() >= 2;
    if (laterBalancedColumn)
        adjustSideFloatPos(false);
    else
        justifyDisplayAlign();
}

void FlowReferenceArea::flagSideFloatOverflow()
{
    if (hasFlag(AreaFlag::Overflowed))
        return;
    const ZuName kind = getAreaName();
    if (kind != name::NormalFlowRef && kind != name::PageRegionRef)
        return;
    bool hasSideFloat = false;
    for (const Area* child = getFirstChildArea(); child && !hasSideFloat; child = child->getNextSiblingArea())
        hasSideFloat = child->getAreaName() == name::RelativeFloat;
    if (!hasSideFloat)
        return;
    ZuLength bottom = getBPDimRange().value;
    const Area* parent = getParentArea();
    if (isColumnArea(parent) && !parent->hasFlag(AreaFlag::FixedBPDim)) {
        const ZuLength after = parent->getPosition(QmSide(QmSide_after));
        if (!std::isnan(after))
            bottom += after;
    }
    if (getSideFloatAfterPosMax(nullptr, false) > bottom + ZuLength::tolerance())
        setFlag(AreaFlag::Overflowed);
}

void FlowReferenceArea::makeCssEllipsis()
{
    if (!isCSS())
        return;
    Area* parent = getParentArea();
    Area* viewport = nullptr;
    if (parent && parent->isViewportArea()) {
        viewport = parent;
    } else if (parent && parent->isReferenceArea()) {
        Area* above = parent->getParentArea() ? parent->getParentArea()->getParentArea() : nullptr;
        if (above && above->isViewportArea())
            viewport = above;
    }
    makeEllipsingTextArea(viewport);
}

void FlowReferenceArea::refinish()
{
    if (m_absoluteFloatState == AbsoluteFloatState::Some)
        m_flowIntrusionRect = Area::getFlowIntrusionRect(nullptr);
    if (isColumnArea(getParentArea())) {
        removeRevisionBar();
        createRevisionBar();
    }
    if (isNoteMaster(getFObject()))
        resizeNoteArea();
    if (isFinished())
        justifyDisplayAlign();
    Area::refinish();
    remakeLineNumberArea(false);
}

// A page's footnote or side-note area is as tall as its notes, its footnotes within the footnote room of its page.
void FlowReferenceArea::resizeNoteArea()
{
    const ZuLength oldDim = getBPDimRange().value;
    if (auto* first = zu_cast<BlockArea>(getFirstChildArea())) {
        const QmSide before(QmSide_before);
        if (!first->hasFlag(AreaFlag::HasPrevious)) {
            QmLengthRange start = first->getSpace(before).getLengthRange();
            start += QmLengthRange::fixed(first->getBorderPlusPadding(before));
            start.normalize();
            first->setPositionRange(start);
        }
        // Between the notes the spaces are the notes' own; only the last one keeps its space after.
        auto* last = zu_cast<BlockArea>(getLastChildArea());
        if (last && last != first)
            if (auto* lastButOne = zu_cast<BlockArea>(last->getPreviousSiblingArea())) {
                QmSpace space = lastButOne->getSpace(QmSide(QmSide_after));
                space.suppressed = true;
                lastButOne->setBlockSpace(QmSide(QmSide_after), space);
            }
        if (last) {
            QmSpace space = last->getSpace(QmSide(QmSide_after));
            space.suppressed = false;
            last->setBlockSpace(QmSide(QmSide_after), space);
            BlockProgressItem(last, Item::Close).resolveSpace(true);
        }
        BlockProgressItem(first, Item::Open).recalcContentAmount();
    } else {
        m_contentAmount = QmLengthRange::fixed(0.0f);
    }

    // The room the page measures is that of its footnote area: a side note stands as tall as its notes.
    auto* parent = zu_cast<AbsoluteReferenceArea>(getParentArea());
    const bool footnotes = getFObject()->getLocalName() == name::page_footnote_master;
    const ZuLength maxHeight = footnotes && parent && isFloat() && getFirstChildNormalArea()
                                   ? parent->getFootnoteMaxHeight(true)
                                   : ZuLength::autoLength();
    if (maxHeight > ZuLength::tolerance()) {
        setBPDimRange(QmLengthRange::fixed(
            std::min<ZuLength>(maxHeight, BlockProgressItem(this, Item::Close).getAmountAtBreak().value)));
    } else {
        ZuLength amount = m_contentAmount.value;
        if (amount > 0.0f)
            setBPDimRange(QmLengthRange::fixed(0.0f));
        const ZuLength room = getRoomBelowNoteAnchor(amount);
        // A call beyond all the page's columns hold stands far below the first break of its column's text, which the
        // room is measured from: in a box of columns that room would cut the columns at their first lines, page
        // after page. (The body's own columns keep it: it cuts them page by page as they fill, where without it they
        // were cut only at the document's end, and lost text past a page's foot there.)
        const bool roomMeasured = room > 0.0f && room < amount;
        const bool roomVoided = roomMeasured && isNumber(maxHeight) && firstCallBeyondThePage(*this, *parent) &&
                                !citedInTheBodysColumns(*this, *parent);
        if (roomMeasured && !roomVoided)
            amount = room;
        // Only a room that was measured pushes back: where none can be (the first footnote's citation is not on this
        // page, or is no longer laid out), the area's height moves no text the room would be measured from.
        else if (isNumber(maxHeight) && (room <= 0.0f || roomVoided)) {
            const bool callBeyond = roomVoided || firstCallBeyondThePage(*this, *parent);
            // The room was measured with this area taking none, and the area around may have kept the shape of its
            // floats as it stood then. Where this area ends as tall as it was, nothing tells the area around, and a
            // page float placed there next would stand as though the footnotes took no room, over their words: the
            // area around forgets that shape, to measure it again at its next question.
            parent->setAbsoluteFloatState(AbsoluteFloatState::Unknown);
            amount = heightWithoutRoom(*parent, amount, oldDim, callBeyond);
        }
        setBPDimRange(QmLengthRange::fixed(amount));
    }
    if (Area* parentArea = getParentArea(); parentArea && parentArea->getFObject() == getFObject())
        parentArea->setBPDimRange(QmLengthRange::fixed(m_contentAmount.value));
    if (!(getBPDimRange().value == oldDim))
        if (Area* reference = getContainingReferenceArea())
            reference->notifyAddFloatReferenceArea(nullptr);
}

// The room a page footnote area spanning the page's width may take below the first line that can break in the
// flow of its first note's anchor: what is left of the page under the amount at that break and the footnote spacing;
// in the body's columns before they are cut, below the text down to the notes' calls (roomBelowCallsInOpenColumns).
// NaN when the note area is not such an area or the room cannot be known.
ZuLength FlowReferenceArea::getRoomBelowNoteAnchor(ZuLength amount) const
{
    const auto* parent = zu_cast<AbsoluteReferenceArea>(getParentArea());
    if (!parent || !isFloat() || Floater(this).getFloatY() != name::after)
        return ZuLength::autoLength();
    const QmSide before(QmSide_before), after(QmSide_after);
    if (!ZuLength::nearlyZero(parent->noteSpanDifference(this, parent->getIPDimRange().value)))
        return ZuLength::autoLength();
    const Area* anchor = firstAnchorOnPage(*this, *parent);
    if (!anchor)
        return ZuLength::autoLength();
    // The amount at a break asks the page for its shape at that break, which would fit the page's notes to it and
    // finish them, this area among them, again: the room is measured with the notes as they stand, so that asking it
    // changes nothing.
    const NotesAsTheyStand asTheyStand(*parent);

    const Area* anchorFlow = FContext::getCurrentFlowReferenceArea(const_cast<Area*>(anchor));
    if (!anchorFlow)
        return ZuLength::autoLength();
    // A block viewport with a break allowed before it in the flow it stands in (a box of the other direction, say)
    // may be left for the next page whole: the first break of the page's text is then found in that flow, not in the
    // box's own. The rule leaves the area its whole content there, and in the body's columns a footnote taller than
    // the page took all their room: they went on in one column, past the foot of the body and off the page. The
    // viewport of a box of columns keeps the rule: the room of its columns is weighed where they are cut.
    const Area* flow = anchorFlow;
    for (const Area* a = anchorFlow->getContainingReferenceArea(); a && a != parent;
         a = a->getContainingReferenceArea()) {
        if (a->getAreaName() != name::BlockViewport || !hasAllowedBreakBefore(a))
            continue;
        const Area* outer = FContext::getCurrentFlowReferenceArea(a->getParentArea());
        if (a->isMultiColumnViewportArea() || !outer)
            return amount;
        flow = outer;
    }

    // The room below `text` of the flow: the reference areas between the flow and the page add their offsets.
    const auto roomBelow = [&](ZuLength text) {
        ZuLength total = text;
        for (const Area* a = flow->getContainingReferenceArea(); a && a != parent; a = a->getContainingReferenceArea())
            total += a->getPosition(before);
        total += parent->getFootnoteSpace(this, after) + parent->getFootnoteSpace(this, before);
        ZuLength room = parent->getBPDimRange().value - total;
        for (const Area* a = parent; a; a = a->getParentArea())
            if (a->getAreaName() == name::ColumnRef) {
                room += a->getPosition(after);
                break;
            }
        return room;
    };
    if (flow == anchorFlow)
        if (const float room =
                roomBelowCallsInOpenColumns(*this, *flow, *parent, [&](float text) { return float(roomBelow(text)); });
            isNumber(room))
            return room;

    // The first place after the flow begins where a break is allowed.
    ZuLength total = flow->getPosition(before);
    for (BlockProgressItem item(flow, Item::Open); !item.isNone(); item.nextItem()) {
        if (item.getType() == Item::Open && isLegalBreak(item)) {
            total = item.getAmountAtBreak().value;
            break;
        }
    }
    return roomBelow(total);
}

void RegionReferenceArea::finish()
{
    const Area* viewport = getParentArea();
    // The region's name is held as a name or as its text, as the document wrote it.
    if (!viewport || ZuName(viewport->getTrait(fp::region_name).toString()) != name::xsl_region_body)
        createRevisionBar();
    FlowReferenceArea::finish();
}

void NormalFlowReferenceArea::finish()
{
    FlowReferenceArea::finish();
    removeRevisionBar();
    createRevisionBar();
}

void NormalFlowReferenceArea::refinish()
{
    FlowReferenceArea::refinish();
    removeRevisionBar();
    createRevisionBar();
}

} // namespace GyrEngine
