// The shared steps of a column-span change: cutting the open areas, closing the run, placing the next row.
#include "pagination/spans/SpanRows.h"

#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "traits/QmSpace.h"

#include <cmath>

namespace GyrEngine::spans {

namespace name = ZuCommonNS::name;

namespace {

const QmSide s_before(QmSide_before);
const QmSide s_after(QmSide_after);
const QmSide s_start(QmSide_start);
const QmSide s_end(QmSide_end);

QmSpace zeroSpace()
{
    QmSpace zero;
    zero.range = QmLengthRange::fixed(0.0f);
    zero.init(QmSpace::SSNormal);
    return zero;
}

template <class Visit> void forEachColumnOfRun(ColumnReferenceArea* last, Visit visit)
{
    for (ColumnReferenceArea* column = last; column; column = MultiColumnReferenceArea::getPreviousColumn(column)) {
        visit(column);
        if (column->getColumnNumber() <= 1)
            break;
    }
}

} // namespace

DetachedAreas detachOpenAreas(FContext& context, bool dropSpaceAfter)
{
    Area* open = context.m_currentArea.get();
    Area* flow = FContext::getCurrentFlowReferenceArea(open);
    if (!open || !flow || open == flow)
        return {};
    DetachedAreas detached;
    detached.continuation = open->splitArea(nullptr);
    Area* last = flow->getLastChildNormalArea();
    if (!detached.continuation || !last)
        return {};
    detached.piece =
        last == detached.continuation.get() ? detached.continuation : last->splitArea(detached.continuation.get());
    if (!detached.piece)
        return {};
    flow->removeChild(detached.piece.get());
    for (Area* area = open; area && area != flow; area = area->getParentArea()) {
        if (area->isFinished())
            continue;
        // A forced break follows: the space after the ended pieces would only push the break down.
        if (dropSpaceAfter && !BlockProgressItem(area, ProgressItem::ItemType::Close).isNone())
            area->setBlockSpace(s_after, zeroSpace());
        area->finish();
    }
    return detached;
}

void reattach(FContext& context, const DetachedAreas& detached)
{
    Area* flow = FContext::getCurrentFlowReferenceArea(context.m_currentArea.get());
    if (!flow || !detached.piece)
        return;
    flow->appendChild(detached.piece.get());
    context.m_currentArea = detached.continuation;
}

float closeRun(ColumnReferenceArea* last, bool withBeforeFloats)
{
    float height = 0.0f;
    forEachColumnOfRun(last, [&](ColumnReferenceArea* column) {
        float extent = column->getContentAmount().value;
        if (withBeforeFloats && column->hasBeforeChildAbsoluteFloatArea()) {
            const float offset = column->getBeforeAbsoluteFloatOffset(nullptr);
            if (offset > extent)
                extent = offset;
        }
        if (extent > height)
            height = extent;
    });
    // A run never reaches past the body it stands in: what overflows it stays reported by the column breaking. The
    // set of a block container or a footnote area grows with its content instead.
    const Area* set = last->getParentArea();
    const bool inBody = set && set->getAreaName() == name::MainRef;
    if (inBody) {
        const float room = float(set->getBPDimValue()) - float(last->getPosition(s_before));
        if (height > room)
            height = room;
    }
    forEachColumnOfRun(last, [&](ColumnReferenceArea* column) {
        column->setBPDim(height);
        column->setPosition(s_after, NAN);
        // Footnotes taller than the column stand from its top and overflow at its foot, as the intrusion places
        // them, never above the page. In the body, the flow ends above the footnotes that fit, so that its after
        // floats stand on them, not over them.
        float footnotes = 0.0f;
        for (Area* child = column->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
            if (child->getAreaName() != name::FootnoteRef)
                continue;
            const float extent = child->getBPDimValue();
            if (extent - height > float(ZuLength::tolerance()))
                child->setPosition(s_before, 0.0f);
            else if (extent > 0.0f)
                footnotes = extent;
        }
        if (FlowReferenceArea* flow = column->getFlowReferenceArea()) {
            if (inBody && footnotes > 0.0f)
                flow->setPosition(s_after, footnotes);
            flow->refinish();
        }
        column->notifyAddFloatReferenceArea(nullptr);
    });
    return height;
}

void placeRow(Area* column, Area* flow, bool spanAll, ZuLength before, ZuLength columnWidth, bool revisionBar)
{
    column->setPosition(s_before, before);
    column->setPosition(s_after, 0.0f);
    column->setPosition(s_start, 0.0f);
    flow->setPosition(s_before, 0.0f);
    flow->setPosition(s_after, 0.0f);
    flow->setPosition(s_start, 0.0f);
    flow->setFlag(AreaFlag::RevisionBar, revisionBar);
    for (Area* area : {column, flow}) {
        if (spanAll) {
            area->setPosition(s_end, 0.0f);
            area->setIPDim(NAN);
        } else {
            area->setIPDim(columnWidth);
            area->setPosition(s_end, NAN);
        }
    }
}

} // namespace GyrEngine::spans
