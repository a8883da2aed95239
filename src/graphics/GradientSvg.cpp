// CSS gradients as SVG documents: the gradient function's direction or shape becomes a linearGradient or
// radialGradient element, its colour stops stop elements, and a rectangle of the whole canvas is filled with it.
#include "areas/Area.h"
#include "common/ZuColor.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"
#include "common/ZuParser.h"
#include "common/ZuTokenizer.h"
#include "graphics/GraphicImageLoader.h"
#include "settings/QmSettings.h"
#include "traits/QmBackground.h"
#include "traits/QmSide.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

constexpr double s_pi = 3.14159265358979323846;

// A stop's offset is a fraction of the gradient line, 0 at its start and 1 at its end. It stays at
// the auto length, which reads as NaN, until readStops finds or computes a position.
struct ColorOffset
{
    ZuColor color;
    ZuLength offset = ZuLength::autoLength();
};

bool isName(const ZuValue& value, ZuName name)
{
    return value.isName() && value.getNameValue() == name;
}

// A colour held as an object counts only when the object pointer is set, so callers may go on to
// getColorValue.
bool isColorValue(const ZuValue& value)
{
    return value.getUnit() == ZuUnitType::color && (!value.isObject() || value.getRCObject());
}

// Colours and delimiters are ruled out explicitly, so a comma or a hash colour falls through the
// numeric branches of the readers below.
bool isNumeric(const ZuValue& value)
{
    return value.isNumber() && !value.isColor() && !value.isDelimiter();
}

// An angle needs a unit here: a bare 0 is not an angle, and makeLinearGradientTag then returns no
// tag for it.
bool isAngle(const ZuValue& value)
{
    const ZuUnitType unit = value.getUnit();
    return isNumeric(value) &&
           (unit == ZuUnitType::deg || unit == ZuUnitType::rad || unit == ZuUnitType::grad || unit == ZuUnitType::turn);
}

// em and px become points; other values stay as they are.
ZuValue withContextUnits(const ZuValue& value, float fontSize, float pixelSize)
{
    if (!isNumeric(value))
        return value;
    // With a 12pt font 2em becomes 24pt, and with a pixel size of 0.75 a length of 100px becomes
    // 75pt. Percentages and plain numbers pass through, because their base differs from caller to
    // caller.
    if (value.getUnit() == ZuUnitType::em)
        return ZuValue(ZuLength(float(value.getRealValue()) * fontSize));
    if (value.getUnit() == ZuUnitType::px)
        return ZuValue(ZuLength(float(value.getRealValue()) * pixelSize));
    return value;
}

// Numbers are single precision: written to the digits that a float holds.
UnicodeString plainNumber(float value)
{
    // Seven significant digits with sign, point and exponent need well under 32 characters, so the
    // text is not cut.
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", double(value));
    return UnicodeString::fromUTF8(text);
}

UnicodeString pointLength(float value)
{
    return plainNumber(value) + u"pt";
}

// --- calc() terms.

// A calc() sum held as its length (points), percentage and plain-number parts.
struct CalcSum
{
    // Percent is held as written, 50 for 50%. The flags record which kinds of term were seen, so a
    // length of 0pt still counts as a length and cannot pass for the number 0.
    double points = 0, percent = 0, number = 0;
    bool hasPoints = false, hasPercent = false, hasNumber = false;
    bool isPlainNumber() const { return hasNumber && !hasPoints && !hasPercent; }
};

// Recursive descent with one token of look-ahead: readSum calls readProduct, which calls readTerm,
// which calls readSum again inside parentheses. Thus * and / bind tighter than + and -. An
// operator that a level does not handle is pushed back for the level above, and a null result at
// any level fails the whole expression.
class CalcReader
{
public:
    CalcReader(const UnicodeString& text, float emBase, float pxBase)
        : m_tokens(text, ZuTokenizer::cssCalc), m_em(emBase), m_px(pxBase)
    {
    }

    std::optional<CalcSum> readWhole()
    {
        std::optional<CalcSum> sum = readSum();
        // Anything left after the sum makes the expression invalid, so a readable beginning is not
        // accepted alone.
        if (!sum || m_tokens.nextToken() != ZuTokenizer::tokenEnd)
            return std::nullopt;
        return sum;
    }

private:
    std::optional<CalcSum> readSum()
    {
        std::optional<CalcSum> sum = readProduct();
        while (sum) {
            const int code = m_tokens.nextToken();
            if (code != u'+' && code != u'-') {
                m_tokens.pushBack();
                break;
            }
            std::optional<CalcSum> next = readProduct();
            if (!next)
                return std::nullopt;
            const double sign = code == u'-' ? -1.0 : 1.0;
            // Each part is added separately, since percentages have no base yet: 10pt - 50% is
            // kept as points 10 and percent -50.
            sum->points += sign * next->points, sum->percent += sign * next->percent,
                sum->number += sign * next->number;
            sum->hasPoints |= next->hasPoints, sum->hasPercent |= next->hasPercent, sum->hasNumber |= next->hasNumber;
            if (sum->hasNumber && (sum->hasPoints || sum->hasPercent))
                return std::nullopt; // a number and a length do not add
        }
        return sum;
    }

