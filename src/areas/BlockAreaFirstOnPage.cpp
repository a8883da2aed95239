// BlockArea: a block that asks to vanish when it would be the first content of its page.
#include "areas/BlockArea.h"
#include "common/ZuNames.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

bool isSuppressed(const Area* area)
{
    return isTrueKeyword(area->getTrait(fp::suppressed).getNameValue());
}

// Out-of-line areas that stand in a flow but are not content before a block.
bool isOutOfFlow(const Area* area)
{
    const ZuName kind = area->getAreaName();
    return kind == name::AbsoluteViewport || kind == name::FixedViewport || kind == name::FootnoteRef ||
           kind == name::BlockAnchor || area->isFloat();
}

} // namespace

void BlockArea::checkSuppressIfFirstOnPage()
{
    const FObject* fo = getFObject();
    if (fo && isTrueKeyword(fo->getComputedProperty(fp::suppress_if_first_on_page, getParentArea()).getNameValue()) &&
        isFirstOnPage())
        suppressIfFirstOnPage();
}

bool BlockArea::isFirstOnPage() const
{
    const FObject* fo = getFObject();
    if (!fo || (fo->getFOName() != name::block && fo->getFOName() != name::block_container))
        return false;

    // Walk back through what precedes the block on its page: `cur` is the node whose earlier siblings are looked
    // at, `up` the node from which the walk climbs when they run out.
    const Area* cur = this;
    const Area* up = this;
    for (;;) {
        const Area* previous = cur->getPreviousSiblingArea();
        if (previous) {
            if (isOutOfFlow(previous)) {
                cur = previous;
                continue;
            }
            // Earlier content counts unless it vanished itself.
            return isSuppressed(previous);
        }
        up = up->getParentArea();
        if (!up)
            return false;
        const ZuName kind = up->getAreaName();
        if (kind == name::RegionViewport || kind == name::MarginRegionViewport || kind == name::PageRegionViewport)
            return true;
        if (kind == name::TableCell) {
            // Cells stand side by side: the row's first cell stands for all of them.
            up = cur = up->getParentArea() ? up->getParentArea()->getFirstChildArea() : nullptr;
            if (!cur)
                return false;
            continue;
        }
        if (kind == name::TableRow || kind == name::SpanRef || kind == name::ColumnRef) {
            // Only a row, span or column that starts at the top of its parent continues the walk upward.
            if (ZuLength::nearlyZero(up->getPosition(QmSide(QmSide_before)))) {
                up = cur = up->getParentArea() ? up->getParentArea()->getFirstChildArea() : nullptr;
                if (!cur)
                    return false;
            } else {
                cur = up;
            }
            continue;
        }
        if (up->isInline() || isOutOfFlow(up))
            return false;
        if (isSuppressed(up))
            return true;
        cur = up;
        if (up->isFlowReferenceArea()) {
            // A continued flow piece that directly follows its earlier piece: look before the first of them.
            while (cur->hasFlag(AreaFlag::HasPrevious) && cur->getPreviousContinued() &&
                   cur->getPreviousContinued() == cur->getPreviousSiblingArea())
                cur = cur->getPreviousContinued();
            up = cur;
        }
    }
}

void BlockArea::suppressIfFirstOnPage()
{
    setTrait(fp::suppressed, ZuValue(ZuName(name::true_)));
    setFlag(AreaFlag::Hidden);
    setFlag(AreaFlag::Unbreakable);
    setFlag(AreaFlag::FixedBPDim);
    setBPDimRange(QmLengthRange::fixed(0.0f));

    if (FObject* fo = getFObject()) {
        fo->setFlag(FOFlag::MarginSpecified, false);
        const ZuValue zero(ZuLength(0.0f));
        const ZuValue none = ZuValue(ZuName(name::none));
        for (FPName length : {fp::padding_after, fp::padding_before, fp::space_after, fp::space_before,
                              fp::border_after_width, fp::border_before_width})
            fo->setComputedProperty(length, zero);
        fo->setComputedProperty(fp::border_after_style, none);
        fo->setComputedProperty(fp::border_before_style, none);
    }
    QmSpace zeroSpace;
    zeroSpace.range = QmLengthRange::fixed(0.0f);
    zeroSpace.init(QmSpace::SSNormal);
    m_spaceAfter = zeroSpace;
    m_spaceBefore = zeroSpace;
}

} // namespace GyrEngine
