// The CSS mode of the property evaluator: tokenizer, keywords, units, errors, function checks and records, and the
// splitting of values into a shorthand's parts.
#include "css/CSSEvaluator.h"

#include "css/CSSFuncParamChecker.h"
#include "engine/Formatter.h"
#include "properties/FPRefinerShorthandRules.h"
#include "settings/QmSettings.h"

namespace GyrEngine {

using ZuCommonNS::ZuError;
using ZuCommonNS::ZuUnitKind;
using ZuCommonNS::ZuUnitType;
using namespace FPNameHelper;

namespace {

// The size of one CSS pixel in points when no settings say otherwise.
constexpr float s_defaultPixelSize = 0.75f;

// Raw strings are text that still has to be evaluated; decomposePropertyValue takes other strings
// as finished values.
bool isRawText(const ZuValue& value)
{
    return value.isString() && value.getUnit() == ZuUnitType::rawString;
}

// Leaves the tokenizer before a token that the evaluator only peeked at, so that the next read starts there.
void rewindPeek(ZuTokenizer& tok)
{
    // Dropping the flag and moving back to the token's start makes the tokenizer scan it afresh,
    // so the next read may use a different token function from the one that peeked.
    if (tok.isPushBack()) {
        tok.setPushBack(false);
        tok.setPosition(tok.getLastTokenStart());
    }
}

// Kinds whose keywords CSS writes in any case and with the engine's vendor prefix.
bool normalisesKeywords(std::int32_t kind)
{
    return kind == FP_COMMON || kind == FP_CSS || kind == FP_EXTENSION || kind == FP_CSS_EXTENSION ||
           kind == FP_CSS_STANDARD || kind == FP_FO_STANDARD;
}

} // namespace

CSSEvaluator::CSSEvaluator(Formatter* formatter, const FPEvaluatorContext* element)
    : FPEvaluator(element), m_formatter(formatter)
{
}

ZuValue CSSEvaluator::evalProperty(const ZuValue& value, FPName property, bool* usedFunction)
{
    // Recorded before the base class evaluates, because calcNumeric and getPropertyNameForUser
    // consult it during that run. It stays set afterwards.
    m_currentProperty = property.getLocalName();
    return FPEvaluator::evalProperty(value, property, usedFunction);
}

ZuTokenizer::TokenizerType CSSEvaluator::getTokenizerType() const
{
    return ZuTokenizer::css;
}

ZuName CSSEvaluator::toNormalizeCssEnumValue(ZuName keyword, FPName property) const
{
    // Works on the by-value copy of the keyword; for a property of any other kind the keyword is
    // returned as written.
    if (normalisesKeywords(property.getType()))
        property.normalizeCssEnumValue(keyword);
    return keyword;
}

bool CSSEvaluator::isCSSEvaluator() const
{
    return true;
}

bool CSSEvaluator::isCSSMode() const
{
    return true;
}

Formatter* CSSEvaluator::getFormatter() const
{
    return m_formatter;
}

bool CSSEvaluator::isRgbValue(const ZuValue& value) const
{
    // A colour is packed into an integer in CSS.
    return value.isInteger() || (value.getKind() == ZuValue::Kind::integer && value.isColor());
}

QmSettings* CSSEvaluator::getSettings() const
{
    // The formatter's settings win over those of the element's context. With neither the result is
    // null, which calcNumeric covers with its default pixel size.
    if (m_formatter)
        return m_formatter->getSettings();
    return m_fo ? m_fo->getContextSettings() : nullptr;
}

// Turns absolute lengths into the engine's units while the value is evaluated, and leaves alone
// what needs the element to be resolved, such as percentages and relative lengths.
ZuValue CSSEvaluator::calcNumeric(const ZuValue& value, FPName property)
{
    // A packed colour must get out here as well, before its number could be treated as a measure.
    if (!value.isNumber() || value.isPlainNumber() || value.isColor())
        return value;
    const ZuUnitType unit = value.getUnit();
    if (unit == ZuUnitType::px) {
        const QmSettings* settings = getSettings();
        const float pixel = settings ? settings->getCssPixelSize() : s_defaultPixelSize;
        // Without settings 16px becomes 16 × 0.75 = 12 points.
        return ZuValue(ZuLength(static_cast<float>(value.getRealValue() * pixel)));
    }
    if (unit == ZuUnitType::percent) {
        // Arguments of functions are read without a property; only the property's own value is judged here.
        if (!m_currentProperty.isEmpty() && property.isResolved() && !property.has(FPF_PERCENTAGE))
            setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, getPropertyNameForUser(ZuName()).toString(),
                        value.toString());
        // The percentage is returned even when an error was just recorded; setCSSError does not
        // stop the evaluation.
        return value;
    }
    const ZuUnitKind kind = ZuCommonNS::getUnitKind(unit);
    if (kind == ZuUnitKind::relativeLength || kind == ZuUnitKind::flex)
        return value; // the element resolves them
    // The parameter is const and normalizeUnit works on the object it is called on, hence the
    // copy.
    ZuValue normalized = value;
    return normalized.normalizeUnit();
}

void CSSEvaluator::setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2)
{
    // One error is held at a time: a later one replaces it, and getLastCSSErrorCode reads the code
    // back from it.
    m_error = ZuError(toCode(code), Formatter::generateErrorMessage(code, UnicodeString(), arg1, arg2),
                      u"GyrEngine::CSSEvaluator");
}

