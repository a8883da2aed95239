// CSSPrimitive: the base of every object the style-sheet parser builds (rules, declaration blocks, declarations,
// media lists, selectors). It keeps the source tokens the object was read from, in three lists that the parser
// makes on first use: what introduced the object, its own tokens, and the token that ended it.
#pragma once

#include "css/CSSToken.h"

namespace GyrEngine {

class CSSPrimitive : public ZuCommonNS::ZuRCObject
{
    ZU_DECLARE_TYPE(CSSPrimitive, ZuCommonNS::ZuRCObject, 0xBC4CE99C)
public:
    // Each makes its list when, and only when, it does not exist yet.
    void setupPreTokens();
    void setupTokens();
    void setupPostTokens();

    ZuPtr<CSSTokenList> preTokens;
    ZuPtr<CSSTokenList> tokens;
    ZuPtr<CSSTokenList> postTokens;
};

} // namespace GyrEngine
