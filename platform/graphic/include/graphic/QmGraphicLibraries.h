// The libraries that read PDF and SVG images. They and the many they need in turn are loaded when a document first
// holds such an image, not with the image library (common/ZuLoadedLibrary.h): most documents hold neither kind, and
// binding their symbols took near half of the start-up of every run. A host that draws the images loads the same.
#pragma once

namespace GyrGraphic {

inline constexpr const char* s_pdfLibrary = "libpoppler-glib.so.8";
inline constexpr const char* s_svgLibrary = "librsvg-2.so.2";

} // namespace GyrGraphic