    std::optional<CalcSum> readProduct()
    {
        std::optional<CalcSum> product = readTerm();
        while (product) {
            const int code = m_tokens.nextToken();
            if (code != u'*' && code != u'/') {
                m_tokens.pushBack();
                break;
            }
            std::optional<CalcSum> factor = readTerm();
            if (!factor)
                return std::nullopt;
            if (code == u'/') {
                // The divisor has to be a plain number other than zero; dividing by a length or by
                // a percentage is refused.
                if (!factor->isPlainNumber() || factor->number == 0)
                    return std::nullopt;
                scale(*product, 1.0 / factor->number);
            } else if (factor->isPlainNumber()) {
                scale(*product, factor->number);
            } else if (product->isPlainNumber()) {
                // In 2 * 10pt the number comes first, so the operands change places and the length
                // is the part that is scaled. With no plain number on either side, as in 10pt *
                // 5%, the product is refused.
                const double by = product->number;
                product = factor;
                scale(*product, by);
            } else {
                return std::nullopt;
            }
        }
        return product;
    }

    // The flags stay as they are, so 0 * 10pt is still a length.
    static void scale(CalcSum& sum, double by) { sum.points *= by, sum.percent *= by, sum.number *= by; }

    std::optional<CalcSum> readTerm()
    {
        ZuValue value = m_tokens.nextTokenValue(true);
        // A nested calc is read like a parenthesised sum: its name is skipped and the parenthesis
        // after it is handled below.
        if (value.isName() && value.getNameValue() == name::calc)
            value = m_tokens.nextTokenValue(false);
        if (value.isDelimiter(u'(')) {
            std::optional<CalcSum> inner = readSum();
            if (!inner || m_tokens.nextToken() != u')')
                return std::nullopt;
            return inner;
        }
        if (!isNumeric(value))
            return std::nullopt;
        CalcSum term;
        const double number = value.getRealValue();
        switch (value.getUnit()) {
        case ZuUnitType::number:
            term.number = number, term.hasNumber = true;
            break;
        case ZuUnitType::percent:
            term.percent = number, term.hasPercent = true;
            break;
        case ZuUnitType::em:
            term.points = number * m_em, term.hasPoints = true;
            break;
        case ZuUnitType::px:
            term.points = number * m_px, term.hasPoints = true;
            break;
        default:
            // Other absolute lengths are converted to points. Angles and other units without a
            // fixed length make the term invalid.
            if (!value.isAbsoluteLength())
                return std::nullopt;
            term.points = value.getRealValue(ZuUnitType::pt), term.hasPoints = true;
        }
        return term;
    }

    ZuTokenizer m_tokens;
    float m_em, m_px;
};

// The calc() term the tokenizer stands in (just after the name `calc`): as a percentage of `percentBase` (or a
// number) when `asPercentage`, else as a length with percentages taken of `percentBase`. Null when it does not read.
ZuValue gradientCalcResolve(ZuTokenizer& tokens, const Area*, ZuLength emBase, ZuLength pxBase, ZuLength percentBase,
                            bool asPercentage)
{
    // The argument text keeps its parentheses, and it is taken from the tokenizer before it is
    // checked. A caller that gets null back therefore stands after the calc term, not before it.
    const UnicodeString argument = tokens.nextTokenValueFunc(false).toString();
    const UnicodeString expression = ZuNameTable::getSharedNameString(name::calc) + argument;
    // The expression is read without its function name: calc( sum ).
    const UnicodeString& inner = expression;
    if (!inner.startsWith(u"calc("))
        return {};
    // Dropping the four letters of the name leaves "(...)", which readTerm reads as one
    // parenthesised term. For calc(50% + 10pt) and a base of 200pt the result is 110pt as a length
    // and 55% as a percentage.
    std::optional<CalcSum> sum = CalcReader(inner.tempSubString(4), emBase, pxBase).readWhole();
    if (!sum)
        return {};
    if (asPercentage) {
        if (sum->isPlainNumber())
            return ZuValue(sum->number);
        // With a base of zero a length cannot be expressed as a percentage, so a sum with a length
        // part gives null, while a pure percentage is still returned.
        if (!(percentBase != 0.0f))
            return sum->hasPoints ? ZuValue() : ZuValue(sum->percent, ZuUnitType::percent);
        return ZuValue(sum->percent + sum->points / double(percentBase) * 100.0, ZuUnitType::percent);
    }
    if (sum->isPlainNumber())
        return ZuValue(sum->number);
    return ZuValue(ZuLength(float(sum->points + sum->percent / 100.0 * double(percentBase))));
}

