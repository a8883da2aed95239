// Reading a raster image's header: its format, pixel size and recorded resolution, from the first bytes, without
// decoding anything. What the header claims is checked against the pixel limit before any decoder runs.
#pragma once

#include "graphic/QmGraphicImage.h"

#include <string>

namespace GyrGraphic {

struct RasterHeader
{
    QmGraphicKind kind = QmGraphicKind::None;
    int width = 0;
    int height = 0;
    float resolutionX = 0; // dots per inch; 0 when the file records none
    float resolutionY = 0;
    bool complete = false;  // the header was read to the size
    bool truncated = false; // the file stops before its end marker
};

// The header of a PNG, JPEG, GIF, TIFF or BMP image; kind None when the bytes are none of them.
RasterHeader readRasterHeader(const std::string& bytes);

} // namespace GyrGraphic
