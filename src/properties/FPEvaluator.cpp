// The entry of the evaluator and the expression grammar:
//
//   expr           := additive | primary              (primary alone for properties that take no arithmetic)
//   additive       := multiplicative (('+' | '-') multiplicative)*
//   multiplicative := unary (('*' | 'div' | 'mod' | '/' in CSS calc()) unary)*
//   unary          := ('-' | '+' in CSS)* primary
//   primary        := '(' expr ')' | name '(' arguments ')' | token
#include "properties/FPEvaluator.h"

#include "common/ZuError.h"
#include "common/ZuNameTable.h"
#include "common/ZuNamedValueMap.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuThreadOwned.h"
#include "properties/FPNames.h"
#include "properties/WideKeyword.h"

#include <algorithm>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unordered_map>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuError;
using ZuCommonNS::ZuNameTable;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuUnitKind;
using ZuCommonNS::ZuUnitType;
using namespace FPNameHelper;

namespace {

// The unit is tested as well as the spelling, so a name carrying another unit is not taken for a
// wide keyword.
bool isWideKeywordValue(const ZuValue& value) noexcept
{
    return value.isName() && value.getUnit() == ZuUnitType::keyword && isWideKeyword(value.getNameValue());
}

// Decides for startsListItem whether a sign stands apart from the characters on either side of it.
bool isBlank(UChar32 c) noexcept
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

// Em, px, the viewport and grid units and the rest that only the formatting object can size.
bool hasContextRelativeUnit(const ZuValue& value) noexcept
{
    if (!value.isNumber())
        return false;
    const ZuUnitKind kind = ZuCommonNS::getUnitKind(value.getUnit());
    return kind == ZuUnitKind::relativeLength || kind == ZuUnitKind::flex;
}

// The operands that may stand beside a percentage without making a mixed sum: 50% + 2 is not
// mixed, 50% + 2pt is.
bool isPlainOrPercent(const ZuValue& value) noexcept
{
    return value.isPlainNumber() || value.isPercent();
}

// An empty list does not count, so it takes the ordinary arithmetic path instead of the
// term-by-term one.
bool isNonEmptyList(const ZuValue& value) noexcept
{
    return value.isList() && value.getArrayCount() > 0;
}

// A list that is about to change in place is first made our own: lists are shared between copies.
ZuValue owned(const ZuValue& value)
{
    return value.isList() ? value.clone() : value;
}

// The unit does not matter: 0pt is refused as a divisor just as 0 is.
bool isZero(const ZuValue& value)
{
    return value.isNumber() && value.getRealValue() == 0;
}

} // namespace

// Scope guard that counts open parentheses and function calls in m_depth. The count limits
// recursion, and a count other than 0 also tells startsListItem and evalStringValue that they are
// inside a nested expression, where no list items are split off.
class FPEvaluator::Nesting
{
public:
    explicit Nesting(FPEvaluator& evaluator) : m_evaluator(evaluator)
    {
        // The count goes up even when the limit is passed, because the destructor always takes one
        // off. A depth equal to s_maxDepth is still accepted. The refusal outlives the guard, so
        // evalProperty can report it once the recursion has unwound.
        if (++m_evaluator.m_depth > s_maxDepth)
            m_evaluator.m_refusal = Refusal::tooDeep;
    }
    ~Nesting() { --m_evaluator.m_depth; }
    // A copy would lower the depth twice for one increase.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    // The constructor cannot stop its caller, so each user must test this and return before
    // parsing further.
    bool tooDeep() const noexcept { return m_evaluator.m_depth > s_maxDepth; }

private:
    FPEvaluator& m_evaluator;
};

// ---------------------------------------------------------------------------------------------------------------
// The virtual operations that a derived evaluator replaces.

ZuTokenizer::TokenizerType FPEvaluator::getTokenizerType() const
{
    // Follows isCSSMode, so a derived evaluator that overrides the mode changes the tokenizer with
    // it.
    return isCSSMode() ? ZuTokenizer::css : ZuTokenizer::xsl;
}

