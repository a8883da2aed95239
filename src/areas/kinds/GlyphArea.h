// GlyphArea: One glyph-position record of a text area, written when the text area saves its glyphs. Nothing to
// refinish.
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

class GlyphArea : public Area
{
    ZU_DECLARE_TYPE(GlyphArea, Area, 0x21B8A2F0)
public:
    GlyphArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isGlyphArea() const override { return true; }
    void refinish() override {}
};

} // namespace GyrEngine
