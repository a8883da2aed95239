// Function calls in property values: the XSL-FO core functions, the CSS value functions and our extensions.
//
// A call reads its arguments up to the matching ')', lets a derived evaluator check and record it, and computes its
// value by name. Most values come from the formatting object (inherited and specified values, counters, generated
// text) or from the colour operations; the function-name stack tells the operators whether they stand in calc().
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuStringUtil.h"
#include "properties/FPEvaluator.h"
#include "properties/FPNames.h"

#include <vector>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::ZuParser;
using ZuCommonNS::ZuUnitType;
using namespace FPNameHelper;

namespace {

// The first ten arguments are what most functions read; a call with more keeps the rest beside them.
constexpr int s_namedArgumentCount = 10;

// The arguments of these functions are no values of the property being computed, so evalArgument
// reads them under an empty property name. isFunctionName uses the same list, so a name added here
// is also accepted as a function.
bool readsArgumentsWithoutProperty(ZuName function) noexcept
{
    switch (function) {
    case name::rgb:
    case name::rgba:
    case name::rgb_icc:
    case name::hsl:
    case name::hsla:
    case name::cmyk:
    case name::device_cmyk:
    case name::cmyka:
    case name::system_color:
    case name::system_font:
    case name::inherited_property_value:
    case name::merge_property_values:
    case name::from_parent:
    case name::from_nearest_specified_value:
    case name::from_table_column:
    case name::from_page_master_region:
        return true;
    default:
        return false;
    }
}

bool isGradient(ZuName function) noexcept
{
    return function == name::linear_gradient || function == name::radial_gradient ||
           function == name::repeating_linear_gradient || function == name::repeating_radial_gradient;
}

bool isTransformFunction(ZuName function) noexcept
{
    switch (function) {
    case name::matrix:
    case name::rotate:
    case name::rotate3d:
    case name::rotateX:
    case name::rotateY:
    case name::rotateZ:
    case name::scale:
    case name::scale3d:
    case name::scaleX:
    case name::scaleY:
    case name::scaleZ:
    case name::translate:
    case name::translate3d:
    case name::translateX:
    case name::translateY:
    case name::translateZ:
    case name::skew:
        return true;
    default:
        return false;
    }
}

// Transform functions whose names a document writes only in CSS.
bool isCSSOnlyFunction(ZuName function) noexcept
{
    return function == name::rotateY || function == name::rotateZ || function == name::scaleY ||
           function == name::scaleZ || function == name::translateY || function == name::translateZ;
}

// Names read as calls and recorded, whose values only a derived evaluator knows.
bool hasNoValueHere(ZuName function) noexcept
{
    // applyFunction gives the null value for these even when there is a formatting object, but
    // only after checkFuncParams and pushFunctionInfo have seen the call.
    switch (function) {
    case name::element:
    case name::format:
    case name::local:
    case name::running:
    case name::skewX:
    case name::skewY:
    case name::var:
    case name::env:
    case name::image:
    case name::cross_fade:
        return true;
    default:
        return false;
    }
}

// Holds units as well as type words. evalAttr uses it to decide whether a second argument after a
// comma is a type or a fallback: `px` is a type, `5` is not.
bool isAttrTypeKeyword(ZuName type) noexcept
{
    switch (type) {
    case name::string:
    case name::color:
    case name::url:
    case name::integer:
    case name::number:
    case name::length:
    case name::angle:
    case name::time:
    case name::frequency:
    case name::em:
    case name::ex:
    case name::px:
    case name::rem:
    case name::vw:
    case name::vh:
    case name::vmin:
    case name::vmax:
    case name::mm:
    case name::cm:
    case name::in:
    case name::pt:
    case name::pc:
    case name::deg:
    case name::grad:
    case name::rad:
    case name::ms:
    case name::s:
    case name::Hz:
    case name::kHz:
    case name::percent_sign:
        return true;
    default:
        return false;
    }
}

// Gates repeat(), which applyFunction turns into text for these properties and into the null value
// elsewhere.
bool isBorderPartsProperty(ZuName property) noexcept
{
    return property == name::border_clip || property == name::border_clip_top || property == name::border_clip_right ||
           property == name::border_clip_bottom || property == name::border_clip_left;
}

bool isCounterSystem(ZuName keyword) noexcept
{
    return keyword == name::cyclic || keyword == name::numeric || keyword == name::alphabetic ||
           keyword == name::symbolic || keyword == name::fixed;
}

ZuValue plainString(const UnicodeString& text)
{
    return ZuValue(text, ZuUnitType::rawString);
}

} // namespace

