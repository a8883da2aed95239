// FPEvaluatorContext: what the property evaluator asks of the formatting object whose property it evaluates.
//
// The evaluator needs inherited, initial and specified values, the from-functions, counters and generated text, the
// font, the percentage reference of a property, the viewport and grid of the current page, and the few formatter
// options behind keyword values. The formatting-object base implements this interface, each operation forwarding to
// its own (the names differ from FObject's so that none hides or clashes with another); a test implements it with
// fixed answers. Every operation answers the null value (or NaN, or null) where the object has nothing to give, and
// none throws.
//
// Properties are named by FPName; values are ZuValues as the property store keeps them (lengths in points).
#pragma once

#include "common/ZuLength.h"
#include "common/ZuValue.h"
#include "properties/FPName.h"

#include <unicode/locid.h>
#include <vector>

namespace ZuCommonNS {
class ZuError;
}
namespace GyrFont {
class QmFont;
class QmFontManager;
} // namespace GyrFont

namespace GyrEngine {

using ZuCommonNS::ZuLength;

class Formatter;
class QmSettings;

class FPEvaluatorContext
{
public:
    // The axis along which a value in grid units is measured.
    enum class GridAxis
    {
        inlineProgression,
        blockProgression,
        other
    };

    // One symbol of an anonymous counter style made by symbols(): a text, or the URI of an image.
    struct CounterSymbol
    {
        UnicodeString text;
        bool isImage = false;
    };
    // An anonymous counter style as symbols() describes it. The fixed parts are those of every such style.
    struct AnonymousCounterStyle
    {
        ZuName system;
        std::vector<CounterSymbol> symbols;
        UnicodeString prefix;
        UnicodeString suffix = u" ";
        ZuName fallback; // decimal
        UnicodeString negative = u"-";
        int padLength = 0;
        int firstSymbolValue = 1;
    };

    virtual ~FPEvaluatorContext() = default;

    // --- The object and its place in the tree.
    virtual bool isCSSElement() const = 0;
    virtual bool isRootObject() const = 0;
    // A CSS element that stands for a pseudo-element (a before or after box).
    virtual bool isPseudoElement() const = 0;
    // The parent node when it is a formatting object; null otherwise.
    virtual const FPEvaluatorContext* getParentContext() const = 0;
    // The root of the formatting-object tree (the object itself when it is the root).
    virtual const FPEvaluatorContext* getRootContext() const = 0;
    virtual Formatter* getContextFormatter() const = 0;
    virtual QmSettings* getContextSettings() const = 0;
    // The writing mode the object keeps: the two-bit code of its inline direction (2 set: vertical, 1 set: right
    // to left), as ZuWritingMode's isVertical and isRightToLeft read it.
    virtual int getContextWritingMode() const = 0;

    // --- Property values.
    virtual bool specifiesProperty(FPName property) const = 0;
    // The computed value, asked on behalf of `requester` (null: none).
    virtual ZuValue computedValue(FPName property, const FPEvaluatorContext* requester) const = 0;
    virtual ZuValue inheritedValue(FPName property) const = 0;
    virtual ZuValue initialValue(FPName property) const = 0;
    virtual ZuValue valueFromParent(FPName property, const FPEvaluatorContext* parent) const = 0;
    virtual ZuValue nearestSpecifiedValue(FPName property) const = 0;
    virtual ZuValue pageMasterRegionValue(FPName property) const = 0;
    virtual ZuValue tableColumnValue(FPName property) const = 0;
    virtual ZuValue mergedValues(FPName property) const = 0;
    // The value that a percentage of the property is taken of; the null value when there is none yet.
    virtual ZuValue percentageReference(FPName property) const = 0;
    // Tells the object that a property fell back on a formatter option (warning 11147 when the options ask for it).
    virtual void reportUnspecified(FPName property) const = 0;

    // --- Lists, tables, counters and generated text.
    virtual ZuValue bodyStartValue() const = 0;
    virtual ZuValue labelEndValue() const = 0;
    virtual ZuValue proportionalColumnWidthOf(const ZuValue& factor) const = 0;
    virtual UnicodeString counterText(const ZuValue& name, ZuName style) const = 0;
    virtual UnicodeString countersText(const ZuValue& name, const UnicodeString& separator, ZuName style) const = 0;
    virtual UnicodeString targetCounterText(const ZuValue& target, ZuName name, ZuName style) const = 0;
    virtual UnicodeString targetCountersText(const ZuValue& target, ZuName name, const UnicodeString& separator,
                                             ZuName style) const = 0;
    virtual ZuValue targetTextValue(const ZuValue& target, const ZuValue& which) const = 0;
    virtual ZuValue stringValue(const ZuValue& name, const ZuValue& which) const = 0;
    virtual ZuValue leaderValue(const ZuValue& pattern) const = 0;
    virtual ZuValue attrValue(ZuName attribute, const ZuValue& type, const ZuValue& fallback,
                              ZuName ancestor) const = 0;
    // The text content of a CSS element (content()); the empty text for other objects.
    virtual UnicodeString selfText() const = 0;
    // Registers the style with the formatter and answers the name it is kept under; the empty name when there is
    // no formatter.
    virtual ZuName registerCounterStyle(const AnonymousCounterStyle& style) const = 0;

    // --- Fonts and sizes.
    virtual ZuLength objectFontSize() const = 0;
    // The object's font (script none, the default locale, no character, no fallback); null when there is none.
    virtual const GyrFont::QmFont* objectFont() const = 0;
    virtual GyrFont::QmFontManager* objectFontManager() const = 0;
    // font-size-adjust as a number; NaN when unset.
    virtual double fontSizeAdjust() const = 0;
    // The font size of the initial letters that carry this object, once computed; NaN otherwise.
    virtual ZuLength initialLettersFontSize() const = 0;

    // --- The page: viewport and grid.
    // The width and height of the viewport area (the page-level one when `pageBased`), exchanged for a vertical
    // one; false when the context has no such area.
    virtual bool viewportSize(bool pageBased, ZuLength& width, ZuLength& height) const = 0;
    // The points that a value in grid units stands for in the current reference area along the axis; the value
    // unchanged when no absolute reference area encloses the current area.
    virtual ZuValue resolveGridUnits(const ZuValue& value, GridAxis axis) const = 0;

    // --- Formatter options behind keyword values.
    virtual ZuLength pixelSize() const = 0;
    virtual ZuValue defaultFontSize() const = 0;
    // The width that "thin", "medium" or "thick" stands for.
    virtual ZuValue borderWidthOption(ZuName keyword) const = 0;
    virtual double normalLineHeight() const = 0;
    virtual const icu::Locale& defaultLanguage() const = 0;
    virtual ZuLength defaultPageWidth() const = 0;
    virtual ZuLength defaultPageHeight() const = 0;

    // --- Reports: adds the object's location and hands the error to the formatter.
    virtual void reportError(const ZuCommonNS::ZuError& error) const = 0;
};

} // namespace GyrEngine
