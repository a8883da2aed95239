// fo:initial-property-set, formatting: the first line of the block takes the element's properties. The element
// must open that line; one that comes after line content is reported and passed over without being started.
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "fotree/elements/AllFOs.h"

namespace GyrEngine {

FOInitialPropertySet::FOInitialPropertySet(ZuDocument* document)
    : FOElement(document, ZuCommonNS::name::ns_fo, ZuCommonNS::name::initial_property_set)
{
}

void FOInitialPropertySet::beforeFormatting()
{
    FContext* context = getFContext();
    LineArea* line = context ? context->m_currentLineArea.get() : nullptr;
    if (!line) {
        FObject::beforeFormatting();
        return;
    }
    FObject* parent = getParentFO();
    const Area* last = line->getLastChildNormalArea();
    const FObject* preceding = last ? last->getFObject() : nullptr;
    const FObject* reporter = parent ? parent : this;
    reporter->issueError(QmEngineErrorCode::UnexpectedElement, getNodeName(),
                         preceding ? preceding->getNodeName() : UnicodeString(),
                         parent ? parent->getNodeName() : UnicodeString());
    // The loop goes on after this element without starting it.
    throw static_cast<FObject*>(this);
}

void FOInitialPropertySet::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    context->makeLineArea(nullptr);
    ZuPtr<Area> area = generateArea(ZuCommonNS::name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    context->beginArea(area.get());
    firstlineFormatting();
}

} // namespace GyrEngine
