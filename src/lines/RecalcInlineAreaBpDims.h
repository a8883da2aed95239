// RecalcInlineAreaBpDims: the block-progression extents of a line, measured when the line is finished.
//
// The walk goes depth first through the line and its inline areas and records how far the content reaches above
// and below the line's baseline, with and without half-leading. On the way it gives every inline container its
// block-progression dimension and baseline-after, and at the end the line its own, by line-stacking-strategy.
// Areas aligned to before-edge or after-edge depend on the line's final extent: the first pass leaves them out,
// and the line's finish runs the walk again for each kind that a pass met.
#pragma once

#include "common/ZuLength.h"
#include "common/ZuName.h"

namespace GyrEngine {

using ZuCommonNS::ZuLength;

class Area;
class FObject;
class LineArea;

class RecalcInlineAreaBpDims
{
public:
    explicit RecalcInlineAreaBpDims(bool disregardShifts) : disregardShifts(disregardShifts) {}

    // Measures `area` into the extents; false when the area is left out of its parent's extents.
    bool recalc(Area* area);

    // Extents of what was measured last (after a container or the line: the maxima of its content). Positive
    // extents grow away from the baseline.
    ZuLength above = 0.0f;
    ZuLength below = 0.0f;
    ZuLength leadedAbove = 0.0f;
    ZuLength leadedBelow = 0.0f;

    // Baseline shifts do not move extents (line-height-shift-adjustment disregard-shifts).
    bool disregardShifts = false;
    // Areas aligned to before-edge (after-edge) are left out of this pass.
    bool deferBeforeEdge = true;
    bool deferAfterEdge = true;
    // What the passes met.
    bool beforeEdgeSeen = false;
    bool afterEdgeSeen = false;
    bool otherAlignSeen = false;
    // The line holds the initial letters and nothing after them: it gets no strut.
    bool initialLettersOnly = false;

private:
    struct Leading;

    // Whether the line snaps its baseline to the line grid, read once per line the walk meets.
    bool snapsBaseline(const LineArea* line);
    const LineArea* m_snapLine = nullptr;
    bool m_snapsBaseline = false;

    // What a text area reads of its object: its alignment-baseline and its line-height as a length (0 where the
    // line-height is suppressed). The runs of one object on a line answer alike, so they are read once for the
    // object and kept while the walk meets its runs; null for an area that answers from attributes of its own.
    struct TextTraits
    {
        const FObject* object = nullptr;
        ZuCommonNS::ZuName alignment;
        float lineHeight = 0.0f;
    };
    const TextTraits* textTraits(const Area* area);
    TextTraits m_textTraits;

    // The font size an area's half-leading is taken from. The size of the line or container measured last is kept,
    // since the text areas inside it lead from it.
    float leadingFontSize(const Area* area);
    const Area* m_sizedArea = nullptr;
    float m_sizedAreaFontSize = 0.0f;

    // Notes the area's alignment to the before or after edge; true when this pass leaves such areas out. `text` is
    // what textTraits answered for the area, read once for its measuring.
    bool isDeferred(const Area* area, const TextTraits* text);
    // How far the baseline of an inline area lies from the line's: the offsets of the area and its inline
    // ancestors, each stored back.
    float shiftFromLine(Area* area, bool css) const;
    Leading halfLeading(const Area* area, const TextTraits* text, const LineArea* line, bool css, float fontSize);
    // The box of initial letters, reaching `depth` below its baseline beside further content; alone at its line's
    // end it leaves the line without a strut.
    void measureInitialLetters(const Area* area, const LineArea* line, float depth, float shift);
    bool measureChildren(Area* area, ZuLength& plainAbove, ZuLength& plainBelow, Area*& lastRuby);
    void measureAtomic(Area* area, const LineArea* line, float shift, bool deferred, const Leading& leading);
    void measureText(const Area* text, float shift, const Leading& leading);
    void addStrut(const Area* area, float shift, float fontSize, const Leading& leading);
    bool finishLine(LineArea* line, float fontSize, const Leading& leading, Area* lastRuby, bool answer);
    bool finishContainer(Area* area, const LineArea* line, float shift, ZuLength plainAbove, ZuLength plainBelow,
                         Area* lastRuby, bool answer);
};

} // namespace GyrEngine
