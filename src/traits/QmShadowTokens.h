// The token reader of the shadow lists (`box-shadow`, `text-shadow`): function calls as one token, and a sign
// written before a number as part of it, so that a negative blur reads as one.
#pragma once

#include "common/ZuTokenizer.h"

namespace GyrEngine {

inline ZuCommonNS::ZuValue nextShadowToken(ZuCommonNS::ZuTokenizer& tokens)
{
    ZuCommonNS::ZuValue token = tokens.nextTokenValueFunc(false);
    if (token.isDelimiter(u'-') || token.isDelimiter(u'+')) {
        ZuCommonNS::ZuTokenizer ahead = tokens;
        const ZuCommonNS::ZuValue number = ahead.nextTokenValueFunc(false);
        if (number.isNumber() && !number.isDelimiter()) {
            tokens = ahead;
            return token.isDelimiter(u'-') ? -number : number;
        }
    }
    return token;
}

} // namespace GyrEngine