// The arguments of one call: the first ten by position, the others after them, and whether each followed a comma.
struct FPEvaluator::Arguments
{
    ZuValue named[s_namedArgumentCount];
    std::vector<ZuValue> further;
    // Kept for the first ten positions only, which is enough for evalAttr, its one reader, as that
    // looks at index 1 or 2.
    bool afterComma[s_namedArgumentCount] = {};
    int count = 0;

    const ZuValue& operator[](int index) const noexcept
    {
        if (index < s_namedArgumentCount)
            return named[index];
        // Index 12 of a call with 13 arguments is further[2]. Past the end the null value is
        // answered, so callers may ask for a position without testing the count.
        return index < count ? further[static_cast<std::size_t>(index - s_namedArgumentCount)] : ZuValue::NULL_VALUE;
    }
    // Needs at least one argument: with a count of 0 it would index before the array.
    // readArguments keeps to this by accepting '|' only after a first argument.
    ZuValue& last() noexcept { return count <= s_namedArgumentCount ? named[count - 1] : further.back(); }
    void append(const ZuValue& value, bool comma)
    {
        if (count < s_namedArgumentCount) {
            named[count] = value;
            afterComma[count] = comma;
        } else {
            further.push_back(value);
        }
        ++count;
    }
    // The arguments in order, for the operations that take them all; a call with more than ten copies them into
    // `scratch`, any other hands its own.
    ZuValue* inOrder(std::vector<ZuValue>& scratch)
    {
        // The pointer leads into this object or into `scratch`, so both must outlive its use. A
        // change made through it reaches the arguments that applyFunction reads only in the first
        // case.
        if (count <= s_namedArgumentCount)
            return named;
        scratch.assign(named, named + s_namedArgumentCount);
        scratch.insert(scratch.end(), further.begin(), further.end());
        return scratch.data();
    }
};

// Keeps a function's name on the stack and its tokenizer type for the duration of the call.
class FPEvaluator::FunctionScope
{
public:
    FunctionScope(FPEvaluator& evaluator, ZuName function, ZuTokenizer& tok)
        : m_evaluator(evaluator), m_tok(tok), m_type(tok.getType())
    {
        // The push has no bounds check of its own; evalFunctionCall compares the count with
        // s_maxDepth before it makes a scope.
        m_evaluator.m_functionStack[m_evaluator.m_functionCount++] = function;
        // m_type was saved before this switch. A call nested in calc() keeps the calc type while
        // its own arguments are read, because its scope saves and restores that same type.
        if (function == name::calc && m_evaluator.isCSSMode())
            m_tok.setType(ZuTokenizer::cssCalc);
    }
    ~FunctionScope()
    {
        // Runs on each way out of evalFunctionCall, the failing ones included, so the stack and
        // the tokenizer type are as they were when the caller reads on.
        --m_evaluator.m_functionCount;
        m_tok.setType(m_type);
    }
    // A copy would pop the stack a second time when destroyed.
    FunctionScope(const FunctionScope&) = delete;
    FunctionScope& operator=(const FunctionScope&) = delete;

private:
    FPEvaluator& m_evaluator;
    ZuTokenizer& m_tok;
    ZuTokenizer::TokenizerType m_type;
};

bool FPEvaluator::isFunctionName(ZuName function) const
{
    // Must come before the general test: these six names are also in isTransformFunction, which
    // would accept them outside CSS mode.
    if (isCSSOnlyFunction(function))
        return isCSSMode();
    if (readsArgumentsWithoutProperty(function) || isGradient(function) || isTransformFunction(function) ||
        hasNoValueHere(function))
        return true;
    switch (function) {
    case name::abs:
    case name::floor:
    case name::ceiling:
    case name::round:
    case name::max:
    case name::min:
    case name::calc:
    case name::body_start:
    case name::label_end:
    case name::proportional_column_width:
    case name::counter:
    case name::counters:
    case name::target_counter:
    case name::target_counters:
    case name::target_text:
    case name::string:
    case name::leader:
    case name::attr:
    case name::ancestor_attr:
    case name::content:
    case name::url:
    case name::rect:
    case name::inset:
    case name::repeat:
    case name::symbols:
        return true;
    default:
        return false;
    }
}