// --- The linear gradient line.

UnicodeString boundingBoxTag(float x1, float y1, float x2, float y2, float scale)
{
    // Coordinates are fractions of the filled box. The scale multiplies all four and is 1 except
    // for repeating gradients, where it is the last stop's offset: "to right" with scale 0.2 runs
    // from x 0 to 0.2.
    UnicodeString tag(u"<linearGradient gradientUnits='objectBoundingBox' id='gradient'");
    tag += u" x1='" + plainNumber(scale * x1) + u"'";
    tag += u" y1='" + plainNumber(scale * y1) + u"'";
    tag += u" x2='" + plainNumber(scale * x2) + u"'";
    tag += u" y2='" + plainNumber(scale * y2) + u"'>\n";
    return tag;
}

// Reads the optional direction and the comma after it, leaving the tokenizer in front of the first
// colour for readStops. Sets gradientLength to the unscaled line length in points, which readStops
// needs for stops given as lengths. An empty result means that the direction did not read. With no
// direction the gradient runs downwards.
UnicodeString makeLinearGradientTag(ZuTokenizer& tokens, ZuLength& gradientLength, ZuLength width, ZuLength height,
                                    float scale)
{
    ZuValue first = tokens.nextTokenValueSigned();
    ZuName horizontal, vertical;
    if (isAngle(first)) {
        if (tokens.nextToken() != u',')
            return {};
        // CSS measures clockwise from "up", while the code below needs the angle counter-clockwise
        // from "right". So 0deg gives 90 (top), 90deg gives 0 (right) and 180deg gives -90, folded
        // to 270 (bottom).
        double a = 90.0 - first.getRealValue(ZuUnitType::deg);
        // A huge or non-finite angle has no direction to fold into a turn: no gradient line.
        if (!std::isfinite(a))
            return {};
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
        // Adding 360 to a tiny negative remainder can round to exactly 360, which has to fold to 0
        // for the quadrant tests.
        if (a >= 360.0)
            a -= 360.0;
        // The four axis directions are handed to the side form at the end of the function, so they
        // give the same tags as the keywords.
        if (a == std::floor(a)) {
            if (a == 90)
                vertical = name::top;
            else if (a == 0)
                horizontal = name::right;
            else if (a == 180)
                horizontal = name::left;
            else if (a == 270)
                vertical = name::bottom;
        }
        if (horizontal.isEmpty() && vertical.isEmpty()) {
            // The oblique form, in user space with y growing downwards.
            const double w = width, h = height;
            const double d = std::sqrt(w * w + h * h);
            // c is the angle between the box diagonal and the horizontal. An empty box has no
            // diagonal, and the test avoids dividing by zero.
            const double c = d > 0 ? std::acos(w / d) : 0.0;
            const double t = a * s_pi / 180.0;
            double u, x1, y1, cx, cy, ox, oy;
            // Each quadrant is reduced to an acute angle u against the horizontal, a start corner
            // and the signs of the direction. At a = 135 the line heads up and left: u is 45
            // degrees, the start is the bottom right corner and both signs are -1.
            if (t < s_pi / 2) {
                u = t, x1 = 0, y1 = h, ox = 0, oy = h, cx = 1, cy = -1;
            } else if (t < s_pi) {
                u = s_pi - t, x1 = w, y1 = h, ox = w, oy = h, cx = -1, cy = -1;
            } else if (t < 3 * s_pi / 2) {
                u = t - s_pi, x1 = w, y1 = 0, ox = w, oy = 0, cx = -1, cy = 1;
            } else {
                u = 2 * s_pi - t, x1 = 0, y1 = 0, ox = 0, oy = 0, cx = 1, cy = 1;
            }
            // The gradient line runs from the start corner to the perpendicular through the opposite corner: its
            // length is the diagonal's projection on it.
            const double length = d * std::cos(c - u);
            const float fx1 = float(x1), fy1 = float(y1);
            const float fx2 = float(ox + cx * length * std::cos(u)), fy2 = float(oy + cy * length * std::sin(u));
            // Measured from the unscaled points, so the scale changes only the coordinates written
            // and not the base for stop lengths.
            gradientLength = std::sqrt((fx1 - fx2) * (fx1 - fx2) + (fy1 - fy2) * (fy1 - fy2));
            UnicodeString tag(u"<linearGradient gradientUnits='userSpaceOnUse' id='gradient'");
            tag += u" x1='" + pointLength(scale * fx1) + u"'";
            tag += u" y1='" + pointLength(scale * fy1) + u"'";
            tag += u" x2='" + pointLength(scale * fx2) + u"'";
            tag += u" y2='" + pointLength(scale * fy2) + u"'>\n";
            return tag;
        }
    } else if (isColorValue(first)) {
        // A colour value means that no direction was given. It is the first stop, so it goes back
        // to the tokenizer for readStops.
        tokens.pushBack();
        vertical = name::bottom;
    } else if (!first.isName()) {
        return {};
    } else {
        ZuName side = first.getNameValue();
        bool toSide = side == name::to;
        if (toSide) {
            side = tokens.nextTokenValue(false).getNameValue();
            // After `to` a side is required; a colour name there is an error and not the first
            // stop.
            if (side != name::left && side != name::right && side != name::top && side != name::bottom)
                return {};
        }
        if (side != name::left && side != name::right && side != name::top && side != name::bottom) {
            // The first colour keyword of the stops.
            tokens.pushBack();
            vertical = name::bottom;
        } else {
            ZuName second;
            // The second keyword counts only when it lies on the other axis. In "to left right"
            // the second word is pushed back, and the comma test below then rejects the direction.
            const ZuValue next = tokens.nextTokenValue(false);
            const ZuName nextSide = next.isName() ? next.getNameValue() : ZuName();
            const bool firstHorizontal = side == name::left || side == name::right;
            if (firstHorizontal && (nextSide == name::top || nextSide == name::bottom))
                second = nextSide;
            else if (!firstHorizontal && (nextSide == name::left || nextSide == name::right))
                second = nextSide;
            else
                tokens.pushBack();
            if (firstHorizontal)
                horizontal = side, vertical = second;
            else
                vertical = side, horizontal = second;
            // Without `to` the sides name where the gradient starts.
            if (!toSide) {
                // A lone "left" therefore runs towards the right, just as "to right" does.
                horizontal = horizontal.isEmpty() ? horizontal : QmSide(horizontal).toOpposite().getName();
                vertical = vertical.isEmpty() ? vertical : QmSide(vertical).toOpposite().getName();
            }
            if (tokens.nextToken() != u',')
                return {};
        }
    }
    if (!horizontal.isEmpty() && !vertical.isEmpty()) {
        // Corner directions take the box diagonal as their length, so in a 300 by 400 box a stop
        // at 250pt has the offset 0.5.
        gradientLength = std::sqrt(width * width + height * height);
        const bool right = horizontal == name::right, bottom = vertical == name::bottom;
        return boundingBoxTag(right ? 0 : 1, bottom ? 0 : 1, right ? 1 : 0, bottom ? 1 : 0, scale);
    }
    if (horizontal == name::right) {
        gradientLength = width;
        return boundingBoxTag(0, 0, 1, 0, scale);
    }
    if (horizontal == name::left) {
        gradientLength = width;
        return boundingBoxTag(1, 0, 0, 0, scale);
    }
    // Only a vertical direction is left at this point, so the height is the length of the line.
    gradientLength = height;
    return vertical == name::top ? boundingBoxTag(0, 1, 0, 0, scale) : boundingBoxTag(0, 0, 0, 1, scale);
}

