// CounterStyleImpl: a counter style that a document defines, in the manner of the CSS @counter-style rule: the
// extension element's counter-style declaration, or the holder element that a CSS document makes of such a rule.
// startFormatting reads the element's descriptors, checks them, builds the style and registers it with the
// formatter under its name; an invalid definition is reported and registers nothing.
#pragma once

#include "common/ZuCounterStyle.h"
#include "common/ZuName.h"

namespace ZuCommonNS {
class ZuTokenizer;
}

namespace GyrEngine {

class FObject;

class CounterStyleImpl
{
public:
    using ZuName = ZuCommonNS::ZuName;
    using UnicodeString = icu::UnicodeString;
    using CounterStyle = ZuCommonNS::ZuUtil::CounterStyle;

    // Reads, checks and registers the definition that `element` (this mix-in's own element) holds.
    void startFormatting(FObject* element);
    // An integer and a symbol, in either order, and nothing else; false when the tokens are something else or the
    // weight is negative (`out` is filled all the same).
    static bool getIntSymbol(ZuCommonNS::ZuTokenizer& tokens, CounterStyle::IntSymbol& out);

    // The name under which a CSS definition registers (the extension element reads its name property instead).
    ZuName getName() const { return m_name; }
    void setName(ZuName name) { m_name = name; }
    // Whether the last definition was refused.
    bool hasError() const { return m_error; }

    void invalidValueError(ZuName property, FObject* element);
    void missingValueError(ZuName property, FObject* element);
    void insufficientPropertyValue(ZuName property, FObject* element);
    void unexpectedPropertyValue(ZuName property, FObject* element);

private:
    bool readSystem(FObject* element, CounterStyle& style, ZuName& system, UnicodeString& argument);
    bool readRange(FObject* element, CounterStyle& style);
    bool readSymbols(FObject* element, CounterStyle& style);
    bool readAdditiveSymbols(FObject* element, CounterStyle& style);
    bool checkSystem(FObject* element, CounterStyle& style, ZuName system, const UnicodeString& argument);
    void registerStyle(FObject* element, const CounterStyle& style);

    ZuName m_name;
    bool m_error = false;
};

} // namespace GyrEngine
