// FloatReferenceArea: construction, the move state, the anchor and laying a float out again.
#include "areas/FloatReferenceArea.h"

#include "areas/AreaAncestors.h"
#include "areas/AreaFlags.h"
#include "areas/BlockViewportArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/PageRegionReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/kinds/InlineAnchorArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOFlags.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "tables/TableCellImpl.h"
#include "tables/TableImpl.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool startsInRegionBody(const FObject* fo, Area* current)
{
    if (fo->isCSS())
        return selfOrAncestor<PageRegionReferenceArea>(current) != nullptr;
    auto* viewport = selfOrAncestor<RegionViewportArea>(current);
    FObject* region = viewport ? viewport->getFORegion() : nullptr;
    return region && region->getFOName() == name::region_body;
}

// The table cell that holds `fo` (or is it), CSS or XSL-FO alike.
const FObject* cellOf(const FObject* fo)
{
    while (fo && !fo->getTableCellImpl())
        fo = fo->getParentFO();
    return fo;
}

// The cell of `table` that holds `fo`, itself or through the tables nested in that cell; null outside `table`.
const FObject* cellOfTable(const FObject* fo, const FObject* table)
{
    for (const FObject* cell = cellOf(fo); cell; cell = cellOf(cell->getParentFO()))
        if (TableImpl::getAncestorFOTable(cell) == table)
            return cell;
    return nullptr;
}

float contentWidth(const Area* area)
{
    const ZuAreaRect rect = area->getContentRect();
    return float(rect.right) - float(rect.left);
}

float contentHeight(const Area* area)
{
    const ZuAreaRect rect = area->getContentRect();
    return float(rect.bottom) - float(rect.top);
}

// Equal within the length tolerance, the interval closed at both ends.
bool sameLength(float a, float b)
{
    return ZuCommonNS::ZuLength::nearlyEqual(a, b);
}

// A float's extent as `sameLength` weighs it, where two extents still open are the same too: a float that stands in a
// table cell of automatic height, while the cell is laid out, has an open extent each time it is laid out again.
bool sameExtent(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || sameLength(a, b);
}

} // namespace

FloatReferenceArea::FloatReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
    if (!generatedBy)
        return;
    FContext* context = generatedBy->getFContext();
    Area* current = context ? context->m_currentArea.get() : nullptr;
    if (!startsInRegionBody(generatedBy, current))
        return;
    generatedBy->m_floatMade = true;
    if (AbsoluteReferenceArea* reference = Floater(generatedBy).getFloatReferenceArea(true)) {
        m_refContentWidth = contentWidth(reference);
        m_refContentHeight = contentHeight(reference);
    }
}

FloatReferenceArea::~FloatReferenceArea()
{
    // Removed by layout, the area has marked its object already, and a new area may speak for the object since: a
    // row's index of its cells, a save or a trial can hold the old one past that.
    if (!m_markedDiscarded)
        clear();
    // The anchor only names its float: it must not name it once the float is gone.
    if (auto* inlineAnchor = zu_cast<InlineAnchorArea>(m_anchorArea.get()))
        if (inlineAnchor->getFloatArea() == this)
            inlineAnchor->setFloatArea(nullptr);
}

QmCompoundRect FloatReferenceArea::getFlowCompoundRect(bool, const Area*) const
{
    return QmCompoundRect(getFlowRect());
}

bool FloatReferenceArea::hasAbsoluteFloatArea(const Area*) const
{
    if (m_absoluteFloatState == AbsoluteFloatState::Unknown) {
        m_absoluteFloatState = AbsoluteFloatState::None;
        m_flowIntrusionRect = QmCompoundRect(getFlowRect());
    }
    return false;
}

ZuPtr<Area> FloatReferenceArea::clone(bool deep) const
{
    ZuPtr<Area> copy = FlowReferenceArea::clone(deep);
    if (auto* floatCopy = zu_cast<FloatReferenceArea>(copy.get())) {
        floatCopy->m_anchorArea = m_anchorArea;
        floatCopy->m_anchorPosition = m_anchorPosition;
        floatCopy->m_floatMove = m_floatMove;
    }
    return copy;
}

