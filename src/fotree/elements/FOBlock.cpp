// fo:block: the paragraph's block area, and the initial letters that a block takes over or carries.
#include "fotree/elements/FOBlock.h"

#include "areas/LineArea.h"
#include "engine/FContext.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

InitialLetterSinking InitialLetterSinking::of(const FContext& context)
{
    return {context.m_sinkLinesLeft, context.m_initialLetterFO, context.m_initialLetterArea.get(),
            context.m_sinkLine.get()};
}

void InitialLetterSinking::applyTo(FContext& context) const
{
    context.m_sinkLinesLeft = linesLeft;
    context.m_initialLetterFO = letter;
    context.m_initialLetterArea = area;
    context.m_sinkLine = line;
}

FOBlock::FOBlock(ZuDocument* document) : FOElement(document, name::ns_fo, name::block) {}

FOBlock::FOBlock(ZuDocument* document, ZuName ns, ZuName element) : FOElement(document, ns, element) {}

ZuPtr<ZuNode> FOBlock::cloneNode(bool deep) const
{
    ZuPtr<ZuNode> node = FOElement::cloneNode(deep);
    // A shallow copy starts without initial letters of its own; whether its indent changed is never copied.
    if (auto* copy = zu_cast<FOBlock>(node.get()); copy && deep) {
        copy->m_initialLettersDone = m_initialLettersDone;
        copy->m_letterContainerFromParent = m_letterContainerFromParent;
        copy->m_initialLetterContainer = m_initialLetterContainer;
    }
    return node;
}

const FObject* FOBlock::getInitialLetterContainer() const
{
    if (!m_letterContainerFromParent)
        return m_initialLetterContainer;
    const FObject* parent = getParentFO();
    return parent ? parent->getInitialLetterContainer() : nullptr;
}

void FOBlock::beforeFormatting()
{
    // The sinking of a preceding block's initial letter stops here unless this block lets it go on.
    FContext* context = getFContext();
    InitialLetterSinking sinking;
    if (context) {
        sinking = InitialLetterSinking::of(*context);
        InitialLetterSinking().applyTo(*context);
    }
    FOElement::beforeFormatting();

    bool again = false;
    if (m_initialLettersDone) {
        if (!context || context->m_condenseRegister == 0)
            return;
        again = true; // condensing an overflow lays the letters out anew
    }
    m_initialLettersDone = true;
    if (!isInitialLettersCapable())
        return;
    if (const InitialLetters* letters = getInitialLetters()) {
        redeployInitialLettersFO(*letters, again);
        return;
    }
    if (context && !isInitialLettersBarrier(sinking))
        sinking.applyTo(*context);
}

void FOBlock::startFormatting()
{
    startBlock(this, name::Block);
}

void FOBlock::endFormatting()
{
    endBlock(this, name::Block);
}

} // namespace GyrEngine
