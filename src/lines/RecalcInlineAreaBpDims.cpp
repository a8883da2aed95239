// The block-progression extents of a line and of its inline containers.
#include "lines/RecalcInlineAreaBpDims.h"

#include "areas/AreaRoot.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "areas/text/InlineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "css/FirstLetterPseudoElement.h"
#include "font/QmFont.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "fotree/elements/AllFOs.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The height of the area's allocation rectangle.
float allocationHeight(const Area* area)
{
    return float(area->getAllocContentOffset(QmSide_after)) + float(area->getAllocContentOffset(QmSide_before)) +
           float(area->getBPDimRange().value);
}

void addWhereSet(ZuLength& length, float amount)
{
    if (!std::isnan(float(length)))
        length = length + amount;
}

// No area follows this one on its line, at any level up to the line.
bool endsItsLine(const Area* area, const Area* line)
{
    for (const Area* a = area; a && a != line; a = a->getParentArea())
        if (a->getNextSiblingArea())
            return false;
    return true;
}

// Ruby areas stand on their own baseline inside a line or container; `adjust` moves each of their children.
template <typename Adjust> void forEachRubyChild(Area* lastRuby, Adjust adjust)
{
    for (Area* ruby = lastRuby; ruby; ruby = ruby->getPreviousSiblingArea()) {
        if (ruby->getAreaName() != name::Ruby)
            continue;
        for (Area* child = ruby->getFirstChildArea(); child; child = child->getNextSiblingArea())
            adjust(child);
    }
}

// A first line of an inline-stacked footnote keeps its strut even when it holds nothing yet.
bool isFirstPieceOfInlineFootnote(const LineArea* line)
{
    if (line->hasFlag(AreaFlag::HasPrevious))
        return false;
    const Area* parent = line->getParentArea();
    const auto* footnote = parent ? zu_cast<FootnoteArea>(parent->getParentArea()) : nullptr;
    return footnote && footnote->getFootnoteStacking() == name::inline_;
}

} // namespace

// The half-leading of an area, and the ratio by which a scaled first letter divides depths.
struct RecalcInlineAreaBpDims::Leading
{
    float above = 0.0f;
    float below = 0.0f;
    float ratio = 0.0f;

    float scaleDepth(float depth) const { return ratio > 1.0f ? depth / ratio : depth; }
};

bool RecalcInlineAreaBpDims::snapsBaseline(const LineArea* line)
{
    if (line != m_snapLine) {
        m_snapLine = line;
        m_snapsBaseline = line->isLineSnapBaseline();
    }
    return m_snapsBaseline;
}

