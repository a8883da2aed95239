// Preparing an SVG document for drawing: its external entities (when allowed) and the files it refers to are read
// through the file gate and put inline as data URIs (or left out when the gate refuses them), the root's size is read,
// and the whole is parsed once by the SVG renderer to prove that it can be drawn.
#pragma once

#include "graphic/QmGraphicSVG.h"

#include <string>
#include <vector>

namespace GyrGraphic {

struct SvgSource
{
    std::string bytes;
    QmGraphicSVG::Dimension width;
    QmGraphicSVG::Dimension height;
    bool hasViewBox = false;
    ZuCommonNS::ZuRectT<float> viewBox;
    bool isMathML = false;                   // the root is a MathML element, not SVG
    std::vector<icu::UnicodeString> refused; // references the gate refused or that could not be read
};

// Throws a ZuError (Corrupt) when the bytes are no well-formed SVG that the renderer accepts. With
// `externalEntities`, the document's external DTD and entities are read through the gate and put in place.
SvgSource prepareSvg(const std::string& bytes, const icu::UnicodeString& baseUri, const icu::UnicodeString& name,
                     bool externalEntities);

// Reads a length as SVG writes it ("12", "3.5mm", "50%"); false when it is none.
bool parseSvgLength(const std::string& text, QmGraphicSVG::Dimension& dimension);

} // namespace GyrGraphic
