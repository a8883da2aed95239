// Provisional: the declaration validator comes with the values of CSS. Until then every declaration is accepted
// as parsed.
#include "css/CSSValidator.h"

namespace GyrEngine {

CSSValidator::CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri)
    : m_formatter(formatter), m_baseUri(baseUri)
{
}

bool CSSValidator::expandShorthandProperty(CSSPropertyDeclaration*)
{
    return true;
}

bool CSSValidator::validateProperty(CSSPropertyDeclaration*)
{
    return true;
}

} // namespace GyrEngine