namespace {

// How far initial letters sinking beside a later piece of their block's line reach below it: to their descent gap
// on the piece they end beside, and by whole lines further where they sink past it.
struct LetterSink
{
    float nearEnd = 0.0f;
    float farEnd = 0.0f;
};

LetterSink initialLetterSink(const LineArea* line, const FObject* fo)
{
    if (line->getPieceIndex() < 1 || !fo || !fo->isBlock())
        return {};
    const Area* first = line->getFirstContinued();
    const FObject* firstFO = first ? first->getFObject() : nullptr;
    const FObject* container = firstFO ? firstFO->getInitialLetterContainer() : nullptr;
    const FObject::InitialLettersInfo* info = container ? container->getInitialLettersInfo() : nullptr;
    if (!info)
        return {};
    const int k = info->sinkLines - line->getPieceIndex() - 1;
    if (!(k == 0 || (line->isVerticalWritingMode() && !line->getNextContinued() && k > 0)))
        return {};
    const float nearEnd = info->descentGap;
    return {nearEnd, k > 1 ? nearEnd + float(k - 1) * float(info->lineHeight) : nearEnd};
}

// The line and the inline containers whose extents are their children's; every other inline area is atomic.
bool isMeasuredThroughChildren(const Area* area, const FObject* fo, bool isLine, bool css)
{
    const ZuName areaName = area->getAreaName();
    const bool throughChildren =
        isLine || areaName == name::Inline || areaName == name::BidiOverride || (areaName == name::FormField && !css) ||
        (areaName == name::Leader && fo &&
         fo->getComputedProperty(fp::leader_pattern, area).getNameValue() == name::use_content);
    return throughChildren && (isLine || css || area->getFirstChildArea());
}

// How far the box of initial letters reaches below its baseline beside further content: by their descent gap on
// the line where they sink no further.
float initialLettersDepth(const FObject::InitialLettersInfo& letters, const LineArea* line)
{
    const bool sinksHere =
        letters.sizeLines <= letters.sinkLines || (line && letters.sinkLines == line->getPieceIndex() + 1);
    return sinksHere ? float(letters.descentGap) : 0.0f;
}

// A CSS line with nothing but empty inline areas has no height: no strut props it up.
bool holdsOnlyEmptyInlines(const LineArea* line)
{
    bool empty = true;
    for (const Area* child = line->getFirstChildArea(); child && empty; child = child->getNextSiblingArea()) {
        const ZuName childName = child->getAreaName();
        empty = (childName == name::Inline || childName == name::FormField) && !child->getFirstChildArea() &&
                float(child->getBPDimRange().value) == 0.0f;
    }
    return empty;
}

// The line-height of `area` as a length; 0 where it is suppressed.
float lineHeightLength(const Area* area)
{
    QmSpace lineHeight(area->getTrait(fp::line_height), QmSpace::SSNormal);
    return lineHeight.suppressed ? 0.0f : float(lineHeight.range.value);
}

} // namespace

const RecalcInlineAreaBpDims::TextTraits* RecalcInlineAreaBpDims::textTraits(const Area* area)
{
    // A text area answers both traits from its generating object, asked for itself and so for no area in
    // particular, unless it holds them as attributes (or was loaded, and holds nothing else).
    if (!area->isTextArea() || area->hasFlag(AreaFlag::Loaded))
        return nullptr;
    const FObject* object = area->getGeneratedByNode();
    if (!object || !area->getAttributeValueNS({}, fp::alignment_baseline.toName()).isNull() ||
        !area->getAttributeValueNS({}, fp::line_height.toName()).isNull())
        return nullptr;
    if (m_textTraits.object != object) {
        m_textTraits.object = object;
        m_textTraits.alignment = area->getTrait(fp::alignment_baseline).getNameValue();
        m_textTraits.lineHeight = lineHeightLength(area);
    }
    return &m_textTraits;
}

float RecalcInlineAreaBpDims::leadingFontSize(const Area* area)
{
    if (!area->isTextArea()) {
        m_sizedArea = area;
        m_sizedAreaFontSize = area->getFontSize();
        return m_sizedAreaFontSize;
    }
    // A text area leads from the size its ascent and descent were taken at: its parent area's, or its own where it
    // stands in an area that its object's parent did not make (the text of an fo:wrapper), so that such text leads
    // as it would in an fo:inline. The parent was mostly measured just before its children.
    const auto* text = static_cast<const TextArea*>(area);
    const Area* parent = area->getParentArea();
    if (!parent)
        return 0.0f;
    if (parent != m_sizedArea) {
        m_sizedArea = parent;
        m_sizedAreaFontSize = parent->getFontSize();
    }
    const float own = text->getFontSize();
    if (own == m_sizedAreaFontSize || !text->standsOutsideItsParentObjectsArea())
        return m_sizedAreaFontSize;
    return own;
}

bool RecalcInlineAreaBpDims::isDeferred(const Area* area, const TextTraits* text)
{
    if (!area->isInline())
        return false;
    const ZuName alignment = text ? text->alignment : area->getTrait(fp::alignment_baseline).getNameValue();
    if (alignment == name::before_edge) {
        beforeEdgeSeen = true;
        return deferBeforeEdge;
    }
    if (alignment == name::after_edge) {
        afterEdgeSeen = true;
        return deferAfterEdge;
    }
    otherAlignSeen = true;
    return false;
}

