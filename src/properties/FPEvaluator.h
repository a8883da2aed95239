// FPEvaluator: turns the specified value of one property on one formatting object into its evaluated value.
//
// A specified value is most often text (an attribute, a cascaded declaration). The evaluator reads it as an
// expression (sums, products, unary signs, parentheses and function calls over numbers, keywords, strings and
// colours), evaluates units against the object (FPEvaluatorNumeric.cpp), keywords for the property
// (FPEvaluatorKeywords.cpp), functions (FPEvaluatorFunctions.cpp) and colours (FPEvaluatorColors.cpp), then applies
// the CSS-wide keywords. Space- and comma-separated lists are evaluated item by item.
//
// Evaluation never throws. A value that cannot be evaluated comes back as given (for the caller's value check to
// reject), or as the null value. Two inputs are refused outright, as invalid values reported here (10761, or
// 12813 through a CSS evaluator) with the null value as result: nesting of parentheses and calls deeper than
// s_maxDepth, and a division or remainder by zero.
//
// An evaluator is a small stack object for one caller and a few values; it takes nothing from the heap itself. The
// CSS side derives its own evaluator and replaces the virtual operations.
#pragma once

#include "common/ZuTokenizer.h"
#include "common/ZuValue.h"
#include "common/ZuWritingMode.h"
#include "engine/Errors.h"
#include "properties/FPEvaluatorContext.h"
#include "properties/FPName.h"

namespace GyrEngine {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuTokenizer;

class FPEvaluator
{
public:
    // The deepest nesting of parentheses and function calls that a value may have.
    static constexpr int s_maxDepth = 32;

    explicit FPEvaluator(const FPEvaluatorContext* fo) noexcept : m_fo(fo) {}
    FPEvaluator(const FPEvaluator&) = delete;
    FPEvaluator& operator=(const FPEvaluator&) = delete;

    virtual ~FPEvaluator() = default;
    // The evaluated value of `value` for `property`; `usedFunction`, when given, learns whether a recorded
    // function was called (never in this class).
    virtual ZuValue evalProperty(const ZuValue& value, FPName property, bool* usedFunction);
    virtual ZuTokenizer::TokenizerType getTokenizerType() const;
    // In CSS mode a name is compared lower-cased and without the vendor prefix.
    virtual ZuName toNormalizedName(ZuName name) const;
    virtual ZuName toNormalizeFunctionName(ZuName name) const;
    virtual ZuName toNormalizeCssEnumValue(ZuName name, FPName property) const;
    virtual bool isCSSEvaluator() const;
    virtual bool isCSSMode() const;
    virtual Formatter* getFormatter() const;
    virtual bool isRgbValue(const ZuValue& value) const;
    virtual QmSettings* getSettings() const;
    virtual ZuValue calcNumeric(const ZuValue& value, FPName property);
    virtual void setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2);
    virtual ZuName getPropertyNameForUser(ZuName name) const;
    virtual bool checkFuncParams(ZuName function, int count, ZuValue* args);
    virtual void pushFunctionInfo(ZuName function, int count, ZuValue* args);
    virtual void clearFunctionInfo();
    virtual bool hasFunctionInfo() const;
    virtual void decomposePropertyValue(FPName property, ZuValue& value, std::vector<ZuValue>* items, bool flag);
    // The code of the last error a derived evaluator recorded; None in this class.
    virtual QmEngineErrorCode getLastCSSErrorCode() const;

    // --- The grammar, level by level.
    ZuValue evalExpr(ZuTokenizer& tok, FPName property);
    ZuValue evalAdditiveExpr(ZuTokenizer& tok, FPName property);
    ZuValue evalMultiplicativeExpr(ZuTokenizer& tok, FPName property);
    ZuValue evalUnaryExpr(ZuTokenizer& tok, FPName property);
    ZuValue evalPrimaryExpr(ZuTokenizer& tok, FPName property);
    ZuValue evalPrimaryToken(const ZuValue& token, FPName property);

    // --- Functions (FPEvaluatorFunctions.cpp).
    // Reads the arguments after the '(' up to the matching ')' and answers the function's value.
    ZuValue evalFunctionCall(ZuName function, ZuTokenizer& tok, FPName property);
    bool isFunctionName(ZuName name) const;
    // The value as an enclosing calc() should see it: reparsed from its CSS text.
    ZuValue getFunctionValueForCalc(const ZuValue& value) const;

    // --- Numbers and units (FPEvaluatorNumeric.cpp). Never null `fo`.
    static ZuValue calcNumeric(const ZuValue& value, FPName property, const FPEvaluatorContext* fo);

    // --- Keywords (FPEvaluatorKeywords.cpp).
    ZuValue evalEnumerationToken(ZuName keyword, FPName property);
    // The colour that a colour name stands for, else the name as a keyword.
    static ZuValue evalSystemColor(ZuName name);
    ZuValue evalSystemFont(ZuName font, ZuName property) const;

