// CSS transforms: the `transform` function list of an area as one matrix about its `transform-origin`.
#include "areas/AreaTransforms.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTransMatrix.h"
#include "css/CssAreaQueries.h"
#include "properties/FPNames.h"

#include <cmath>
#include <numbers>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Turns the `transform` trait of an area into one matrix about its origin. Area::getTransform cuts
// the list into single calls, gives each its own tokenizer, finds the function by name and lets
// TransformFunctionReader build a matrix, which compose multiplies onto the result. The argument
// readers share that tokenizer by reference, so each must leave it just behind what it consumed:
// argument, separator, closing parenthesis. A refused function name or argument makes the whole
// transform the identity. The origin is worked out last, from the content rectangle, and folded
// into the translation part.
bool isArgument(const ZuValue& value)
{
    return value.isNumber() && !value.isDelimiter();
}

bool isCalcKeyword(const ZuValue& value)
{
    return value.isName() && value.getNameValue() == name::calc;
}

// Reads one argument as a value; a calc() call of a CSS area is evaluated with `reference` as its base.
ZuValue readArgument(ZuTokenizer& tokens, const Area* area, ZuLength reference)
{
    // The look-ahead runs on a copy, so the shared tokenizer still stands before the argument when
    // either branch below reads it.
    ZuTokenizer ahead = tokens;
    const ZuValue first = ahead.nextTokenValueSigned();
    if (!area->isCSS() || !isCalcKeyword(first))
        return tokens.nextTokenValueSigned();
    // The whole call is taken as one piece of text, and the tokenizer's mode is put back
    // afterwards so that the separator behind it is read in the mode the caller had set.
    const ZuTokenizer::TokenizerType mode = tokens.getType();
    const ZuValue call = tokens.nextTokenValueFunc(false);
    tokens.setType(mode);
    return resolveCalc(call.toString(), area->getFObject(), reference, pixelLength(area));
}

// An angle in radians: degrees, radians, gradians or turns, a bare number being degrees.
bool toRadians(const ZuValue& value, double& radians)
{
    // `radians` is written only on success. 90deg, 100grad and 0.25turn all give pi/2; a length or
    // a percentage ends in the default case and is refused.
    if (!isArgument(value))
        return false;
    const double number = value.getRealValue();
    switch (value.getUnit()) {
    case ZuUnitType::number:
    case ZuUnitType::deg:
        radians = number * std::numbers::pi / 180.0;
        return true;
    case ZuUnitType::rad:
        radians = number;
        return true;
    case ZuUnitType::grad:
        radians = number * std::numbers::pi / 200.0;
        return true;
    case ZuUnitType::turn:
        radians = number * 2.0 * std::numbers::pi;
        return true;
    default:
        return false;
    }
}

// The functions of the transform list, by the names a document may write them with.
enum class Function
{
    Matrix,
    Translate,
    TranslateX,
    TranslateY,
    Scale,
    ScaleX,
    ScaleY,
    Rotate,
    Skew,
    SkewX,
    SkewY,
};

// `function` may be set even when the result is false, as for `translatex` outside CSS, so callers
// must use it only after true.
bool findFunction(ZuName functionName, bool css, Function& function)
{
    // The lower-case forms are what lower-casing makes of the CSS names; XSL-FO documents must write them as
    // CSS defines them.
    switch (functionName) {
    case name::matrix:
        function = Function::Matrix;
        return true;
    case name::translate:
        function = Function::Translate;
        return true;
    case name::translateX:
        function = Function::TranslateX;
        return true;
    case name::translateY:
        function = Function::TranslateY;
        return true;
    case name::scale:
        function = Function::Scale;
        return true;
    case name::scaleX:
        function = Function::ScaleX;
        return true;
    case name::scaleY:
        function = Function::ScaleY;
        return true;
    case name::rotate:
        function = Function::Rotate;
        return true;
    case name::skew:
        function = Function::Skew;
        return true;
    case name::skewX:
        function = Function::SkewX;
        return true;
    case name::skewY:
        function = Function::SkewY;
        return true;
    case name::translatex:
        function = Function::TranslateX;
        return css;
    case name::translatey:
        function = Function::TranslateY;
        return css;
    case name::scalex:
        function = Function::ScaleX;
        return css;
    case name::scaley:
        function = Function::ScaleY;
        return css;
    case name::skewx:
        function = Function::SkewX;
        return css;
    case name::skewy:
        function = Function::SkewY;
        return css;
    default:
        return false;
    }
}

