// Absolutely and fixed positioned boxes of CSS elements.
//
// The block, list-item and table models open the box when they start such an element and close it when they end it.
// The box is an absolute (or fixed) viewport made in the reference area of the containing block and offset from
// that block's padding edge by top, right, bottom and left. What is auto is taken from the static position: where
// the element would have stood in the flow, measured when the box opens (a placeholder in the line for an
// inline-level box, a zero-height anchor below the content for a block-level one). An auto size is the content's
// and lays the box out again once known. A flow that moves later (display alignment, an expanded split edge)
// relocates the boxes that depend on it.
#include "areas/AbsoluteViewportArea.h"
#include "areas/AreaFlags.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/RegionViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "css/CssAreaQueries.h"
#include "css/CssNames.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/OverflowCondense.h"
#include "properties/FPNames.h"
#include "traits/QmLengthConditional.h"

#include <cmath>
#include <utility>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::isNumber;

namespace {

// An offset property of an absolute side.
FPName offsetProperty(QmSideEnum side)
{
    switch (side) {
    case QmSide_top:
        return fp::top;
    case QmSide_bottom:
        return fp::bottom;
    case QmSide_left:
        return fp::left;
    default:
        return fp::right;
    }
}

ZuLength lengthOf(const ZuValue& value)
{
    if (value.isNull() || value.isName())
        return ZuLength::autoLength();
    return QmLengthConditional(value, false).length;
}

bool isPositionedBox(const Area* area)
{
    return area && (area->getAreaName() == name::AbsoluteViewport || area->getAreaName() == name::FixedViewport);
}

ZuName positionOf(const FObject* fo)
{
    return fo ? fo->getComputedProperty(fp::position, nullptr).getNameValue() : ZuName();
}

// Whether the area lies in the body of a side note; of a footnote or a side note.
bool isInSideNote(const Area* area)
{
    for (; area; area = area->getParentArea())
        if (area->getAreaName() == name::SideNote)
            return true;
    return false;
}

bool isInNoteBody(const Area* area)
{
    for (; area; area = area->getParentArea())
        if (area->getAreaName() == name::Footnote || area->getAreaName() == name::SideNote)
            return true;
    return false;
}

bool isInlineLevelDisplay(ZuName display)
{
    return display == name::inline_ || display == name::inline_block || display == name::inline_table ||
           display == name::bidi_override || display == name::run_in || display == name::ruby ||
           display == name::ruby_base || display == name::ruby_text;
}

// Whether the area lies in an inline or block viewport (a container that clips or turns its content).
const Area* enclosingViewport(const Area* area, ZuName kind)
{
    for (; area; area = area->getParentArea()) {
        if (area->getAreaName() == kind)
            return area;
        if (area->getAreaName() == name::PageRegionRef)
            return nullptr;
    }
    return nullptr;
}

bool isInAnyViewport(const Area* area)
{
    return enclosingViewport(area, name::InlineViewport) || enclosingViewport(area, name::BlockViewport);
}

// The reference area a box refers to when no positioned area contains it: out of reference areas whose generator
// is static (the page's region and margin boxes end the climb), then up to a viewport (whose first child is taken)
// or the page's region.
Area* positionedReferenceArea(Area* reference)
{
    auto isPageLevel = [](const Area* area) {
        return area->getAreaName() == name::PageRegionRef || area->getAreaName() == name::MarginRegionRef;
    };
    while (reference && !isPageLevel(reference) && positionOf(reference->getFObject()) == name::static_) {
        Area* outer = reference->getContainingReferenceArea();
        if (!outer)
            break;
        reference = outer;
    }
    for (Area* area = reference; area; area = area->getParentArea()) {
        if (area->isViewportArea())
            return area->getFirstChildArea() ? area->getFirstChildArea() : area;
        if (isPageLevel(area))
            return area;
    }
    return reference;
}

// The first (last) piece of the area on the page it stands on.
Area* endPieceOnPage(Area* area, bool last)
{
    const Area* page = area->getContainingPage();
    while (Area* piece = last ? area->getNextContinued() : area->getPreviousContinued()) {
        if (piece->getContainingPage() != page)
            break;
        area = piece;
    }
    return area;
}

// The flow of a box: its own flow, or the first column's of its column set.
FlowReferenceArea* flowOfBox(Area* box)
{
    for (Area* child = box->getFirstChildArea(); child; child = child->getNextSiblingArea()) {
        if (auto* flow = zu_cast<FlowReferenceArea>(child))
            return flow;
        if (auto* columns = zu_cast<MultiColumnReferenceArea>(child))
            if (ColumnReferenceArea* first = columns->getFirstColumn())
                return first->getFlowReferenceArea();
    }
    return nullptr;
}

int quarterTurns(const FObject& fo)
{
    const double degrees = fo.getComputedProperty(fp::reference_orientation, nullptr).getRealValue();
    if (std::isnan(degrees))
        return 0;
    const long quarters = std::lround(degrees / 90.0);
    return int(((quarters % 4) + 4) % 4);
}

// The two low bits of a writing-mode code: a reversed inline direction, a vertical writing mode.
int modeCode(const Area* area)
{
    return area ? int(area->getWritingMode()) : 0;
}

// The properties whose values may depend on the containing block, computed again against it.
constexpr FPName s_containerRelative[] = {
    fp::top,           fp::right,       fp::bottom,      fp::left,          fp::width,          fp::height,
    fp::min_width,     fp::max_width,   fp::min_height,  fp::max_height,    fp::margin_top,     fp::margin_right,
    fp::margin_bottom, fp::margin_left, fp::padding_top, fp::padding_right, fp::padding_bottom, fp::padding_left};

bool isExpressionText(const ZuValue& value)
{
    return value.isString() && value.getStringValue().indexOf(u"calc(") >= 0;
}

bool dependsOnContainer(const ZuValue& value)
{
    return value.isPercent() || (value.isObject() && value.getRCObject()) || isExpressionText(value);
}

} // namespace

