// BlockArea: positions by side, spaces, indents, amount limit, and the open and close of a block in its flow.
#include "areas/BlockArea.h"

#include "areas/AreaTree.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/ListItemArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// The flow a block reports its edges to: its containing reference area when that is a flow.
FlowReferenceArea* flowOf(const Area* area)
{
    return zu_cast<FlowReferenceArea>(area->getContainingReferenceArea());
}

ZuLength nanAsZero(ZuLength length)
{
    return std::isnan(length) ? ZuLength(0.0f) : length;
}

// A length within the tolerance of 0, or no length at all, reads as exactly 0.
ZuLength snapToZero(ZuLength length)
{
    return std::isnan(length) || ZuLength::nearlyZero(length) ? ZuLength(0.0f) : length;
}

// An area-tree file keeps positions as absolute position traits only.
ZuLength loadedPosition(const Area* area, QmSide side)
{
    const QmSide absolute = side.toAbsolute(area->getWritingMode());
    return nanAsZero(ZuLength(area->getTrait(FPName(absolute.concatName(name::position)))));
}

} // namespace

BlockArea::BlockArea(ZuDocument* document, FObject* generatedBy) : NormalArea(document, generatedBy) {}

ZuName BlockArea::getAreaName() const
{
    return name::Block;
}

// --- Sides. An absolute side is turned relative and asked again, so that overrides see relative sides only.

ZuLength BlockArea::getIndent(QmSide side) const
{
    if (side.isAbsolute())
        return getIndent(side.toRelative(getWritingMode()));
    switch (side.getIndex()) {
    case QmSide_start:
        return m_startIndent;
    case QmSide_end:
        return m_endIndent;
    default:
        return 0.0f;
    }
}

ZuLength BlockArea::getIntrusionAdjustment(QmSide side) const
{
    if (side.isAbsolute())
        return getIntrusionAdjustment(side.toRelative(getWritingMode()));
    if (side.isEmpty())
        return 0.0f;
    return nanAsZero(side.getIndex() == QmSide_start ? m_intrusionAdjustment.start : m_intrusionAdjustment.end);
}

ZuLength BlockArea::getPosition(QmSide side) const
{
    if (hasFlag(AreaFlag::Loaded))
        return loadedPosition(this, side);
    if (side.isAbsolute())
        return getPosition(side.toRelative(getWritingMode()));
    switch (side.getIndex()) {
    case QmSide_start:
        return getIntrusionAdjustment(side) + m_startIndent;
    case QmSide_end:
        return getIntrusionAdjustment(side) + m_endIndent;
    case QmSide_before: {
        const Area* reference = getContainingReferenceArea();
        return m_openPosition.value + (reference ? reference->getContentAlignOffset() : ZuLength(0.0f));
    }
    case QmSide_after:
        return getAfterPosition();
    default:
        return 0.0f;
    }
}

ZuLength BlockArea::getAfterPosition() const
{
    // Only a dimension the block holds itself counts here: the derived range asks for this very position.
    const ZuLength own = getStoredBPDimRange().value;
    if (!std::isnan(own)) {
        const Area* reference = getContainingReferenceArea();
        if (!reference)
            return 0.0f;
        return snapToZero(reference->getBPDimRange().value -
                          (own + m_openPosition.value + reference->getContentAlignOffset()));
    }
    // Without a dimension of its own, the block ends where the edges after its close reach.
    if (isFinished() || hasFlag(AreaFlag::HasNext)) {
        ZuLength sum = 0.0f;
        BlockProgressItem item(this, ProgressItem::ItemType::Close);
        for (; !item.isNone() && !std::isnan(sum); item.nextItem())
            sum += item.getItemDim().value;
        return sum;
    }
    if (isMultiColumnViewportArea())
        return BlockProgressItem(this, ProgressItem::ItemType::Close).getItemDim().value;
    return 0.0f;
}

void BlockArea::setPosition(QmSide side, ZuLength length)
{
    if (side.isAbsolute()) {
        setPosition(side.toRelative(getWritingMode()), length);
        return;
    }
    const Area* reference = getContainingReferenceArea();
    const ZuLength alignOffset = reference ? reference->getContentAlignOffset() : ZuLength(0.0f);
    ZuLength stored = ZuLength::autoLength();
    switch (side.getIndex()) {
    case QmSide_start:
        stored = length - getIntrusionAdjustment(side);
        if (!std::isnan(stored))
            m_startIndent = stored;
        return;
    case QmSide_end:
        stored = length - getIntrusionAdjustment(side);
        if (!std::isnan(stored))
            m_endIndent = stored;
        return;
    case QmSide_before:
        stored = length - alignOffset;
        break;
    case QmSide_after: {
        const ZuLength own = getStoredBPDimRange().value;
        if (std::isnan(own) || !reference)
            return;
        stored = reference->getBPDimRange().value - alignOffset - own - length;
        break;
    }
    default:
        return;
    }
    if (!std::isnan(stored))
        m_openPosition = QmLengthRange::fixed(stored);
}