// --- The radial gradient shape.

class RadialShape
{
public:
    // The centre starts in the middle of the box, so a position that sets one axis leaves the
    // other centred. The tokenizer is shared with the caller, and what read() leaves unread is
    // what readStops gets.
    RadialShape(ZuTokenizer& tokens, ZuLength width, ZuLength height, ZuLength fontSize, ZuLength pixelSize,
                const Area* area)
        : m_tokens(tokens), m_w(width), m_h(height), m_fontSize(fontSize), m_pixelSize(pixelSize), m_area(area),
          m_cx(width / 2), m_cy(height / 2)
    {
    }

    // The order matters: read() collects shape, size, radii and centre, and computeRadii() then
    // derives radii from the final centre unless they were given. The gradient is written as a
    // circle of radius m_rx around the origin, which the matrix stretches vertically and moves to
    // the centre.
    UnicodeString makeTag(ZuLength& gradientLength, float scale)
    {
        read();
        computeRadii();
        // Written as a negation so that NaN radii are refused too; it also keeps the division by
        // m_rx below valid.
        if (!(m_rx > 0) || !(m_ry > 0))
            return {};
        if (m_shape == name::circle)
            m_ry = m_rx;
        // Stops given as lengths are measured along the horizontal radius.
        gradientLength = m_rx;
        UnicodeString tag(u"<radialGradient gradientUnits='userSpaceOnUse' id='gradient' cx='0pt' cy='0pt' r='");
        tag += pointLength(scale * m_rx);
        // With radii of 100 and 50 the vertical factor is 0.5. The scale applies to r alone, so a
        // repeating gradient keeps its centre and proportions.
        tag += u"' gradientTransform='matrix(1 0 0 " + plainNumber(m_ry / m_rx) + u" " + pointLength(m_cx) + u" " +
               pointLength(m_cy) + u")'>\n";
        return tag;
    }

private:
    ZuValue next(bool signedNumber = true)
    {
        return signedNumber ? m_tokens.nextTokenValueSigned() : m_tokens.nextTokenValue(false);
    }
    ZuValue points(const ZuValue& value) const { return withContextUnits(value, m_fontSize, m_pixelSize); }
    bool isShape(const ZuValue& v) const { return isName(v, name::circle) || isName(v, name::ellipse); }
    bool isSize(const ZuValue& v) const
    {
        return isName(v, name::closest_side) || isName(v, name::closest_corner) || isName(v, name::farthest_side) ||
               isName(v, name::farthest_corner);
    }
    // The base is the length that 100% stands for: half the box for radii, the whole box for
    // positions. On null the caller keeps the value it had.
    std::optional<float> calcLength(float base)
    {
        const ZuValue value = gradientCalcResolve(m_tokens, m_area, m_fontSize, m_pixelSize, base, false);
        if (value.isNull())
            return std::nullopt;
        return float(value.getLengthValue());
    }