// XSL-FO names come back untouched. In CSS mode the name is put in lower case and then loses its
// extension prefix, so INHERIT and inherit become the same name.
ZuName FPEvaluator::toNormalizedName(ZuName name) const
{
    if (!isCSSMode())
        return name;
    // Every CSS keyword of every value passes here: remember what each name became.
    thread_local ZuCommonNS::ZuThreadOwned<std::unordered_map<std::uint32_t, std::uint32_t>> t_normalizedOwned;
    // The result depends on the name alone, so evaluators on one thread can share the map, and no
    // lock is needed because each thread has its own.
    std::unordered_map<std::uint32_t, std::uint32_t>& s_normalized = *t_normalizedOwned;
    if (const auto known = s_normalized.find(name.getID()); known != s_normalized.end())
        return ZuName(known->second);
    UnicodeString text = ZuNameTable::getSharedNameString(name);
    text.toLower(icu::Locale::getRoot());
    FPName::removeZuprefix(text);
    const ZuName normalized(text);
    s_normalized.emplace(name.getID(), normalized.getID());
    return normalized;
}

// A name that already is a function wins over its normalized form. An unknown name comes back as
// written, so the caller must still test the result with isFunctionName.
ZuName FPEvaluator::toNormalizeFunctionName(ZuName name) const
{
    if (!isCSSMode() || isFunctionName(name))
        return name;
    const ZuName normalized = toNormalizedName(name);
    return isFunctionName(normalized) ? normalized : name;
}

ZuName FPEvaluator::toNormalizeCssEnumValue(ZuName name, FPName) const
{
    return name;
}

// Not the same question as isCSSMode: a plain evaluator working on a CSS element is in CSS mode
// but is no CSS evaluator. The two differ in how they report errors and how they treat mixed sums.
bool FPEvaluator::isCSSEvaluator() const
{
    return false;
}

bool FPEvaluator::isCSSMode() const
{
    // A plain evaluator always has its object; only the CSS evaluator, which answers this itself, may have none.
    return m_fo->isCSSElement(); // NOLINT(clang-analyzer-core.CallAndMessage)
}

Formatter* FPEvaluator::getFormatter() const
{
    return m_fo->getContextFormatter();
}

bool FPEvaluator::isRgbValue(const ZuValue& value) const
{
    return value.isPlainNumber();
}

QmSettings* FPEvaluator::getSettings() const
{
    return m_fo->getContextSettings();
}

// Evaluates against the evaluator's own object.
ZuValue FPEvaluator::calcNumeric(const ZuValue& value, FPName property)
{
    return calcNumeric(value, property, m_fo);
}

// Drops the error. Callers here test isCSSEvaluator first, and a plain evaluator reports through
// its object in issueError.
void FPEvaluator::setCSSError(QmEngineErrorCode, const UnicodeString&, const UnicodeString&) {}

ZuName FPEvaluator::getPropertyNameForUser(ZuName) const
{
    return ZuName();
}

bool FPEvaluator::checkFuncParams(ZuName, int, ZuValue*)
{
    return true;
}

void FPEvaluator::pushFunctionInfo(ZuName, int, ZuValue*) {}

void FPEvaluator::clearFunctionInfo() {}

// With this answer evalProperty sets usedFunction to false, whatever the value contained.
bool FPEvaluator::hasFunctionInfo() const
{
    return false;
}

// Leaves the parts vector as it was given.
void FPEvaluator::decomposePropertyValue(FPName, ZuValue&, std::vector<ZuValue>*, bool) {}

QmEngineErrorCode FPEvaluator::getLastCSSErrorCode() const
{
    return QmEngineErrorCode::None;
}

// Unlike toNormalizedName this keeps any extension prefix, works outside CSS mode too, and
// remembers nothing.
ZuName FPEvaluator::toLowerName(ZuName name)
{
    UnicodeString text = ZuNameTable::getSharedNameString(name);
    text.toLower(icu::Locale::getRoot());
    return ZuName(text);
}

// ---------------------------------------------------------------------------------------------------------------
// evalProperty

bool FPEvaluator::takesList(FPName property) const noexcept
{
    return (property.getFlags() & FPF_LIST_MASK) != 0;
}

