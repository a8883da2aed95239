// The text forms of the area-tree file that are its own: compound values written inside an attribute, and the
// names of colour profiles as attribute names.
//
// A compound trait is written one attribute per item (`clip.left`, `custom-property.author`); an item that is
// itself a compound is written `{key:value;key:value}` inside its attribute, `.` standing for the unnamed item. A
// profile name keeps its `#` as `_` (the file format's rule), and so that a name that holds `_` itself comes back
// unchanged, `_` is written `.u` and `.` is written `..`.
#pragma once

#include "common/ZuValue.h"
#include "properties/FPName.h"
#include "traits/QmSide.h"

#include <array>

namespace GyrEngine {

using icu::UnicodeString;

// One value as the file writes it: the brace form gives a compound, anything else the value parser's answer.
// Items beyond `s_maxCompoundItems`, and braces nested deeper than `s_maxCompoundDepth`, are not read.
ZuCommonNS::ZuValue parseFileValue(const UnicodeString& text);
inline constexpr int s_maxCompoundItems = 4096;
inline constexpr int s_maxCompoundDepth = 16;

// A trait that holds one side's length in the file, and its side.
struct SideTrait
{
    FPName trait;
    QmSideEnum side;
};
// The four positions, by absolute side.
const std::array<SideTrait, 4>& positionTraits();
// The two spaces of a normal area: before and after for block-level areas, start and end for inline ones.
std::array<SideTrait, 2> spaceTraits(bool inlineLevel);

// The file's own attributes of a table cell's side that neighbours draw in part: the units they draw, one `0` or
// `1` per row or column of the side in table order (`border-before-overridden`), and the side's own width
// (`border-before-own-width`), the side's written width being the widest of its stretches.
struct PartialBorderAttributes
{
    ZuCommonNS::ZuName units;
    ZuCommonNS::ZuName ownWidth;
};
const PartialBorderAttributes& partialBorderAttributes(QmSideEnum side);

// A colour profile's name as the part of an attribute name after `color-profile.`, and back.
UnicodeString encodeProfileName(const UnicodeString& name);
UnicodeString decodeProfileName(const UnicodeString& text);

} // namespace GyrEngine
