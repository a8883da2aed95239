// The graphic viewport: its dimensions as the object gives them, and an outside list-marker image.
#include "graphics/GraphicViewportArea.h"

#include "areas/AreaFlags.h"
#include "areas/LineArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "css/CssAreaQueries.h"
#include "fotree/FObject.h"
#include "graphics/GraphicArea.h"
#include "properties/FPNames.h"
#include "traits/QmBackground.h"

namespace GyrEngine {

using namespace ZuCommonNS;

GraphicViewportArea::GraphicViewportArea(ZuDocument* document, FObject* generatedBy)
    : InlineViewportArea(document, generatedBy)
{
}

ZuName GraphicViewportArea::getAreaName() const
{
    return name::GraphicViewport;
}

void GraphicViewportArea::begin()
{
    InlineArea::begin();
    if (FObject* fo = getFObject()) {
        // The ranges stay unresolved: an auto dimension is open until the image gives it its size.
        const Area* context = isCSS() ? getContainingLineArea() : nullptr;
        // Only a CSS object gets the containing line as context for its computed values. Without a
        // formatting object the ranges stay as they were.
        setBPDimRange(QmLengthRange(fo->getComputedProperty(fp::block_progression_dimension, context)));
        setIPDimRange(QmLengthRange(fo->getComputedProperty(fp::inline_progression_dimension, context)));
    }
    m_baselineAfter = 0.0f;
    // Only layer 0 is tested: without an image there, initGraphicImage() is not called.
    if (hasFlag(AreaFlag::Background))
        if (QmBackground* background = getBackground(); background && background->getGraphicImage(0))
            background->initGraphicImage();
}

// The order matters: the ranges are normalized and written back first, because the marker step
// reads the width from the area, and the line receives the viewport only after that step may have
// set the width to zero.
void GraphicViewportArea::finish()
{
    QmLengthRange ip = getStoredIPDimRange();
    QmLengthRange bp = getStoredBPDimRange();
    ip.normalizeZeroDefault();
    bp.normalizeZeroDefault();
    setIPDimRange(ip);
    setBPDimRange(bp);
    // An outside marker image hangs before the line start and takes no room on the line.
    const FObject* fo = getFObject();
    if (fo && fo->isCSS() && isMarkerPseudoElement(fo) &&
        fo->getComputedProperty(fp::list_style_position).getNameValue() == name::outside)
        if (auto* graphic = zu_cast<GraphicArea>(getFirstChild())) {
            // The child is moved before the width is cleared, since the offset is taken from that
            // width. A marker 12 wide goes to -12 from the start side, in a viewport that is then
            // 0 wide.
            graphic->setPosition(QmSide(QmSide_start), -getIPDimRange().value);
            setIPDimRange(QmLengthRange::fixed(0.0f));
        }
    if (LineArea* line = getContainingLineArea())
        line->addContentItem(this);
    InlineArea::finish();
}

// The scale factors belong to this class, so they are carried over here after InlineArea has made
// the copy.
ZuPtr<Area> GraphicViewportArea::clone(bool deep) const
{
    ZuPtr<Area> copy = InlineArea::clone(deep);
    if (auto* viewport = zu_cast<GraphicViewportArea>(copy.get()))
        viewport->setScales(m_horizontalScale, m_verticalScale);
    return copy;
}

// For an area that is not a graphic viewport the answer is false and both outputs stay untouched,
// so the caller must test the result or set defaults first.
bool TextArea::graphicScalingFactors(const Area* area, float& horizontal, float& vertical)
{
    const auto* viewport = zu_cast<GraphicViewportArea>(area);
    if (!viewport)
        return false;
    horizontal = viewport->getHorizontalScale();
    vertical = viewport->getVerticalScale();
    return true;
}

} // namespace GyrEngine
