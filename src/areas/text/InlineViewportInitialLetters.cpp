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

} // namespace

void InlineViewportArea::sinkInitialLettersByGlyphs()
{
    FObject* fo = getFObject();
    FObject::InitialLettersInfo* info = fo ? fo->getInitialLettersInfo() : nullptr;
    // Letters of an em-box script fill their box as measured; vertical letters are placed by their advance.
    if (!info || info->emBox || info->vertical || info->graphic)
        return;
    LineArea* line = paragraphLineOf(*this);
    FObject* paragraph = line ? line->getFObject() : nullptr;
    const TextArea* letters = sinkingTextOf(*this);
    if (!paragraph || !letters || isVerticalWritingMode())
        return;
    float ascent = 0.0f, descent = 0.0f;
    if (!info->getMaxGlyphAscentDescent(*letters, ascent, descent, nullptr, nullptr, 0.0f))
        return;
    if (const FObject* parent = fo->getParentFO(); parent && parent->isInline()) {
        const ZuValue shift = parent->getComputedProperty(fp::baseline_shift, getParentArea());
        if (shift.isLength())
            descent -= float(shift.getLengthValue());
    }

    // The letters stand on the baseline of the last line they sink into; the line after it starts its leading
    // `pitch - baseline` below that baseline, the baseline lying that far below the top of a line of the paragraph.
    const float pitch = float(info->lineHeight);
    const float baseline =
        float(line->getTextAltitude()) + (pitch - float(line->getTextAltitude() + line->getTextDepth())) / 2.0f;
    const float reach = descent - (pitch - baseline);
    std::int32_t added = 0;
    if (reach > 0.0f && pitch > 0.0f && info->extraLines != FObject::InitialLetters::AllLines)
        added = std::int32_t(std::ceil(reach / pitch));
    info->addedSinkLines = added;
    if (added == 0)
        return;
    const std::int32_t lines = info->sinkLines + added;
    if (info->extraLines < added) {
        setBothWays(*paragraph, fp::text_indent_lines, ZuValue(lines));
        paragraph->setChangeInitialLetterTextIndent();
    }
    const ZuValue orphans = paragraph->getComputedProperty(fp::orphans);
    if (orphans.isNumber() && orphans.getIntegerValue() < lines)
        setBothWays(*paragraph, fp::orphans, ZuValue(lines));
}

} // namespace GyrEngine
