// Area: how a block, line or relative float area reacts to the floats beside it. It finds the first block
// position at which it fits beside the floats (or clears the sides its clear trait names), moves down to it, and
// keeps how far the floats intrude on its start and end sides.
#include "areas/AbsoluteReferenceArea.h"
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/BlockViewportArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/ListItemArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/Floater.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableViewportArea.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

constexpr float kFitSlack = 0.028346457f; // 0.01 mm

float orZero(float value)
{
    return std::isnan(value) ? 0.0f : value;
}

bool intrusionDisplaceMode(const Area& area)
{
    const QmSettings* settings = area.getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return !formatter || formatter->members().intrusionDisplace;
}

// The longest run of characters between spaces in a text, or its whole length when it has none.
int longestWord(const UnicodeString& text)
{
    int longest = 0;
    int run = 0;
    for (int i = 0; i < text.length(); ++i) {
        run = text[i] == u' ' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest == 0 ? text.length() : longest;
}

// The flow rectangle with its before edge moved to that of the intrusion region.
QmCompoundRect flowFromRegion(const Area& area, const Area& flow, const QmCompoundRect& region)
{
    ZuAreaRect rect = flow.getFlowRect();
    const ZuAreaRect outer = region.getOuterRect();
    switch (QmSide(QmSide_before).toAbsolute(area.getWritingMode()).getName()) {
    case name::bottom:
        rect.bottom = outer.bottom;
        break;
    case name::left:
        rect.left = outer.left;
        break;
    case name::right:
        rect.right = outer.right;
        break;
    default:
        rect.top = outer.top;
        break;
    }
    return QmCompoundRect(rect);
}

// Moves a block down by d: its displacement, its position and, at least to there, its flow's content amount.
void displace(BlockArea& block, FlowReferenceArea& flow, float total, float d)
{
    block.setSideFloatClearance(total);
    QmLengthRange position = block.getPositionRange();
    for (ZuLength* component : {&position.value, &position.minimum, &position.optimum, &position.maximum})
        if (!std::isnan(float(*component)))
            *component = float(*component) + d;
    block.setPositionRange(position);
    flow.contentAmount().toLargerEachValue(position);
    block.setFlag(AreaFlag::Intrusion);
}

bool isInsideListItemLabel(const Area* area)
{
    for (const Area* a = area; a; a = a->getParentArea())
        if (a->getAreaName() == name::ListItemLabel)
            return true;
    return false;
}

} // namespace

float Area::getIntrusionAdjustment() const
{
    const auto* item = zu_cast<ListItemArea>(this);
    return item ? float(item->getListStartAdjustment()) : 0.0f;
}

