/*
 * Holds what the image kinds share: the bytes, their origin, the errors noticed, and the
 * conversion between points, pixels and other units; the sizes of raster images follow at the end.
 * Lengths are in points until `inUnit` converts them, and a content size that is not NaN goes
 * before one computed from pixels. getWidthIn and getHeightIn call the virtual getWidth and
 * getHeight, so a subclass that overrides those changes both answers.
 */
#include "graphic/QmGraphicImage.h"

#include "common/ZuDataUri.h"
#include "graphic/QmGraphicRaster.h"

#include <cmath>

namespace GyrGraphic {

using namespace ZuCommonNS;

namespace {

// At 0.75pt to the pixel, 36pt are 48px. A pixel size that is not positive gives 0, while any
// other unit without a positive factor gives the points back unchanged.
float inUnit(float points, ZuUnitType unit, float pointsPerPixel)
{
    if (unit == ZuUnitType::px)
        return pointsPerPixel > 0 ? points / pointsPerPixel : 0.0f;
    const float factor = float(ZuCommonNS::pointsPerUnit(unit));
    return factor > 0 ? points / factor : points;
}

} // namespace

QmGraphicImage::QmGraphicImage(QmGraphicKind kind, Bytes bytes, const icu::UnicodeString& mediaType)
    : m_kind(kind), m_bytes(std::move(bytes)), m_mediaType(mediaType)
{
    // getDataText dereferences the bytes without a test, so a null pointer is replaced by an empty
    // string here.
    if (!m_bytes)
        m_bytes = std::make_shared<const std::string>();
}

bool QmGraphicImage::isMultimedia() const
{
    return m_kind == QmGraphicKind::Audio || m_kind == QmGraphicKind::Video || m_kind == QmGraphicKind::Flash;
}

bool QmGraphicImage::isVector() const
{
    // Whatever is neither raster nor multimedia counts as a vector image, the broken image and
    // barcodes included.
    return !isRaster() && !isMultimedia();
}

float QmGraphicImage::pointsPerPixel(float resolution) const
{
    // A resolution of 96 gives 72 / 96 = 0.75pt; one of 0 or less falls back to the size kept by
    // setPixelSize.
    return resolution > 0 ? 72.0f / resolution : m_pixelSize;
}

ZuLength QmGraphicImage::getWidth(float, ZuLength, ZuLength, ZuLength) const
{
    return std::isnan(float(m_contentWidth)) ? ZuLength(0.0f) : m_contentWidth;
}

ZuLength QmGraphicImage::getHeight(float, ZuLength, ZuLength, ZuLength) const
{
    return std::isnan(float(m_contentHeight)) ? ZuLength(0.0f) : m_contentHeight;
}

float QmGraphicImage::getWidthIn(ZuUnitType unit, float resolution) const
{
    // The caller gives no font or reference length, so a font size of 12, an ex of 6 and an
    // automatic reference are passed on.
    return inUnit(getWidth(resolution, 12.0f, 6.0f, ZuLength::autoLength()), unit, pointsPerPixel(resolution));
}

float QmGraphicImage::getHeightIn(ZuUnitType unit, float resolution) const
{
    return inUnit(getHeight(resolution, 12.0f, 6.0f, ZuLength::autoLength()), unit, pointsPerPixel(resolution));
}

ZuLength QmGraphicImage::getBaseline(ZuLength) const
{
    return 0.0f;
}

icu::UnicodeString QmGraphicImage::getDataText() const
{
    icu::UnicodeString text(u"data:");
    text += m_mediaType.isEmpty() ? icu::UnicodeString(u"application/octet-stream") : m_mediaType;
    text += u";base64,";
    text += icu::UnicodeString::fromUTF8(ZuDataUri::encodeBase64(*m_bytes));
    return text;
}

icu::UnicodeString QmGraphicImage::getUri() const
{
    if (m_fragment.isEmpty())
        return m_fileName;
    return m_fileName + u'#' + m_fragment;
}

icu::UnicodeString QmGraphicImage::getDescription() const
{
    return m_fileName.isEmpty() ? m_mediaType : getUri();
}

void QmGraphicImage::setOrigin(const icu::UnicodeString& fileName, const icu::UnicodeString& fragment)
{
    m_fileName = fileName;
    m_fragment = fragment;
}

void QmGraphicImage::setPixelSize(float pointsPerPixel)
{
    // NaN fails the first test and infinity the second, so an unusable value leaves the former
    // size in place.
    if (pointsPerPixel > 0 && std::isfinite(pointsPerPixel))
        m_pixelSize = pointsPerPixel;
}

void QmGraphicImage::addError(QmGraphicError code, const icu::UnicodeString& text)
{
    m_errors.emplace_back(std::uint32_t(code), text);
}

void QmGraphicImage::throwError(QmGraphicError code, const icu::UnicodeString& text)
{
    throw ZuError(std::uint32_t(code), text);
}

// --- Raster images.

QmGraphicRaster::QmGraphicRaster(QmGraphicKind kind, Bytes bytes, const icu::UnicodeString& mediaType, int pixelWidth,
                                 int pixelHeight, float resolutionX, float resolutionY)
    : QmGraphicImage(kind, std::move(bytes), mediaType), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight),
      m_resolutionX(resolutionX > 0 ? resolutionX : 0), m_resolutionY(resolutionY > 0 ? resolutionY : 0)
{
}

ZuLength QmGraphicRaster::getWidth(float resolution, ZuLength, ZuLength, ZuLength) const
{
    if (!std::isnan(float(m_contentWidth)))
        return m_contentWidth;
    // At a resolution of 96, 200 pixels are 200 * 0.75 = 150pt. The resolution recorded in the
    // file takes no part.
    return float(m_pixelWidth) * pointsPerPixel(resolution);
}

ZuLength QmGraphicRaster::getHeight(float resolution, ZuLength, ZuLength, ZuLength) const
{
    if (!std::isnan(float(m_contentHeight)))
        return m_contentHeight;
    return float(m_pixelHeight) * pointsPerPixel(resolution);
}

} // namespace GyrGraphic
