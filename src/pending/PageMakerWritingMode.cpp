// Provisional: CSS documents have no page maker yet, so no page progression turns left and right pages.
#include "properties/FPRefinerPass.h"

namespace GyrEngine {

std::optional<ZuWritingMode> pageMakerWritingMode(const FObject&)
{
    return std::nullopt;
}

} // namespace GyrEngine
