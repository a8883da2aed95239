// BlockViewportArea: the dimensions a block container gives its viewport, the viewport's size from its content,
// its place across the containing reference area, and whether its content can break.
#include "areas/BlockViewportArea.h"

#include "areas/AreaFlags.h"
#include "areas/BoxSizing.h"
#include "areas/ColumnReferenceArea.h"
#include "areas/MultiColumnReferenceArea.h"
#include "areas/kinds/RelativeFloatArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "engine/FContext.h"
#include "fotree/FObject.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "tables/TableArea.h"
#include "traits/QmBackground.h"
#include "traits/QmCompoundRect.h"

#include <algorithm>
#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The container's reference orientation turns its content a quarter turn.
bool isQuarterTurn(const FObject* fo, const Area* context)
{
    const int r =
        normalizeReferenceOrientation(fo->getComputedProperty(fp::reference_orientation, context).getIntegerValue());
    return r == 90 || r == 270;
}

// The newer sizing of viewports whose content turns by a quarter: its inline extent shrinks to the content.
bool isNewVerticalWidth(const Area* area)
{
    const QmSettings* settings = area->getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    return !formatter || formatter->members().verticalBlockWidthMode > 5;
}

ZuLength snapToZero(ZuLength length)
{
    return ZuLength::nearlyZero(length) ? ZuLength(0.0f) : length;
}

} // namespace

ZuName BlockViewportArea::getAreaName() const
{
    return name::BlockViewport;
}

bool BlockViewportArea::isCssTable() const
{
    const auto* element = zu_cast<XcssElement>(getFObject());
    const DisplayModel* model = element ? element->getDisplayModel() : nullptr;
    return model && model->getName() == name::table;
}

bool BlockViewportArea::isBoxInTableCell() const
{
    const Area* holder = getContainingReferenceArea();
    return holder && holder->getAreaName() == name::TableCell;
}

ZuLength BlockViewportArea::getAmountLimit(Area* child) const
{
    if (!std::isnan(m_heldRoom))
        return ZuLength(m_heldRoom + float(ZuLength::tolerance()));
    return BlockArea::getAmountLimit(child);
}

BlockViewportArea::RoomHeld::RoomHeld(BlockViewportArea& piece, float room) : m_piece(piece), m_outer(piece.m_heldRoom)
{
    piece.m_heldRoom = room;
}

BlockViewportArea::RoomHeld::~RoomHeld()
{
    m_piece.m_heldRoom = m_outer;
}

// The table of a CSS table, and a cell's own viewport, leave border, padding and background to the area around.
bool BlockViewportArea::carriesBoxTraits() const
{
    if (isCssTable())
        return false;
    const Area* parent = getParentArea();
    return !(parent && parent->getAreaName() == name::TableCell && parent->getFObject() == getFObject());
}

bool BlockViewportArea::canHaveBorder() const
{
    return carriesBoxTraits();
}

bool BlockViewportArea::canHavePadding() const
{
    return carriesBoxTraits();
}

bool BlockViewportArea::canHaveBackground() const
{
    return carriesBoxTraits();
}

QmLengthRange BlockViewportArea::getContentAmount() const
{
    const Area* content = getFirstChildArea();
    if (!content)
        return QmLengthRange::fixed(0.0f);
    if (content->isBpIpSwapped())
        return QmLengthRange::fixed(content->getIPDimRange().value);
    return content->getContentAmount();
}

bool BlockViewportArea::checkBlockViewportAreaBreakable() const
{
    const Area* content = getFirstChildArea();
    if (!content || content->hasFlag(AreaFlag::FixedBPDim) || content->isBpIpSwapped())
        return false;
    if (const auto* flow = zu_cast<FlowReferenceArea>(content))
        return flow->checkFlowReferenceAreaBreakable();
    if (content->getAreaName() == name::Table)
        if (const auto* table = zu_cast<TableArea>(content))
            return table->checkTableBreakable();
    if (const auto* columns = zu_cast<MultiColumnReferenceArea>(content)) {
        const ColumnReferenceArea* last = columns->getLastColumn();
        const FlowReferenceArea* flow = last ? last->getFlowReferenceArea() : nullptr;
        return flow && flow->checkFlowReferenceAreaBreakable();
    }
    return false;
}

