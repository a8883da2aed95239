// Provisional: page viewports, until stacking and page making are written: pages are unnumbered.
#include "areas/PageViewportArea.h"
#include "fotree/FObject.h"
#include "traits/QmCompoundRect.h"

namespace GyrEngine {

// Both arguments go straight to the base class; the constructor adds no state of its own.
PageViewportArea::PageViewportArea(ZuCommonNS::ZuDocument* document, FObject* generatedBy)
    : AbsoluteViewportArea(document, generatedBy)
{
}

PageViewportArea::~PageViewportArea() = default;

ZuName PageViewportArea::getAreaName() const
{
    return {};
}

// Empty braces for an int give 0, so the page number is 0 for every page.
int PageViewportArea::getPageNumber() const
{
    return {};
}

int PageViewportArea::getAbsPageNumber() const
{
    return {};
}

// The number passed in is not kept: this call returns 0, and getAbsPageNumber answers 0 afterwards
// as well.
int PageViewportArea::setAbsPageNumber(int)
{
    return {};
}

void PageViewportArea::setFOPageMaster(FObject*) {}

UnicodeString PageViewportArea::getFormattedPageNumber(UnicodeString*, UnicodeString*, int*, PageNumberType, int,
                                                       int) const
{
    return {};
}

UnicodeString PageViewportArea::getFormat() const
{
    return {};
}

bool PageViewportArea::getOutputVolumeBreak() const
{
    return {};
}

UnicodeString PageViewportArea::getOutputVolumeFilename() const
{
    return {};
}

void PageViewportArea::begin() {}

void PageViewportArea::finish() {}

// False both before and after finish(), which records nothing, so a caller must not wait for this
// to turn true.
bool PageViewportArea::isFinished() const
{
    return {};
}

ZuPtr<Area> PageViewportArea::clone(bool) const
{
    return {};
}

void PageViewportArea::remakePage(FObject*) {}

void PageViewportArea::holdObject(ZuCommonNS::ZuRCObject*) {}

} // namespace GyrEngine
