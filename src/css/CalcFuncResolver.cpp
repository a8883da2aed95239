// calc() outside properties: a small recursive reader of sums, products, parenthesised sums, nested calc(),
// attr() and numbers, each number resolved against the caller's bases.
#include "css/CalcFuncResolver.h"

#include "common/ZuNames.h"
#include "fotree/FObject.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuUnitKind;

namespace {

bool isRelativeUnit(ZuUnitType unit)
{
    return ZuCommonNS::getUnitKind(unit) == ZuUnitKind::relativeLength;
}

// Counts one level of parentheses or calls for as long as it lives.
class Depth
{
public:
    // Counting in the constructor and destructor keeps the resolver's counter right on every
    // return path, early failures included.
    explicit Depth(int& depth) : m_depth(depth) { ++m_depth; }
    ~Depth() { --m_depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    // Exactly s_maxDepth levels are allowed; the next one fails.
    bool tooDeep() const { return m_depth > CalcFuncResolver::s_maxDepth; }

private:
    // A reference to the resolver's own counter, so nested calls share one count.
    int& m_depth;
};

} // namespace

// A base for plain numbers changes what a number means: evalNumeric then multiplies it by that
// base, and in percent mode converts the result as it does a length. Nothing here turns this off
// again.
void CalcFuncResolver::setBaseRelativeValue(ZuUnitType unit, const ZuValue& base)
{
    m_relativeBases[unit] = base;
    if (unit == ZuUnitType::number)
        m_numberIsRelative = true;
}

ZuValue CalcFuncResolver::getBaseRelativeLength(ZuUnitType unit) const
{
    const auto found = m_relativeBases.find(unit);
    return found == m_relativeBases.end() ? ZuValue::NULL_VALUE : found->second;
}

// The whole text must be one calc(); anything left after its closing parenthesis gives the null
// value. A bogus expression is read as empty and fails in the same way.
ZuValue CalcFuncResolver::resolve(bool percent) const
{
    ZuTokenizer tok(m_expression.isBogus() ? UnicodeString() : m_expression, ZuTokenizer::cssCalc);
    ZuValue value = evalCalc(tok, percent);
    if (value.isNull() || tok.nextToken() != ZuTokenizer::tokenEnd)
        return ZuValue::NULL_VALUE;
    return value;
}

// Reads the name `calc` itself, so a caller that has already looked at the name must push it back
// first.
ZuValue CalcFuncResolver::evalCalc(ZuTokenizer& tok, bool percent) const
{
    const ZuValue function = tok.nextTokenValue();
    // The tests run in this order because each one reads on from the last: the name must be known
    // to be a name before its value is compared, and the parenthesis is taken only after `calc`.
    if (tok.getLastToken() != ZuTokenizer::tokenName || function.getNameValue() != name::calc ||
        tok.nextToken() != u'(')
        return ZuValue::NULL_VALUE;
    ZuValue sum = evalCalcSum(tok, percent);
    if (sum.isNull() || tok.nextToken() != u')')
        return ZuValue::NULL_VALUE;
    return sum;
}

// Precedence comes from the nesting: the operands of a sum are whole products. In 2 + 3 * 4 the
// right operand is read as 12, and the sum is 14.
ZuValue CalcFuncResolver::evalCalcSum(ZuTokenizer& tok, bool percent) const
{
    return evalOperations(tok, percent, u'+', u'-', &CalcFuncResolver::evalCalcProduct);
}

ZuValue CalcFuncResolver::evalCalcProduct(ZuTokenizer& tok, bool percent) const
{
    return evalOperations(tok, percent, u'*', u'/', &CalcFuncResolver::evalCalcValue);
}

// operand ((first | second) operand)*, left to right; an operator without an operand gives no value.
ZuValue CalcFuncResolver::evalOperations(ZuTokenizer& tok, bool percent, char16_t first, char16_t second,
                                         Operand operand) const
{
    ZuValue left = (this->*operand)(tok, percent);
    while (!left.isNull()) {
        const int op = tok.nextToken();
        if (op != first && op != second) {
            // The token belongs to an outer level, such as a `+` after a product or a closing
            // parenthesis, and must still be there for it.
            tok.pushBack();
            break;
        }
        // The result is folded into `left` before the next operator is read, so 10 - 4 - 3 gives 3
        // and not 9.
        const ZuValue right = (this->*operand)(tok, percent);
        if (right.isNull() || !mathOperation(static_cast<char16_t>(op), left, right))
            return ZuValue::NULL_VALUE;
    }
    return left;
}

ZuValue CalcFuncResolver::evalCalcValue(ZuTokenizer& tok, bool percent) const
{
    // Each operand takes a level until it returns, plain numbers included: the 1 in calc(((1))) is
    // read at level 3. The limit keeps deeply nested input from exhausting the stack.
    const Depth depth(m_depth);
    if (depth.tooDeep())
        return ZuValue::NULL_VALUE;
    const ZuValue token = tok.nextTokenValue();
    switch (tok.getLastToken()) {
    case ZuTokenizer::tokenName:
        // The name was read only to choose the branch; evalCalc and evalCalcAttr both read it
        // again.
        tok.pushBack();
        if (token.getNameValue() == name::calc)
            return evalCalc(tok, percent);
        if (token.getNameValue() == name::attr) {
            // An attribute's value is resolved against the bases just like a number written in the
            // expression.
            const ZuValue value = evalCalcAttr(tok, percent);
            return value.isNull() ? value : evalNumeric(value, percent);
        }
        return ZuValue::NULL_VALUE;
    case u'(': {
        ZuValue sum = evalCalcSum(tok, percent);
        if (sum.isNull() || tok.nextToken() != u')')
            return ZuValue::NULL_VALUE;
        return sum;
    }
    case ZuTokenizer::tokenNumber:
        return evalNumeric(token, percent);
    default:
        return ZuValue::NULL_VALUE;
    }
}

// attr(name), attr(name type), attr(name, fallback) or attr(name type, fallback).
ZuValue CalcFuncResolver::evalCalcAttr(ZuTokenizer& tok, bool) const
{
    // Without a formatting object there are no attributes to read, so the whole expression has no
    // value.
    if (!m_fo)
        return ZuValue::NULL_VALUE;
    const ZuValue function = tok.nextTokenValue();
    if (function.getNameValue() != name::attr || tok.nextToken() != u'(')
        return ZuValue::NULL_VALUE;
    const ZuValue attribute = tok.nextTokenValue();
    if (attribute.isNull())
        return ZuValue::NULL_VALUE;
    const ZuName attributeName = attribute.isName() ? attribute.getNameValue() : ZuName(attribute.toString());

    ZuName type;
    ZuValue fallback;
    int next = tok.nextToken();
    if (next == ZuTokenizer::tokenName) {
        type = tok.getLastTokenValue().getNameValue();
        next = tok.nextToken();
    }
    if (next == u',') {
        // The fallback is a single token. In attr(w, calc(1)) it would be the name `calc`, and the
        // parenthesis after it makes the call fail.
        fallback = tok.nextTokenValue();
        next = tok.nextToken();
    }
    // The name alone ends at its parenthesis as the other forms do.
    if (next != u')')
        return ZuValue::NULL_VALUE;
    return m_fo->attr(attributeName, type, fallback, ZuName());
}

// Works in two steps: a relative value is first multiplied out against its base, then, in percent
// mode, the result is turned into a percentage of the absolute base.
ZuValue CalcFuncResolver::evalNumeric(const ZuValue& value, bool percent) const
{
    ZuValue result = value;
    if (value.isNumber()) {
        const ZuUnitType unit = value.getUnit();
        // A percentage needs a base only outside percent mode; within it, percentages are already
        // in the form wanted.
        const bool relative = isRelativeUnit(unit) || (unit == ZuUnitType::percent && !percent) ||
                              (unit == ZuUnitType::number && m_numberIsRelative);
        if (relative) {
            const ZuValue base = getBaseRelativeLength(unit);
            if (base.isNull())
                return ZuValue::NULL_VALUE;
            // With a base of 200pt, 50% gives the factor 0.5 and so 100pt; with a base of 10pt,
            // 2em gives 20pt. The result takes the base's unit.
            const double factor = unit == ZuUnitType::percent ? value.getRealValue() / 100 : value.getRealValue();
            result = base;
            result *= ZuValue(factor);
        }
    }
    if (!percent || result.isNull())
        return result;
    // Plain numbers stay as they are because they serve as factors, as in 2 * 10%, unless numbers
    // have a base of their own.
    if (result.isPercent() || (result.isPlainNumber() && !m_numberIsRelative))
        return result;
    // Expressed as a share of the absolute base.
    if (!m_absoluteBase.isNumber())
        return ZuValue::NULL_VALUE;
    const double base = m_absoluteBase.getRealValue();
    // Read in the base's unit so that the two can be divided: 20pt against 200pt gives 10%. A zero
    // base, or a part that comes out as NaN, gives no value.
    const double part = result.getRealValue(m_absoluteBase.getUnit());
    if (!(base != 0) || std::isnan(part))
        return ZuValue::NULL_VALUE;
    return ZuValue(part / base * 100, ZuUnitType::percent);
}

// The result replaces `left`. After a false answer `left` may hold a half-made value, so the
// caller drops it.
bool CalcFuncResolver::mathOperation(char16_t op, ZuValue& left, const ZuValue& right) const
{
    switch (op) {
    case u'+':
    case u'-':
        // A number adds only to a number; other values add by their own rules, which convert units.
        if (left.isPlainNumber() != right.isPlainNumber())
            return false;
        if (op == u'+')
            left += right;
        else
            left -= right;
        break;
    case u'*':
        // At least one factor must be a plain number: 2 * 10pt is a length, but 10pt * 10pt has no
        // unit here.
        if (!left.isPlainNumber() && !right.isPlainNumber())
            return false;
        // The figures are multiplied as written and the unit is set again, so 2 * 10% gives 20%.
        if (left.isPercent() || right.isPercent()) {
            const double product = left.getRealValue() * right.getRealValue();
            left = ZuValue(product, ZuUnitType::percent);
        } else {
            left *= right;
        }
        break;
    case u'/':
        // Only a plain number other than zero may divide; 10pt / 2pt and 10pt / 0 both give no
        // value.
        if (!right.isPlainNumber() || right.getRealValue() == 0)
            return false;
        if (left.isPercent())
            left = ZuValue(left.getRealValue() / right.getRealValue(), ZuUnitType::percent);
        else
            left /= right;
        break;
    default:
        return false;
    }
    // An operation that its operands cannot carry out may leave null, which counts as failure.
    return !left.isNull();
}

} // namespace GyrEngine