ZuLength BlockArea::getAllocContentOffset(QmSide side) const
{
    if (side.isAbsolute())
        return getAllocContentOffset(side.toRelative(getWritingMode()));
    switch (side.getIndex()) {
    case QmSide_before:
    case QmSide_after:
        return getBorderPlusPadding(side);
    case QmSide_start:
    case QmSide_end: {
        const Area* parent = getParentArea();
        const ZuLength parentIndent = parent && !parent->isReferenceArea() ? parent->getIndent(side) : ZuLength(0.0f);
        return getIndent(side) - parentIndent;
    }
    default:
        return 0.0f;
    }
}

QmSpace BlockArea::getSpace(QmSide side) const
{
    if (side.isAbsolute())
        return getSpace(side.toRelative(getWritingMode()));
    switch (side.getIndex()) {
    case QmSide_before:
        return m_spaceBefore;
    case QmSide_after:
        return m_spaceAfter;
    case QmSide_start:
    case QmSide_end: {
        QmSpace space;
        space.range = QmLengthRange::fixed(getAllocContentOffset(side) - getBorderPlusPadding(side));
        space.init(QmSpace::SSNormal);
        return space;
    }
    default:
        return {};
    }
}

void BlockArea::setBlockSpace(QmSide side, const QmSpace& space)
{
    if (side.isAbsolute()) {
        setBlockSpace(side.toRelative(getWritingMode()), space);
        return;
    }
    if (side.getIndex() == QmSide_before)
        m_spaceBefore = space;
    else if (side.getIndex() == QmSide_after)
        m_spaceAfter = space;
}

int BlockArea::getBidiLevel() const
{
    // Only a plain block carries the embedding level that the block start recorded.
    if (getTypeID() != s_typeID)
        return Area::getBidiLevel();
    return getTrait(fp::bidi_level).getIntegerValue();
}

ZuLength BlockArea::getAmountLimit(Area* child) const
{
    Area* reference = getContainingReferenceArea();
    if (!reference) {
        const ZuLength own = getStoredBPDimRange().value;
        return own > 0.0f ? ZuLength(own + ZuLength::tolerance()) : own;
    }
    ZuLength limit = reference->getAmountLimit(child);
    if (!std::isnan(limit))
        limit -= m_openPosition.value;
    if (!isViewportArea())
        return limit;

    // A viewport leaves room for the spaces after it that a break keeps, and a multi-column viewport also for its
    // own after space and after border and padding, which its columns never take.
    bool hasColumns = false;
    for (const Area* c = getFirstChildArea(); c; c = c->getNextSiblingArea())
        hasColumns = hasColumns || c->getAreaName() == name::MultiColumnRef;
    bool starting = true;
    for (const Area* a = this; a && a->isA(BlockArea::s_typeID); a = a->getParentArea(), starting = false) {
        if (std::isnan(limit))
            break;
        const QmSpace after = a->getSpace(QmSide(QmSide_after));
        if (!after.discard || (starting && hasColumns))
            limit -= after.getLengthRange().value;
        if (starting && hasColumns)
            limit -= a->getBorderPlusPadding(QmSide(QmSide_after));
    }
    return limit;
}

ZuPtr<Area> BlockArea::clone(bool deep) const
{
    ZuPtr<Area> copy = NormalArea::clone(deep);
    if (auto* block = zu_cast<BlockArea>(copy.get())) {
        block->m_openPosition = m_openPosition;
        block->m_spaceBefore = m_spaceBefore;
        block->m_spaceAfter = m_spaceAfter;
        block->m_startIndent = m_startIndent;
        block->m_endIndent = m_endIndent;
        block->m_intrusionAdjustment = m_intrusionAdjustment;
        block->m_sideFloatClearance = m_sideFloatClearance;
    }
    return copy;
}

// --- Lifecycle.

void BlockArea::begin()
{
    checkSuppressIfFirstOnPage();
    FObject* fo = getFObject();
    if (fo && fo->getComputedProperty(fp::line_number_reset, getParentArea()).getNameValue() == name::force)
        fo->resetLineNumber();
    Area::begin();
    if (fo)
        takeOverEnclosingLink(fo);
    if (fo && !hasFlag2(AreaFlag2::Skipped))
        resolveSpacesAndIndents(fo);
    if (FlowReferenceArea* flow = flowOf(this))
        flow->addOpenItem(this);
    setIntrusionAdjustment(false);
    stopInitialLetterSinking();
}

void BlockArea::takeOverEnclosingLink(FObject* fo)
{
    FObject* node = fo->getParentFO();
    while (node && node->isNeutral())
        node = node->getParentFO();
    if (!node || !node->isInline() || node->isInlineBlock())
        return;
    while (node && (node->isInline() || node->isNeutral()) && node->getFOName() != name::basic_link)
        node = node->getParentFO();
    if (node && node->getFOName() == name::basic_link) {
        setFlag(AreaFlag::Link);
        const ZuName internal = node->getComputedProperty(fp::internal_destination, this).getNameValue();
        if (!internal.isEmpty())
            setTrait(fp::internal_destination, ZuValue(ZuName(internal)));
        else
            setTrait(fp::external_destination, node->getComputedProperty(fp::external_destination, this));
    }
    removeEmptyLineBefore();
}

