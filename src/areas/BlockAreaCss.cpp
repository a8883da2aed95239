// BlockArea: the sizing of CSS block boxes. Width and height come from the computed inline- and
// block-progression-dimension (where the cascade writes width, height and their limits), border-box sizing takes
// border and padding out of them, automatic start and end margins share the free inline room, and a box of open
// height grows with its content within its minimum and maximum. XSL-FO blocks skip all of it.
#include "areas/AreaFlags.h"
#include "areas/BlockArea.h"
#include "areas/BoxSizing.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"
#include "fotree/FObject.h"
#include "pagination/PaginationValues.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

#include <cmath>

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isSet(ZuLength length)
{
    return !std::isnan(length);
}

bool isAuto(const FObject* fo, FPName property, const Area* area)
{
    return fo->getComputedProperty(property, area).getNameValue() == name::auto_;
}

void addTo(ZuLength& indent, ZuLength by)
{
    if (isSet(indent))
        indent += by;
}

} // namespace

// A viewport reads its width from the block-progression property when exactly one, or all three, of its own writing
// mode, its element's and its element's quarter turn are vertical.
std::pair<FPName, FPName> BlockArea::cssDimensionProperties(const FObject* fo) const
{
    const std::pair<FPName, FPName> plain{fp::inline_progression_dimension, fp::block_progression_dimension};
    if (!isViewportArea())
        return plain;
    const int orientation = normalizeReferenceOrientation(
        fo->getComputedProperty(fp::reference_orientation, getParentArea()).getIntegerValue());
    const int vertical = int(isVerticalWritingMode()) + int(ZuCommonNS::isVertical(fo->getWritingMode())) +
                         int(orientation == 90 || orientation == 270);
    if (vertical == 1 || vertical == 3)
        return {plain.second, plain.first};
    return plain;
}

QmLengthRange BlockArea::cssGivenHeight(const FObject* fo) const
{
    QmLengthRange bp(fo->getComputedProperty(cssDimensionProperties(fo).second, getParentArea()));
    if (hasFlag2(AreaFlag2::BorderBox))
        takeOutBorderAndPadding(bp, getBorderPlusPadding(QmSide(QmSide_after)) +
                                        getBorderPlusPadding(QmSide(QmSide_before)));
    return bp;
}

void BlockArea::beginCssBox(FObject* fo)
{
    if (isSet(getStoredIPDimRange().value))
        return;
    const FPName widthProperty = cssDimensionProperties(fo).first;
    const Area* parent = getParentArea();
    const bool borderBox = hasFlag2(AreaFlag2::BorderBox);

    QmLengthRange ip(fo->getComputedProperty(widthProperty, parent));
    if (borderBox)
        takeOutBorderAndPadding(ip,
                                getBorderPlusPadding(QmSide(QmSide_start)) + getBorderPlusPadding(QmSide(QmSide_end)));
    setIPDimRange(ip);
    const bool resolves = isSet(ip.value) || (isSet(ip.maximum) && !(parent && parent->isFloat()));
    if (resolves) {
        setFlag(AreaFlag::FixedIPDim);
        resolveAutomaticMargins(fo, ip);
    }

    QmLengthRange bp = cssGivenHeight(fo);
    if (isTableRelated() && !isSet(bp.value) && isSet(bp.minimum))
        bp.toLargerEachValue(QmLengthRange::fixed(bp.minimum));
    setBPDimRange(bp);
    if (isSet(bp.value))
        setFlag(AreaFlag::FixedBPDim);
    if (hasFlag(AreaFlag::Background) && (hasFlag(AreaFlag::FixedBPDim) || hasFlag(AreaFlag::FixedIPDim)))
        if (QmBackground* background = getBackground(); background && background->getGraphicImage(0))
            background->initGraphicImage();
}

