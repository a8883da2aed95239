// CSSStyleRule: selectors and a declaration block.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class CSSStyleDeclaration;
class SelectorList;

class CSSStyleRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSStyleRule, CSSRule, 0xC23745FA)
public:
    CSSStyleRule();
    ~CSSStyleRule() override;

    int getType() const override { return STYLE_RULE; }
    UnicodeString getCssText() const override;

    // The selector list's text; empty without one.
    UnicodeString getSelectorText() const;
    // Parses selectors into the rule's list (made, with the rule's sheet, when missing); `position` is where the
    // text stands in its document, for the lines of errors.
    void setSelectorText(const UnicodeString& text, CSSTextPosition* position);

    ZuPtr<SelectorList> selectorList;
    ZuPtr<CSSStyleDeclaration> style;
};

} // namespace GyrEngine
