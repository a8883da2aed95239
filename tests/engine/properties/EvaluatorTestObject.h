// A formatting object for evaluator tests: every answer is a field the test sets, and every report is kept.
#pragma once

#include "Utf8.h"
#include "common/ZuError.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "engine/Errors.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace GyrEngine::testing {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuUnitType;
namespace name = ZuCommonNS::name;

// Wraps text as a rawString value, the form evaluate() hands to evalProperty for parsing. The
// hooks below return the same form when their answer is text, and tagged() builds its markers with
// it.
inline ZuValue raw(const char16_t* text)
{
    return ZuValue(UnicodeString(text), ZuUnitType::rawString);
}

// A bare ZuLength number counts as points, so pt(12) is written "12pt". The double is narrowed to
// float on the way.
inline ZuValue pt(double points)
{
    return ZuValue(ZuLength(static_cast<float>(points)));
}

// A name value stands for a keyword that is already evaluated, so tests use it for computed and
// inherited entries, while raw() is for text still to be evaluated.
inline ZuValue keyword(const char16_t* text)
{
    return ZuValue(ZuName(UnicodeString(text)));
}

// The overrides are const, so whatever they record goes into mutable members. One object can serve
// many evaluations, and its records then pile up until the object is gone.
class TestObject : public FPEvaluatorContext
{
public:
    using Values = std::map<std::uint32_t, ZuValue>;

    // --- What the test sets.
    bool css = false;
    // This flag and the parent chain are independent: getRootContext() follows only the parent
    // pointers. A test that needs a root therefore sets the flag and also links the other objects
    // to it.
    bool root = false;
    bool pseudo = false;
    // The pointer is not owned, so the parent has to live as long as any evaluation on the child.
    TestObject* parent = nullptr;
    // 0 is the left-to-right, top-to-bottom case; the tests use 1 for right-to-left and 2 for
    // tb-rl.
    int writingMode = 0;
    ZuLength fontSize = 10;
    // NaN means that no adjustment is given. At a font size of 10pt, 1ex is then 5pt, while an
    // adjust of 0.4 makes it 4pt.
    double adjust = std::numeric_limits<double>::quiet_NaN();
    // NaN means that there are no initial letters, and 1ilem then equals the object's font size.
    ZuLength initialLettersSize = std::numeric_limits<float>::quiet_NaN();
    Values explicitValues; // hasExplicitProperty; also what a child's fromParent reads
    Values computed;
    Values inherited;
    Values initial;
    // A property without an entry here answers null, and its percentage stays a percentage.
    Values percentageReferences;
    bool hasViewport = true;
    // The two sides differ so that vmin and vmax can be told apart: 10vmin is 40pt and 10vmax is
    // 60pt.
    ZuLength viewportWidth = 400, viewportHeight = 600;
    ZuLength pageWidth = 595, pageHeight = 842;
    // The length of one px, so 4px comes to 3pt.
    ZuLength pixel = 0.75f;
    ZuValue defaultSize = ZuValue(ZuLength(12));
    double lineHeightFactor = 1.2;
    icu::Locale language = icu::Locale("en", "US");
    UnicodeString ownText;
    GyrFont::QmFontManager* fonts = nullptr;
    const GyrFont::QmFont* font = nullptr;
    ZuName registeredStyleName;

    // --- What the object was told.
    mutable std::vector<std::uint32_t> errors;
    mutable std::vector<std::uint32_t> unspecified;
    mutable std::vector<AnonymousCounterStyle> counterStyles;
    mutable std::vector<ZuValue> counterNames;
    // One entry for each call of resolveGridUnits, so an unchanged size shows that the evaluator
    // did not ask.
    mutable std::vector<FPEvaluatorContext::GridAxis> gridAxes;

    // An unset property reads as NULL_VALUE, so a test fills in only the entries its case depends
    // on. The key is the ID of the property's full name.
    static const ZuValue& find(const Values& values, FPName property)
    {
        const auto found = values.find(property.toName().getID());
        return found == values.end() ? ZuValue::NULL_VALUE : found->second;
    }
    // A later call replaces the earlier value, which lets a loop reuse one object for several
    // rows.
    static void set(Values& values, FPName property, const ZuValue& value)
    {
        values[property.toName().getID()] = value;
    }