// True when a text bit is set and no typed bit is. A property with FPF_STRING and FPF_PERCENTAGE
// has flags 0x02020000; masked with 0x0240FFF0 that leaves 0x02000000, so it does take arithmetic.
// A property with neither kind of bit goes through the arithmetic grammar too.
bool FPEvaluator::takesNoArithmetic(FPName property) noexcept
{
    const std::uint32_t flags = property.getFlags();
    return (flags & FPF_TEXT_MASK) != 0 && (flags & FPF_TYPED_MASK) == 0;
}

// Evaluates by the shape of the value: compounds and lists part by part through recursion, raw
// text through the grammar, anything else as one token. Wide keywords and corrections for single
// properties come afterwards, on the evaluated result.
ZuValue FPEvaluator::evalProperty(const ZuValue& value, FPName property, bool* usedFunction)
{
    // For this property the items stay separate values in a real list instead of being joined into
    // text.
    const bool listMode = m_fo && m_fo->isCSSElement() && property.toName() == name::transform_origin;
    // Only a caller that asks whether a function was used has it recorded.
    if (usedFunction) // NOLINT(bugprone-bool-pointer-implicit-conversion)
        clearFunctionInfo();

    // Each call starts with a clean refusal and puts the outer one back on both ways out, so a
    // refused component is reported by its own call and does not mark the enclosing value as
    // refused.
    const Refusal outer = m_refusal;
    m_refusal = Refusal::none;
    ZuValue result;
    // Colours are kept out of the split and handled as one token; so is a compound without
    // components.
    if (value.isCompound() && !value.isColor() && !value.getNamedValueMap()->empty()) {
        result = ZuValue::makeCompound();
        // The null pointer stops the recursive call from clearing the function record that the
        // outermost caller asked for. A component that evaluates to null is stored as null and
        // does not reject the compound.
        for (const auto& [component, item] : *value.getNamedValueMap())
            result.setNamedItem(component, evalProperty(item, property, nullptr));
    } else if (value.isList() && value.getArrayCount() > 0) {
        // The components of a CSS value kept as a list (`content: "a" counter(x)`): each is one value of its own,
        // and the list holds when every one of them does.
        result = ZuValue::makeList();
        for (int i = 0; i < value.getArrayCount(); ++i) {
            const ZuValue item = evalProperty(value.getNthItem(i), property, nullptr);
            if (item.isNull()) {
                result = ZuValue();
                break;
            }
            result.addItem(item);
        }
    } else if (value.isString() && value.getUnit() == ZuUnitType::rawString) {
        // Only raw text is parsed. A string with any other unit is a finished value, which
        // evalPrimaryToken returns unchanged.
        result = evalStringValue(value, property, listMode);
    } else {
        result = evalPrimaryToken(value, property);
    }
    // Reported here, not where the refusal arose, so that the message can quote the whole value.
    if (m_refusal != Refusal::none) {
        reportRefusal(value, property);
        m_refusal = outer;
        return ZuValue::NULL_VALUE;
    }
    m_refusal = outer;

    // A keyword that names a colour stays a keyword where no colour is taken.
    if (result.isColor() && !property.has(FPF_COLOR))
        result = value;
    if (usedFunction)
        *usedFunction = hasFunctionInfo();

    // Inheritance needs an object. Without one, wide keywords and the current colour stay in the
    // result unresolved.
    if (m_fo) {
        if (isWideKeywordValue(result)) {
            result = resolveWideKeyword(result, property);
        } else if (result.isColor() && property.toName() == name::color) {
            // On the color property itself the current colour would refer to itself, so it means
            // the inherited colour. The flag and both reserved words are accepted as its forms.
            const std::uint32_t word = result.getColorValue().getColorWord();
            if (result.getColorValue().isCurrentColor() || word == ZuColor::s_currentColorWord ||
                word == ZuColor::s_currentColorWord2)
                result = m_fo->inheritedValue(property);
        }
    }
    // Runs last so that inherited and initial values are corrected as well.
    return correctForProperty(value, result, property);
}

