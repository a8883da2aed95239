// fo:character: its text, and the inline area around the text areas of its one character.
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/elements/FOCharacter.h"
#include "properties/FPNames.h"

namespace GyrEngine {

UnicodeString FOCharacter::getText() const
{
    // An extension element of this class that stands for one fixed character (the tab) is that character.
    if (getElementSpec().text)
        return ElementOf<TextFO>::getText();
    if (hasFlag(FOFlag::Refined))
        return TextFO::getText(); // NOLINT(bugprone-parent-virtual-call): the node's own text, not its spec's
    const ZuValue character = getExplicitProperty(fp::character);
    return character.isNull() ? UnicodeString() : character.toString();
}

void FOCharacter::refine()
{
    ElementOf<TextFO>::refine();
    // The computed character becomes the node's text, which the text branch of the hooks then treats.
    if (TextFO::getText().isEmpty()) { // NOLINT(bugprone-parent-virtual-call)
        const ZuValue character = getComputedProperty(fp::character);
        if (!character.isNull())
            setText(character.isString() ? character.getStringValue() : character.toString());
    }
}

void FOCharacter::startFormatting()
{
    const UnicodeString text = getText();
    FContext* context = getFContext();
    if (text.isEmpty() || !context)
        return;
    ZuPtr<Area> area = generateArea(ZuCommonNS::name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    context->beginArea(area.get());
    context->makeTextAreas(text, nullptr);
}

void FOCharacter::endFormatting()
{
    FContext* context = getFContext();
    if (context && context->m_currentArea && context->m_currentArea->getFObject() == this)
        context->finishArea();
}

} // namespace GyrEngine
