// QmGraphicImage: one image as the image library made it: what it is (its kind), how large it is, and the original
// bytes a renderer embeds. Images are shared: the loader keeps each by URI, so an image used on a thousand pages is
// read once, and every area that shows it holds the same object.
//
// Sizes are answered in points. An image that measures in pixels takes the resolution it is given (dots per inch),
// or its loading parameters' pixel size when that is 0; sizes in em, ex or percentages take the font size, ex size
// and reference length they are given. No size query throws.
#pragma once

#include "common/ZuError.h"
#include "common/ZuLength.h"
#include "common/ZuRCObject.h"
#include "common/ZuUnitType.h"
#include "graphic/QmGraphicError.h"

#include <memory>
#include <string>
#include <vector>

namespace GyrGraphic {

// What an image is. The numbers are stored in area-tree files and read by the engine: keep them.
enum class QmGraphicKind : int
{
    None = 0,
    Broken = 1, // the placeholder of an image that failed
    PNG = 2,
    JPEG = 3,
    GIF = 4,
    TIFF = 5,
    BMP = 6,
    EPS = 7,
    CGM = 8,
    SVG = 9,
    Barcode = 10,
    MathML = 11,
    PDF = 12,
    Audio = 17,
    Video = 18,
    Flash = 19,
};

class QmGraphicImage : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(QmGraphicImage, ZuCommonNS::ZuRCObject, 0x51474901)
public:
    using Bytes = std::shared_ptr<const std::string>;

    QmGraphicImage(QmGraphicKind kind, Bytes bytes, const icu::UnicodeString& mediaType);

    QmGraphicKind getKind() const { return m_kind; }
    int getKindCode() const { return int(m_kind); }
    bool isMultimedia() const;
    // Neither a raster image nor a multimedia object: its recorded resolution means nothing.
    bool isVector() const;
    virtual bool isRaster() const { return false; }
    // Whether the image has a size of its own (a multimedia object has none).
    virtual bool canMeasure() const { return !isMultimedia(); }

    // The intrinsic size in points. `resolution` in dots per inch (0: the loading pixel size).
    virtual ZuCommonNS::ZuLength getWidth(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                          ZuCommonNS::ZuLength referenceWidth) const;
    virtual ZuCommonNS::ZuLength getHeight(float resolution, ZuCommonNS::ZuLength fontSize, ZuCommonNS::ZuLength exSize,
                                           ZuCommonNS::ZuLength referenceHeight) const;
    // The size in a unit: points, px (at the resolution), mm, cm, in or pc.
    float getWidthIn(ZuCommonNS::ZuUnitType unit, float resolution) const;
    float getHeightIn(ZuCommonNS::ZuUnitType unit, float resolution) const;
    // The distance from the image's baseline to its bottom edge when it is shown `height` high: 0 for images, which
    // stand on the baseline.
    virtual ZuCommonNS::ZuLength getBaseline(ZuCommonNS::ZuLength height) const;
    // An area-tree file read back gives the image the size it was shown at; later size queries answer it.
    void setContentWidth(ZuCommonNS::ZuLength width) { m_contentWidth = width; }
    void setContentHeight(ZuCommonNS::ZuLength height) { m_contentHeight = height; }

    // The original bytes, as read (an SVG with its external references made inline), for embedding.
    const Bytes& getBytes() const { return m_bytes; }
    const icu::UnicodeString& getMediaType() const { return m_mediaType; }
    // The image as a data URI that the loader reads back (loadFromBase64), with the page of a PDF.
    virtual icu::UnicodeString getDataText() const;
    // Where the image came from: the URI without its fragment, the fragment, and a text that describes the image.
    const icu::UnicodeString& getOrgFileName() const { return m_fileName; }
    const icu::UnicodeString& getFragment() const { return m_fragment; }
    icu::UnicodeString getUri() const;
    virtual icu::UnicodeString getDescription() const;
    void setOrigin(const icu::UnicodeString& fileName, const icu::UnicodeString& fragment);

    // The pixel size (points per pixel) to measure in when a query is given no resolution.
    float getPixelSize() const { return m_pixelSize; }
    void setPixelSize(float pointsPerPixel);

    // What loading noticed without failing.
    const std::vector<ZuCommonNS::ZuError>& getErrors() const { return m_errors; }
    void addError(QmGraphicError code, const icu::UnicodeString& text);
    // Raises an image-library error as a ZuError.
    [[noreturn]] static void throwError(QmGraphicError code, const icu::UnicodeString& text);

protected:
    // The size in points from the image's own, before a size given on reading back replaces it.
    float pointsPerPixel(float resolution) const;
    ZuCommonNS::ZuLength m_contentWidth = ZuCommonNS::ZuLength::autoLength();
    ZuCommonNS::ZuLength m_contentHeight = ZuCommonNS::ZuLength::autoLength();

private:
    QmGraphicKind m_kind;
    Bytes m_bytes;
    icu::UnicodeString m_mediaType;
    icu::UnicodeString m_fileName;
    icu::UnicodeString m_fragment;
    float m_pixelSize = 0.75f;
    std::vector<ZuCommonNS::ZuError> m_errors;
};

} // namespace GyrGraphic