// The steps run in a fixed order: depth check, scope, arguments, checkFuncParams,
// pushFunctionInfo, value. url() and gradients leave earlier, since their content is taken as raw
// text and not as expressions. A call that cannot be read or is refused gives the null value.
ZuValue FPEvaluator::evalFunctionCall(ZuName function, ZuTokenizer& tok, FPName property)
{
    // Nested calls come back here through evalArgument, so this limits the recursion too. The
    // refusal is stored in a member because a null value alone would look like an ordinary
    // argument without a value.
    if (m_functionCount >= s_maxDepth) {
        m_refusal = Refusal::tooDeep;
        return ZuValue::NULL_VALUE;
    }
    // Stands before the arguments are read, so that functions inside them find this name on the
    // stack and the arguments of calc() are split by the calc rules.
    FunctionScope scope(*this, function, tok);

    // The address without the quotes around it: url('a.png') names a.png.
    if (function == name::url)
        return ZuValue(ZuCommonNS::ZuUtil::unquoteUri(tok.nextSeparatedValue(u')', true)), ZuUnitType::uri);
    // A gradient skips checkFuncParams and is recorded with a single argument, its whole text. The
    // value is the call put together again as a string.
    if (isGradient(function)) {
        ZuValue text = readGradient(tok);
        if (text.isNull())
            return text;
        pushFunctionInfo(function, 1, &text);
        UnicodeString call = function.toString();
        call += u'(';
        call += text.toString();
        call += u')';
        return plainString(call);
    }

    Arguments args;
    if (!readArguments(function, tok, property, args))
        return ZuValue::NULL_VALUE;
    std::vector<ZuValue> scratch;
    ZuValue* inOrder = args.inOrder(scratch);
    // The check comes before the recording, so a refused call leaves no function info behind.
    if (!checkFuncParams(function, args.count, inOrder))
        return ZuValue::NULL_VALUE;
    pushFunctionInfo(function, args.count, inOrder);
    return applyFunction(function, args, property);
}

// A gradient's arguments are its text up to the ')' that closes the call; the graphics code makes the image
// from it. The null value when the call is not closed.
ZuValue FPEvaluator::readGradient(ZuTokenizer& tok)
{
    const UnicodeString& text = tok.getText();
    const std::int32_t start = tok.getPosition();
    // Starts at 1 for the '(' of the call itself, which lies before `start`. In `red, rgb(1,2,3))`
    // the count goes to 2, back to 1 and reaches 0 at the last ')', so the text returned is `red,
    // rgb(1,2,3)`.
    int open = 1;
    std::int32_t at = start;
    for (; at < text.length(); ++at) {
        if (text.charAt(at) == u'(')
            ++open;
        else if (text.charAt(at) == u')' && --open == 0)
            break;
    }
    if (open != 0)
        return ZuValue::NULL_VALUE;
    // The scan went past the tokenizer, which must be brought level with it: a token still pushed
    // back is dropped, and reading goes on after the closing ')'.
    tok.setPushBack(false);
    tok.setPosition(at + 1);
    return plainString(UnicodeString(text, start, at - start));
}

