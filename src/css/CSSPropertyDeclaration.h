// CSSPropertyDeclaration: one declaration, its property name, parsed value, value text and priority.
#pragma once

#include "common/ZuName.h"
#include "common/ZuUri.h"
#include "common/ZuValue.h"
#include "common/ZuWritingMode.h"
#include "css/CSSPrimitive.h"
#include "properties/FPName.h"

#include <vector>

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

    // What applying the declaration makes of its names, the same on every element of one writing mode: the
    // property the declared name comes to, or that of each longhand of an expanded shorthand, and the longhands a
    // shorthand clears first. The first element that applies the declaration resolves it, the rest of that
    // writing mode read it (XcssElement::resolvedNames).
    struct ResolvedName
    {
        ZuCommonNS::ZuName declared;
        FPName property;
        // The component the property asks for (`minimum` of `inline-progression-dimension.minimum`).
        ZuCommonNS::ZuName component;
        // The substitution rewrites the value as well (`hyphenate-character: auto`): done again at each use.
        bool rewritesValue = false;
    };
    struct Resolution
    {
        // The declared name resolved; empty until the first use.
        ZuCommonNS::ZuName name;
        ZuCommonNS::ZuWritingMode mode = ZuCommonNS::ZuWritingMode::lr_tb;
        bool fontFace = false;
        // Whether the declared name is writing-mode, block-progression or direction.
        bool writingMode = false;
        // One entry for a plain declaration; for an expanded shorthand, one a longhand in the value's order.
        std::vector<ResolvedName> names;
        std::vector<FPName> clearedLonghands;
    };
    mutable Resolution resolution;
};

} // namespace GyrEngine
