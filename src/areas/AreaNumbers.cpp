// The numbers an area prints: its page, column, line and footnote numbers, with the format, grouping and the
// prefix and suffix of the page it lies on. Page viewport areas answer their own page numbers; every other area
// asks its parent, or, once its page's tree was released, the page named by its `page` attribute.
#include "areas/Area.h"
#include "areas/kinds/FootnoteArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "fotree/FObject.h"
#include "fotree/elements/AllFOs.h"
#include "pagination/notes/FootnoteReferenceArea.h"
#include "properties/FPNames.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;

namespace {

// The page an area kept after the release of its page's tree names in its `page` attribute.
Area* pageOfReleasedArea(const Area& area)
{
    const ZuValue& page = area.getAttributeValueNS({}, name::page);
    return page.isObject() ? ZuCommonNS::zu_cast<Area>(page.getRCObject()) : nullptr;
}

// The number of the column an area lies in, counted within the columns of its page: column 5 of a three-column
// page is its second column. 0 outside any column.
int columnWithinPage(const Area& area)
{
    int column = area.getColumnNumber();
    if (column == 0)
        return 0;
    int count = std::max(area.getColumnCount(), 1);
    return ((column - 1) % count) + 1;
}

// A page number adjusted by the caller's offset (`value`) or counted down to a base: on page 7, value -2 gives 9,
// value 3 gives 5, base 10 gives 3. Never below 0.
int adjustPageNumber(int page, int value, int base)
{
    if (value < 0)
        return page - value;
    int number = base > 0 ? base - page : page;
    if (value != 0)
        number = number - value + 1;
    return number < 0 ? 0 : number;
}

// A page-number affix of the page an area lies on: a keyword's text, a string's text, the empty text for another
// value, and no text at all (bogus) when there is no page or the trait is unset.
UnicodeString pageAffix(const Area& area, FPName trait)
{
    UnicodeString none;
    none.setToBogus();
    Area* page = area.getContainingPage();
    if (!page)
        return none;
    ZuValue value = page->getTrait(trait);
    if (value.isNull())
        return none;
    if (value.isName())
        return value.getNameValue().toString();
    return value.isString() ? value.getStringValue() : UnicodeString();
}

} // namespace

UnicodeString Area::getPageNumberPrefix() const
{
    return pageAffix(*this, fp::page_number_prefix);
}

UnicodeString Area::getPageNumberSuffix() const
{
    return pageAffix(*this, fp::page_number_suffix);
}

int Area::getPageNumber() const
{
    if (Area* parent = getParentArea())
        return parent->getPageNumber();
    Area* page = pageOfReleasedArea(*this);
    return page ? page->getPageNumber() : 0;
}

int Area::getAbsPageNumber() const
{
    if (Area* parent = getParentArea())
        return parent->getAbsPageNumber();
    Area* page = pageOfReleasedArea(*this);
    return page ? page->getAbsPageNumber() : 0;
}

int Area::getUnformattedPageNumber(PageNumberType type) const
{
    if (type == PENDING_PAGE_NUMBER)
        return 0;
    if (!getContainingPage() || type > FOOTNOTE_NUMBER)
        return 0;
    switch (type) {
    case PAGE_NUMBER:
        return getPageNumber();
    case ABS_PAGE_NUMBER:
        return getAbsPageNumber();
    case PENDING_PAGE_ESTIMATE:
        return getPageNumber() + s_pendingPageEstimateAhead;
    case COLUMN_NUMBER:
        return columnWithinPage(*this);
    case FOOTNOTE_NUMBER:
        return getFootnoteNumber();
    default:
        return 0;
    }
}

