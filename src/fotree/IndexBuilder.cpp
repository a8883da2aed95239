// The citation list of an index entry: one citation for each page that the key items of its key references cover,
// sorted, without duplicates, with consecutive pages merged as the list asks, laid out in the list's place.
#include "areas/Area.h"
#include "areas/AreaFlags.h"
#include "common/ZuNames.h"
#include "engine/Errors.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/FObject.h"
#include "fotree/Indexing.h"
#include "fotree/elements/FOIndex.h"
#include "fotree/elements/FOPageNumber.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "properties/TrueKeyword.h"
#include "settings/QmSettings.h"

#include <algorithm>

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

// The keeps of an inline area that a citation list makes: with the citation before it, with the one after it.
struct Keeps
{
    bool withPrevious = false;
    bool withNext = false;
};

// Builds one list in fixed steps that hand on a vector of tuples: collect, sort, drop repeats,
// merge runs, lay out. Each step relies on the order by page that the sort sets up.
class IndexBuilder
{
public:
    // The mode chosen for the whole list. The same values also tell makePageCitationRangeSeparator
    // which mark to set, so there Merge stands for the range dash and MergeF for the one-following
    // suffix.
    enum class MergeSequentialPageNumbers : int
    {
        LeaveSeparate = 0,
        Merge = 1,
        MergeF = 2,
        MergeFFJust3 = 4,
        MergeFF = 8,
    };

    // One cited page. End page 0: a single page; -1: the next page follows (one-following-page suffix); above 0:
    // the last page of a merged range.
    struct IndexTuple
    {
        int page = 0;
        Area* area = nullptr;
        ZuName indexClass;
        FObject* keyReference = nullptr;
        int endPage = 0;
        // This and the other end fields are filled by endWith together with a positive endPage;
        // for a single page or a one-following mark they stay empty.
        Area* endArea = nullptr;
        ZuName endIndexClass;
        FObject* endKeyReference = nullptr;
    };

    // Each of the four elements is optional. A null pointer makes the layout use its built-in text
    // instead.
    IndexBuilder(FObject* list, Indexing& indexing)
        : m_list(list), m_listSeparator(child(name::index_page_citation_list_separator)),
          m_rangeSeparator(child(name::index_page_citation_range_separator)),
          m_oneFollowingSuffix(child(name::index_page_citation_range_f_suffix)),
          m_moreFollowingSuffix(child(name::index_page_citation_range_ff_suffix)), m_indexing(indexing)
    {
    }

    void buildIndex()
    {
        std::vector<IndexTuple> tuples = collect();
        // Within a page, the key references stand in document order. The sort is stable, so items
        // of one reference on one page keep the order in which they were collected, and mergePages
        // keeps the first of them.
        std::stable_sort(tuples.begin(), tuples.end(), [](const IndexTuple& a, const IndexTuple& b) {
            if (a.page != b.page)
                return a.page < b.page;
            return a.keyReference != b.keyReference && a.keyReference->isPrecedingOf(b.keyReference);
        });
        // Repeats must go before runs are merged, and merging across references only matters when
        // there is a merging mode, so its property is read only then.
        mergePages(tuples);
        const MergeSequentialPageNumbers mode = readMode();
        if (mode != MergeSequentialPageNumbers::LeaveSeparate) {
            m_mergeRanges =
                m_list->getComputedProperty(fp::merge_ranges_across_index_key_references).getNameValue() == name::merge;
            mergeSequentialPages(tuples, mode);
        }
        makePageCitationList(tuples, mode);
    }

private:
    FObject* child(ZuName element) const { return zu_cast<FObject>(m_list->getChildNodeByName(element)); }

