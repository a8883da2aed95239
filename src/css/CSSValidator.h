// CSSValidator: decides whether one declaration is kept. The declaration parser makes one per declaration, has it
// expand a shorthand into its longhands and then validate the value; a failed call leaves its error in getError().
#pragma once

#include "common/ZuError.h"
#include "common/ZuUri.h"

namespace GyrEngine {

class CSSPropertyDeclaration;
class Formatter;

class CSSValidator
{
public:
    CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri);

    // Replaces the value of a shorthand by the map of its longhands; false when the value does not fit.
    bool expandShorthandProperty(CSSPropertyDeclaration* declaration);
    // Checks the value and writes the checked value back; false with the error set when it is refused.
    bool validateProperty(CSSPropertyDeclaration* declaration);
    const ZuCommonNS::ZuError& getError() const { return m_error; }

private:
    Formatter* m_formatter;
    ZuCommonNS::ZuUri m_baseUri;
    ZuCommonNS::ZuError m_error;
};

} // namespace GyrEngine
