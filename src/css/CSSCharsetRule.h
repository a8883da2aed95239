// CSSCharsetRule: @charset, the encoding name as written.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class CSSCharsetRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSCharsetRule, CSSRule, 0xEAA38CD5)
public:
    int getType() const override { return CHARSET_RULE; }
    UnicodeString getCssText() const override;

    UnicodeString encoding;
};

} // namespace GyrEngine
