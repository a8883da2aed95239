// The colours of an area: its `color`, the text stroke, the colour parser used wherever a colour arrives as text,
// and the document's colour profiles for renderers.
#include "areas/Area.h"
#include "areas/AreaOpacity.h"
#include "areas/AreaRoot.h"
#include "common/ZuColor.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "common/ZuUri.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/Pantone.h"
#include "settings/PDFSettings.h"
#include "settings/QmSettings.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

using ZuCommonNS::ZuColor;

// A separation colour the document gave without both alternates takes the missing ones from the PANTONE tables,
// while its flags still say what the document itself supplied.
ZuValue completeSeparation(const ZuColor& parsed)
{
    std::uint8_t given = parsed.getSeparationFlags();
    bool rgbGiven = (given & ZuColor::rgbAlternateGiven) != 0;
    bool cmykGiven = (given & ZuColor::cmykAlternateGiven) != 0;
    if (rgbGiven && cmykGiven)
        return ZuValue(parsed);

    ZuColor color = parsed;
    UnicodeString designation = getPantoneName(parsed.getColorName().toString());
    if (!designation.isEmpty()) {
        ZuColor found;
        if (!rgbGiven && pantone2rgb(designation, found))
            color.setSeparationRGB(found.getColorWord());
        if (!cmykGiven && pantone2cmyk(designation, found) && found.getComponentCount() >= 4) {
            const float* cmyk = found.getComponents();
            color.setSeparationCMYK(cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        }
    }
    color.adjustSeparationFlags(rgbGiven, (given & ZuColor::tintGiven) != 0, cmykGiven, false);
    return ZuValue(color);
}

} // namespace

ZuValue Area::parseColor(ZuCommonNS::ZuTokenizer& tokenizer, QmSettings*, bool)
{
    ZuValue value = ZuCommonNS::ZuParser::parseColor(tokenizer);
    if (!value.isColor())
        return value;
    ZuColor color = value.getColorValue();
    return color.isSeparation() ? completeSeparation(color) : value;
}

ZuValue Area::parseColor(const UnicodeString& text, QmSettings* settings, bool flag)
{
    ZuCommonNS::ZuTokenizer tokenizer(text.isBogus() ? UnicodeString() : text);
    ZuValue value = parseColor(tokenizer, settings, flag);
    if (!value.isNull() && !tokenizer.hasMoreTokens())
        return value;
    // Text that is not exactly one colour stays text.
    return ZuValue(text);
}

ZuValue Area::parseColor(const UnicodeString& text) const
{
    return parseColor(text, getSettings(), false);
}

ZuColor Area::getColor() const
{
    return ZuColor(getTrait(fp::color));
}

void Area::setColorAttribute()
{
    setAttributeNS({}, fp::color.toName(), ZuValue(getColor()));
}

float getOpacity(const Area& area)
{
    // Read back from a file, the area has the attribute only where the object's opacity applies.
    if (!area.hasFlag(AreaFlag::Loaded)) {
        const FObject* fo = area.getGeneratedByNode();
        if (!fo || !fo->hasExplicitProperty(fp::opacity))
            return 1.0f;
        if (const Area* parent = area.getParentArea(); parent && parent->getGeneratedByNode() == fo)
            return 1.0f;
    }
    const ZuValue value = area.getTrait(fp::opacity);
    double opacity = 1.0;
    if (value.isPercent())
        opacity = value.getRealValue() / 100.0;
    else if (value.isPlainNumber())
        opacity = value.getRealValue(ZuCommonNS::ZuUnitType::number);
    return std::isnan(opacity) ? 1.0f : float(std::clamp(opacity, 0.0, 1.0));
}

float Area::getTextStroke(ZuColor& color) const
{
    color = getTrait(fp::text_stroke_color).getColorValue();
    float width = getTrait(fp::text_stroke_width).getLengthValue();
    if (width > 0 && !color.isNone() && !color.isInvalid())
        return width;
    color = ZuColor::noColor();
    return 0.0f;
}

bool Area::hasTextStroke() const
{
    ZuColor scratch;
    return getTextStroke(scratch) > 0;
}

ZuValue Area::getColorProfile(ZuName profile) const
{
    AreaRoot* root = getAreaRoot();
    if (!root)
        return {};
    if (!profile.isEmpty())
        return root->getColorProfileRoot(profile);
    // The default profile: the parameters of the PDF settings' default output intent.
    QmSettings* settings = getSettings();
    PDFSettings* pdf = settings ? settings->getGroup<PDFSettings>() : nullptr;
    if (!pdf)
        return {};
    ZuCommonNS::ZuUri uri(pdf->members().defaultOutputIntent, ZuCommonNS::ZuUriKind::PathOrUri, nullptr);
    return ZuCommonNS::ZuParser::parseUriFragmentParameters(uri.toString(), true);
}

int Area::getColorProfileNames(ZuName* names) const
{
    AreaRoot* root = getAreaRoot();
    return root ? root->getColorProfileNamesRoot(names) : 0;
}

} // namespace GyrEngine
