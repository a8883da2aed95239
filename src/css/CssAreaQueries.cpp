// What the area queries ask of the CSS elements that generated an area.
#include "css/CssAreaQueries.h"

#include "areas/Area.h"
#include "common/ZuTokenizer.h"
#include "css/CalcFuncResolver.h"
#include "css/CssNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"

#include <set>

namespace GyrEngine {

namespace {

// An object that is not a CSS element has no display model, so both name queries below answer the
// empty name for it.
const DisplayModel* modelOf(const FObject* element)
{
    const auto* css = zu_cast<XcssElement>(element);
    return css ? css->getDisplayModel() : nullptr;
}

// The relative length units the expression writes (px aside, which the caller sizes).
std::set<ZuCommonNS::ZuUnitType> relativeUnitsOf(const icu::UnicodeString& text)
{
    std::set<ZuCommonNS::ZuUnitType> units;
    ZuCommonNS::ZuTokenizer tokens(text, ZuCommonNS::ZuTokenizer::cssCalc);
    // The end is told by the token, not the value: operators and parentheses also come back as
    // values that are no numbers, and the scan must pass over them. For calc(2em + 10px - 1em) the
    // set holds em alone, once.
    for (ZuCommonNS::ZuValue value = tokens.nextTokenValue();
         tokens.getLastToken() != ZuCommonNS::ZuTokenizer::tokenEnd; value = tokens.nextTokenValue()) {
        if (!value.isNumber())
            continue;
        const ZuCommonNS::ZuUnitType unit = value.getUnit();
        if (unit != ZuCommonNS::ZuUnitType::px &&
            ZuCommonNS::getUnitKind(unit) == ZuCommonNS::ZuUnitKind::relativeLength)
            units.insert(unit);
    }
    return units;
}

} // namespace

ZuCommonNS::ZuName getDisplayModelName(const FObject* element)
{
    const DisplayModel* model = modelOf(element);
    return model ? model->getName() : ZuCommonNS::ZuName();
}

ZuCommonNS::ZuName getDisplayRoleName(const FObject* element)
{
    const DisplayModel* model = modelOf(element);
    return model ? model->getRoleName() : ZuCommonNS::ZuName();
}

bool isMarkerPseudoElement(const FObject* element)
{
    // True for footnote and side note markers as well, which answer to the same type id.
    return element && element->isA(CssTypeId::markerPseudoElement);
}

ZuCommonNS::ZuLength pixelLength(const Area* area)
{
    const QmSettings* settings = area ? area->getSettings() : nullptr;
    const FormatterSettings* options = settings ? settings->getFormatterSettings() : nullptr;
    // Without settings a pixel is 72 / 96 = 0.75 points, the CSS size at 96 pixels per inch.
    return options ? ZuCommonNS::ZuLength(options->members().pixelSize) : ZuCommonNS::ZuLength(0.75f);
}

ZuCommonNS::ZuValue resolveCalc(const icu::UnicodeString& text, const FObject* element, ZuCommonNS::ZuLength reference,
                                ZuCommonNS::ZuLength pixel)
{
    using ZuCommonNS::ZuUnitType;
    using ZuCommonNS::ZuValue;
    CalcFuncResolver resolver(element);
    resolver.setCalcSentense(text);
    // NaN stands for no reference: percentages then have no base, and a text that uses one
    // resolves to the null value. With 200pt, calc(50% - 20pt) gives 100 - 20 = 80pt.
    if (!std::isnan(float(reference))) {
        resolver.setBaseAbsoluteValue(ZuValue(double(reference), ZuUnitType::pt));
        resolver.setBaseRelativeValue(ZuUnitType::percent, ZuValue(double(reference), ZuUnitType::pt));
    }
    // relativeUnitsOf leaves px out, so with a NaN pixel nothing below gives px a base either.
    if (!std::isnan(float(pixel)))
        resolver.setBaseRelativeValue(ZuUnitType::px, ZuValue(double(pixel), ZuUnitType::pt));
    // Font-relative and viewport units are one unit's length for the element, as in its properties; only the
    // units the text writes are measured.
    if (element)
        for (ZuUnitType unit : relativeUnitsOf(text)) {
            const ZuValue one = FPEvaluator::calcNumeric(ZuValue(1.0, unit), fp::width, element);
            // A result still in the unit asked about was not converted. As a base it would define
            // the unit by itself, so the unit is left without one and the expression fails to the
            // null value.
            if (one.isNumber() && one.getUnit() != unit)
                resolver.setBaseRelativeValue(unit, one);
        }
    return resolver.resolve(false);
}

} // namespace GyrEngine