    std::vector<IndexTuple> collect()
    {
        std::vector<IndexTuple> tuples;
        for (FObject* reference = m_list->getFirstChildFO(); reference; reference = reference->getNextSiblingFO()) {
            if (!reference->isFO())
                continue;
            // Refining comes before the name test, so the separator and suffix children are
            // refined too, before the layout formats them.
            reference->refine();
            if (reference->getFOName() != name::index_key_reference)
                continue;
            const ZuName key = nameOfValue(reference->getComputedProperty(fp::ref_index_key));
            // An unknown key is reported and skipped; the other references of the list still yield
            // their citations.
            if (!m_indexing.hasKey(key)) {
                reference->issueError(QmEngineErrorCode::UnresolvedIndexKey, key.toString());
                continue;
            }
            for (const Indexing::IndexKeyItem* item : m_indexing.keyItemsOf(key)) {
                const int first = item->firstArea->getAbsPageNumber();
                const int last = item->lastArea->getAbsPageNumber();
                // A page number of 0 at either end means there is no page to cite, and the whole
                // item is left out.
                if (first == 0 || last == 0)
                    continue;
                // An item from page 3 to page 5 gives three tuples: 3 and 4 with the first area, 5
                // with the last. Page 4 has no area of its own here, so makePageCitation counts
                // its number on from page 3.
                for (int page = first; page <= last; ++page) {
                    IndexTuple tuple;
                    tuple.page = page;
                    tuple.area = page == last && page != first ? item->lastArea.get() : item->firstArea.get();
                    tuple.indexClass = item->indexClass;
                    tuple.keyReference = reference;
                    tuples.push_back(tuple);
                }
            }
        }
        return tuples;
    }

    // Citations of one page by one key reference, or by any with merge-pages-across-index-key-references, are
    // one citation: the first.
    void mergePages(std::vector<IndexTuple>& tuples) const
    {
        const bool acrossReferences =
            m_list->getComputedProperty(fp::merge_pages_across_index_key_references).getNameValue() == name::merge;
        std::vector<IndexTuple> kept;
        std::size_t pageStart = 0;
        for (const IndexTuple& tuple : tuples) {
            // Marks where the current page begins among the kept tuples, so that only citations of
            // the same page are compared. With references A, A, B on page 4, two tuples stay, or
            // just the first A when merging across references. The index class plays no part in
            // this.
            if (kept.empty() || kept.back().page != tuple.page)
                pageStart = kept.size();
            const bool repeated = std::any_of(kept.begin() + static_cast<std::ptrdiff_t>(pageStart), kept.end(),
                                              [&](const IndexTuple& earlier) {
                                                  return acrossReferences || earlier.keyReference == tuple.keyReference;
                                              });
            if (!repeated)
                kept.push_back(tuple);
        }
        tuples = std::move(kept);
    }

    MergeSequentialPageNumbers readMode() const
    {
        switch (m_list->getComputedProperty(fp::merge_sequential_page_numbers).getNameValue()) {
        case name::merge:
            return MergeSequentialPageNumbers::Merge;
        case name::merge_f:
            return MergeSequentialPageNumbers::MergeF;
        // The setting narrows this value to runs of exactly three pages; the keyword below gives
        // the unrestricted mode whatever the setting says.
        case name::merge_ff: {
            const QmSettings* settings = m_list->getSettings();
            return settings && settings->isMergeFfJust3() ? MergeSequentialPageNumbers::MergeFFJust3
                                                          : MergeSequentialPageNumbers::MergeFF;
        }
        case name::merge_ff_:
            return MergeSequentialPageNumbers::MergeFF;
        default:
            return MergeSequentialPageNumbers::LeaveSeparate;
        }
    }

    // Whether two tuples may belong to one range. The index class must be equal in any case;
    // different key references are let through only when the list merges ranges across them.
    bool matches(const IndexTuple& a, const IndexTuple& b) const
    {
        return a.indexClass == b.indexClass && (m_mergeRanges || a.keyReference == b.keyReference);
    }

    static void endWith(IndexTuple& range, const IndexTuple& last)
    {
        range.endPage = last.page;
        range.endArea = last.area;
        range.endIndexClass = last.indexClass;
        range.endKeyReference = last.keyReference;
    }

