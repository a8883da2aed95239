// EmphasisArea: a run of emphasis marks, a child of the text run that carries them.
//
// It is a text area of its own (the marks are characters in a font) that also keeps where the marks stand against
// their text: the mark offset and the mark shift, which finishing under ruby annotation reads to move the marks
// clear of the annotation.
#pragma once

#include "areas/text/TextArea.h"

namespace GyrEngine {

class EmphasisArea : public TextArea
{
    ZU_DECLARE_TYPE(EmphasisArea, TextArea, 0xA0AF6C54)
public:
    EmphasisArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    // Centres the marks on their text run in the inline direction.
    void setStartPosition(const Area* textRun);

    ZuLength getMarkOffset() const { return m_markOffset; }
    void setMarkOffset(ZuLength offset) { m_markOffset = offset; }
    ZuLength getMarkShift() const { return m_markShift; }
    void setMarkShift(ZuLength shift) { m_markShift = shift; }

private:
    ZuLength m_markOffset = 0.0f;
    ZuLength m_markShift = 0.0f;
};

} // namespace GyrEngine