// --- Content positions.

ZuLength XcssElement::getContentPosition(ZuName side, ZuLength offset) const
{
    const QmSide absolute(side);
    const QmSide relative = absolute.toRelative(getWritingMode());
    const ZuLength terms[] = {
        lengthOf(getComputedProperty(FPName(absolute.toAbsolute(getWritingMode()).concatName(name::margin)), nullptr)),
        lengthOf(getComputedProperty(FPName(relative.concatName(name::border_width)), nullptr)),
        lengthOf(getComputedProperty(FPName(relative.concatName(name::padding)), nullptr))};
    ZuLength v = offset;
    for (ZuLength term : terms)
        if (isNumber(term) && isNumber(v))
            v = v + term;
    return v;
}

ZuLength XcssElement::getContentPosition(ZuName side, Area* containingArea) const
{
    const QmSide absolute(side);
    const QmSideEnum index = QmSideEnum(absolute.getIndex());
    const ZuValue value = getComputedProperty(offsetProperty(index), containingArea);
    ZuLength v = lengthOf(value);
    if (!isNumber(v) && value.isPercent() && containingArea) {
        bool vertical = index == QmSide_top || index == QmSide_bottom;
        if (containingArea->isBpIpSwapped())
            vertical = !vertical;
        const ZuLength base = vertical ? containingArea->getBPDimRange().value : containingArea->getIPDimRange().value;
        v = ZuLength(float(base) * float(value.getRealValue()) / 100.0f);
    }
    v = getContentPosition(side, v);
    if (!containingArea || containingArea->getAreaName() == name::PageRegionRef)
        return v;
    // Offsets are measured from the padding edge of the containing block.
    if (const FObject* setup = containingArea->getSetupBy()) {
        const QmSide relative = absolute.toRelative(setup->getWritingMode());
        const ZuLength padding =
            lengthOf(setup->getComputedProperty(FPName(relative.concatName(name::padding)), containingArea));
        if (isNumber(padding) && isNumber(v))
            v = v - padding;
    }
    if (containingArea->isReferenceArea() || !isNumber(v))
        return v;
    // A relatively positioned block or inline inside the reference area: its place there, and its offset.
    const ZuLength own = containingArea->getPosition(absolute.toRelative(containingArea->getWritingMode()));
    if (isNumber(own))
        v = v + own;
    if (index == QmSide_top || index == QmSide_left)
        v = v + containingArea->getRelativePosition(absolute);
    else
        v = v - containingArea->getRelativePosition(absolute.toOpposite());
    return v;
}

bool XcssElement::isContentPositionAuto(ZuName side) const
{
    const QmSide absolute(side);
    const ZuValue margin =
        getComputedProperty(FPName(absolute.toAbsolute(getWritingMode()).concatName(name::margin)), nullptr);
    return margin.isName() && margin.getNameValue() == name::auto_;
}

// --- Opening the box.

// The phases of opening a box share the context, the static position and the containing block.
class XcssElement::PositionedBoxStart
{
public:
    PositionedBoxStart(XcssElement& element, FContext& context, bool fixed)
        : m_element(element), m_context(context), m_fixed(fixed)
    {
    }