    // Runs of consecutive pages: three or more become a range; in the suffix modes two are marked for the
    // one-following-page suffix.
    void mergeSequentialPages(std::vector<IndexTuple>& tuples, MergeSequentialPageNumbers mode) const
    {
        const bool suffixes = mode != MergeSequentialPageNumbers::Merge;
        // Each tuple looks back over the earlier ones. With 5, 6, 7, 8: 6 finds 5 and stays, 7
        // finds 6 and then 5 and makes the range 5 to 7, 8 extends it to 8. Tuples that do not
        // match may lie in between and are left alone.
        for (std::size_t t = 1; t < tuples.size();) {
            IndexTuple& current = tuples[t];
            bool removed = false;
            bool adjacent = false;
            for (std::size_t p = t; p-- > 0;) {
                IndexTuple& earlier = tuples[p];
                if (!matches(earlier, current))
                    continue;
                // The nearest matching range settles the matter. A page inside it is absorbed, the
                // page right after it becomes its new end, and a later one, such as 10 after 5 to
                // 8, stays a tuple of its own.
                if (earlier.endPage >= 1) {
                    if (current.page <= earlier.endPage + 1) {
                        if (current.page == earlier.endPage + 1)
                            endWith(earlier, current);
                        tuples.erase(tuples.begin() + static_cast<std::ptrdiff_t>(t));
                        removed = true;
                    }
                    break;
                }
                // The middle page must be found before the first page of a run is looked for: with
                // 5 and 7 alone this never becomes true, and no range is made.
                if (!adjacent) {
                    if (earlier.page + 1 == current.page) {
                        adjacent = true;
                        // A provisional mark. If a third page follows, endWith overwrites it on
                        // the first tuple of the run, and the middle tuple that carries one is
                        // erased.
                        if (suffixes)
                            earlier.endPage = -1;
                    }
                    continue;
                }
                if (earlier.page + 2 != current.page)
                    continue;
                // A run of three: it starts at the earliest single tuple of that page that matches.
                std::size_t start = p;
                for (std::size_t s = p; s-- > 0;)
                    if (matches(tuples[s], current) && tuples[s].endPage <= 0 && tuples[s].page == earlier.page)
                        start = s;
                // Matching single tuples inside the run are now covered by the range. Going
                // backwards keeps the positions still to be visited valid, and t is lowered with
                // each erasure so that it still names the run's last tuple.
                for (std::size_t between = t - 1; between > start; --between) {
                    if (!matches(tuples[between], current) || tuples[between].endPage > 0)
                        continue;
                    tuples.erase(tuples.begin() + static_cast<std::ptrdiff_t>(between));
                    --t;
                }
                endWith(tuples[start], tuples[t]);
                tuples.erase(tuples.begin() + static_cast<std::ptrdiff_t>(t));
                removed = true;
                break;
            }
            // After a removal the next tuple has moved into position t, so t must not advance.
            if (!removed)
                ++t;
        }
    }

    void makePageCitationList(std::vector<IndexTuple>& tuples, MergeSequentialPageNumbers mode)
    {
        bool first = true;
        for (std::size_t t = 0; t < tuples.size(); ++t) {
            const IndexTuple tuple = tuples[t];
            if (tuple.page == 0)
                continue;
            if (!first)
                makePageCitationListSeparator();
            first = false;
            makePageCitation(tuple.page, tuple.area, tuple.keyReference);
            // The suffix already stands for the following page, so its matching tuples are erased:
            // 5 and 6 come out as "5f." with the default text. The search stops beyond that page,
            // which the sort order allows; tuples of another class or, unless ranges merge across
            // them, another reference stay.
            if (tuple.endPage == -1) {
                makePageCitationRangeSeparator(MergeSequentialPageNumbers::MergeF);
                for (std::size_t next = t + 1; next < tuples.size() && tuples[next].page <= tuple.page + 1;) {
                    const IndexTuple& following = tuples[next];
                    if (following.page == tuple.page + 1 && following.indexClass == tuple.indexClass &&
                        (m_mergeRanges || following.keyReference == tuple.keyReference))
                        tuples.erase(tuples.begin() + static_cast<std::ptrdiff_t>(next));
                    else
                        ++next;
                }
            } else if (tuple.endPage > 0) {
                // With the default texts, pages 5 to 7 become "5ff." in both of these modes, while
                // 5 to 8 becomes "5ff." under MergeFF but a range with both ends under
                // MergeFFJust3. Merge and MergeF show both ends of every range.
                if (mode == MergeSequentialPageNumbers::MergeFF ||
                    (mode == MergeSequentialPageNumbers::MergeFFJust3 && tuple.endPage - tuple.page == 2)) {
                    makePageCitationRangeSeparator(MergeSequentialPageNumbers::MergeFF);
                } else {
                    makePageCitationRangeSeparator(MergeSequentialPageNumbers::Merge);
                    makePageCitation(tuple.endPage, tuple.endArea, tuple.endKeyReference);
                }
            }
        }
        // makeSeparator moves the context's next object into the list's children, so it is set
        // back to the list once everything is laid out.
        if (FContext* context = m_list->getFContext())
            context->setNextFO(m_list, true);
    }