// Parses the first expression and, if the property takes lists, the items after it. A single
// expression keeps its type, so one length stays a length; several items become raw text, or a
// list in list mode.
ZuValue FPEvaluator::evalStringValue(const ZuValue& value, FPName property, bool listMode)
{
    const UnicodeString text = value.getStringValue();
    ZuTokenizer tok(text, getTokenizerType());
    ZuValue result = evalExpr(tok, property);
    // Must come before the null test: a refused expression is null too, and would otherwise be
    // passed back as unread text.
    if (m_refusal != Refusal::none)
        return ZuValue::NULL_VALUE;
    if (result.isNull()) {
        if (isCSSEvaluator() && getLastCSSErrorCode() == QmEngineErrorCode::CssInvalidColor) {
            setCSSError(QmEngineErrorCode::CssInvalidColor, text, UnicodeString());
            return ZuValue::NULL_VALUE;
        }
        // Text that the grammar cannot read is handed back as it was written.
        return value;
    }
    if (listMode) {
        result = owned(result);
        result.makeArray();
    }

    // The grammar pushes back the token it could not use, so this reads the first one after the
    // expression.
    int token = tok.nextToken();
    if (token == ZuTokenizer::tokenEnd)
        return result;
    // More tokens are allowed only at depth 0 of a property that takes lists. A plain evaluator
    // then keeps the original text, while the CSS evaluator rejects the value.
    if (m_depth != 0 || !takesList(property)) {
        if (!isCSSEvaluator())
            return value;
        setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, getPropertyNameForUser(ZuName()).toString(), text);
        return ZuValue::NULL_VALUE;
    }

    // Items of content are joined with nothing between them; elsewhere each later item gets a
    // blank before it. Items A and B thus give AB for content and A B otherwise, and a comma
    // between them gives "A,B" and "A, B".
    const bool isContent = property.toName() == name::content;
    UnicodeString joined;
    if (!listMode)
        joined = isContent ? result.toString() : result.toValueText();
    while (token != ZuTokenizer::tokenEnd) {
        if (token == u',') {
            // For the CSS evaluator, properties of this kind separate their values by blanks
            // alone, so a comma makes the value invalid.
            if (isCSSEvaluator() && property.has(FPF_MULTIPLE)) {
                setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, getPropertyNameForUser(ZuName()).toString(),
                            u",");
                return ZuValue::NULL_VALUE;
            }
            joined += u',';
        } else {
            // This token already belongs to the next item, so evalExpr has to see it again.
            tok.pushBack();
            const ZuValue item = evalExpr(tok, property);
            if (m_refusal != Refusal::none)
                return ZuValue::NULL_VALUE;
            if (listMode) {
                if (item.isNull())
                    return value;
                result.addItem(item);
            } else if (item.isNull()) {
                // One unreadable item discards everything joined so far, so the result is the
                // complete original text and never half of it.
                joined = text;
                break;
            } else if (isContent) {
                joined += item.toString();
            } else {
                joined += u' ';
                joined += item.toValueText();
            }
        }
        token = tok.nextToken();
    }
    return listMode ? result : ZuValue(joined, ZuUnitType::rawString);
}

// Resolves a wide keyword against the object tree. The words for unset, default and initial have
// this meaning only on CSS elements; elsewhere they are returned as ordinary names. An id takes no
// wide keyword, and the null returned for it lets correctForProperty read the word as a plain id
// on a CSS element.
ZuValue FPEvaluator::resolveWideKeyword(const ZuValue& result, FPName property)
{
    if (property.toName() == name::id)
        return ZuValue::NULL_VALUE;
    const ZuName keyword = result.getNameValue();
    if (keyword == name::unset || keyword == name::default_) {
        if (!m_fo->isCSSElement())
            return result;
        return property.has(FPF_INHERITED) ? m_fo->inheritedValue(property) : m_fo->initialValue(property);
    }
    if (keyword == name::initial)
        return m_fo->isCSSElement() ? m_fo->initialValue(property) : result;

    // inherit
    if (!m_fo->isCSSElement())
        return m_fo->valueFromParent(property, m_fo->getParentContext());
    // A pseudo-element that does not set the property itself passes its parent's value on.
    const FPEvaluatorContext* object = m_fo;
    // Stops with object just below the first parent that is an ordinary element, sets the property
    // itself, is not CSS or does not exist.
    for (const FPEvaluatorContext* parent = object->getParentContext();
         parent && parent->isCSSElement() && parent->isPseudoElement() && !parent->specifiesProperty(property);
         parent = object->getParentContext())
        object = parent;
    ZuValue inherited = object->valueFromParent(property, nullptr);
    const FPEvaluatorContext* parent = object->getParentContext();
    // The root has nothing above it to resolve its own keyword against, so its initial value is
    // used.
    if (isWideKeywordValue(inherited) && parent && parent->isRootObject())
        return parent->initialValue(property);
    return inherited;
}

