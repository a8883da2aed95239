// fo:retrieve-marker: choosing a marker of its class for the page being formatted, and formatting the marker's
// content in its place.
#include "fotree/elements/FORetrieveMarker.h"

#include "areas/PageViewportArea.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "fotree/FOMarker.h"
#include "fotree/MarkerList.h"
#include "fotree/TextFO.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "properties/TrueKeyword.h"
#include "text/QmBidiManager.h"

#include <climits>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The choice among the markers of a class on one page: the position, the boundary and the page.
class MarkerChoice
{
public:
    MarkerChoice(ZuName position, ZuName boundary, int page, bool blankPage, int sequenceFirstPage)
        : m_position(position), m_boundary(boundary), m_page(page), m_blankPage(blankPage),
          m_sequenceFirstPage(sequenceFirstPage)
    {
    }

    // Tries the markers that touch this page first and falls back to earlier ones only when that
    // finds nothing, so a marker that has already ended cannot displace one still in force.
    FOMarker* choose(const std::vector<MarkerList::Entry>& markers) const
    {
        if (FOMarker* onThisPage = firstPass(markers))
            return onThisPage;
        // The page boundary forbids looking back, so an unsuccessful first pass is final here.
        if (m_boundary == name::page)
            return nullptr;
        return secondPass(markers);
    }

private:
    static int lastPageOf(const FOMarker* marker)
    {
        // A last page of 0 is read as an object that has not ended. With first page 3 and last
        // page 0, page 7 satisfies 3 <= 7 <= INT_MAX, so the marker still carries over; a literal
        // 0 would make it look finished before every page.
        return marker->getLastPage() == 0 ? INT_MAX : marker->getLastPage();
    }

    bool considered(const FOMarker* marker) const
    {
        const int last = lastPageOf(marker);
        if (!marker->checkConditionalMarker(m_page, marker->getFirstPage(), last))
            return false;
        // With the page-sequence boundary, a marker counts if its object reaches into the
        // sequence, even when it began earlier. For a sequence starting on page 5, last page 4 is
        // rejected and last page 5 is kept.
        return m_boundary != name::page_sequence || last >= m_sequenceFirstPage;
    }

    // The markers on this page, or one carried over from an earlier page.
    FOMarker* firstPass(const std::vector<MarkerList::Entry>& markers) const
    {
        // The two are kept apart so that a marker meeting the position on this page beats a
        // carried-over one wherever they stand in the list.
        FOMarker* candidate = nullptr;
        FOMarker* carryOver = nullptr;
        for (const MarkerList::Entry& entry : markers) {
            FOMarker* marker = entry.marker.get();
            if (!considered(marker))
                continue;
            const int first = marker->getFirstPage();
            const int last = lastPageOf(marker);
            switch (m_position) {
            case name::first_including_carryover:
                // The first entry that covers the page wins, so list order decides. On a blank
                // page carry-over is ruled out, and only a marker starting on that very page
                // qualifies.
                if (first == m_page || (first <= m_page && m_page <= last && !m_blankPage))
                    return marker;
                break;
            case name::last_starting_within_page:
                // No early return: later entries overwrite earlier ones, which is what makes the
                // result the last one. On page 5, markers covering 3-6, 5-5 and 5-7 leave 5-7 as
                // the candidate.
                if (first == m_page)
                    candidate = marker;
                else if (first < m_page && m_page <= last && !m_blankPage)
                    carryOver = marker;
                break;
            case name::last_ending_within_page:
                // A marker that has not ended has INT_MAX as its last page, so it can only be the
                // carry-over here. One that starts on this page and runs past it is a carry-over
                // too, hence first <= m_page.
                if (last == m_page)
                    candidate = marker;
                else if (first <= m_page && m_page < last && !m_blankPage)
                    carryOver = marker;
                break;
            default: // first-starting-within-page
                if (first == m_page)
                    return marker;
                // Only the first carry-over is kept, and the loop goes on because a later entry
                // may still start here. On page 5, entries 3-5, 4-6 and 5-5 return the third;
                // without it, the first.
                if (!carryOver && first < m_page && m_page <= last && !m_blankPage)
                    carryOver = marker;
                break;
            }
        }
        return candidate ? candidate : carryOver;
    }

