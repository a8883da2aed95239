// CSSValidator: decides whether one CSS declaration is kept.
//
// The declaration parser makes one validator per declaration, with the formatter and the sheet's URI, and calls
// expandShorthandProperty and then validateProperty. Expansion replaces the value of one of the CSS shorthands by a
// map of its longhands (CSSShorthandExpansion.cpp); validation resolves the property, evaluates the value in CSS
// mode (CSSEvaluator), checks the result against the property's definition, applies the few per-property rules,
// resolves URLs against the sheet and writes the checked value back.
//
// A validator reports nothing itself: a failed call answers false and leaves exactly one error in getError(), which
// the caller reports. It never throws. It lives on the stack for one declaration.
#pragma once

#include "common/ZuError.h"
#include "common/ZuName.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "engine/Errors.h"

namespace GyrEngine {

using ZuCommonNS::UnicodeString;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

class CSSPropertyDeclaration;
class FPName;
class Formatter;

class CSSValidator
{
public:
    CSSValidator(Formatter* formatter, const ZuCommonNS::ZuUri& baseUri);

    // --- Shorthand expansion.
    // Whether the property is one of the shorthands that CSS expands here (the others wait for refinement).
    static bool isCSSShorthand(const FPName& property);
    // Replaces the value of a CSS shorthand by the map of its longhands. False for a null declaration or value, and
    // for a value that does not fit the shorthand; true (the declaration unchanged) for any other property.
    bool expandShorthandProperty(CSSPropertyDeclaration* declaration);
    // The map of longhands of `value` for the property; the null value when the value does not fit; the value
    // itself when the property is no CSS shorthand or the value gives no parts.
    ZuValue expandShorthandProperty(ZuName namespaceUri, ZuName property, ZuValue value);

    // --- Validation.
    // Checks the declaration's value (each item of a list, each longhand of a map) and writes the checked value
    // back; false with the error set when it is refused, the declaration then unchanged.
    bool validateProperty(CSSPropertyDeclaration* declaration);
    // Checks one value of the property. `text` is the value as written, for messages (empty: its CSS text);
    // `displayName` names the property in messages (empty: the property itself); `usesElement`, when given, is set
    // when the value's first function is element(). The checked value goes to `result` on success.
    bool validateProperty(ZuName namespaceUri, ZuName property, const ZuValue& value, const UnicodeString& text,
                          ZuValue* result, ZuName displayName, bool* usesElement);
    // Whether a string value fits the property's string and URI forms; URLs are resolved against the sheet (a
    // fragment alone stays a fragment). With `evaluated` false every value passes, URLs still resolved.
    bool checkStringOrUriValue(const FPName& property, ZuValue& value, bool evaluated) const;

    // Sets the error of the code with {1} and {2}; {0} stays empty.
    void setCSSError(QmEngineErrorCode code, const UnicodeString& arg1, const UnicodeString& arg2);
    const ZuCommonNS::ZuError& getError() const { return m_error; }

private:
    // The value of a URL against the sheet; a fragment alone against nothing.
    ZuValue resolvedUrl(const UnicodeString& url) const;

    Formatter* m_formatter;
    ZuCommonNS::ZuUri m_baseUri;
    ZuCommonNS::ZuError m_error;
};

} // namespace GyrEngine
