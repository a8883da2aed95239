// FContext: taking an area and its subtree out of the area tree and out of everything in the context that points
// at it.
#include "areas/FloatReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "common/ZuNodeIterator.h"
#include "engine/FContext.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;

namespace {

// A side's space as it counts in the running extents: nothing once space resolution suppressed it.
QmLengthRange effectiveSpace(const Area* area, QmSide side)
{
    QmSpace space = area->getSpace(side);
    return space.suppressed ? QmLengthRange::fixed(0.0f) : space.range;
}

// The context leaves the removed area, taking back what the area had added to the extents around it.
void stepOutOfRemovedArea(FContext& context, Area* area, Area* parent)
{
    if (context.m_currentLineArea && area == context.m_currentLineArea.get())
        context.m_currentLineArea = nullptr;
    LineArea* line = context.m_currentLineArea.get();
    if (line && area->isNormalArea() && area->isInline() && area->isDescendantOf(line)) {
        QmLengthRange& extents = line->contentAmount();
        // Extents still unset (NaN) stay unset.
        extents -= effectiveSpace(area, QmSide_start);
        extents -= QmLengthRange::fixed(area->getBorderPlusPadding(QmSide_start));
    } else if (!context.m_currentLineArea && area->isNormalArea() && area->isBlock()) {
        if (auto* flow = zu_cast<FlowReferenceArea>(area->getContainingReferenceArea())) {
            QmLengthRange& amount = flow->contentAmount();
            amount -= effectiveSpace(area, QmSide_before);
            amount -= QmLengthRange::fixed(area->getBorderPlusPadding(QmSide_before));
        }
    }
    context.m_currentArea = parent;
    if (parent->isInlineBlock())
        context.m_currentLineArea = parent->getContainingLineArea();
}

// What the context keeps of one removed area: its ids, its index registrations, its place in a continuation chain
// and, for a float, the mark that has it placed again.
void removeAreaSub(Area* area, FContext* context)
{
    context->removeIdAreaMap(area);
    if (area->hasFlag(AreaFlag::IndexRange) && context->m_indexing)
        context->m_indexing->cancelAreaRegistration(area);
    // Read while the area still knows whether it goes on in a next piece.
    if (auto* floatArea = zu_cast<FloatReferenceArea>(area))
        floatArea->clear();
    area->leaveContinuedChain();
}

} // namespace

void FContext::removeArea(Area* area)
{
    if (!area)
        return;
    ZuPtr<Area> hold = area;
    Area* parent = area->getParentArea();
    if (area == m_currentArea.get() && parent)
        stepOutOfRemovedArea(*this, area, parent);
    ZuCommonNS::ZuNodeIterator descendants = area->getIterator();
    while (ZuCommonNS::ZuNode* node = descendants.nextNode())
        if (Area* descendant = zu_cast<Area>(node))
            removeAreaSub(descendant, this);
    removeAreaSub(area, this);
    if (ZuCommonNS::ZuNode* parentNode = area->getParentNode())
        parentNode->removeChild(area);
}

void FContext::removeIdAreaMap(Area* area)
{
    if (!area || !area->hasFlag(AreaFlag::HasIds))
        return;
    for (int i = area->getIDCount() - 1; i >= 0; --i) {
        ZuName id = area->getID(i);
        if (m_idAreaMap)
            m_idAreaMap->forget(id, area);
        if (m_idLastAreaMap)
            m_idLastAreaMap->forget(id, area);
    }
}

} // namespace GyrEngine
