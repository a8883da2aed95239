// Provisional: the root element's model comes with CSS page making, which gives it the page master set and its
// pages. Until then the root lays out as a plain block container in whatever area is current.
#include "css/DisplayModels.h"

namespace GyrEngine {

void RootModel::startFormatting()
{
    BlockInsideModel::startFormatting();
}

void RootModel::endFormatting()
{
    BlockInsideModel::endFormatting();
}

} // namespace GyrEngine