    // Throughout the reading, `value` is the token last read and not yet used. Shape and size may
    // come in either order, and each step reads the next token only after it has used the current
    // one.
    void read()
    {
        ZuValue value = next();
        if (isShape(value)) {
            m_shape = value.getNameValue(), m_shapeGiven = true;
            value = next();
        } else if (isSize(value)) {
            m_size = value.getNameValue(), m_sizeGiven = true;
            value = next();
        }
        // Lengths and numbers lead to explicit radii. A comma takes this path too and comes back
        // from readRadii unchanged.
        if (!value.isName()) {
            value = readRadii(value);
        } else {
            if (isName(value, name::calc)) {
                if (std::optional<float> r = calcLength(m_w / 2)) {
                    m_rx = m_ry = *r, m_sizeGiven = true;
                    value = next();
                    if (!value.isName()) {
                        value = readRadii(value);
                        finishReading(value);
                        return;
                    }
                }
            } else if (isSize(value)) {
                if (m_shapeGiven) {
                    m_size = value.getNameValue();
                    value = next();
                }
            } else if (isShape(value) && m_sizeGiven) {
                m_shape = value.getNameValue();
                value = next();
            }
            if (!value.isName()) {
                finishReading(value);
                return;
            }
            if (isName(value, name::calc))
                if (std::optional<float> r = calcLength(m_h / 2)) {
                    m_ry = *r;
                    value = next();
                }
        }
        finishReading(value);
    }

    // Explicit radii, then a shape keyword after them.
    ZuValue readRadii(ZuValue value)
    {
        value = points(value);
        if (value.isAbsoluteLength()) {
            // One radius serves both axes until a second one replaces m_ry.
            m_rx = m_ry = float(value.getRealValue());
            value = next(false);
        } else if (value.isPlainNumber() || value.isPercent()) {
            // Percentages convert to fractions of half the box: 50% in a box 200pt wide gives 0.5
            // * 200 / 2 = 50pt.
            m_rx = m_ry = float(value.getRealValue(ZuUnitType::number)) * m_w / 2;
            value = next(false);
        }
        value = points(value);
        if (value.isAbsoluteLength()) {
            m_ry = float(value.getRealValue());
            value = next(false);
        } else if (value.isPlainNumber() || value.isPercent()) {
            m_ry = float(value.getRealValue(ZuUnitType::number)) * m_h / 2;
            value = next(false);
        } else if (isNumeric(value)) {
            // A number in a unit that cannot be a radius ends the shape; m_ended keeps
            // finishReading from looking for a position.
            m_ended = true;
            return value;
        }
        if (!m_shapeGiven && isShape(value)) {
            m_shape = value.getNameValue();
            value = next();
            if (!value.isName())
                m_ended = true;
        }
        return value;
    }

    // Leaves the tokenizer where readStops can begin. In "circle, red" the comma has been used up
    // and red comes next; in "red, blue" the token last read is red itself, which is pushed back.
    void finishReading(ZuValue value)
    {
        if (!m_ended && isName(value, name::at))
            value = readPosition();
        // The stop list begins with the token last read unless that was the comma.
        if (m_tokens.getLastToken() != u',')
            m_tokens.pushBack();
    }

