// CSSEvaluator: the property evaluator in CSS mode.
//
// The generic evaluator reads and computes the value; this class answers its questions the CSS way: the CSS
// tokenizer, keywords normalised to the form the property lists, numbers kept for the element to resolve (px
// converted to points by the pixel size), errors kept in an error object rather than reported, function calls
// checked against the table of CSSFuncParamChecker and recorded, and values split into the parts of a shorthand.
//
// The validator makes one per declaration, without a formatting object; the cascade makes one for an element's
// content, counters, page names, named strings and bookmark labels. A small stack object for one caller.
#pragma once

#include "common/ZuError.h"
#include "properties/FPEvaluator.h"

#include <vector>

namespace GyrEngine {

class CSSEvaluator : public FPEvaluator
{
public:
    // One evaluated call: the function and copies of its arguments.
    struct FunctionInfo
    {
        ZuName function;
        std::vector<ZuValue> arguments;
    };

    explicit CSSEvaluator(Formatter* formatter, const FPEvaluatorContext* element = nullptr);

    ZuValue evalProperty(const ZuValue& value, FPName property, bool* usedFunction) override;
    ZuTokenizer::TokenizerType getTokenizerType() const override;
    ZuName toNormalizeCssEnumValue(ZuName keyword, FPName property) const override;
    bool isCSSEvaluator() const override;
    bool isCSSMode() const override;
    Formatter* getFormatter() const override;
    bool isRgbValue(const ZuValue& value) const override;
    QmSettings* getSettings() const override;
    ZuValue calcNumeric(const ZuValue& value, FPName property) override;
    void setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2) override;
    ZuName getPropertyNameForUser(ZuName name) const override;
    bool checkFuncParams(ZuName function, int count, ZuValue* args) override;
    void pushFunctionInfo(ZuName function, int count, ZuValue* args) override;
    void clearFunctionInfo() override;
    bool hasFunctionInfo() const override;
    // Splits a value into its parts: a list item by item, raw text token by token with each expression evaluated
    // ("10px - 2px" is one part); `signedNumbers` lets a sign bind to its number ("10px -2px" is two parts).
    void decomposePropertyValue(FPName property, ZuValue& value, std::vector<ZuValue>* parts,
                                bool signedNumbers) override;
    QmEngineErrorCode getLastCSSErrorCode() const override;

    // Whether a call of the function was recorded.
    bool hasFunction(ZuName function) const;
    const std::vector<FunctionInfo>& getFunctionInfo() const { return m_functions; }
    const ZuCommonNS::ZuError& getError() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    // The name that messages give the property (the declaration's name, a shorthand's for its longhands).
    void setNameForMessages(ZuName name) { m_nameForMessages = name; }

private:
    void addExpressionParts(FPName property, const UnicodeString& text, std::vector<ZuValue>& parts);

    Formatter* m_formatter;
    std::vector<FunctionInfo> m_functions;
    ZuCommonNS::ZuError m_error;
    ZuName m_currentProperty;
    ZuName m_nameForMessages;
};

} // namespace GyrEngine
