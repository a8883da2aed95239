// Evaluation of property values on formatting objects: the computed value that refinement stores, initial
// keywords, and what the evaluator asks of the object it evaluates for.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "common/ZuCounterStyle.h"
#include "common/ZuError.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "font/QmFontManager.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"
#include "settings/QmSettings.h"

#include <cmath>
#include <utility>

namespace GyrEngine {

namespace {

// Evaluates property values for an object and answers the evaluator's questions about it. An
// FPEvaluator is built on the object itself, turns a specified value into a computed one, and
// setComputedProperty checks the result before storing it. The answers come from the object's
// properties, the settings, the formatter or the area being laid out; where one of these sources
// is tested and absent, a fallback, a null value or NaN is returned instead. Contexts that the
// evaluator passes back are cast to objects here, and one of another kind becomes null.
const FObject* asObject(const FPEvaluatorContext* context)
{
    return dynamic_cast<const FObject*>(context);
}

} // namespace

ZuValue FObject::evaluateInitialKeyword(ZuName keyword, FPName property) const
{
    FPEvaluator evaluator(this);
    ZuValue value = evaluator.evalEnumerationToken(keyword, property);
    // A keyword that the evaluator cannot turn into a value is kept as a name, so the result still
    // carries it.
    return value.isNull() ? ZuValue(keyword) : value;
}

// Takes the specified value through evaluation and validation, then stores it with the
// two-argument overload. The property is stored in every case, as null when evaluation gave
// nothing or the check failed.
void FObject::setComputedProperty(FPName property)
{
    const ZuValue specified = getSpecifiedPropertyValue(property, nullptr, nullptr, 0);
    FPEvaluator evaluator(this);
    ZuValue value = evaluator.evalProperty(specified, property, nullptr);
    const QmSettings* settings = getSettings();
    // The loose family check depends on the kind of object, since the setting is asked separately
    // for CSS and other objects; without settings the check is strict.
    const int mode = settings && settings->isLooseFamilyNameSyntax(isCSS()) ? FPName::CHECK_LOOSE_FAMILY : 0;
    // A keyword that the evaluator could not read is judged as it was written; other values it could not read
    // may wait for what only layout knows (a proportional column width), and become null without a word.
    ZuValue checked = value.isNull() && specified.isName() ? specified : value;
    if (!checked.isNull() && !property.checkPropertyValue(checked, nullptr, mode)) {
        // The two messages take their arguments differently: the CSS one leaves the first empty
        // and puts the name and value second and third, the other puts them first and second.
        if (isCSS())
            issueError(QmEngineErrorCode::CssInvalidPropertyValue, {}, property.getCssName().toString(),
                       specified.toValueText());
        else
            issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(), specified.toString());
        checked = ZuValue();
    }
    // Testing value again matters for a keyword that the evaluator could not read but the check
    // accepts: checked still holds the written keyword, yet null is stored. For such keywords the
    // check decides only whether an error is issued.
    setComputedProperty(property, value.isNull() ? ZuValue() : checked);
}

int FObject::getContextWritingMode() const
{
    return static_cast<int>(getWritingMode());
}

ZuValue FObject::computedValue(FPName property, const FPEvaluatorContext* requester) const
{
    return getComputedProperty(property, nullptr, asObject(requester), 0);
}

ZuValue FObject::valueFromParent(FPName property, const FPEvaluatorContext* parent) const
{
    return fromParent(property, asObject(parent));
}

ZuValue FObject::proportionalColumnWidthOf(const ZuValue& factor) const
{
    return proportionalColumnWidth(factor);
}

UnicodeString FObject::countersText(const ZuValue& name, const UnicodeString& separator, ZuName style) const
{
    return counters(name, separator, style);
}

UnicodeString FObject::targetCounterText(const ZuValue& target, ZuName name, ZuName style) const
{
    return target_counter(target, name, style);
}

UnicodeString FObject::targetCountersText(const ZuValue& target, ZuName name, const UnicodeString& separator,
                                          ZuName style) const
{
    return target_counters(target, name, separator, style);
}

ZuValue FObject::targetTextValue(const ZuValue& target, const ZuValue& which) const
{
    return target_text(target, which);
}

ZuValue FObject::attrValue(ZuName attribute, const ZuValue& type, const ZuValue& fallback, ZuName ancestor) const
{
    // A type that is not already a name is converted through its text, because attr takes the type
    // as a name.
    return attr(attribute, type.isName() ? type.getNameValue() : ZuName(type.toString()), fallback, ancestor);
}

// Copies the evaluator's plain description into a counter style and returns the name that the
// formatter gives for it. Without a formatter the name is empty and nothing is registered.
ZuName FObject::registerCounterStyle(const AnonymousCounterStyle& style) const
{
    Formatter* formatter = getFormatter();
    if (!formatter)
        return {};
    using CounterStyle = ZuCommonNS::ZuUtil::CounterStyle;
    CounterStyle counterStyle;
    counterStyle.setSystem(style.system);
    // Symbols are added in the order given, each keeping its mark of being an image or text.
    for (const CounterSymbol& symbol : style.symbols)
        counterStyle.addSymbol(CounterStyle::Symbol(symbol.text, symbol.isImage));
    counterStyle.setPrefix(CounterStyle::Symbol(style.prefix));
    counterStyle.setSuffix(CounterStyle::Symbol(style.suffix));
    counterStyle.setFallback(style.fallback);
    counterStyle.setNegative(CounterStyle::Symbol(style.negative));
    // Padding is set only for a positive length, and then with a default-constructed symbol.
    if (style.padLength > 0)
        counterStyle.setPad(style.padLength, CounterStyle::Symbol());
    counterStyle.setFirst(style.firstSymbolValue);
    return formatter->appendAnonymousCounterStyle(counterStyle);
}

