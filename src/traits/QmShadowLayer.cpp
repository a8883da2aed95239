// Reading one layer of a shadow list.
#include "traits/QmShadowLayer.h"

#include "areas/Area.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Function calls come as one token, and a sign written before a number belongs to it (a negative blur).
ZuValue nextToken(ZuTokenizer& tokens)
{
    ZuValue token = tokens.nextTokenValueFunc(false);
    if (token.isDelimiter(u'-') || token.isDelimiter(u'+')) {
        ZuTokenizer ahead = tokens;
        const ZuValue number = ahead.nextTokenValueFunc(false);
        if (number.isNumber() && !number.isDelimiter()) {
            tokens = ahead;
            return token.isDelimiter(u'-') ? -number : number;
        }
    }
    return token;
}

// A token that reads as a colour becomes that colour, a plain 0 the length 0pt.
ZuValue normalized(const Area* area, const ZuValue& token)
{
    ZuValue color = area->parseColor(token.toString());
    if (color.isColor())
        return color;
    if (token.isPlainNumber() && token.getRealValue() == 0)
        return ZuValue(ZuLength(0.0f));
    return token;
}

} // namespace

QmShadowLayer QmShadowLayer::read(const ZuValue& list, int index, const Area* area, int maxLengths)
{
    QmShadowLayer layer;
    if (!area || index < 0 || list.isEmpty() || list.getNameValue() == name::none)
        return layer;
    ZuTokenizer tokens(list.toString());
    int current = 0;
    for (ZuValue token = nextToken(tokens); !token.isEmpty() && current <= index; token = nextToken(tokens)) {
        if (token.isDelimiter(u',')) {
            ++current;
            continue;
        }
        if (current != index)
            continue;
        token = normalized(area, token);
        if (!layer.valid && token.isAbsoluteLength()) {
            layer.valid = true;
            for (; layer.lengthCount < maxLengths && token.isAbsoluteLength();
                 token = normalized(area, nextToken(tokens)))
                layer.lengths[layer.lengthCount++] = token.getLengthValue();
            // The token after the run is read as any other.
            if (token.isEmpty())
                break;
            if (token.isDelimiter(u',')) {
                ++current;
                continue;
            }
        }
        if (token.isName() && token.getNameValue() == name::inset) {
            layer.inset = true;
        } else if (layer.colorFound || token.isAbsoluteLength()) {
            continue;
        } else {
            if (token.isColor())
                layer.color = token.getColorValue();
            else if (token.isName())
                layer.color = ZuColor(token.getNameValue());
            else
                layer.color = area->parseColor(token.toString()).getColorValue();
            layer.colorFound = !layer.color.isInvalid();
        }
    }
    return layer;
}

} // namespace GyrEngine
