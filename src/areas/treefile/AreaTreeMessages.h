// What loading an area-tree file reports, worded by the loader itself rather than by the message table: the
// codes with their wording ({0} the file, {1} the version it gives), for the reference pages.
#pragma once

#include "engine/Errors.h"

#include <vector>

namespace GyrEngine {

std::vector<ErrorMessagePiece> areaTreeLoadingMessages();

} // namespace GyrEngine
