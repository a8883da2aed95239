// The flows of a page sequence: their saved context, and how fo:flow hands the main loop on at its end.
#include "areas/ColumnReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "engine/FContext.h"
#include "fotree/elements/FOFlow.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

FlowFO::FlowFO(ZuDocument* document, ZuName ns, ZuName element) : FOElement(document, ns, element) {}

// The save would restore a context whose tree is being torn down: it is forgotten instead.
FlowFO::~FlowFO()
{
    discardSavedContext();
    dropCarriedColumn();
}

bool FlowFO::isMainFlow() const
{
    const auto* sequence = zu_cast<FOPageSequence>(getParentNode());
    return sequence && static_cast<const FlowFO*>(sequence->m_mainFlow) == this;
}

void FlowFO::setSavedContext(std::unique_ptr<FContextSave> save)
{
    m_savedContext = std::move(save);
}

void FlowFO::discardSavedContext()
{
    if (!m_savedContext)
        return;
    m_savedContext->discard();
    m_savedContext.reset();
}

void FlowFO::carryColumn(ColumnReferenceArea* column)
{
    ZuPtr<ColumnReferenceArea> previous = takeCarriedColumn();
    if (!column)
        return;
    m_carriedColumn = column;
    m_carryingContext = getFContext();
    if (m_carryingContext)
        m_carryingContext->m_carryingFlows.push_back(this);
}

ZuPtr<ColumnReferenceArea> FlowFO::takeCarriedColumn()
{
    if (m_carryingContext) {
        auto& flows = m_carryingContext->m_carryingFlows;
        flows.erase(std::remove(flows.begin(), flows.end(), this), flows.end());
        m_carryingContext = nullptr;
    }
    return std::move(m_carriedColumn);
}

void FlowFO::dropCarriedColumn()
{
    takeCarriedColumn();
}

FOFlow::FOFlow(ZuDocument* document) : FlowFO(document, name::ns_fo, name::flow) {}

void FOFlow::startFormatting()
{
    FContext* context = getFContext();
    const ZuValue layer = getComputedProperty(fp::layer);
    if (context && context->m_currentArea && !layer.isNull() && layer.getNameValue() != name::none)
        context->m_currentArea->setTrait(fp::layer, layer);
}

void FOFlow::endFormatting()
{
    m_isFinished = true;
    FContext* context = getFContext();
    if (!context)
        return;
    auto* sequence = zu_cast<FOPageSequence>(getParentNode());
    auto* next = zu_cast<FOFlow>(m_nextFlow);
    if (!next) {
        // The rest of the page sequence's children are no content of its pages.
        if (sequence)
            context->setNextFO(sequence, true);
        return;
    }
    // The next flow of the chain continues in the same regions, and page making takes it for the flow it places.
    context->m_currentFlow = next;
    context->setNextFO(next, false);
    for (Area* area = context->m_currentArea.get(); area; area = area->getParentArea()) {
        if (auto* region = zu_cast<RegionViewportArea>(area)) {
            region->setFOFlow(next);
            break;
        }
    }
    if (sequence && sequence->m_mainFlow == this)
        sequence->m_mainFlow = next;
}

} // namespace GyrEngine