// Each round reads one separator and the argument after it. The result is true only when the
// closing ')' is met; the end of the text, two arguments side by side where the function does not
// allow it, or a refusal inside an argument gives false.
bool FPEvaluator::readArguments(ZuName function, ZuTokenizer& tok, FPName property, Arguments& args)
{
    for (;;) {
        bool hashed = false;
        // The '#' of a profile name can stand at the first argument or, after an RGB part, at the
        // fourth. It is skipped here and put back in front of the argument's text below, so
        // evalIccColor receives the name with its '#'.
        if (function == name::rgb_icc && args.count == 0)
            hashed = tok.skipSeparator(u'#');
        const int token = tok.nextToken();
        if (token == u')')
            return true;
        if (token == ZuTokenizer::tokenEnd)
            return false;

        bool comma = false;
        bool joined = false;
        bool appendToFirst = false;
        if (args.count == 0) {
            // There is no separator before the first argument, so the token just read is its
            // beginning.
            tok.pushBack();
        } else if (token == u',') {
            comma = true;
            if (function == name::rgb_icc && args.count == 3)
                hashed = tok.skipSeparator(u'#');
        } else if (token == u'|') {
            joined = true;
        } else {
            // Some functions take arguments side by side.
            const bool sideBySide = function == name::symbols || function == name::rect || function == name::inset ||
                                    function == name::repeat || (function == name::attr && args.count == 1) ||
                                    (function == name::ancestor_attr && args.count == 2);
            // counter() and counters() accept more names beside the first. For `counter(a b,
            // decimal)` both names end up in argument 0 and the count stays 1, so `decimal` is
            // still argument 1.
            if ((function == name::counter || function == name::counters) && args.count == 1)
                appendToFirst = true;
            else if (!sideBySide)
                return false;
            // The token was no separator but the start of the next argument, so evalArgument has
            // to see it again.
            tok.pushBack();
        }

        ZuValue argument = evalArgument(function, args.count, tok, property);
        // Only a refusal stops the reading. An argument that evaluates to the null value is kept,
        // as the later ones would otherwise slide into the wrong position.
        if (m_refusal != Refusal::none)
            return false;
        if (hashed) {
            UnicodeString text(u"#");
            text += argument.toString();
            argument = plainString(text);
        }
        // `a|b` makes one argument: the right side is added to the text of the previous one, which
        // is then parsed anew, and the count does not change.
        if (joined) {
            ZuValue& previous = args.last();
            UnicodeString text = previous.toString();
            text += u'|';
            text += argument.toString();
            previous = ZuParser::parse(text, ZuParser::numbersAndColors, getTokenizerType());
        } else if (appendToFirst) {
            args.named[0] = args.named[0].clone();
            args.named[0].makeArray();
            args.named[0].addItem(argument);
        } else {
            args.append(argument, comma);
        }
    }
}

ZuValue FPEvaluator::evalArgument(ZuName function, int index, ZuTokenizer& tok, FPName property)
{
    // A transform's angles and lengths are no values of the transform property, which takes only text: read
    // under it, they would be lost.
    if (readsArgumentsWithoutProperty(function) || isTransformFunction(function) || isCSSOnlyFunction(function))
        return evalExpr(tok, FPName());
    const bool ancestorForm = function == name::ancestor_attr;
    // The index limits differ by one because ancestor-attr() has the ancestor's name in front.
    // Later arguments, the fallback among them, are read under the property being computed.
    if ((function == name::attr && index <= 1) || (ancestorForm && index <= 2)) {
        // Attribute names and types stay names; a lone '%' is the percentage type.
        const int token = tok.nextToken();
        tok.pushBack();
        if (token == ZuTokenizer::tokenName)
            return evalExpr(tok, fp::id);
        if (token == u'%' && index == (ancestorForm ? 2 : 1)) {
            tok.nextToken();
            return ZuValue(name::percent_sign);
        }
    }
    return evalExpr(tok, property);
}