// Final adjustments for the few properties whose result must have a particular type; other
// properties pass through.
ZuValue FPEvaluator::correctForProperty(const ZuValue& value, ZuValue result, FPName property)
{
    switch (property.toName()) {
    case name::id:
        if (result.isName())
            return result;
        // Only a plain evaluator on a CSS element turns other values into an id. It uses the value
        // as written, because the result may already be null: the word inherit ends up here as the
        // id of that name.
        if (isCSSEvaluator() || !m_fo || !m_fo->isCSSElement())
            return ZuValue::NULL_VALUE;
        return ZuValue(ZuName(value.toString()));
    case name::float_:
        return isCSSEvaluator() ? checkFloatKeywords(result, property) : result;
    case name::number_columns_spanned:
    case name::number_rows_spanned:
        if (isCSSEvaluator() || result.isPlainNumber())
            return result;
        // A count that arrives as text is parsed again, so the string 2 becomes the number 2.
        if (result.isName() || result.isString())
            return ZuParser::parse(result.toString(), ZuParser::numbersAndColors, ZuTokenizer::xsl);
        return ZuParser::parse(UnicodeString(), ZuParser::numbersAndColors, ZuTokenizer::xsl);
    default:
        return result;
    }
}

// The keywords of a float value come in groups of which each may be named once; at least one side must be named.
ZuValue FPEvaluator::checkFloatKeywords(ZuValue result, FPName property)
{
    std::vector<ZuValue> parts;
    decomposePropertyValue(property, result, &parts, false);
    // A single keyword is accepted without the checks below, so none or center may stand alone.
    if (parts.size() <= 1)
        return result;
    // The order matters: the five pairs of sides come first and are counted by sideGroups. The
    // last two rows repeat one keyword to fill the pair. A new pair of sides must go before them,
    // and sideGroups must grow with it.
    static constexpr ZuName s_groups[][2] = {
        {name::left, name::right},   {name::inside, name::outside}, {name::start, name::end}, {name::top, name::bottom},
        {name::before, name::after}, {name::center, name::center},  {name::none, name::none},
    };
    constexpr int sideGroups = 5;
    bool filled[std::size(s_groups)] = {};
    const UnicodeString propertyName = getPropertyNameForUser(ZuName()).toString();
    for (const ZuValue& part : parts) {
        if (!part.isName())
            continue;
        const ZuName keyword = part.getNameValue();
        for (std::size_t group = 0; group < std::size(s_groups); ++group) {
            // Words outside the table match no group and are passed over.
            if (keyword != s_groups[group][0] && keyword != s_groups[group][1])
                continue;
            // "left top" fills groups 0 and 3 and passes, while "left right" meets group 0 a
            // second time and is rejected.
            if (filled[group]) {
                setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, propertyName, keyword.toString());
                return ZuValue::NULL_VALUE;
            }
            filled[group] = true;
        }
    }
    // Looks at the side groups only: "center none" fills groups 5 and 6, so no side is found and
    // the value is rejected.
    if (std::find(filled, filled + sideGroups, true) == filled + sideGroups) {
        setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, propertyName, result.toString());
        return ZuValue::NULL_VALUE;
    }
    return result;
}

// The CSS evaluator names the property as its user wrote it; otherwise the qualified name of the
// property is used.
void FPEvaluator::reportRefusal(const ZuValue& value, FPName property)
{
    const UnicodeString text = value.toString();
    if (isCSSEvaluator()) {
        setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, getPropertyNameForUser(ZuName()).toString(), text);
        return;
    }
    issueError(QmEngineErrorCode::InvalidPropertyValue, property.getQName().toString(), text);
}

// An evaluator that is neither the CSS one nor has an object drops the message.
void FPEvaluator::issueError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2)
{
    if (isCSSEvaluator())
        setCSSError(code, arg1, arg2);
    else if (m_fo)
        m_fo->reportError(engineError(code, arg1, arg2));
}

