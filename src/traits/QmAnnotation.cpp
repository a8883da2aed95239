// The annotation traits of an area.
#include "traits/QmAnnotation.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

#include <array>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The size of an annotation box: what is given, unless it is auto or too small to see.
ZuLength sizeOr(const ZuValue& value, ZuLength fallback)
{
    // A trait with no value is taken as auto, so both cases end in the fallback.
    const ZuLength size = value.isNull() ? ZuLength::autoLength() : value.getLengthValue();
    // The negated comparison sends zero, negative sizes and a size exactly at the tolerance to the
    // fallback as well.
    if (size.isAuto() || !(float(size) > float(ZuLength::tolerance())))
        return fallback;
    return size;
}

} // namespace

const Area& QmAnnotation::area() const
{
    // The downcast needs no check because this object is a base of Area. It holds only for an
    // object that really is part of an Area; a QmAnnotation constructed alone must not call any
    // getter.
    return static_cast<const Area&>(*this);
}

Area& QmAnnotation::area()
{
    return static_cast<Area&>(*this);
}

UnicodeString QmAnnotation::getAnnotationType() const
{
    return area().getTrait(fp::annotation_type).toString();
}

UnicodeString QmAnnotation::getAnnotationAuthor() const
{
    return area().getTrait(fp::annotation_author).toString();
}

UnicodeString QmAnnotation::getAnnotationTitle() const
{
    return area().getTrait(fp::annotation_title).toString();
}

UnicodeString QmAnnotation::getAnnotationContents() const
{
    return area().getTrait(fp::annotation_contents).toString();
}

ZuColor QmAnnotation::getAnnotationColor() const
{
    return area().getTrait(fp::annotation_color).getColorValue();
}

UnicodeString QmAnnotation::getAnnotationFlags() const
{
    return area().getTrait(fp::annotation_flags).toString();
}

bool QmAnnotation::getAnnotationOpen() const
{
    return isTrueKeyword(area().getTrait(fp::annotation_open).getNameValue());
}

UnicodeString QmAnnotation::getAnnotationIconName() const
{
    return area().getTrait(fp::annotation_icon_name).toString();
}

ZuLength QmAnnotation::getAnnotationPositionHorizontal() const
{
    // Unlike width and height, a position has no fallback: the caller gets the length as the trait
    // gives it, and has to deal with auto itself.
    return area().getTrait(fp::annotation_position_horizontal).getLengthValue();
}

ZuLength QmAnnotation::getAnnotationPositionVertical() const
{
    return area().getTrait(fp::annotation_position_vertical).getLengthValue();
}

ZuLength QmAnnotation::getAnnotationWidth(ZuLength fallback) const
{
    // With a fallback of 20pt, an auto width gives 20pt and a width of 35pt stays 35pt. The
    // renderer thus chooses the default size, and the area never stores it.
    return sizeOr(area().getTrait(fp::annotation_width), fallback);
}

ZuLength QmAnnotation::getAnnotationHeight(ZuLength fallback) const
{
    return sizeOr(area().getTrait(fp::annotation_height), fallback);
}

UnicodeString QmAnnotation::getAnnotationFontFamily() const
{
    return area().getTrait(fp::annotation_font_family).toString();
}

ZuLength QmAnnotation::getAnnotationFontSize() const
{
    return area().getTrait(fp::annotation_font_size).getLengthValue();
}

int QmAnnotation::getAnnotationFontWeight() const
{
    return area().getTrait(fp::annotation_font_weight).getIntegerValue();
}

ZuName QmAnnotation::getAnnotationFontStyle() const
{
    return area().getTrait(fp::annotation_font_style).getNameValue();
}

ZuColor QmAnnotation::getAnnotationTextColor() const
{
    return area().getTrait(fp::annotation_text_color).getColorValue();
}

ZuName QmAnnotation::getAnnotationTextAlign() const
{
    return area().getTrait(fp::annotation_text_align).getNameValue();
}

UnicodeString QmAnnotation::getAnnotationFileAttachment() const
{
    return area().getTrait(fp::annotation_file_attachment).toString();
}

void QmAnnotation::finishAttributes()
{
    // The list names the trait of every getter above. A new getter needs its trait added here too,
    // or finishAttributes will not store that trait on the area and whoever reads only the area's
    // own attributes will miss it.
    static constexpr std::array traits{
        fp::annotation_type,
        fp::annotation_title,
        fp::annotation_contents,
        fp::annotation_color,
        fp::annotation_flags,
        fp::annotation_open,
        fp::annotation_icon_name,
        fp::annotation_position_horizontal,
        fp::annotation_position_vertical,
        fp::annotation_width,
        fp::annotation_height,
        fp::annotation_font_family,
        fp::annotation_font_size,
        fp::annotation_font_weight,
        fp::annotation_font_style,
        fp::annotation_text_color,
        fp::annotation_text_align,
        fp::annotation_file_attachment,
        fp::annotation_author,
    };
    Area& annotated = area();
    // The read may fall back to the generating object, while the write puts the result on the area
    // itself, which is what makes this more than a copy onto itself. Values go over as they are:
    // an auto width is stored as auto, and the fallback of getAnnotationWidth takes part only when
    // the width is read.
    for (const FPName& trait : traits)
        annotated.setTrait(trait, annotated.getTrait(trait));
}

} // namespace GyrEngine