// Works in two stages. The first switch holds what can be answered without a formatting object or
// tests for one itself; the second uses `m_fo` freely.
ZuValue FPEvaluator::applyFunction(ZuName function, Arguments& args, FPName property)
{
    // Positions that the call left out are default-constructed values, so these references are
    // valid for each argument count.
    const ZuValue& a0 = args[0];
    const ZuValue& a1 = args[1];
    const ZuValue& a2 = args[2];
    const ZuValue& a3 = args[3];

    switch (function) {
    case name::abs:
        return a0.abs();
    case name::floor:
        return a0.floor();
    case name::ceiling:
        return a0.ceiling();
    case name::round:
        return a0.round();
    case name::max:
        // When neither value is less than the other, max() and min() both give the first argument.
        return a0 < a1 ? a1 : a0;
    case name::min:
        return a1 < a0 ? a1 : a0;
    case name::rgb:
    case name::rgba:
        // The real count goes along with the ten named slots. The colour functions compare it
        // first, so a call with too many arguments is refused and not cut short.
        return evalRgb(args.count, args.named, function == name::rgba);
    case name::hsl:
    case name::hsla:
        return evalHsl(args.count, args.named, function == name::hsla);
    case name::cmyk:
    case name::device_cmyk:
        return evalCmyk(args.count, args.named, false);
    case name::cmyka:
        return evalCmyk(args.count, args.named, true);
    case name::rgb_icc:
        return evalIccColor(a0, a1, a2, a3, args[4], args[5], args[6], args[7], args[8], args[9]);
    case name::system_color:
        return evalSystemColor(ZuName(a0));
    case name::system_font:
        return evalSystemFont(ZuName(a0), ZuName(a1));
    case name::inherited_property_value:
    case name::from_parent:
    case name::from_nearest_specified_value:
    case name::from_table_column:
    case name::from_page_master_region:
    case name::merge_property_values:
        return evalPropertyFunction(function, args, property);
    case name::rect:
    case name::inset:
        return evalClipShape(function, args);
    case name::repeat:
        return isBorderPartsProperty(property.toName()) ? repeatAsText(args) : ZuValue::NULL_VALUE;
    case name::symbols:
        return evalSymbols(args);
    default:
        break;
    }

    // From here on `m_fo` is not null. evalAttr and evalContent rely on this and do not test it
    // again.
    if (hasNoValueHere(function) || !m_fo)
        return ZuValue::NULL_VALUE;

    // The rest ask the formatting object.
    switch (function) {
    case name::calc:
        // The operators inside the parentheses were already worked out when the argument was read,
        // so the result is simply handed on.
        return a0;
    case name::body_start:
        return m_fo->bodyStartValue();
    case name::label_end:
        return m_fo->labelEndValue();
    case name::proportional_column_width: {
        const ZuName measured = m_fo->isCSSElement() ? ZuName(name::width) : ZuName(name::column_width);
        // A proportional width has a meaning only for the property that sets the column's width,
        // which is `width` on a CSS element and `column-width` otherwise.
        return property.toName() == measured ? m_fo->proportionalColumnWidthOf(a0) : ZuValue::NULL_VALUE;
    }
    case name::counter:
        return getFunctionValueForCalc(plainString(m_fo->counterText(a0, ZuName(a1))));
    case name::counters:
        return plainString(m_fo->countersText(a0, a1.toString(), ZuName(a2)));
    case name::target_counter:
        return getFunctionValueForCalc(plainString(m_fo->targetCounterText(a0, ZuName(a1), ZuName(a2))));
    case name::target_counters:
        return plainString(m_fo->targetCountersText(a0, ZuName(a1), a2.toString(), ZuName(a3)));
    case name::target_text:
        return getFunctionValueForCalc(m_fo->targetTextValue(a0, a1));
    case name::string:
        return getFunctionValueForCalc(m_fo->stringValue(a0, a1));
    case name::leader:
        return m_fo->leaderValue(a0);
    case name::attr:
    case name::ancestor_attr:
        return evalAttr(function, args, property);
    case name::content:
        return evalContent(args, property);
    default:
        break;
    }

    // Transforms stay text for the transform property.
    if (isTransformFunction(function) || isCSSOnlyFunction(function))
        return functionAsText(function, args);
    return ZuValue::NULL_VALUE;
}

ZuValue FPEvaluator::evalClipShape(ZuName function, const Arguments& args) const
{
    // All four sides must be given; fewer are not filled up from the others.
    if (args.count != 4)
        return ZuValue::NULL_VALUE;
    static constexpr ZuName s_sides[] = {name::top, name::right, name::bottom, name::left};
    ZuValue sides = ZuValue::makeCompound();
    for (int side = 0; side < 4; ++side)
        sides.setNamedItem(s_sides[side],
                           ZuParser::parse(args[side].toString(), ZuParser::numbersAndColors, getTokenizerType()));
    // XSL-FO reads the clip of rect() as that of inset().
    const ZuName shape = isCSSEvaluator() ? function : ZuName(name::inset);
    // The value is the shape's name and also carries the four sides as an item under that same
    // name.
    ZuValue result(shape);
    result.setNamedItem(shape, sides);
    return result;
}

