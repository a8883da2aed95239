// QmGraphicRaster: a PNG, JPEG, GIF, TIFF or BMP image, measured in pixels. The header's size and resolution are
// read before anything is decoded, so an image that claims more pixels than QmGraphicRaster::s_maxPixels is refused
// without allocating them; the rest is decoded once to prove the data whole.
#pragma once

#include "graphic/QmGraphicImage.h"

namespace GyrGraphic {

class QmGraphicRaster : public QmGraphicImage
{
    ZU_DECLARE_TYPE(QmGraphicRaster, QmGraphicImage, 0x51474902)
public:
    // The most pixels an image may have: 64 million (256 MB decoded).
    static constexpr std::uint64_t s_maxPixels = 64ull << 20;

    QmGraphicRaster(QmGraphicKind kind, Bytes bytes, const icu::UnicodeString& mediaType, int pixelWidth,
                    int pixelHeight, float resolutionX, float resolutionY);

    bool isRaster() const override { return true; }
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }
    // The resolution the file records, in dots per inch; 0 when it records none.
    float getResolutionX() const { return m_resolutionX; }
    float getResolutionY() const { return m_resolutionY; }

    ZuCommonNS::ZuLength getWidth(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                  ZuCommonNS::ZuLength referenceWidth) const override;
    ZuCommonNS::ZuLength getHeight(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                   ZuCommonNS::ZuLength referenceHeight) const override;

private:
    int m_pixelWidth;
    int m_pixelHeight;
    float m_resolutionX;
    float m_resolutionY;
};

} // namespace GyrGraphic
