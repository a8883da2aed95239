// GraphicArea: the image of a replaced element, inside its GraphicViewportArea. Beginning it loads the image
// (GraphicImageLoader), which sizes the area; the area is then aligned in its viewport by text-align and
// display-align, reported when it overflows a viewport of fixed size, cropped by the `crop` extension property, and,
// for a range of PDF pages, continued by a copy of its formatting object that shows the next page.
//
// The image is shared, counted, with the area's clones. `hasNonBrokenGraphicImage` compares with the root loader's
// broken-image placeholder by identity.
#pragma once

#include "areas/AbsoluteReferenceArea.h"

namespace GyrGraphic {
class QmGraphicImage;
}
namespace ZuCommonNS {
class ZuUri;
}

namespace GyrEngine {

class GraphicArea : public AbsoluteReferenceArea
{
    ZU_DECLARE_TYPE(GraphicArea, AbsoluteReferenceArea, 0xCCEC5455)
public:
    GraphicArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);
    ~GraphicArea() override;

    ZuName getAreaName() const override;
    bool isGraphic() const override { return true; }
    // The image, whatever source is asked for, as an object value (null value without one).
    ZuValue getGraphicImage(ZuName kind) const override;
    ZuValue getPosterImage() const override;
    void setPosterImage(const ZuValue& image) override;
    void begin() override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;
    // Saving writes the image's data text as the resolved-image trait; a tree read back loads its image from it.
    void finishAttributes() override;

    GyrGraphic::QmGraphicImage* getImage() const { return m_image.get(); }
    GyrGraphic::QmGraphicImage* getPoster() const { return m_posterImage.get(); }
    void setPoster(GyrGraphic::QmGraphicImage* image);

    // Loads the image and keeps it.
    void initGraphicImage();
    // True without an image, or with one that is not the broken-image placeholder.
    bool hasNonBrokenGraphicImage() const;

    // The page of a paginated PDF background shown on `area`'s layer, from the page shown before it. Rewrites `uri`
    // to name that page; answers whether the layer paginates. In check mode, whether the PDF has a page after the
    // one shown on `area`.
    static bool makeEmbedSrc(Area* area, ZuCommonNS::ZuUri& uri, int& page, int& lastPage, int layer, bool check);

private:
    void alignInViewport(Area* viewport);
    void applyCrop(Area* viewport);
    // A PDF page range goes on in a copy of the formatting object that shows the next page.
    void continueEmbeddedPdf();

    ZuPtr<GyrGraphic::QmGraphicImage> m_image;
    ZuPtr<GyrGraphic::QmGraphicImage> m_posterImage;
};

// The region on an earlier page whose paginated background `area`'s layer goes on from; null when none.
Area* getPreviousRegionWithEmbedPaginate(Area* area, int layer);

// Whether a content-width or content-height value is one of the three scale-to-fit keywords.
bool isScaleTo(const ZuValue& value);
// The largest factor of an allowed-scale list not above `scale` (`any` allows every factor).
float getAllowedScale(float scale, const ZuValue& allowed);

} // namespace GyrEngine
