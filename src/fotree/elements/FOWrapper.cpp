// fo:wrapper, formatting: a wrapper makes no area of its own, except an empty one that carries an id or an index
// key (an index target, say), which stands as one empty area so that citations and index entries find a page.
#include "areas/Area.h"
#include "common/ZuChar.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using ZuCommonNS::zu_cast;

bool FOWrapper::isEmptyWrapper() const
{
    for (FObject* child = getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        if (child->isMarker())
            continue;
        if (child->isText()) {
            if (ZuCommonNS::ZuChar::isEmptyOrWhitespace(child->getText()))
                continue;
            return false;
        }
        const auto* wrapper = zu_cast<FOWrapper>(child);
        if (!wrapper || !wrapper->isEmptyWrapper())
            return false;
    }
    return true;
}

void FOWrapper::startFormatting()
{
    if (!hasExplicitProperty(fp::id) && !hasExplicitProperty(fp::index_key) && !hasExplicitProperty(fp::xml_id))
        return;
    if (isEmptyWrapper())
        startFormattingMakeEmpty();
}

void FOWrapper::endFormatting()
{
    FContext* context = getFContext();
    // Only the empty area is the wrapper's own; line breaking may have closed it already.
    if (context && context->m_currentArea && context->m_currentArea->getFObject() == this)
        context->finishArea();
}

} // namespace GyrEngine