FloatReferenceArea::ParitySetting FloatReferenceArea::paritySettingFor(const Area& destination) const
{
    const Area* first = getFirstChildArea();
    const Area* last = getLastChildArea();
    return {&destination,     destination.getAreaId(),         destination.getPageNumber(),
            getContentRect(), first ? first->getAreaId() : -1, last ? last->getAreaId() : -1};
}

void FloatReferenceArea::recalcForPageParityOf(const Area& destination)
{
    // An area without an id could be another at the same address.
    if (destination.getAreaId() >= 0 && m_paritySetting.destination && m_paritySetting == paritySettingFor(destination))
        return;
    recalcContentPosition();
    m_paritySetting = paritySettingFor(destination);
}

int FloatReferenceArea::getFloatMove() const
{
    if (m_moveTargetPage >= 1)
        if (Area* page = getContainingPage())
            if (page->getPageNumber() < m_moveTargetPage)
                return Held;
    return m_floatMove;
}

bool FloatReferenceArea::waitsToMove(const Area* area)
{
    for (; area; area = area->getParentArea()) {
        if (const auto* floated = zu_cast<FloatReferenceArea>(area)) {
            const int state = floated->getFloatMove();
            if (state == ToNext || state == Held)
                return true;
        }
    }
    return false;
}

void FloatReferenceArea::setFloatMove(int state)
{
    m_floatMove = state;
    if (state > Fixed)
        m_anchorPosition = ZuLength::autoLength();
}

ZuCommonNS::ZuLength FloatReferenceArea::getContentWidth() const
{
    return contentWidth(this);
}

ZuCommonNS::ZuLength FloatReferenceArea::getContentHeight() const
{
    return contentHeight(this);
}

void FloatReferenceArea::setPrevContentSize(ZuLength width, ZuLength height)
{
    m_prevContentWidth = width;
    m_prevContentHeight = height;
}

void FloatReferenceArea::clear()
{
    FObject* fo = getFObject();
    if (fo && fo->m_floatMade && !m_replaced && !hasFlag(AreaFlag::HasNext) && !hasFlag2(AreaFlag2::Clone)) {
        fo->m_floatDiscarded = true;
        m_markedDiscarded = true;
    }
}

void FloatReferenceArea::clearWithLaterPieces()
{
    FObject* fo = getFObject();
    if (fo && fo->m_floatMade && !m_replaced && !hasFlag(AreaFlag::HasPrevious) && !hasFlag2(AreaFlag2::Clone)) {
        fo->m_floatDiscarded = true;
        m_markedDiscarded = true;
    } else {
        clear();
    }
}

bool FloatReferenceArea::hasChildBlock() const
{
    const FObject* fo = getFObject();
    return fo && fo->isCSS() && !Floater::isNote(fo);
}

void FloatReferenceArea::setAnchorArea(Area* anchor)
{
    if (!anchor)
        return;
    if (anchor != m_anchorArea.get())
        m_anchorArea = anchor;
    if (std::isnan(float(m_anchorPosition)) && anchor->getContainingReferenceArea())
        m_anchorPosition = getAnchorPosition(anchor, QmSide(QmSide_after));
    if (auto* inlineAnchor = zu_cast<InlineAnchorArea>(anchor))
        inlineAnchor->setFloatArea(this);
}

bool FloatReferenceArea::isBreakNext(const Area* at) const
{
    if (!m_anchorArea || !at)
        return false;
    if (!m_anchorArea->getParentNode())
        return !isMadeAgainBeforeBreak();
    return !m_anchorArea->isPrecedingOf(at);
}

// An anchor that a layout taken back removed is made again where that layout reaches it again, as a rule after
// the break it is at. A cell of a row cut over pages is the exception: it begins in the row's first piece,
// whatever page the cells before it reached, so the anchor of a cell still to come in the row being laid out is
// made again before the break, and so is all that a table nested in it holds: the row is that of the innermost
// table holding both the anchor and the object being laid out. (Should a later cut carry the anchor over the break
// after all, the float follows it then.)
bool FloatReferenceArea::isMadeAgainBeforeBreak() const
{
    const FContext* context = getFContext();
    const FObject* at = context ? context->m_currentFO : nullptr;
    if (!at)
        return false;
    for (const FObject* anchorCell = cellOf(m_anchorArea->getFObject()); anchorCell;
         anchorCell = cellOf(anchorCell->getParentFO())) {
        const FObject* atCell = cellOfTable(at, TableImpl::getAncestorFOTable(anchorCell));
        if (!atCell)
            continue;
        const int row = anchorCell->getTableCellImpl()->getRowNumber();
        return at->isPrecedingOf(anchorCell) && row > 0 && row == atCell->getTableCellImpl()->getRowNumber();
    }
    return false;
}