    bool isCSSElement() const override { return css; }
    bool isRootObject() const override { return root; }
    bool isPseudoElement() const override { return pseudo; }
    const FPEvaluatorContext* getParentContext() const override { return parent; }
    // Walks up to the object without a parent; an object standing alone is its own root.
    const FPEvaluatorContext* getRootContext() const override
    {
        const TestObject* object = this;
        while (object->parent)
            object = object->parent;
        return object;
    }
    Formatter* getContextFormatter() const override { return nullptr; }
    QmSettings* getContextSettings() const override { return nullptr; }
    int getContextWritingMode() const override { return writingMode; }

    // An entry holding a null value counts as not specified, just like a missing one.
    bool specifiesProperty(FPName property) const override { return !find(explicitValues, property).isNull(); }
    // The context argument is ignored, so the answer comes from this object's own map whoever the
    // evaluator asks for.
    ZuValue computedValue(FPName property, const FPEvaluatorContext*) const override
    {
        return find(computed, property);
    }
    ZuValue inheritedValue(FPName property) const override { return find(inherited, property); }
    ZuValue initialValue(FPName property) const override { return find(initial, property); }
    // The parent's own value, or a marker when none is given.
    ZuValue valueFromParent(FPName property, const FPEvaluatorContext* given) const override
    {
        // A null context passes this check. Any other context than the real parent shows up in the
        // result as the marker text.
        if (given && given != parent)
            return raw(u"wrong parent");
        // Reads what was specified on the parent, not its computed or inherited maps.
        return parent ? find(parent->explicitValues, property) : ZuValue::NULL_VALUE;
    }
    // This hook and the next three answer with their own word and the property's name, so a result
    // shows both which hook was reached and for which property.
    ZuValue nearestSpecifiedValue(FPName property) const override { return tagged(u"nearest", property); }
    ZuValue pageMasterRegionValue(FPName property) const override { return tagged(u"region", property); }
    ZuValue tableColumnValue(FPName property) const override { return tagged(u"column", property); }
    ZuValue mergedValues(FPName property) const override { return tagged(u"merged", property); }
    ZuValue percentageReference(FPName property) const override { return find(percentageReferences, property); }
    void reportUnspecified(FPName property) const override { unspecified.push_back(property.toName().getID()); }

    // The fixed lengths here and in labelEndValue differ, so a result tells which of the two was
    // used.
    ZuValue bodyStartValue() const override { return pt(36); }
    ZuValue labelEndValue() const override { return pt(20); }
    // Ten points for each unit of the factor, so a factor of 3 gives 30pt.
    ZuValue proportionalColumnWidthOf(const ZuValue& factor) const override { return pt(10) * factor; }
    UnicodeString counterText(const ZuValue& counterName, ZuName style) const override
    {
        // The returned text depends only on the style, so the counter's name is recorded for the
        // test to check separately.
        counterNames.push_back(counterName);
        return style == name::lower_roman ? u"iv" : u"4";
    }
    UnicodeString countersText(const ZuValue&, const UnicodeString& separator, ZuName) const override
    {
        return UnicodeString(u"1") + separator + u"2";
    }
    UnicodeString targetCounterText(const ZuValue&, ZuName, ZuName) const override { return u"7"; }
    UnicodeString targetCountersText(const ZuValue&, ZuName, const UnicodeString& separator, ZuName) const override
    {
        return UnicodeString(u"3") + separator + u"7";
    }
    ZuValue targetTextValue(const ZuValue&, const ZuValue&) const override { return raw(u"Chapter"); }
    ZuValue stringValue(const ZuValue&, const ZuValue&) const override { return raw(u"Running head"); }
    ZuValue leaderValue(const ZuValue& pattern) const override { return pattern; }
    // Only the width attribute exists, and it answers with text rather than a length. Any other
    // attribute yields the fallback, and type and fallback are kept for the test in both cases.
    ZuValue attrValue(ZuName attribute, const ZuValue& type, const ZuValue& fallback, ZuName) const override
    {
        lastAttrType = type;
        lastAttrFallback = fallback;
        return attribute == name::width ? raw(u"12pt") : fallback;
    }
    UnicodeString selfText() const override { return ownText; }
    // Keeps a copy of each style and answers with the one name the test chose, which is empty by
    // default.
    ZuName registerCounterStyle(const AnonymousCounterStyle& style) const override
    {
        counterStyles.push_back(style);
        return registeredStyleName;
    }

