// InlineArea: the area of inline content on a line, and the base of text, leader, viewport and ruby areas.
//
// It keeps where its start edge stands on its line (after the line's content-align offset), its spaces at the
// start and end, the letter and word spacing its object gave it, and the cached offset of its alignment point
// from its parent's baseline (NaN: computed on demand).
#pragma once

#include "areas/Area.h"

namespace GyrEngine {

class InlineArea : public NormalArea
{
    ZU_DECLARE_TYPE(InlineArea, NormalArea, 0x54A956B8)
public:
    InlineArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    ZuLength getPosition(QmSide side) const override;
    void setPosition(QmSide side, ZuLength length) override;
    // The same for an area that stands on `line`, its containing line area, known to the caller: what moves many
    // areas of one line need not look for the line from each.
    ZuLength getPositionOnLine(const LineArea& line, QmSide side) const;
    void setPositionOnLine(const LineArea& line, QmSide side, ZuLength length);
    // What the allocation origins of the areas of one line share: the line's start and baseline, measured from its
    // reference area. Keep one only while nothing on its page moves, as while a closed page is drawn.
    struct LineFrame
    {
        const LineArea* line = nullptr;
        ZuLength start = 0.0f;
        ZuLength baseline = 0.0f;
    };
    // getAllocationOrigin(page), reading the line's part from `frame`, which is read again for another line: the
    // text areas of a line that is drawn ask for their origins one after the other.
    std::pair<ZuLength, ZuLength> getAllocationOriginOnLine(const Area* page, LineFrame& frame) const;
    ZuLength getAllocContentOffset(QmSide side) const override;
    QmSpace getSpace(QmSide side) const override;
    void setInlineSpace(QmSide side, const QmSpace& space) override;
    ZuLength getBaselineOffset() const override;
    void setBaselineOffset(ZuLength offset) override { m_baselineOffset = offset; }
    ZuLength getBaselineOffsetTotal() const override;
    ZuLength getBaselineAfter() const override { return m_baselineAfter; }
    void setBaselineAfter(ZuLength length) override { m_baselineAfter = length; }
    void begin() override;
    void finish() override;
    ZuPtr<Area> clone(bool deep) const override;

    // The baseline-shift as a length.
    ZuLength getBaselineShift() const;
    // The offset from alignment-baseline, alignment-adjust and dominant-baseline.
    ZuLength getAlignmentBaselineOffset() const;
    // Records the indent-here position on the containing line; false when there is no line.
    bool setIndentHere();
    // Applies the object's letter and word spacing to this area.
    void setLetterWordSpace(const QmSpace& letterSpacing, const QmSpace& wordSpacing);
    const QmLengthRange& getLetterWordSpacing() const { return m_letterWordSpacing; }
    const QmLengthRange& getPositionRange() const { return m_position; }
    // Line layout sets the position and adjusts the stored spaces in place.
    void setPositionRange(const QmLengthRange& position) { m_position = position; }
    QmSpace& inlineSpace(QmSideEnum side) { return side == QmSide_end ? m_spaceEnd : m_spaceStart; }
    // What getSpace answers for the start and end sides, which are never turned by the writing mode.
    const QmSpace& inlineSpace(QmSideEnum side) const { return side == QmSide_end ? m_spaceEnd : m_spaceStart; }

protected:
    // The start and before edges of an area on its line, from the line's part of them.
    static ZuLength lineStartOf(const LineArea& line);
    static ZuLength lineBaselineOf(const LineArea& line);
    ZuLength startFrom(ZuLength lineStart) const;
    ZuLength beforeFrom(ZuLength lineBaseline) const;

    QmLengthRange m_position;
    QmSpace m_spaceStart;
    QmSpace m_spaceEnd;
    ZuLength m_baselineOffset = 0.0f;
    ZuLength m_baselineAfter = 0.0f;
    QmLengthRange m_letterWordSpacing;

private:
    // With the newer bidi interface: an inline whose content is all empty takes no room on its line.
    void settleEmptyInline();
    // Letter spacing placed on one side only: that side takes twice the spacing and the other none.
    static void putWholeSpaceOn(QmSpace& full, QmSpace& empty);
};

static_assert(ZuCommonNS::zuTypeAt<InlineArea>() == Area::s_inlineAreaType);

} // namespace GyrEngine
