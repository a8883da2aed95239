// GYRParameters: what one image load needs to know of the place the image goes to. The caller fills it on its stack
// for one call; the loader reads it and keeps nothing of it.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLang.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "graphic/GYRMultimediaMime.h"
#include "graphic/GyrGraphicBarcode.h"

#include <map>

namespace ZuCommonNS {
class ZuMemStream;
}
namespace ZuMathMLNS {
class ZuMathMLSettings;
}
namespace ZuCGMNS {
class ZuCGMSettings;
}
namespace GyrFont {
class QmFontManager;
}

namespace GyrGraphic {

class QmGraphicLoader;

// How EPS would be turned into PDF; the library draws no EPS and runs no program, so the choice is only kept.
enum class EPSPROCESSOR : int
{
    Unset = 0,
    Distiller = 1,
    Ghostscript = 2,
};

struct GYRParameters
{
    using Length = ZuCommonNS::ZuLength;

    QmGraphicLoader* loader = nullptr;
    icu::UnicodeString contentType;      // "auto", a media type, or "namespace-uri:" and a namespace
    Length width = Length::autoLength(); // the size asked for before loading, NaN when open
    Length height = Length::autoLength();
    Length fontSize = 12.0f;
    Length exSize = 6.0f;
    Length pixelWidth = 0.75f; // points per pixel, horizontally and vertically
    Length pixelHeight = 0.75f;
    Length referenceWidth = Length::autoLength();
    Length referenceHeight = Length::autoLength();
    ZuCommonNS::ZuColor color;
    ZuCommonNS::ZuColor backgroundColor;
    icu::UnicodeString fontFamily;
    int fontWeight = 400;
    ZuCommonNS::ZuName fontStyle;
    Length lineWidth = Length::autoLength();
    const ZuMathMLNS::ZuMathMLSettings* mathML = nullptr;
    const ZuCGMNS::ZuCGMSettings* cgm = nullptr;
    ZuCommonNS::ZuLang language;
    ZuCommonNS::ZuMemStream* embeddedContent = nullptr; // the serialised child of an external graphic
    EPSPROCESSOR epsProcessor = EPSPROCESSOR::Unset;
    icu::UnicodeString ghostscript;
    icu::UnicodeString ghostscriptOptions;
    icu::UnicodeString jobOptions;
    icu::UnicodeString documentUri;
    const GYRMultimediaMime* multimedia = nullptr;
    int connectTimeout = -1;
    int connectRetries = -1;
    int connectBackoff = -1;
    bool ignoreCertificateErrors = false;
    bool externalEntities = false;
    GyrFont::QmFontManager* fontManager = nullptr;
    const std::map<int, GyrGraphicBarcode::GS1_128_AI>* gs1Identifiers = nullptr;
    bool responsiveSvgSize = false;

    // Set on the paths that need them.
    int sourceLine = -1;
    int sourceColumn = -1;
    bool soleContent = false;             // a foreign element that is the only content of its block
    icu::UnicodeString barcodeOutputPath; // kept for the host; the library writes no file
};

} // namespace GyrGraphic
