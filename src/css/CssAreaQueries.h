// What the area queries ask of the CSS elements that generated an area: their display model, the ::marker and
// other pseudo-element boxes, and calc() expressions evaluated for the element.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"

namespace GyrEngine {

class Area;
class FObject;

// The `display` value that chose the element's display model, and the model's role (`block`, `inline`,
// `table-caption`, `none`, ...); the empty name for objects without a model.
ZuCommonNS::ZuName getDisplayModelName(const FObject* element);
ZuCommonNS::ZuName getDisplayRoleName(const FObject* element);
// Whether the element is the box of a ::marker pseudo-element.
bool isMarkerPseudoElement(const FObject* element);
// The length of one CSS pixel in points, from the pixels per inch of the area's settings.
ZuCommonNS::ZuLength pixelLength(const Area* area);
// Evaluates a calc() expression for the element with the absolute base `reference` (points), one px as
// `pixel` and a percentage of `reference`; the null value when the text does not evaluate whole.
ZuCommonNS::ZuValue resolveCalc(const icu::UnicodeString& text, const FObject* element, ZuCommonNS::ZuLength reference,
                                ZuCommonNS::ZuLength pixel);

} // namespace GyrEngine
