// The codes of the errors that the image library raises or records. None is fatal: a failed image is reported and
// formatting goes on with the broken-image placeholder. The level is in the code's bits (0x300 error, 0x200 warning).
#pragma once

#include <cstdint>

namespace GyrGraphic {

enum class QmGraphicError : std::uint32_t
{
    // Errors: the image could not be made.
    CannotRead = 0x4B01,     // the resource cannot be opened or read
    UnknownFormat = 0x4B02,  // the bytes are no image of a format the library reads
    Corrupt = 0x4B03,        // the image is truncated or damaged
    TooLarge = 0x4B04,       // the image claims more pixels than the library will decode
    Unsupported = 0x4B05,    // a format known but not drawn here (MathML, CGM, EPS)
    InvalidBarcode = 0x4B06, // the barcode's type, options or data are refused
    NoSuchPage = 0x4B07,     // a PDF page outside the document

    // Warnings: the image was made, something in it was left out.
    ReferenceRefused = 0x4A01,     // a file that an SVG refers to did not pass the file-access check or cannot be read
    MultimediaNotAllowed = 0x4A18, // an audio or video object used as a background or as a poster
};

} // namespace GyrGraphic