// Two arguments a and b give `repeat( a b )`, with a blank after each one, unlike functionAsText,
// which writes commas and no blanks.
ZuValue FPEvaluator::repeatAsText(const Arguments& args)
{
    UnicodeString text(u"repeat( ");
    for (int i = 0; i < args.count; ++i) {
        text += args[i].toString();
        text += u' ';
    }
    text += u')';
    return plainString(text);
}

ZuValue FPEvaluator::functionAsText(ZuName function, const Arguments& args)
{
    UnicodeString text = function.toString();
    text += u'(';
    for (int i = 0; i < args.count; ++i) {
        if (i > 0)
            text += u',';
        text += args[i].toString();
    }
    text += u')';
    return plainString(text);
}

// The from-functions and their kin: of the property being computed, or of the one the argument names.
ZuValue FPEvaluator::evalPropertyFunction(ZuName function, const Arguments& args, FPName property)
{
    if (function == name::from_page_master_region && args.count > 0)
        return ZuValue::NULL_VALUE;
    FPName asked = property;
    if (args.count > 0) {
        const FPName named(args[0], isCSSMode());
        // A shorthand is resolved per longhand, so naming one asks for the property being computed.
        if (!named.has(FPF_SHORTHAND))
            asked = named;
    }
    // A shorthand named by the argument was passed over above, so this is true only when the
    // property being computed is itself a shorthand. The call then stays text, without its
    // argument, such as `from-parent()`.
    if (asked.has(FPF_SHORTHAND)) {
        UnicodeString text = function.toString();
        text += u"()";
        return plainString(text);
    }
    // Tested after the shorthand case, which needs no formatting object.
    if (!m_fo)
        return ZuValue::NULL_VALUE;
    switch (function) {
    case name::inherited_property_value:
        return m_fo->inheritedValue(asked);
    case name::from_parent:
        return m_fo->valueFromParent(asked, m_fo->getParentContext());
    case name::from_nearest_specified_value:
        return m_fo->nearestSpecifiedValue(asked);
    case name::from_table_column:
        return m_fo->tableColumnValue(asked);
    case name::from_page_master_region:
        return m_fo->pageMasterRegionValue(asked);
    default:
        // Only merge-property-values() is left, as applyFunction sends no other name here.
        return m_fo->mergedValues(asked);
    }
}

ZuValue FPEvaluator::evalAttr(ZuName function, const Arguments& args, FPName property)
{
    const bool ancestorForm = function == name::ancestor_attr;
    // ancestor-attr() has the ancestor first, which shifts the attribute, type and fallback by one
    // place.
    const int first = ancestorForm ? 1 : 0;
    const ZuName ancestor = ancestorForm ? ZuName(args[0]) : ZuName();
    const ZuName attribute(args[first]);
    ZuValue type = args[first + 1];
    ZuValue fallback = args[first + 2];

    const bool hasFallback = args.count > first + 2;
    // A lone second argument after a comma is a fallback unless it is a known type: `attr(x, 5)`
    // falls back to 5, while `attr(x, color)` asks for a colour. Written without the comma, as in
    // `attr(x color)`, it remains the type.
    if (args.count > first + 1 && args.afterComma[first + 1] && !type.isNull() && !hasFallback &&
        !(type.isName() && isAttrTypeKeyword(type.getNameValue()))) {
        fallback = type;
        type = ZuValue::NULL_VALUE;
    }

    // The type left out is derived from a property: on a CSS element from the one being computed,
    // otherwise from the one that has the attribute's name. A string property leaves it null.
    const FPName typed = m_fo->isCSSElement() ? property : FPName(attribute);
    if (type.isNull() && !typed.has(FPF_STRING)) {
        if (typed.has(FPF_URI))
            type = ZuValue(ZuName(name::url));
        else if (typed.has(FPF_COLOR))
            type = ZuValue(ZuName(name::color));
        else if (typed.getFlags() & FPF_TYPED_MASK)
            type = ZuValue(ZuName(name::numeric));
    }

    ZuValue value = m_fo->attrValue(attribute, type, fallback, ancestor);
    if (property.has(FPF_STRING)) {
        if (!value.isString())
            value = plainString(value.toString());
    } else {
        // The parsing comes before the two tests below, so that they judge the parsed value and
        // not the raw text. A URI is left out, since it must stay an address.
        if (value.isString() && value.getUnit() != ZuUnitType::uri)
            value = ZuParser::parse(value.toString(), ZuParser::numbersAndColors, ZuTokenizer::xsl);
        if (value.isNumber() && (property.getFlags() & FPF_TYPED_MASK))
            value = calcNumeric(value, property, m_fo);
        if (value.isName())
            value = evalEnumerationToken(value.getNameValue(), property);
    }
    return getFunctionValueForCalc(value);
}

