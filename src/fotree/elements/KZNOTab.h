// KZNOTab: the tab extension element, one tab character of inline content. It lays out as a one-character text
// run in an inline area of its own, like fo:character; its line is set from its start edge whatever the paragraph's
// alignment, and the line takes the tab's own alignment (tab-align) before the stop's.
#pragma once

#include "fotree/elements/FOCharacter.h"

namespace GyrEngine {

class KZNOTab : public FOCharacter
{
    ZU_DECLARE_TYPE(KZNOTab, FOCharacter, 0x4B8A97B0)
public:
    explicit KZNOTab(ZuDocument* document);
    // The tab's white-space handling is its own, not an enclosing object's.
    void beforeFormatting() override;
    void startFormatting() override;
};

} // namespace GyrEngine
