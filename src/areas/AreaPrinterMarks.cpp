// Printer marks, crop offset and bleed of a page, as renderers read them: every getter answers a number, taking the
// formatter's option where the page leaves a length at auto.
#include "areas/Area.h"
#include "common/ZuColor.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using Members = FormatterSettings::Members;

// The trait as a length, or the formatter's option when it is auto or unset.
ZuLength lengthOrOption(const Area& area, FPName property, float Members::*option)
{
    const ZuLength length = area.getTrait(property).getLengthValue();
    if (!std::isnan(float(length)))
        return length;
    const QmSettings* settings = area.getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return formatter ? ZuLength{formatter->members().*option} : ZuLength{Members{}.*option};
}

// The trait of a side, named by joining the base property's name, "-" and the side's; NaN reads as 0.
ZuLength sideLength(const Area& area, FPName base, ZuName side)
{
    const ZuName joined(base.getLocalName().toString() + u"-" + side.toString());
    const ZuLength length = area.getTrait(FPName(joined)).getLengthValue();
    return std::isnan(float(length)) ? ZuLength{0.0f} : length;
}

} // namespace

ZuValue Area::getPrinterMarks() const
{
    return getTrait(fp::printer_marks);
}

ZuLength Area::getPrinterMarksLineWidth() const
{
    return lengthOrOption(*this, fp::printer_marks_line_width, &Members::printerMarksLineWidth);
}

ZuLength Area::getPrinterMarksLineLength() const
{
    return lengthOrOption(*this, fp::printer_marks_line_length, &Members::printerMarksLineLength);
}

ZuLength Area::getPrinterMarksZeroMargin() const
{
    return lengthOrOption(*this, fp::printer_marks_zero_margin, &Members::printerMarksZeroMargin);
}

ZuLength Area::getPrinterMarksSpineWidth() const
{
    const ZuLength width = getTrait(fp::printer_marks_spine_width).getLengthValue();
    return std::isnan(float(width)) ? ZuLength{0.0f} : width;
}

ZuColor Area::getPrinterMarksLineColor() const
{
    const ZuValue color = getTrait(fp::printer_marks_line_color);
    return color.isColor() ? color.getColorValue() : ZuColor::fromRGB(0, 0, 0);
}

ZuLength Area::getCropOffset(ZuName side) const
{
    return sideLength(*this, fp::crop_offset, side);
}

ZuLength Area::getBleed(ZuName side) const
{
    return sideLength(*this, fp::bleed, side);
}

ZuLength Area::getPaperOffset(ZuName side) const
{
    const ZuLength crop = getCropOffset(side);
    const ZuLength bleed = getBleed(side);
    return float(bleed) > float(crop) ? bleed : crop;
}

bool Area::setPrinterMarksRendered() const
{
    FObject* fo = getGeneratedByNode();
    if (!fo)
        return false;
    const bool rendered = !fo->getResultProperty(fp::printer_marks_rendered).isNull();
    fo->setResultProperty(fp::printer_marks_rendered, ZuValue(std::int32_t(1)));
    return rendered;
}

} // namespace GyrEngine
