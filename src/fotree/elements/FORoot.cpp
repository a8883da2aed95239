// fo:root: the layer settings of the document, and the end of the area root.
#include "fotree/elements/FORoot.h"

#include "areas/AreaRoot.h"
#include "engine/FContext.h"

namespace GyrEngine {

void FORoot::startFormatting()
{
    FContext* context = getFContext();
    if (auto* root = context ? zu_cast<AreaRoot>(context->m_currentArea.get()) : nullptr)
        root->parseLayerSetting(this);
}

void FORoot::endFormatting()
{
    if (!m_hasLayoutMasterSet)
        issueError(QmEngineErrorCode::NotGiven, u"fo:layout-master-set");
    if (FContext* context = getFContext(); context && context->m_currentArea)
        context->finishArea();
}

} // namespace GyrEngine
