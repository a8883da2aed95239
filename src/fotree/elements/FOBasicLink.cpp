// fo:basic-link: its inline area, marked as a link once its destination is recorded.
#include "fotree/elements/FOBasicLink.h"

#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOTree.h"
#include "properties/FPNames.h"

namespace GyrEngine {

using namespace ZuCommonNS;

FOBasicLink::FOBasicLink(ZuDocument* document) : FOElement(document, name::ns_fo, name::basic_link) {}

void FOBasicLink::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    context->beginArea(area.get());
    // A pass that only measures records no destination, and so makes no link.
    const UnicodeString destination = getComputedProperty(fp::internal_destination, area.get()).toString();
    FOTree* tree = getFOTree();
    if (tree && tree->setLinkDestList(context, destination))
        area->setFlag(AreaFlag::Link);
}

void FOBasicLink::endFormatting()
{
    FContext* context = getFContext();
    // Line breaking may have closed the area already.
    if (context && context->m_currentArea && context->m_currentArea->getFObject() == this)
        context->finishArea();
}

} // namespace GyrEngine
