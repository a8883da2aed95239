// BlockArea: the area of block-level content.
//
// Every fo:block and every block-level CSS box makes one; it is also the base of line areas, list-item areas,
// block viewports, before-float and footnote areas. It keeps where its before edge stands in its reference area,
// its resolved spaces before and after, its start and end indents, and the pair of side-float intrusion
// adjustments (NaN until computed; a NaN reads as 0).
#pragma once

#include "areas/Area.h"
#include "properties/FPName.h"

#include <utility>

namespace GyrEngine {

class BlockArea : public NormalArea
{
    ZU_DECLARE_TYPE(BlockArea, NormalArea, 0x4F4F4A3D)
public:
    BlockArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isBlock() const override { return true; }
    ZuLength getPosition(QmSide side) const override;
    void setPosition(QmSide side, ZuLength length) override;
    ZuLength getAllocContentOffset(QmSide side) const override;
    int getBidiLevel() const override;
    ZuLength getAmountLimit(Area* child) const override;
    QmSpace getSpace(QmSide side) const override;
    void setBlockSpace(QmSide side, const QmSpace& space) override;
    ZuLength getIndent(QmSide side) const override;
    ZuLength getIntrusionAdjustment(QmSide side) const override;
    IntrusionAdjustment* getIntrusionAdjustmentPair() override { return &m_intrusionAdjustment; }
    ZuPtr<Area> clone(bool deep) const override;
    void begin() override;
    void finish() override;
    // Acts only for CSS areas: their sizing is settled again.
    void refinish() override;

    // The indents without side-float intrusion.
    ZuLength getStartIndent() const { return m_startIndent; }
    ZuLength getEndIndent() const { return m_endIndent; }
    void setStartIndent(ZuLength indent) { m_startIndent = indent; }
    void setEndIndent(ZuLength indent) { m_endIndent = indent; }
    // The flow's content amount at the start of the block's content (written by the flow's open item).
    const QmLengthRange& getPositionRange() const { return m_openPosition; }
    void setPositionRange(const QmLengthRange& range) { m_openPosition = range; }
    // How far the intrusion computation moved the block down past side floats.
    ZuLength getSideFloatClearance() const { return m_sideFloatClearance; }
    void setSideFloatClearance(ZuLength length) { m_sideFloatClearance = length; }
    // The line-grid offset that the flow computed at the block's open edge.
    ZuLength getOpenGridOffset() const { return m_openGridOffset; }
    void setOpenGridOffset(ZuLength offset) { m_openGridOffset = offset; }

    // Suppression of a block that is first on its page (its suppression property is true).
    void checkSuppressIfFirstOnPage();
    bool isFirstOnPage() const;
    void suppressIfFirstOnPage();

private:
    ZuLength getAfterPosition() const;
    void takeOverEnclosingLink(FObject* fo);
    void removeEmptyLineBefore();
    void resolveSpacesAndIndents(FObject* fo);
    // CSS boxes: the space kind of their margins; their width, automatic margins and height.
    QmSpace::SSType cssSpaceKind(const FObject* fo) const;
    void beginCssBox(FObject* fo);
    // The properties a CSS box reads its width and height from: swapped for a viewport its orientation turns.
    std::pair<FPName, FPName> cssDimensionProperties(const FObject* fo) const;
    void resolveAutomaticMargins(FObject* fo, const QmLengthRange& ip);
    void stopInitialLetterSinking();

protected:
    // The height a CSS box is given (its height, min-height and max-height), along the content's block direction,
    // less its border and padding where it sizes its border box.
    QmLengthRange cssGivenHeight(const FObject* fo) const;

    QmLengthRange m_openPosition;
    ZuLength m_startIndent = 0.0f;
    ZuLength m_endIndent = 0.0f;
    IntrusionAdjustment m_intrusionAdjustment;
    ZuLength m_sideFloatClearance = 0.0f;
    ZuLength m_openGridOffset = 0.0f;
};

} // namespace GyrEngine