    void run(bool withFlow)
    {
        findStaticPoint();
        m_element.staticPositionArea = m_context.m_currentArea;
        {
            ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
            m_element.rareToWrite().pendingAreasAtBoxStart = m_context.m_pendingAreas;
        }
        m_staticBlock = staticBlockArea();
        findContainingBlock();
        if (!m_reference)
            return;
        makeAnchor();
        recomputeAgainstContainer();
        ZuPtr<Area> made = m_element.generateArea(m_fixed ? name::FixedViewport : name::AbsoluteViewport, m_reference);
        auto* box = zu_cast<AbsoluteViewportArea>(made.get());
        if (!box) {
            m_context.m_currentArea = m_element.staticPositionArea;
            return;
        }
        if (m_anchor)
            box->setAnchorArea(m_anchor.get());
        placeBox(*box);
        if (withFlow)
            if (ZuPtr<Area> flow = m_element.generateArea(name::FlowRef, box))
                m_context.beginArea(flow.get());
    }

private:
    // Settles the open line and, for an inline-level box, finds the point in the line where it stands.
    void findStaticPoint()
    {
        LineArea* line = m_context.m_currentLineArea.get();
        if (!line)
            return;
        if (isInNoteBody(m_context.m_currentArea.get())) {
            m_lineExtent = line->isBpIpSwapped() ? line->getIPDimRange().value : line->getBPDimRange().value;
            if (!isNumber(m_lineExtent))
                m_lineExtent = 0.0f;
            return;
        }
        m_context.checkLineOverAndWrapNoPage();
        m_fromLine = true;
        const ZuName display = m_element.getExplicitProperty(fp::display).getNameValue();
        if (!isInlineLevelDisplay(display))
            return;
        ZuPtr<Area> placeholder = m_element.generateArea(name::InlineViewport, m_context.m_currentArea.get());
        if (!placeholder)
            return;
        m_context.beginArea(placeholder.get());
        if (ZuPtr<Area> flow = m_element.generateArea(name::FlowRef, placeholder.get())) {
            flow->setIPDim(0.0f);
            m_context.beginArea(flow.get());
            m_context.finishArea();
        }
        m_context.finishArea();
        if (LineArea* holder = placeholder->getContainingLineArea()) {
            InlineProgressItem(placeholder.get(), ProgressItem::ItemType::Close).recalcContentAmount();
            m_x = placeholder->getPosition(QmSide(QmSide_start));
            if (!isNumber(m_x))
                m_x = ZuLength(holder->getContentAmount().value - placeholder->getIPDimRange().value);
            m_y = holder->getPosition(QmSide(QmSide_before));
        }
        m_context.removeArea(placeholder.get());
    }

    // The block that holds the static position: the current area, or the line holding it, or that line's block.
    Area* staticBlockArea() const
    {
        Area* area = m_context.m_currentArea.get();
        if (area && area->isInline())
            area = area->getContainingLineArea();
        if (area && area->isLineArea())
            area = area->getParentArea();
        return area;
    }

    void findContainingBlock()
    {
        m_reference = m_context.getCurrentReferenceArea();
        if (!m_reference)
            return;
        if (m_fixed) {
            if (Area* region = m_reference->getContainingRegion())
                m_reference = region;
        } else {
            // From the static position itself, so that a relatively positioned inline holding it counts too.
            Area* from = m_element.staticPositionArea ? m_element.staticPositionArea.get() : m_staticBlock;
            for (Area* area = from; area && area != m_reference; area = area->getParentArea())
                if (area->getTrait(fp::relative_position).getNameValue() == name::relative) {
                    m_containingLast = area;
                    m_containingFirst = endPieceOnPage(area, false);
                    break;
                }
            if (m_containingFirst && !m_containingFirst->isDescendantOf(m_reference)) {
                m_containingFirst = nullptr;
                m_containingLast = nullptr;
            }
            if (!m_containingFirst)
                m_reference = positionedReferenceArea(m_reference);
        }
        if (m_reference->isViewportArea() && m_reference->getFirstChildArea())
            m_reference = m_reference->getFirstChildArea();
        if (!m_containingFirst) {
            m_containingFirst = m_reference;
            m_containingLast = m_reference;
        }
    }

    void makeAnchor()
    {
        Area* current = m_context.m_currentArea.get();
        if (m_fixed || !current || !isInAnyViewport(current))
            return;
        const bool inLine = m_context.m_currentLineArea != nullptr;
        m_anchor = m_element.generateArea(inLine ? name::InlineAnchor : name::BlockAnchor, current);
        if (!m_anchor)
            return;
        m_anchor->setIPDim(0.0f);
        m_anchor->setBPDim(0.0f);
        m_context.beginArea(m_anchor.get());
        m_context.finishArea();
    }

    // Left and right are read afresh, and what depends on the containing block is computed against it (the width
    // and height with the progression dimensions they stand for), while the containing area is current.
    void recomputeAgainstContainer()
    {
        for (FPName side : {fp::left, fp::right})
            if (!m_element.hasExplicitProperty(side) && m_element.hasComputedProperty(side))
                m_element.setComputedProperty(side, ZuValue());
        m_context.m_currentArea = m_containingFirst;
        m_element.refine();
        const bool vertical = ZuCommonNS::isVertical(m_element.getWritingMode());
        auto againstContainer = [this](FPName property) {
            m_element.setComputedProperty(property, m_element.getComputedProperty(property, nullptr));
        };
        for (FPName property : s_containerRelative) {
            const ZuValue specified = m_element.getExplicitProperty(property);
            if (!dependsOnContainer(specified))
                continue;
            m_element.setComputedProperty(property, ZuValue());
            ZuValue value = m_element.getComputedProperty(property, nullptr);
            // Without an area the evaluator leaves calc() as its text, which would then answer every query: it is
            // measured against the containing block's padding box here, as the queries with an area measure it.
            if (isExpressionText(specified) && !value.isNumber())
                value = resolveCalc(specified.getStringValue(), &m_element, percentageBase(property),
                                    pixelLength(m_containingFirst));
            m_element.setComputedProperty(property, value);
            if (property == fp::width)
                againstContainer(vertical ? fp::block_progression_dimension : fp::inline_progression_dimension);
            else if (property == fp::height)
                againstContainer(vertical ? fp::inline_progression_dimension : fp::block_progression_dimension);
        }
        m_context.m_currentArea = m_element.staticPositionArea;
    }

