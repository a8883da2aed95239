// CSSPropertyDeclaration: one declaration, its property name, parsed value, value text and priority.
#pragma once

#include "common/ZuName.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "css/CSSPrimitive.h"

namespace GyrEngine {

class Formatter;

class CSSPropertyDeclaration : public CSSPrimitive
{
    ZU_DECLARE_TYPE(CSSPropertyDeclaration, CSSPrimitive, 0x234366E9)
public:
    UnicodeString getCssText() const;
    // Fills this declaration from text.
    void setCssText(Formatter* formatter, const UnicodeString& text);

    // The property name as written, lower-cased.
    ZuCommonNS::ZuName name;
    ZuCommonNS::ZuValue value;
    // The value as written, without the priority.
    UnicodeString valueText;
    // name::important after "!important", else 0.
    ZuCommonNS::ZuName priority;
    // The sheet's URI, against which relative URLs of the value resolve.
    ZuCommonNS::ZuUri baseUri;
    // Set by the cascade once it has reported this declaration, so that it reports it once.
    bool errorReported = false;
};

} // namespace GyrEngine
