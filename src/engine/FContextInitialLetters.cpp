// The lines beside an initial letter that sinks deeper than its own paragraph: the room kept below the paragraph,
// and the indent of the lines of the following blocks that still stand beside the letter.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/FloatReferenceArea.h"
#include "areas/LineArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/InitialLetterSink.h"
#include "fotree/FObject.h"
#include "fotree/InitialLetters.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;

using ZuCommonNS::ZuLength;
using ZuCommonNS::ZuValue;

namespace {

const FObject::InitialLettersInfo* infoOf(const FObject* fo)
{
    const FObject* container = fo ? fo->getInitialLetterContainer() : nullptr;
    return container ? container->getInitialLettersInfo() : nullptr;
}

float paddingAfterOf(const Area& area)
{
    const ZuValue value = area.getTrait(fp::padding_after);
    return value.isLength() ? float(value.getLengthValue()) : 0.0f;
}

// How far down the flow is filled, less a float at its top that the lines do not wrap around.
float filledExtent(const FContext& context)
{
    Area* current = context.m_currentArea.get();
    Area* flow = current ? FContext::getCurrentFlowReferenceArea(current) : nullptr;
    if (!flow)
        return std::nanf("");
    float extent = float(flow->getContentAmount().value);
    const Area* first = flow->getFirstChildArea();
    if (!zu_cast<FloatReferenceArea>(first))
        return extent;
    const float height = float(first->getBPDimRange().value);
    const Floater floater(first);
    if (floater.getFloatWrap() == name::skip) {
        if (!std::isnan(extent))
            extent -= height;
        return extent;
    }
    // Beside a float the lines wrap: what counts is how far the area before the current one reaches.
    if (const Area* before = current->getPreviousSiblingArea())
        extent = float(before->getBPDimRange().value) + float(before->getPosition(QmSide_before));
    if (floater.getFloatX() == name::center && !std::isnan(extent))
        extent += height;
    return extent;
}

// The start intrusion adjustment of the first line inside `area`.
float firstLineIntrusion(const Area& area)
{
    for (const Area* child = area.getFirstChildArea(); child; child = child->getNextSiblingArea())
        if (zu_cast<LineArea>(child))
            return float(child->getIntrusionAdjustment(QmSide_start));
    return 0.0f;
}

} // namespace

void sinkInitialLetterPastLine(FContext& context, LineArea& line)
{
    // The inline areas of the line close first; the line itself counts once.
    if (context.m_currentArea.get() != &line)
        return;
    if (context.m_sinkLinesLeft <= 0) {
        FObject* fo = line.getFObject();
        if (!fo || fo != context.m_currentFO)
            return;
        const std::int32_t sink = fo->getInitialLetterSink(true);
        if (sink <= 0)
            return;
        std::int32_t left = sink - 1 - line.getPieceIndex();
        if (left < 0)
            return;
        const FObject* container = fo->getInitialLetterContainer();
        if (container->isSolitaryInitialLetters())
            ++left;
        const FObject::InitialLettersInfo* info = container->getInitialLettersInfo();
        if (left == 0 || !info)
            return;
        // The paragraph keeps room below its last line for the letter; the next block may take it back.
        const ZuValue room(ZuLength(float(left) * float(info->lineHeight)));
        fo->setComputedProperty(fp::padding_after, room);
        fo->setExplicitProperty(fp::padding_after, room);
        if (Area* paragraph = line.getParentArea())
            paragraph->setFlag(AreaFlag::Padding);
        context.m_initialLetterFO = fo;
        context.m_initialLetterArea = nullptr;
        context.m_sinkLinesLeft = left;
        return;
    }
    const FObject::InitialLettersInfo* info = infoOf(context.m_initialLetterFO);
    context.m_sinkLinesLeft -= line.getPieceIndex() + 1;
    if (context.m_sinkLinesLeft > 0 && info) {
        context.m_sinkLine = &line;
        line.setTrait(fp::padding_after, ZuValue(ZuLength(float(context.m_sinkLinesLeft) * float(info->lineHeight))));
    }
}

bool FContext::fillSinkLines(FObject* fo)
{
    if (m_sinkLinesLeft <= 0)
        return false;
    Area* letterArea = m_initialLetterArea.get();
    Area* measured = m_sinkLine ? static_cast<Area*>(m_sinkLine.get()) : letterArea;
    const FObject::InitialLettersInfo* info = infoOf(m_initialLetterFO);
    if (!measured || !letterArea || !info)
        return true;

    const float lineHeight = float(info->lineHeight);
    const float reached =
        filledExtent(*this) - paddingAfterOf(*measured) - float(letterArea->getPosition(QmSide_before));
    std::int32_t lines = 0;
    if (!(reached > 0.0f)) {
        lines = m_sinkLinesLeft - info->sinkLines;
    } else {
        const float sunk = float(info->sinkLines) * lineHeight;
        if (reached < sunk && lineHeight > 0.0f)
            lines = std::int32_t(std::ceil((sunk - reached) / lineHeight));
    }
    measured->setTrait(fp::padding_after, ZuValue(ZuLength(0.0f)));

    if (lines > 0 && fo) {
        const ZuValue letterIndent = letterArea->getTrait(fp::text_indent);
        const float indent = float(letterArea->getPosition(QmSide_start)) +
                             (letterIndent.isLength() ? float(letterIndent.getLengthValue()) : 0.0f) +
                             firstLineIntrusion(*letterArea);
        const ZuValue indentValue{ZuLength(indent)};
        fo->setComputedProperty(fp::text_indent, indentValue);
        fo->setExplicitProperty(fp::text_indent, indentValue);
        const std::int32_t beside = std::max(info->sinkLines, std::int32_t(std::ceil(info->sizeLines)));
        const ZuValue indentLines = info->getTextIndentLinesValue(beside + lines);
        fo->setExplicitProperty(fp::text_indent_lines, indentLines);
        fo->setComputedProperty(fp::text_indent_lines, indentLines);
        fo->setChangeInitialLetterTextIndent();
    }
    return true;
}

} // namespace GyrEngine
