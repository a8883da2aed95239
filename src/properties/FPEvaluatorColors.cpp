// The colour functions: rgb(), hsl(), the CMYK functions and rgb-icc(), which also gives gray, registration,
// separation and PANTONE colours. The common library checks and clamps the components; these only choose which
// colour is built from which arguments.
#include "common/ZuNames.h"
#include "properties/FPEvaluator.h"
#include "properties/Pantone.h"

#include <optional>
#include <unicode/locid.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuUnitType;

namespace {

// A component as the colour setters take it: a plain number, or a percentage as its fraction.
double component(const ZuValue& value)
{
    return value.isPercent() ? value.getRealValue(ZuUnitType::number) : value.getRealValue();
}

// Callers run this before component(), so a missing or non-numeric argument decides which branch
// is taken instead of being read as a number. One entry that is no number makes the answer false.
bool allNumbers(const ZuValue* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!values[i].isNumber())
            return false;
    return true;
}

} // namespace

// rgb() takes exactly three arguments, rgba() four or two. Another count, such as rgba() with
// three, leaves `made` false and ends like a colour that setRGB refuses.
ZuValue FPEvaluator::evalRgb(int count, const ZuValue* args, bool alpha)
{
    ZuColor color;
    bool made = false;
    if (!alpha && count == 3)
        made = color.setRGB(args[0], args[1], args[2], ZuValue::NULL_VALUE);
    else if (alpha && count == 4)
        made = color.setRGB(args[0], args[1], args[2], args[3]);
    else if (alpha && count == 2) // the first argument is a whole colour that gets an alpha
        made = color.setRGB(args[0], ZuValue::NULL_VALUE, ZuValue::NULL_VALUE, args[1]);
    if (made)
        return ZuValue(color);
    if (isCSSEvaluator())
        setCSSError(QmEngineErrorCode::CssInvalidColor, UnicodeString(), UnicodeString());
    return ZuValue::NULL_VALUE;
}

ZuValue FPEvaluator::evalHsl(int count, const ZuValue* args, bool alpha)
{
    ZuColor color;
    // The count is tested first, so setHSL runs only when each position it reads was filled by the
    // call.
    if (count == (alpha ? 4 : 3) && color.setHSL(args[0], args[1], args[2], alpha ? args[3] : ZuValue::NULL_VALUE))
        return ZuValue(color);
    if (isCSSEvaluator())
        setCSSError(QmEngineErrorCode::CssInvalidColor, UnicodeString(), UnicodeString());
    return ZuValue::NULL_VALUE;
}

ZuValue FPEvaluator::evalCmyk(int count, const ZuValue* args, bool alpha)
{
    ZuColor color;
    // With alpha the call needs five arguments, the last being the alpha; without it four, and the
    // null value goes in that place.
    if (count == (alpha ? 5 : 4) &&
        color.setCMYK(args[0], args[1], args[2], args[3], alpha ? args[4] : ZuValue::NULL_VALUE))
        return ZuValue(color);
    if (isCSSEvaluator())
        setCSSError(QmEngineErrorCode::CssInvalidColor, UnicodeString(), UnicodeString());
    return ZuValue::NULL_VALUE;
}

