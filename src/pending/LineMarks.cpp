// Provisional: line numbering and the line-continued mark, until they are written: no line gets either.
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"
#include "tables/TableImpl.h"

namespace GyrEngine {

ZuName FObject::getLineNumberStatus() const
{
    return {};
}

int FObject::getLineNumber() const
{
    return 0;
}

int FObject::getLineNumberOrientation() const
{
    return 0;
}

ZuLength FObject::getLineNumberWidth() const
{
    return ZuLength::autoLength();
}

void TextArea::makeLineNumberArea(LineArea*, int) {}

void TextArea::setRefNumberArea(LineArea*) {}

void TextArea::makeLineContinuedArea(LineArea*, const UnicodeString&) {}

// A table whose rows were split makes no line-number areas again.
void TableImpl::remakeLineNumberArea(bool) {}

} // namespace GyrEngine