    // Reads what follows `at` and returns the first token that does not belong to it, which
    // finishReading then judges.
    ZuValue readPosition()
    {
        ZuValue value = next();
        bool second = false;
        if (value.isName()) {
            const ZuName keyword = value.getNameValue();
            if (keyword == name::left)
                m_cx = 0, value = next();
            else if (keyword == name::right)
                m_cx = m_w, value = next();
            else if (keyword == name::top)
                m_cy = 0, value = next();
            else if (keyword == name::bottom)
                m_cy = m_h, value = next();
            else if (keyword == name::center)
                m_cx = m_w / 2, value = next();
            else if (keyword == name::calc) {
                if (std::optional<float> x = calcLength(m_w)) {
                    m_cx = *x;
                    value = next();
                }
            }
            second = value.isName();
            if (second) {
                const ZuName keyword2 = value.getNameValue();
                if (keyword2 == name::left)
                    m_cx = 0;
                else if (keyword2 == name::right)
                    m_cx = m_w;
                else if (keyword2 == name::top)
                    m_cy = 0;
                else if (keyword2 == name::bottom)
                    m_cy = m_h;
                else if (keyword2 == name::center)
                    m_cy = m_h / 2;
                else if (keyword2 == name::calc) {
                    if (std::optional<float> y = calcLength(m_h))
                        m_cy = *y;
                } else
                    return value;
                value = next();
            }
            return value;
        }
        value = points(value);
        if (value.isAbsoluteLength()) {
            m_cx = float(value.getRealValue());
            value = next(false);
        } else if (value.isPlainNumber() || value.isPercent()) {
            // Positions refer to the whole box, unlike radii: 25% of a width of 200pt puts the
            // centre at 50pt.
            m_cx = float(value.getRealValue(ZuUnitType::number)) * m_w;
            value = next(false);
        }
        value = points(value);
        if (value.isAbsoluteLength()) {
            m_cy = float(value.getRealValue());
            value = next(false);
        } else if (value.isPlainNumber() || value.isPercent()) {
            m_cy = float(value.getRealValue(ZuUnitType::number)) * m_h;
            value = next(false);
        }
        return value;
    }

    void computeRadii()
    {
        // A zero m_rx is the mark that no radius was read.
        if (m_rx != 0)
            return;
        const bool circle = m_shape == name::circle;
        if (m_size == name::closest_side || m_size == name::farthest_side) {
            const bool closest = m_size == name::closest_side;
            // For a centre at (50, 30) in a 200 by 100 box the closest sides give radii 50 and 30,
            // the farthest 150 and 70; a circle takes the smaller or the larger of the pair. The
            // absolute value covers a centre outside the box, where a distance comes out negative.
            m_rx = std::fabs(closest ? std::min(m_cx, m_w - m_cx) : std::max(m_cx, m_w - m_cx));
            m_ry = std::fabs(closest ? std::min(m_cy, m_h - m_cy) : std::max(m_cy, m_h - m_cy));
            if (circle)
                m_rx = m_ry = closest ? std::min(m_rx, m_ry) : std::max(m_rx, m_ry);
            return;
        }
        const bool closest = m_size == name::closest_corner;
        const float dx0 = std::fabs(m_cx), dx1 = std::fabs(m_w - m_cx), dy0 = std::fabs(m_cy),
                    dy1 = std::fabs(m_h - m_cy);
        const std::pair<float, float> corners[] = {{dx0, dy0}, {dx1, dy0}, {dx0, dy1}, {dx1, dy1}};
        float bx = corners[0].first, by = corners[0].second;
        // The distances stay squared: comparing them needs no root, and the ellipse formula below
        // uses the square.
        float distance = bx * bx + by * by;
        for (const auto& [x, y] : corners) {
            const float d = x * x + y * y;
            if (closest ? double(d) < double(distance) : double(d) > double(distance))
                bx = x, by = y, distance = d;
        }
        // A corner straight above, below or beside the centre has one zero component, which the
        // ellipse formula would divide by.
        if (bx == 0) {
            m_rx = m_ry = by;
        } else if (by == 0) {
            m_rx = m_ry = bx;
        } else if (circle) {
            m_rx = m_ry = closest ? std::min(bx, by) : std::max(bx, by);
        } else {
            // The radii keep the ratio bx to by, and their product is the squared distance. For bx
            // 40 and by 30 that distance is 2500, so m_rx is about 57.7 and m_ry about 43.3.
            m_rx = float(std::sqrt(double(bx) * distance / by));
            m_ry = float(std::sqrt(double(distance) * by / bx));
        }
    }