ZuValue FPEvaluator::evalIccColor(const ZuValue& r, const ZuValue& g, const ZuValue& b, ZuValue a4, ZuValue a5,
                                  ZuValue a6, ZuValue a7, ZuValue a8, ZuValue a9, ZuValue a10)
{
    ZuColor fallback;
    // A refused setRGB is no error here. It tells the two call forms apart, and so decides which
    // positions the rest of the function reads.
    const bool hasFallback = fallback.setRGB(r, g, b, ZuValue::NULL_VALUE);
    if (!hasFallback) {
        // Without an RGB part the profile name comes first.
        a10 = a7, a9 = a6, a8 = a5, a7 = a4;
        // Everything moves three places up, from the far end down, so that each value is read
        // before its place is overwritten. In rgb-icc(#CMYK, 0, 0.2, 0.4, 1) a7 takes 0.4 from a4
        // and a8 takes 1 from a5, then a4 becomes the profile, a5 0 and a6 0.2.
        a6 = b, a5 = g, a4 = r;
    }

    UnicodeString profileText = a4.toString();
    // The root locale keeps the result independent of the user's language: under Turkish rules the
    // "i" of "separation" would become a dotted capital and match no profile name.
    profileText.toUpper(icu::Locale::getRoot());
    const ZuName profile(profileText);
    switch (profile) {
    case name::profile_CMYK: {
        const ZuValue cmyk[] = {a5, a6, a7, a8};
        if (!allNumbers(cmyk, 4))
            return ZuValue::NULL_VALUE;
        ZuColor color = hasFallback ? fallback : ZuColor();
        color.setCMYK(component(a5), component(a6), component(a7), component(a8), hasFallback);
        return ZuValue(color);
    }
    case name::profile_GRAY: {
        if (!a5.isNumber())
            return ZuValue::NULL_VALUE;
        ZuColor color;
        color.setGray(component(a5));
        return ZuValue(color);
    }
    case name::profile_REGISTRATION: {
        // The tint and the four CMYK numbers are both optional here. Without a tint the colour is
        // drawn at full strength, 1.0.
        const bool tintGiven = a5.isNumber();
        const ZuValue cmyk[] = {a6, a7, a8, a9};
        const bool alternateGiven = allNumbers(cmyk, 4);
        ZuColor color;
        color.setSeparation(ZuName(), tintGiven ? component(a5) : 1.0);
        if (alternateGiven)
            color.setSeparationCMYK(component(a6), component(a7), component(a8), component(a9));
        if (hasFallback)
            color.setSeparationRGB(fallback.getColorWord());
        color.adjustSeparationFlags(hasFallback, tintGiven, alternateGiven, true);
        return ZuValue(color);
    }
    case name::profile_RGB:
        return hasFallback ? ZuValue(fallback) : ZuValue::NULL_VALUE;
    case name::profile_SEPARATION:
    case name::profile_SPOT: {
        const ZuValue cmyk[] = {a7, a8, a9, a10};
        return evalSeparation(hasFallback ? &fallback : nullptr, a5, a6, cmyk);
    }
    default: {
        if (a4.isEmpty() || profileText.isEmpty())
            return ZuValue::NULL_VALUE;
        const ZuValue* given[] = {&a5, &a6, &a7, &a8};
        float components[4];
        // Four components are passed whatever the profile, and one that is missing or no number
        // counts as 0. The arguments 0.2, 0.4, 0.6 after the name give 0.2, 0.4, 0.6, 0.
        for (int i = 0; i < 4; ++i)
            components[i] = given[i]->isNumber() ? static_cast<float>(component(*given[i])) : 0.0f;
        ZuColor color;
        color.setICC(profile, components, 4, hasFallback ? fallback.getColorWord() : 0);
        return ZuValue(color);
    }
    }
}

// A spot colour: a colourant with a tint, drawn by its RGB fallback or CMYK alternate, which a PANTONE name can
// supply when the document gives neither.
ZuValue FPEvaluator::evalSeparation(const ZuColor* fallback, const ZuValue& colorant, const ZuValue& tint,
                                    const ZuValue* cmyk)
{
    const UnicodeString colorantName = colorant.toString();
    const bool tintGiven = tint.isNumber();
    // The four numbers count only when a numeric tint stands before them.
    const bool alternateGiven = tintGiven && allNumbers(cmyk, 4);

    std::optional<ZuColor> rgb;
    if (fallback)
        rgb = *fallback;
    double alternate[4] = {};
    bool hasAlternate = alternateGiven;
    if (alternateGiven)
        for (int i = 0; i < 4; ++i)
            alternate[i] = component(cmyk[i]);

    if (const UnicodeString designation = getPantoneName(colorantName); !designation.isEmpty()) {
        ZuColor pantone;
        // An RGB colour given in the call wins over the one found by the PANTONE name.
        if (pantone2rgb(designation, pantone) && !rgb)
            rgb = pantone;
        ZuColor process;
        if (pantone2cmyk(designation, process)) {
            // Numbers written in the call win here too; the converted ones only fill the gap.
            if (!alternateGiven) {
                for (int i = 0; i < 4; ++i)
                    alternate[i] = process.getComponents()[i];
                hasAlternate = true;
            }
        } else if (!fallback && !alternateGiven && !rgb) {
            // Reached only when neither conversion knew the designation and the call brought no
            // colour of its own.
            issueError(QmEngineErrorCode::UnknownPantoneColor, colorantName, UnicodeString());
        }
    }
    if (!rgb && !hasAlternate)
        issueError(QmEngineErrorCode::NoSeparationColorValue, colorantName, UnicodeString());

    ZuColor color;
    color.setSeparation(ZuName(colorantName), tintGiven ? component(tint) : 1.0);
    if (hasAlternate)
        color.setSeparationCMYK(alternate[0], alternate[1], alternate[2], alternate[3]);
    // Only the low 24 bits are kept: 0xFF336699 becomes 0x336699.
    if (rgb)
        color.setSeparationRGB(rgb->getColorWord() & 0xFFFFFF);
    // The flags record what the call itself gave. Values filled in from the PANTONE name do not
    // count, hence `fallback` and `alternateGiven` rather than `rgb` and `hasAlternate`.
    color.adjustSeparationFlags(fallback != nullptr, tintGiven, alternateGiven, false);
    return ZuValue(color);
}

} // namespace GyrEngine