void BlockViewportArea::begin()
{
    // A CSS box of open width holding a flow takes the width its content gave its first piece only on that piece's
    // page: on the next the piece stands beside other floats, or none, and sizes itself anew. A table or a set of
    // columns keeps the widths it was given.
    if (isCSS() && hasFlag(AreaFlag::HasPrevious) && !hasFlag(AreaFlag::FixedIPDim) && !isTableRelated() &&
        !isCssTable() && zu_cast<FlowReferenceArea>(getFirstChildArea()))
        setIPDimRange(QmLengthRange::allAuto());
    BlockArea::begin();
    FObject* fo = getFObject();
    if (!fo || fo->isCSS())
        return;
    const bool fixedBP = hasFlag(AreaFlag::FixedBPDim);
    const bool fixedIP = hasFlag(AreaFlag::FixedIPDim);
    if (!hasFlag2(AreaFlag2::Skipped))
        readDimensions(fo, fixedBP, fixedIP);

    QmLengthRange bp = getStoredBPDimRange();
    if (!fixedBP && isTableRelated() && std::isnan(bp.value) && !std::isnan(bp.minimum)) {
        bp.toLargerEachValue(QmLengthRange::fixed(bp.minimum));
        setBPDimRange(bp);
    }
    if (!std::isnan(getStoredBPDimRange().value))
        setFlag(AreaFlag::FixedBPDim);
    if (!std::isnan(getStoredIPDimRange().value))
        setFlag(AreaFlag::FixedIPDim);
    if (hasFlag(AreaFlag::Background) && (hasFlag(AreaFlag::FixedBPDim) || hasFlag(AreaFlag::FixedIPDim)))
        if (QmBackground* background = getBackground(); background && background->getGraphicImage(0))
            background->initGraphicImage();
}

// The container's dimensions, taken along the content's own directions when its orientation or writing mode turns it.
void BlockViewportArea::readDimensions(FObject* fo, bool fixedBP, bool fixedIP)
{
    const Area* parent = getParentArea();
    const bool areaVertical = isVerticalWritingMode();
    const bool foVertical = ZuCommonNS::isVertical(fo->getWritingMode());
    const bool swapped = (areaVertical == foVertical) == isQuarterTurn(fo, parent);
    const QmLengthRange ipd(fo->getComputedProperty(fp::inline_progression_dimension, parent));
    const QmLengthRange bpd(fo->getComputedProperty(fp::block_progression_dimension, parent));
    const bool borderBox = hasFlag2(AreaFlag2::BorderBox);
    if (!fixedIP) {
        QmLengthRange range = swapped ? bpd : ipd;
        if (borderBox)
            takeOutBorderAndPadding(range, getBorderPlusPadding(QmSide(QmSide_end)) +
                                               getBorderPlusPadding(QmSide(QmSide_start)));
        setIPDimRange(range);
    }
    if (!fixedBP) {
        QmLengthRange range = swapped ? ipd : bpd;
        if (borderBox)
            takeOutBorderAndPadding(range, getBorderPlusPadding(QmSide(QmSide_after)) +
                                               getBorderPlusPadding(QmSide(QmSide_before)));
        setBPDimRange(range);
    }
}

void BlockViewportArea::finish()
{
    refinishSub();
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    if (flow)
        flow->addContentItem(this);
    BlockArea::finish();
    if (!flow)
        return;
    askFloatsOverItsHeight();
    const ZuLength excess = getIPDimRange().value - flow->getIPDimRange().value;
    if (excess > ZuLength::tolerance() && flow->isErrorIfOverflow())
        if (const FObject* setup = flow->getSetupBy())
            setup->issueAreaOverflow(getFObject(), excess, 0.0f, this, UnicodeString());
}

