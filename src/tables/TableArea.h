// TableArea: the area of a table. Only what the flow layout reads is declared so far: the cell area at a grid
// position. The table areas come with the tables.
#pragma once

#include "areas/AbsoluteReferenceArea.h"
#include "engine/KeepBreak.h"

namespace GyrEngine {

class TableArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(TableArea, AbsoluteReferenceArea, 0x04C3B434)
public:
    using AbsoluteReferenceArea::AbsoluteReferenceArea;

    // The cell area at a row and column (1-based), or null.
    Area* getTableCellArea(int row, int column) const;
    // The first row area of the table body, and the first row area of any group; null without one.
    Area* getTableBodyRowArea() const;
    Area* getFirstTableRowArea() const;
    // Puts the row areas in the order header, body, footer; `finished` tells that the table area is finished,
    // `temporary` that a walk over the rows is about to start and the order is restored after it.
    void sortRowAreas(bool finished, bool temporary);
    // Whether the table may be broken at a page or column end.
    bool checkTableBreakable() const;
    // Breaks the table at the current break position; the continuation, or null. A table that must move whole
    // says so by the no-split marker in its break condition.
    TableArea* splitTableArea(FObject* fo, bool force, bool forceSplit, KeepStrength keep);
    const BreakCondition& getBreakCondition() const { return m_breakCondition; }
    void setBreakCondition(const BreakCondition& condition) { m_breakCondition = condition; }

private:
    BreakCondition m_breakCondition;
};

} // namespace GyrEngine
