// Provisional: the image loader of the settings comes with the image library. Until then a root holds none, and
// every image operation that asks for it finds none.
#include "settings/QmSettings.h"

namespace GyrEngine {

ZuPtr<ZuRCObject> QmSettings::makeGraphicLoader(GyrFont::QmFontManager*)
{
    return nullptr;
}

void QmSettings::giveFontManagerToGraphicLoader() {}

GyrGraphic::QmGraphicLoader* QmSettings::getGraphicLoader() const
{
    return nullptr;
}

void QmSettings::setGraphicLoader(GyrGraphic::QmGraphicLoader*) {}

} // namespace GyrEngine