    // What a percentage of the property measures: the height of the containing block's padding box for the
    // vertical ones, else its width.
    ZuLength percentageBase(FPName property) const
    {
        const bool vertical = property == fp::top || property == fp::bottom || property == fp::height ||
                              property == fp::min_height || property == fp::max_height;
        const ZuAreaRect padding = m_containingFirst->getPaddingRect();
        return vertical ? padding.getHeight() : padding.getWidth();
    }

    // Whether the box's height along the top-bottom axis is measured by its block-progression dimension.
    bool heightIsBlockDimension() const
    {
        const bool containerVertical = m_reference->isVerticalWritingMode();
        const bool turned = quarterTurns(m_element) % 2 == 1;
        const bool crossMode = ZuCommonNS::isVertical(m_element.getWritingMode()) != containerVertical;
        return !containerVertical != (crossMode != turned);
    }

    // The lower bound that auto margins put on an offset: the far offset and the size, or centring.
    ZuLength autoMarginBound(QmSideEnum near, QmSideEnum far, ZuLength farOffset, bool blockAxis) const
    {
        const ZuName nearName = QmSide(near).getName();
        const ZuName farName = QmSide(far).getName();
        const bool vertical = near == QmSide_top;
        const bool fixedSize = m_reference->hasFlag(blockAxis ? AreaFlag::FixedBPDim : AreaFlag::FixedIPDim) ||
                               m_reference->getAreaName() == name::PageRegionRef;
        if (!m_element.isContentPositionAuto(nearName) || !fixedSize)
            return ZuLength::autoLength();
        const ZuLength size = lengthOf(m_element.getComputedProperty(
            blockAxis ? fp::block_progression_dimension : fp::inline_progression_dimension, m_reference));
        const ZuLength room = vertical ? m_reference->getHeight() : m_reference->getWidth();
        if (!isNumber(size) || !isNumber(room))
            return ZuLength::autoLength();
        if (!m_element.isContentPositionAuto(farName) && isNumber(farOffset))
            return ZuLength(float(room) - float(size) - float(farOffset));
        if (m_element.isContentPositionAuto(farName))
            return ZuLength((float(room) - float(size)) * 0.5f);
        return ZuLength::autoLength();
    }

