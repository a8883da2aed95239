#include "areas/kinds/BeforeFloatReferenceArea.h"

#include "areas/kinds/BeforeFloatArea.h"
#include "common/ZuNames.h"
#include "engine/ProgressItem.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using Item = ProgressItem::ItemType;

namespace {

// A second area of the same kind directly after the first waits for the next page.
int numberAfterTwin(const Area& area, int parentNumber)
{
    const auto* previous = ZuCommonNS::zu_cast<Area>(area.getPreviousSibling());
    return previous && previous->getAreaName() == area.getAreaName() ? parentNumber + 1 : parentNumber;
}

} // namespace

BeforeFloatReferenceArea::BeforeFloatReferenceArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : FlowReferenceArea(document, generatedBy)
{
}

ZuName BeforeFloatReferenceArea::getAreaName() const
{
    return name::BeforeFloatRef;
}

int BeforeFloatReferenceArea::getPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberAfterTwin(*this, parent->getPageNumber()) : 0;
}

int BeforeFloatReferenceArea::getAbsPageNumber() const
{
    const Area* parent = getParentArea();
    return parent ? numberAfterTwin(*this, parent->getAbsPageNumber()) : 0;
}

void BeforeFloatReferenceArea::finish()
{
    BeforeFloatReferenceArea::refinish();
    FlowReferenceArea::finish();
}

// The area is exactly as tall as its floats: the first one starts at the top.
void BeforeFloatReferenceArea::refinish()
{
    if (auto* first = ZuCommonNS::zu_cast<BeforeFloatArea>(getFirstChildArea())) {
        first->setPositionRange(QmLengthRange::fixed(0.0f));
        BlockProgressItem(this, Item::Open).recalcContentAmount();
        setBPDimRange(m_contentAmount);
    } else {
        m_contentAmount = QmLengthRange::fixed(0.0f);
        setBPDimRange(QmLengthRange::fixed(0.0f));
    }
    Area::refinish();
}

} // namespace GyrEngine
