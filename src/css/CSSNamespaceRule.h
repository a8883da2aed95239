// CSSNamespaceRule: @namespace, binding a prefix (empty for the default namespace) to a namespace URI.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class CSSNamespaceRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSNamespaceRule, CSSRule, 0xDFE32AD7)
public:
    int getType() const override { return NAMESPACE_RULE; }
    UnicodeString getCssText() const override;

    UnicodeString namespaceUri;
    UnicodeString prefix;
};

} // namespace GyrEngine
