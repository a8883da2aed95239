// Floater: relative (side) floats. The float area stands in the flow of its anchor, before the flow's first normal
// area, at the start or end side (or centred); side-float adjustment then settles its block position beside the
// content that follows the anchor.
#include "areas/AreaFlags.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "traits/QmLengthRange.h"
#include "traits/QmSpace.h"

#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool takesRelativeFloat(ZuCommonNS::ZuName x)
{
    return x == name::inside || x == name::center || x == name::end || x == name::alternate || x == name::start ||
           x == name::column_outside || x == name::outside;
}

// The first relative float area of `fo` among the flow's children (only first pieces when `firstPieces`).
RelativeFloatArea* relativeFloatOf(Area* flow, const FObject* fo, bool firstPieces)
{
    for (Area* child = flow ? flow->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (auto* area = zu_cast<RelativeFloatArea>(child))
            if (area->getFObject() == fo && !(firstPieces && area->hasFlag(AreaFlag::HasPrevious)))
                return area;
    return nullptr;
}

Area* firstNormalChild(Area* area)
{
    for (Area* child = area ? area->getFirstChildArea() : nullptr; child; child = child->getNextSiblingArea())
        if (child->isNormalArea())
            return child;
    return nullptr;
}

void detach(Area* area)
{
    if (ZuCommonNS::ZuNode* parent = area ? area->getParentNode() : nullptr)
        parent->removeChild(area);
}

float lengthOf(const ZuCommonNS::ZuValue& value)
{
    const float length = float(value.getLengthValue());
    return std::isnan(length) ? 0.0f : length;
}

// A margin-box dimension: the given range grown by the spaces and (unless border-box sizing) the padding and
// borders of both sides.
QmLengthRange marginBox(const FObject* fo, FPName dimension, FPName space1, FPName space2, FPName padding1,
                        FPName border1, FPName padding2, FPName border2, bool borderBox)
{
    QmLengthRange range(fo->getComputedProperty(dimension));
    float grow = lengthOf(fo->getComputedProperty(space1)) + lengthOf(fo->getComputedProperty(space2));
    if (!borderBox)
        grow += lengthOf(fo->getComputedProperty(padding1)) + lengthOf(fo->getComputedProperty(border1)) +
                lengthOf(fo->getComputedProperty(padding2)) + lengthOf(fo->getComputedProperty(border2));
    range += QmLengthRange(grow, grow, grow, grow);
    range.normalize();
    return range;
}

// The block that holds an anchor: its parent, or for an inline anchor the parent of its line, when that is an
// area and no reference area.
Area* anchorBlock(Area* anchor)
{
    Area* a = anchor;
    if (a && a->isInline())
        a = a->getContainingLineArea();
    Area* parent = a ? a->getParentArea() : nullptr;
    return parent && !parent->isReferenceArea() ? parent : nullptr;
}

bool displacesAsBlock(const Area* block)
{
    return block->getTrait(fp::intrusion_displace).getNameValue() == name::block;
}

} // namespace

