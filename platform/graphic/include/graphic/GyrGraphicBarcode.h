// Barcodes: the data-URI form that names one, and the GS1-128 application identifiers that the settings may add.
//
// A barcode is a data URI of the media type "application/barcode" (or "application/x-barcode"), whose parameters
// describe the symbol and whose data (percent-escaped or base64) is the text to encode:
//
//     data:application/barcode;type=code128;module=0.33mm;height=10mm;text=yes,ABC-123
//
//   type     the symbology: code128 (default), gs1-128, code39, ean13, ean8, upca, upce, itf14, qrcode,
//            datamatrix, pdf417, aztec, or any symbology name of the barcode encoder in lower case ("code93").
//   module   the width of one module (the narrowest bar), a length in mm, pt, in, cm or px; 0.33mm by default.
//   height   the height of the bars, a length; 15 modules by default (two-dimensional symbols ignore it).
//   text     yes or no: whether the human-readable text is printed under linear symbols; yes by default.
//   color, background   the bar and space colours as six hexadecimal digits; 000000 and ffffff by default.
//   quiet    the quiet zone on either side, in modules; 0 by default.
//
// The symbol is made as a vector image, so it stays sharp at any size.
#pragma once

#include "common/ZuDefs.h"

#include <cstdint>

namespace GyrGraphicBarcode {

// Whether a data URI of that media type names a barcode.
bool isBarcodeMediaType(const icu::UnicodeString& mediaType);

// A GS1-128 application identifier: the number of digits (2 to 4), the digits (0xFF for a wildcard), the minimum
// and maximum data length (maximum 0: none) and the data type, 'N' or 'X'.
struct GS1_128_AI
{
    std::uint8_t digitCount = 0;
    std::uint8_t digits[4] = {0, 0, 0, 0};
    std::uint8_t minimumLength = 0;
    std::uint8_t maximumLength = 0;
    char dataType = 0;
};

} // namespace GyrGraphicBarcode