ZuName CSSEvaluator::getPropertyNameForUser(ZuName name) const
{
    // A name set for messages wins over everything; next comes the argument, and the property
    // under evaluation serves when that is empty.
    if (!m_nameForMessages.isEmpty())
        return m_nameForMessages;
    return name.isEmpty() ? m_currentProperty : name;
}

bool CSSEvaluator::checkFuncParams(ZuName function, int count, ZuValue* args)
{
    // Names the offending argument, and is used as an index into args only for the invalidType
    // outcome.
    int failed = 0;
    switch (CSSFuncParamChecker::s_funcParamChcker.check(function, count, args, &failed)) {
    case CSSFuncParamChecker::Outcome::passed:
        return true;
    case CSSFuncParamChecker::Outcome::tooFew:
        setCSSError(QmEngineErrorCode::CssInsufficientFunctionParameter, function.toString(), UnicodeString());
        return false;
    case CSSFuncParamChecker::Outcome::tooMany:
        setCSSError(QmEngineErrorCode::CssTooManyFunctionParameters, function.toString(), UnicodeString());
        return false;
    case CSSFuncParamChecker::Outcome::invalidType:
        setCSSError(QmEngineErrorCode::CssInvalidFunctionParameterType, function.toString(), args[failed].toString());
        return false;
    }
    // Reached only if the outcome matches no case above, and then counts as a failed check.
    return false;
}

void CSSEvaluator::pushFunctionInfo(ZuName function, int count, ZuValue* args)
{
    FunctionInfo info;
    info.function = function;
    // The arguments are copied, so a record does not depend on the caller's array. Records pile up
    // over evaluations until clearFunctionInfo is called.
    info.arguments.assign(args, args + count);
    m_functions.push_back(std::move(info));
}

void CSSEvaluator::clearFunctionInfo()
{
    m_functions.clear();
}

bool CSSEvaluator::hasFunctionInfo() const
{
    return !m_functions.empty();
}

bool CSSEvaluator::hasFunction(ZuName function) const
{
    for (const FunctionInfo& info : m_functions)
        if (info.function == function)
            return true;
    return false;
}

QmEngineErrorCode CSSEvaluator::getLastCSSErrorCode() const
{
    return static_cast<QmEngineErrorCode>(m_error.getCode());
}

// Fills parts with the pieces of a shorthand's value, replacing what was in it. A list gives one
// part per item, a name or finished string is a single part, and anything else is turned into text
// and read token by token.
void CSSEvaluator::decomposePropertyValue(FPName property, ZuValue& value, std::vector<ZuValue>* parts,
                                          bool signedNumbers)
{
    if (!parts)
        return;
    parts->clear();
    // A list without items does not count here and goes on to the text reading below.
    if (value.isList() && value.getArrayCount() > 0) {
        for (int i = 0; i < value.getArrayCount(); ++i) {
            const ZuValue& item = value.getNthItem(i);
            if (!isRawText(item)) {
                parts->push_back(item);
                continue;
            }
            const ZuValue evaluated = evalProperty(item, property, nullptr);
            // An item whose evaluation gives nothing is kept as its raw text, so parts and items
            // stay matched one to one.
            parts->push_back(evaluated.isNull() ? item : evaluated);
        }
        return;
    }
    // Tokenizing a finished string would break it at its blanks, so it is passed on whole.
    if (value.isName() || (value.isString() && !isRawText(value))) {
        parts->push_back(value);
        return;
    }

    ZuTokenizer tok(value.toString(), getTokenizerType());
    for (;;) {
        ZuValue token = signedNumbers ? tok.nextTokenValueSigned() : tok.nextTokenValueFunc();
        if (token.isNull())
            return;
        if (!shorthand::isExprInSHProp(token, tok)) {
            parts->push_back(token);
            continue;
        }
        // evalExpr has to start at the token just read, hence the push back. It may in turn peek
        // at the token behind the expression, which rewindPeek gives back to the loop as the start
        // of the next part.
        tok.pushBack();
        const ZuValue result = evalExpr(tok, property);
        rewindPeek(tok);
        if (result.isNull())
            return; // an expression that gives nothing ends the parts
        // Raw text such as "solid red" stands for two parts and is split; text without a blank is
        // one part.
        if (isRawText(result) && result.getStringValue().indexOf(u' ') >= 0)
            addExpressionParts(property, result.getStringValue(), *parts);
        else
            parts->push_back(result);
    }
}

// An expression that gave text with blanks: its tokens are parts of their own, expressions among them evaluated.
void CSSEvaluator::addExpressionParts(FPName property, const UnicodeString& text, std::vector<ZuValue>& parts)
{
    ZuTokenizer pieces(text, getTokenizerType());
    for (;;) {
        ZuValue piece = pieces.nextTokenValue(false);
        if (piece.isNull())
            return;
        if (shorthand::isExprInSHProp(piece, pieces)) {
            pieces.pushBack();
            piece = evalExpr(pieces, property);
            rewindPeek(pieces);
            // Ends only this text: the pieces already added stay, and decomposePropertyValue goes
            // on with its next token.
            if (piece.isNull())
                return;
        }
        // The result of an expression is added as it is here, so text with blanks is not split a
        // second time.
        parts.push_back(piece);
    }
}

} // namespace GyrEngine
