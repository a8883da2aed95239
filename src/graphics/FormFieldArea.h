// FormFieldArea: the inline area of an interactive form field. Besides the geometry of every inline area it holds
// the field's three button icons, one per appearance state, loaded through the image loader so that a renderer
// can draw them. An icon that cannot be loaded stays null and is tried again the next time the icons are loaded.
#pragma once

#include "areas/text/InlineArea.h"

namespace GyrGraphic {
class QmGraphicImage;
}

namespace GyrEngine {

class FormFieldArea : public InlineArea
{
    ZU_DECLARE_TYPE(FormFieldArea, InlineArea, 0x34D710C5)
public:
    FormFieldArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~FormFieldArea() override;

    ZuName getAreaName() const override;
    // The icon of one of the three icon properties; null for any other name.
    ZuValue getGraphicImage(ZuName name) const override;
    void begin() override;
    ZuPtr<Area> clone(bool deep) const override;
    // A tree read back from a file loads its icons again.
    void finishAttributes() override;

    // Loads each icon that is not loaded yet.
    void initIconImage();
    // The icon of state 0 (normal), 1 or 2; null when it has none.
    GyrGraphic::QmGraphicImage* getIcon(int state) const;

private:
    ZuPtr<GyrGraphic::QmGraphicImage> m_iconImage1;
    ZuPtr<GyrGraphic::QmGraphicImage> m_iconImage2;
    ZuPtr<GyrGraphic::QmGraphicImage> m_iconImage3;
};

} // namespace GyrEngine
