// FObject::OverflowCondenseContentDim: what a block or inline container remembers of its overflow handling from
// one formatting pass to the next. Overflow condensing formats the container again, with smaller text, while each
// attempt shortens its lines or its content; the record keeps the last attempt's measures and the size of the
// viewport that was removed for the new attempt, which the next viewport takes.
#pragma once

#include "fotree/FObject.h"
#include "traits/QmLengthRange.h"

namespace GyrEngine {

class FlowReferenceArea;

struct FObject::OverflowCondenseContentDim
{
    // Total line length of the content at the previous attempt (0: none yet), and its content amount then.
    ZuLength lastLineWidth = 0.0f;
    ZuLength lastContentAmount = 0.0f;
    // The ranges of the viewport removed for a new attempt; the next viewport keeps them.
    QmLengthRange viewportIPRange = QmLengthRange::allAuto();
    QmLengthRange viewportBPRange = QmLengthRange::allAuto();
    // What the last check measured: the flow's overflow limit and inline dimension, and by how much the content
    // passed each.
    ZuLength overflowLimit = 0.0f;
    ZuLength flowIPDim = 0.0f;
    ZuLength blockExcess = 0.0f;
    ZuLength inlineExcess = 0.0f;

    // Applies the container's overflow value to the content of `flow`: reports it, replaces it, repeats the
    // container, or arranges for the container to be formatted again condensed. True in that last case.
    bool processBlockOverflow(FObject* fo, FlowReferenceArea* flow);

private:
    bool reset(FObject* fo);
};

} // namespace GyrEngine