    ZuLength objectFontSize() const override { return fontSize; }
    const GyrFont::QmFont* objectFont() const override { return font; }
    GyrFont::QmFontManager* objectFontManager() const override { return fonts; }
    double fontSizeAdjust() const override { return adjust; }
    ZuLength initialLettersFontSize() const override { return initialLettersSize; }

    // Both sizes are written even when there is no viewport; only the returned flag says whether
    // they count.
    bool viewportSize(bool pageBased, ZuLength& width, ZuLength& height) const override
    {
        width = pageBased ? pageWidth : viewportWidth;
        height = pageBased ? pageHeight : viewportHeight;
        return hasViewport;
    }
    // 100pt per grid unit inline, 10pt in the block direction, 1pt otherwise.
    ZuValue resolveGridUnits(const ZuValue& value, GridAxis axis) const override
    {
        gridAxes.push_back(axis);
        // The three factors differ so that the length reveals the axis: 2gr is 200pt inline, 20pt
        // in the block direction and 2pt elsewhere.
        const double factor = axis == GridAxis::inlineProgression ? 100 : axis == GridAxis::blockProgression ? 10 : 1;
        return pt(value.getRealValue() * factor);
    }

    ZuLength pixelSize() const override { return pixel; }
    ZuValue defaultFontSize() const override { return defaultSize; }
    ZuValue borderWidthOption(ZuName width) const override
    {
        // Any name other than thin and medium gets the width of thick, 2pt.
        return pt(width == name::thin ? 0.5 : width == name::medium ? 1 : 2);
    }
    double normalLineHeight() const override { return lineHeightFactor; }
    const icu::Locale& defaultLanguage() const override { return language; }
    ZuLength defaultPageWidth() const override { return pageWidth; }
    ZuLength defaultPageHeight() const override { return pageHeight; }

    // Only the code is kept, in the order of the reports and with repeats, so comparing the whole
    // vector also checks how many there were.
    void reportError(const ZuError& error) const override { errors.push_back(error.getCode()); }

    mutable ZuValue lastAttrType;
    mutable ZuValue lastAttrFallback;

private:
    // Builds a marker such as "nearest font-size".
    static ZuValue tagged(const char16_t* tag, FPName property)
    {
        UnicodeString text(tag);
        text += u' ';
        text += property.toName().toString();
        // raw() reads up to a terminating null, which getTerminatedBuffer guarantees. It copies
        // the characters, so the result does not depend on the local string.
        return raw(text.getTerminatedBuffer());
    }
};

// Turns an engine error into the number form that the errors vector holds.
inline std::uint32_t code(QmEngineErrorCode error)
{
    return toCode(error);
}

// The value of a text for a property on an object.
inline ZuValue evaluate(const TestObject& object, FPName property, const char16_t* text)
{
    // A fresh evaluator for every call, so only the object carries anything from one evaluation to
    // the next.
    FPEvaluator evaluator(&object);
    return evaluator.evalProperty(raw(text), property, nullptr);
}

// The value's text as a document would write it, or "null".
inline std::string textOf(const ZuValue& value)
{
    return value.isNull() ? std::string("null") : utf8(value.toValueText());
}

// One value evaluated for one property, and its expected text: the result's as a document writes it, or the given
// text again when it stays unevaluated (text results are compared as plain text).
struct Case
{
    const char* what;
    // A reference, so the named property has to outlive the row.
    const FPName& property;
    const char16_t* text;
    const char* expected;
};

// The checks are not fatal: a failing row prints its description and the remaining rows still run.
inline void expectAll(const TestObject& object, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const ZuValue result = evaluate(object, c.property, c.text);
        EXPECT_EQ(c.expected, result.isString() ? utf8(result.toString()) : textOf(result)) << c.what;
    }
}

} // namespace GyrEngine::testing
