// FOCharacter: fo:character, a text node of the tree that stands for one character. Until it is refined its text
// is its character property; refinement puts the computed character in, and the text branch of the formatting
// hooks treats it like any text. Its area is an inline area of its own around the character's text areas.
#pragma once

#include "fotree/TextFO.h"
#include "fotree/elements/FOElement.h"

namespace GyrEngine {

class FOCharacter : public ElementOf<TextFO>
{
    ZU_DECLARE_TYPE(FOCharacter, ElementOf<TextFO>, 0x44E8A07E)
public:
    explicit FOCharacter(ZuDocument* document);
    // A copy of the same class, with the text, the attributes and what a formatting object's copy keeps.
    ZuPtr<ZuNode> cloneNode(bool deep) const override;

    UnicodeString getText() const override;
    void refine() override;
    void startFormatting() override;
    void endFormatting() override;

protected:
    FOCharacter(ZuDocument* document, ZuName ns, ZuName name);
};

} // namespace GyrEngine
