// fo:conditional-page-master-reference: the kinds of condition it states, recorded in its alternatives.
#include "fotree/elements/FOConditionalPageMasterReference.h"

#include "fotree/elements/FORepeatablePageMasterAlternatives.h"
#include "properties/FPNames.h"

namespace GyrEngine {

void FOConditionalPageMasterReference::startFormatting()
{
    auto* alternatives = zu_cast<FORepeatablePageMasterAlternatives>(getParentNode());
    if (!alternatives)
        return;
    // Only what the reference says itself: inherited and initial values state no condition.
    std::int32_t kinds = 0;
    if (hasExplicitProperty(fp::odd_or_even))
        kinds |= FORepeatablePageMasterAlternatives::s_oddOrEven;
    if (hasExplicitProperty(fp::blank_or_not_blank))
        kinds |= FORepeatablePageMasterAlternatives::s_blankOrNotBlank;
    if (hasExplicitProperty(fp::page_position))
        kinds |= FORepeatablePageMasterAlternatives::s_pagePosition;
    alternatives->addConditionKinds(kinds);
}

} // namespace GyrEngine
