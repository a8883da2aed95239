// fo:marker: registration in the run's marker list, the page and fragment information of marked objects, and the
// inheritance rule of content that is formatted at another place.
#include "fotree/FOMarker.h"

#include "areas/AreaFlags.h"
#include "areas/text/Bidi.h"
#include "common/ZuNames.h"
#include "common/ZuTokenizer.h"
#include "engine/FContext.h"
#include "fotree/MarkerList.h"
#include "fotree/TextFO.h"
#include "fotree/elements/FORetrieveMarker.h"
#include "pagination/FOPageSequence.h"
#include "properties/FPNames.h"
#include "text/QmBidiManager.h"

#include <unicode/uchar.h>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The bits of each keyword of the page-position condition.
int conditionBits(ZuName keyword)
{
    // An unknown keyword adds no bits, so `readCondition` passes over it; a value made up of
    // unknown keywords alone ends as AnyPage there.
    switch (keyword) {
    case name::only:
        return FOMarker::Only;
    case name::first:
        return FOMarker::First;
    case name::rest:
        return FOMarker::Rest;
    case name::last:
        return FOMarker::Last;
    case name::not_first:
        // LastOfSeveral stands here in place of Last because an object that lies on a single page
        // has its last page equal to its first, and that page must not pass as "not first". The
        // case below mirrors this with FirstOfSeveral.
        return FOMarker::Rest | FOMarker::LastOfSeveral;
    case name::not_last:
        return FOMarker::Rest | FOMarker::FirstOfSeveral;
    case name::any:
        return FOMarker::AnyPage;
    default:
        return 0;
    }
}

bool isWrapper(const FObject* fo)
{
    return fo && !fo->isCSS() && fo->getFOName() == name::wrapper;
}

// The content of a wrapper after its markers: the first and the last object that is neither a marker nor white
// space. Both null when only markers and white space follow.
struct WrapperContent
{
    FObject* first = nullptr;
    FObject* last = nullptr;
};

WrapperContent contentAfter(const FObject* marker)
{
    WrapperContent content;
    // Siblings before the marker do not count. With the children marker M1, block A, marker M2,
    // block B, the answer for M1 is A and B, and for M2 it is B twice.
    for (FObject* next = marker->getNextSiblingFO(); next; next = next->getNextSiblingFO()) {
        if (next->isMarker() || FOMarker::isWhiteSpaceText(next))
            continue;
        if (!content.first)
            content.first = next;
        content.last = next;
    }
    return content;
}

// The page a marked area counts for: its own, raised to the page it moves to.
int markedPageOf(const Area* area, int page)
{
    const int own = area->getAbsPageNumber();
    // A page of 0 means no move, and a move never lowers the number: an area on page 5 given page
    // 3 stays at 5, given page 7 it counts for 7.
    return page != 0 && page > own ? page : own;
}

// The object whose markers an area's page information concerns.
FObject* markedObjectOf(const Area* area)
{
    FObject* fo = area->getFObject();
    // A page made for a page sequence has its markers under the sequence's flow, so the flow
    // stands in for the sequence. Without a flow the answer is null, which `update` takes as no
    // markers.
    if (fo && area->getAreaName() == name::PageViewport && fo->getFOName() == name::page_sequence) {
        for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO())
            if (child->getFOName() == name::flow)
                return child;
        return nullptr;
    }
    return fo;
}

// Whether `area` was generated for `fo` or for content inside it.
bool belongsTo(const Area* area, const FObject* fo)
{
    const FObject* generator = area->getFObject();
    return generator && generator->isDescendantOrSelfOf(fo);
}

// Carries the page and table fragment of one marked area over to the markers of its object. The
// area's first piece sets where a marker begins and its last piece where it ends: for an object
// cut over pages 4, 5 and 6, the piece on 4 gives the first page, the piece on 6 the last, and the
// middle one changes nothing for direct markers.
class MarkerPageInfo
{
public:
    MarkerPageInfo(Area* area, int page)
        : m_area(area), m_page(markedPageOf(area, page)),
          m_fragment(FOMarker::getTableFragmentNumberOfMarkedArea(area)),
          m_firstPiece(!area->hasFlag(AreaFlag::HasPrevious)), m_lastPiece(!area->hasFlag(AreaFlag::HasNext))
    {
    }

