// PageViewportArea: one page, its numbers, the traits the host reads, its background, and when it may be handed
// out. RegionViewportArea: the region and flow a region viewport stands for.
#include "areas/PageViewportArea.h"

#include "areas/AreaRoot.h"
#include "areas/RegionViewportArea.h"
#include "common/ZuColor.h"
#include "common/ZuMutex.h"
#include "common/ZuNames.h"
#include "css/XcssPseudoElement.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "properties/FPNames.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

using namespace ZuCommonNS;

namespace {

// Takes the keyword form of a value; the page's yes-or-no properties are all read through here.
bool isTrue(const ZuValue& value)
{
    return isTrueKeyword(value.getNameValue());
}

// An image value that names nothing.
bool isNoImage(const ZuValue& value)
{
    // A null, an empty or "none" name and an empty string all count as no image, so remakePage()
    // stops before it writes image traits.
    if (value.isNull())
        return true;
    if (value.isName())
        return value.getNameValue().isEmpty() || value.getNameValue() == name::none;
    return value.isString() && value.getStringValue().isEmpty();
}

} // namespace

PageViewportArea::PageViewportArea(ZuDocument* document, FObject* generatedBy)
    : AbsoluteViewportArea(document, generatedBy)
{
}

PageViewportArea::~PageViewportArea() = default;

ZuName PageViewportArea::getAreaName() const
{
    return name::PageViewport;
}

// --- Numbers. An unset number follows the previous page's.

int PageViewportArea::getPageNumber() const
{
    // Zero stands for unset. The call goes back page by page to the nearest one with a number: two
    // unset pages after page 5 make this one 7. With none set, the first page is 1.
    if (m_pageNumber != 0)
        return m_pageNumber;
    const Area* previous = zu_cast<Area>(getPreviousSibling());
    return previous ? previous->getPageNumber() + 1 : 1;
}

int PageViewportArea::getAbsPageNumber() const
{
    if (m_absPageNumber != 0)
        return m_absPageNumber;
    const Area* previous = zu_cast<Area>(getPreviousSibling());
    return previous ? previous->getAbsPageNumber() + 1 : 1;
}

// Returns the stored number, not the one worked out from earlier pages, so a caller can put it
// back afterwards. Setting 0 makes the page follow its predecessor again.
int PageViewportArea::setAbsPageNumber(int number)
{
    const int old = m_absPageNumber;
    m_absPageNumber = number;
    return old;
}

void PageViewportArea::setFOPageMaster(FObject* master)
{
    m_pageMaster = master;
}

// Chooses the number by type, adjusts it by offset and total, and formats it with the page's
// traits. The three pointers are optional results, and they are filled even when there is no
// formatter and the returned string is empty.
UnicodeString PageViewportArea::getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* number,
                                                       PageNumberType type, int offset, int total) const
{
    int n = 0;
    switch (type) {
    case PAGE_NUMBER:
        n = getPageNumber();
        break;
    case ABS_PAGE_NUMBER:
        n = getAbsPageNumber();
        break;
    case PENDING_PAGE_ESTIMATE:
        // The lead is a static value shared by all pages, added to this page's own number.
        n = getPageNumber() + s_pendingPageEstimateAhead;
        break;
    case COLUMN_NUMBER: {
        const int column = getColumnNumber();
        const int count = getColumnCount();
        // Column numbers run on over pages, so they are brought back into the count: column 5 of a
        // three-column set is 2. No column or no count gives 0.
        n = column == 0 || count <= 0 ? 0 : ((column - 1) % count) + 1;
        break;
    }
    case FOOTNOTE_NUMBER:
        n = getFootnoteNumber();
        break;
    default:
        break;
    }
    n = adjustPageNumber(n, offset, total);

    if (number)
        *number = n;
    if (prefix)
        *prefix = getTrait(fp::page_number_prefix).toString();
    if (suffix)
        *suffix = getTrait(fp::page_number_suffix).toString();
    Formatter* formatter = getFormatter();
    if (!formatter)
        return UnicodeString();
    // Folios are written in the root locale, whatever the page's language.
    return formatter->formatNumber(n, getTrait(fp::format).toString(), getTrait(fp::grouping_separator).toString(),
                                   getTrait(fp::grouping_size).getIntegerValue(), ZuLang(icu::Locale("")),
                                   getTrait(fp::letter_value).getNameValue());
}

