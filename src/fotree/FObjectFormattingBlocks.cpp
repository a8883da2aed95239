// Formatting objects: the generic start and end of a block-level object, which opens its block area in the
// current area and closes it again. fo:block and the form extension element use them.
#include "areas/Area.h"
#include "areas/LineArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "text/QmTextSplitter.h"

namespace GyrEngine {

Area* FObject::startBlock(FObject* fo, ZuName areaName)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return nullptr;
    // Line records kept from an earlier attempt at the paragraph serve only the redo that floats caused.
    if (context->isBreakFloat()) {
        context->m_totalFitRestarted = false;
        fo->m_lineIntrusions.clear();
    } else if (!context->m_totalFitRestarted) {
        fo->m_lineIntrusions.clear();
    }
    fo->clearFlag(FOFlag::MadeLine);
    if (GyrText::QmTextSplitter* splitter = context->getTextSplitter())
        splitter->resetSplitter();
    const int level = Bidi::pushResetEmbedLevel(fo);

    ZuPtr<Area> area = fo->generateArea(areaName, context->m_currentArea.get());
    if (!area)
        return nullptr;
    area->setTrait(fp::bidi_level, ZuValue(std::int32_t(level)));
    context->beginArea(area.get());
    context->checkColumnOverAndPaginate(false, nullptr);
    if (!fo->hasChildNodes())
        context->fillSinkLines(fo);
    return area.get();
}

void FObject::endBlock(FObject* fo, ZuName)
{
    FContext* context = fo ? fo->getFContext() : nullptr;
    if (!context)
        return;
    if (context->m_currentLineArea)
        context->finishLineArea();
    context->finishArea();
    Bidi::popResetEmbedLevel(fo);
}

} // namespace GyrEngine
