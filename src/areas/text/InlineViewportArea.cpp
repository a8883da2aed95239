// InlineViewportArea: the container's dimensions at begin, its size from its content at finish, and the place of a
// CSS outside list marker.
#include "areas/text/InlineViewportArea.h"

#include "areas/AreaFlags.h"
#include "areas/BoxSizing.h"
#include "areas/FlowReferenceArea.h"
#include "areas/LineArea.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "css/DisplayModel.h"
#include "css/XcssElement.h"
#include "fotree/FObject.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"
#include "settings/FormatterSettings.h"
#include "settings/QmSettings.h"
#include "traits/QmBackground.h"

#include <cmath>
#include <utility>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isFlow(const Area* area)
{
    return area && area->isFlowReferenceArea();
}

bool isLoaded(const Area& area)
{
    return (area.getFlags() & AreaFlag::Loaded) != 0;
}

// The display model a CSS element was given; null for XSL-FO objects.
const DisplayModel* modelOf(const FObject* fo)
{
    const auto* element = zu_cast<XcssElement>(fo);
    return element ? element->getDisplayModel() : nullptr;
}

} // namespace

InlineViewportArea::InlineViewportArea(ZuDocument* document, FObject* generatedBy) : InlineArea(document, generatedBy)
{
}

ZuName InlineViewportArea::getAreaName() const
{
    return name::InlineViewport;
}

bool InlineViewportArea::isInlineTable() const
{
    const DisplayModel* model = modelOf(getFObject());
    return model && model->getName() == name::inline_table;
}

QmLengthRange InlineViewportArea::getBPDimRange() const
{
    const Area* content = getFirstChildArea();
    if (isCSS() && !isLoaded(*this) && isFlow(content) && !content->isBpIpSwapped()) {
        const QmLengthRange own = getStoredBPDimRange();
        if (!std::isnan(own.value))
            return own;
        // An open height is the room below the line in its reference area.
        const LineArea* line = getContainingLineArea();
        const Area* reference = line ? line->getContainingReferenceArea() : nullptr;
        if (!reference)
            return own;
        QmLengthRange room = reference->getBPDimRange();
        room -= QmLengthRange::fixed(line->getPosition(QmSide(QmSide_before)));
        room.normalize();
        room.limitMinMaxValue(own);
        room.toNonNegative();
        return room;
    }
    return Area::getBPDimRange();
}

QmLengthRange InlineViewportArea::getIPDimRange() const
{
    const Area* content = getFirstChildArea();
    const QmLengthRange own = getStoredIPDimRange();
    if (std::isnan(own.value) && isFlow(content) && content->isBpIpSwapped())
        if (const LineArea* line = getContainingLineArea()) {
            QmLengthRange range = line->getIPDimRange();
            range.limitMinMaxValue(own);
            return range;
        }
    return Area::getIPDimRange();
}

ZuLength InlineViewportArea::getAmountLimit(Area* area) const
{
    if (isLoaded(*this) || !isCSS())
        return 0.0f;
    const Area* content = getFirstChildArea();
    if (!isFlow(content) || content->isBpIpSwapped())
        return 0.0f;
    const Area* first = content->getFirstChildNormalArea();
    if (!first || first->getAreaName() != name::BlockViewport || first != content->getLastChildNormalArea())
        return 0.0f;
    const LineArea* line = getContainingLineArea();
    const Area* reference = line ? line->getContainingReferenceArea() : nullptr;
    if (!reference) {
        const ZuLength own = getStoredBPDimRange().value;
        return own > 0.0f ? ZuLength(own + ZuLength::tolerance()) : own;
    }
    return reference->getAmountLimit(area) - line->getPosition(QmSide(QmSide_before));
}

void InlineViewportArea::giveAutoWidth(Area& flow) const
{
    const QmLengthRange own = flow.getIPDimRange();
    if (!std::isnan(own.value))
        return;
    const LineArea* line = getContainingLineArea();
    const Area* reference = line ? line->getContainingReferenceArea() : getContainingReferenceArea();
    if (!reference)
        return;
    const ZuLength room = flow.isBpIpSwapped() ? reference->getBPDimRange().value : reference->getIPDimRange().value;
    QmLengthRange range = QmLengthRange::fixed(room);
    range.limitMinMaxValue(own);
    flow.setIPDimRange(range);
}

void InlineViewportArea::begin()
{
    InlineArea::begin();
    m_baselineAfter = 0.0f;
    FObject* fo = getFObject();
    if (!fo)
        return;
    const Area* parent = getParentArea();
    QmLengthRange bp(fo->getComputedProperty(fp::block_progression_dimension, parent));
    QmLengthRange ip(fo->getComputedProperty(fp::inline_progression_dimension, parent));
    if (hasFlag2(AreaFlag2::BorderBox)) {
        // Border and padding wider than the box leave it the smallest size there is, never a negative one.
        auto shrink = [](QmLengthRange& range, ZuLength d) {
            takeOutBorderAndPadding(range, d);
            if (range.value <= ZuLength::tolerance())
                range = QmLengthRange::fixed(ZuLength::tolerance());
        };
        shrink(bp, getBorderPlusPadding(QmSide(QmSide_after)) + getBorderPlusPadding(QmSide(QmSide_before)));
        shrink(ip, getBorderPlusPadding(QmSide(QmSide_end)) + getBorderPlusPadding(QmSide(QmSide_start)));
    }
    const int orientation =
        normalizeReferenceOrientation(fo->getComputedProperty(fp::reference_orientation, parent).getIntegerValue());
    const bool quarterTurn = orientation == 90 || orientation == 270;
    if ((isVerticalWritingMode() == ZuCommonNS::isVertical(fo->getWritingMode())) == quarterTurn)
        std::swap(bp, ip);
    setBPDimRange(bp);
    setIPDimRange(ip);
    setFlag(AreaFlag::FixedBPDim, !std::isnan(bp.value));
    setFlag(AreaFlag::FixedIPDim, !std::isnan(ip.value));
    if (hasFlag(AreaFlag::Background) && (hasFlag(AreaFlag::FixedBPDim) || hasFlag(AreaFlag::FixedIPDim)))
        if (QmBackground* background = getBackground(); background && background->getGraphicImage(0))
            background->initGraphicImage();
}