UnicodeString Area::getFormattedPageNumber(UnicodeString* prefix, UnicodeString* suffix, int* number,
                                           PageNumberType type, int value, int base) const
{
    Area* page = getContainingPage();
    if (!page) {
        if (prefix)
            prefix->remove();
        if (suffix)
            suffix->remove();
        return {};
    }

    int n = 0;
    UnicodeString format;
    auto pageFormat = [page] { return page->getTrait(fp::format).toString(); };
    switch (type) {
    case GIVEN_NUMBER:
        n = value;
        format = pageFormat();
        break;
    case COLUMN_NUMBER:
        n = columnWithinPage(*this);
        format = page->getTrait(fp::column_number_format).toString();
        break;
    case PENDING_COLUMN_NUMBER:
        format = page->getTrait(fp::column_number_format).toString();
        break;
    case LINE_NUMBER:
        n = value;
        if (FObject* fo = getGeneratedByNode())
            format = fo->getLineNumberFormat();
        break;
    case FOOTNOTE_NUMBER:
        n = getFootnoteNumber();
        format = page->getTrait(fp::footnote_number_format).toString();
        break;
    case PENDING_PAGE_NUMBER:
        format = pageFormat();
        break;
    default: {
        // The page kinds; an unknown kind counts as page 0.
        int p = 0;
        if (type == PAGE_NUMBER)
            p = getPageNumber();
        else if (type == ABS_PAGE_NUMBER)
            p = getAbsPageNumber();
        else if (type == PENDING_PAGE_ESTIMATE)
            p = getPageNumber() + s_pendingPageEstimateAhead;
        n = adjustPageNumber(p, value, base);
        if (type != PENDING_PAGE_ESTIMATE)
            format = pageFormat();
        break;
    }
    }

    UnicodeString groupingSeparator = page->getTrait(fp::grouping_separator).toString();
    int groupingSize = page->getTrait(fp::grouping_size).getIntegerValue();
    ZuName letterValue(page->getTrait(fp::letter_value));

    if (number)
        *number = n;
    if (prefix) {
        if (type == LINE_NUMBER) {
            FObject* fo = getGeneratedByNode();
            *prefix = fo ? fo->getLineNumberPrefix() : UnicodeString();
        } else {
            *prefix = page->getTrait(fp::page_number_prefix).toString();
        }
    }
    if (suffix)
        *suffix = page->getTrait(fp::page_number_suffix).toString();

    Formatter* formatter = getFormatter();
    if (!formatter)
        return {};
    return formatter->formatNumber(n, format, groupingSeparator, groupingSize, ZuLang(), letterValue);
}

int Area::getFootnoteNumber() const
{
    auto* fo = ZuCommonNS::zu_cast<KZNOFootnoteNumber>(getGeneratedByNode());
    FContext* fc = fo ? fo->getFContext() : nullptr;
    if (!fc)
        return 0;
    if (fc->m_fixingPendingAreas)
        return fo->getFootnoteNumber();

    int page = getPageNumber();
    int column = getColumnNumber();
    // A repeated table header or footer numbers its footnotes anew.
    int previous = fc->m_duplicateId.isEmpty() ? fo->getFootnoteNumber() : 0;

    bool newPage = page != fc->m_lastFootnotePage;
    bool restart = false;
    switch (fc->m_footnoteNumberReset) {
    case name::page:
        restart = newPage;
        break;
    case name::column:
        restart = newPage || (previous != 0 && column != fc->m_lastFootnoteColumn);
        break;
    case name::even_page:
        restart = newPage && page % 2 != 0;
        break;
    case name::odd_page:
        restart = newPage && page % 2 == 0;
        break;
    default:
        break;
    }

    fc->m_lastFootnoteNumberArea = const_cast<Area*>(this);
    fc->m_lastFootnotePage = page;
    fc->m_lastFootnoteColumn = column;

    if (std::optional<int> renumbered = renumberedFootnoteNumber(restart))
        return *renumbered;

    int& counter = fc->m_lastFootnoteNumber;
    if (restart) {
        fo->unsuppressFootnoteNumber();
        counter = fc->m_initialFootnoteNumber;
        return counter;
    }
    if (previous == 0) {
        fo->unsuppressFootnoteNumber();
        return ++counter;
    }
    if (previous <= counter) {
        // Asked again for a footnote numbered before: it keeps its number.
        if (!fo->isFootnoteNumberSuppressed())
            counter = previous;
        return previous;
    }
    if (fo->isFootnoteNumberSuppressed())
        return counter;
    return ++counter;
}

// While a footnote reference area lays its citations out again, footnotes of the same text may share a number
// (when duplicates are hidden), and the count restarts where the reset asks.
std::optional<int> Area::renumberedFootnoteNumber(bool restart) const
{
    auto* fo = ZuCommonNS::zu_cast<KZNOFootnoteNumber>(getGeneratedByNode());
    FContext* fc = fo ? fo->getFContext() : nullptr;
    auto* target = fc ? ZuCommonNS::zu_cast<FootnoteReferenceArea>(fc->m_renumberingReferenceArea.get()) : nullptr;
    if (!target)
        return std::nullopt;
    const FootnoteArea* note = target->getRenumberedFootnote();
    const UnicodeString text = note ? note->getInnerTextWithoutFootnoteCitation(nullptr) : UnicodeString();
    std::map<UnicodeString, int>& numbers = target->footnoteNumbers();
    int& counter = fc->m_lastFootnoteNumber;
    const auto [entry, inserted] = numbers.emplace(text, counter + 1);
    if (restart) {
        numbers.clear();
        fo->unsuppressFootnoteNumber();
        counter = fc->m_initialFootnoteNumber;
        numbers.emplace(text, counter);
        return counter;
    }
    if (!inserted && note && note->suppressesDuplicates()) {
        fo->suppressFootnoteNumber(-1);
        return entry->second;
    }
    if (!inserted)
        entry->second = counter + 1;
    fo->unsuppressFootnoteNumber();
    return ++counter;
}

} // namespace GyrEngine
