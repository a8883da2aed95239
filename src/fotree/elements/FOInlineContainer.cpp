// fo:inline-container: its viewport and flow, the width of an open flow, and the overflow of its content.
#include "fotree/elements/FOInlineContainer.h"

#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/text/Bidi.h"
#include "areas/text/InlineViewportArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "text/QmBidiManager.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

FOInlineContainer::FOInlineContainer(ZuDocument* document) : FOElement(document, name::ns_fo, name::inline_container) {}

void FOInlineContainer::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    if (context->m_bidiManager && context->m_bidiManager->getRev41Interface())
        Bidi::preBidiProcessForContainer(*context, this, context->m_bidiManager.get(), m_savedBidiManager);

    ZuPtr<Area> made = generateArea(name::InlineViewport, context->m_currentArea.get());
    auto* viewport = zu_cast<InlineViewportArea>(made.get());
    if (!viewport)
        return;
    viewport->setSplitFirstLetter(getInitialLettersInfo() != nullptr);
    viewport->setFlag(AreaFlag::Unbreakable);
    context->beginArea(viewport);
    ZuPtr<Area> flow = generateArea(name::FlowRef, viewport);
    if (!flow)
        return;
    context->beginArea(flow.get());

    // An open width is the line's, or across turned content the room left in the reference area around.
    QmLengthRange own = flow->getIPDimRange();
    if (!std::isnan(own.value))
        return;
    ZuLength width = ZuLength::autoLength();
    if (flow->isBpIpSwapped()) {
        if (Area* reference = viewport->getContainingReferenceArea())
            width = reference->getAmountLimit(viewport);
    } else if (const LineArea* line = viewport->getContainingLineArea()) {
        width = line->getIPDimRange().value;
    }
    QmLengthRange range = QmLengthRange::fixed(width);
    range.limitMinMaxValue(own);
    flow->setIPDimRange(range);
}

void FOInlineContainer::endFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    FlowReferenceArea* flow = nullptr;
    while (context->m_currentArea && context->m_currentArea->getFObject() == this) {
        if (!flow)
            flow = zu_cast<FlowReferenceArea>(context->m_currentArea.get());
        context->finishArea();
    }
    if (flow)
        handleOverflow(*flow);
    if (m_savedBidiManager && m_savedBidiManager != context->m_bidiManager)
        context->m_bidiManager = m_savedBidiManager;
    m_savedBidiManager = nullptr;
}

void FOInlineContainer::handleOverflow(FlowReferenceArea& flow)
{
    const ZuLength height = flow.getBPDimRange().value;
    const ZuName overflow = getOverflow(false);
    if (overflow != name::error_if_overflow && overflow != name::replace && overflow != name::condense)
        return;
    const ZuLength amount = flow.getContentAmount().value;
    // Content within 0.01 mm of the container's height still fits.
    if (!(amount > height + ZuLength(0.01, ZuUnitType::mm)))
        return;
    if (overflow == name::error_if_overflow) {
        issueAreaOverflow(this, 0.0f, amount - height, &flow, UnicodeString());
        return;
    }
    if (overflow == name::replace) {
        flow.replaceOverflow();
        return;
    }
    ZuLength least = 0.0f, widest = 0.0f;
    const ZuLength width = flow.getContentLineWidth(least, widest);
    ZuLength& condensedWidth = m_condenseDim.lastLineWidth;
    if (width > 0.0f && least < width && (condensedWidth == 0.0f || condensedWidth > width)) {
        condensedWidth = width;
        if (flow.condenseOverflow(width, least) != 0) {
            FContext* context = getFContext();
            Area* viewport = flow.getParentArea();
            Area* parent = viewport ? viewport->getParentArea() : nullptr;
            if (context && viewport) {
                // The attempt goes with everything it registered (ids, index ranges, continuation links).
                context->removeArea(viewport);
                context->m_currentArea = parent;
                context->setNextFO(this, false);
            }
            return;
        }
    }
    deleteResultProperties();
    condensedWidth = 0.0f;
}

} // namespace GyrEngine
