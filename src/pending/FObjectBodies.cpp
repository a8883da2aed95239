// Provisional: the formatting members of formatting objects that later work owns: the listed unbreakable words, the
// sink of initial letters and tate-chu-yoko. No listed word is looked for (a text stays as it is), no sink, no
// combined text.
#include "fotree/FObject.h"

namespace GyrEngine {

UnicodeString FObject::treatUnbreakableWords(const UnicodeString& text)
{
    return text;
}

const FObject* FObject::getInitialLetterSink(bool) const
{
    return {};
}

void FObject::textCombineHorizontal(UnicodeString&, bool) {}

} // namespace GyrEngine