Area* FloatReferenceArea::getAnchorFlowReferenceArea(Area* anchor) const
{
    Area* flow = anchor ? anchor->getContainingReferenceArea() : nullptr;
    if (!zu_cast<FlowReferenceArea>(flow))
        return nullptr;
    const ZuName reference = Floater(this).getFloatReference();
    Area* parent = getParentArea();

    if (reference == name::auto_ || reference == name::normal) {
        // A float not inserted yet has no flow to stop at: it is measured in the anchor's own flow.
        if (!parent)
            return flow;
        for (;;) {
            if (flow == parent)
                return parent;
            Area* outer = properAncestor<FlowReferenceArea>(flow);
            if (!outer || parent->isDescendantOf(outer))
                return flow;
            flow = outer;
        }
    }
    if (reference == name::column) {
        for (;;) {
            if (flow->getParentArea() == parent)
                return flow;
            Area* outer = properAncestor<FlowReferenceArea>(flow);
            if (!outer || !parent || !outer->isDescendantOf(parent))
                return flow;
            flow = outer;
        }
    }
    MultiColumnReferenceArea* columns =
        reference == name::multicol ? properAncestor<MultiColumnReferenceArea>(flow) : nullptr;
    // A page float (or a multicol float outside any columns) is measured in the flow outside every container; a
    // multicol float stops at the flow that holds its columns.
    for (;;) {
        auto* viewport = properAncestor<BlockViewportArea>(flow);
        if (!viewport)
            return flow;
        Area* outer = viewport->getContainingReferenceArea();
        if (!zu_cast<FlowReferenceArea>(outer) || (columns && columns->isDescendantOf(outer)))
            return flow;
        flow = outer;
    }
}

ZuLength FloatReferenceArea::getAnchorPosition(Area* anchor, QmSide side) const
{
    Area* flow = getAnchorFlowReferenceArea(anchor);
    if (!flow)
        return 0.0f;
    Area* a = anchor;
    if (a && a->isInline())
        a = a->getContainingLineArea();
    if (!a || a == flow)
        return 0.0f;
    float sum = 0.0f;
    for (; a && a != flow; a = a->getContainingReferenceArea())
        if (!std::isnan(sum))
            sum += float(a->getPosition(side));
    return sum;
}

// A float cut by a break is not laid out again, neither its first piece nor its continuations: laying out the first
// piece again would replace it alone, and the float, still held by the pieces after it, would not be made anew, so
// that the words of the first piece stood on no page. The first piece keeps its cut when the room of its page
// shrinks afterwards (footnotes carried on to the page), and can then reach past that room.
bool FloatReferenceArea::needReflow() const
{
    const FObject* fo = getFObject();
    if (Floater::isNote(fo) || hasFlag(AreaFlag::HasPrevious) || hasFlag(AreaFlag::HasNext) || m_floatMove > Fixed ||
        (fo && fo->hasFlag(FOFlag::FloatReflowRequested)))
        return false;
    if (sameExtent(contentWidth(this), m_prevContentWidth) && sameExtent(contentHeight(this), m_prevContentHeight))
        return false;
    const AbsoluteReferenceArea* reference = Floater(this).getFloatReferenceArea(true);
    if (!reference)
        return false;
    if (sameLength(contentWidth(reference), m_refContentWidth) &&
        sameLength(contentHeight(reference), m_refContentHeight))
        return false;
    auto* self = const_cast<FloatReferenceArea*>(this);
    self->m_refContentWidth = 0.0f;
    self->m_refContentHeight = 0.0f;
    return true;
}