void Area::setIntrusionAdjustment(bool ignoreClear)
{
    if (isInline() || getAreaName() == name::BlockAnchor || getDisplayRole() == name::root)
        return;
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    IntrusionAdjustment* pair = getIntrusionAdjustmentPair();
    if (!flow || !pair)
        return;

    const bool option = intrusionDisplaceMode(*this);
    auto* self = zu_cast<RelativeFloatArea>(this);
    const bool isRel = self != nullptr;
    const bool hasRelativeFloats = zu_cast<RelativeFloatArea>(flow->getChildNodeByName(name::RelativeFloat)) != nullptr;

    ZuName id = isRel ? ZuName(name::block) : getTrait(fp::intrusion_displace).getNameValue();
    if (id == name::auto_ || id.getID() == 0) {
        if (!isCSS())
            id = isReferenceArea() ? ZuName(name::block) : ZuName(name::line);
        else if (isFlowRootViewportArea() || isReplacedElement() || getAreaName() == name::TableAndCaption)
            id = name::block;
        else
            id = option ? ZuName(name::line) : ZuName(name::indent);
    }
    const bool isListItem = getAreaName() == name::ListItem && !(option && id == name::indent);

    QmCompoundRect region;
    bool hasAbs = false;
    FContext* context = getFContext();
    if (!(context && context->m_dummyMode) && flow->hasOverlappingAbsoluteFloatArea(nullptr)) {
        region = flow->getFlowIntrusionRect(nullptr);
        hasAbs = true;
    } else if (!hasRelativeFloats) {
        // No float intrudes: the adjustments are the parent block's.
        auto* parent = zu_cast<BlockArea>(getParentArea());
        if (parent) {
            if (id == name::block) {
                if (std::isnan(float(pair->start)))
                    pair->start = parent->getIntrusionAdjustmentPair()->start;
                if (std::isnan(float(pair->end)))
                    pair->end = parent->getIntrusionAdjustmentPair()->end;
            } else {
                *pair = *parent->getIntrusionAdjustmentPair();
            }
        } else {
            *pair = IntrusionAdjustment();
        }
        const bool adjusted = (!std::isnan(float(pair->start)) && float(pair->start) != 0.0f) ||
                              (!std::isnan(float(pair->end)) && float(pair->end) != 0.0f);
        setFlag(AreaFlag::IntrusionAdjusted, adjusted);
        return;
    }

    ZuName clear = name::none;
    if (!isLineArea() && !ignoreClear && !hasFlag(AreaFlag::HasPrevious))
        clear = getResolvedFloatPosition(getTrait(fp::clear).getNameValue());
    if (clear.getID() == 0)
        clear = name::none;

    const bool asBlock =
        id == name::block || isLineArea() || zu_cast<TableViewportArea>(this) || getAreaName() == name::TableAndCaption;
    bool store = asBlock;
    if (!asBlock) {
        const Area* parent = getParentArea();
        store = isListItem || (!option && isCSS() && getDisplayRole() == name::list_item && parent &&
                               parent->getFObject() != getFObject());
    }
    auto* block = zu_cast<BlockArea>(this);
    if (!store && clear == name::none) {
        // Only the push past absolute floats.
        if (!hasAbs || !block)
            return;
        const QmCompoundRect shape = flow->getFlowIntrusionRect2();
        if (shape.isEmpty())
            return;
        const ZuAreaRect o = shape.getOuterRect();
        const ZuAreaRect flowRect = flow->getFlowRect();
        float top = 0.0f;
        switch (QmSide(QmSide_before).toAbsolute(getWritingMode()).getName()) {
        case name::top:
            top = o.top;
            break;
        case name::left:
            top = o.left;
            break;
        case name::bottom:
            top = float(flowRect.bottom) - float(o.bottom);
            break;
        case name::right:
            top = float(flowRect.right) - float(o.right);
            break;
        default:
            break;
        }
        const float d = top - (float(block->getPositionRange().value) - float(getBorderPlusPadding(QmSide_before)));
        if (d > 0.0f)
            displace(*block, *flow, d, d);
        return;
    }

    ZuName probe = clear;
    ZuName advance = clear;
    bool bothOnce = false;
    if (clear == name::none && isLineArea() && hasFlag(AreaFlag::Intrusion)) {
        probe = name::both;
        bothOnce = true;
    }

    // The position to start from.
    float p = 0.0f;
    if (!isRel) {
        p = (block ? float(block->getPositionRange().value) : float(getPosition(QmSide_before))) -
            float(getBorderPlusPadding(QmSide_before));
        if (isLineArea())
            p -= float(getSpace(QmSide_before).getLengthRange().value);
    } else {
        const Floater floater(this);
        const int move = self->getFloatMove();
        const bool placed = move == FloatReferenceArea::Relocated || move == FloatReferenceArea::Fixed;
        Area* anchor = self->getAnchorArea();
        if (placed) {
            p = getPosition(QmSide_before);
        } else if (anchor && anchor->isDescendantOf(flow)) {
            p = flow->getContentAmount().value;
            LineArea* line = anchor->isInline() ? anchor->getContainingLineArea() : nullptr;
            if (isCSS() && line && line->isLeadingInListItem(line->getParentArea()))
                p = line->getPosition(QmSide_before);
        } else if (flow->isLineGridAvailable() && getBoxSnap() != name::none) {
            p = getPosition(QmSide_before);
        }
        if (!placed && p > float(ZuLength::tolerance())) {
            const float margin = floater.getFloatMarginY(name::before);
            if (!std::isnan(margin))
                p += margin;
        }
        const float letters = floater.getRelativeInitialLettersPosition();
        if (!std::isnan(letters))
            p = std::max(p, letters);
    }

    if (hasAbs && p < 0.0f)
        region = flow->getFlowIntrusionRect2();
    if (isRel)
        setPosition(QmSide_before, p);
    ZuLength start = ZuLength::autoLength();
    ZuLength end = ZuLength::autoLength();
    if (hasAbs) {
        if (region.isEmpty())
            region = QmCompoundRect(ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f));
        else if (!(isLineArea() || id == name::block || isListItem))
            region = clear == name::none ? flowFromRegion(*this, *flow, region) : flow->getFlowIntrusionRect(this);
    }

    // The least inline room that counts as fitting, and the widths a continued viewport falls back on.
    const float refIPD = flow->getIPDimRange().value;
    const float halfEm = float(getFontSize()) * 0.5f;
    float fallbackMinimum = ZuLength::autoLength();
    float fallbackOptimum = ZuLength::autoLength();
    auto need = [&]() -> float {
        if (isRel) {
            const float width = getIPDimRange().value;
            return std::isnan(width) ? halfEm : width;
        }
        if (!asBlock || isLineArea())
            return halfEm;
        float width = m_ipDim.value;
        if (!std::isnan(width))
            return width;
        const FObject* fo = getFObject();
        if (!fo || !fo->isPropertyApplicable(fp::inline_progression_dimension))
            return halfEm;
        QmLengthRange range(fo->getComputedProperty(fp::inline_progression_dimension));
        if (range.isAllAuto()) {
            range.minimum = fallbackMinimum;
            range.optimum = fallbackOptimum;
        }
        if (!std::isnan(float(range.minimum)))
            return range.minimum;
        return std::isnan(float(range.optimum)) ? halfEm : float(range.optimum);
    };

    auto* viewport = zu_cast<BlockViewportArea>(this);
    auto* previousViewport =
        viewport && hasFlag(AreaFlag::HasPrevious) ? zu_cast<BlockViewportArea>(getPreviousContinued()) : nullptr;
    float startAdj = 0.0f;
    float endAdj = 0.0f;
    float moved = 0.0f;
    for (;;) {
        const bool found = getSideFloatSpaceStartEndPos(p, probe, start, end, region);
        if (found) {
            if (previousViewport) {
                const IntrusionAdjustment* before = previousViewport->getIntrusionAdjustmentPair();
                if (!std::isnan(float(before->start)) && !(float(start) >= float(before->start)))
                    start = before->start;
                if (!std::isnan(float(before->end)) && !(float(end) >= float(before->end)))
                    end = before->end;
                fallbackMinimum = previousViewport->getStoredIPDimRange().minimum;
                fallbackOptimum = previousViewport->getStoredIPDimRange().optimum;
            }
            startAdj = orZero(start);
            endAdj = orZero(end);
            if (refIPD - startAdj - endAdj + kFitSlack >= need() || (startAdj == 0.0f && endAdj == 0.0f))
                break;
            if (isLineArea() && isCSS() && getFObject()) {
                const int word = longestWord(getFObject()->getInnerTextEx(false));
                if (word <= 7 && refIPD - startAdj - endAdj + kFitSlack >= float(getFontSize()) * word * 0.5f)
                    break;
            }
        }
        if (bothOnce && probe == name::both)
            probe = name::none;
        const float next = getNextSideFloatSpacePos(p, advance, region);
        // No further position (a candidate that is not beyond p, or no number at all): the area stays.
        if (!(next > p)) {
            if (isRel) {
                startAdj = endAdj = 0.0f;
            } else if (viewport && viewport->hasFlag(AreaFlag::HasPrevious)) {
                if (previousViewport) {
                    startAdj = orZero(previousViewport->getIntrusionAdjustmentPair()->start);
                    endAdj = orZero(previousViewport->getIntrusionAdjustmentPair()->end);
                }
            } else {
                const float epsilon = ZuLength::tolerance();
                if (refIPD - startAdj - endAdj < epsilon) {
                    endAdj = refIPD - startAdj - epsilon;
                    if (endAdj < 0.0f) {
                        startAdj = refIPD - epsilon;
                        endAdj = 0.0f;
                    }
                }
            }
            break;
        }
        const float d = next - p;
        p = next;
        moved += d;
        if (isRel) {
            setPosition(QmSide_before, p);
            self->setFloatMove(FloatReferenceArea::InPlace);
        } else if (block) {
            displace(*block, *flow, moved, d);
        }
        setFlag(AreaFlag::Intrusion);
        advance = name::none;
    }

    if (!store)
        return;
    const bool hasAdj = !std::isnan(float(start)) || !std::isnan(float(end));
    if (isRel) {
        *pair = {startAdj, endAdj};
        setFlag(AreaFlag::IntrusionAdjusted, hasAdj);
        return;
    }

    // Indents already keep the content away from the float.
    float startIndent = getTrait(fp::start_indent).getLengthValue();
    float endIndent = getTrait(fp::end_indent).getLengthValue();
    if (isCSS()) {
        startIndent -= float(getBorderPlusPadding(QmSide_start));
        endIndent -= float(getBorderPlusPadding(QmSide_end));
    }
    auto* line = zu_cast<LineArea>(this);
    const bool indentMode = option && id == name::indent && line;
    if (startAdj != 0.0f) {
        if (indentMode) {
            startIndent = 0.0f;
            if (isInsideListItemLabel(this) && !std::isnan(float(line->getEndIndent())))
                line->setEndIndent(float(line->getEndIndent()) - startAdj);
        } else if (!option && id == name::line && line && line->isFirstLine()) {
            startIndent += float(line->getTextIndent());
        }
        if (!std::isnan(startIndent) && startIndent != 0.0f)
            startAdj = std::max(0.0f, startAdj - startIndent);
    }
    if (endAdj != 0.0f) {
        if (indentMode) {
            endIndent = 0.0f;
            if (isInsideListItemLabel(this) && !std::isnan(float(line->getEndIndent())))
                line->setEndIndent(float(line->getEndIndent()) - endAdj);
        }
        if (!std::isnan(endIndent) && endIndent != 0.0f)
            endAdj = std::max(0.0f, endAdj - endIndent);
    }

    // A nested block keeps at least its parent block's adjustments.
    Area* parent = getParentArea();
    if (parent && parent->isBlock() && !parent->isReferenceArea() && !bothOnce) {
        bool leading = !parent->hasFlag(AreaFlag::HasPrevious);
        for (Area* sibling = parent->getFirstChildArea(); leading && sibling && sibling != this;
             sibling = sibling->getNextSiblingArea())
            leading = sibling->getAreaName() == name::BlockAnchor;
        if (leading)
            parent->setIntrusionAdjustment(true);
        startAdj = std::max(startAdj, float(parent->getIntrusionAdjustment(QmSide_start)));
        const float parentEnd = !std::isnan(endIndent) && endIndent != 0.0f
                                    ? float(parent->getPosition(QmSide_end)) - endIndent
                                    : float(parent->getIntrusionAdjustment(QmSide_end));
        endAdj = std::max(endAdj, parentEnd);
    }
    if (isListItem) {
        if (auto* item = zu_cast<ListItemArea>(this))
            item->setListStartAdjustment(startAdj);
        if (!asBlock) {
            startAdj = endAdj = 0.0f;
            setFlag(AreaFlag::IntrusionAdjusted, false);
            *pair = {startAdj, endAdj};
            return;
        }
    }
    setFlag(AreaFlag::IntrusionAdjusted, hasAdj);
    *pair = {startAdj, endAdj};
}

} // namespace GyrEngine
