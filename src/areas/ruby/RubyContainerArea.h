// RubyContainerArea: one base of a ruby with its annotation, an unbreakable inline viewport on the ruby's line.
//
// It holds one reference area whose first child is the base and whose next child is the annotation. Its width is
// measured from the base (`adjustInlineProgressionDimension`), and the ruby's layout may widen it where the
// annotation sticks out; `containerIndex` is its place among its ruby's records.
#pragma once

#include "areas/ruby/RubyArea.h"
#include "areas/text/InlineViewportArea.h"

namespace GyrEngine {

class RubyContainerArea : public InlineViewportArea
{
    ZU_DECLARE_TYPE(RubyContainerArea, InlineViewportArea, 0xA5137310)
public:
    RubyContainerArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool canHaveBorder() const override { return !isInlineTable(); }
    bool canHavePadding() const override { return !isInlineTable(); }
    bool canHaveBackground() const override { return !isInlineTable(); }
    // A container is as high as its base, never the room left below its line as a CSS inline block's open height.
    QmLengthRange getBPDimRange() const override { return Area::getBPDimRange(); }
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;

    // Measures the base and the annotation into `info` and gives the container and its reference area the width
    // of the base.
    void adjustInlineProgressionDimension(RubyArea::RubyContainerInfo& info);
    // The base area, when the reference area starts with one.
    RubyBaseArea* getFirstRubyBaseArea() const;
    bool isLastRubyContainer() const;

    int getContainerIndex() const { return m_containerIndex; }
    void setContainerIndex(int index) { m_containerIndex = index; }

private:
    std::int32_t m_containerIndex = 0;
};

} // namespace GyrEngine
