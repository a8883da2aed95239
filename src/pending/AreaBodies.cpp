// Provisional: what the area node owes to a subsystem still to come: ellipsis lines. Until then none is made.
#include "areas/Area.h"

namespace GyrEngine {

void Area::makeEllipsingTextArea(Area* flow) {}

} // namespace GyrEngine