    // An inline area of `owner` under the current area, begun; the caller finishes it.
    Area* beginInline(FObject* owner, Keeps keeps = {})
    {
        // Returns null with nothing begun if no area was made; the caller must then not call
        // finishArea, as it would end an area that is not its own. The keeps are set before the
        // area is begun.
        FContext* context = m_list->getFContext();
        ZuPtr<Area> area = owner->generateArea(name::Inline, context->m_currentArea.get());
        if (!area)
            return nullptr;
        const ZuValue always{ZuName(name::always)};
        if (keeps.withPrevious)
            area->setTrait(fp::keep_with_previous, always);
        if (keeps.withNext)
            area->setTrait(fp::keep_with_next, always);
        context->beginArea(area.get());
        return area.get();
    }

    // Lays out one citation as up to three inline areas: prefix, number, suffix. The prefix is
    // kept with what follows and the suffix with what precedes, so a line break does not part them
    // from the number. Without an area nothing is laid out.
    void makePageCitation(int page, Area* area, FObject* keyReference)
    {
        FContext* context = m_list->getFContext();
        if (!context || !area)
            return;
        if (FObject* prefix = zu_cast<FObject>(keyReference->getChildNodeByName(name::index_page_number_prefix))) {
            if (beginInline(keyReference, {.withNext = true})) {
                makeSeparator(prefix);
                context->finishArea();
            }
        }

        UnicodeString prefixText;
        UnicodeString suffixText;
        UnicodeString number;
        const ZuName kind = keyReference->getComputedProperty(fp::number_kind).getNameValue();
        // Transforms its own result, so for page and column the two parts are transformed
        // separately and then joined with nothing between them.
        auto column = [&] {
            UnicodeString text = area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::COLUMN_NUMBER, 0, 0);
            keyReference->transformText(text);
            return text;
        };
        if (kind == name::column) {
            number = column();
        } else {
            const Area::PageNumberType type =
                isTrueKeyword(keyReference->getComputedProperty(fp::physical_number).getNameValue())
                    ? Area::ABS_PAGE_NUMBER
                    : Area::PAGE_NUMBER;
            // A page after the area's own counts on from the area's page number.
            number = area->getFormattedPageNumber(&prefixText, &suffixText, nullptr, type,
                                                  area->getAbsPageNumber() - page, 0);
            keyReference->transformText(number);
            if (kind == name::page_and_column)
                number += column();
        }

        Area* citation = beginInline(keyReference);
        if (!citation)
            return;
        citation->setFlag(AreaFlag::Unbreakable);
        context->setCurrentFO(keyReference, false);
        FOPageNumber::makeFormattedNumberArea(keyReference, prefixText, suffixText, number, area);
        context->finishArea();

        if (FObject* suffix = zu_cast<FObject>(keyReference->getChildNodeByName(name::index_page_number_suffix))) {
            if (beginInline(keyReference, {.withPrevious = true})) {
                makeSeparator(suffix);
                context->finishArea();
            }
        }

