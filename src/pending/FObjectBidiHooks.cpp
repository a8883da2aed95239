// Provisional: the bidi hooks of formatting objects, until bidirectional text is written. Every object answers
// as one that starts no paragraph, has no bidi-override part and needs no adapter.
#include "fotree/FObject.h"

namespace GyrEngine {

bool FObject::isInline3() const
{
    return isInline();
}

bool FObject::isBidiBlock() const
{
    return false;
}

bool FObject::isBidiBlockEtc() const
{
    return false;
}

bool FObject::isBidiWall() const
{
    return false;
}

bool FObject::isBidiOverride() const
{
    return getBidiOverrideImpl() != nullptr;
}

bool FObject::isBlockOrBdo(bool onlyBlocks) const
{
    return isBlock() || (!onlyBlocks && isBidiOverride());
}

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

ZuName FObject::getDirection() const
{
    return {};
}

ZuPtr<GyrText::BidiElement> FObject::makeBidiUncle()
{
    return ZuPtr<GyrText::BidiElement>(cloneNode(false).get());
}

void FObject::adjustBidiTextProperties(GyrText::BidiElement*, bool) {}

GyrText::BidiProcIF* FObject::asBidiProcIF(bool)
{
    return nullptr;
}

} // namespace GyrEngine
