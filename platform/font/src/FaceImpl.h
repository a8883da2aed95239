// The insides of a loaded face: the HarfBuzz face and font over the file's bytes, with the metrics read once.
#pragma once

#include "font/FS_FontInfo.h"

#include <hb-ot.h>
#include <hb.h>
#include <mutex>

namespace ZuFontService_NS {

struct FS_FontInfo::Impl
{
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr; // scaled to font units, immutable: safe to share between threads

    UnicodeString familyName;
    UnicodeString styleName;
    UnicodeString fullName;
    UnicodeString postScriptName;
    UnicodeString filePath;
    int faceIndex = 0;
    int weight = 400;
    bool italic = false;

    int unitsPerEm = 1000;
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    int capHeight = 0;
    int xHeight = 0;

    // The lookups of the vert and vrt2 features, collected on first use.
    mutable std::once_flag verticalLookupsOnce;
    mutable hb_set_t* verticalLookups = nullptr;

    ~Impl()
    {
        hb_set_destroy(verticalLookups);
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

} // namespace ZuFontService_NS