    void update(FObject* marked)
    {
        for (FObject* child = marked ? marked->getFirstChildFO() : nullptr; child; child = child->getNextSiblingFO()) {
            if (auto* marker = zu_cast<FOMarker>(child))
                updateDirect(marker);
            else if (isWrapper(child))
                updateWrapper(child);
        }
    }

private:
    void updateDirect(FOMarker* marker)
    {
        // An area that was never cut is both its first and its last piece, so it sets both ends.
        if (m_firstPiece)
            marker->takeFirstOf(m_area, m_page, m_fragment);
        if (m_lastPiece)
            marker->takeLastOf(m_page, m_fragment);
    }

    // Wrappers are searched to any depth, each marker being matched against the content of its
    // innermost wrapper. A marker with nothing but markers and white space after it has no area to
    // be tied to and counts for the enclosing area, like a direct child.
    void updateWrapper(FObject* wrapper)
    {
        for (FObject* child = wrapper->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
            if (isWrapper(child)) {
                updateWrapper(child);
                continue;
            }
            auto* marker = zu_cast<FOMarker>(child);
            if (!marker)
                continue;
            const WrapperContent content = contentAfter(marker);
            if (!content.first) {
                updateDirect(marker);
                continue;
            }
            updateFromContent(marker, wrapper, content);
        }
    }

    // A marker in a wrapper with content is tied to that content: the first and the last of the consecutive child
    // areas that belong to it (one level into lines, where inline content stands).
    void updateFromContent(FOMarker* marker, const FObject* wrapper, const WrapperContent& content)
    {
        const Area* first = nullptr;
        const Area* last = nullptr;
        // Ends the search at the first area foreign to the wrapper once a run has begun, so areas
        // of the wrapper that come after a gap do not extend the run. The state outlives a line:
        // inline content that goes on from one line to the next is still one run.
        bool ended = false;
        auto visit = [&](const Area* child) {
            if (ended)
                return;
            if (belongsTo(child, wrapper)) {
                if (!first)
                    first = child;
                last = child;
            } else if (first) {
                ended = true;
            }
        };
        for (Area* child = m_area->getFirstChildArea(); child && !ended; child = child->getNextSiblingArea()) {
            if (child->isLineArea() && content.first->isInline())
                for (Area* inLine = child->getFirstChildArea(); inLine; inLine = inLine->getNextSiblingArea())
                    visit(inLine);
            else
                visit(child);
        }
        // Being first in the run is not enough: the area must also be an uncut beginning and come
        // from the first object after the marker. Otherwise this area holds a later piece, or
        // content that stands before the marker, and the first page already recorded is left
        // alone. The last page below is guarded in the same way.
        if (first && !first->hasFlag(AreaFlag::HasPrevious) && belongsTo(first, content.first))
            marker->takeFirstOf(first, markedPageOf(first, m_page),
                                FOMarker::getTableFragmentNumberOfMarkedArea(const_cast<Area*>(first)));
        if (last && !last->hasFlag(AreaFlag::HasNext) && belongsTo(last, content.last))
            marker->takeLastOf(markedPageOf(last, m_page),
                               FOMarker::getTableFragmentNumberOfMarkedArea(const_cast<Area*>(last)));
    }

    Area* m_area;
    int m_page;
    int m_fragment;
    bool m_firstPiece;
    bool m_lastPiece;
};

void refinishOne(Area* area, int page)
{
    // The flag is set by `startFormatting` on the area a marker was met in, so areas without it
    // are passed over before their object's children are looked at.
    if (!area->hasFlag3(AreaFlag3::HasMarkers))
        return;
    MarkerPageInfo(area, page).update(markedObjectOf(area));
}

} // namespace

FOMarker::FOMarker(ZuDocument* document) : FOElement(document, name::ns_fo, name::marker) {}

FOMarker::~FOMarker() = default;

void FOMarker::readCondition()
{
    const ZuValue value = getComputedProperty(fp::marker_page_position);
    int bits = 0;
    if (value.isName()) {
        bits = conditionBits(value.getNameValue());
    } else {
        // A value that is not a single name is read as a list whose keywords add up: "first last"
        // on an object spanning pages 3 to 6 holds on 3 and on 6.
        ZuCommonNS::ZuTokenizer tokens(value.toString(), ZuCommonNS::ZuTokenizer::xsl);
        for (ZuValue token = tokens.nextTokenValue(); !token.isNull(); token = tokens.nextTokenValue())
            bits |= conditionBits(ZuName(token.toString()));
    }
    m_condition = bits == 0 ? AnyPage : bits;
}

