// CalcFuncResolver: the value of one calc() expression, outside any property.
//
// The gradient images and the transform functions of areas size their lengths with it: the caller sets the
// expression, the base that one unit of each relative unit stands for (for a percentage, what 100% stands for) and,
// to get the result as a percentage, the absolute base it is a share of. resolve answers the value, or the null
// value for anything it cannot compute: a syntax error, an unknown identifier, a missing base, units that do not
// combine, a division by zero, text after the expression, nesting deeper than s_maxDepth. It reports nothing. A
// small stack object.
#pragma once

#include "common/ZuTokenizer.h"
#include "common/ZuValue.h"

#include <map>

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuTokenizer;
using ZuCommonNS::ZuUnitType;
using ZuCommonNS::ZuValue;

class FObject;

class CalcFuncResolver
{
public:
    // The deepest nesting of parentheses and calls, as in property values.
    static constexpr int s_maxDepth = 32;

    // `fo`, when given, is the object whose attributes attr() reads.
    explicit CalcFuncResolver(const FObject* fo = nullptr) : m_fo(fo) {}

    void setCalcSentense(const UnicodeString& expression) { m_expression = expression; }
    void setBaseAbsoluteValue(const ZuValue& base) { m_absoluteBase = base; }
    // The value one unit of `unit` stands for; for the plain-number unit, numbers become relative too.
    void setBaseRelativeValue(ZuUnitType unit, const ZuValue& base);
    // Forgets the relative bases; numbers stay relative once made so.
    void clearRelativeValueToAbsoluteValueMap() { m_relativeBases.clear(); }

    // The expression's value; with `percent`, expressed as a percentage of the absolute base.
    ZuValue resolve(bool percent) const;

private:
    // The grammar: calc( sum ), sum := product (+|- product)*, product := value (*|/ value)*,
    // value := calc( sum ) | attr( ... ) | ( sum ) | number.
    ZuValue evalCalc(ZuTokenizer& tok, bool percent) const;
    ZuValue evalCalcSum(ZuTokenizer& tok, bool percent) const;
    ZuValue evalCalcProduct(ZuTokenizer& tok, bool percent) const;
    using Operand = ZuValue (CalcFuncResolver::*)(ZuTokenizer&, bool) const;
    ZuValue evalOperations(ZuTokenizer& tok, bool percent, char16_t first, char16_t second, Operand operand) const;
    ZuValue evalCalcValue(ZuTokenizer& tok, bool percent) const;
    ZuValue evalCalcAttr(ZuTokenizer& tok, bool percent) const;
    ZuValue evalNumeric(const ZuValue& value, bool percent) const;
    // Applies the operator to `left`; false when the operands do not combine.
    bool mathOperation(char16_t op, ZuValue& left, const ZuValue& right) const;
    ZuValue getBaseRelativeLength(ZuUnitType unit) const;

    UnicodeString m_expression;
    std::map<ZuUnitType, ZuValue> m_relativeBases;
    ZuValue m_absoluteBase;
    const FObject* m_fo;
    bool m_numberIsRelative = false;
    // How deep the reading is in parentheses and calls.
    mutable int m_depth = 0;
};

} // namespace GyrEngine