    ZuTokenizer& m_tokens;
    float m_w, m_h, m_fontSize, m_pixelSize;
    const Area* m_area;
    ZuName m_shape = name::ellipse;
    ZuName m_size = name::farthest_corner;
    float m_rx = 0, m_ry = 0;
    float m_cx, m_cy;
    bool m_shapeGiven = false, m_sizeGiven = false, m_ended = false;
};

UnicodeString makeRadialGradientTag(ZuTokenizer& tokens, ZuLength& gradientLength, ZuLength width, ZuLength height,
                                    ZuLength fontSize, ZuLength pixelSize, const Area* area, float scale)
{
    return RadialShape(tokens, width, height, fontSize, pixelSize, area).makeTag(gradientLength, scale);
}

// --- The stops.

bool readStops(ZuTokenizer& tokens, std::vector<ColorOffset>& stops, const Area* area, float fontSize, float pixelSize,
               ZuLength gradientLength)
{
    // Each round reads a colour, an optional offset and the separator. The loop ends at the
    // closing parenthesis or at the end of the text; a token that is not a colour fails the whole
    // list.
    for (;;) {
        ZuValue value = tokens.nextTokenValue(false);
        if (tokens.getLastToken() == ZuTokenizer::tokenEnd || tokens.getLastToken() == u')')
            break;
        if (value.isName()) {
            const ZuName colorName = value.getNameValue();
            // A name followed by a parenthesis is a colour function: its text is put together
            // again and given to the colour parser. Otherwise the name itself is the colour, and
            // the token read to find out goes back.
            if (tokens.nextToken() == u'(') {
                const UnicodeString arguments = tokens.nextSeparatedValue(u')', false);
                value =
                    ZuParser::parseColor(ZuNameTable::getSharedNameString(colorName) + u"(" + arguments + u")", false);
            } else {
                tokens.pushBack();
                value = ZuValue(ZuColor(colorName));
            }
        }
        if (!isColorValue(value))
            return false;
        ColorOffset& stop = stops.emplace_back();
        stop.color = value.getColorValue();
        ZuValue position = withContextUnits(tokens.nextTokenValueSigned(), fontSize, pixelSize);
        if (position.isAbsoluteLength()) {
            // Lengths become fractions of the gradient line: 50pt on a line of 200pt gives 0.25.
            // The token after the offset is then read, so that the separator test below sees it.
            stop.offset = float(position.getLengthValue()) / gradientLength;
            tokens.nextTokenValue(false);
        } else if (position.isPlainNumber() || position.isPercent()) {
            stop.offset = float(position.getRealValue(ZuUnitType::number));
            tokens.nextTokenValue(false);
        } else if (isName(position, name::calc)) {
            const ZuValue v = gradientCalcResolve(tokens, area, fontSize, pixelSize, gradientLength, true);
            if (!v.isNull()) {
                stop.offset = float(v.getRealValue(ZuUnitType::number));
                tokens.nextTokenValue(false);
            }
        }
        // Without an offset, the attempt to read one has already taken the comma. Any other token,
        // such as the closing parenthesis, goes back for the next round to see.
        if (tokens.getLastToken() != u',')
            tokens.pushBack();
    }
    if (stops.size() < 2)
        return false;
    // Both ends must have offsets before the runs are filled: the search below relies on the last
    // stop to end it and on a known stop before each run.
    if (std::isnan(float(stops.front().offset)))
        stops.front().offset = 0.0f;
    if (std::isnan(float(stops.back().offset)))
        stops.back().offset = 1.0f;
    // Runs without offsets are spread evenly between the stops around them.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (!std::isnan(float(stops[i].offset)))
            continue;
        std::size_t end = i;
        while (std::isnan(float(stops[end].offset)))
            ++end;
        const float q = stops[end].offset;
        float v = stops[i - 1].offset;
        for (std::size_t n = end - i + 1; i < end; ++i, --n) {
            // Each step covers an equal share of what remains. Between 0 and 0.9 with two open
            // stops, n is 3 and then 2, giving 0.3 and then 0.6.
            v = v + (q - v) / float(n);
            stops[i].offset = v;
        }
    }
    // A last offset at or close to zero, or below it, is refused; makeGradientSvg divides by this
    // offset when the gradient repeats.
    return float(stops.back().offset) > ZuLength(0.001f, ZuUnitType::mm).getRealValue(ZuUnitType::pt);
}

UnicodeString elementNameOf(const UnicodeString& tag)
{
    ZuTokenizer tokens(tag);
    // Skips the opening angle bracket, so that the name comes next.
    tokens.nextToken();
    return tokens.nextTokenValue(false).toString();
}

} // namespace