float RecalcInlineAreaBpDims::shiftFromLine(Area* area, bool css) const
{
    float shift = 0.0f;
    for (Area* a = area; a && a->isInline(); a = a->getParentArea()) {
        const float offset = a->getBaselineOffset();
        shift += offset;
        if (!css || a == area)
            a->setBaselineOffset(offset);
        if (disregardShifts)
            if (const auto* inlineArea = zu_cast<InlineArea>(a))
                shift -= float(inlineArea->getBaselineShift());
    }
    return shift;
}

RecalcInlineAreaBpDims::Leading RecalcInlineAreaBpDims::halfLeading(const Area* area, const TextTraits* text,
                                                                    const LineArea* line, bool css, float fontSize)
{
    float lh = text ? text->lineHeight : lineHeightLength(area);
    // CSS leads from the font's ascent and descent, so that a line of one font is exactly its line-height high;
    // XSL-FO from the font size.
    float leadFrom = fontSize;
    if (css) {
        const float extent = float(area->getTextAltitude()) + float(area->getTextDepth());
        if (std::isfinite(extent) && extent > 0.0f)
            leadFrom = extent;
    }
    if (line && snapsBaseline(line))
        lh = leadFrom;
    Leading leading;
    leading.above = leading.below = (lh - leadFrom) * 0.5f;
    if (css) {
        // A first letter whose line-height was set for it stands on its line at its parent's size: its depths are
        // divided by how much larger it is, and it adds no negative leading above.
        const Area* letter = area->isTextArea() ? area->getParentArea() : area;
        const auto* firstLetter = letter ? zu_cast<FirstLetterPseudoElement>(letter->getFObject()) : nullptr;
        if (firstLetter && firstLetter->lineHeightAdjusted) {
            const Area* around = letter->getParentArea();
            const float aroundSize = around ? float(around->getFontSize()) : 0.0f;
            leading.ratio = aroundSize > 0.0f ? float(letter->getFontSize()) / aroundSize : 0.0f;
            if (leading.above < 0.0f)
                leading.above = 0.0f;
        }
    }
    return leading;
}

void RecalcInlineAreaBpDims::measureInitialLetters(const Area* area, const LineArea* line, float depth, float shift)
{
    if (endsItsLine(area, line)) {
        initialLettersOnly = true;
        above = shift;
        below = -shift;
    } else {
        const float up = allocationHeight(area) - float(area->getBaselineAfter());
        above = shift + up;
        below = depth - shift;
    }
    leadedAbove = above;
    leadedBelow = below;
}

bool RecalcInlineAreaBpDims::recalc(Area* area)
{
    const bool css = area->isCSS();
    LineArea* line = zu_cast<LineArea>(area);
    const bool isLine = line != nullptr;
    if (!line)
        line = zu_cast<LineArea>(area->getContainingLineArea());
    if (isLine)
        initialLettersOnly = false;
    FObject* fo = area->getFObject();

    const LetterSink sink = isLine ? initialLetterSink(line, fo) : LetterSink{};
    const FObject::InitialLettersInfo* letters = zu_cast<FOInlineContainer>(fo) ? fo->getInitialLettersInfo() : nullptr;

    // Where the area's baseline lies from the line's.
    const TextTraits* text = textTraits(area);
    const bool deferred = isDeferred(area, text);
    if (deferred && css)
        return false;
    const float shift = !deferred && area->isInline() ? shiftFromLine(area, css) : 0.0f;

    float fontSize = leadingFontSize(area);
    const Leading leading = halfLeading(area, text, line, css, fontSize);

    if (!area->isInline() && !isLine) {
        above = below = leadedAbove = leadedBelow = 0.0f;
        return true;
    }
    if (area->isTextArea()) {
        measureText(area, shift, leading);
        return true;
    }
    if (!isMeasuredThroughChildren(area, fo, isLine, css)) {
        if (letters)
            measureInitialLetters(area, line, initialLettersDepth(*letters, line), shift);
        else
            measureAtomic(area, line, shift, deferred, leading);
        return true;
    }

    ZuLength plainAbove = 0.0f;
    ZuLength plainBelow = 0.0f;
    Area* lastRuby = nullptr;
    bool answer = measureChildren(area, plainAbove, plainBelow, lastRuby);
    if (!area->getFirstChildArea())
        answer = !css;

    if (sink.farEnd > 0.0f) {
        below = std::max(float(below), sink.nearEnd);
        leadedBelow = std::max(float(leadedBelow), sink.farEnd);
    }
    if (css && isLine && ZuLength::nearlyZero(above + below) && !isFirstPieceOfInlineFootnote(line) &&
        holdsOnlyEmptyInlines(line))
        fontSize = 0.0f;
    if (!initialLettersOnly)
        addStrut(area, shift, fontSize, leading);

    if (isLine)
        return finishLine(line, fontSize, leading, lastRuby, answer);
    return finishContainer(area, line, shift, plainAbove, plainBelow, lastRuby, answer);
}

