// ImageLoad: one call of GraphicImageLoader::loadGraphicImage, as a small class whose fields are the call's shared
// state and whose methods are its phases: finding the source, resolving it, preparing the sizes, loading through the
// image library, reporting, and settling the size the image is shown at.
#pragma once

#include "common/ZuError.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "graphic/GYRParameters.h"
#include "graphics/GraphicImageLoader.h"
#include "graphics/GraphicParameters.h"
#include "properties/FPName.h"
#include "traits/QmLengthRange.h"

namespace GyrGraphic {
class QmGraphicImage;
}

namespace GyrEngine {

class FObject;
class QmBackground;

class ImageLoad
{
public:
    ImageLoad(GraphicImageLoader& result, Area* area, ZuName source, int layer);
    ZuPtr<GyrGraphic::QmGraphicImage> run();

private:
    // --- Finding and resolving the source (GraphicImageLoader.cpp).
    void setUp();
    bool findSourceText();
    void resolveUri();
    void readContentType();
    void buildParameters();
    void load();
    void loadFromSource();
    void afterLoad();
    void settlePoster();
    void report();
    void writeResults();
    void finishPaginatedBackground();
    bool isSoleContentOfBlock(const FObject* element) const;

    // --- Sizes (GraphicImageSizing.cpp).
    void prepareSizes();
    void measure();
    void takeOpenSizesFromImage();
    void scaleToFit();
    void applyObjectFit();
    void scaleUniformly();
    QmLengthRange widthRange() const;
    QmLengthRange heightRange() const;
    ZuLength ownHorizontal() const;
    ZuLength ownVertical() const;
    void setOwnHorizontal(ZuLength length) const;
    void setOwnVertical(ZuLength length) const;

    GraphicImageLoader& m_result;
    Area* m_area;
    ZuName m_source;
    int m_layer;

    bool m_backgroundMode = false;
    bool m_posterMode = false;
    bool m_live = false;
    bool m_graphic = false;
    bool m_instream = false;
    bool m_foreign = false;
    FObject* m_setup = nullptr;
    QmBackground* m_background = nullptr;
    GyrGraphic::QmGraphicLoader* m_loader = nullptr;

    ZuValue m_sourceValue;
    UnicodeString m_sourceText;
    UnicodeString m_storedText;
    ZuCommonNS::ZuUri m_base;
    ZuCommonNS::ZuUri m_uri;
    ZuValue m_backgroundTrait;
    UnicodeString m_contentType;
    bool m_paginate = false;
    int m_page = 0;
    int m_lastPage = 0;

    // The sizing state of the call.
    ZuValue m_contentWidth;
    ZuValue m_contentHeight;
    bool m_openWidth = false;
    bool m_openHeight = false;
    bool m_uniform = false;
    float m_resolutionX = 0;
    float m_resolutionY = 0;
    bool m_fromImage = false;

    GyrGraphic::GYRParameters m_parameters;
    SettingsParameters m_settingsStorage;
    ZuPtr<GyrGraphic::QmGraphicImage> m_image;
    ZuCommonNS::ZuError m_error;
};

} // namespace GyrEngine
