// CSSPageRule: @page with its page selector, its declarations and its page-margin rules.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class CSSStyleDeclaration;

class CSSPageRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSPageRule, CSSRule, 0xAE9E13D3)
public:
    CSSPageRule();
    ~CSSPageRule() override;

    int getType() const override { return PAGE_RULE; }
    UnicodeString getCssText() const override;

    // The page selector as written, trimmed; empty for a plain @page.
    UnicodeString selectorText;
    ZuPtr<CSSStyleDeclaration> style;
    // The page-margin rules (CSSExtRule, by their at-keyword); null when there are none.
    ZuPtr<CSSRuleList> marginRules;
};

} // namespace GyrEngine
