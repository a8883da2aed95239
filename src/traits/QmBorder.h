// QmBorder: the border questions that every area answers (Area::getBorder).
//
// It holds nothing but the area it speaks for. Each operation answers from that area's traits, flag word and
// writing mode, and for table cells from the collapsed-border record that table layout stores in the cell.
// Renderers draw borders through these operations. A QmBorder of no area answers the neutral values (no style, no
// colour, zero widths) unless a subclass overrides the operation.
#pragma once

#include "common/ZuColor.h"
#include "common/ZuLength.h"
#include "common/ZuName.h"
#include "common/ZuSizeT.h"
#include "common/ZuValue.h"
#include "traits/QmSide.h"

#include <vector>

namespace GyrEngine {

using ZuCommonNS::ZuColor;
using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuName;
using ZuCommonNS::ZuSizeT;
using ZuCommonNS::ZuValue;

class Area;

class QmBorder
{
public:
    // The two diagonals of the border box: the relative ones follow the writing mode, the physical ones do not.
    enum DiagonalDirection : int
    {
        Diagonal = 0,             // before-start corner to after-end corner
        ReverseDiagonal = 1,      // before-end corner to after-start corner
        TopLeftToBottomRight = 2, // physical
        TopRightToBottomLeft = 3, // physical
    };

    // The physical corners of the border box.
    enum Corner : int
    {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
    };

    // The three numbers of a wavy border: by default 6, 0.125 and 0.5.
    struct BorderWaveForm
    {
        ZuValue first;
        ZuValue second;
        ZuValue third;
    };

    // One layer of `box-shadow`; a record that is not valid describes no shadow.
    struct BoxShadow
    {
        bool inset = false;
        ZuLength offsetX = 0.0f;
        ZuLength offsetY = 0.0f;
        ZuLength blur = 0.0f;
        ZuLength spread = 0.0f;
        ZuColor color;
        bool valid = false;
    };

    explicit QmBorder(const Area* area = nullptr) noexcept : m_area(area) {}
    virtual ~QmBorder() = default;

    // The area's border width (conditional widths dropped at breaks); `resolved` matters for table cells only.
    virtual ZuLength getBorderWidth(QmSide side, bool resolved) const;
    // The style keyword of a side: `none` for table rows and overridden sides, the empty name for a style trait
    // that is no keyword.
    virtual ZuName getBorderStyle(QmSide side) const;
    // The colour of a side; no colour for overridden or absent borders.
    virtual ZuColor getBorderColor(QmSide side) const;
    // The style and the colour of a side together, as the two operations above answer them; a table cell is asked
    // once whether a neighbour's border overrides the side.
    struct StyleAndColor
    {
        ZuName style;
        ZuColor color;
    };
    virtual StyleAndColor getBorderStyleAndColor(QmSide side) const;
    // A table cell's vector of the stretches of a side where a neighbour's border is drawn; null for other areas
    // and for sides that are not partly overridden. The vector lives as long as the cell area.
    virtual const std::vector<bool>* getBorderPartialOverridden(QmSide side) const;
    // A side's width as drawn (`getBorderWidth(side, true)`), its style and colour and its part record together, as
    // the operations above answer them. A renderer reads every side of every table cell and of its neighbours: a
    // cell answers from its record, asked once whether a neighbour's border overrides the side. An owner that
    // answers those operations itself gets them composed here.
    struct SideBorder
    {
        ZuLength width = 0.0f;
        ZuName style;
        ZuColor color;
        const std::vector<bool>* partial = nullptr;
    };
    SideBorder getBorderSide(QmSide side) const;
    // Whether the diagonal is drawn with the reverse-diagonal properties in the area's writing mode.
    virtual bool isReverseDiagonalDirection(DiagonalDirection direction) const;
    virtual ZuLength getDiagonalBorderWidth(DiagonalDirection direction) const;
    virtual ZuName getDiagonalBorderStyle(DiagonalDirection direction) const;
    virtual ZuColor getDiagonalBorderColor(DiagonalDirection direction) const;
    // The horizontal and vertical radius of a corner, 0 where the corner must stay square; `offset` is added to
    // radii that are not 0. False only for a round corner whose side is dotted or dashed while rounding is on.
    virtual bool getBorderRadius(Corner corner, ZuSizeT<ZuLength>& radius, ZuLength offset) const;
    // Layer `index` of `box-shadow`.
    virtual BoxShadow getBoxShadow(int index) const;
    // The drawn and undrawn stretches of a side from its top or left end, an even number of lengths that cover
    // the side; false when the side is drawn whole.
    virtual bool getBorderParts(QmSide side, std::vector<ZuLength>& parts) const;
    // Splits a list of thicknesses into `count` values, `auto` repeating the one before it (the first `auto`
    // is 1/count) and a short list repeating its last value. False for an unusable list.
    virtual bool getBorderThicknesses(const ZuValue& value, ZuValue* out, int count) const;
    // Reads up to three wave-form numbers over the defaults; `auto` keeps a default.
    virtual bool getBorderWaveForm(const ZuValue& value, BorderWaveForm* out) const;
    // Whether corner styles decide rounding: true unless the option `rounding-border-mode` is 5.
    virtual bool getRoundingBorderMode() const;

    // How a corner of a style may be rounded: 1 freely, 0 rounded but answered false (dots and dashes), -1 never
    // (waves).
    static int getRoundingBorderMode(ZuName style);

    // --- Collapsed borders: which of two meeting borders is drawn.
    // The rank of a border style (0 for `none` and for names that are no style; `hidden` ranks highest).
    static int getBorderPrecedenceByStyle(ZuName style);
    // 1 when the first border wins, -1 when the second does, 0 on a tie: `hidden` beats all and `none` loses to all,
    // then the wider border wins (a NaN width loses), then the higher style rank.
    static int compareBorderPrecedenceByWidthStyle(ZuLength w1, ZuName s1, ZuLength w2, ZuName s2);
    // The first step of that comparison, which needs no width: 1 or -1 when one of two different styles is `hidden`
    // or `none`, else 0 (the widths decide).
    static int compareBorderPrecedenceByHiddenNone(ZuName s1, ZuName s2);
    // The rank of the table object that owns a border, by its element name: the cell ranks highest, the table lowest.
    static int getBorderPrecedenceByFOName(ZuName foName);

protected:
    // The area whose borders these are; null for other owners.
    const Area* borderArea() const noexcept { return m_area; }

private:
    const Area* m_area;
};

} // namespace GyrEngine