    // The latest marker that ended (started) before this page.
    FOMarker* secondPass(const std::vector<MarkerList::Entry>& markers) const
    {
        // Latest means last in list order: page numbers decide only whether an entry qualifies,
        // and are not compared between entries.
        FOMarker* latest = nullptr;
        for (const MarkerList::Entry& entry : markers) {
            FOMarker* marker = entry.marker.get();
            if (!considered(marker))
                continue;
            const bool before = m_position == name::last_ending_within_page ? lastPageOf(marker) < m_page
                                                                            : marker->getFirstPage() < m_page;
            if (before)
                latest = marker;
        }
        return latest;
    }

    ZuName m_position;
    ZuName m_boundary;
    int m_page;
    bool m_blankPage;
    int m_sequenceFirstPage;
};

// Whether `fo` lies in the content of a marker of `className` (a retrieval there would retrieve itself).
bool insideMarkerOfClass(const FObject* fo, ZuName className)
{
    // The walk starts at the parent and goes up to the root. Because a marker stands under its
    // retriever while it is formatted, the walk also passes through outer retrievals and finds a
    // class that comes back indirectly, as when A retrieves B and B's content asks for A.
    for (const FObject* o = fo->getParentFO(); o; o = o->getParentFO())
        if (const auto* marker = zu_cast<FOMarker>(o); marker && marker->getClassName() == className)
            return true;
    return false;
}

// While a marker's content is formatted for a retriever: the marker stands under the retriever, with a bidi
// manager of its own. Everything is put back when the guard goes, by whatever way formatting ends.
class MarkerPlacement
{
public:
    // Parent and next sibling must be read before appendChild moves the marker, since afterwards
    // its old position could no longer be found.
    MarkerPlacement(FObject* retriever, FOMarker* marker)
        : m_retriever(retriever), m_marker(marker), m_parent(marker->getParentNode()),
          m_nextSibling(marker->getNextSibling())
    {
        m_marker->setBeingRetrieved(true);
        m_retriever->appendChild(m_marker.get());
        m_savedBidiManager = Bidi::pushResetEmbedLevel2(m_marker.get());
    }

    ~MarkerPlacement()
    {
        // A marker that had a parent returns in front of its old next sibling; one that had none
        // is only taken out from under the retriever.
        if (m_parent)
            m_parent->insertBefore(m_marker.get(), m_nextSibling.get());
        else if (ZuCommonNS::ZuNode* holder = m_marker->getParentNode())
            holder->removeChild(m_marker.get());
        m_marker->setBeingRetrieved(false);
        // Formatting had been pointed into the marker's content. It is set back to the retriever
        // so that the run continues from there and not from the marker's old place.
        if (FContext* context = m_retriever->getFContext())
            context->setNextFO(m_retriever, true);
        Bidi::popResetEmbedLevel2(m_marker.get(), std::move(m_savedBidiManager));
    }

    // A copy would undo the same placement a second time.
    MarkerPlacement(const MarkerPlacement&) = delete;
    MarkerPlacement& operator=(const MarkerPlacement&) = delete;

private:
    // A plain pointer, used again in the destructor: the retriever must outlive the guard.
    FObject* m_retriever;
    ZuPtr<FOMarker> m_marker;
    ZuPtr<ZuCommonNS::ZuNode> m_parent;
    ZuPtr<ZuCommonNS::ZuNode> m_nextSibling;
    ZuPtr<GyrText::QmBidiManager> m_savedBidiManager;
};

} // namespace

FORetrieveMarker::FORetrieveMarker(ZuDocument* document) : FOElement(document, name::ns_fo, name::retrieve_marker) {}

FOMarker* FORetrieveMarker::chooseMarker() const
{
    FContext* context = getFContext();
    if (!context || !context->m_markers || !context->m_currentPage)
        return nullptr;
    const ZuName className = nameOfValue(getComputedProperty(fp::retrieve_class_name));
    // Content that retrieves its own class would format itself for ever.
    if (insideMarkerOfClass(this, className))
        return nullptr;
    const auto* sequence = zu_cast<FOPageSequence>(context->m_currentPageSequence);
    const MarkerChoice choice(getComputedProperty(fp::retrieve_position).getNameValue(),
                              getComputedProperty(fp::retrieve_boundary).getNameValue(),
                              context->m_currentPage->getAbsPageNumber(), context->m_currentPage->isBlankPage(),
                              sequence ? sequence->m_firstAbsPageNumber : 0);
    // If the choice falls on a marker already being retrieved, the result is null; no other marker
    // is tried in its place.
    FOMarker* chosen = choice.choose(context->m_markers->ofClass(className));
    // Nor may content retrieved from a marker retrieve that marker again.
    return chosen && !chosen->isBeingRetrieved() ? chosen : nullptr;
}

