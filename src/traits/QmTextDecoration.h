// QmTextDecoration: the text decorations of a text area (Area::getTextDecoration).
//
// It holds nothing but the area it speaks for. When a text area begins, initTextDecoration resolves the
// decorations that reach the text (its own formatting object's, then those propagated from the ancestors, the
// innermost deciding first) and stores them as traits of the area: one trait per score line with its colour, style
// and width, and the underline position. Renderers read them back through the getters.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuValue.h"

namespace GyrEngine {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuValue;

class Area;
class FObject;

class QmTextDecoration
{
public:
    // One layer of `text-shadow`; a record that is not valid describes no shadow.
    struct TextShadow
    {
        ZuLength offsetX = 0.0f;
        ZuLength offsetY = 0.0f;
        ZuLength blur = 0.0f;
        ZuColor color;
        bool valid = false;
    };

    explicit QmTextDecoration(Area* area) noexcept : m_area(area) {}

    // Resolves `property` (`text-decoration`, or the line-number text decoration) from `fo` (null: the area's
    // own formatting object) and its ancestors into traits. `color`, when given, is the colour of every score.
    void initTextDecoration(ZuName property, const ZuValue* color, const FObject* fo);

    bool getBlink() const;
    bool getUnderlineScore() const;
    bool getOverlineScore() const;
    bool getThroughScore() const;
    ZuColor getUnderlineScoreColor() const;
    ZuColor getOverlineScoreColor() const;
    ZuColor getThroughScoreColor() const;
    // The stored style keyword, `solid` when none is stored.
    ZuName getUnderlineScoreStyle() const;
    ZuName getOverlineScoreStyle() const;
    ZuName getThroughScoreStyle() const;
    // The stored values as they are; empty when absent.
    ZuValue getUnderlineScoreWidth() const;
    ZuValue getOverlineScoreWidth() const;
    ZuValue getThroughScoreWidth() const;
    ZuValue getUnderlineScorePosition() const;

    // Layer `index` of `text-shadow`; a valid layer without a colour takes `defaultColor`.
    TextShadow getTextShadow(int index, ZuColor defaultColor) const;

private:
    Area* m_area;
};

} // namespace GyrEngine