int PageViewportArea::adjustPageNumber(int n, int offset, int total)
{
    // A negative offset is added by its size and the total is ignored: page 5 with -2 gives 7.
    if (offset < 0)
        return n - offset;
    // Counts down. With a total of 10, page 3 gives 7 and page 10 gives 0. With an offset as well,
    // the total cancels out and the result is offset - n + 1, so page 3 with offset 10 gives 8.
    if (total >= 1) {
        n = total - n;
        if (offset != 0)
            n += (offset - total) + 1;
        return n;
    }
    // Counts up from the offset, which itself becomes 1: page 7 with offset 5 gives 3.
    return offset != 0 ? n - offset + 1 : n;
}

UnicodeString PageViewportArea::getFormat() const
{
    return getTrait(fp::format).toString();
}

bool PageViewportArea::getOutputVolumeBreak() const
{
    return isTrue(getTrait(fp::output_volume_break));
}

UnicodeString PageViewportArea::getOutputVolumeFilename() const
{
    return getTrait(fp::output_volume_filename).toString();
}

// --- Lifecycle.

void PageViewportArea::begin()
{
    FObject* fo = getFObject();
    FObject* background = fo;
    // The page master supplies the background in CSS, or when it specifies one itself; otherwise
    // the page's own object does.
    if (m_pageMaster && (isCSS() || m_pageMaster->hasFlag(FOFlag::BackgroundSpecified)))
        background = m_pageMaster.get();
    if (background)
        remakePage(background);
    if (FContext* context = getFContext()) {
        if (!context->m_documentTitle.isEmpty())
            setAttributeNS({}, name::title, ZuValue(context->m_documentTitle));
        if (!context->m_documentInfo.isNull())
            setAttributeNS({}, name::document_info, context->m_documentInfo);
    }
    AbsoluteViewportArea::begin();
    // This flag has to be set before the comparison below, which reads it on both pages.
    if (fo && isTrue(fo->getComputedProperty(fp::page_range, nullptr)))
        setFlag2(AreaFlag2::PageRangeListed);
    const Area* previous = zu_cast<Area>(getPreviousSibling());
    // The first page has nothing before it and gets neither flag. A change of page range is noted
    // only where the generating object changes too.
    if (previous && previous->getFObject() != fo) {
        setFlag2(AreaFlag2::PageSequenceChanged);
        if (previous->hasFlag2(AreaFlag2::PageRangeListed) != hasFlag2(AreaFlag2::PageRangeListed))
            setFlag2(AreaFlag2::PageRangeChanged);
    }
}

// Copies the background of `master` into traits of this page. An invalid or "none" colour writes
// no trait, and without an image the repeat, position and attachment are not copied either.
void PageViewportArea::remakePage(FObject* master)
{
    const ZuColor color =
        ZuValue(master->getComputedProperty(fp::background_color, nullptr, master, 0)).getColorValue();
    if (!color.isInvalid() && !color.isNone())
        setTrait(fp::background_color, ZuValue(color));
    const ZuValue image = master->getComputedProperty(fp::background_image, nullptr, master, 0);
    if (isNoImage(image))
        return;
    for (FPName trait : {fp::background_repeat, fp::background_position_horizontal, fp::background_position_vertical,
                         fp::background_attachment})
        setTrait(trait, master->getComputedProperty(trait, nullptr, master, 0));
    // A string that is plain text or already a URI is kept as it is; any other value is turned
    // into text and marked as a URI.
    const bool uriOrText =
        image.isString() && (image.getUnit() == ZuUnitType::none || image.getUnit() == ZuUnitType::uri);
    setTrait(fp::background_image, uriOrText ? image : ZuValue(image.toString(), ZuUnitType::uri));
    // The background object is made again from the new traits.
    clearFlag(AreaFlag::Background);
}

