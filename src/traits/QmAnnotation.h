// QmAnnotation: an area's annotation (a note a renderer attaches to the area's rectangle), a base of every area.
//
// It holds nothing: every getter reads one annotation trait of the area, which falls back to the generating
// object's extension properties and their initial values. Only the first piece of an area whose object gives an
// annotation type is annotated (Area::getAnnotation); finishAttributes writes every annotation trait onto it, so
// that the area-tree file and renderers see the whole annotation.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"

#include <unicode/unistr.h>

namespace GyrEngine {

class Area;

class QmAnnotation
{
public:
    icu::UnicodeString getAnnotationType() const;
    icu::UnicodeString getAnnotationAuthor() const;
    icu::UnicodeString getAnnotationTitle() const;
    icu::UnicodeString getAnnotationContents() const;
    ZuCommonNS::ZuColor getAnnotationColor() const;
    icu::UnicodeString getAnnotationFlags() const;
    // True for the keywords true and yes only.
    bool getAnnotationOpen() const;
    icu::UnicodeString getAnnotationIconName() const;
    ZuCommonNS::ZuLength getAnnotationPositionHorizontal() const;
    ZuCommonNS::ZuLength getAnnotationPositionVertical() const;
    // The size given, or `fallback` for auto and for sizes not above the length tolerance.
    ZuCommonNS::ZuLength getAnnotationWidth(ZuCommonNS::ZuLength fallback) const;
    ZuCommonNS::ZuLength getAnnotationHeight(ZuCommonNS::ZuLength fallback) const;
    icu::UnicodeString getAnnotationFontFamily() const;
    ZuCommonNS::ZuLength getAnnotationFontSize() const;
    int getAnnotationFontWeight() const;
    ZuCommonNS::ZuName getAnnotationFontStyle() const;
    ZuCommonNS::ZuColor getAnnotationTextColor() const;
    ZuCommonNS::ZuName getAnnotationTextAlign() const;
    icu::UnicodeString getAnnotationFileAttachment() const;

    // Stores every annotation trait as the area's own attribute.
    void finishAttributes();

private:
    const Area& area() const;
    Area& area();
};

} // namespace GyrEngine
