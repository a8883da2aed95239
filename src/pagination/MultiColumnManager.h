// MultiColumnManager: the companion of a multi-column area that a block container, a CSS multi-column box or a
// page's multi-column footnote area makes right after the area. It settles the column count and width once, from
// column-count, column-width, the gap and the room there is, and changes the spans of the set: a block that spans
// all columns closes the current row of columns (balanced unless a break keeps it from being) and opens a span,
// the next block that does not opens a new row below it; a block that spans some columns gets a span of its own
// width. The area owns the manager (its clones and pieces share it); the manager only names the area it serves.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuRCObject.h"

namespace GyrEngine {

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
    FContext* getFContext() const;
    MultiColumnReferenceArea* getMultiColumnArea() const { return m_multiColumnArea; }
    // A piece of the area that took the manager over: the manager serves it from now on.
    void setMultiColumnArea(MultiColumnReferenceArea* area) { m_multiColumnArea = area; }

    // Opens or closes a span when `fo`, about to start, needs another span state than the flow is in.
    void checkMultiColumnSpan(FObject* fo);
    // Lays `fo` and what follows it in the multi-column element out in a span of `columns` columns.
    void makePartialColumnSpan(int columns, FObject* fo);
    // Closes the current row of columns and opens the next: a span over all columns for `spanAll`, ordinary
    // columns otherwise. `isCurrentFO`: `fo` generated the current area.
    void makeNewSpanReferenceArea(bool spanAll, bool isCurrentFO, FObject* fo);

private:
    void determineColumnCountAndWidth();

    int m_columnCount = 0;
    ZuCommonNS::ZuLength m_columnWidth = 0.0f;
    MultiColumnReferenceArea* m_multiColumnArea = nullptr;
};

} // namespace GyrEngine
