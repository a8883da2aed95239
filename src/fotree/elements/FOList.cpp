// The list elements: each opens its area on entering and closes it on leaving.
#include "fotree/elements/FOList.h"

#include "areas/Area.h"
#include "engine/FContext.h"

namespace GyrEngine {

void FOListElement::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = generateArea(m_areaName, context->m_currentArea.get());
    if (!area)
        return;
    context->beginArea(area.get());
    if (m_checksOverflow)
        context->checkColumnOverAndPaginate(false, nullptr);
}

void FOListElement::endFormatting()
{
    if (FContext* context = getFContext())
        context->finishArea();
}

} // namespace GyrEngine
