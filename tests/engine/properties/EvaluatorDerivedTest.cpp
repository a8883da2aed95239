// What a derived evaluator (the CSS side's) sees: its errors, its argument checks and the calls it records.
#include "EvaluatorTestObject.h"

namespace GyrEngine::testing {
namespace {

// Drives FPEvaluator through subclasses that override its virtual hooks, to show what each
// evaluation hands to them and how their answers steer the result. RecordingEvaluator keeps the
// errors and function names it receives and answers questions about them from the same two lists.
// The reports grow until a test clears them, whereas the calls are emptied through
// clearFunctionInfo, which the evaluator invokes between evaluations. ObjectlessEvaluator builds
// on this with a null formatting object, so it also replaces the operations that would read one.
class RecordingEvaluator : public FPEvaluator
{
public:
    using FPEvaluator::FPEvaluator;

    // One reported error with its arguments as UTF-8. The defaulted equality lets a test compare a
    // whole list at once, its order included.
    struct Report
    {
        QmEngineErrorCode code;
        std::string arg1;
        std::string arg2;
        friend bool operator==(const Report&, const Report&) = default;
    };
    std::vector<Report> reports;
    std::vector<ZuName> calls;
    // While true, checkFuncParams turns down any call, whatever its arguments are.
    bool refuseCalls = false;

