// Provisional: the formatting hooks of formatting objects and area generation, until the main loop's hooks are
// written. Entering and leaving an object mark it and keep its inherited values for the time between; nothing is
// saved or generated yet.
#include "areas/Area.h"
#include "fotree/FObject.h"

namespace GyrEngine {

void FObject::beforeFormatting()
{
    setFlag(FOFlag::InFormatting);
    clearFlag(FOFlag::Formatted);
    resetInheritedCache(true);
}

void FObject::afterFormatting()
{
    resetInheritedCache(false);
    clearFlag(FOFlag::InFormatting);
    setFlag(FOFlag::Formatted);
}

void FObject::abortFormatting()
{
    setFormatContextSave(nullptr);
}

void FObject::beforeReflow()
{
    setFormatContextSave(nullptr);
}

// No saved context exists before the formatting context can make one.
void FObject::setFormatContextSave(FContextSave* save)
{
    m_savedContext = save;
}

ZuPtr<Area> FObject::generateArea(ZuName, Area*)
{
    return nullptr;
}

} // namespace GyrEngine