bool Floater::startRelativeFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return false;
    const ZuName x = getFloatX();
    if (!takesRelativeFloat(x))
        return false;
    if (context->m_currentLineArea && context->m_currentLineArea->endsWithHardBreak())
        context->finishLineArea();
    const ZuName wrap = getFloatWrap();
    const bool css = m_fo->isCSS();
    const bool note = isNote();

    // The anchor: a zero-size mark where the object stands.
    LineArea* line = context->m_currentLineArea.get();
    Area* current = context->m_currentArea.get();
    ZuPtr<Area> anchor = generateAnchor(line != nullptr, current);
    if (!anchor)
        return false;
    const bool moveToFront = line && x != name::center && wrap != name::skip;
    if (line) {
        Area* parent = anchor->getParentArea();
        Area* first = parent ? parent->getFirstChildArea() : nullptr;
        if (moveToFront && current != line && first && first != anchor.get())
            parent->insertBefore(anchor.get(), first);
        line->setFlag3(AreaFlag3::LineFloatIntruded);
    }
    anchor->setIPDim(0.0f);
    anchor->setBPDim(0.0f);
    if (x == name::start)
        context->adjustFlostInitialLetters(anchor.get());
    context->beginArea(anchor.get());
    context->finishArea();
    if (line)
        InlineProgressItem(anchor.get(), ProgressItem::ItemType::Close).recalcContentAmount();
    context->checkLineOverAndWrapNoPage();
    if (anchor->isInline())
        if (auto* anchorLine = zu_cast<LineArea>(anchor->getParentArea()))
            if (moveToFront && anchorLine->getFirstChildArea() != anchor.get()) {
                anchorLine->insertBefore(anchor.get(), anchorLine->getFirstChildArea());
                for (QmSide side : {QmSide_before, QmSide_after, QmSide_start, QmSide_end})
                    anchor->setPosition(side, 0.0f);
            }

    // Percentages resolve against the reference area the float refers to.
    const ZuName reference = getFloatReference();
    AbsoluteReferenceArea* referred = m_referenceArea;
    if (reference == name::auto_ || referred == context->m_currentArea.get()) {
        resolvePercentageReference();
    } else {
        ZuPtr<Area> kept = context->m_currentArea;
        context->m_currentArea = referred;
        m_fo->refine();
        resolvePercentageReference();
        context->m_currentArea = kept;
    }

    // The float lives in the flow of its anchor.
    auto* flow = zu_cast<FlowReferenceArea>(FContext::getCurrentFlowReferenceArea(context->m_currentArea.get()));
    if (!flow)
        return false;
    m_referenceArea = flow;
    Area* insertion = firstNormalChild(flow);

    int carriedState = FloatReferenceArea::InPlace;
    float carriedBefore = 0.0f;
    ZuLength carriedWidth = 0.0f;
    ZuLength carriedHeight = 0.0f;
    if (!context->m_inReflow) {
        if (getFloatMove() == name::next) {
            carriedState = FloatReferenceArea::ToNext;
        } else if (!note && m_fo->m_floatMade && !m_fo->m_floatDiscarded) {
            // The float may have stayed behind in the piece of the flow before, while its anchor went on.
            RelativeFloatArea* existing = relativeFloatOf(flow, m_fo, false);
            if (!existing)
                existing = relativeFloatOf(flow->getPreviousContinued(), m_fo, false);
            if (existing) {
                Area* oldAnchor = existing->getAnchorArea();
                if (oldAnchor && oldAnchor != anchor.get() && oldAnchor->getParentNode())
                    detach(oldAnchor);
                existing->setAnchorArea(anchor.get());
                return true;
            }
        }
    } else if (!note) {
        if (RelativeFloatArea* old = relativeFloatOf(flow, m_fo, true)) {
            ZuPtr<Area> holdOld = old;
            const float before = old->getPosition(QmSide_before);
            insertion = old->getNextSiblingArea();
            switch (old->getStoredFloatMove()) {
            case FloatReferenceArea::Relocated:
            case FloatReferenceArea::Fixed:
                carriedState = old->getStoredFloatMove();
                carriedBefore = before;
                break;
            case FloatReferenceArea::Relayout:
                carriedState = FloatReferenceArea::ToNext;
                carriedBefore = before;
                break;
            default:
                break;
            }
            Area* oldAnchor = old->getAnchorArea();
            if (oldAnchor && oldAnchor->getContainingReferenceArea() && oldAnchor != anchor.get()) {
                if (insertion == anchor.get())
                    insertion = nullptr;
                detach(anchor.get());
                anchor = oldAnchor;
            }
            carriedWidth = old->getPrevContentWidth();
            carriedHeight = old->getPrevContentHeight();
            context->removeArea(old);
            if (insertion && insertion->getParentArea() != flow)
                insertion = nullptr;
        }
        if (m_fo->m_floatMade && !m_fo->m_floatDiscarded) {
            detach(anchor.get());
            return true;
        }
    } else {
        for (Area* child = flow->getFirstChildArea(); child; child = child->getNextSiblingArea())
            if (auto* remade = zu_cast<RelativeFloatArea>(child))
                if (remade->getFObject() == m_fo && remade->isRemade()) {
                    insertion = remade->getNextSiblingArea();
                    context->removeArea(remade);
                    break;
                }
    }
    m_fo->m_floatDiscarded = false;

    // The float area, laid out with the context saved in the object.
    m_fo->setFormatContextSave(new FContextSave(context, true));
    if (reference != name::auto_ && referred)
        context->m_currentArea = referred;
    ZuPtr<Area> made = m_fo->generateArea(name::RelativeFloat, nullptr);
    auto* area = zu_cast<RelativeFloatArea>(made.get());
    if (!area)
        return false;
    m_floatArea = area;
    area->setPrevContentSize(carriedWidth, carriedHeight);
    flow->insertBefore(area, insertion && insertion->getParentArea() == flow ? insertion : nullptr);

    float start = 0.0f;
    float end = 0.0f;
    if (css && reference == name::auto_) {
        area->setAnchorArea(anchor.get());
        const QmLengthRange range = area->getIPDimRange();
        area->setIPDim(0.0f);
        area->setIntrusionAdjustment(false);
        area->setIPDimRange(range);
        start = area->getIntrusionAdjustment(QmSide_start);
        end = area->getIntrusionAdjustment(QmSide_end);
    }
    area->setPosition(QmSide_start, start);
    area->setPosition(QmSide_end, css && reference == name::auto_ ? end : 0.0f);
    area->setPosition(QmSide_before, carriedBefore);
    area->setPosition(QmSide_after, ZuLength::autoLength());
    if (!css)
        area->setTrait(fp::z_index, ZuValue(std::int32_t(1)));

    // The area is the float's margin box.
    const bool borderBox = m_fo->getComputedProperty(fp::box_sizing).getNameValue() == name::border_box;
    QmLengthRange ipd =
        marginBox(m_fo, fp::inline_progression_dimension, fp::space_start, fp::space_end, fp::padding_start,
                  fp::border_start_width, fp::padding_end, fp::border_end_width, borderBox);
    QmLengthRange bpd =
        marginBox(m_fo, fp::block_progression_dimension, fp::space_before, fp::space_after, fp::padding_before,
                  fp::border_before_width, fp::padding_after, fp::border_after_width, borderBox);
    const bool crossed =
        ZuCommonNS::isVertical(m_fo->getWritingMode()) != ZuCommonNS::isVertical(flow->getWritingMode());
    const float flowWidth = flow->getIPDimRange().value;
    if (!crossed && std::isnan(float(ipd.value)) && std::isnan(float(ipd.maximum))) {
        float room = flowWidth;
        if (css && reference == name::auto_)
            if (Area* block = anchorBlock(anchor.get())) {
                const bool asBlock = displacesAsBlock(block);
                for (QmSide side : {QmSide_start, QmSide_end}) {
                    const float offset = asBlock ? block->getIndent(side) : block->getPosition(side);
                    if (!std::isnan(offset))
                        room -= offset;
                }
            }
        ipd.maximum = room;
    }
    if (crossed && std::isnan(float(bpd.value)) && std::isnan(float(bpd.maximum)))
        bpd.maximum = flowWidth;
    beginFloatArea(*context, area, ipd, bpd, crossed);
    tieToAnchor(area, anchor.get());
    anchor->setFlag(AreaFlag::AnchorsFloat);
    if (!note)
        area->setFloatMove(carriedState);
    return false;
}