    void placeBox(AbsoluteViewportArea& box)
    {
        const bool heightByBlock = heightIsBlockDimension();
        ZuLength top = m_element.getContentPosition(name::top, m_containingFirst);
        ZuLength left = m_element.getContentPosition(name::left, m_containingFirst);
        ZuLength bottom = m_element.getContentPosition(name::bottom, m_containingLast);
        ZuLength right = m_element.getContentPosition(name::right, m_containingLast);
        const bool offsetsTopBottom = isNumber(top) && isNumber(bottom);
        const bool offsetsLeftRight = isNumber(left) && isNumber(right);
        if (isNumber(top) || isNumber(bottom)) {
            const ZuLength bound = autoMarginBound(QmSide_top, QmSide_bottom, bottom, heightByBlock);
            if (isNumber(bound) && isNumber(top) && top < bound)
                top = bound;
        }
        if (isNumber(left) || isNumber(right)) {
            const ZuLength bound = autoMarginBound(QmSide_left, QmSide_right, right, !heightByBlock);
            if (isNumber(bound) && isNumber(left) && left < bound)
                left = bound;
        }

        // The static point fills what is still auto.
        const ZuWritingMode mode = m_element.getWritingMode();
        ZuLength* byIndex[] = {nullptr, nullptr, nullptr, nullptr, &top, &bottom, &left, &right};
        if (isNumber(m_y)) {
            const QmSide before = QmSide(QmSide_before).toAbsolute(mode);
            ZuLength* slot = byIndex[before.getIndex()];
            if (slot && !isNumber(*slot))
                *slot = m_element.getContentPosition(before.getName(), m_y);
        }
        if (isNumber(m_x)) {
            const QmSide start = QmSide(QmSide_start).toAbsolute(mode);
            ZuLength* slot = byIndex[start.getIndex()];
            if (slot && !isNumber(*slot))
                *slot = m_element.getContentPosition(start.getName(), m_x);
        }

        box.setFlag(AreaFlag::Unbreakable);
        m_context.beginArea(&box);
        box.setPosition(QmSide(QmSide_top), top);
        box.setPosition(QmSide(QmSide_bottom), bottom);
        box.setPosition(QmSide(QmSide_left), left);
        box.setPosition(QmSide(QmSide_right), right);

        if (!isNumber(top)) {
            top = staticTop(box);
            box.setPosition(QmSide(QmSide_top), top);
            m_context.m_currentArea = &box;
        }
        if (!isNumber(bottom))
            box.setPosition(QmSide(QmSide_bottom), m_element.getContentPosition(name::bottom, ZuLength(0.0f)));
        const bool inInlineViewport = enclosingViewport(m_element.staticPositionArea.get(), name::InlineViewport);
        const int code = modeCode(m_staticBlock);
        if (!isNumber(left)) {
            ZuLength staticLeft = 0.0f;
            if (!inInlineViewport && (code & 3) == 0) {
                staticLeft = sumOutwards(QmSide_left, +1.0f);
                if (!isNumber(right)) {
                    m_element.setComputedProperty(fp::left, ZuValue(staticLeft));
                    const ZuLength content = m_element.getContentPosition(name::left, m_reference);
                    if (isNumber(content) && content != 0.0f)
                        m_element.setComputedProperty(fp::left, ZuValue(ZuLength(float(staticLeft) - float(content))));
                }
            }
            box.setPosition(QmSide(QmSide_left), m_element.getContentPosition(name::left, staticLeft));
        }
        if (!isNumber(right)) {
            ZuLength staticRight = 0.0f;
            if (!inInlineViewport && (code & 3) == 1)
                staticRight = sumOutwards(QmSide_right, -1.0f);
            box.setPosition(QmSide(QmSide_right), m_element.getContentPosition(name::right, staticRight));
        }

        const bool swapped = box.isBpIpSwapped();
        if (offsetsTopBottom)
            box.setFlag(swapped ? AreaFlag::FixedIPDim : AreaFlag::FixedBPDim);
        if (offsetsLeftRight)
            box.setFlag(swapped ? AreaFlag::FixedBPDim : AreaFlag::FixedIPDim);

        if ((m_anchor || m_containingFirst != m_reference))
            if (auto* flow = zu_cast<FlowReferenceArea>(m_reference))
                flow->addReferenceRelativeAbsoluteArea(&box, m_containingLast);
    }

    // The sum of the positions on `side` (plus or minus the relative left offsets) from the static block out to the
    // box's reference area; stops at an area without a position there.
    ZuLength sumOutwards(QmSideEnum side, float relativeSign) const
    {
        float sum = 0.0f;
        for (Area* area = m_staticBlock; area && area != m_reference; area = area->getParentArea()) {
            const ZuLength position = area->getPosition(QmSide(side));
            if (!isNumber(position))
                break;
            sum += float(position) + relativeSign * float(area->getRelativePosition(QmSide(QmSide_left)));
        }
        return ZuLength(sum);
    }

    // Where a block would begin after the content so far: a zero-height anchor laid out in the static block and
    // taken out again, then the top positions of the reference areas out to the box's.
    ZuLength staticTop(AbsoluteViewportArea& box)
    {
        Area* block = m_staticBlock;
        if (!block)
            return ZuLength(0.0f);
        ZuLength top = 0.0f;
        if (m_fromLine && !isInNoteBody(block)) {
            // Below the open line, which a block would have ended.
            LineArea* line = m_context.m_currentLineArea.get();
            if (line && line->getParentArea() == block) {
                const ZuLength lineTop = line->getPosition(QmSide(QmSide_top));
                const ZuLength height = line->getHeight();
                top = ZuLength((isNumber(lineTop) ? float(lineTop) : 0.0f) + (isNumber(height) ? float(height) : 0.0f));
                top = m_element.getContentPosition(name::top, top);
            } else {
                top = probeTop(block);
            }
        } else {
            top = probeTop(block);
        }
        top = ZuLength(float(top) - float(m_lineExtent));

        if (isInNoteBody(block)) {
            // Below the box's earlier piece in a side note.
            Area* previous = box.getPreviousSiblingArea();
            if (isInSideNote(block) && previous && previous->getFObject() == &m_element &&
                isNumber(previous->getPosition(QmSide(QmSide_top)))) {
                const float below = float(previous->getPosition(QmSide(QmSide_top))) + previous->getHeight() +
                                    float(previous->getBorderPlusPadding(QmSide(QmSide_bottom))) +
                                    float(box.getBorderPlusPadding(QmSide(QmSide_top)));
                if (top < below)
                    top = ZuLength(below);
            }
            return top;
        }
        // The probe stands in the frame of the block's reference area; out from there to the box's.
        Area* from = block->isReferenceArea() ? block : block->getContainingReferenceArea();
        for (Area* area = from; area && area != m_reference; area = area->getParentArea()) {
            Area* measured = area->isInline() ? area->getContainingLineArea() : area;
            if (!measured)
                break;
            ZuLength position = measured->getPosition(QmSide(QmSide_top));
            if (!isNumber(position) && measured->getAreaName() == name::RelativeFloat && measured->getAnchorArea())
                position = measured->getAnchorArea()->getPosition(QmSide(QmSide_top));
            if (!isNumber(position))
                break;
            top = ZuLength(float(top) + float(position));
        }
        return top;
    }