// ---------------------------------------------------------------------------------------------------------------
// The grammar

ZuValue FPEvaluator::evalExpr(ZuTokenizer& tok, FPName property)
{
    // A text property reads one primary only, so a hyphen after it is never taken as a
    // subtraction.
    return takesNoArithmetic(property) ? evalPrimaryExpr(tok, property) : evalAdditiveExpr(tok, property);
}

// In a list of lengths, "1pt -2pt" is two items: a sign after a blank and directly before its operand.
bool FPEvaluator::startsListItem(const ZuTokenizer& tok, FPName property) const
{
    // The last-token queries describe the coming sign only while it is pushed back. Inside
    // parentheses a sign is always arithmetic.
    if (m_depth != 0 || !takesList(property) || !tok.isPushBack())
        return false;
    const int sign = tok.getLastToken();
    if (sign != u'-' && sign != u'+')
        return false;
    const UnicodeString& text = tok.getText();
    const std::int32_t at = tok.getLastTokenStart();
    // In "1pt -2pt" the sign is at 4, with a blank at 3 and a digit at 5, so an item starts. In
    // "1pt - 2pt" a blank follows the sign, so it subtracts. The bounds keep both lookups inside
    // the text.
    return at > 0 && isBlank(text.charAt(at - 1)) && at + 1 < text.length() && !isBlank(text.charAt(at + 1));
}

// Works from left to right and returns null as soon as an operand or a sum is null.
ZuValue FPEvaluator::evalAdditiveExpr(ZuTokenizer& tok, FPName property)
{
    ZuValue left = evalMultiplicativeExpr(tok, property);
    if (left.isNull())
        return left;
    for (;;) {
        // Has to come before nextToken, which would use up the pushed-back sign that this test
        // inspects.
        if (startsListItem(tok, property))
            return left;
        const int op = tok.nextToken();
        if (op == ZuTokenizer::tokenEnd)
            return left;
        if (op != u'+' && op != u'-') {
            tok.pushBack();
            return left;
        }
        ZuValue right = evalMultiplicativeExpr(tok, property);
        if (right.isNull())
            return right;

        // The right operand has been read and its syntax checked, but it is not added: with 10pt +
        // 1em and the em still unsized, the running value stays 10pt.
        if (isCSSEvaluator() && left.getUnit() != right.getUnit()) {
            // The CSS side resolves such sums itself once it knows the reference.
            if (hasContextRelativeUnit(left) || hasContextRelativeUnit(right) ||
                (left.isPercent() && !isPlainOrPercent(right)) || (right.isPercent() && !isPlainOrPercent(left)))
                continue;
        }
        // Only a plain evaluator on a CSS element collects terms, and only directly inside calc().
        if (!isCSSEvaluator() && m_fo && m_fo->isCSSElement() && innermostFunctionIs(name::calc)) {
            const bool mixedPercentage =
                (left.isPercent() && !isPlainOrPercent(right)) || (right.isPercent() && !isPlainOrPercent(left));
            // Percentage and length start a list only where the property takes percentages. Once
            // there is a list, further lengths join it: 50% - 10pt + 2pt becomes the terms 50%,
            // -10pt and 2pt.
            const bool collect = mixedPercentage ? property.has(FPF_PERCENTAGE)
                                                 : (!left.isPercent() && !right.isPercent() &&
                                                    (isNonEmptyList(left) || isNonEmptyList(right)));
            if (collect) {
                // The terms are summed later, against the percentage reference.
                right = owned(right);
                // A subtraction is stored as a negated term, since the list keeps no operators.
                if (op == u'-')
                    right.invertItem();
                left = owned(left);
                left.addItem(right);
                continue;
            }
        }
        if (op == u'+')
            left += right;
        else
            left -= right;
        if (left.isNull())
            return left;
    }
}

