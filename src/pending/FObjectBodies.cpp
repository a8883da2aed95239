// Provisional: the formatting members of formatting objects that later work owns: first-line formatting, the listed
// unbreakable words, initial letters and tate-chu-yoko. No first line of its own, no listed word is looked for (a text
// stays as it is), no initial letters, no combined text.
#include "fotree/FObject.h"

namespace GyrEngine {

void FObject::firstlineFormatting() {}

UnicodeString FObject::treatUnbreakableWords(const UnicodeString& text)
{
    return text;
}

const FObject* FObject::getInitialLetterSink(bool) const
{
    return {};
}

void FObject::setChangeInitialLetterTextIndent() {}

const FObject::InitialLetters* FObject::getInitialLetters() const
{
    return nullptr;
}

void FObject::textCombineHorizontal(UnicodeString&, bool) {}

} // namespace GyrEngine
