/*
 * Turns attribute text, colour notations and URI fragments into ZuValue objects, drawing its
 * tokens from a ZuTokenizer. In parse a text of one token becomes a typed value and a longer one
 * stays raw text, except that the colour modes try a name followed by a parenthesis as a colour
 * function. For those, parseColor collects the arguments with readArguments and lets colorFunction
 * check them and build the ZuColor. A colour that cannot be read comes back as a null value, on
 * which the callers fall back. Nothing is kept between calls.
 */
#include "common/ZuParser.h"

#include "ZuTextScan.h"
#include "common/ZuNameTable.h"
#include "common/ZuNames.h"

#include <algorithm>
#include <cmath>
#include <unicode/locid.h>
#include <vector>

namespace ZuCommonNS {

namespace {

using detail::trimmed;

// The arguments of a colour function, read up to its ')': numbers (with their units), colours, names and strings,
// separated by commas, blanks or a '/' before the alpha.
bool readArguments(ZuTokenizer& t, std::vector<ZuValue>& args)
{
    // Expects the '(' to be consumed already. Separators are skipped without checking their order,
    // so "1 2 3 / 0.5" and "1, 2, 3, 0.5" give the same four arguments. Fails when the text ends
    // before the ')' or goes on after nine arguments.
    for (;;) {
        const ZuValue v = t.nextTokenValue(true);
        const int code = t.getLastToken();
        if (code == u')')
            return true;
        if (code == ZuTokenizer::tokenEnd || args.size() > 8)
            return false;
        if (code == u',' || code == u'/')
            continue;
        args.push_back(v);
    }
}

// Stands in a null value for an argument that was left out, so an optional alpha can be passed on
// without a test.
const ZuValue& argument(const std::vector<ZuValue>& args, std::size_t i)
{
    return i < args.size() ? args[i] : ZuValue::NULL_VALUE;
}

// Matches the name without regard to case and checks the number of arguments before using them. On
// false, color may be partly filled; parseColor then discards it.
bool colorFunction(const UnicodeString& name, const std::vector<ZuValue>& args, ZuColor& color)
{
    auto is = [&name](const char16_t* s) { return name.caseCompare(s, 0) == 0; };
    const std::size_t n = args.size();
    auto arg = [&args](std::size_t i) -> const ZuValue& { return argument(args, i); };
    double c[4];
    if (is(u"rgb") || is(u"rgba")) {
        if (n == 2) // a colour with a new alpha
            return color.setRGB(arg(0), ZuValue::NULL_VALUE, ZuValue::NULL_VALUE, arg(1));
        return (n == 3 || n == 4) && color.setRGB(arg(0), arg(1), arg(2), arg(3));
    }
    if (is(u"hsl") || is(u"hsla"))
        return (n == 3 || n == 4) && color.setHSL(arg(0), arg(1), arg(2), arg(3));
    if (is(u"cmyk") || is(u"device-cmyk")) {
        // The components go into a colour of their own, because color is overwritten by the
        // fallback below before they are used.
        ZuColor cmyk;
        if ((n != 4 && n != 5) || !cmyk.setCMYK(arg(0), arg(1), arg(2), arg(3), ZuValue::NULL_VALUE))
            return false;
        if (n == 4) {
            color = cmyk;
            return true;
        }
        // The fifth argument must be a colour: it becomes the starting value of color, and the
        // four components are then set on it.
        if (!arg(4).isColor()) // an RGB fallback
            return false;
        color = arg(4).getColorValue();
        const float* k = cmyk.getComponents();
        color.setCMYK(k[0], k[1], k[2], k[3], true);
        return true;
    }
    if (is(u"gray") || is(u"device-gray"))
        return (n == 1 || n == 2) && color.setGray(arg(0), arg(1));
    if (is(u"separation")) {
        // separation('name', tint [, c, m, y, k] [, #rgb])
        if (args.size() < 2 || !(args[0].isString() || args[0].isName()) || !ZuColor::readComponent(args[1], c[0]))
            return false;
        color.setSeparation(ZuName(args[0].getStringValue()), c[0]);
        // next is the position where an optional RGB colour may stand. Two arguments are name and
        // tint, three add the RGB colour, six add CMYK and seven have both; four, five or more
        // than seven are refused.
        std::size_t next = 2;
        bool cmyk = false, rgb = false;
        if (args.size() >= 6) {
            double k[4];
            for (int i = 0; i < 4; ++i)
                if (!ZuColor::readComponent(args[2 + i], k[i]))
                    return false;
            color.setSeparationCMYK(k[0], k[1], k[2], k[3]);
            cmyk = true;
            next = 6;
        }
        if (args.size() == next + 1) {
            if (!args[next].isColor())
                return false;
            color.setSeparationRGB(args[next].getColorValue().getColorWord());
            rgb = true;
        } else if (args.size() != next) {
            return false;
        }
        color.adjustSeparationFlags(rgb, true, cmyk, false);
        return true;
    }
    if (is(u"icc-color")) {
        // icc-color(#rgb, 'profile', c1 ... c4)
        if (args.size() < 2 || args.size() > 6 || !args[0].isColor() || !(args[1].isString() || args[1].isName()))
            return false;
        float comps[4];
        const int count = static_cast<int>(args.size()) - 2;
        for (int i = 0; i < count; ++i) {
            double d;
            if (!ZuColor::readComponent(args[2 + i], d))
                return false;
            comps[i] = static_cast<float>(d);
        }
        color.setICC(ZuName(args[1].getStringValue()), comps, count, args[0].getColorValue().getColorWord());
        return true;
    }
    return false;
}

} // namespace

// Bogus and blank texts give raw strings. Otherwise the first token is read and returned alone if
// nothing follows it; mode decides whether a number or colour keeps its type or goes back to being
// text.
ZuValue ZuParser::parse(const UnicodeString& text, int mode, int type)
{
    if (text.isBogus())
        return ZuValue(text, ZuUnitType::rawString); // a bogus text stays bogus
    ZuTokenizer tokenizer(text, type);
    ZuValue token = tokenizer.nextTokenValue(true);
    const int code = tokenizer.getLastToken();
    if (code == ZuTokenizer::tokenEnd)
        return ZuValue(UnicodeString(), ZuUnitType::rawString);
    const UnicodeString raw = trimmed(text);
    const bool colors = mode == numbersAndColors || mode == numbersAndColorsToo;
    // The '(' must follow the name directly. If parseColor rejects the function, the '(' still
    // counts as a further token below and the whole text is returned raw.
    if (colors && code == ZuTokenizer::tokenName && tokenizer.getPosition() < text.length() &&
        text.charAt(tokenizer.getPosition()) == u'(') {
        // A colour function is one value, as the text form of a CMYK or separation colour is.
        ZuValue color = parseColor(raw, true);
        if (!color.isNull())
            return color;
    }
    // "12pt" goes on as a number, while "12pt solid" is kept whole as raw text.
    if (tokenizer.hasMoreTokens())
        return ZuValue(raw, ZuUnitType::rawString);
    switch (code) {
    case ZuTokenizer::tokenNumber:
        return mode == textOnly ? ZuValue(raw, ZuUnitType::rawString) : token;
    case ZuTokenizer::tokenColor:
        return colors ? token : ZuValue(raw, ZuUnitType::rawString);
    // Names, strings and URIs pass unchanged in every mode, so "red" stays a name here even when
    // colours are wanted.
    default:
        return token;
    }
}

// Reads one colour from the tokenizer: a hash colour, a colour function or a colour name. After a
// failure the tokenizer stands where it did before, so the caller can read the same text in
// another way.
ZuValue ZuParser::parseColor(ZuTokenizer& t)
{
    const std::int32_t start = t.getPosition();
    const ZuTokenizer::TokenizerType type = t.getType();
    auto fail = [&]() {
        t.setPosition(start);
        t.setType(type);
        return ZuValue();
    };
    ZuValue token = t.nextTokenValue(false);
    if (t.getLastToken() == ZuTokenizer::tokenColor)
        return token;
    if (t.getLastToken() != ZuTokenizer::tokenName)
        return fail();
    ZuColor color;
    if (t.getPosition() < t.getText().length() && t.getText().charAt(t.getPosition()) == u'(') {
        t.nextToken(); // the '('
        std::vector<ZuValue> args;
        if (!readArguments(t, args) || !colorFunction(token.getNameValue().toString(), args, color))
            return fail();
        return ZuValue(color);
    }
    color = ZuColor(token.getNameValue());
    return color.isInvalid() ? fail() : ZuValue(color);
}

// A strict call refuses text after the colour; otherwise "red solid" gives red and the rest is
// ignored. The CSS rules apply whatever tokenizer type the surrounding text has.
ZuValue ZuParser::parseColor(const UnicodeString& text, bool strict)
{
    ZuTokenizer tokenizer(text, ZuTokenizer::css);
    ZuValue color = parseColor(tokenizer);
    if (color.isNull() || (strict && tokenizer.hasMoreTokens()))
        return ZuValue();
    return color;
}

// Splits "a=1&b=2" at '&' or ';' into a compound of named items. A whole URI without '#' gives an
// empty compound, and a key without '=' gets an empty string.
ZuValue ZuParser::parseUriFragmentParameters(const UnicodeString& text, bool wholeUri)
{
    ZuValue result = ZuValue::makeCompound();
    UnicodeString fragment = text;
    if (wholeUri) {
        const std::int32_t hash = text.indexOf(u'#');
        if (hash < 0)
            return result;
        fragment = text.tempSubString(hash + 1);
    } else if (fragment.startsWith(u"#")) {
        fragment.remove(0, 1);
    }
    std::int32_t start = 0;
    while (start <= fragment.length()) {
        std::int32_t end = start;
        while (end < fragment.length() && fragment.charAt(end) != u'&' && fragment.charAt(end) != u';')
            ++end;
        const UnicodeString item = trimmed(fragment.tempSubStringBetween(start, end));
        start = end + 1;
        if (item.isEmpty())
            continue;
        const std::int32_t eq = item.indexOf(u'=');
        UnicodeString key = eq < 0 ? item : item.tempSubString(0, eq);
        const UnicodeString value = eq < 0 ? UnicodeString() : item.tempSubString(eq + 1);
        // The root locale makes the lower case independent of the host: under Turkish rules "I"
        // would not become "i".
        key.toLower(icu::Locale::getRoot());
        const ZuName keyName(key);
        if (keyName == name::page) {
            // "3" or "3-5"
            const std::int32_t dash = value.indexOf(u'-');
            const ZuValue first = parse(dash < 0 ? value : value.tempSubString(0, dash), numbersOnly);
            result.setNamedItem(name::page, ZuValue(first.isNumber() ? first.getIntegerValue() : 0));
            if (dash >= 0) {
                const ZuValue last = parse(value.tempSubString(dash + 1), numbersOnly);
                result.setNamedItem(name::last_page, ZuValue(last.isNumber() ? last.getIntegerValue() : 0));
            }
            continue;
        }
        const ZuValue parsed = parse(value, numbersOnly);
        result.setNamedItem(keyName, parsed.isNumber() ? parsed : ZuValue(value, ZuUnitType::rawString));
    }
    return result;
}

// Guarantees that page and last_page are present, 0 standing for one that the text did not give.
ZuValue ZuParser::parsePDFOpenParameters(const UnicodeString& text, bool wholeUri)
{
    ZuValue result = parseUriFragmentParameters(text, wholeUri);
    if (!result.hasNamedItem(name::page))
        result.setNamedItem(name::page, ZuValue(0));
    if (!result.hasNamedItem(name::last_page))
        result.setNamedItem(name::last_page, ZuValue(0));
    return result;
}

// Reduces a destination to its id: url('#toc'), "#toc" and "toc" all give toc. The result is a
// compound even when the id is empty.
ZuValue ZuParser::parseInternalDestination(const UnicodeString& text, int mode)
{
    UnicodeString t = trimmed(text);
    // url(...) with or without quotes
    if (t.length() >= 5 && t.tempSubString(0, 4).caseCompare(u"url(", 0) == 0 && t.endsWith(u")")) {
        t = trimmed(t.tempSubStringBetween(4, t.length() - 1));
        if (t.length() >= 2 && (t.charAt(0) == u'"' || t.charAt(0) == u'\'') && t.endsWith(UnicodeString(t.charAt(0))))
            t = t.tempSubStringBetween(1, t.length() - 1);
    }
    UnicodeString id;
    const std::int32_t hash = t.indexOf(u'#');
    if (hash == 0)
        id = t.tempSubString(1);
    else if (hash > 0)
        id = mode == 0 ? t.tempSubString(hash + 1) : UnicodeString(); // a file reference is no internal one
    else
        id = t;
    ZuValue result = ZuValue::makeCompound();
    result.setNamedItem(name::destination_id, ZuValue(ZuName(trimmed(id))));
    return result;
}

} // namespace ZuCommonNS
