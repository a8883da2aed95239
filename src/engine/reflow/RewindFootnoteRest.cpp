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

// The line of words the rest begins with, reached through blocks of fo:block only: a piece of a table, a list or
// a block container holds rows, items or a flow of its own, which a restart at a word would leave half open.
Area* Rewinder::firstLineOfFootnoteRest(const Area& rest)
{
    Area* area = rest.getFirstChildNormalArea();
    while (area && !area->isLineArea()) {
        const FObject* fo = area->getFObject();
        if (!zu_cast<BlockArea>(area) || zu_cast<BlockViewportArea>(area) || !fo || !fo->isFO() ||
            fo->getFOName() != name::block)
            return nullptr;
        area = area->getFirstChildNormalArea();
    }
    return area && zu_cast<InlineArea>(area->getFirstChildArea()) ? area : nullptr;
}

bool Rewinder::resumesFootnoteRest(const Area& rest)
{
    return !rest.hasFlag(AreaFlag::HasNext) && zu_cast<FlowReferenceArea>(rest.getParentArea()) &&
           firstLineOfFootnoteRest(rest);
}

bool Rewinder::rewindFootnoteRest(Area& rest, FContext& context)
{
    if (!resumesFootnoteRest(rest))
        return false;
    Area* line = firstLineOfFootnoteRest(rest);
    auto* notes = zu_cast<FlowReferenceArea>(rest.getParentArea());
    Reflower request(&rest, false);
    Rewinder rewinder(request);
    rewinder.m_context = &context;
    rewinder.m_flow = notes;
    rewinder.m_ceiling = &rest;
    if (!rewinder.chooseRestartArea(line) || !rewinder.m_restart->isDescendantOf(&rest) ||
        !rewinder.chooseRestartObject())
        return false;
    rewinder.removeFollowingContent();
    rewinder.reopenPath(&rest);
    rewinder.moveCursorInFootnote();
    return true;
}

// The restart area goes, and formatting resumes at its object inside the line it began: the rest's own links to
// later pieces were cut already, and the earlier piece of a word cut at the restart no longer goes on in it. The
// take-back stops at the footnote area, the rewinder's flow.
void Rewinder::moveCursorInFootnote()
{
    ZuPtr<Area> parent = m_restart->getParentArea();
    cutLinksToTheRestart();
    removeRestartArea(parent);
    m_context->setNextFO(m_restartFO.get(), false);
}

} // namespace GyrEngine