void Floater::endRelativeFloat()
{
    FContext* context = m_fo ? m_fo->getFContext() : nullptr;
    if (!context)
        return;
    const ZuPtr<FloatReferenceArea> hold = closeFloatArea(*context, name::RelativeFloat);
    auto* area = zu_cast<RelativeFloatArea>(hold.get());
    if (!area)
        return;
    Area* anchor = area->getAnchorArea();
    if (Area* now = context->m_currentArea.get(); now && now != m_referenceArea)
        m_referenceArea = zu_cast<AbsoluteReferenceArea>(now);

    if (isNote() && ZuLength::nearlyZero(area->getBPDimRange().value))
        area->setBPDim(area->getFontSize());
    relocateRelativeFloat();

    // A CSS float's own box reaches down to the float area's after edge.
    if (m_fo->isCSS())
        if (Area* child = firstNormalChild(area); child && child->getFObject() == m_fo) {
            const QmSpace space = child->getSpace(QmSide_after);
            const float after = float(child->getPosition(QmSide_after)) - float(space.getLengthRange().value) -
                                float(child->getBorderPlusPadding(QmSide_after));
            if (after > float(ZuLength::tolerance())) {
                child->setBPDim(float(child->getBPDimRange().value) + after);
                child->refinish();
            }
        }

    if (FContextSave* save = m_fo->getFormatContextSave()) {
        save->restoreCurrent(context);
        m_fo->setFormatContextSave(nullptr);
    }

    auto* flow = zu_cast<FlowReferenceArea>(m_referenceArea);
    if (!flow)
        return;
    const int stateBefore = area->getFloatMove();
    flow->adjustSideFloatPos(true);

    LineArea* line = anchor && anchor->isInline() ? zu_cast<LineArea>(anchor->getContainingLineArea()) : nullptr;
    if (line && getFloatX() != name::center && anchor->isLeadingInListItem(line)) {
        line->setIntrusionAdjustment(false);
        const float lineEnd = float(line->getPosition(QmSide_before)) + float(line->getBPDimRange().value) +
                              float(getFloatMarginY(name::before));
        if (float(area->getPosition(QmSide_before)) >= lineEnd || line->isContentsOverflow()) {
            if (Area* parent = anchor->getParentArea())
                parent->appendChild(anchor);
            InlineProgressItem(line, ProgressItem::ItemType::Open).recalcContentAmount();
            relocateRelativeFloat();
            flow->adjustSideFloatPos(true);
            line->setIntrusionAdjustment(false);
        }
    }

    // A float that side-float adjustment moved away from its anchor makes the flow be laid out again; a flow laid
    // out again so often for it that the float is never found in place again keeps the layout it reached.
    const int stateAfter = area->getFloatMove();
    if (!area->isReflowing() && stateBefore == FloatReferenceArea::InPlace &&
        (stateAfter == FloatReferenceArea::Relocated || stateAfter == FloatReferenceArea::Fixed) &&
        flow->countSideFloatReflow()) {
        flow->setReflowSplit(false);
        context->prepareReflow(flow, false);
    }
}