// The steps share one tokenizer and have to run in this order: function name, parenthesis,
// direction or shape, stops. The result is empty when the function is not a known gradient or its
// stops do not read. When only the direction or shape fails, the document is still returned,
// without a gradient element.
UnicodeString GraphicImageLoader::makeGradientSvg(Area* area, const UnicodeString& text)
{
    if (!area || text.isBogus())
        return {};
    ZuTokenizer tokens(text);
    const ZuValue function = tokens.nextTokenValue(false);
    if (!function.isName())
        return {};
    const ZuName kind = function.getNameValue();
    const bool radial = kind == name::radial_gradient || kind == name::repeating_radial_gradient;
    const bool repeating = kind == name::repeating_linear_gradient || kind == name::repeating_radial_gradient;
    if (!radial && kind != name::linear_gradient && !repeating)
        return {};
    if (tokens.nextToken() != u'(')
        return {};

    // In a vertical writing mode the inline direction runs down the page, so the two dimensions
    // change places. A background's origin rectangle, if there is one, replaces both.
    const bool vertical = area->isVerticalWritingMode();
    float width = vertical ? area->getBPDimRange().value : area->getIPDimRange().value;
    float height = vertical ? area->getIPDimRange().value : area->getBPDimRange().value;
    if (const QmBackground* background = area->getBackground()) {
        const ZuRectT<ZuLength> origin = background->getOriginRect(0);
        width = origin.right - origin.left;
        height = origin.bottom - origin.top;
    }
    UnicodeString svg(u"<svg xmlns='http://www.w3.org/2000/svg'");
    // A size that is not known is NaN. The canvas then takes 100%, and 1 stands in so that the
    // gradient arithmetic stays finite.
    if (std::isnan(width))
        svg += u" width='100%'", width = 1.0f;
    else
        svg += u" width='" + pointLength(width) + u"'";
    if (std::isnan(height))
        svg += u" height='100%'", height = 1.0f;
    else
        svg += u" height='" + pointLength(height) + u"'";
    svg += u">\n<defs>\n";
    const UnicodeString rest = u"</defs>\n<rect width='100%' height='100%' fill='url(#gradient)'/>\n</svg>\n";

    const float fontSize = area->getFontSize();
    const QmSettings* settings = area->getSettings();
    // Without settings a pixel is 1/96 inch, which is 0.75pt.
    const float pixelSize = settings ? settings->getCssPixelSize() : 0.75f;
    ZuLength gradientLength = 0.0f;
    // Besides returning the tag, this sets gradientLength, which readStops takes; the tag
    // therefore has to be made first.
    auto makeTag = [&](ZuTokenizer& reader, float scale) {
        return radial ? makeRadialGradientTag(reader, gradientLength, width, height, fontSize, pixelSize, area, scale)
                      : makeLinearGradientTag(reader, gradientLength, width, height, scale);
    };
    UnicodeString tag = makeTag(tokens, 1.0f);
    if (tag.isEmpty())
        return svg + rest;
    std::vector<ColorOffset> stops;
    if (!readStops(tokens, stops, area, fontSize, pixelSize, gradientLength))
        return {};
    if (repeating) {
        // SVG repeats the whole gradient line, so the line has to end at the last stop. For stops
        // at 0 and 0.2 the offsets become 0 and 1, and the line is made again at 0.2 of its
        // length.
        const float last = stops.back().offset;
        if (last != 1.0f) {
            for (ColorOffset& stop : stops)
                if (!std::isnan(float(stop.offset)))
                    stop.offset = stop.offset / last;
            // The first tokenizer is already past the stops, so the direction is read again from
            // the start of the text, after skipping the name and the parenthesis.
            ZuTokenizer again(text);
            again.nextTokenValue(false);
            again.nextToken();
            ZuLength unused = 0.0f;
            std::swap(unused, gradientLength);
            tag = makeTag(again, last);
            gradientLength = unused;
        }
        // The tag ends with a line break, so the attribute goes in before the last angle bracket
        // and not at the end of the string.
        tag.insert(tag.lastIndexOf(u'>'), u" spreadMethod='repeat'");
    }
    svg += tag;
    for (const ColorOffset& stop : stops)
        svg += u"<stop offset='" + plainNumber(stop.offset) + u"' stop-color='" +
               stop.color.toString(true, true, false) + u"'/>\n";
    // The closing name is taken from the tag, so it fits both linear and radial gradients.
    svg += u"</" + elementNameOf(tag) + u">\n";
    return svg + rest;
}

} // namespace GyrEngine
