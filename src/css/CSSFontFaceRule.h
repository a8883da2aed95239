// CSSFontFaceRule: @font-face, and CSSScriptFontRule, the engine's @script-font, which has the same shape.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class CSSStyleDeclaration;

class CSSFontFaceRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSFontFaceRule, CSSRule, 0x09856AA2)
public:
    CSSFontFaceRule();
    ~CSSFontFaceRule() override;

    int getType() const override { return FONT_FACE_RULE; }
    UnicodeString getCssText() const override;

    ZuPtr<CSSStyleDeclaration> style;
};

class CSSScriptFontRule : public CSSFontFaceRule
{
    ZU_DECLARE_TYPE(CSSScriptFontRule, CSSFontFaceRule, 0xBFFC376D)
public:
    int getType() const override { return SCRIPT_FONT_RULE; }
    UnicodeString getCssText() const override;
};

} // namespace GyrEngine
