// Provisional: the declaration validator comes with the values of CSS. Until then every declaration is accepted
// as parsed.
#include "css/CSSValidator.h"

namespace GyrEngine {

CSSValidator::CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri)
    : m_formatter(formatter), m_baseUri(baseUri)
{
}

bool CSSValidator::isCSSShorthand(const FPName&)
{
    return false;
}

bool CSSValidator::expandShorthandProperty(CSSPropertyDeclaration*)
{
    return true;
}

ZuValue CSSValidator::expandShorthandProperty(ZuName, ZuName, ZuValue value)
{
    return value;
}

bool CSSValidator::validateProperty(CSSPropertyDeclaration*)
{
    return true;
}

bool CSSValidator::validateProperty(ZuName, ZuName, const ZuValue& value, const UnicodeString&, ZuValue* result,
                                    ZuName, bool*)
{
    if (result)
        *result = value;
    return true;
}

bool CSSValidator::checkStringOrUriValue(const FPName&, ZuValue&, bool) const
{
    return true;
}

void CSSValidator::setCSSError(QmEngineErrorCode code, const UnicodeString&, const UnicodeString&)
{
    m_error.setCode(static_cast<std::uint32_t>(code));
}

ZuValue CSSValidator::resolvedUrl(const UnicodeString& url) const
{
    return ZuValue(url, ZuCommonNS::ZuUnitType::uri);
}

} // namespace GyrEngine