FObject* FORetrieveMarker::firstChildToFormat(const FOMarker* marker)
{
    FContext* context = marker->getFContext();
    const Area* current = context ? context->m_currentArea.get() : nullptr;
    FObject* first = marker->getFirstChildFO();
    const FObject* generator = current ? current->getFObject() : nullptr;
    // Inside an inline area, or an area generated by a block that is not CSS, the content is taken
    // from its very first child, leading white space included.
    if ((current && current->isInline()) || (generator && !generator->isCSS() && generator->getFOName() == name::block))
        return first;
    // Elsewhere leading white space is skipped before judging the content: white space followed by
    // a block yields the block, white space followed by other text yields null, and white space
    // alone yields null as well.
    while (first && FOMarker::isWhiteSpaceText(first))
        first = first->getNextSiblingFO();
    if (first && (first->isInline() || zu_cast<TextFO>(first)))
        return nullptr;
    return first;
}

void FORetrieveMarker::formatMarkerContent(FObject* retriever, FOMarker* marker, FObject* first)
{
    FContext* context = retriever->getFContext();
    if (!context || !first)
        return;
    // The placement must come before the first formatting step, so that the content already sees
    // the retriever as its ancestor, and it must last until the loop ends.
    MarkerPlacement placement(retriever, marker);
    context->setNextFO(first, false);
    // The body is empty because each call does one step itself; the loop ends when it reports
    // nothing more to do for the marker.
    while (context->nextFormatting(marker)) {
    }
}

void FORetrieveMarker::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    FOMarker* marker = chooseMarker();
    FObject* first = marker ? firstChildToFormat(marker) : nullptr;
    if (!first)
        return;
    retrieve(this, marker, first);
}

void FORetrieveMarker::retrieve(FObject* retriever, FOMarker* marker, FObject* first)
{
    // The content takes the retriever's direction; whether it runs vertically stays the marker's own.
    constexpr auto reversed = static_cast<std::uint8_t>(ZuWritingMode::rl_tb);
    const auto own = static_cast<std::uint8_t>(marker->getWritingMode());
    const auto retrievers = static_cast<std::uint8_t>(retriever->getWritingMode());
    // Only the bits of rl_tb are replaced, the rest stay. They are overwritten on each retrieval,
    // so a direction taken from an earlier retriever does not linger.
    marker->setWritingMode(static_cast<ZuWritingMode>((own & ~reversed) | (retrievers & reversed)));
    // The guard has to stay alive during formatMarkerContent, because its destructor clears the
    // context's current marker.
    SuppressDuplicateMarkerContents guard(retriever, marker);
    if (!guard)
        return;
    formatMarkerContent(retriever, marker, first);
}

// --- Duplicate suppression.

SuppressDuplicateMarkerContents::SuppressDuplicateMarkerContents(FObject* retriever, FObject* marker)
{
    FContext* context = retriever ? retriever->getFContext() : nullptr;
    if (!context ||
        !isTrueKeyword(retriever->getComputedProperty(fp::suppress_duplicate_marker_contents).getNameValue())) {
        // Without suppression the guard is non-empty, so retrieval goes ahead, while m_suppressing
        // stays null and the destructor leaves the context alone.
        m_retriever = retriever;
        return;
    }
    Area* current = context->m_currentArea.get();
    Area* last = current ? current->getLastChildArea() : nullptr;
    // Searches backwards for the nearest area that records a marker. Only that one is compared: if
    // it belongs to another marker, an older area of this marker does not stop the retrieval.
    Area* retrieved = last;
    while (retrieved && !retrieved->getMarker())
        retrieved = retrieved->getPreviousSiblingArea();
    if (retrieved && retrieved->getMarker() == marker) {
        // The same marker's content ends the area already: what came after it goes, and nothing is retrieved.
        while (Area* after = retrieved->getNextSiblingArea())
            context->removeArea(after);
        // m_retriever is still null here, which makes the guard test false and retrieve() return
        // early.
        return;
    }
    context->m_currentMarker = marker;
    m_suppressing = marker;
    m_retriever = retriever;
}

SuppressDuplicateMarkerContents::~SuppressDuplicateMarkerContents()
{
    if (!m_suppressing)
        return;
    if (FContext* context = m_retriever->getFContext())
        context->m_currentMarker = nullptr;
}

} // namespace GyrEngine