// The free inline room of a box of given width goes to its automatic margins, or to the end when none is automatic
// or the box is wider than its reference area. The element's computed indents follow.
void BlockArea::resolveAutomaticMargins(FObject* fo, const QmLengthRange& ip)
{
    const Area* reference = getContainingReferenceArea();
    if (!reference)
        return;
    const bool swapped = reference->isBpIpSwapped();
    const FObject* referenceFO = reference->getFObject();
    const bool specified = referenceFO && (swapped ? referenceFO->isBPDimSpecified() : referenceFO->isIPDimSpecified());
    const bool fit = reference->isFitInnerContents();
    const Area* above = reference->getParentArea();
    bool resolve = false;
    if ((above && above->getAreaName() == name::ColumnRef) || (!fit && specified) ||
        reference->getAreaName() == name::RegionRef || reference->getAreaName() == name::PageRegionRef) {
        resolve = true;
    } else if (swapped) {
        // Across turned content the end indent is left open.
        m_endIndent = ZuLength::autoLength();
        fo->setComputedProperty(fp::end_indent, ZuValue(ZuLength::autoLength()));
        return;
    } else if (!fit && above && above->getAreaName() == name::BlockViewport) {
        const Area* aroundViewport = above->getParentArea();
        resolve = !(aroundViewport && aroundViewport->isFitInnerContents());
    }
    if (!resolve)
        return;

    const ZuLength room = reference->getIPDimRange().value;
    const ZuLength width = isSet(ip.optimum) ? ip.optimum : ip.maximum;
    if (!isSet(room) || !isSet(width))
        return;
    const Area* parent = getParentArea();
    const bool autoStart = isAuto(fo, fp::space_start, parent);
    const bool autoEnd = !autoStart || isAuto(fo, fp::space_end, parent);
    if (!isSet(m_endIndent))
        m_endIndent = autoStart && !autoEnd ? ZuLength(fo->getComputedProperty(fp::space_end, parent)) : ZuLength(0.0f);
    const ZuLength rest = room - width - m_endIndent - m_startIndent;
    bool startChanged = false, endChanged = false;
    if (rest < 0.0f || !autoStart) {
        addTo(m_endIndent, rest);
        endChanged = true;
    } else if (!autoEnd) {
        addTo(m_startIndent, rest);
        startChanged = true;
    } else {
        addTo(m_startIndent, rest * 0.5f);
        addTo(m_endIndent, rest * 0.5f);
        startChanged = endChanged = true;
    }
    if (startChanged)
        fo->setComputedProperty(fp::start_indent, ZuValue(m_startIndent));
    if (endChanged)
        fo->setComputedProperty(fp::end_indent, ZuValue(m_endIndent));
}

void BlockArea::refinish()
{
    FObject* fo = getFObject();
    if (!isCSS() || !fo)
        return;
    const Area* parent = getParentArea();
    const Area* reference = getContainingReferenceArea();

    // The automatic margins take up again what the box now leaves of its reference area.
    const ZuLength width = getIPDimRange().value;
    const ZuLength room = reference ? reference->getIPDimRange().value : ZuLength::autoLength();
    if (isSet(width) && isSet(m_startIndent) && isSet(m_endIndent) && isSet(room)) {
        const ZuLength rest = room - width - m_startIndent - m_endIndent;
        if (std::fabs(rest) > ZuLength::tolerance()) {
            const bool autoStart = isAuto(fo, fp::space_start, parent);
            const bool autoEnd = isAuto(fo, fp::space_end, parent);
            if (!autoStart) {
                m_endIndent += rest;
            } else if (!autoEnd) {
                m_startIndent += rest;
            } else {
                m_startIndent += rest * 0.5f;
                m_endIndent += rest * 0.5f;
            }
        }
    }

    // A later piece of a box whose height was given only for its first piece sizes to its content.
    if (isFinished() && hasFlag(AreaFlag::HasPrevious) && hasFlag(AreaFlag::FixedBPDim)) {
        const QmLengthRange height(fo->getComputedProperty(cssDimensionProperties(fo).second, parent));
        if (!isSet(height.value)) {
            setBPDimRange(height);
            clearFlag(AreaFlag::FixedBPDim);
        }
    }

    const auto* last = zu_cast<BlockArea>(getLastChildArea());
    QmLengthRange content = QmLengthRange::fixed(0.0f);
    if (last) {
        const QmLengthRange reach = BlockProgressItem(last, ProgressItem::ItemType::Close).getItemAmount();
        content = QmLengthRange(reach.value - m_openPosition.value, reach.minimum - m_openPosition.minimum,
                                reach.optimum - m_openPosition.optimum, reach.maximum - m_openPosition.maximum);
        content.normalize();
    }

    QmLengthRange bp = getStoredBPDimRange();
    if (!isSet(bp.value)) {
        if (!isSet(bp.minimum) && !isSet(bp.maximum))
            return;
        content.limitMinMaxValue(bp);
        setBPDimRange(content);
        setFlag(AreaFlag::FixedBPDim, isSet(content.value));
        bp = content;
    }
    // A box of given height grows with its content up to its maximum.
    const ZuLength given = bp.value;
    const ZuLength maximum = bp.maximum;
    if (!isSet(given) || (isSet(maximum) && !(maximum > given)))
        return;
    const ZuLength height = content.value;
    if (!last || height <= given) {
        bp.minimum = bp.optimum = bp.maximum = given;
    } else if (!isSet(maximum) || height <= maximum) {
        bp = QmLengthRange::fixed(height);
    } else {
        bp.value = bp.minimum = bp.optimum = maximum;
    }
    setBPDimRange(bp);
}

} // namespace GyrEngine