void InlineViewportArea::finish()
{
    Area* content = getFirstChildArea();
    const FObject* fo = getFObject();
    const bool css = isCSS();
    if (content) {
        const bool swapped = content->isBpIpSwapped();
        if (!(hasFlag(AreaFlag::FixedBPDim) && getStoredBPDimRange().isExact())) {
            QmLengthRange r =
                QmLengthRange::fixed(swapped ? content->getIPDimRange().value : content->getBPDimRange().value);
            if (css && fo && (swapped ? fo->isIPDimSpecified() : fo->isBPDimSpecified()))
                r.limitMinMaxValue(getStoredBPDimRange());
            setBPDimRange(!swapped && std::isnan(r.value) ? content->getContentAmount() : r);
        }
        if (!(hasFlag(AreaFlag::FixedIPDim) && getStoredIPDimRange().isExact())) {
            QmLengthRange r =
                QmLengthRange::fixed(swapped ? content->getBPDimRange().value : content->getIPDimRange().value);
            if (css && fo && (swapped ? fo->isBPDimSpecified() : fo->isIPDimSpecified()))
                r.limitMinMaxValue(getStoredIPDimRange());
            setIPDimRange(swapped && std::isnan(r.value) ? content->getContentAmount() : r);
        }
    }
    // A footnote's marker is a list marker too; placeOutsideMarker leaves it alone in inline footnotes.
    if (css && fo && (fo->getLocalName() == name::marker || fo->getLocalName() == name::footnote_marker))
        placeOutsideMarker();
    if (LineArea* line = getContainingLineArea())
        line->addContentItem(this);
    fitInitialLetters();
    InlineArea::finish();
}

void InlineViewportArea::placeOutsideMarker()
{
    const FObject* fo = getFObject();
    if (fo->getLocalName() == name::footnote_marker)
        for (const Area* a = getParentArea(); a; a = a->getParentArea())
            if (const auto* footnote = zu_cast<FootnoteArea>(a))
                if (footnote->getFootnoteStacking() == name::inline_)
                    return;

    if (!(hasFlag(AreaFlag::FixedIPDim) && getStoredIPDimRange().isExact())) {
        setPosition(QmSide(QmSide_start), getPosition(QmSide(QmSide_start)) - getIPDimRange().value);
        QmSpace start;
        start.range = QmLengthRange::fixed(m_position.value - getBorderPlusPadding(QmSide(QmSide_start)));
        start.init(QmSpace::SSFixed);
        m_spaceStart = start;
    }

    const LineArea* line = nullptr;
    const ZuLength delta = markerLineOffset(line);
    if (std::isnan(delta))
        return;
    m_markerShift = delta;
    if (delta != 0.0f)
        shiftOutsideMarker(delta);
}

ZuLength InlineViewportArea::markerLineOffset(const LineArea*& line) const
{
    // The distance from the list item's start to the line's start moves the marker back.
    const Area* parent = getParentArea();
    line = parent && parent->isLineArea() ? static_cast<const LineArea*>(parent) : getContainingLineArea();
    if (!line)
        return std::numeric_limits<float>::quiet_NaN();
    const Area* item = nullptr;
    for (const Area* a = line->getParentArea(); a && !item; a = a->getParentArea()) {
        if (a->isLineArea())
            continue;
        const DisplayModel* model = modelOf(a->getFObject());
        if (zu_cast<FootnoteArea>(a) || (model && model->getName() == name::list_item))
            item = a;
    }
    if (!item)
        return std::numeric_limits<float>::quiet_NaN();
    ZuLength delta = line->getPosition(QmSide(QmSide_start)) - item->getPosition(QmSide(QmSide_start));
    const QmSettings* settings = getSettings();
    const FormatterSettings* formatter = settings ? settings->getFormatterSettings() : nullptr;
    const bool displaceMode = !formatter || formatter->members().intrusionDisplace;
    if (displaceMode && line->getTrait(fp::intrusion_displace).getNameValue() == name::block) {
        const ZuLength intrusion = line->getIntrusionAdjustment(QmSide(QmSide_start));
        if (intrusion > 0.0f)
            delta -= intrusion;
    }
    return delta;
}

void InlineViewportArea::shiftOutsideMarker(ZuLength delta)
{
    auto shifted = [](const QmSpace& space, ZuLength by) {
        QmSpace made;
        made.range = QmLengthRange::fixed(space.suppressed ? ZuLength(0.0f) : ZuLength(space.range.value + by));
        made.init(QmSpace::SSFixed);
        return made;
    };
    m_spaceStart = shifted(m_spaceStart, -delta);
    m_spaceEnd = shifted(m_spaceEnd, delta);
    m_position = QmLengthRange::fixed(m_position.value - delta);
}

void InlineViewportArea::rehangOutsideMarker()
{
    if (std::isnan(m_markerShift))
        return;
    const LineArea* line = nullptr;
    const ZuLength delta = markerLineOffset(line);
    if (std::isnan(delta) || delta == ZuLength(m_markerShift))
        return;
    const ZuLength change = delta - ZuLength(m_markerShift);
    m_markerShift = delta;
    shiftOutsideMarker(change);
}

} // namespace GyrEngine
