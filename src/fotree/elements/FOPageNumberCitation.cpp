// fo:page-number-citation and fo:page-number-citation-last: the cited page's number, or a provisional one that is
// corrected once the page is known.
#include "fotree/elements/FOPageNumberCitation.h"

#include "areas/AreaFlags.h"
#include "areas/AreaRoot.h"
#include "areas/FloatReferenceArea.h"
#include "areas/PageViewportArea.h"
#include "areas/text/TextArea.h"
#include "common/ZuNames.h"
#include "engine/FContext.h"
#include "engine/Formatter.h"
#include "engine/QmIdAreaMap.h"
#include "fotree/elements/FOPageNumber.h"
#include "properties/FPNames.h"
#include "properties/NameOfValue.h"
#include "properties/TrueKeyword.h"

namespace GyrEngine {

namespace name = ZuCommonNS::name;
using ZuCommonNS::zu_cast;

namespace {

bool isSet(const FObject* fo, FPName property)
{
    return isTrueKeyword(fo->getComputedProperty(property).getNameValue());
}

// Whether the target stands on a page of the area tree that the run is laying out now, not one that an earlier pass
// made.
bool isLaidOutInThisRun(const FContext& context, const Area* target)
{
    const Area* page = target->getContainingPage();
    const Area* current = context.m_currentPage.get();
    return page && current && page->getParentNode() == current->getParentNode();
}

// The area a citation cites: the first area of the id; for an id on fo:root the first page. Null when the id has
// no area on a page yet, or only a float that waits for a later page (or, in the second pass, only on a page the
// run has already let go of).
Area* findTarget(const FContext& context, ZuName id)
{
    Area* target = context.getIdAreaMap() && !id.isEmpty() ? context.getIdAreaMap()->find(id) : nullptr;
    if (target && target->getAreaName() == name::AreaRoot) {
        const ZuValue page = target->getAttributeValueNS(ZuName(), name::page);
        Area* kept = page.isObject() ? zu_cast<Area>(page.getRCObject()) : nullptr;
        target = page.isNull() ? target->getFirstChildArea() : kept;
    }
    const Area* page = target ? target->getContainingPage() : nullptr;
    if (!page || FloatReferenceArea::waitsToMove(target))
        return nullptr;
    const Formatter* formatter = page->getFormatter();
    const Area* current = context.m_currentPage.get();
    if (formatter && formatter->isSecondPass() && current && page->getAbsPageNumber() >= current->getAbsPageNumber() &&
        !isLaidOutInThisRun(context, target))
        return nullptr;
    return target;
}

} // namespace

FOPageNumberCitation::FOPageNumberCitation(ZuDocument* document)
    : FOElement(document, name::ns_fo, name::page_number_citation)
{
}

FOPageNumberCitationLast::FOPageNumberCitationLast(ZuDocument* document)
    : FOPageNumberCitation(document, name::ns_fo, name::page_number_citation_last)
{
}

int FOPageNumberCitation::kindOf(const FObject* citation)
{
    const ZuName kind = citation->getComputedProperty(fp::number_kind).getNameValue();
    if (kind == name::column)
        return Column;
    if (kind == name::page_and_column)
        return Page | Column;
    return Page;
}

void FOPageNumberCitation::makePendingPage(int kind, Area* area, UnicodeString& prefix, UnicodeString& suffix,
                                           UnicodeString& provisional, UnicodeString& placeholder)
{
    if (!area)
        return;
    if (kind & Page)
        FOPageNumber::makePendingPageNumber(this, area, prefix, suffix, provisional, placeholder);
    if (kind & Column) {
        UnicodeString column =
            area->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::PENDING_COLUMN_NUMBER, 0, 0);
        transformText(column);
        provisional += column;
        placeholder += column;
    }
}