    ZuLength probeTop(Area* block)
    {
        ZuPtr<Area> anchor = m_element.generateArea(name::BlockAnchor, block);
        if (!anchor)
            return ZuLength(0.0f);
        anchor->setIPDim(0.0f);
        anchor->setBPDim(0.0f);
        Area* saved = m_context.m_currentArea.get();
        ZuPtr<LineArea> savedLine = m_context.m_currentLineArea;
        m_context.beginArea(anchor.get());
        m_context.finishArea();
        const ZuLength found = anchor->getPosition(QmSide(QmSide_top));
        m_context.removeArea(anchor.get());
        m_context.m_currentArea = saved;
        m_context.m_currentLineArea = savedLine;
        return m_element.getContentPosition(name::top, isNumber(found) ? found : ZuLength(0.0f));
    }

    XcssElement& m_element;
    FContext& m_context;
    bool m_fixed;
    ZuLength m_x = ZuLength::autoLength();
    ZuLength m_y = ZuLength::autoLength();
    ZuLength m_lineExtent = 0.0f;
    bool m_fromLine = false;
    Area* m_staticBlock = nullptr;
    Area* m_reference = nullptr;
    Area* m_containingFirst = nullptr;
    Area* m_containingLast = nullptr;
    ZuPtr<Area> m_anchor;
};

void XcssElement::startAbsolutePositionBox(bool withFlow)
{
    FContext* context = getFContext();
    if (!context || context->m_dummyMode)
        return;
    const ZuName position = positionOf(this);
    if (position != name::absolute && position != name::fixed)
        return;
    Area* current = context->m_currentArea.get();
    if (context->m_reflowing && current && current->getFObject() == this)
        return;
    PositionedBoxStart(*this, *context, position == name::fixed).run(withFlow);
}

// --- Closing the box.

namespace {

// Clears the side that gives way on one axis: the auto one of the pair, the preferred one first; with both set,
// `yielding` gets the side the writing mode lets give way.
void clearAutoSide(Area& box, QmSideEnum first, QmSideEnum second, bool firstAuto, bool secondAuto,
                   QmSideEnum& yielding)
{
    if (firstAuto) {
        box.setPosition(QmSide(first), ZuLength::autoLength());
        yielding = first;
    } else if (secondAuto) {
        box.setPosition(QmSide(second), ZuLength::autoLength());
        yielding = second;
    } else {
        yielding = first;
    }
}

// The value within the range's minimum and maximum, where they are set.
float withinLimits(float value, const QmLengthRange& range)
{
    if (isNumber(range.minimum) && value < float(range.minimum))
        value = range.minimum;
    if (isNumber(range.maximum) && value > float(range.maximum))
        value = range.maximum;
    return value;
}

// A box whose margins on an axis are both auto is centred between its offsets.
void centre(Area& box, QmSideEnum yielding)
{
    const QmSide opposite = QmSide(yielding).toOpposite();
    const ZuLength a = box.getPosition(QmSide(yielding));
    const ZuLength b = box.getPosition(opposite);
    box.setPosition(QmSide(yielding), ZuLength::autoLength());
    if (isNumber(a) && isNumber(b))
        box.setPosition(opposite, ZuLength((float(a) + float(b)) * 0.5f));
}

} // namespace

