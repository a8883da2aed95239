// The box of deployed initial letters, as it finishes: the letters' outlines, not their font's metrics, decide how
// deep they reach, and a letter whose descent runs into the line below its sink (the tail of a Q) takes that line too.
#include "areas/LineArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/InlineViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "properties/FPNames.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The paragraph line that holds the box: up through inline areas (an inline, a bidi override) only.
LineArea* paragraphLineOf(const Area& box)
{
    for (Area* up = box.getParentArea(); up; up = up->getParentArea()) {
        if (auto* line = zu_cast<LineArea>(up))
            return line;
        if (!zu_cast<InlineArea>(up))
            return nullptr;
    }
    return nullptr;
}

// The text of the letters themselves: the first line of the letters' block, past the inline of their leading
// punctuation, directly or inside a bidi override. None for a ruby.
const TextArea* sinkingTextOf(const Area& box)
{
    const Area* line = nullptr;
    for (const Area* a = box.getFirstChildArea(); a && !line; a = a->getFirstChildArea())
        if (a->isLineArea())
            line = a;
    const Area* child = line ? line->getFirstChildArea() : nullptr;
    if (child && child->getAreaName() == name::Inline)
        child = child->getNextSiblingArea();
    if (!child || child->getAreaName() == name::Ruby)
        return nullptr;
    if (const auto* text = zu_cast<TextArea>(child))
        return text;
    if (child->getAreaName() == name::BidiOverride)
        return zu_cast<TextArea>(child->getFirstChildArea());
    return nullptr;
}

void setBothWays(FObject& fo, FPName property, const ZuValue& value)
{
    fo.setExplicitProperty(property, value);
    fo.setComputedProperty(property, value);
}

// The letters' own line inside the box, and the block container around it: the first line down the first children.
struct LettersBox
{
    Area* container = nullptr; // the block viewport of the letters, first in the box's flow
    LineArea* line = nullptr;
};

LettersBox lettersBoxOf(const Area& box)
{
    LettersBox found;
    const Area* flow = box.getFirstChildArea();
    found.container = flow ? flow->getFirstChildArea() : nullptr;
    for (Area* a = found.container ? found.container->getFirstChildArea() : nullptr; a && !found.line;
         a = a->getFirstChildArea())
        found.line = zu_cast<LineArea>(a);
    return found;
}

void moveStart(Area& area, float by)
{
    const QmSide start(QmSide_start);
    area.setPosition(start, area.getPosition(start) + by);
}

// The letters were given a width before they were laid out, from their text, or none at all for a graphic: the
// box takes the width its line turned out to have, the paragraph's first line moves past it and the lines beside
// it indent by as much more. A width the author gave stays.
void widenInitialLetters(FObject::InitialLettersInfo& info, LineArea& paragraphLine, FObject& paragraph,
                         Area* container, LineArea* lettersLine, float width)
{
    if (info.widthGiven)
        return;
    const float delta = width - info.width;
    if (std::isnan(delta) || std::fabs(delta) <= float(ZuLength::tolerance()))
        return;
    for (Area* a = lettersLine; a; a = a->getParentArea()) {
        a->setIPDimRange(QmLengthRange::fixed(width));
        if (a == container)
            break;
    }
    moveStart(*container, -delta);
    moveStart(paragraphLine, delta);
    const ZuValue indent = paragraph.getComputedProperty(fp::text_indent);
    const float current = indent.isLength() ? float(indent.getLengthValue()) : 0.0f;
    setBothWays(paragraph, fp::text_indent, ZuValue(ZuLength(current + delta)));
    paragraph.setChangeInitialLetterTextIndent();
    info.width = width;
}

void sinkInitialLettersByGlyphs(const Area& box, FObject::InitialLettersInfo& info, LineArea& line, FObject& paragraph)
{
    // Letters of an em-box script fill their box as measured; vertical letters are placed by their advance.
    if (info.emBox || info.vertical || info.graphic)
        return;
    const TextArea* letters = sinkingTextOf(box);
    if (!letters || box.isVerticalWritingMode())
        return;
    float ascent = 0.0f, descent = 0.0f;
    if (!info.getMaxGlyphAscentDescent(*letters, ascent, descent, nullptr, nullptr, 0.0f))
        return;
    if (const FObject* parent = box.getFObject()->getParentFO(); parent && parent->isInline()) {
        const ZuValue shift = parent->getComputedProperty(fp::baseline_shift, box.getParentArea());
        if (shift.isLength())
            descent -= float(shift.getLengthValue());
    }

    // The letters stand on the baseline of the last line they sink into; the line after it starts its leading
    // `pitch - baseline` below that baseline, the baseline lying that far below the top of a line of the paragraph.
    const float pitch = float(info.lineHeight);
    const float baseline =
        float(line.getTextAltitude()) + (pitch - float(line.getTextAltitude() + line.getTextDepth())) / 2.0f;
    const float reach = descent - (pitch - baseline);
    std::int32_t added = 0;
    if (reach > 0.0f && pitch > 0.0f && info.extraLines != FObject::InitialLetters::AllLines)
        added = std::int32_t(std::ceil(reach / pitch));
    info.addedSinkLines = added;
    if (added == 0)
        return;
    const std::int32_t lines = info.sinkLines + added;
    if (info.extraLines < added) {
        setBothWays(paragraph, fp::text_indent_lines, ZuValue(lines));
        paragraph.setChangeInitialLetterTextIndent();
    }
    const ZuValue orphans = paragraph.getComputedProperty(fp::orphans);
    if (orphans.isNumber() && orphans.getIntegerValue() < lines)
        setBothWays(paragraph, fp::orphans, ZuValue(lines));
}

} // namespace

void InlineViewportArea::fitInitialLetters()
{
    FObject* fo = getFObject();
    FObject::InitialLettersInfo* info = fo ? fo->getInitialLettersInfo() : nullptr;
    if (!info)
        return;
    LineArea* line = paragraphLineOf(*this);
    FObject* paragraph = line ? line->getFObject() : nullptr;
    const LettersBox letters = lettersBoxOf(*this);
    if (!paragraph || !letters.line)
        return;
    const float width = float(letters.line->getContentAmount().value);
    sinkInitialLettersByGlyphs(*this, *info, *line, *paragraph);
    widenInitialLetters(*info, *line, *paragraph, letters.container, letters.line, width);
}

} // namespace GyrEngine