void BlockArea::removeEmptyLineBefore()
{
    Area* previous = getPreviousSiblingArea();
    if (!previous || !previous->isLineArea() || !previous->getContentAmount().isAllZero() ||
        previous->hasFlag(AreaFlag::HasPrevious) || previous->hasFlag(AreaFlag::HasNext))
        return;
    // Only a chain of empty inline wrappers may stand in the line.
    for (const Area* a = previous->getFirstChildArea(); a; a = a->getFirstChildArea()) {
        if (a->getNextSiblingArea())
            return;
        const ZuName kind = a->getAreaName();
        const bool wrapper =
            kind == name::Inline || kind == name::BidiOverride || (kind == name::FormField && !a->isCSS());
        if (!wrapper)
            return;
    }
    if (FContext* context = getFContext())
        context->removeArea(previous);
}

void BlockArea::resolveSpacesAndIndents(FObject* fo)
{
    if (!isCSS() && getAreaName() == name::TableCaptionViewport) {
        m_startIndent = ZuLength(fo->inheritedPropertyValue(fp::start_indent));
        m_endIndent = ZuLength(fo->inheritedPropertyValue(fp::end_indent));
        return;
    }
    if (getAreaClass() == name::xsl_anchor)
        return;
    const bool css = isCSS();
    const QmSpace::SSType kind = css ? cssSpaceKind(fo) : QmSpace::SSNormal;
    if (fo->hasFlag(FOFlag::MarginSpecified) && canHaveMargin()) {
        m_spaceBefore = QmSpace(fo->getComputedProperty(fp::space_before, getParentArea()), kind);
        m_spaceAfter = QmSpace(fo->getComputedProperty(fp::space_after, getParentArea()), kind);
    } else if (css &&
               !(getAreaName() == name::Footnote && getTrait(fp::footnote_stacking).getNameValue() == name::inline_)) {
        // A CSS box without margins of its own has zero margins of its kind (an inline footnote keeps its own).
        QmSpace zero;
        zero.range = QmLengthRange::fixed(0.0f);
        zero.init(kind);
        m_spaceBefore = zero;
        m_spaceAfter = zero;
    }
    if (!(css && fo->getFOName() == name::table_cell)) {
        m_startIndent = ZuLength(fo->getComputedProperty(fp::start_indent, getParentArea()));
        m_endIndent = ZuLength(fo->getComputedProperty(fp::end_indent, getParentArea()));
        // What body-start() took over from the floats beside a list item is no indent of a container in its body:
        // the intrusion search gives it back while the floats stand beside the container.
        if (ListItemArea::leavesFoldOutOfIndent(*this) && !std::isnan(float(m_startIndent)))
            m_startIndent = float(m_startIndent) - ListItemArea::bodyStartFoldAround(this, float(m_startIndent),
                                                                                     ListItemArea::Within::Document);
    }
    if (css)
        beginCssBox(fo);
}

// CSS margins of the root, and of a body of given height without margins of its own, are never truncated at a break.
QmSpace::SSType BlockArea::cssSpaceKind(const FObject* fo) const
{
    if (fo->isRoot())
        return QmSpace::SSCssMarginKeep;
    if (fo->isBody() && !fo->hasFlag(FOFlag::MarginSpecified) &&
        !std::isnan(QmLengthRange(fo->getComputedProperty(fp::block_progression_dimension, getParentArea())).value))
        return QmSpace::SSCssMarginKeep;
    return QmSpace::SSCssMarginAuto;
}

void BlockArea::stopInitialLetterSinking()
{
    FContext* context = getFContext();
    if (!context || context->m_sinkLinesLeft <= 0)
        return;
    // Space before the block ends the lines that stand beside a sunk initial letter.
    if (std::fabs(getSpace(QmSide(QmSide_before)).getLengthRange().value) > ZuLength::tolerance()) {
        context->m_sinkLinesLeft = 0;
        context->m_initialLetterFO = nullptr;
        context->m_initialLetterArea = nullptr;
        context->m_sinkLine = nullptr;
    }
}

void BlockArea::finish()
{
    FContext* context = getFContext();
    if (context && context->m_sinkLinesLeft > 0 && context->m_initialLetterFO == getFObject())
        context->m_initialLetterArea = this;
    refinish();
    FlowReferenceArea* flow = flowOf(this);
    if (flow)
        flow->addCloseItem(this, false);
    if (!isCSS() && !isReferenceArea())
        makeEllipsingTextArea(flow);
    if (QmBackground* background = getBackground())
        background->sliceGraphicImage();
    Area::finish();
}

} // namespace GyrEngine