    bool isCSSEvaluator() const override { return true; }
    void setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2) override
    {
        reports.push_back({code, utf8(arg1), utf8(arg2)});
    }
    // Read from the reports, so a test that clears them also resets the last error to None.
    QmEngineErrorCode getLastCSSErrorCode() const override
    {
        return reports.empty() ? QmEngineErrorCode::None : reports.back().code;
    }
    // A fixed answer, so the expected reports do not depend on the property. Finding "prop" in a
    // report shows that the property name passed through this hook.
    ZuName getPropertyNameForUser(ZuName) const override { return ZuName(UnicodeString(u"prop")); }
    bool checkFuncParams(ZuName, int, ZuValue*) override { return !refuseCalls; }
    void pushFunctionInfo(ZuName function, int, ZuValue*) override { calls.push_back(function); }
    void clearFunctionInfo() override { calls.clear(); }
    bool hasFunctionInfo() const override { return !calls.empty(); }
    // Splits a value at its blanks into keywords.
    void decomposePropertyValue(FPName, ZuValue& value, std::vector<ZuValue>* items, bool) override
    {
        // A null token marks the end of the text. Items are appended to the caller's list, which
        // must not be null.
        ZuTokenizer tok(value.toString(), ZuTokenizer::css);
        for (ZuValue item = tok.nextTokenValue(); !item.isNull(); item = tok.nextTokenValue())
            items->push_back(item);
    }
};

using Report = RecordingEvaluator::Report;

TEST(EvaluatorDerived, ReportsWhatThePlainEvaluatorLeavesToTheCheck)
{
    TestObject object;
    object.css = true;
    const FPName marginTop(name::margin_top, true);
    RecordingEvaluator evaluator(&object);

    // For an XSL object the same text comes back unevaluated. Here the value is null, and the
    // report carries the whole text.
    EXPECT_TRUE(evaluator.evalProperty(raw(u"1pt 2pt"), marginTop, nullptr).isNull());
    EXPECT_EQ((std::vector{Report{QmEngineErrorCode::CssInvalidPropertyValue, "prop", "1pt 2pt"}}), evaluator.reports);

    evaluator.reports.clear();
    // An unknown function is reported by its name alone; its arguments are not part of the report.
    evaluator.evalProperty(raw(u"bogus(1pt)"), marginTop, nullptr);
    EXPECT_EQ((std::vector{Report{QmEngineErrorCode::CssUnknownFunction, "bogus", ""}}), evaluator.reports);

    evaluator.reports.clear();
    // The margin property does take several values, but not separated by a comma, so the report
    // names the comma and not the whole text.
    EXPECT_TRUE(evaluator.evalProperty(raw(u"1pt, 2pt"), FPName(name::margin, true), nullptr).isNull());
    EXPECT_EQ((std::vector{Report{QmEngineErrorCode::CssInvalidPropertyValue, "prop", ","}}), evaluator.reports);

    // A colour function that fails is reported once more with the whole value.
    evaluator.reports.clear();
    EXPECT_TRUE(evaluator.evalProperty(raw(u"rgb(1, 2)"), FPName(name::color, true), nullptr).isNull());
    EXPECT_EQ((std::vector{Report{QmEngineErrorCode::CssInvalidColor, "", ""},
                           Report{QmEngineErrorCode::CssInvalidColor, "rgb(1, 2)", ""}}),
              evaluator.reports);

    // Keywords are compared in lower case and without the vendor prefix.
    EXPECT_EQ("inherit", textOf(evaluator.evalPrimaryToken(keyword(u"INHERIT"), marginTop)));
    EXPECT_EQ(ZuName(name::calc), evaluator.toNormalizeFunctionName(ZuName(UnicodeString(u"-zu-CALC"))));
}

TEST(EvaluatorDerived, RecordsAndChecksCalls)
{
    TestObject object;
    object.css = true;
    RecordingEvaluator evaluator(&object);
    bool used = false;
    // A call is recorded once its arguments have been evaluated, so the inner abs comes before the
    // outer max.
    evaluator.evalProperty(raw(u"max(1pt, abs(-2pt))"), FPName(name::margin_top, true), &used);
    EXPECT_TRUE(used);
    EXPECT_EQ((std::vector{ZuName(name::abs), ZuName(name::max)}), evaluator.calls);

    // Just the gradient is listed although the test clears nothing: abs and max from the
    // evaluation before are gone.
    evaluator.evalProperty(raw(u"linear-gradient(red, blue)"), FPName(name::background_image, true), &used);
    EXPECT_EQ(std::vector{ZuName(name::linear_gradient)}, evaluator.calls);

    evaluator.refuseCalls = true;
    EXPECT_TRUE(evaluator.evalProperty(raw(u"max(1pt, 2pt)"), FPName(name::margin_top, true), nullptr).isString())
        << "a refused call has no value";
}

TEST(EvaluatorDerived, FloatKeywordsComeOnePerGroup)
{
    TestObject object;
    object.css = true;
    RecordingEvaluator evaluator(&object);
    const FPName floating(name::float_, true);
    // One keyword is horizontal and the other vertical, so they belong to different groups and may
    // stand together.
    EXPECT_FALSE(evaluator.evalProperty(raw(u"left top"), floating, nullptr).isNull());
    EXPECT_TRUE(evaluator.reports.empty());

    // Both keywords are horizontal. The first is accepted and the second, which clashes with it,
    // is the one reported.
    EXPECT_TRUE(evaluator.evalProperty(raw(u"left right"), floating, nullptr).isNull());
    EXPECT_EQ((std::vector{Report{QmEngineErrorCode::CssInvalidPropertyValue, "prop", "right"}}), evaluator.reports);

    evaluator.reports.clear();
    EXPECT_TRUE(evaluator.evalProperty(raw(u"center none"), floating, nullptr).isNull()) << "no side";
    // Only the number of reports is checked, not which keyword it names.
    EXPECT_EQ(1u, evaluator.reports.size());
}

// The CSS side's evaluator has no formatting object; it replaces the operations that would read one.
class ObjectlessEvaluator : public RecordingEvaluator
{
public:
    ObjectlessEvaluator() : RecordingEvaluator(nullptr) {}
    bool isCSSMode() const override { return true; }
    Formatter* getFormatter() const override { return nullptr; }
    QmSettings* getSettings() const override { return nullptr; }
    // Converts units without asking for any reference value: 1in becomes 72pt, while 1em stays
    // 1em. The argument is const, so a copy is normalised.
    ZuValue calcNumeric(const ZuValue& value, FPName) override { return ZuValue(value).normalizeUnit(); }
};

TEST(EvaluatorDerived, WithoutAFormattingObjectNothingIsAsked)
{
    ObjectlessEvaluator evaluator;
    // The expected text is what textOf makes of the result; "null" stands for a value that could
    // not be had.
    struct Case
    {
        const char* property;
        const char16_t* text;
        const char* expected;
    };
    // Absolute lengths are computed, 72pt + 2pt giving 74pt. Keywords and units that depend on an
    // object stay as written for later, and the functions listed last give null instead of
    // touching the missing object.
    const Case cases[] = {
        {"margin-top", u"1in + 2pt", "74pt"},  {"margin-top", u"1em", "1em"},
        {"margin-top", u"inherit", "inherit"}, {"font-size", u"larger", "larger"},
        {"font-size", u"x-small", "x-small"},  {"border-top-width", u"thin", "thin"},
        {"line-height", u"normal", "normal"},  {"page-height", u"auto", "auto"},
        {"language", u"none", "none"},         {"margin-top", u"from-parent()", "null"},
        {"content", u"counter(c)", "null"},    {"content", u"symbols('a')", "null"},
        {"width", u"calc(10pt * 2)", "null"},
    };
    for (const Case& c : cases) {
        const FPName property(ZuName(UnicodeString::fromUTF8(c.property)), true);
        // evalExpr is called on a tokenizer directly, so these cases bypass evalProperty. The
        // colour after the loop takes the way through evalProperty.
        ZuTokenizer tok(UnicodeString(c.text), ZuTokenizer::css);
        EXPECT_EQ(c.expected, textOf(evaluator.evalExpr(tok, property))) << c.property;
    }
    // A colour function needs nothing from an object, so it is evaluated in full.
    EXPECT_EQ(ZuColor::fromRGB(1, 2, 3),
              evaluator.evalProperty(raw(u"rgb(1, 2, 3)"), FPName(name::color, true), nullptr).getColorValue());
}

} // namespace
} // namespace GyrEngine::testing
