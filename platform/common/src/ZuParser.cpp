#include "common/ZuParser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <unicode/locid.h>

#include "common/ZuNameTable.h"
#include "common/ZuNames.h"

namespace ZuCommonNS {

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

UnicodeString trimmed(const UnicodeString& text)
{
    std::int32_t start = 0, end = text.length();
    while (start < end && isBlank(text.charAt(start)))
        ++start;
    while (end > start && isBlank(text.charAt(end - 1)))
        --end;
    return text.tempSubStringBetween(start, end);
}

// The arguments of a colour function, read up to its ')': numbers (with their units), colours, names and strings,
// separated by commas, blanks or a '/' before the alpha.
bool readArguments(ZuTokenizer& t, std::vector<ZuValue>& args)
{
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

// A component 0..1: a plain number as it is, a percentage divided by 100.
bool unitComponent(const ZuValue& v, double& out)
{
    if (v.isPercent())
        out = v.getRealValue() / 100;
    else if (v.isPlainNumber())
        out = v.getRealValue();
    else
        return false;
    return !std::isnan(out);
}

// An RGB channel: 0..255, or a percentage of 255.
bool channel(const ZuValue& v, int& out)
{
    double d;
    if (v.isPercent())
        d = v.getRealValue() * 2.55;
    else if (v.isPlainNumber())
        d = v.getRealValue();
    else
        return false;
    if (std::isnan(d))
        return false;
    out = static_cast<int>(std::lround(std::clamp(d, 0.0, 255.0)));
    return true;
}

bool alphaOf(const std::vector<ZuValue>& args, std::size_t index, double& alpha)
{
    alpha = 1.0;
    if (args.size() <= index)
        return true;
    return args.size() == index + 1 && unitComponent(args[index], alpha);
}

bool hue(const ZuValue& v, double& degrees)
{
    if (v.isPlainNumber())
        degrees = v.getRealValue();
    else if (getUnitKind(v.getUnit()) == ZuUnitKind::angle && v.isNumber())
        degrees = v.getRealValue(ZuUnitType::deg);
    else
        return false;
    return !std::isnan(degrees);
}

bool colorFunction(const UnicodeString& name, const std::vector<ZuValue>& args, ZuColor& color)
{
    auto is = [&name](const char16_t* s) { return name.caseCompare(s, 0) == 0; };
    double c[4];
    if (is(u"rgb") || is(u"rgba")) {
        int r, g, b;
        double a;
        if (args.size() < 3 || !channel(args[0], r) || !channel(args[1], g) || !channel(args[2], b) ||
            !alphaOf(args, 3, a))
            return false;
        color.setRGB(r, g, b, a);
        return true;
    }
    if (is(u"hsl") || is(u"hsla")) {
        double h, s, l, a;
        if (args.size() < 3 || !hue(args[0], h) || !unitComponent(args[1], s) || !unitComponent(args[2], l) ||
            !alphaOf(args, 3, a))
            return false;
        color.setHSL(h, s, l, a);
        return true;
    }
    if (is(u"cmyk") || is(u"device-cmyk")) {
        if (args.size() < 4 || args.size() > 5)
            return false;
        for (int i = 0; i < 4; ++i)
            if (!unitComponent(args[i], c[i]))
                return false;
        if (args.size() == 5) { // an RGB fallback
            if (!args[4].isColor())
                return false;
            color = args[4].getColorValue();
            color.setCMYK(c[0], c[1], c[2], c[3], true);
        } else {
            color.setCMYK(c[0], c[1], c[2], c[3]);
        }
        return true;
    }
    if (is(u"gray") || is(u"device-gray")) {
        double level, a;
        if (args.empty() || !unitComponent(args[0], level) || !alphaOf(args, 1, a))
            return false;
        color.setGray(level, a);
        return true;
    }
    if (is(u"separation")) {
        // separation('name', tint [, c, m, y, k] [, #rgb])
        if (args.size() < 2 || !(args[0].isString() || args[0].isName()) || !unitComponent(args[1], c[0]))
            return false;
        color.setSeparation(ZuName(args[0].getStringValue()), c[0]);
        std::size_t next = 2;
        bool cmyk = false, rgb = false;
        if (args.size() >= 6) {
            double k[4];
            for (int i = 0; i < 4; ++i)
                if (!unitComponent(args[2 + i], k[i]))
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
            if (!unitComponent(args[2 + i], d))
                return false;
            comps[i] = static_cast<float>(d);
        }
        color.setICC(ZuName(args[1].getStringValue()), comps, count, args[0].getColorValue().getColorWord());
        return true;
    }
    return false;
}

} // namespace

ZuValue ZuParser::parse(const UnicodeString& text, int mode, int type)
{
    if (text.isBogus())
        return ZuValue(text, ZuUnitType::rawString); // a bogus text stays bogus
    ZuTokenizer tokenizer(text, type);
    const ZuValue token = tokenizer.nextTokenValue(true);
    const int code = tokenizer.getLastToken();
    if (code == ZuTokenizer::tokenEnd)
        return ZuValue(UnicodeString(), ZuUnitType::rawString);
    const UnicodeString raw = trimmed(text);
    const bool colors = mode == numbersAndColors || mode == numbersAndColorsToo;
    if (colors && code == ZuTokenizer::tokenName && tokenizer.getPosition() < text.length() &&
        text.charAt(tokenizer.getPosition()) == u'(') {
        // A colour function is one value, as the text form of a CMYK or separation colour is.
        const ZuValue color = parseColor(raw, true);
        if (!color.isNull())
            return color;
    }
    if (tokenizer.hasMoreTokens())
        return ZuValue(raw, ZuUnitType::rawString);
    switch (code) {
    case ZuTokenizer::tokenNumber:
        return mode == textOnly ? ZuValue(raw, ZuUnitType::rawString) : token;
    case ZuTokenizer::tokenColor:
        return colors ? token : ZuValue(raw, ZuUnitType::rawString);
    default:
        return token;
    }
}

ZuValue ZuParser::parseColor(ZuTokenizer& t)
{
    const std::int32_t start = t.getPosition();
    const ZuTokenizer::TokenizerType type = t.getType();
    auto fail = [&]() {
        t.setPosition(start);
        t.setType(type);
        return ZuValue();
    };
    const ZuValue token = t.nextTokenValue(false);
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

ZuValue ZuParser::parseColor(const UnicodeString& text, bool strict)
{
    ZuTokenizer tokenizer(text, ZuTokenizer::css);
    const ZuValue color = parseColor(tokenizer);
    if (color.isNull() || (strict && tokenizer.hasMoreTokens()))
        return ZuValue();
    return color;
}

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

ZuValue ZuParser::parsePDFOpenParameters(const UnicodeString& text, bool wholeUri)
{
    ZuValue result = parseUriFragmentParameters(text, wholeUri);
    if (!result.hasNamedItem(name::page))
        result.setNamedItem(name::page, ZuValue(0));
    if (!result.hasNamedItem(name::last_page))
        result.setNamedItem(name::last_page, ZuValue(0));
    return result;
}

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