// A box beside side floats stands there as a block, narrowed for all its lines by what the floats take beside it; but
// while it had no size it was probed one font size high, so a float lower in its band, below that probe, stands over
// its lines. Once the first piece is finished and its height known, the floats are asked again over the whole band:
// where they leave it less room there than the probe found, the height is kept on the object and the flow is laid
// out again, in which the box is probed that high and goes where it fits. At most twice for a box, as each layout
// may find it taller again where it stands narrower.
void BlockViewportArea::askFloatsOverItsHeight()
{
    constexpr int kMaxRelayouts = 2;
    FObject* fo = getFObject();
    auto* flow = zu_cast<FlowReferenceArea>(getContainingReferenceArea());
    FContext* context = getFContext();
    if (!fo || !flow || !context || context->m_dummyMode || hasFlag(AreaFlag::HasPrevious) ||
        fo->m_besideFloatsRelayouts >= kMaxRelayouts)
        return;
    const float fontSize = getFontSize();
    const float probed = fo->m_besideFloatsExtent > fontSize ? fo->m_besideFloatsExtent : fontSize;
    const float height = getBPDimRange().value;
    if (!(height > probed + float(ZuLength::tolerance())) ||
        !zu_cast<RelativeFloatArea>(flow->getChildNodeByName(name::RelativeFloat)))
        return;
    const ZuName displace = getTrait(fp::intrusion_displace).getNameValue();
    if (displace.getID() != 0 && displace != name::auto_ && displace != name::block)
        return;
    QmCompoundRect region;
    if (flow->hasOverlappingAbsoluteFloatArea(nullptr)) {
        region = flow->getFlowIntrusionRect(nullptr);
        if (region.isEmpty())
            region = QmCompoundRect(ZuAreaRect(0.0f, 0.0f, 0.0f, 0.0f));
    }
    const float position = float(getPositionRange().value) - float(getBorderPlusPadding(QmSide_before));
    ZuLength probeStart, probeEnd, start, end;
    if (!getSideFloatSpaceOfBand(position, probed, probeStart, probeEnd, region))
        return; // it stands where no position let it fit: nothing better to find
    const auto orZero = [](ZuLength v) { return std::isnan(float(v)) ? 0.0f : float(v); };
    const float tolerance = ZuLength::tolerance();
    if (getSideFloatSpaceOfBand(position, height, start, end, region) &&
        orZero(start) <= orZero(probeStart) + tolerance && orZero(end) <= orZero(probeEnd) + tolerance)
        return;
    if (!context->isReflowAvailable())
        return;
    fo->m_besideFloatsExtent = height;
    ++fo->m_besideFloatsRelayouts;
    context->reserveReflow(flow, false);
}

void BlockViewportArea::refinish()
{
    if (!getFirstChildArea())
        return;
    refinishSub();
    Area::refinish();
}

void BlockViewportArea::refinishSub()
{
    Area* content = getFirstChildArea();
    if (!content)
        return;
    FObject* fo = getFObject();
    const bool css = isCSS();
    const bool swapped = content->isBpIpSwapped();
    const bool newWidth = isNewVerticalWidth(this);
    if (content->isFinished())
        sizeBlockProgression(content, fo, css, swapped);
    sizeInlineProgression(content, fo, css, swapped, newWidth);
    placeAcrossReferenceArea(fo, css, swapped, newWidth);
}

// A box cut over pages meets its minimum height with all its pieces: a piece that goes on ends at its cut, and the
// last piece takes what the pieces before it left of the minimum. Each piece held to the whole minimum stood past
// the foot of its page, the last one too.
QmLengthRange BlockViewportArea::pieceLimits(QmLengthRange limits) const
{
    if (std::isnan(float(limits.minimum)) || !(hasFlag(AreaFlag::HasPrevious) || hasFlag(AreaFlag::HasNext)))
        return limits;
    if (hasFlag(AreaFlag::HasNext)) {
        limits.minimum = ZuLength::autoLength();
        return limits;
    }
    float before = 0.0f;
    for (const Area* piece = getPreviousContinued(); piece; piece = piece->getPreviousContinued())
        before += float(piece->getBPDimRange().value);
    limits.minimum = std::max(0.0f, float(limits.minimum) - before);
    return limits;
}

void BlockViewportArea::sizeBlockProgression(Area* content, FObject* fo, bool css, bool swapped)
{
    if (hasFlag(AreaFlag::FixedBPDim) && getStoredBPDimRange().isExact())
        return;
    QmLengthRange r = swapped ? QmLengthRange::fixed(content->getIPDimRange().value) : content->getBPDimRange();
    if (css && !swapped && std::isnan(getStoredBPDimRange().value) && content->isFlowReferenceArea() &&
        content->getAreaName() != name::TableCaption) {
        const QmLengthRange amount = content->getContentAmount();
        if (!std::isnan(amount.value))
            r = amount;
    }
    // The limits are the box's given height, not the range stored here: that is the size the last layout gave it,
    // and a piece cut from the box must be able to come out shorter than the whole box was.
    if (css && fo && (swapped ? fo->isIPDimSpecified() : fo->isBPDimSpecified()))
        r.limitMinMaxValue(pieceLimits(cssGivenHeight(fo)));
    setBPDimRange(r);
    if (auto* flow = zu_cast<FlowReferenceArea>(content))
        flow->notifyChangePlacement(false);
    if (css)
        content->refinish();
}

