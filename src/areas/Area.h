// Area: a node of the area tree, the base of every area class.
//
// Only the part of the class that the engine front reads is declared so far; the class itself, with its traits,
// dimensions, positions, flags and splitting, comes with the area subsystem.
#pragma once

#include "common/ZuElement.h"
#include "common/ZuValue.h"
#include "properties/FPName.h"

namespace GyrEngine {

using icu::UnicodeString;

class FObject;

class Area : public ZuCommonNS::ZuElement
{
    ZU_DECLARE_TYPE(Area, ZuCommonNS::ZuElement, 0x8FB14FF9)
public:
    using ZuCommonNS::ZuElement::ZuElement;

    // The nearest proper ancestor that is a page viewport area; null when there is none.
    Area* getContainingPage() const;
    // Whether the area is finished: its open flag is clear.
    virtual bool isFinished() const;
    // The 1-based absolute number of the area's page.
    int getAbsPageNumber() const;
    // The page number as formatted for display; the out-arguments may be null.
    UnicodeString getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* format) const;

    // The area's trait for a property: its stored attribute, else computed from its formatting object.
    ZuCommonNS::ZuValue getTrait(FPName name) const;
    virtual bool isReferenceArea() const;
    // The nearest ancestor area that is a reference area; null when there is none.
    Area* getContainingReferenceArea() const;
    // The formatting object that generated the area.
    FObject* getFObject() const;
    virtual bool isArea() const { return true; }
    virtual bool isNormalArea() const;
    virtual bool isBlock() const;
    virtual bool isGraphic() const;
    virtual bool canHaveMargin() const;
    // Set when the block-progression dimension is fixed (for example by a specified height).
    bool isBPDimFixed() const;
    bool isVerticalWritingMode() const;
    // The values of the inline- and block-progression dimension ranges, in points; NaN when unknown.
    float getIPDimValue() const;
    float getBPDimValue() const;
    float getIPDimWithoutBorderPaddingSpacing() const;
    // From the area upward, the first known inline (block) dimension; `crossed` takes the other direction.
    float getReferenceIPDim(bool crossed, bool includeInline) const;
    float getReferenceBPDim(bool crossed, bool includeInline) const;
    float getReferenceWidth(bool rotated, bool second) const;
    float getReferenceHeight(bool rotated, bool second) const;
    // On a list-item area, the length by which intruding side floats push the item inward; 0 when none intrudes.
    float getIntrusionAdjustment() const;
};

} // namespace GyrEngine
