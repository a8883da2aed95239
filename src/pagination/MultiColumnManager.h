// MultiColumnManager: the companion of a multi-column area that a block container, a CSS multi-column box or a
// page's multi-column footnote area makes right after the area. It settles the column count and width once, from
// column-count, column-width, the gap and the room there is, and changes the spans of the set: a block that spans
// all columns closes the current row of columns (balanced unless a break keeps it from being) and opens a span,
// the next block that does not opens a new row below it; a block that spans some columns gets a span of its own
// width. The area owns the manager (its clones and pieces share it); the manager only names the area it serves.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuRCObject.h"

#include <cmath>
#include <limits>

namespace GyrEngine {

class Area;
class FContext;
class FObject;
class MultiColumnReferenceArea;

class MultiColumnManager : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(MultiColumnManager, ZuCommonNS::ZuRCObject, 0x5E222132)
public:
    explicit MultiColumnManager(MultiColumnReferenceArea* area);

    int getColumnCount() const { return m_columnCount; }
    ZuCommonNS::ZuLength getColumnWidth() const { return m_columnWidth; }
    // The gap between two columns: the column-gap trait, the font size for "normal".
    ZuCommonNS::ZuLength getColumnGap() const;
    // The width of `columns` columns side by side, the gaps between them counted.
    ZuCommonNS::ZuLength widthOfColumns(int columns) const;
    FContext* getFContext() const;
    MultiColumnReferenceArea* getMultiColumnArea() const { return m_multiColumnArea; }
    // A piece of the area that took the manager over: the manager serves it from now on.
    void setMultiColumnArea(MultiColumnReferenceArea* area) { m_multiColumnArea = area; }

    // The room the set's first piece stood in: `room` the first time it is asked, the room then ever after.
    float noteStartRoom(float room)
    {
        if (std::isnan(m_startRoom))
            m_startRoom = room;
        return m_startRoom;
    }

    // Opens or closes a span when `fo`, about to start, needs another span state than the flow is in.
    void checkMultiColumnSpan(FObject* fo);
    // Lays `fo` and what follows it in the multi-column element out in a span of `columns` columns.
    void makePartialColumnSpan(int columns, FObject* fo);
    // Closes the current row of columns and opens the next: a span over all columns for `spanAll`, ordinary
    // columns otherwise. `isCurrentFO`: `fo` generated the current area.
    void makeNewSpanReferenceArea(bool spanAll, bool isCurrentFO, FObject* fo);

    // The flow of an ordinary column of a CSS box whose columns are still laid out in their first: the box cuts it
    // into its columns only when it ends.
    static bool isOpenColumnFlow(const Area& flow);
    // A new viewport piece of a box of columns that stands below the piece it continues in such a column of a box
    // around, where no room is left: it goes on into the next columns of that box when that box ends, so it is
    // measured at the top of the column meanwhile, for the room of a whole column.
    static bool isHeldInOpenColumn(const Area& piece, const Area& earlier);

private:
    void determineColumnCountAndWidth();

    int m_columnCount = 0;
    ZuCommonNS::ZuLength m_columnWidth = 0.0f;
    float m_startRoom = std::numeric_limits<float>::quiet_NaN();
    MultiColumnReferenceArea* m_multiColumnArea = nullptr;
};

} // namespace GyrEngine