// Resolves the auto offsets and sizes of the element's box. An auto size is fitted in place: the flow keeps its lines
// and is narrowed to the fitted width, so the box is not laid out again.
void XcssElement::finishPositionedBox(Area& box)
{
    const ZuLength top = lengthOf(getComputedProperty(fp::top, &box));
    const ZuLength bottom = lengthOf(getComputedProperty(fp::bottom, &box));
    const ZuLength left = lengthOf(getComputedProperty(fp::left, &box));
    const ZuLength right = lengthOf(getComputedProperty(fp::right, &box));
    // A size given as a length, a percentage or an expression is set; auto is not, whether it computes to the
    // keyword or, once the box's begin computed the sizes against the containing block, to a range whose length
    // is automatic (NaN).
    auto given = [&](FPName size) {
        const ZuValue value = getComputedProperty(size, &box);
        if (value.isNull() || (value.isName() && value.getNameValue() == name::auto_))
            return false;
        auto isGivenNumber = [](const ZuValue& v) { return v.isNumber() && !std::isnan(v.getRealValue()); };
        if (value.isCompound())
            return isGivenNumber(value.getNamedItem(ZuName())) || isGivenNumber(value.getNamedItem(name::optimum));
        return !value.isNumber() || isGivenNumber(value);
    };
    bool widthSet = given(fp::width);
    bool heightSet = given(fp::height);
    const int code = modeCode(&box);
    const bool vertical = (code & 2) != 0;

    QmSideEnum verticalYield = QmSide_top;
    if (code == 3 || code == 4 || code == 5 || code == 7)
        clearAutoSide(box, QmSide_top, QmSide_bottom, !isNumber(top), !isNumber(bottom), verticalYield);
    else
        clearAutoSide(box, QmSide_bottom, QmSide_top, !isNumber(bottom), !isNumber(top), verticalYield);
    QmSideEnum horizontalYield = QmSide_left;
    const bool leftFirst = code == 1 || code == 2 || code == 3 || code == 5;
    if (leftFirst)
        clearAutoSide(box, QmSide_left, QmSide_right, !isNumber(left), !isNumber(right), horizontalYield);
    else
        clearAutoSide(box, QmSide_right, QmSide_left, !isNumber(right), !isNumber(left), horizontalYield);
    if (isNumber(left) && isNumber(right)) {
        const ZuLength extent = vertical ? box.getBPDimRange().value : box.getIPDimRange().value;
        if (isNumber(extent))
            box.setPosition(QmSide(horizontalYield), ZuLength::autoLength());
    }
    if (isContentPositionAuto(name::top) && isContentPositionAuto(name::bottom) && isNumber(top) && isNumber(bottom))
        centre(box, verticalYield);
    if (isContentPositionAuto(name::left) && isContentPositionAuto(name::right) && isNumber(left) && isNumber(right))
        centre(box, horizontalYield);

    FlowReferenceArea* flow = flowOfBox(&box);
    if ((widthSet && heightSet) || !flow)
        return;
    // The content's extent: the fitting width and the content amount of the flow (or of the columns).
    float fitWidth = flow->getFitIPDim();
    float amount = flow->getContentAmount().value;
    auto* columns =
        zu_cast<MultiColumnReferenceArea>(flow->getParentArea() ? flow->getParentArea()->getParentArea() : nullptr);
    if (columns && columns->getParentArea() == &box) {
        float widest = 0.0f;
        for (ColumnReferenceArea* column = columns->getFirstColumn(); column;
             column = MultiColumnReferenceArea::getNextColumn(column))
            if (FlowReferenceArea* columnFlow = column->getFlowReferenceArea())
                widest = std::max(widest, columnFlow->getFitIPDim());
        const int count = std::max(1, columns->getColumnCount());
        fitWidth = widest * float(count) + float(columns->getColumnSpacing()) * float(count - 1);
        amount = columns->getContentAmount().value;
    }
    if (flow->isBpIpSwapped())
        std::swap(fitWidth, amount);
    if (quarterTurns(*this) % 2 == 1) {
        std::swap(fitWidth, amount);
        std::swap(widthSet, heightSet);
    }

    // A dimension the element does not give (the box's begin derived one from the room left) becomes its
    // content's, within its minimum and maximum. The content keeps its lines: a fitted width is at least as wide as
    // each of them, so the flow is narrowed to it and its lines placed again.
    auto fit = [&](bool blockDimension, float content) {
        // The limits are the element's (min- and max- sizes); the box's own range is only derived.
        const QmLengthRange range(getComputedProperty(
            blockDimension ? fp::block_progression_dimension : fp::inline_progression_dimension, &box));
        if (std::isnan(content))
            return false;
        const float value = withinLimits(content, range);
        if (blockDimension)
            box.setBPDim(ZuLength(value));
        else
            box.setIPDim(ZuLength(value));
        return true;
    };
    if ((!isNumber(top) || !isNumber(bottom)) && !heightSet)
        fit(!vertical, amount);
    if ((!isNumber(left) || !isNumber(right)) && !widthSet && fit(vertical, fitWidth) && !columns &&
        !flow->isBpIpSwapped())
        flow->fitIPDim(ZuLength(fitWidth));
}

