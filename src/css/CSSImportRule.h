// CSSImportRule: @import of another sheet, for some media.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class MediaList;

class CSSImportRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSImportRule, CSSRule, 0x04F978C6)
public:
    CSSImportRule();
    ~CSSImportRule() override;

    int getType() const override { return IMPORT_RULE; }
    UnicodeString getCssText() const override;

    UnicodeString href;
    // Null when the rule names no media.
    ZuPtr<MediaList> media;
    // The imported sheet once loaded.
    ZuPtr<CSSStyleSheet> styleSheet;
};

} // namespace GyrEngine