// The parse of one function's arguments into its matrix.
class TransformFunctionReader
{
public:
    TransformFunctionReader(const Area* area, ZuTokenizer& tokens, ZuLength width, ZuLength height)
        : m_area(area), m_tokens(tokens), m_width(width), m_height(height)
    {
    }

    // On entry the tokenizer must stand just behind the opening parenthesis. `n` is assigned only
    // once the arguments and the closing parenthesis have been accepted, so it is unchanged when
    // false is returned.
    bool read(Function function, ZuTransMatrix& n)
    {
        switch (function) {
        case Function::Matrix:
            return readMatrix(n);
        case Function::Translate:
            return readTranslate(n);
        case Function::TranslateX:
            // The width is both the base of a calc() argument and the base of a percentage:
            // translateX(50%) in a content width of 200 moves by 100. TranslateY does the same
            // with the height.
            return readOne(m_width, [&](const ZuValue& v) {
                n = ZuTransMatrix::translation(m_area->getTranslationValue(v, m_width), 0);
                return true;
            });
        case Function::TranslateY:
            return readOne(m_height, [&](const ZuValue& v) {
                n = ZuTransMatrix::translation(0, m_area->getTranslationValue(v, m_height));
                return true;
            });
        case Function::Scale:
            return readPair([&](const ZuValue& sx, const ZuValue* sy) {
                if (sy && !isArgument(*sy))
                    return false;
                // A single factor serves both axes, so scale(2) equals scale(2, 2).
                const float x = float(sx.getRealValue());
                n = ZuTransMatrix::scaling(x, sy ? float(sy->getRealValue()) : x);
                return true;
            });
        case Function::ScaleX:
            // A factor has no extent to relate to, so an auto length is passed as the calc() base;
            // the angle functions below do the same.
            return readOne(ZuLength::autoLength(), [&](const ZuValue& v) {
                n = ZuTransMatrix::scaling(float(v.getRealValue()), 1);
                return true;
            });
        case Function::ScaleY:
            return readOne(ZuLength::autoLength(), [&](const ZuValue& v) {
                n = ZuTransMatrix::scaling(1, float(v.getRealValue()));
                return true;
            });
        case Function::Rotate:
            return readOne(ZuLength::autoLength(), [&](const ZuValue& v) {
                double angle = 0;
                if (!toRadians(v, angle))
                    return false;
                // The order is a, b, c, d, e, f, with x' = a*x + c*y + e and y' = b*x + d*y + f,
                // as compose expects. rotate(90deg) gives about 0, 1, -1, 0, which takes (1, 0) to
                // (0, 1).
                n = ZuTransMatrix(float(std::cos(angle)), float(std::sin(angle)), float(-std::sin(angle)),
                                  float(std::cos(angle)), 0, 0);
                return true;
            });
        case Function::Skew:
            return readPair([&](const ZuValue& ax, const ZuValue* ay) {
                // A missing second angle stays 0 and its tangent is 0, so skew(45deg) shears along
                // x only: (0, 1) goes to (1, 1).
                double x = 0, y = 0;
                if (!toRadians(ax, x) || (ay && !toRadians(*ay, y)))
                    return false;
                n = ZuTransMatrix(1, float(std::tan(y)), float(std::tan(x)), 1, 0, 0);
                return true;
            });
        case Function::SkewX:
            return readOne(ZuLength::autoLength(), [&](const ZuValue& v) {
                double angle = 0;
                if (!toRadians(v, angle))
                    return false;
                n = ZuTransMatrix(1, 0, float(std::tan(angle)), 1, 0, 0);
                return true;
            });
        case Function::SkewY:
            return readOne(ZuLength::autoLength(), [&](const ZuValue& v) {
                double angle = 0;
                if (!toRadians(v, angle))
                    return false;
                n = ZuTransMatrix(1, float(std::tan(angle)), 0, 1, 0, 0);
                return true;
            });
        }
        return false;
    }

private:
    bool readMatrix(ZuTransMatrix& n)
    {
        ZuValue v[6];
        // Only the sixth argument may be followed by the closing parenthesis, so a call with five
        // or seven arguments is refused.
        for (int i = 0; i < 6; ++i)
            if (!transformMatrixFuncValueChecker(m_tokens, v[i], m_area, i == 5))
                return false;
        // The first four values are plain factors. The last two are translations and go through
        // getTranslationValue, so a bare number there counts as pixels and a percentage refers to
        // the width or the height.
        n = ZuTransMatrix(float(v[0].getRealValue()), float(v[1].getRealValue()), float(v[2].getRealValue()),
                          float(v[3].getRealValue()), m_area->getTranslationValue(v[4], m_width),
                          m_area->getTranslationValue(v[5], m_height));
        return true;
    }