void BlockViewportArea::sizeInlineProgression(Area* content, FObject* fo, bool css, bool swapped, bool newWidth)
{
    if (css) {
        // A rotated cell sizes its own viewport.
        const Area* parent = getParentArea();
        if (parent && parent->getAreaName() == name::TableCell && parent->getFObject() == fo && fo &&
            isQuarterTurn(fo, parent))
            return;
    }
    if (hasFlag(AreaFlag::FixedIPDim) && getStoredIPDimRange().isExact())
        return;
    QmLengthRange r;
    if (!swapped) {
        r = QmLengthRange::fixed(content->getIPDimRange().value);
        if (css && fo && fo->isIPDimSpecified())
            r.limitMinMaxValue(getStoredIPDimRange());
    } else {
        r = QmLengthRange::fixed(content->getBPDimRange().value);
        // A vertical block shrinks to its content.
        if (newWidth && content->isFlowReferenceArea() && content->isFinished()) {
            const QmLengthRange amount = content->getContentAmount();
            if (!std::isnan(amount.value) && amount.value < r.value)
                r = amount;
        }
        if (css && fo && fo->isBPDimSpecified())
            r.limitMinMaxValue(getStoredIPDimRange());
    }
    setIPDimRange(r);
    if (newWidth && swapped)
        content->refinish();
}

// The end indent takes up what the viewport leaves of its reference area; a caption, a table beside its caption
// and a CSS box with automatic margins are placed by their alignment instead.
void BlockViewportArea::placeAcrossReferenceArea(FObject* fo, bool css, bool swapped, bool newWidth)
{
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return;
    auto leftOver = [&] {
        return reference->getIPDimRange().value - getIPDimRange().value -
               (getIntrusionAdjustment(QmSide(QmSide_end)) + getIntrusionAdjustment(QmSide(QmSide_start)));
    };
    ZuLength d = leftOver();
    if (d >= -ZuLength::tolerance() && d <= ZuLength::tolerance())
        return;

    const Area* parent = getParentArea();
    if (parent && parent->getAreaName() == name::TableAndCaption && fo) {
        const ZuName align = parent->getResolvedTextAlign();
        if (isFinished() || hasFlag(AreaFlag::HasPrevious)) {
            if (getAreaName() == name::TableCaptionViewport) {
                if (!css) {
                    m_startIndent = ZuLength(fo->inheritedPropertyValue(fp::start_indent));
                    m_endIndent = ZuLength(fo->inheritedPropertyValue(fp::end_indent));
                }
            } else {
                m_startIndent = ZuLength(fo->getComputedProperty(fp::start_indent, parent));
                m_endIndent = ZuLength(fo->getComputedProperty(fp::end_indent, parent));
            }
            d = leftOver();
        }
        if (align == name::end) {
            m_startIndent = d - m_endIndent;
        } else if (align == name::center) {
            const ZuLength half = (d - m_startIndent - m_endIndent) * 0.5f;
            if (!std::isnan(m_startIndent))
                m_startIndent += half;
            if (!std::isnan(m_endIndent))
                m_endIndent += half;
        } else {
            m_endIndent = d - m_startIndent;
        }
    } else if (css && (isReplacedElement() || (swapped && newWidth))) {
        placeByAutomaticMargins(fo, d);
    } else {
        m_endIndent = d - m_startIndent;
    }
    m_startIndent = snapToZero(m_startIndent);
    m_endIndent = snapToZero(m_endIndent);
}

void BlockViewportArea::placeByAutomaticMargins(const FObject* fo, ZuLength d)
{
    const Area* parent = getParentArea();
    const bool autoStart = fo && fo->getComputedProperty(fp::space_start, parent).getNameValue() == name::auto_;
    const bool autoEnd = !autoStart || fo->getComputedProperty(fp::space_end, parent).getNameValue() == name::auto_;
    if (!std::isnan(d))
        d -= m_startIndent + m_endIndent;
    if (d < 0.0f) {
        m_endIndent += d;
    } else if (autoStart && autoEnd) {
        if (!std::isnan(m_startIndent))
            m_startIndent += d * 0.5f;
        if (!std::isnan(m_endIndent))
            m_endIndent += d * 0.5f;
    } else if (autoStart) {
        m_startIndent += d;
    } else {
        m_endIndent += d;
    }
    setFlag(AreaFlag::FixedIPDim);
}

} // namespace GyrEngine
