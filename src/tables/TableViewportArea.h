// TableViewportArea: the block-level box of a table: it carries the table's margins (and, in the separated model,
// its border and padding), holds the table area and places it, and shifts itself by half the collapsed border at
// the table's edges.
#pragma once

#include "areas/BlockViewportArea.h"
#include "areas/PageReports.h"

namespace GyrEngine {

class TableViewportArea : public BlockViewportArea
{
    ZU_DECLARE_TYPE(TableViewportArea, BlockViewportArea, 0x9CB682D0)
public:
    using BlockViewportArea::BlockViewportArea;

    ZuName getAreaName() const override;
    bool isTableRelated() const override { return true; }
    bool canHaveMargin() const override;
    bool canHaveBorder() const override { return isBorderSeparate(); }
    bool canHavePadding() const override { return isBorderSeparate(); }
    bool canHaveBackground() const override { return true; }
    // Reads border-collapse and table-layout first.
    void begin() override;
    void finish() override;
    void refinish() override;
    ZuPtr<Area> clone(bool deep) const override;
    bool isBorderSeparate() const override;

    // --- Collapsed borders of CSS tables.
    // Moves the viewport by half the collapsed start and end borders.
    void adjustCollapsingBorderStartEndPosition(ZuLength startWidth, ZuLength endWidth);
    void adjustCollapsingBorderBeforePosition();
    void adjustCollapsingBorderAfterPosition();
    // Shares the free inline room between automatic margins.
    void setTableAutoMargin();
    // Reports a piece that stands in a narrower room than its table's columns were fitted to and runs past it.
    void reportNarrowerRoom();

    ZuName getBorderCollapse() const { return m_borderCollapse; }
    // As read back from an area-tree file.
    void setBorderCollapse(ZuName collapse) { m_borderCollapse = collapse; }
    ZuName getTableLayout() const { return m_tableLayout; }

private:
    ZuName m_borderCollapse;
    ZuName m_tableLayout;
    // Whether this piece reports its page as narrower than the columns were fitted to; a copy reports on its own.
    PageReport m_narrowerRoomReport;
};

} // namespace GyrEngine
