// Provisional: absolute (page, column and region) floats, until they are written: such a float is laid out in
// line where it stands, and nothing is laid out again around it.
#include "pagination/Floater.h"

namespace GyrEngine {

bool Floater::startAbsoluteFloat()
{
    return false;
}

void Floater::endAbsoluteFloat() {}

void Floater::breakBefore() {}

FlowReferenceArea* Floater::getReflowReferenceArea() const
{
    return nullptr;
}

} // namespace GyrEngine
