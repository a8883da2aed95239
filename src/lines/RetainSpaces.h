// RetainSpaces: keeps the retained space-end and space-start of the innermost open inline area at a line break.
//
// A retained space must stand at the end and start of the lines that a break makes, and cost nothing when the
// break is not taken. The text items bracket a break item with the four calls in order: boxRetainSpaceEnd, the
// break item, glueRetainSpaces, boxRetainSpaceStart. Without the break the widths cancel (E - E - S + S); with
// it the line ends with the space-end box and, since what follows a break up to the next box is dropped, the
// next line begins with the space-start box. Made on the stack at each break.
#pragma once

#include "traits/QmSpace.h"

namespace GyrEngine {
class LineArea;
}

namespace GyrEngine::NewLineBreaking {

class ParagraphItems;

class RetainSpaces
{
public:
    explicit RetainSpaces(LineArea* line);

    void boxRetainSpaceEnd();
    void glueRetainSpaces();
    void boxRetainSpaceStart();

    const QmSpace& spaceStart() const { return m_spaceStart; }
    const QmSpace& spaceEnd() const { return m_spaceEnd; }
    bool retainsStart() const { return !m_spaceStart.discard; }
    bool retainsEnd() const { return !m_spaceEnd.discard; }

private:
    ParagraphItems* m_items;
    QmSpace m_spaceStart;
    QmSpace m_spaceEnd;
};

} // namespace GyrEngine::NewLineBreaking
