// FlowFO: the base of the flows of a page sequence, fo:flow and fo:static-content.
//
// The page sequence keeps its bookkeeping of each flow here: the saved context with which a suspended flow resumes
// on a later page, whether the flow runs beside the main flow and where, whether its end was reached, and the
// chain of flows that a flow map assigns to one region list.
//
// The saved context holds the areas the flow was laid out into, and through them the flow itself: a reference
// cycle. Whoever ends the run discards the save (discardSavedContext), and a flow that dies discards it without
// restoring anything. A carried-over column closes the same cycle; the formatting context lists the flows that
// carry one, so that tear-down and the freeing of the flow's objects let go of it.
#pragma once

#include "fotree/elements/FOElement.h"

#include <memory>

namespace GyrEngine {

class Area;
class ColumnReferenceArea;
class FContext;
class FContextSave;

class FlowFO : public FOElement
{
    ZU_DECLARE_TYPE(FlowFO, FOElement, 0x2BD00572)
public:
    ~FlowFO() override;

    // Whether the parent page sequence's main flow is this one.
    bool isMainFlow() const;

    // The saved context of a suspended flow; the flow owns it. Replacing it drops the previous one as a saved
    // context does (restoring the context from its copy); discarding forgets it without restoring.
    FContextSave* getSavedContext() const { return m_savedContext.get(); }
    void setSavedContext(std::unique_ptr<FContextSave> save);
    void discardSavedContext();

    // Set by page making: the flow is formatted beside the main flow, in this reference area (not owned).
    bool m_isSubFlow = false;
    Area* m_subFlowArea = nullptr;
    // Set when the flow's end hook has run.
    bool m_isFinished = false;
    // Set by page making when a flow beside the main flow fills its region: the flow waits, and the column that
    // overflowed is carried over to the page where it goes on (counted, since the page it came from may be freed).
    bool m_suspended = false;
    ColumnReferenceArea* getCarriedColumn() const { return m_carriedColumn.get(); }
    void carryColumn(ColumnReferenceArea* column);
    // Hands the carried column over to the caller, who places it on a page; null when the flow carries none.
    ZuPtr<ColumnReferenceArea> takeCarriedColumn();
    void dropCarriedColumn();
    // The flows that take over the same regions one after the other; set by the page sequence. Not owned.
    FlowFO* m_nextFlow = nullptr;
    FlowFO* m_previousFlow = nullptr;

protected:
    FlowFO(ZuDocument* document, ZuName ns, ZuName name);

private:
    std::unique_ptr<FContextSave> m_savedContext;
    ZuPtr<ColumnReferenceArea> m_carriedColumn;
    // The context that lists this flow while it carries a column.
    FContext* m_carryingContext = nullptr;
};

} // namespace GyrEngine