    // readPair does not fit here because it passes one base for both arguments, while here x needs
    // the width and y the height.
    bool readTranslate(ZuTransMatrix& n)
    {
        // A calc() argument of a CSS area is evaluated against the extent of its own axis.
        auto argument = [this](ZuLength reference) {
            ZuTokenizer ahead = m_tokens;
            if (m_area->isCSS() && isCalcKeyword(ahead.nextTokenValueSigned()))
                return transformFuncValueCalcFromString(m_tokens.nextTokenValueFunc(false).toString(), m_area,
                                                        reference);
            return m_tokens.nextTokenValueSigned();
        };
        const ZuValue tx = argument(m_width);
        if (!isArgument(tx))
            return false;
        // translate(10px) leaves this zero in place and moves along x only. Without a comma the
        // closing parenthesis must follow at once, so translate(10px 20px) is refused.
        ZuValue ty(ZuLength(0.0f));
        if (m_tokens.skipSeparator(u',')) {
            ty = argument(m_height);
            if (!isArgument(ty))
                return false;
        }
        if (!isTransformFunctionEnd(m_tokens))
            return false;
        n = ZuTransMatrix::translation(m_area->getTranslationValue(tx, m_width),
                                       m_area->getTranslationValue(ty, m_height));
        return true;
    }

    // The order of the three tests matters: the parenthesis can be checked only after the argument
    // has been read, and `make`, which writes the matrix, must run last.
    template <class Make> bool readOne(ZuLength reference, Make make)
    {
        const ZuValue value = transformFuncValueCal(m_tokens, m_area, reference);
        return isArgument(value) && isTransformFunctionEnd(m_tokens) && make(value);
    }

    // A first argument and an optional second one after a comma.
    template <class Make> bool readPair(Make make)
    {
        const ZuValue first = transformFuncValueCal(m_tokens, m_area, ZuLength::autoLength());
        if (!isArgument(first))
            return false;
        // This token is consumed whichever it is. When it is the closing parenthesis the call is
        // complete, so isTransformFunctionEnd must not be called again on that path.
        const int separator = m_tokens.nextToken();
        if (separator == u')')
            return make(first, nullptr);
        if (separator != u',')
            return false;
        const ZuValue second = transformFuncValueCal(m_tokens, m_area, ZuLength::autoLength());
        // `make` receives the address of a local value and must not keep it beyond the call.
        return isArgument(second) && isTransformFunctionEnd(m_tokens) && make(first, &second);
    }

    const Area* m_area;
    // A reference, not a copy: the caller's tokenizer advances with the reads and must outlive the
    // reader.
    ZuTokenizer& m_tokens;
    ZuLength m_width;
    ZuLength m_height;
};

// M · N: N applies first, so the functions apply in the order written, the first outermost.
ZuTransMatrix compose(const ZuTransMatrix& m, const ZuTransMatrix& n)
{
    // With m a move by 10 along x and n a scaling by 2, a = 2 and e = 10, so x = 5 goes to 20.
    // With the two swapped, e becomes 20 and the same point goes to 30.
    return ZuTransMatrix(m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d, m.b * n.c + m.d * n.d,
                         m.a * n.e + m.c * n.f + m.e, m.b * n.e + m.d * n.f + m.f);
}