GyrFont::QmFontManager* FObject::objectFontManager() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getFontManager() : nullptr;
}

double FObject::fontSizeAdjust() const
{
    ZuValue adjust = getComputedProperty(fp::font_size_adjust);
    // NaN stands for a value that is not a number. Callers must test for it explicitly, since
    // comparing with NaN by equality is false.
    return adjust.isNumber() ? adjust.getRealValue() : std::nan("");
}

// The viewport of the viewport units: the page's main region or the page itself, by the context. Its width and
// height are read across a vertical area.
bool FObject::viewportSize(bool pageBased, ZuLength& width, ZuLength& height) const
{
    const FContext* context = getFContext();
    const Area* viewport = context ? context->getViewportLengthReferenceArea(pageBased) : nullptr;
    // On false, width and height are left as the caller passed them, so they must not be read.
    if (!viewport)
        return false;
    width = viewport->getIPDimRange().value;
    height = viewport->getBPDimRange().value;
    // In a vertical area the inline dimension runs down the page: an inline size of 800 and a
    // block size of 600 become a width of 600 and a height of 800.
    if (viewport->hasFlag(AreaFlag::WritingModeVertical))
        std::swap(width, height);
    return true;
}

// Grid units measure the reference area that the context is laying out in: a float's dimensions by its float
// rules, any other area's by its reference dimensions. Without such an area the value waits for a later pass.
ZuValue FObject::resolveGridUnits(const ZuValue& value, GridAxis axis) const
{
    const FContext* context = getFContext();
    Area* area = context ? context->m_currentArea.get() : nullptr;
    // The current area is used itself if it is of the right type; otherwise its containing
    // reference area is tried, and the cast below tests that one in turn.
    if (area && !zu_cast<AbsoluteReferenceArea>(area))
        area = area->getContainingReferenceArea();
    const auto* reference = zu_cast<AbsoluteReferenceArea>(area);
    if (!reference)
        return value;
    const bool floatArea = zu_cast<FloatReferenceArea>(reference) != nullptr;
    // Inline sizes are resolved against the start side and block sizes against the before side.
    // Any other axis is resolved against the start side, without the float rules even in a float.
    switch (axis) {
    case GridAxis::inlineProgression:
        return ZuValue(floatArea ? Floater(reference).getFloatDimensionX(value)
                                 : reference->resolveGrUnit(value, QmSide(QmSide_start), 0.0f, 0));
    case GridAxis::blockProgression:
        return ZuValue(floatArea ? Floater(reference).getFloatDimensionY(value)
                                 : reference->resolveGrUnit(value, QmSide(QmSide_before), 0.0f, 0));
    default:
        return ZuValue(reference->resolveGrUnit(value, QmSide(QmSide_start), 0.0f, 0));
    }
}

ZuLength FObject::pixelSize() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getCssPixelSize() : 0.75f;
}

ZuValue FObject::defaultFontSize() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getDefaultFontSize() : ZuValue();
}

// Maps the three width keywords to the widths in the settings. Null means either that there are no
// settings or that the keyword is another one, and the caller cannot tell which.
ZuValue FObject::borderWidthOption(ZuName keyword) const
{
    const QmSettings* settings = getSettings();
    if (!settings)
        return ZuValue();
    switch (keyword) {
    case ZuCommonNS::name::thin:
        return settings->getBorderThinWidth();
    case ZuCommonNS::name::medium:
        return settings->getBorderMediumWidth();
    case ZuCommonNS::name::thick:
        return settings->getBorderThickWidth();
    default:
        return ZuValue();
    }
}

double FObject::normalLineHeight() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getNormalLineHeight() : 1.2;
}

const icu::Locale& FObject::defaultLanguage() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getDefaultLanguage().getLocale() : icu::Locale::getRoot();
}

// NaN marks a width that is not known because there are no settings; defaultPageHeight does the
// same. It spreads through arithmetic, so it has to be tested before the length is used.
ZuLength FObject::defaultPageWidth() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getDefaultPageWidth() : std::nanf("");
}

ZuLength FObject::defaultPageHeight() const
{
    const QmSettings* settings = getSettings();
    return settings ? settings->getDefaultPageHeight() : std::nanf("");
}

// The error passed in is left unchanged: code and message go into a new one that carries this
// object's position. It is issued without an area, and dropped if there is no formatter.
void FObject::reportError(const ZuError& error) const
{
    Formatter* formatter = getFormatter();
    if (!formatter)
        return;
    // The evaluator words its own messages; the object adds its class and its place.
    ZuError located(error.getCode(), error.getMessage(), UnicodeString(u"GyrEngine::") + getTypeName(),
                    getSourceLineNumber(), getSourceColumnNumber(), {});
    formatter->issueError(located, nullptr, false);
}

} // namespace GyrEngine