// Left to right as well: 12 div 2 * 3 is 6 * 3 = 18.
ZuValue FPEvaluator::evalMultiplicativeExpr(ZuTokenizer& tok, FPName property)
{
    ZuValue left = evalUnaryExpr(tok, property);
    if (left.isNull())
        return left;
    for (;;) {
        // Read as a value, not just a code, because div and mod arrive as names and must be told
        // from a name that starts the next list item.
        const ZuValue token = tok.nextTokenValue(false);
        const int code = tok.getLastToken();
        enum class Op
        {
            multiply,
            divide,
            remainder
        } op;
        if (code == ZuTokenizer::tokenEnd) {
            return left;
        } else if (code == u'*') {
            op = Op::multiply;
        } else if (code == ZuTokenizer::tokenName && token.getNameValue() == name::div) {
            op = Op::divide;
        } else if (code == ZuTokenizer::tokenName && token.getNameValue() == name::mod) {
            op = Op::remainder;
        } else if (code == u'/' && isCSSMode() && innermostFunctionIs(name::calc)) {
            // Elsewhere a slash separates two values, as a font size from a line height.
            op = Op::divide;
        } else {
            tok.pushBack();
            return left;
        }
        // Reading a unary operand lets a factor carry its own sign, as in 2 * -3.
        ZuValue right = evalUnaryExpr(tok, property);
        if (right.isNull())
            return right;
        left =
            op == Op::multiply ? multiply(std::move(left), right) : divide(std::move(left), right, op == Op::remainder);
        if (left.isNull())
            return left;
    }
}

// Outside calc() the value type's own operator decides. Inside, at least one factor must be a
// plain number, so 10pt * 2pt is null, and collected terms are scaled one by one.
ZuValue FPEvaluator::multiply(ZuValue left, const ZuValue& right)
{
    if (!innermostFunctionIs(name::calc))
        return left *= right;
    if (!left.isPlainNumber() && !right.isPlainNumber())
        return ZuValue::NULL_VALUE;
    if ((left.isPercent() && right.isPlainNumber()) || (left.isPlainNumber() && right.isPercent())) {
        // Both factors are read on the percent scale, where 2 is 200, and one factor of 100 is
        // taken out again: 50% * 2 is 50 * 200 / 100 = 100%.
        const float product = static_cast<float>(left.getRealValue(ZuUnitType::percent)) *
                              static_cast<float>(right.getRealValue(ZuUnitType::percent)) / 100.0f;
        return ZuValue(static_cast<double>(product), ZuUnitType::percent);
    }
    if (isNonEmptyList(left) && right.isPlainNumber()) {
        left = owned(left);
        left.multipleEachItem(right);
        return left;
    }
    if (left.isPlainNumber() && isNonEmptyList(right)) {
        // The scaling changes the list in place, so it works on a copy of its own.
        ZuValue terms = owned(right);
        terms.multipleEachItem(left);
        return terms;
    }
    return left *= right;
}

// Serves div, mod and the slash of calc(), so the test for zero covers all three.
ZuValue FPEvaluator::divide(ZuValue left, const ZuValue& right, bool remainder)
{
    if (isZero(right)) {
        // A bare null would make evalStringValue keep the text as if it were merely unreadable;
        // the refusal makes evalProperty report it and return null.
        m_refusal = Refusal::zeroDivisor;
        return ZuValue::NULL_VALUE;
    }
    // A remainder follows the same rule inside and outside calc().
    if (remainder)
        return left %= right;
    if (!innermostFunctionIs(name::calc))
        return left /= right;
    // In calc() the divisor must be a plain number, so 10pt / 2pt is null.
    if (!right.isPlainNumber())
        return ZuValue::NULL_VALUE;
    if (left.isPercent()) {
        // On the percent scale 50% / 2 is 50 / 200 * 100 = 25%.
        const float quotient = static_cast<float>(left.getRealValue(ZuUnitType::percent)) /
                               static_cast<float>(right.getRealValue(ZuUnitType::percent)) * 100.0f;
        return ZuValue(static_cast<double>(quotient), ZuUnitType::percent);
    }
    if (isNonEmptyList(left)) {
        left = owned(left);
        left.devideEachItem(right);
        return left;
    }
    return left /= right;
}

