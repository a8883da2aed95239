// Rewinder: the rest of a footnote cut over pages, taken back from its first word so that the footnote's body
// formats it anew where the rest now stands. The cut and the lines before it stay with the earlier pieces; only
// what the rest holds is made again, with the restart search and the reopening of a flow's re-layout.
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/text/InlineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Reflower.h"
#include "engine/reflow/Rewinder.h"
#include "fotree/FObject.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

bool Rewinder::resumesFootnoteRest(const Area& rest)
{
    return !rest.hasFlag(AreaFlag::HasNext) && zu_cast<FlowReferenceArea>(rest.getParentArea()) &&
           rest.getFirstChildNormalArea();
}

bool Rewinder::rewindFootnoteRest(Area& rest, FContext& context)
{
    if (!resumesFootnoteRest(rest))
        return false;
    auto* notes = zu_cast<FlowReferenceArea>(rest.getParentArea());
    Reflower request(&rest, false);
    Rewinder rewinder(request);
    rewinder.m_context = &context;
    rewinder.m_flow = notes;
    rewinder.m_ceiling = &rest;
    Area* found = rewinder.searchRestartPosition(rest.getFirstChildNormalArea());
    if (!found || !rewinder.chooseRestartArea(found) || !rewinder.m_restart->isDescendantOf(&rest) ||
        !rewinder.chooseRestartObject())
        return false;
    if (rewinder.m_throughCell)
        rewinder.moveSpanningCellsBack();
    rewinder.removeFollowingContent();
    rewinder.reopenPath(&rest);
    rewinder.moveCursorInFootnote();
    return true;
}

bool Rewinder::layOutFootnoteRestAgain(Area& rest, FContext& context)
{
    if (!rewindFootnoteRest(rest, context))
        return false;
    FObject* fo = rest.getGeneratedByNode();
    while (context.nextFormatting(fo)) {
    }
    while (context.m_currentArea && !rest.isFinished())
        context.finishArea();
    return true;
}

// The restart area goes, and formatting resumes at its object inside the line it began: the rest's own links to
// later pieces were cut already, and the earlier piece of a word cut at the restart no longer goes on in it. The
// take-back stops at the footnote area, the rewinder's flow.
void Rewinder::moveCursorInFootnote()
{
    ZuPtr<Area> parent = m_restart->getParentArea();
    const std::vector<rewind::CutOffPiece> cutOff = cutLinksToTheRestart();
    removeRestartArea(parent);
    rewind::cutBackLinks(cutOff);
    m_context->setNextFO(m_restartFO.get(), false);
}

} // namespace GyrEngine
