// QmGraphicSVG: an SVG document (a file, an embedded element, a data URI, a generated gradient or barcode). Its
// bytes are the document as it is drawn: every file it refers to was read through the file gate and made a data
// URI in it, and what the gate refused is left out, so a renderer that draws the bytes reads nothing else.
#pragma once

#include "common/ZuRectT.h"
#include "graphic/QmGraphicImage.h"

namespace GyrGraphic {

class QmGraphicSVG : public QmGraphicImage
{
    ZU_DECLARE_TYPE(QmGraphicSVG, QmGraphicImage, 0x51474903)
public:
    // One of the root element's width and height as written: a number and its unit (percent, em, ex, px, pt, ...).
    struct Dimension
    {
        bool given = false;
        float value = 0;
        ZuCommonNS::ZuUnitType unit = ZuCommonNS::ZuUnitType::px;
    };

    QmGraphicSVG(QmGraphicKind kind, Bytes bytes, Dimension width, Dimension height, bool hasViewBox,
                 const ZuCommonNS::ZuRectT<float>& viewBox);

    bool isViewbox() const { return m_hasViewBox; }
    const ZuCommonNS::ZuRectT<float>& getViewBox() const { return m_viewBox; }
    bool isMissingWidth() const { return !m_width.given; }
    bool isMissingHeight() const { return !m_height.given; }
    ZuCommonNS::ZuUnitType getWidthUnit() const { return m_width.unit; }
    ZuCommonNS::ZuUnitType getHeightUnit() const { return m_height.unit; }

    // A missing dimension takes the viewBox's, in px, or the other dimension through the viewBox's ratio; a
    // percentage is of the reference length; without either the default is 300 by 150 px.
    ZuCommonNS::ZuLength getWidth(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                  ZuCommonNS::ZuLength referenceWidth) const override;
    ZuCommonNS::ZuLength getHeight(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                   ZuCommonNS::ZuLength referenceHeight) const override;

private:
    float resolve(const Dimension& dimension, float resolution, float fontSize, float exSize, float reference) const;
    float measure(bool horizontal, float resolution, float fontSize, float exSize, float reference) const;

    Dimension m_width;
    Dimension m_height;
    bool m_hasViewBox;
    ZuCommonNS::ZuRectT<float> m_viewBox;
};

} // namespace GyrGraphic