ZuValue FPEvaluator::evalUnaryExpr(ZuTokenizer& tok, FPName property)
{
    // Signs are counted rather than recursed into, so that a run of them cannot exhaust the stack.
    int negations = 0;
    for (;;) {
        const int token = tok.nextToken();
        // Signs with no operand after them are an error.
        if (token == ZuTokenizer::tokenEnd)
            return ZuValue::NULL_VALUE;
        // Outside CSS a plus is pushed back like any other token, so evalPrimaryExpr meets it as a
        // delimiter and returns null.
        if (token == u'-') {
            ++negations;
        } else if (token == u'+' && isCSSMode()) {
            continue;
        } else {
            tok.pushBack();
            break;
        }
    }
    ZuValue value = evalPrimaryExpr(tok, property);
    // One negation for each minus read, so two cancel out. It stops early if a value cannot be
    // negated.
    for (; negations > 0 && !value.isNull(); --negations)
        value = -value;
    return value;
}

// Reads one operand: a group in parentheses, a function call or a single token.
ZuValue FPEvaluator::evalPrimaryExpr(ZuTokenizer& tok, FPName property)
{
    ZuValue token = tok.nextTokenValue(false);
    if (token.isNull())
        return token;
    // Kept now, because the lookahead below changes the tokenizer's last token.
    const int code = tok.getLastToken();

    if (code == u'(') {
        // Has to be a named local: the depth must stay raised until the closing parenthesis has
        // been read.
        Nesting nesting(*this);
        if (nesting.tooDeep())
            return ZuValue::NULL_VALUE;
        ZuValue inner = evalExpr(tok, property);
        // A missing closing parenthesis makes the whole group null.
        if (inner.isNull() || tok.nextToken() != u')')
            return ZuValue::NULL_VALUE;
        return inner;
    }

    if (code == ZuTokenizer::tokenName) {
        // One token of lookahead tells a call from a keyword; anything but a parenthesis goes back
        // for the caller.
        if (tok.nextToken() != u'(') {
            tok.pushBack();
            return evalPrimaryToken(token, property);
        }
        Nesting nesting(*this);
        if (nesting.tooDeep())
            return ZuValue::NULL_VALUE;
        const ZuName function = toNormalizeFunctionName(token.getNameValue());
        if (isFunctionName(function))
            return evalFunctionCall(function, tok, property);
        // Unknown functions are an error for the CSS evaluator only, reported under the name as
        // written.
        if (isCSSEvaluator()) {
            setCSSError(QmEngineErrorCode::CssUnknownFunction, token.getNameValue().toString(), UnicodeString());
            return ZuValue::NULL_VALUE;
        }
        // Not a call: the name stands alone and the parenthesis is left to the caller.
        tok.pushBack();
        return evalPrimaryToken(token, property);
    }

    // A lone punctuation mark inside text is no operand. The null makes evalStringValue hand the
    // original text back, whereas a mark that arrives as a whole value goes directly to
    // evalPrimaryToken.
    if (token.isDelimiter())
        return ZuValue::NULL_VALUE;
    return evalPrimaryToken(token, property);
}

ZuValue FPEvaluator::evalPrimaryToken(const ZuValue& token, FPName property)
{
    if (token.isName()) {
        // Wide keywords are tested before the property's own, so they are recognised for any
        // property. They are returned normalized, while the property's keywords are looked up as
        // written.
        const ZuName normalized = toNormalizedName(token.getNameValue());
        if (isWideKeyword(normalized))
            return ZuValue(normalized);
        return evalEnumerationToken(token.getNameValue(), property);
    }
    if (token.isString())
        return token;
    // A character or text property written as one punctuation character ("-", "#") is that character.
    if (token.isDelimiter() && (property.has(FPF_CHARACTER) || property.has(FPF_STRING)))
        return ZuValue(UnicodeString(static_cast<UChar32>(token.getIntegerValue())));
    // A number is no value of a text property, but it may be an argument of a function in one (leader(3) in
    // content), which the function's check then judges.
    if (takesNoArithmetic(property) && !(isCSSEvaluator() && m_functionCount > 0)) {
        // Properties that take strings return null without reporting an error.
        if (isCSSEvaluator() && !property.has(FPF_STRING))
            setCSSError(QmEngineErrorCode::CssInvalidPropertyValue, getPropertyNameForUser(ZuName()).toString(),
                        token.toString());
        return ZuValue::NULL_VALUE;
    }
    return calcNumeric(token, property);
}

} // namespace GyrEngine