// One component of transform-origin moves the origin on the axis it names.
bool readOriginComponent(const Area* area, const ZuValue& component, bool first, ZuLength width, ZuLength height,
                         float& ox, float& oy)
{
    // A keyword picks its axis itself and ignores `first`, so `top left` and `left top` give the
    // same origin. `center` changes nothing and relies on the caller having preset `ox` and `oy`
    // to the middle.
    if (component.isName()) {
        switch (component.getNameValue()) {
        case name::left:
            ox = 0;
            return true;
        case name::right:
            ox = width;
            return true;
        case name::top:
            oy = 0;
            return true;
        case name::bottom:
            oy = height;
            return true;
        case name::center:
            return true;
        default:
            return false;
        }
    }
    float& target = first ? ox : oy;
    const ZuLength reference = first ? width : height;
    // Numbers are tied to an axis by position: the first uses x and the width, the second y and
    // the height. A first component of 25% in a width of 200 sets `ox` to 50.
    if (component.isNumber() && !component.isDelimiter()) {
        target = area->getTranslationValue(component, reference);
        return true;
    }
    if (component.isList() && component.getArrayCount() > 0) {
        // A component that is itself a list is added up to one length against the extent of its
        // axis; an auto sum counts as invalid.
        const ZuLength sum = component.sumItem(reference).getLengthValue();
        if (sum.isAuto())
            return false;
        target = sum;
        return true;
    }
    return false;
}

} // namespace

bool isTransformFunctionEnd(ZuTokenizer& tokenizer)
{
    // The token is consumed even when the answer is false, so this cannot serve as a mere peek.
    return tokenizer.nextToken() == u')';
}

// `value` may be overwritten even when false is returned. On success the separator has been
// consumed too, and the tokenizer stands before the next argument or behind the call.
bool transformMatrixFuncValueChecker(ZuTokenizer& tokenizer, ZuValue& value, const Area* area, bool last)
{
    ZuTokenizer ahead = tokenizer;
    const ZuValue next = ahead.nextTokenValueSigned();
    if (area->isCSS() && isCalcKeyword(next)) {
        value = resolveCalc(tokenizer.nextTokenValueFunc(false).toString(), area->getFObject(), ZuLength::autoLength(),
                            pixelLength(area));
        if (!value.isNumber())
            return false;
    } else {
        value = tokenizer.nextTokenValueSigned();
        if (!value.isNumber())
            return false;
    }
    if (value.isDelimiter())
        return false;
    return tokenizer.nextToken() == (last ? u')' : u',');
}

ZuValue transformFuncValueCal(ZuTokenizer& tokenizer, const Area* area, ZuLength reference)
{
    return readArgument(tokenizer, area, reference);
}

ZuValue transformFuncValueCalcFromString(const UnicodeString& text, const Area* area, ZuLength reference)
{
    ZuTokenizer tokens(text, area->isCSS() ? ZuTokenizer::css : ZuTokenizer::xsl);
    ZuValue first = tokens.nextTokenValueSigned();
    // Only the first token has been read here, so a calc() call is handed on as the complete text.
    // For other input that first token is the result.
    if (area->isCSS() && isCalcKeyword(first))
        return resolveCalc(text, area->getFObject(), reference, pixelLength(area));
    return first;
}

// Never reports failure: what cannot be turned into a length yields 0. A bare number is treated
// like px and scaled by pixelLength, a percentage is taken of `reference` (25% of 80 is 20), and
// other units count only as absolute lengths.
ZuLength Area::getTranslationValue(const ZuValue& value, ZuLength reference) const
{
    if (!value.isNumber() || value.isDelimiter())
        return 0.0f;
    switch (value.getUnit()) {
    case ZuUnitType::percent:
        return float(value.getRealValue()) * float(reference) / 100.0f;
    case ZuUnitType::number:
    case ZuUnitType::px:
        return float(value.getRealValue()) * float(pixelLength(this));
    default:
        break;
    }
    const ZuLength length = value.getLengthValue();
    return value.isAbsoluteLength() && !length.isAuto() ? length : ZuLength(0.0f);
}

