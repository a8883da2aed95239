// The property-definition record and its flag bits.
//
// Every formatting property, XSL-FO or CSS, standard, extension or internal, has one record in the constant table
// FPNameHelper::s_fpdefs. The table is generated at build time from properties/properties.txt; record 0 is the empty
// definition that an unresolved FPName points at. A record says in which vocabularies the property exists (its
// kind), its initial value and keywords as text, the value types it accepts, and its property group and
// trait-mapping class as name ids. Records are read-only and may be read from any thread.
#pragma once

#include "common/ZuName.h"

#include <cstdint>

namespace GyrEngine {

using ZuCommonNS::ZuName;

namespace FPNameHelper {

// Where a property exists and how it is written there.
enum FPType : std::int32_t
{
    FP_COMMON = 0,        // XSL-FO and CSS, plain name in both
    FP_FO = 1,            // XSL-FO only, plain name
    FP_CSS = 2,           // CSS only, plain name
    FP_EXTENSION = 3,     // kzn: attribute in XSL-FO, "-zu-" name in CSS
    FP_FO_EXTENSION = 4,  // kzn: attribute in XSL-FO only
    FP_CSS_EXTENSION = 5, // "-zu-" name in CSS only
    FP_CSS_STANDARD = 6,  // kzn: attribute in XSL-FO, plain name in CSS
    FP_FO_STANDARD = 7,   // plain name in XSL-FO, "-zu-" name in CSS (the plain name is accepted too)
    FP_XML = 8,           // the attributes of the XML namespace
    FP_INTERNAL = 9,      // the engine's own, valid only in the internal namespace or when asked for
};
inline constexpr int FP_TYPE_COUNT = 10;

constexpr bool isFOValidType(std::int32_t type) noexcept
{
    return type == FP_COMMON || type == FP_FO || type == FP_EXTENSION || type == FP_FO_EXTENSION ||
           type == FP_CSS_STANDARD || type == FP_FO_STANDARD;
}
constexpr bool isCSSValidType(std::int32_t type) noexcept
{
    return type == FP_COMMON || type == FP_CSS || type == FP_EXTENSION || type == FP_CSS_EXTENSION ||
           type == FP_CSS_STANDARD || type == FP_FO_STANDARD;
}
// The kinds whose CSS name is the plain name.
constexpr bool hasPlainCSSName(std::int32_t type) noexcept
{
    return type == FP_COMMON || type == FP_CSS || type == FP_CSS_STANDARD;
}

// The bits of FPDef::flags: accepted value types, list forms and property classes. Bit 0 is never set.
enum FPFlag : std::uint32_t
{
    FPF_MULTIPLE = 0x00000002,   // several space-separated values or keywords, each tested alone
    FPF_COMMA_LIST = 0x00000004, // a comma-separated list (family names, background layers)
    FPF_MULTI_PART = 0x00000008, // groups of space-separated values of different types
    FPF_INTEGER = 0x00000010,
    FPF_NUMBER = 0x00000020,
    FPF_LENGTH = 0x00000040,
    FPF_LENGTH_RANGE = 0x00000080,           // compound: minimum, optimum, maximum
    FPF_LENGTH_CONDITIONAL = 0x00000100,     // compound: length, conditionality
    FPF_LENGTH_BP_IP_DIRECTION = 0x00000200, // compound: block- and inline-progression-direction
    FPF_SPACE = 0x00000400,                  // compound: minimum, optimum, maximum, precedence, conditionality
    FPF_KEEP = 0x00000800,                   // compound: within-line, within-column, within-page
    FPF_ANGLE = 0x00001000,
    FPF_TIME = 0x00002000,
    FPF_FREQUENCY = 0x00004000,
    FPF_COLOR = 0x00008000,
    FPF_CHARACTER = 0x00010000,
    FPF_STRING = 0x00020000,
    FPF_NAME = 0x00040000,     // an NCName
    FPF_ID = 0x00080000,       // an id or id reference
    FPF_LANGUAGE = 0x00100000, // a language, country or script code
    FPF_URI = 0x00200000,
    FPF_RESOLUTION = 0x00400000,
    FPF_NON_NEGATIVE = 0x00800000, // negative numbers are rejected
    FPF_INHERITED = 0x01000000,
    FPF_PERCENTAGE = 0x02000000,
    FPF_SHORTHAND = 0x04000000,
    FPF_EXTENSION = 0x08000000, // not a standard property of the XSL-FO vocabulary
    FPF_INTERNAL = 0x10000000,
    FPF_POSITIVE = 0x20000000, // zero and negative numbers are rejected
};

// The typed bits that decide how an initial value is parsed: integer through colour, resolution, percentage.
inline constexpr std::uint32_t FPF_TYPED_MASK = 0x0240FFF0;
// A property takes lengths when it takes a plain length or one of the length compounds.
inline constexpr std::uint32_t FPF_LENGTH_MASK =
    FPF_LENGTH | FPF_LENGTH_RANGE | FPF_LENGTH_CONDITIONAL | FPF_LENGTH_BP_IP_DIRECTION | FPF_SPACE;
// A property takes something text-like: a character, string, name, id, language or URI.
// The compound values: ranges, conditional lengths, directions, spaces and keeps.
inline constexpr std::uint32_t FPF_COMPOUND_MASK =
    FPF_LENGTH_RANGE | FPF_LENGTH_CONDITIONAL | FPF_LENGTH_BP_IP_DIRECTION | FPF_SPACE | FPF_KEEP;

inline constexpr std::uint32_t FPF_TEXT_MASK = FPF_CHARACTER | FPF_STRING | FPF_NAME | FPF_ID | FPF_LANGUAGE | FPF_URI;
// Several values, comma lists or multi-part values.
inline constexpr std::uint32_t FPF_LIST_MASK = FPF_MULTIPLE | FPF_COMMA_LIST | FPF_MULTI_PART;

struct FPDef
{
    std::int32_t type;        // an FPType
    ZuName name;              // the local name
    const char* initialValue; // the initial value as written; empty when the property has none
    const char* enumTokens;   // space-separated keywords; empty when none
    std::uint32_t flags;      // FPFlag bits
    ZuName traitMapping;      // the trait-mapping class; empty for none
    ZuName group;             // the property group; empty for none

    constexpr bool has(std::uint32_t flag) const noexcept { return (flags & flag) != 0; }
    constexpr bool isInherited() const noexcept { return has(FPF_INHERITED); }
    constexpr bool isShorthand() const noexcept { return has(FPF_SHORTHAND); }
    constexpr bool takesLengths() const noexcept { return has(FPF_LENGTH_MASK); }
    constexpr bool takesText() const noexcept { return has(FPF_TEXT_MASK); }
    constexpr bool takesPercentage() const noexcept { return has(FPF_PERCENTAGE); }
};

// The table, in record order; s_fpdefCount records, record 0 the empty definition.
extern const FPDef s_fpdefs[];
extern const std::uint32_t s_fpdefCount;

} // namespace FPNameHelper

} // namespace GyrEngine
