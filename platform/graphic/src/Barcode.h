// Barcodes as SVG documents: the barcode encoder lays the symbol out as rectangles, hexagons, circles and text in
// module units, and the document scales them to the module size the data URI asks for.
#pragma once

#include "common/ZuDefs.h"

#include <string>

namespace ZuCommonNS {
class ZuDataUri;
}

namespace GyrGraphic {

// The SVG document of the barcode a data URI describes; throws a ZuError (InvalidBarcode) when the encoder refuses
// the type, the options or the data. `fontFamily` sets the human-readable text (empty: sans-serif).
std::string makeBarcodeSvg(const ZuCommonNS::ZuDataUri& uri, const icu::UnicodeString& fontFamily);

} // namespace GyrGraphic