ZuTransMatrix Area::getTransform() const
{
    const ZuTransMatrix identity;
    // Loaded areas skip both tests below. Without a formatting object, an area would compare equal
    // to a parent that has none either and lose its transform.
    const bool loaded = hasFlag(AreaFlag::Loaded);
    if (!loaded) {
        if (!isBlock() && !isInlineBlock())
            return identity;
        // Only the outermost area of a formatting object is transformed.
        const Area* parent = getParentArea();
        // Nested areas of one formatting object would otherwise each return the same matrix, and
        // the transform would take effect more than once.
        if (parent && parent->getFObject() == getFObject())
            return identity;
    }
    const ZuValue transform = getTrait(fp::transform);
    if (transform.isCompound() && transform.hasNamedItem(name::a)) {
        // A matrix read back from an area-tree file already holds its origin.
        auto item = [&transform](ZuName component) { return float(transform.getNamedItem(component).getRealValue()); };
        // The last two items are stored as lengths and used as they are, without pixel scaling or
        // a percentage base.
        return ZuTransMatrix(item(name::a), item(name::b), item(name::c), item(name::d),
                             transform.getNamedItem(name::e).getLengthValue(),
                             transform.getNamedItem(name::f).getLengthValue());
    }
    if (!transform.isString())
        return identity;

    const ZuAreaRect content = getContentRect();
    const ZuLength width = content.getWidth();
    const ZuLength height = content.getHeight();
    const bool css = isCSS();
    const ZuTokenizer::TokenizerType grammar = css ? ZuTokenizer::css : ZuTokenizer::xsl;
    ZuTransMatrix m;
    ZuTokenizer list(transform.getStringValue(), grammar);
    for (;;) {
        const UnicodeString call = list.nextTokenValueFunc(false).toString();
        // Empty text marks the end of the list. If it comes first, `m` is still the identity and
        // the test after the loop returns it.
        if (call.isEmpty())
            break;
        ZuTokenizer tokens(call, grammar);
        const ZuValue functionName = tokens.nextTokenValue(false);
        if (tokens.nextToken() != u'(')
            break;
        UnicodeString nameText = functionName.toString();
        // Must come before the lookup: `translateX` turns into `translatex`, which findFunction
        // accepts for CSS. Outside CSS the spelling is kept and has to match exactly.
        if (css)
            nameText.toLower();
        Function function;
        const ZuName known = ZuName::find(nameText);
        // One unknown function discards the functions already composed as well. `function` has no
        // value until findFunction returns true.
        if (known.isEmpty() || !findFunction(known, css, function))
            return identity;
        ZuTransMatrix n;
        TransformFunctionReader reader(this, tokens, width, height);
        if (!reader.read(function, n))
            return identity;
        // The new matrix goes on the right, which keeps the first function written as the
        // outermost.
        m = compose(m, n);
        // A comma between two functions is optional.
        list.skipSeparator(u',');
    }
    // An identity stays one about whatever origin, so reading the origin can be skipped, as for
    // scale(2) scale(0.5).
    if (m.isIdentity())
        return identity;

    // The middle of the content rectangle is the default, and it also gives `center` and an
    // omitted second component their meaning.
    float ox = width / 2.0f;
    float oy = height / 2.0f;
    const ZuValue origin = getTrait(fp::transform_origin);
    ZuValue components[2];
    int count = 0;
    // The origin arrives either as a ready list or as text that still has to be split. Both paths
    // take at most two components, and an origin without components keeps the middle.
    if (origin.isList() && origin.getArrayCount() > 0) {
        components[0] = origin.getNthItem(0);
        count = 1;
        if (origin.getArrayCount() > 1) {
            components[1] = origin.getNthItem(1);
            count = 2;
        }
    } else {
        ZuTokenizer tokens(origin.toString(), grammar);
        components[0] = tokens.nextTokenValueSigned();
        count = components[0].isNull() ? 0 : 1;
        if (count == 1) {
            components[1] = tokens.nextTokenValueSigned();
            if (!components[1].isNull())
                count = 2;
        }
    }
    bool valid = true;
    for (int i = 0; i < count && valid; ++i)
        valid = readOriginComponent(this, components[i], i == 0, width, height, ox, oy);
    // Both axes are reset, because a valid first component may already have changed one: `left`
    // followed by an unknown name has set `ox` to 0 before the second is refused.
    if (!valid) {
        ox = width / 2.0f;
        oy = height / 2.0f;
    }
    const float tx = content.left + ox;
    const float ty = content.top + oy;
    // Equals moving the origin to (0, 0), applying `m` and moving back. For rotate(90deg) about
    // (100, 50), e = 100 + 50 = 150 and f = 50 - 100 = -50, so the point (100, 50) maps to itself.
    return ZuTransMatrix(m.a, m.b, m.c, m.d, tx + m.e - m.a * tx - m.c * ty, ty + m.f - m.b * tx - m.d * ty);
}

} // namespace GyrEngine