void FOPageNumberCitation::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    const bool suppressDuplicates = isSet(this, fp::suppress_duplicate_page_number);
    const ZuName refId = nameOfValue(getRequiredProperty(fp::ref_id));
    Area* target = findTarget(*context, refId);
    const int kind = kindOf(this);
    Area* origin = nullptr;
    bool originUnresolved = false;
    if (hasExplicitProperty(fp::origin_id)) {
        const ZuName originId = nameOfValue(getComputedProperty(fp::origin_id));
        origin = originId.isEmpty() ? nullptr : findTarget(*context, originId);
        originUnresolved = !originId.isEmpty() && !origin;
    }

    UnicodeString prefix;
    UnicodeString suffix;
    UnicodeString number;
    UnicodeString shown;
    bool provisional = false;
    if (refId.isEmpty()) {
        shown = UnicodeString(u' ');
    } else if (!target || originUnresolved || isSet(this, fp::backward_numbering)) {
        makePendingPage(kind, context->m_currentArea.get(), prefix, suffix, number, shown);
        provisional = true;
    } else {
        if (kind & Page) {
            const Area::PageNumberType type =
                isSet(this, fp::physical_number) ? Area::ABS_PAGE_NUMBER : Area::PAGE_NUMBER;
            number = target->getFormattedPageNumber(isSet(this, fp::omit_prefix) ? nullptr : &prefix,
                                                    isSet(this, fp::omit_suffix) ? nullptr : &suffix, nullptr, type,
                                                    origin ? origin->getUnformattedPageNumber(type) : 0, 0);
            transformText(number);
        }
        if (kind & Column) {
            UnicodeString column = target->getFormattedPageNumber(nullptr, nullptr, nullptr, Area::COLUMN_NUMBER, 0, 0);
            transformText(column);
            number += column;
        }
        if (suppressDuplicates &&
            context->suppressDuplicatePageNumber(prefix + number, UnicodeString(), UnicodeString(), UnicodeString(),
                                                 true, nullptr) != 0)
            return;
        shown = number;
    }

    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    area->setFlag3(AreaFlag3::CitationArea);
    context->beginArea(area.get());
    Area* numberArea = FOPageNumber::makeFormattedNumberArea(this, prefix, suffix, shown, target);
    if (provisional)
        if (auto* text = zu_cast<TextArea>(numberArea))
            text->setTextFlag(TextFlag::ProvisionalCitation);
    context->finishArea();

    if (refId.isEmpty() || context->m_dummyMode || !numberArea)
        return;
    if (!provisional) {
        // The first pass registers nothing. In the second, a target the first pass laid out stays where it was;
        // one laid out again in this pass may still move, as in a run of one pass.
        const Formatter* formatter = getFormatter();
        if (formatter &&
            (formatter->isFirstPass() || (formatter->isSecondPass() && !isLaidOutInThisRun(*context, target))))
            return;
        const Area* page = context->m_currentPage.get();
        const int citationPage = page ? page->getAbsPageNumber() : 0;
        // A target on an earlier page stays where it is; one on this page (or later) may still move.
        if (kind == Page && target->getAbsPageNumber() < citationPage)
            return;
        if ((kind & Column) && target->getColumnNumber() == area->getColumnNumber())
            return;
    }
    Area* first = numberArea;
    if (shown != number) {
        if (hasLetterWordSpacing()) {
            // Spacing may have cut the number into several runs: the first shows it, the others figure spaces.
            Area* run = numberArea;
            for (Area* before = run->getPreviousSiblingArea(); before && zu_cast<TextArea>(before);
                 before = before->getPreviousSiblingArea()) {
                if (before->getText() == UnicodeString(u'\u200B') || before->getText().isEmpty())
                    break; // the dummy prefix, which the provisional number keeps before it
                if (!prefix.isEmpty() && before->getText() == prefix)
                    break;
                if (auto* text = zu_cast<TextArea>(run))
                    text->setText(UnicodeString(u'\u2007'));
                run = before;
            }
            first = run;
        }
        if (auto* text = zu_cast<TextArea>(first))
            text->setText(number); // keeps the extent of the shown text
    }
    context->addPendingArea(first);
    if (provisional && !prefix.isEmpty())
        FOPageNumber::removeDummyPrefix(first);
    if (provisional && !suffix.isEmpty())
        FOPageNumber::removeDummySuffix(numberArea);
}

void FOPageNumberCitationLast::startFormatting()
{
    FContext* context = getFContext();
    if (!context)
        return;
    const ZuName refId = nameOfValue(getRequiredProperty(fp::ref_id));
    UnicodeString prefix;
    UnicodeString suffix;
    UnicodeString number;
    UnicodeString shown;
    if (refId.isEmpty())
        shown = UnicodeString(u' ');
    else
        makePendingPage(Page, context->m_currentArea.get(), prefix, suffix, number, shown);

    ZuPtr<Area> area = generateArea(name::Inline, context->m_currentArea.get());
    if (!area)
        return;
    area->setFlag(AreaFlag::Unbreakable);
    context->beginArea(area.get());
    Area* numberArea = FOPageNumber::makeFormattedNumberArea(this, prefix, suffix, shown, nullptr);
    context->finishArea();

    if (refId.isEmpty() || context->m_dummyMode || !numberArea)
        return;
    context->addPendingArea(numberArea);
    if (shown != number)
        if (auto* text = zu_cast<TextArea>(numberArea))
            text->setText(number);
    if (!prefix.isEmpty())
        FOPageNumber::removeDummyPrefix(numberArea);
    if (!suffix.isEmpty())
        FOPageNumber::removeDummySuffix(numberArea);
}

} // namespace GyrEngine