ZuValue FPEvaluator::evalContent(const Arguments& args, FPName property)
{
    // content() without an argument means content(text).
    ZuValue keyword = args.count > 0 ? args[0] : ZuValue(ZuName(name::text));
    const ZuName computed = property.toName();
    // These resolve content() themselves.
    if (computed == name::bookmark_label || computed == name::string_set || computed == name::outline_title)
        return keyword;
    if (!m_fo->isCSSElement() || !keyword.isName())
        return ZuValue::NULL_VALUE;
    const ZuName which = keyword.getNameValue();
    if (which == name::text || which == name::self || which == name::content)
        return plainString(m_fo->selfText());
    // Other keywords are passed on unchanged, without text from this object.
    return keyword;
}

ZuValue FPEvaluator::evalSymbols(const Arguments& args)
{
    if (args.count == 0 || !m_fo)
        return ZuValue::NULL_VALUE;
    FPEvaluatorContext::AnonymousCounterStyle style;
    style.system = name::symbolic;
    style.fallback = name::decimal;
    int first = 0;
    // Only the first argument can name the system. `symbols(cyclic "a" "b")` gives a cyclic style
    // with two symbols, while without the keyword the style is symbolic and the first argument is
    // a symbol too.
    if (args[0].isName() && isCounterSystem(args[0].getNameValue())) {
        style.system = args[0].getNameValue();
        first = 1;
    }
    for (int i = first; i < args.count; ++i) {
        const ZuValue& argument = args[i];
        FPEvaluatorContext::CounterSymbol symbol;
        symbol.text = argument.toString();
        if (argument.getUnit() == ZuUnitType::uri) {
            symbol.isImage = true;
        } else if (symbol.text.startsWith(u"url(")) {
            // url( address ) written with blanks inside the parentheses.
            ZuTokenizer pieces(symbol.text, getTokenizerType());
            pieces.nextSeparatedValue(u' ');
            const UnicodeString address = pieces.nextSeparatedValue(u' ');
            // `url( a.png )` splits at the blanks into `url(`, `a.png` and `)`. If the third piece
            // is something else, the whole text stays as an ordinary text symbol.
            if (pieces.nextSeparatedValue(u' ') == u")") {
                symbol.text = address;
                symbol.isImage = true;
            }
        }
        style.symbols.push_back(std::move(symbol));
    }
    const ZuName registered = m_fo->registerCounterStyle(style);
    // registerCounterStyle answers the empty name when there is no formatter to keep the style,
    // and the call then has no value.
    return registered.isEmpty() ? ZuValue::NULL_VALUE : ZuValue(registered);
}

// Generated text is a string, with which calc() could not compute. Inside calc() on a CSS element
// it is parsed again, so that the counter text "3" becomes the number 3; elsewhere the value
// passes through unchanged.
ZuValue FPEvaluator::getFunctionValueForCalc(const ZuValue& value) const
{
    if (!m_fo || !m_fo->isCSSElement() || !enclosingFunctionIs(name::calc))
        return value;
    UnicodeString text = value.toCssText();
    // Empty text counts as zero, so that the calculation around it still has an operand.
    if (text.isEmpty())
        text = u"0";
    return ZuParser::parse(text, ZuParser::numbersAndColors, ZuTokenizer::xsl);
}

} // namespace GyrEngine