// Tells whether the marker holds on `page`, for an object reaching from `firstPage` to `lastPage`.
// The bits are alternatives, one match being enough. With not-first (Rest and LastOfSeveral) and
// pages 3 to 5, page 3 fails, 4 passes as Rest and 5 as LastOfSeveral; with pages 3 to 3 nothing
// passes.
bool FOMarker::checkConditionalMarker(int page, int firstPage, int lastPage) const
{
    if (m_condition == 0 || (m_condition & AnyPage) == AnyPage)
        return true;
    const bool several = firstPage < lastPage;
    return ((m_condition & Only) && page == firstPage && page == lastPage) ||
           ((m_condition & First) && page == firstPage) ||
           ((m_condition & Rest) && firstPage < page && page < lastPage) ||
           ((m_condition & Last) && page == lastPage) ||
           ((m_condition & FirstOfSeveral) && page == firstPage && several) ||
           ((m_condition & LastOfSeveral) && page == lastPage && several);
}

void FOMarker::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    // Kept until `endFormatting` hands it back, so that the two calls pair up around the marker.
    m_savedBidiManager = Bidi::pushResetEmbedLevel2(this);
    m_className = getComputedProperty(fp::marker_class_name).getNameValue();
    // The class name may come as a string value rather than a name; its text is then made into a
    // name, so that `getRetrieverFO` can compare it with the retrieve points' class.
    if (m_className.isEmpty())
        m_className = ZuName(getComputedProperty(fp::marker_class_name).toString());
    m_table = getAncestorByFOName(name::table);
    readCondition();

    // In dummy mode no area is flagged and nothing enters the marker list, but the class name and
    // the condition are read all the same.
    if (!context->m_dummyMode) {
        Area* marked = context->m_currentArea.get();
        // A marker met in inline content marks the area that holds the line, not the line.
        if (marked && marked->isLineArea())
            marked = marked->getParentArea();
        if (marked) {
            marked->setFlag3(AreaFlag3::HasMarkers);
            int referencePage = marked->getAbsPageNumber();
            // In a table continued from an earlier piece, the marker is listed under the page
            // where the table begins: for a table starting on page 2 and a marker met on page 4,
            // the list gets 2 while `m_firstPage` gets 4.
            if (Area* table = getTableAreaOfMarkedArea(marked); table && table->hasFlag(AreaFlag::HasPrevious)) {
                const Area* firstPiece = table;
                while (firstPiece->getPreviousContinued())
                    firstPiece = firstPiece->getPreviousContinued();
                referencePage = firstPiece->getAbsPageNumber();
            }
            const auto* sequence = zu_cast<FOPageSequence>(context->m_currentPageSequence);
            context->markers().add(this, referencePage, sequence ? sequence->m_firstAbsPageNumber : 0);
            // Zero means that no first page is known yet. A repeated area may fill that gap but
            // must not replace a page that was already found.
            if (m_firstPage == 0 || !isRepeatedMarkedArea(marked))
                m_firstPage = marked->getAbsPageNumber();
            m_firstFragment = getTableFragmentNumberOfMarkedArea(marked);
        }
    }
    // The children are formatted where the marker is retrieved, not here.
    context->setNextFO(this, true);
}

void FOMarker::endFormatting()
{
    // Nothing is saved when `startFormatting` left early for want of a context, and then nothing
    // may be popped. Clearing the field keeps a second call from popping again.
    if (m_savedBidiManager)
        Bidi::popResetEmbedLevel2(this, std::move(m_savedBidiManager));
    m_savedBidiManager = nullptr;
}

void FOMarker::abortFormatting()
{
    m_savedBidiManager = nullptr;
    FOElement::abortFormatting();
}

void FOMarker::takeFirstOf(const Area* area, int page, int fragment)
{
    // A repeated area leaves the first page as it is, yet the fragment number is taken from it in
    // either case.
    if (!isRepeatedMarkedArea(area))
        m_firstPage = page;
    m_firstFragment = fragment;
}

void FOMarker::takeLastOf(int page, int fragment)
{
    // Unlike the first page, the last page is overwritten without a check, so the latest call
    // decides.
    m_lastPage = page;
    m_lastFragment = fragment;
}

// Brings the markers' page information up to date for `area` and, with `recurse`, for the areas
// below it. A nonzero `page` is the page the areas move to, and it raises the number of each
// descendant as well. The walk enters parents before children and goes in document order, so where
// several areas set the same marker's last page, the later one stands.
void FOMarker::refinishMarkerPageInfo(Area* area, bool recurse, int page)
{
    if (!area)
        return;
    refinishOne(area, page);
    if (!recurse)
        return;
    ZuCommonNS::ZuTreeIterator walk(area, ZuCommonNS::ZuTreeIterator::MODE_ENTERING);
    walk.nextNode(); // the area itself
    while (ZuCommonNS::ZuNode* node = walk.nextNode())
        if (auto* descendant = zu_cast<Area>(node))
            refinishOne(descendant, page);
}

