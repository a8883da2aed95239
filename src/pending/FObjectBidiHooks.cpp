// Provisional: the bidi hooks that need the bidi-override part and the inline adapters, until bidirectional text is
// written. Every object answers as one without a bidi-override part that needs no adapter.
#include "fotree/FObject.h"

namespace GyrEngine {

void FObject::setBidiLevel(int) {}

void FObject::setAutoIns() {}

bool FObject::isAutoIns() const
{
    return false;
}

int FObject::getOverridePos() const
{
    return 0;
}

GyrText::BidiProcIF* FObject::asBidiProcIF(bool)
{
    return nullptr;
}

} // namespace GyrEngine
