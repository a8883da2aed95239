// TableCellArea: the flow of a table cell. Only what the flow layout reads is declared so far; the cell areas come
// with the tables.
#pragma once

#include "areas/FlowReferenceArea.h"

namespace GyrEngine {

class TableCellArea : public FlowReferenceArea
{
    ZU_DECLARE_TYPE(TableCellArea, FlowReferenceArea, 0xD3D8ED96)
public:
    using FlowReferenceArea::FlowReferenceArea;

    // Unlike other reference areas, a cell carries its border, padding and background itself.
    bool canHaveBorder() const override { return true; }
    bool canHavePadding() const override { return true; }
    bool canHaveBackground() const override { return true; }

    // The after border and padding that a break drops (conditional).
    ZuLength getBorder2PlusPaddingAfterConditional(bool atBreak) const;
    // A cell cut at a split edge reaches that edge: its content counts as filling `dim`.
    void markSplitEdgeExpanded(ZuLength dim)
    {
        m_splitEdgeExpanded = true;
        m_contentAmount = QmLengthRange::fixed(dim);
    }
};

} // namespace GyrEngine
