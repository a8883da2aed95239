// EmphasisArea: A text area that carries emphasis marks.
#pragma once

#include "areas/text/TextArea.h"

namespace GyrEngine {

class EmphasisArea : public TextArea
{
    ZU_DECLARE_TYPE(EmphasisArea, TextArea, 0xA0AF6C54)
public:
    EmphasisArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    // Places the marks along their text area after it moved.
    void setStartPosition(const Area* textArea);

    std::int32_t m_emphasisFields[2] = {0, 0};
};

} // namespace GyrEngine