        if (keyReference->getComputedProperty(fp::page_number_treatment).getNameValue() == name::link) {
            citation->setFlag(AreaFlag::Link);
            // A page without an area of its own is linked by its absolute number. Otherwise the
            // link goes to the area's ID, if it has one, and that ID is entered in the map and the
            // area marked as a target so that the link can be resolved.
            if (page != area->getAbsPageNumber()) {
                citation->setTrait(fp::internal_destination, ZuValue(std::int32_t(page)));
            } else if (const ZuName id = area->getID(0); !id.isEmpty()) {
                citation->setTrait(fp::internal_destination, ZuValue(id));
                if (context->getIdAreaMap())
                    context->getIdAreaMap()->set(id, area);
                area->setFlag3(AreaFlag3::LinkTarget);
            }
        }
    }

    void makePageCitationListSeparator()
    {
        FContext* context = m_list->getFContext();
        // A separator element given in the list is formatted as it stands, without keeps. The
        // default comma is kept with the citation before it, so it cannot begin a line.
        if (m_listSeparator) {
            if (beginInline(m_list)) {
                makeSeparator(m_listSeparator);
                context->finishArea();
            }
            return;
        }
        if (beginInline(m_list, {.withPrevious = true})) {
            context->setCurrentFO(m_list, false);
            context->makeTextAreas(UnicodeString(u", "), m_list);
            context->finishArea();
        }
    }

    // The mark is kept on both sides, so it is parted neither from its page number nor from what
    // follows. The kind selects an optional element and a default text together; the text is used
    // only when the list has no such element.
    void makePageCitationRangeSeparator(MergeSequentialPageNumbers kind)
    {
        FContext* context = m_list->getFContext();
        if (!beginInline(m_list, {.withPrevious = true, .withNext = true}))
            return;
        FObject* element = m_rangeSeparator;
        UnicodeString text(u'\u2013');
        if (kind == MergeSequentialPageNumbers::MergeFF || kind == MergeSequentialPageNumbers::MergeFFJust3) {
            element = m_moreFollowingSuffix;
            text = UnicodeString(u"ff.");
        } else if (kind == MergeSequentialPageNumbers::MergeF) {
            element = m_oneFollowingSuffix;
            text = UnicodeString(u"f.");
        }
        if (element) {
            makeSeparator(element);
        } else {
            context->setCurrentFO(m_list, false);
            context->makeTextAreas(text, m_list);
        }
        context->finishArea();
    }

    // The separator's content, formatted here as if it stood in this place.
    void makeSeparator(FObject* separator)
    {
        FContext* context = m_list->getFContext();
        FObject* first = separator ? separator->getFirstChildFO() : nullptr;
        if (!context || !first)
            return;
        // Points the context at the first child and formats until the separator's content is used
        // up. The same element can be run many times, once for each place it appears in; one
        // without children leaves the place empty. Page number prefixes and suffixes go through
        // here as well.
        context->setNextFO(first, false);
        while (context->nextFormatting(separator)) {
        }
    }

    // Must stay declared before the four pointers below: members are initialised in order of
    // declaration, and those are looked up through child(), which reads this one.
    FObject* m_list;
    FObject* m_listSeparator;
    FObject* m_rangeSeparator;
    FObject* m_oneFollowingSuffix;
    FObject* m_moreFollowingSuffix;
    Indexing& m_indexing;
    // Stays false unless buildIndex finds a merging mode and the list asks for ranges across key
    // references.
    bool m_mergeRanges = false;
};

} // namespace

void Indexing::buildIndex(FObject* list)
{
    if (list)
        IndexBuilder(list, *this).buildIndex();
}

FOIndexRangeBegin::FOIndexRangeBegin(ZuDocument* document) : FOElement(document, name::ns_fo, name::index_range_begin)
{
}

void FOIndexRangeBegin::startFormatting()
{
    startFormattingMakeEmpty();
}

FOIndexPageCitationList::FOIndexPageCitationList(ZuDocument* document)
    : FOElement(document, name::ns_fo, name::index_page_citation_list)
{
}

void FOIndexPageCitationList::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    // Set before the build, which lays out the whole list within this call and sets it again at
    // its end.
    context->setNextFO(this, true);
    context->indexing().buildIndex(this);
}

} // namespace GyrEngine
