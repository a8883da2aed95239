// CSSMediaRule: rules that apply only to some media.
#pragma once

#include "css/CSSRule.h"

namespace GyrEngine {

class MediaList;

class CSSMediaRule : public CSSRule
{
    ZU_DECLARE_TYPE(CSSMediaRule, CSSRule, 0xAEFA1E17)
public:
    CSSMediaRule();
    ~CSSMediaRule() override;

    int getType() const override { return MEDIA_RULE; }
    UnicodeString getCssText() const override;

    // The parser gives a rule that names no media the list "all".
    ZuPtr<MediaList> media;
    ZuPtr<CSSRuleList> cssRules;
};

} // namespace GyrEngine
