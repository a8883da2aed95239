/*
 * Turns the placed scale of a referenced graphic into text and lays that text out inline. The
 * ref-id is looked up in the context's id-to-area map; a graphic viewport found there supplies its
 * scales, which scaleValue turns into a percentage and the formatter into a string. An id with no
 * area yet gets provisional text, and its first text area is registered as pending once the inline
 * area is finished. Both routes share the same area-building steps at the end.
 */
#include "fotree/elements/FOScalingValueCitation.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "graphics/GraphicViewportArea.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

FOScalingValueCitation::FOScalingValueCitation(ZuDocument* document)
    : FOElement(document, name::ns_fo, name::scaling_value_citation)
{
}

long long FOScalingValueCitation::scaleValue(float horizontal, float vertical, bool byHeight, float intrinsicScale)
{
    // Zero or NaN would spoil the division, so either counts as 1.
    const float base = std::isnan(intrinsicScale) || intrinsicScale == 0.0f ? 1.0f : intrinsicScale;
    const float value = (byHeight ? vertical : horizontal) / base * 100.0f;
    return static_cast<long long>(value < 0 ? value - 0.5f : value + 0.5f);
}

void FOScalingValueCitation::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    const ZuValue refValue = getComputedProperty(fp::ref_id);
    const ZuName refId = nameOfValue(refValue);
    Area* target = context->getIdAreaMap() && !refId.isEmpty() ? context->getIdAreaMap()->find(refId) : nullptr;
    UnicodeString text;
    bool provisional = false;
    if (target) {
        if (const auto* viewport = zu_cast<GraphicViewportArea>(target)) {
            const bool byHeight = getComputedProperty(fp::scale_option).getNameValue() == name::height;
            const ZuValue intrinsic = getComputedProperty(fp::intrinsic_scale_value);
            const float base = intrinsic.isNull() ? 1.0f : float(intrinsic.getRealValue(ZuUnitType::number));
            const long long value =
                scaleValue(viewport->getHorizontalScale(), viewport->getVerticalScale(), byHeight, base);
            if (Formatter* formatter = getFormatter())
                text = formatter->formatNumber(value, getComputedProperty(fp::format).toString(),
                                               getComputedProperty(fp::grouping_separator).toString(),
                                               getComputedProperty(fp::grouping_size).getIntegerValue(), ZuLang(),
                                               getComputedProperty(fp::letter_value).getNameValue());
            transformText(text);
        } else {
            // The id names something other than a graphic viewport. The text stays empty after the
            // error and becomes a single space below.
            issueError(QmEngineErrorCode::InvalidRefId, getNodeName(), refValue.toString());
        }
    } else {
        text = u"100";
        transformText(text);
        provisional = true;
    }
    if (text.isEmpty())
        text = u" ";
    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    context->beginArea(area.get());
    context->makeTextAreas(text, this);
    context->finishArea();
    // Registered only after finishArea, when the text areas exist. Dummy runs register nothing.
    if (provisional && !context->m_dummyMode)
        if (Area* first = area->getFirstChildArea())
            context->addPendingArea(first);
}

} // namespace GyrEngine