    // --- Colours (FPEvaluatorColors.cpp).
    ZuValue evalRgb(int count, const ZuValue* args, bool alpha);
    ZuValue evalHsl(int count, const ZuValue* args, bool alpha);
    ZuValue evalCmyk(int count, const ZuValue* args, bool alpha);
    ZuValue evalIccColor(const ZuValue& r, const ZuValue& g, const ZuValue& b, ZuValue a4, ZuValue a5, ZuValue a6,
                         ZuValue a7, ZuValue a8, ZuValue a9, ZuValue a10);

    // The lower-case form of a name.
    static ZuName toLowerName(ZuName name);
    // The writing mode that a writing-mode value names, for font selection and sides; lr-tb for any other value.
    static ZuCommonNS::ZuWritingMode toWritingMode(const ZuValue& value);
    // The keyword of a writing mode; lr-tb for a code outside the eight.
    static ZuName toWritingModeName(ZuCommonNS::ZuWritingMode mode);

    int getDepth() const noexcept { return m_depth; }
    // Whether an expression read since the last call was refused outright (too deep, or a zero divisor).
    // evalProperty reports a refusal itself; a caller of evalExpr asks here and reports it. Clears the mark.
    bool takeRefusal() noexcept
    {
        const bool refused = m_refusal != Refusal::none;
        m_refusal = Refusal::none;
        return refused;
    }

protected:
    const FPEvaluatorContext* m_fo;

private:
    // Why a value was refused outright.
    enum class Refusal : std::uint8_t
    {
        none,
        tooDeep,
        zeroDivisor
    };

    // Raises the depth for a sub-expression or call and lowers it again, whatever the outcome.
    class Nesting;
    // Holds a function's name on the stack for the duration of its call.
    class FunctionScope;

    bool innermostFunctionIs(ZuName function) const noexcept
    {
        return m_functionCount > 0 && m_functionStack[m_functionCount - 1] == function;
    }
    bool enclosingFunctionIs(ZuName function) const noexcept
    {
        return m_functionCount > 1 && m_functionStack[m_functionCount - 2] == function;
    }
    bool takesList(FPName property) const noexcept;
    static bool takesNoArithmetic(FPName property) noexcept;
    bool startsListItem(const ZuTokenizer& tok, FPName property) const;
    ZuValue evalStringValue(const ZuValue& value, FPName property, bool listMode);
    ZuValue resolveWideKeyword(const ZuValue& result, FPName property);
    ZuValue correctForProperty(const ZuValue& value, ZuValue result, FPName property);
    ZuValue checkFloatKeywords(ZuValue result, FPName property);
    ZuValue multiply(ZuValue left, const ZuValue& right);
    ZuValue divide(ZuValue left, const ZuValue& right, bool remainder);
    void reportRefusal(const ZuValue& value, FPName property);
    void issueError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2);

    // --- Helpers of the function table (FPEvaluatorFunctions.cpp).
    struct Arguments;
    bool readArguments(ZuName function, ZuTokenizer& tok, FPName property, Arguments& args);
    ZuValue evalArgument(ZuName function, int index, ZuTokenizer& tok, FPName property);
    ZuValue applyFunction(ZuName function, Arguments& args, FPName property);
    ZuValue evalPropertyFunction(ZuName function, const Arguments& args, FPName property);
    ZuValue evalAttr(ZuName function, const Arguments& args, FPName property);
    ZuValue evalContent(const Arguments& args, FPName property);
    ZuValue evalSymbols(const Arguments& args);
    // rect() and inset(): the clip of the four sides, as inset() in XSL.
    ZuValue evalClipShape(ZuName function, const Arguments& args) const;
    // The repeat() of border parts and the transform and CSS-only functions are kept as their text.
    static ZuValue repeatAsText(const Arguments& args);
    static ZuValue functionAsText(ZuName function, const Arguments& args);
    static ZuValue readGradient(ZuTokenizer& tok);

    // --- Helpers of the keyword rules (FPEvaluatorKeywords.cpp).
    ZuValue evalFontSizeKeyword(ZuName keyword, FPName property);
    ZuValue evalFontWeightKeyword(ZuName keyword);
    ZuValue evalFontStretchKeyword(ZuName keyword);
    ZuValue evalTextAlignKeyword(ZuName keyword);
    ZuValue evalCaptionSideKeyword(ZuName keyword);
    ZuValue evalWritingModeKeyword(ZuName keyword, FPName property);
    ZuValue evalScriptKeyword(ZuName keyword);
    ZuValue evalLanguageKeyword(ZuName keyword);

    // --- Separation colours of rgb-icc (FPEvaluatorColors.cpp).
    ZuValue evalSeparation(const ZuColor* fallback, const ZuValue& colorant, const ZuValue& tint, const ZuValue* cmyk);

    int m_depth = 0;
    int m_functionCount = 0;
    Refusal m_refusal = Refusal::none;
    // Names of the calls being evaluated, innermost last; the depth cap bounds them.
    ZuName m_functionStack[s_maxDepth];
};

} // namespace GyrEngine