void RecalcInlineAreaBpDims::measureText(const Area* text, float shift, const Leading& leading)
{
    const float baselineAfter = text->getBaselineAfter();
    const float up = allocationHeight(text) - baselineAfter;
    const float down = leading.scaleDepth(baselineAfter);
    above = up + shift;
    below = down - shift;
    if (text->isCSS() && disregardShifts) {
        leadedAbove = above;
        leadedBelow = below;
    } else {
        leadedAbove = leading.above + above;
        leadedBelow = leading.below + below;
    }
}

void RecalcInlineAreaBpDims::measureAtomic(Area* area, const LineArea* line, float shift, bool deferred,
                                           const Leading& leading)
{
    float up = 0.0f;
    float down = 0.0f;
    if (!deferred) {
        up = allocationHeight(area) - float(area->getBaselineAfter());
        down = area->getBaselineAfter();
    } else if (!deferBeforeEdge && deferAfterEdge && line) {
        // An after-edge area hangs from the line's before edge as the earlier passes measured it.
        const float lineAbove = allocationHeight(line) - float(line->getBaselineAfter());
        down = allocationHeight(area) - lineAbove;
    }
    above = shift + up;
    below = down - shift;
    if (!area->isCSS()) {
        leadedAbove = leading.above + above;
        leadedBelow = leading.below + below;
    } else if (area->getFirstChildArea() && area->getAreaName() != name::Ruby) {
        leadedAbove = above;
        leadedBelow = below;
    } else {
        leadedAbove = leading.above + above;
        leadedBelow = leading.below + below;
        if (disregardShifts) {
            leadedAbove = leadedAbove - leading.above;
            leadedBelow = leadedBelow - leading.below;
        }
    }
}

bool RecalcInlineAreaBpDims::measureChildren(Area* area, ZuLength& plainAbove, ZuLength& plainBelow, Area*& lastRuby)
{
    bool any = false;
    ZuLength maxAbove = above, maxBelow = below, maxLeadedAbove = leadedAbove, maxLeadedBelow = leadedBelow;
    for (Area* child = area->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (child->getAreaName() == name::Ruby)
            lastRuby = child;
        if (!recalc(child))
            continue;
        if (!any) {
            maxAbove = above;
            maxBelow = below;
            maxLeadedAbove = leadedAbove;
            maxLeadedBelow = leadedBelow;
            any = true;
        } else {
            maxAbove = std::max(float(maxAbove), float(above));
            maxBelow = std::max(float(maxBelow), float(below));
            maxLeadedAbove = std::max(float(maxLeadedAbove), float(leadedAbove));
            maxLeadedBelow = std::max(float(maxLeadedBelow), float(leadedBelow));
        }
        const ZuName childName = child->getAreaName();
        if (childName != name::Inline && childName != name::FormField) {
            plainAbove = std::max(float(plainAbove), float(above));
            plainBelow = std::max(float(plainBelow), float(below));
        }
    }
    above = maxAbove;
    below = maxBelow;
    leadedAbove = maxLeadedAbove;
    leadedBelow = maxLeadedBelow;
    return true;
}