// Settles whether a new output volume starts at this page and stores the answer as a plain true or
// false trait.
void PageViewportArea::finish()
{
    FContext* context = getFContext();
    const bool volumeBreak = isTrue(getTrait(fp::output_volume_break));
    setTrait(fp::output_volume_break, ZuValue(ZuName(volumeBreak ? name::true_ : name::false_)));
    if (volumeBreak) {
        // This page is the first of its volume, so the count starts at 1 and the automatic limit
        // below is measured from a requested break as well.
        if (context)
            context->m_volumePageCount = 1;
    } else if (context) {
        const Formatter* formatter = getFormatter();
        const int perVolume = formatter ? formatter->getPagesPerVolume() : 0;
        // A limit of 1 breaks at every page. With a limit of 10 the break comes when the count
        // stands at 11, and that page opens the next volume. A limit of 0 makes no automatic
        // breaks.
        if (perVolume == 1 || (perVolume >= 2 && context->m_volumePageCount > perVolume)) {
            setTrait(fp::output_volume_break, ZuValue(ZuName(name::true_)));
            context->m_volumePageCount = 1;
        }
    }
    setTrait(fp::output_volume_filename, getTrait(fp::output_volume_filename));
    AbsoluteViewportArea::finish();
}

// The order of the tests matters: the two flags decide at once, before the lock is taken, and
// areas that still wait outweigh the presence of a next page. Where the answer depends on the
// document, a page without a root is not finished.
bool PageViewportArea::isFinished() const
{
    if (hasFlag(AreaFlag::Unfinished))
        return false;
    if (hasFlag(AreaFlag::Loaded))
        return true;
    ZuScopedLock lock(&m_pendingAreaLock);
    const AreaRoot* root = getAreaRoot();
    // A page whose citations wait for later pages is done only with the document.
    if (hasUnfinishedAreas())
        return root && root->isFinished();
    // Once another page follows, this one cannot be the last, so the question about the master's
    // position does not arise.
    if (getNextSibling())
        return true;
    // The newest page of a CSS last-page master may still turn out not to be the last.
    if (const auto* master = zu_cast<XcssPageMaster>(m_pageMaster.get())) {
        const ZuName position = master->getPagePosition();
        if (position == name::last || position == name::only)
            return root && root->isFinished();
    }
    return true;
}

// The stored numbers are copied, not the computed ones: a copy of an unnumbered page takes its
// number from whatever page precedes the copy.
ZuPtr<Area> PageViewportArea::clone(bool deep) const
{
    ZuPtr<Area> copy = AbsoluteViewportArea::clone(deep);
    if (auto* page = zu_cast<PageViewportArea>(copy.get())) {
        page->m_pageNumber = m_pageNumber;
        page->m_absPageNumber = m_absPageNumber;
        page->m_pageMaster = m_pageMaster;
        page->m_blankPage = m_blankPage;
        page->m_contentPage = m_contentPage;
    }
    return copy;
}

// --- RegionViewportArea.

ZuName RegionViewportArea::getAreaName() const
{
    return name::RegionViewport;
}

// Records the region and writes its name as a trait. Passing null clears the pointer but leaves
// traits written earlier in place.
void RegionViewportArea::setFORegion(FObject* region)
{
    m_foRegion = region;
    if (!region)
        return;
    setTrait(fp::region, ZuValue(ZuName(region->getFOName())));
    const FContext* context = getFContext();
    // Without current conditions no trait is written; otherwise their names are joined with single
    // spaces, in the order the context holds them.
    if (!context || context->m_currentConditions.empty())
        return;
    UnicodeString conditions;
    for (ZuName condition : context->m_currentConditions) {
        if (!conditions.isEmpty())
            conditions += u' ';
        conditions += condition.toString();
    }
    setTrait(fp::page_master_conditions, ZuValue(conditions));
}

// As with the region, null clears the pointer and leaves the trait alone.
void RegionViewportArea::setFOFlow(FObject* flow)
{
    m_foFlow = flow;
    if (flow)
        setTrait(fp::flow, ZuValue(ZuName(flow->getFOName())));
}

// Searches the unbroken run of region viewports, beginning with `from` itself, in the given
// direction. The first sibling of another kind ends the search with null, even if a match stands
// beyond it. Regions are compared by identity, not by name.
RegionViewportArea* RegionViewportArea::findInRun(Area* from, const FObject* region, Towards towards)
{
    for (Area* a = from; a; a = towards == Towards::Next ? a->getNextSiblingArea() : a->getPreviousSiblingArea()) {
        auto* viewport = zu_cast<RegionViewportArea>(a);
        if (!viewport)
            return nullptr;
        if (viewport->getFORegion() == region)
            return viewport;
    }
    return nullptr;
}

} // namespace GyrEngine