void XcssElement::endAbsolutePositionBox()
{
    FContext* context = getFContext();
    if (!context || !staticPositionArea)
        return;
    Area* box = nullptr;
    FlowReferenceArea* flow = nullptr;
    Area* current = context->m_currentArea.get();
    if (current && current != staticPositionArea.get() && current->getFObject() == this) {
        for (int guard = 0; guard < 100000; ++guard) {
            Area* area = context->m_currentArea.get();
            if (!area || area == staticPositionArea.get() || area->getFObject() != this)
                break;
            if (area->isLineArea()) {
                context->finishLineArea();
                continue;
            }
            if (isPositionedBox(area)) {
                box = area;
                flow = flowOfBox(area);
                finishPositionedBox(*area);
            } else if (area->getAreaName() == name::BlockViewport) {
                area->setPosition(QmSide(QmSide_after), ZuLength::autoLength());
                FlowReferenceArea* inner = flowOfBox(area);
                const bool swapped = area->isBpIpSwapped();
                QmLengthRange range = swapped ? area->getIPDimRange() : area->getBPDimRange();
                if (inner && std::isnan(float(range.value))) {
                    const float value = withinLimits(inner->getContentAmount().value, range);
                    if (swapped)
                        area->setIPDim(ZuLength(value));
                    else
                        area->setBPDim(ZuLength(value));
                }
                area->setTrait(fp::relative_position, ZuValue(ZuName(name::relative)));
            }
            context->finishArea();
        }
    }
    context->setCurrentFO(this, true);

    bool restarted = false;
    if (!context->m_dummyMode && flow && rareToWrite().lastCondenseAttempt.processBlockOverflow(this, flow)) {
        // Formatted again condensed: what the abandoned attempt left pending goes.
        ZuCommonNS::ZuScopedLock hold(FContext::pendingAreaListLock());
        context->m_pendingAreas = m_rare->pendingAreasAtBoxStart;
        restarted = true;
        box = nullptr;
    }

    Area* staticArea = staticPositionArea.get();
    context->m_currentArea = staticArea;
    if (auto* line = zu_cast<LineArea>(staticArea))
        context->m_currentLineArea = line;
    else if (staticArea && staticArea->isInline())
        context->m_currentLineArea = staticArea->getContainingLineArea();
    if (!restarted && box && box->getAreaName() == name::FixedViewport)
        if (Area* target = positionedReferenceArea(context->getCurrentReferenceArea()); target && target != box)
            target->appendChild(box);
    staticPositionArea = nullptr;
    if (m_rare)
        m_rare->pendingAreasAtBoxStart.clear();
}

// --- Relocation.

void XcssElement::relocateAbsolutePositionBox(Area* box, Area* containingArea)
{
    if (!box || !containingArea || !box->getParentArea() || !containingArea->getParentArea())
        return;
    Area* last = containingArea->isInline() ? endPieceOnPage(containingArea, true) : containingArea;
    const ZuLength top = getContentPosition(name::top, containingArea);
    const ZuLength left = getContentPosition(name::left, containingArea);
    const ZuLength bottom = getContentPosition(name::bottom, last);
    const ZuLength right = getContentPosition(name::right, last);
    const std::pair<QmSideEnum, ZuLength> offsets[] = {
        {QmSide_top, top}, {QmSide_left, left}, {QmSide_bottom, bottom}, {QmSide_right, right}};
    for (const auto& [side, value] : offsets)
        if (isNumber(value))
            box->setPosition(QmSide(side), value);
    const bool verticalSet = isNumber(top) || isNumber(bottom);
    const bool horizontalSet = isNumber(left) || isNumber(right);
    if (verticalSet && horizontalSet)
        return;

    // The static position again, from the anchor left in the flow.
    Area* anchor = box->getAnchorArea();
    Area* reference = box->getContainingReferenceArea();
    if (!anchor || !reference || !anchor->isDescendantOf(reference))
        return;
    const bool inInlineViewport = enclosingViewport(anchor, name::InlineViewport) != nullptr;
    float staticTop = 0.0f;
    Area* from = anchor;
    if (!inInlineViewport) {
        Area* mark = anchor->isInline() ? anchor->getContainingLineArea() : anchor;
        Area* holder = mark ? mark->getContainingReferenceArea() : nullptr;
        if (mark && holder) {
            BlockProgressItem item(mark, ProgressItem::ItemType::Open);
            item.previousItem();
            if (!item.isNone())
                staticTop = float(item.getItemPos().value);
        }
        from = holder ? holder : anchor;
    }
    float sumLeft = 0.0f, sumRight = 0.0f;
    for (Area* area = from; area && area != reference; area = area->getParentArea()) {
        const ZuLength l = area->getPosition(QmSide(QmSide_left));
        const ZuLength r = area->getPosition(QmSide(QmSide_right));
        if (isNumber(l))
            sumLeft += float(l);
        if (isNumber(r))
            sumRight += float(r);
        const Area* measured = area->isInline() ? area->getContainingLineArea() : area;
        const ZuLength t = measured ? measured->getPosition(QmSide(QmSide_top)) : ZuLength::autoLength();
        if (isNumber(t) && (inInlineViewport || area != from))
            staticTop += float(t);
    }
    if (!verticalSet) {
        float placed = staticTop;
        if (isContentPositionAuto(name::top) && isContentPositionAuto(name::bottom)) {
            const ZuLength b = box->getPosition(QmSide(QmSide_bottom));
            const ZuLength t = box->getPosition(QmSide(QmSide_top));
            if (isNumber(b) && isNumber(t))
                placed = (float(b) + float(t)) * 0.5f;
        }
        box->setPosition(QmSide(QmSide_top), getContentPosition(name::top, ZuLength(placed)));
    }
    if (inInlineViewport && !horizontalSet) {
        const Area* parent = reference->getParentArea();
        const bool rightToLeft = (modeCode(parent) & 3) != 0;
        box->setPosition(QmSide(QmSide_left), rightToLeft ? ZuLength::autoLength() : ZuLength(sumLeft));
        box->setPosition(QmSide(QmSide_right), rightToLeft ? ZuLength(sumRight) : ZuLength::autoLength());
    }
}

} // namespace GyrEngine