// The strut: a line or container is at least as tall as its own font, wherever its content is not.
void RecalcInlineAreaBpDims::addStrut(const Area* area, float shift, float fontSize, const Leading& leading)
{
    if (ZuLength::nearlyEqual(above + below, fontSize))
        return;
    const float strutAbove = float(area->getTextAltitude()) + shift;
    const float strutBelow = leading.scaleDepth(area->getTextDepth()) - shift;
    const bool plain = area->isCSS() && disregardShifts;
    const float leadAbove = plain ? strutAbove : leading.above + strutAbove;
    const float leadBelow = plain ? strutBelow : leading.below + strutBelow;
    above = std::max(float(above), strutAbove);
    below = std::max(float(below), strutBelow);
    leadedAbove = std::max(float(leadedAbove), leadAbove);
    leadedBelow = std::max(float(leadedBelow), leadBelow);
}

bool RecalcInlineAreaBpDims::finishLine(LineArea* line, float fontSize, const Leading& leading, Area* lastRuby,
                                        bool answer)
{
    if (line->isCSS() && disregardShifts) {
        addWhereSet(leadedAbove, leading.above);
        addWhereSet(leadedBelow, leading.below);
    }
    const ZuName strategy = line->getTrait(fp::line_stacking_strategy).getNameValue();
    if (strategy == name::max_height) {
        line->setBPDimRange(QmLengthRange::fixed(above + below));
        line->setBaselineAfter(below);
    } else if (strategy == name::line_height || strategy == name::grid_height) {
        line->setBPDimRange(QmLengthRange::fixed(leadedAbove + leadedBelow));
        line->setBaselineAfter(leadedBelow);
    }
    if (lastRuby && line->isVerticalWritingMode()) {
        forEachRubyChild(lastRuby, [fontSize](Area* child) {
            child->setBaselineOffset(child->getBaselineOffset() + (fontSize - float(child->getFontSize())) * 0.5f);
        });
    }
    return answer;
}

bool RecalcInlineAreaBpDims::finishContainer(Area* area, const LineArea* line, float shift, ZuLength plainAbove,
                                             ZuLength plainBelow, Area* lastRuby, bool answer)
{
    float top = float(above) - shift;
    float bottom = float(below) + shift;
    if (area->isCSS()) {
        top = float(plainAbove) - shift;
        bottom = float(plainBelow) + shift;
        const GyrFont::QmFont* font = area->getFont(false);
        if (ZuLength::nearlyZero(top) && font && font->getUnitsPerEm() > 0) {
            const float scale = float(area->getFontSize()) / float(font->getUnitsPerEm());
            top = float(font->getAscent()) * scale;
            bottom = float(std::abs(font->getDescent())) * scale;
        }
    }

    const float dimension = area->getBPDimRange().value;
    if (area->hasFlag(AreaFlag::FixedBPDim) && !std::isnan(dimension)) {
        // A container of given height centres its content.
        const float gap = (dimension - (top + bottom)) * 0.5f;
        area->setBaselineAfter(bottom + gap);
        addWhereSet(above, gap);
        addWhereSet(below, gap);
        addWhereSet(leadedAbove, gap);
        addWhereSet(leadedBelow, gap);
    } else {
        area->setBPDimRange(QmLengthRange::fixed(top + bottom));
        area->setBaselineAfter(bottom);
    }

    if (lastRuby) {
        const bool vertical = area->isVerticalWritingMode();
        const float lineFontSize = line ? float(line->getFontSize()) : 0.0f;
        forEachRubyChild(lastRuby, [&](Area* child) {
            if (vertical)
                child->setBaselineOffset(child->getBaselineOffset() +
                                         (lineFontSize - float(child->getFontSize())) * 0.5f);
            else
                child->setBaselineOffset(-bottom);
        });
    }
    return answer;
}

} // namespace GyrEngine
