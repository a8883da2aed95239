// FOInlineContainer: fo:inline-container, block content placed on a line like one character. It makes an inline
// viewport holding a flow in which its blocks stack, gives that content its own bidi embedding, and when the content
// is taller than the container reports, replaces or condenses it.
#pragma once

#include "fotree/OverflowCondense.h"
#include "fotree/elements/FOElement.h"

namespace GyrText {
class QmBidiManager;
}

namespace GyrEngine {

class FlowReferenceArea;

class FOInlineContainer : public FOElement
{
    ZU_DECLARE_TYPE(FOInlineContainer, FOElement, 0x0CCE14F2)
public:
    explicit FOInlineContainer(ZuDocument* document);

    void startFormatting() override;
    void endFormatting() override;
    // Initial letters that stand alone in their paragraph, with no text after them.
    bool isSolitaryInitialLetters() const override { return m_solitaryInitialLetters; }
    void setSolitaryInitialLetters(bool solitary) { m_solitaryInitialLetters = solitary; }

private:
    void handleOverflow(FlowReferenceArea& flow);

    // The bidi manager before the container's level was pushed, which its end puts back.
    ZuPtr<GyrText::QmBidiManager> m_savedBidiManager;
    bool m_solitaryInitialLetters = false;
    // Condensing keeps the content line width of its last pass in the first field.
    OverflowCondenseContentDim m_condenseDim;
};

} // namespace GyrEngine
