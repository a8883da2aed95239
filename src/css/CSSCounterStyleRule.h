// CSSCounterStyleRule: @counter-style, a named counter style's descriptors.
#pragma once

#include "common/ZuName.h"
#include "css/CSSRule.h"

namespace GyrEngine {

class CSSStyleDeclaration;

class CSSCounterStyleRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSCounterStyleRule, CSSRule, 0x17C6EB1D)
public:
    CSSCounterStyleRule();
    ~CSSCounterStyleRule() override;

    int getType() const override { return COUNTER_STYLE_RULE; }
    UnicodeString getCssText() const override;

    // As written (case kept).
    ZuCommonNS::ZuName name;
    ZuPtr<CSSStyleDeclaration> style;
};

} // namespace GyrEngine
