// Provisional: what the formatting run calls of line numbering, text spacing and total-fit paragraphs, until those
// are written. No line is numbered, a line end adds no spacing, and no float intrudes into a paragraph.
#include "areas/text/TextArea.h"
#include "fotree/FObject.h"
#include "lines/ParagraphItems.h"

namespace GyrEngine {

void FObject::initLineNumber() {}

void TextArea::setCharSpaceAtLineEnd(TextArea*) {}

int NewLineBreaking::ParagraphItems::getIntrusionFloat1LinesCount() const
{
    return 0;
}

std::pair<ZuCommonNS::ZuLength, ZuCommonNS::ZuLength>
NewLineBreaking::ParagraphItems::getIntrusionFloat1Lines(int) const
{
    return {0.0f, 0.0f};
}


} // namespace GyrEngine
