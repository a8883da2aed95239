// BidiOverrideArea: The inline area of a bidi override: its direction and embedding level.
#pragma once

#include "areas/text/InlineArea.h"

namespace GyrEngine {

class BidiOverrideArea : public InlineArea
{
    ZU_DECLARE_TYPE(BidiOverrideArea, InlineArea, 0x106C1D69)
public:
    BidiOverrideArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    int getBidiLevel() const override { return m_bidiLevel; }
    ZuPtr<Area> clone(bool deep) const override;

    // ltr or rtl.
    ZuName getDirection() const { return m_direction; }
    void setDirection(ZuName direction) { m_direction = direction; }
    void setBidiLevel(int level) { m_bidiLevel = level; }

private:
    ZuName m_direction;
    std::int32_t m_bidiLevel = 0;
};

} // namespace GyrEngine
