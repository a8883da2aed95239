// Provisional: spread page masters derive no masters yet, so a spread master chooses no page master and no spread
// region lies on a second page.
#include "pagination/SpreadPageMasterImpl.h"

namespace GyrEngine {

FObject* SpreadPageMasterImpl::getPageMaster(FObject*, const FContext*)
{
    return nullptr;
}

bool SpreadPageMasterImpl::isOnSecondPage(const FObject*)
{
    return false;
}

icu::UnicodeString SpreadPageMasterImpl::getSourceRegionName(const FObject*)
{
    return {};
}

} // namespace GyrEngine