void Floater::relocateRelativeFloat()
{
    auto* area = zu_cast<RelativeFloatArea>(m_floatArea);
    Area* reference = area ? area->getContainingReferenceArea() : nullptr;
    if (!reference)
        return;
    const float width = reference->getIPDimRange().value;
    const ZuName floatReference = getFloatReference();

    float startInset = 0.0f;
    float endInset = 0.0f;
    if (floatReference == name::auto_ || floatReference == name::normal) {
        area->setIntrusionAdjustment(false);
    } else {
        FContext* context = m_fo ? m_fo->getFContext() : nullptr;
        AbsoluteReferenceArea* referred = nullptr;
        if (context) {
            ZuPtr<Area> kept = context->m_currentArea;
            context->m_currentArea = reference;
            referred = getFloatReferenceArea(true);
            context->m_currentArea = kept;
        }
        if (referred) {
            const ZuAreaRect rect = reference->getReferenceRect(referred);
            // Along the flow's inline axis: the referred rectangle's edge nearer to the origin (left or top) and
            // the one farther from it; the flow's start side lies at the origin or across from it.
            const ZuName startSide = QmSide(QmSide_start).toAbsolute(reference->getWritingMode()).getName();
            const bool horizontal = startSide == name::left || startSide == name::right;
            const float nearEdge = horizontal ? rect.left : rect.top;
            const float farEdge = horizontal ? rect.right : rect.bottom;
            if (startSide == name::left || startSide == name::top) {
                startInset = nearEdge;
                endInset = width - farEdge;
            } else if (startSide == name::right || startSide == name::bottom) {
                startInset = width - farEdge;
                endInset = nearEdge;
            }
        }
    }

    if (isRelativeFloatCenteringX()) {
        area->setPosition(QmSide_start, (startInset + width - float(area->getIPDimRange().value)) * 0.5f);
        area->setPosition(QmSide_end, ZuLength::autoLength());
        return;
    }
    float adjustStart = area->getIntrusionAdjustment(QmSide_start);
    float adjustEnd = area->getIntrusionAdjustment(QmSide_end);
    Area* anchor = area->getAnchorArea();
    if (m_fo && m_fo->isCSS() && floatReference == name::auto_ && anchor && anchor->isDescendantOf(m_referenceArea)) {
        if (Area* block = anchorBlock(anchor)) {
            const bool asBlock = displacesAsBlock(block);
            if (adjustStart == 0.0f)
                adjustStart = asBlock ? block->getIndent(QmSide_start) : block->getPosition(QmSide_start);
            if (adjustEnd == 0.0f)
                adjustEnd = asBlock ? block->getIndent(QmSide_end) : block->getPosition(QmSide_end);
        }
    }
    const float offset = getFloatOffsetX();
    const ZuName x = getFloatX();
    if (x == name::end) {
        area->setPosition(QmSide_start, ZuLength::autoLength());
        area->setPosition(QmSide_end, endInset + (adjustEnd == 0.0f ? offset : std::max(offset, adjustEnd)));
    } else {
        if (x == name::center && !std::isnan(startInset))
            startInset *= 0.5f;
        area->setPosition(QmSide_end, ZuLength::autoLength());
        area->setPosition(QmSide_start, startInset + (adjustStart == 0.0f ? offset : std::max(offset, adjustStart)));
    }
}

} // namespace GyrEngine