bool FOMarker::isWhiteSpaceText(const FObject* fo)
{
    const auto* text = zu_cast<TextFO>(fo);
    if (!text)
        return false;
    const UnicodeString content = text->getText();
    // Empty text passes as white space, as the loop finds nothing against it. The Unicode
    // White_Space property also takes in the no-break space, so text made of such spaces does not
    // count as content either.
    for (int i = 0; i < content.length(); ++i)
        if (!u_isUWhiteSpace(content.charAt(i)))
            return false;
    return true;
}

// Names the elements whose content is formatted at another place than where it stands. CSS
// elements are ruled out before the name is compared, since a local name alone would not tell them
// apart.
bool FOMarker::isRetrievableFO(const FObject* fo)
{
    if (!fo || fo->isCSS() || !fo->isFO())
        return false;
    switch (fo->getFOName()) {
    case name::marker:
    case name::folio_prefix:
    case name::folio_suffix:
    case name::index_page_citation_list_separator:
    case name::index_page_citation_range_separator:
    case name::index_page_number_prefix:
    case name::index_page_number_suffix:
    case name::index_page_citation_range_f_suffix:
    case name::index_page_citation_range_ff_suffix:
        return true;
    default:
        return false;
    }
}

bool FOMarker::isRetrievedDescendantFO(const FObject* fo)
{
    for (const FObject* o = fo; o; o = o->getParentFO())
        if (isRetrievableFO(o))
            return true;
    return false;
}

namespace {

// The first retrieve point of the class among the children of `fo`, looking into wrappers, table headers and
// footers and stopping at a table body.
FObject* findRetrieverFO(const FObject* fo, ZuName className)
{
    for (FObject* child = fo->getFirstChildFO(); child; child = child->getNextSiblingFO()) {
        const ZuName element = child->isFO() && !child->isCSS() ? child->getFOName() : ZuName();
        // Returning here ends the search at this level only: a body inside a wrapper gives null
        // for that wrapper, and the caller goes on with the wrapper's next sibling.
        if (element == name::table_body)
            return nullptr;
        if (element == name::retrieve_marker || element == name::retrieve_table_marker) {
            if (child->getComputedProperty(fp::retrieve_class_name).getNameValue() == className)
                return child;
            continue;
        }
        if (element == name::wrapper || element == name::table_header || element == name::table_footer)
            if (FObject* found = findRetrieverFO(child, className))
                return found;
    }
    return nullptr;
}

} // namespace

// Finds the object that content formatted elsewhere inherits from. A given `retriever` is taken
// first; otherwise the areas are climbed from `area`, or from the context's current area. For a
// marker the result is then narrowed to the parent of the matching retrieve point, if one is found
// below it. Null when no object is found.
FObject* FOMarker::getRetrieverFO(const FObject* fo, const FObject* retriever, const Area* area)
{
    if (!fo)
        return nullptr;
    FObject* result = nullptr;
    if (retriever) {
        result = const_cast<FObject*>(retriever);
    } else {
        // An area without a parent has nothing above it to climb through, so the context's current
        // area is tried instead.
        const Area* start = area && area->getParentArea() ? area : nullptr;
        FContext* context = fo->getFContext();
        if (!start && context) {
            const FObject* current = context->m_currentFO;
            // For a marker, the current area says something about the retrieval only while
            // formatting is inside the marker's parent or in static content. Elsewhere it belongs
            // to unrelated content, and the result stays null rather than inheriting from there.
            const bool placed = !fo->isMarker() ||
                                (current && fo->getParentNode() && current->isDescendantOf(fo->getParentNode())) ||
                                (current && current->getAncestorByFOName(name::static_content));
            if (placed)
                start = context->m_currentArea.get();
        }
        for (const Area* a = start; a && !result; a = a->getParentArea()) {
            FObject* generator = a->getFObject();
            // Areas made by retrieved content are climbed past, so that the content inherits from
            // its surroundings and not from a marker it was itself placed through.
            if (generator && !isRetrievedDescendantFO(generator))
                result = generator;
        }
    }
    if (!result || !fo->isMarker())
        return result;
    const auto* marker = zu_cast<FOMarker>(fo);
    // The parent is the answer because the marker's content takes the place of the retrieve point:
    // with the point in a wrapper inside a table header, the wrapper's properties are inherited,
    // not just the table's.
    if (FObject* point = marker ? findRetrieverFO(result, marker->getClassName()) : nullptr) {
        auto* parent = zu_cast<FObject>(point->getParentNode());
        return parent;
    }
    return result;
}

} // namespace GyrEngine
