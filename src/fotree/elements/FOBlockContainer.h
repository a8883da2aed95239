// FOBlockContainer: fo:block-container. It makes a viewport with a reference area inside: a block viewport in the
// flow, or an absolute or fixed viewport when it is positioned; its content fills one flow or a set of columns.
// At its end it finishes the columns (balancing them when asked), splits a set whose content needs more columns
// than it has, and applies its overflow value: report, replace, repeat the container, or format it again
// condensed.
#pragma once

#include "fotree/OverflowCondense.h"
#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class Area;
class AbsoluteViewportArea;
class ColumnReferenceArea;
class FContext;
class FlowReferenceArea;
class MultiColumnReferenceArea;

class FOBlockContainer : public FOElement
{
    ZU_DECLARE_TYPE(FOBlockContainer, FOElement, 0xEF1A865E)
public:
    explicit FOBlockContainer(ZuDocument* document);

    void startFormatting() override;
    void endFormatting() override;
    void abortFormatting() override;
    void beforeReflow() override;

    // The overflow handling across the container's formatting passes.
    const OverflowCondenseContentDim& getOverflowState() const { return m_overflowState; }

private:
    int getColumnCount() const;
    // The positioned viewport of absolute-position absolute or fixed; null for a container in the flow.
    Area* startPositionedViewport(FContext& context, ZuName position);
    void startContent(FContext& context, Area* viewport, int columnCount);
    // The end of a multi-column container: its columns finished, balanced or split. The flow to check for
    // overflow comes back.
    FlowReferenceArea* endColumns(FContext& context, int columnCount);
    void splitLeftOverColumns(FContext& context, MultiColumnReferenceArea& columns, Area& viewport, int columnCount);
    static void placeColumns(MultiColumnReferenceArea& columns, ColumnReferenceArea* from, int columnCount,
                             bool refinish);
    // An absolute viewport given only one offset of a pair leaves the other automatic again.
    void restoreAutomaticOffsets(AbsoluteViewportArea& viewport) const;

    // The context's current area when the container started; a positioned container makes it current again.
    Area* m_savedCurrentArea = nullptr;
    OverflowCondenseContentDim m_overflowState;
};

} // namespace GyrEngine
