// CSSExtRule: an at-rule the parser has no class for, and the page-margin rules inside @page, which the CSS
// documents read by name.
#pragma once

#include "common/ZuName.h"
#include "css/CSSRule.h"

namespace GyrEngine {

class CSSStyleDeclaration;

class CSSExtRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSExtRule, CSSRule, 0xA64FA35A)
public:
    CSSExtRule();
    ~CSSExtRule() override;

    int getType() const override { return EXT_RULE; }
    UnicodeString getCssText() const override;

    // The at-keyword without "@", lower-cased.
    ZuCommonNS::ZuName name;
    // What stands between the at-keyword and the block or semicolon, trimmed.
    UnicodeString prelude;
    // Null for a rule that ends with a semicolon, or whose block is no declaration list.
    ZuPtr<CSSStyleDeclaration> style;
};

} // namespace GyrEngine
