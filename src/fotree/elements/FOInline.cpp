// fo:inline: one inline area around its content, or the inline anchor area of a footnote's citation.
#include "fotree/elements/FOInline.h"

#include "areas/AreaFlags.h"
#include "areas/RegionReferenceArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "engine/FContext.h"
#include "properties/FPNames.h"
#include "traits/QmLengthRange.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

FOInline::FOInline(ZuDocument* document) : FOElement(document, name::ns_fo, name::inline_) {}

void FOInline::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    Area* parent = context->m_currentArea.get();
    const FObject* footnote = getParentFO();
    ZuPtr<Area> area;
    if (footnote && footnote->getFOName() == name::footnote) {
        area = generateArea(name::InlineAnchor, parent);
        // Formatting the flow again makes a new anchor; footnote areas whose old one went with the undone layout
        // point to it.
        if (area && context->m_reflowing)
            reattachFootnoteAreas(*context, area.get());
    } else {
        area = generateArea(name::Inline, parent);
    }
    if (!area)
        return;

    const QmLengthRange inlineRange(getComputedProperty(fp::inline_progression_dimension));
    area->setIPDimRange(inlineRange);
    if (!std::isnan(inlineRange.value)) {
        area->setFlag(AreaFlag::FixedIPDim);
        area->setFlag(AreaFlag::Unbreakable);
    }
    const QmLengthRange blockRange(getComputedProperty(fp::block_progression_dimension));
    area->setBPDimRange(blockRange);
    if (!std::isnan(blockRange.value))
        area->setFlag(AreaFlag::FixedBPDim);
    context->beginArea(area.get());
}

void FOInline::endFormatting()
{
    FContext* context = getFContext();
    // Line breaking may have closed the area already.
    if (context && context->m_currentArea && context->m_currentArea->getFObject() == this)
        context->finishArea();
}

// A footnote area whose anchor went with the undone layout (it is on no page any more) belongs to this citation
// again. The footnote reference areas stand beside the flow, or in the region around it.
void FOInline::reattachFootnoteAreas(FContext& context, Area* anchor) const
{
    Area* flow = context.getCurrentNormalFlowReferenceArea();
    if (!flow)
        return;
    Area* region = nullptr;
    for (Area* area = flow->getParentArea(); area && !region; area = area->getParentArea())
        if (zu_cast<RegionReferenceArea>(area))
            region = area;
    for (Area* place : {flow->getParentArea(), region}) {
        Area* reference = place ? zu_cast<Area>(place->getChildNodeByName(name::FootnoteRef)) : nullptr;
        while (reference) {
            for (Area* child = reference->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
                if (!child->isNormalArea())
                    continue;
                auto* footnote = zu_cast<FootnoteArea>(child);
                if (!footnote)
                    break;
                if (footnote->isSeparator())
                    continue;
                const Area* old = footnote->getAnchorArea();
                const FObject* citation = old ? old->getFObject() : nullptr;
                if (citation && citation->getParentNode() == getParentNode() && old->getPageNumber() == 0)
                    footnote->setAnchorArea(anchor);
            }
            Area* next = reference->getNextContinued();
            reference = next && next != reference && next->getAreaName() == name::FootnoteRef ? next : nullptr;
        }
    }
}

} // namespace GyrEngine
