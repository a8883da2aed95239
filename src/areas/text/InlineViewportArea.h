// InlineViewportArea: the viewport of an inline container (and of a CSS inline block) on its line. It holds one
// reference area, the flow its content fills, takes the container's dimensions along its content's directions,
// and sizes itself from its content where they are not fixed. It is also the base of the ruby container and of
// graphic viewports, which call its begin and finish.
#pragma once

#include "areas/text/InlineArea.h"

#include <limits>

namespace GyrEngine {

class LineArea;

class InlineViewportArea : public InlineArea
{
    ZU_DECLARE_TYPE(InlineViewportArea, InlineArea, 0xDF32E800)
public:
    InlineViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy);

    ZuName getAreaName() const override;
    bool isInlineBlock() const override { return true; }
    UnicodeString getText() const override { return UnicodeString(char16_t(0xFFFC)); }
    bool isReferenceArea() const override { return true; }
    bool isViewportArea() const override { return true; }
    bool isInlineTable() const override;
    bool usesLargeAllocationRect() const override { return true; }
    QmLengthRange getBPDimRange() const override;
    QmLengthRange getIPDimRange() const override;
    bool isSplitedFirstLetter() const override { return m_splitFirstLetter; }
    ZuLength getAmountLimit(Area* area) const override;
    void begin() override;
    void finish() override;

    void setSplitFirstLetter(bool split) { m_splitFirstLetter = split; }
    // A flow of automatic width in this viewport (a CSS inline block's) is laid out in the room of the reference
    // area around the viewport's line, within its own limits; it is fitted to its content when it finishes. The
    // flow keeps a width it has. Without a reference area around, nothing changes.
    void giveAutoWidth(Area& flow) const;
    // An outside list marker that finished before a float narrowed its line follows the line's new start: it is
    // moved back by the line's distance from its item as that distance now stands, not as it stood then.
    void rehangOutsideMarker();

private:
    // A CSS outside list marker ends where its line starts, moved back by the line's distance from its item.
    void placeOutsideMarker();
    // The line's distance from the marker's item, as the marker is moved back by it; NaN when it has no such item.
    ZuLength markerLineOffset(const LineArea*& line) const;
    void shiftOutsideMarker(ZuLength delta);
    // The box of initial letters, as it finishes, fits the letters as laid out: their real glyphs decide how deep
    // they sink, and their line how wide the box is.
    void fitInitialLetters();

    bool m_splitFirstLetter = false;
    // The distance an outside marker was moved back by; NaN for any other box and for a marker never moved.
    float m_markerShift = std::numeric_limits<float>::quiet_NaN();
};

} // namespace GyrEngine
