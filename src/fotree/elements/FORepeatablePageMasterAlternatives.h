// FORepeatablePageMasterAlternatives: fo:repeatable-page-master-alternatives, whose conditional references choose
// the master of each page. It keeps which kinds of condition its references state explicitly; page making stores
// that set on every page made from it.
#pragma once

#include "fotree/elements/FOElement.h"

#include <cstdint>

namespace GyrEngine {

class FORepeatablePageMasterAlternatives : public FOElement
{
    ZU_DECLARE_TYPE(FORepeatablePageMasterAlternatives, FOElement, 0x9DF8148E)
public:
    // The kinds of condition, as bits of the set.
    static constexpr std::int32_t s_oddOrEven = 1;
    static constexpr std::int32_t s_blankOrNotBlank = 2;
    static constexpr std::int32_t s_pagePosition = 4;

    explicit FORepeatablePageMasterAlternatives(ZuDocument* document)
        : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::repeatable_page_master_alternatives)
    {
    }

    std::int32_t getConditionKinds() const { return m_conditionKinds; }
    void addConditionKinds(std::int32_t kinds) { m_conditionKinds |= kinds; }

protected:
    FORepeatablePageMasterAlternatives(ZuDocument* document, ZuName ns, ZuName name) : FOElement(document, ns, name) {}

private:
    std::int32_t m_conditionKinds = 0;
};

} // namespace GyrEngine
