// CSSStyleDeclaration: a declaration block, its declarations in source order with duplicates kept; the last
// declaration of a property is the one a lookup answers.
#pragma once

#include "common/ZuName.h"
#include "common/ZuValue.h"
#include "css/CSSPrimitive.h"

namespace GyrEngine {

class CSSPropertyDeclaration;
class CSSRule;
class Formatter;
class XcssElement;

class CSSStyleDeclaration : public CSSPrimitive
{
    ZU_DECLARE_TYPE(CSSStyleDeclaration, CSSPrimitive, 0x6E4F7C45)
public:
    CSSStyleDeclaration();
    ~CSSStyleDeclaration() override;

    UnicodeString getCssText() const;
    // Appends the declarations of a text (a `style` attribute when `element` is given: errors then carry its line,
    // and a stray closing bracket refuses the declaration).
    void setCssText(Formatter* formatter, const UnicodeString& text, XcssElement* element);

    // The value of the last declaration of the property; the null value without one.
    ZuCommonNS::ZuValue getPropertyValue(ZuCommonNS::ZuName name) const;
    // The priority of that declaration (name::important or 0).
    ZuCommonNS::ZuName getPropertyPriority(ZuCommonNS::ZuName name) const;

    std::vector<ZuPtr<CSSPropertyDeclaration>> declarations;
    CSSRule* parentRule = nullptr;
    // Of an @counter-style rule's block: its style was refused once, and it is being applied (so that a fallback
    // that comes back to it ends).
    bool appliedAndFailed = false;
    bool beingApplied = false;
};

} // namespace GyrEngine