void FloatReferenceArea::reflow()
{
    FContext* context = getFContext();
    FObject* fo = getFObject();
    if (!context || !fo)
        return;
    ZuPtr<Area> hold = this;
    const int state = m_floatMove;
    const bool anchorInTree = m_anchorArea && m_anchorArea->getContainingReferenceArea();
    if (!anchorInTree && isRelativeFloat() && state <= Fixed)
        m_floatMove = Relocated;
    const float width = contentWidth(this);
    const float height = contentHeight(this);

    FContextSave guard(context, true);
    context->setNextFO(fo, false);
    context->nextFormatting(nullptr);
    auto* remade = selfOrAncestor<FloatReferenceArea>(context->m_currentArea.get());
    if (remade) {
        ZuPtr<Area> holdRemade = remade;
        remade->m_reflowing = true;
        remade->setPrevContentSize(width, height);
        for (FObject* step = context->nextFormatting(nullptr); step && step != fo;
             step = context->nextFormatting(nullptr)) {
        }
        if (!anchorInTree) {
            if (Area* anchor = remade->getAnchorArea())
                if (ZuCommonNS::ZuNode* parent = anchor->getParentNode())
                    parent->removeChild(anchor);
            if (remade->isRelativeFloat()) {
                remade->m_floatMove = state;
                if (state > Fixed)
                    remade->m_anchorPosition = ZuLength::autoLength();
                remade->m_remade = true;
            }
        }
        remade->m_reflowing = false;
    }
    guard.restore(context);
}

void FloatReferenceArea::insertFloat(Area* parent)
{
    if (!parent)
        return;
    Area* place = nullptr;
    for (ZuCommonNS::ZuNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
        auto* child = zu_cast<Area>(node);
        if (!child)
            break;
        if (child->isNormalArea()) {
            place = child;
            break;
        }
    }
    if (!place) {
        for (ZuCommonNS::ZuNode* node = parent->getFirstChild(); node; node = node->getNextSibling()) {
            auto* child = zu_cast<Area>(node);
            if (!child)
                break;
            if (!zu_cast<FlowReferenceArea>(child) && child != this) {
                place = child;
                break;
            }
        }
    }
    if (place)
        while (auto* previous = zu_cast<RelativeFloatArea>(place->getPreviousSibling()))
            place = previous;
    if (place == this)
        return;
    ZuPtr<Area> hold = this;
    parent->insertBefore(this, place);
}

namespace {

int marginIndex(ZuCommonNS::ZuName side)
{
    if (side == name::start)
        return 0;
    if (side == name::end)
        return 1;
    return side == name::before ? 2 : 3;
}

} // namespace

FloatReferenceArea::MarginMemo::MarginMemo(const Area& area)
{
    // Only the outermost span counts: the context is left alone by the spans inside it.
    FContext* context = area.getFContext();
    if (context && context->m_marginSpan == 0) {
        m_context = context;
        context->m_marginSpan = ++context->m_marginSpans;
    }
}

FloatReferenceArea::MarginMemo::~MarginMemo()
{
    if (m_context)
        m_context->m_marginSpan = 0;
}

ZuCommonNS::ZuLength FloatReferenceArea::getFloatFloatMargin(ZuName side) const
{
    const int index = marginIndex(side);
    const auto read = [&] {
        const Floater floater(this);
        return index < 2 ? floater.getFloatFloatMarginX(side) : floater.getFloatFloatMarginY(side);
    };
    const FObject* fo = getFObject();
    const FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context || context->m_marginSpan == 0)
        return read();
    const Area* current = context->m_currentArea.get();
    const std::int32_t currentId = current ? current->getAreaId() : -1;
    KeptMargins& kept = m_keptMargins;
    if (kept.stamp != context->m_marginSpan || kept.current != current || kept.currentId != currentId) {
        kept.stamp = context->m_marginSpan;
        kept.current = current;
        kept.currentId = currentId;
        kept.read = 0;
    }
    const auto bit = std::uint8_t(1u << index);
    if (!(kept.read & bit)) {
        kept.margin[index] = read();
        kept.read = std::uint8_t(kept.read | bit);
    }
    return kept.margin[index];
}

} // namespace GyrEngine
